// Scratch store databases for the database layer's tests: a temporary folder, database
// files made through the engine itself (Jet DDL, then rows), links standing for SQL
// Server tables, a recording user interface and fresh global instances.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "db/Camada_BaseDados.h"
#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"
#include "fixtures/RegistroTemporario.h"
#include "plataforma/Erro.h"
#include "plataforma/Interface.h"

namespace testes {

// The link string of a linked TABELA_CONFIG, with a password that must never be shown.
inline const std::string kVinculoOdbc =
    "ODBC;DRIVER={SQL Server};SERVER=loja01;UID=zarvo;PWD=segredo-odbc;DATABASE=ZARVO";
inline const std::string kSenhaBase = ";pwd=vestribo";

// A PastaMotor with fresh globals and a recording interface on top.
class BaseTemporaria : public PastaMotor {
 public:
  plataforma::InterfaceRegistro& Registro() { return registro_.Registro(); }
  const std::vector<plataforma::InterfaceRegistro::Mensagem>& Mensagens() const {
    return registro_.Mensagens();
  }

  // Adds to the file a link named `tabela` to a server table, with the given fields, as
  // the suite's SQL Server databases hold TABELA_CONFIG.
  static void Vincular(const std::string& caminho, const std::string& tabela, const std::string& connect,
                       const std::vector<std::pair<std::string, motor::TipoCampo>>& campos) {
    auto base = motor::OpenDatabase(caminho);
    motor::TableDef vinculo = base->CreateTableDef(tabela, 0, "dbo." + tabela, connect);
    for (const auto& [nome, tipo] : campos)
      vinculo.AppendField(motor::Field(nome, tipo, tipo == motor::TipoCampo::Text ? 50 : 0));
    base->TableDefs().Append(vinculo);
    base->Close();
  }

  // A database whose TABELA_CONFIG is a link to SQL Server (with the columns the layer
  // reads when `comVersao`), plus a local table TABELA_MOV for the Jet path.
  std::string CriarSqlServer(const std::string& nome, bool comVersao = false) const {
    const std::string caminho =
        Criar(nome, {"CREATE TABLE TABELA_MOV (CODIGO LONG, DESCRICAO TEXT(50))",
                     "INSERT INTO TABELA_MOV VALUES (1, 'PRIMEIRO')"});
    std::vector<std::pair<std::string, motor::TipoCampo>> campos = {{"SENHA", motor::TipoCampo::Text}};
    if (comVersao) {
      campos.emplace_back("MINHA_UN", motor::TipoCampo::Integer);
      campos.emplace_back("VERSAO", motor::TipoCampo::Text);
    }
    Vincular(caminho, "TABELA_CONFIG", kVinculoOdbc, campos);
    return caminho;
  }

 private:
  RegistroTemporario registro_;
};

// Runs `passo` and answers the exit status it ended the program with; -1 when it
// returned normally.
template <typename F>
int StatusDeEncerramento(F&& passo) {
  try {
    passo();
  } catch (const plataforma::ProgramaEncerrado& fim) {
    return fim.codigoSaida;
  }
  return -1;
}

}  // namespace testes
