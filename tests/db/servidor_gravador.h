// A stand-in for the SQL Server that pass-through queries and links reach: it keeps every
// statement it is sent, answers a link's columns, and fails the statements that contain
// a given text with a server's native number. Installed for the length of a test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/motor/servidor/Servidor.h"

namespace testes {

class ServidorGravador : public motor::ServidorOdbc {
 public:
  struct Falha {
    std::string trecho;  // a statement containing it fails
    long numero;
    std::string texto;
  };

  long Executar(const std::string& connect, const std::string& sql, long tempoLimite,
                const motor::ParametrosServidor& = {}) override {
    enviados.push_back(sql);
    connects.push_back(connect);
    tempos.push_back(tempoLimite);
    for (const Falha& f : falhas)
      if (sql.find(f.trecho) != std::string::npos) motor::FalharNoServidor(f.numero, f.texto);
    return afetados;
  }

  motor::ResultadoServidor Consultar(const std::string& connect, const std::string& sql, long tempoLimite,
                                     const motor::ParametrosServidor& = {}) override {
    Executar(connect, sql, tempoLimite);
    return resultado;
  }

  std::vector<motor::Field> Colunas(const std::string&, const std::string& tabela) override {
    vinculosAtualizados.push_back(tabela);
    for (const Falha& f : falhasVinculo)
      if (tabela == f.trecho) motor::FalharNoServidor(f.numero, f.texto);
    return {motor::Field("CODIGO", motor::TipoCampo::Long), motor::Field("NOME", motor::TipoCampo::Text, 40)};
  }

  std::vector<motor::IndiceServidor> Indices(const std::string&, const std::string&) override { return indices; }

  std::vector<std::string> enviados;
  std::vector<std::string> connects;
  std::vector<long> tempos;
  std::vector<std::string> vinculosAtualizados;
  std::vector<Falha> falhas;
  std::vector<Falha> falhasVinculo;
  long afetados = 0;
  std::vector<motor::IndiceServidor> indices;
  motor::ResultadoServidor resultado;
};

// Installs a recording server and removes it at the end of the scope.
class ServidorInstalado {
 public:
  ServidorInstalado() : servidor_(std::make_shared<ServidorGravador>()) { motor::DefinirServidorOdbc(servidor_); }
  ~ServidorInstalado() { motor::DefinirServidorOdbc(nullptr); }
  ServidorInstalado(const ServidorInstalado&) = delete;
  ServidorInstalado& operator=(const ServidorInstalado&) = delete;
  ServidorGravador* operator->() { return servidor_.get(); }
  ServidorGravador& operator*() { return *servidor_; }

 private:
  std::shared_ptr<ServidorGravador> servidor_;
};

}  // namespace testes
