// A store database opened as start-up opens it, for the tests of the database settings:
// a scratch station (fresh globals, recording interface), the store tables made through
// the engine with the test's own statements after them, the job's connection
// BasePrincipal and the database layer both on that file.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "config/GlobaisModulo.h"
#include "db/Camada_BaseDados.h"
#include "db/motor/Motor.h"
#include "fixtures/EstacaoTemporaria.h"
#include "fixtures/LojaTeste.h"
#include "fixtures/PastaTemporaria.h"
#include "plataforma/Globais.h"
#include "plataforma/Valor.h"

namespace testes {

class LojaAberta {
 public:
  explicit LojaAberta(std::initializer_list<std::string> comandos = {})
      : caminho_(CriarBaseLoja((estacao_.Pasta() / "ZARVO.MDB").string(), comandos)) {}

  // Binds the job's connection and the layer to the file; the store identity is the
  // test's to set before creating the settings.
  void Abrir() {
    ModuloIntegrado::BasePrincipal() = motor::OpenDatabase(caminho_);
    plataforma::Globais::Obter<Camada_BaseDados>().BASE_Definir(caminho_, ";pwd=segredo", true);
  }

  // Runs Jet statements on the file through a connection of its own.
  void Executar(const std::vector<std::string>& comandos) const {
    auto base = motor::OpenDatabase(caminho_);
    for (const std::string& sql : comandos) base->Execute(sql);
  }

  // The first field of the first row of a Jet SELECT, read through a connection of its
  // own; Empty when there is no row.
  plataforma::Variant Valor(const std::string& sql) const {
    auto base = motor::OpenDatabase(caminho_);
    auto rs = base->OpenRecordset(sql, motor::TipoRecordset::Snapshot);
    return rs->Eof() ? plataforma::Variant() : rs->Fields(0).Value();
  }
  long Contar(const std::string& tabela) const { return plataforma::CLng(Valor("SELECT COUNT(*) FROM " + tabela)); }

  const std::string& Caminho() const { return caminho_; }
  EstacaoTemporaria& Estacao() { return estacao_; }
  std::vector<plataforma::InterfaceRegistro::Mensagem>& Mensagens() { return estacao_.Mensagens(); }

 private:
  // A fixed password for the settings row, whatever the machine's environment says.
  VariavelDeAmbiente senhaConfig_{"ZARVO_SENHA_CONFIG", nullptr};
  EstacaoTemporaria estacao_;
  std::string caminho_;
};

}  // namespace testes
