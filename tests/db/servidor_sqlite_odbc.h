// The "SQL Server" of the tests: Debian's SQLite ODBC driver reached through the real
// driver manager, behind a logging shim. The shim keeps every statement and its
// parameters as they were sent, and turns the few T-SQL forms that SQLite cannot run into
// SQLite's: the language prefix, NVARCHAR(MAX), CLUSTERED and ON [PRIMARY]. With
// `indicesPorTabela`, index names become "TABLE~INDEX" on the way in and lose the table on
// the way out, since SQLite's index names are per database and SQL Server's per table.
#pragma once

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "db/motor/Servidor.h"
#include "db/motor/ServidorUnixOdbc.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace testes {

inline const std::string kIdiomaServidor = " SET LANGUAGE 'English' \r\n";

class ServidorComRegistro : public motor::ServidorOdbc {
 public:
  explicit ServidorComRegistro(std::shared_ptr<motor::ServidorOdbc> real = motor::CriarServidorUnixOdbc())
      : real_(std::move(real)) {}

  long Executar(const std::string& connect, const std::string& sql, long tempo,
                const motor::ParametrosServidor& p = {}) override {
    return real_->Executar(connect, Registrar(sql, tempo, p), tempo, p);
  }
  motor::ResultadoServidor Consultar(const std::string& connect, const std::string& sql, long tempo,
                                     const motor::ParametrosServidor& p = {}) override {
    return real_->Consultar(connect, Registrar(sql, tempo, p), tempo, p);
  }
  // SQLite's driver describes MONEY as text of 255 and REAL as a double; SQL Server's
  // describes them as DECIMAL(19,4) and REAL, which the link's fields then take.
  std::vector<motor::Field> Colunas(const std::string& connect, const std::string& tabela) override {
    std::vector<motor::Field> campos = real_->Colunas(connect, tabela);
    const motor::ResultadoServidor declarados = real_->Consultar(connect, "PRAGMA table_info(" + tabela + ")", 15);
    for (auto& campo : campos) {
      for (const auto& linha : declarados.linhas) {
        if (linha.size() < 3 || plataforma::CStr(linha[1]) != campo.Name()) continue;
        const std::string tipo = plataforma::UCase(plataforma::CStr(linha[2]));
        if (tipo.find("MONEY") != std::string::npos) campo = motor::Field(campo.Name(), motor::TipoCampo::Currency);
        else if (tipo == "REAL") campo = motor::Field(campo.Name(), motor::TipoCampo::Single);
        else if (tipo == "NVARCHAR") campo = motor::Field(campo.Name(), motor::TipoCampo::Memo);
      }
    }
    return campos;
  }
  std::vector<motor::IndiceServidor> Indices(const std::string& connect, const std::string& tabela) override {
    auto indices = real_->Indices(connect, tabela);
    for (auto& i : indices)
      if (const size_t til = i.nome.find('~'); til != std::string::npos) i.nome = i.nome.substr(til + 1);
    return indices;
  }

  std::vector<std::string> recebidos;
  std::vector<motor::ParametrosServidor> parametros;
  std::vector<long> tempos;
  bool indicesPorTabela = false;

 private:
  std::string Registrar(const std::string& sql, long tempo, const motor::ParametrosServidor& p) {
    recebidos.push_back(sql);
    parametros.push_back(p);
    tempos.push_back(tempo);
    std::string r = sql.rfind(kIdiomaServidor, 0) == 0 ? sql.substr(kIdiomaServidor.size()) : sql;
    r = std::regex_replace(r, std::regex(R"(\(MAX\))", std::regex::icase), "");
    r = std::regex_replace(r, std::regex(R"( CLUSTERED )", std::regex::icase), " ");
    r = std::regex_replace(r, std::regex(R"( ON \[PRIMARY\]$)", std::regex::icase), "");
    if (indicesPorTabela) {
      r = std::regex_replace(r, std::regex(R"(INDEX (\S+) ON (\S+))", std::regex::icase), "INDEX [$2~$1] ON $2");
      r = std::regex_replace(r, std::regex(R"(^DROP INDEX \[(\S+)~(\S+)\] ON \S+$)", std::regex::icase),
                             "DROP INDEX [$1~$2]");
    }
    return r;
  }
  std::shared_ptr<motor::ServidorOdbc> real_;
};

}  // namespace testes
