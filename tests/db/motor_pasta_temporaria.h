// Scratch folders for the database engine's tests: database files made through the
// engine (Jet DDL, then rows) or with the plain sqlite3 tool, raw bytes for broken
// files, and the small store that the system's own statements read.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

#include "db/motor/Motor.h"
#include "fixtures/NumeroDoErro.h"
#include "fixtures/CriarBase.h"
#include "fixtures/PastaTemporaria.h"

namespace testes {

class PastaMotor {
 public:
  // With `subpasta`, the files live in a folder of that name inside the scratch folder.
  explicit PastaMotor(const std::string& subpasta = {})
      : pasta_(subpasta.empty() ? raiz_.Caminho() : raiz_ / subpasta) {
    std::filesystem::create_directories(pasta_);
    motor::Errors().Limpar();
  }

  std::string Caminho(const std::string& nome) const { return (pasta_ / nome).string(); }

  // A new database file with the Jet statements run in order; returns its path.
  std::string Criar(const std::string& nome, std::initializer_list<std::string> comandos = {}) const {
    return CriarBase(Caminho(nome), comandos);
  }

  // Runs an SQL script with the sqlite3 command-line tool on the file (created by it).
  std::string Sqlite3(const std::string& nome, const std::string& script) const {
    const std::string caminho = Caminho(nome);
    const std::string arquivoScript = Caminho(nome + ".sql");
    {
      std::ofstream f(arquivoScript, std::ios::binary | std::ios::trunc);
      f << script;
    }
    const std::string comando = "sqlite3 -bail '" + caminho + "' < '" + arquivoScript + "' 2>&1";
    std::string saida;
    if (FILE* p = ::popen(comando.c_str(), "r")) {
      char buf[512];
      size_t n;
      while ((n = ::fread(buf, 1, sizeof buf, p)) > 0) saida.append(buf, n);
      if (::pclose(p) != 0) throw std::runtime_error("sqlite3: " + saida);
    } else {
      throw std::runtime_error("popen");
    }
    std::filesystem::remove(arquivoScript);
    return caminho;
  }

  std::string GravarBytes(const std::string& nome, const std::string& bytes) const {
    testes::GravarBytes(pasta_ / nome, bytes);
    return Caminho(nome);
  }

  std::string LerBytes(const std::string& caminho) const { return testes::LerBytes(caminho); }

 private:
  PastaTemporaria raiz_;
  std::filesystem::path pasta_;
};

// Another program's plain SQLite connection to the same file, read-write.
class OutraConexao {
 public:
  explicit OutraConexao(const std::string& caminho) {
    sqlite3_open_v2(caminho.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~OutraConexao() { sqlite3_close_v2(db_); }
  OutraConexao(const OutraConexao&) = delete;
  OutraConexao& operator=(const OutraConexao&) = delete;

  int Executar(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

// The engine tests' fixture: a scratch folder, and the database (and its path) that a
// test's SetUp makes there.
class TesteMotor : public ::testing::Test {
 protected:
  PastaMotor pasta_;
  std::string caminho_;
  std::unique_ptr<motor::Database> base_;
};

// The small store the system's statements read: quote header and items, products,
// staff, payment forms and flows, instalments, merged quotes, kit components, settings.
// With `soNotas` only the quote tables (as the auxiliary database holds them).
inline void PreencherLoja(motor::Database& base, bool soNotas = false) {
  for (const char* sql : {
           "CREATE TABLE TABELA_NOTA1 (LINK LONG, NUMERO LONG, DIA DATETIME, TIPO INTEGER, CLIENTE LONG,"
           " OBS MEMO)",
           "CREATE UNIQUE INDEX PrimaryKey ON TABELA_NOTA1 (LINK) WITH PRIMARY",
           "CREATE TABLE TABELA_NOTA2 (LINK LONG, ITEM INTEGER, CODIGO TEXT(20), QUANTIDADE DOUBLE,"
           " VALOR CURRENCY, DESCONTO CURRENCY, COR TEXT(10), TAMANHO TEXT(10), NUMERO_SERIE TEXT(30),"
           " SITUACAO YESNO, FUNCIONARIO LONG)",
           "INSERT INTO TABELA_NOTA1 VALUES (77, 1001, #12/25/2020 14:30:00#, 45, 5, 'entregar à tarde')",
           "INSERT INTO TABELA_NOTA1 VALUES (78, 1002, #12/24/2020#, 21, 6, NULL)",
           "INSERT INTO TABELA_NOTA2 VALUES (77, 2, 'P2', 1, 10.5, 0, 'AZUL', 'M', NULL, FALSE, 3)",
           "INSERT INTO TABELA_NOTA2 VALUES (77, 1, 'p1', 2, 4.25, 0.25, NULL, NULL, 'SN1', FALSE, 4)",
           "INSERT INTO TABELA_NOTA2 VALUES (77, 3, 'P3', 1, 99, 0, NULL, NULL, NULL, TRUE, 3)",
           "INSERT INTO TABELA_NOTA2 VALUES (77, 4, 'SEMCAD', 1, 1, 0, NULL, NULL, NULL, FALSE, 3)",
           "INSERT INTO TABELA_NOTA2 VALUES (78, 1, 'P1', 1, 4.25, 0, NULL, NULL, NULL, FALSE, 4)",
       })
    base.Execute(sql);
  if (soNotas) return;
  for (const char* sql : {
           "CREATE TABLE TABELA_PRO (CODIGO TEXT(20), DESCRICAO TEXT(50), COMPOSICAO YESNO)",
           "CREATE UNIQUE INDEX ID_PRO ON TABELA_PRO (CODIGO)",
           "INSERT INTO TABELA_PRO VALUES ('P1', 'CANETA AZUL', FALSE)",
           "INSERT INTO TABELA_PRO VALUES ('P2', 'CADERNO', TRUE)",
           "INSERT INTO TABELA_PRO VALUES ('P3', 'LAPIS', FALSE)",
           "CREATE TABLE TABELA_FUN (CODIGO LONG, NOME TEXT(50))",
           "CREATE UNIQUE INDEX ID_FUN ON TABELA_FUN (CODIGO)",
           "INSERT INTO TABELA_FUN VALUES (3, 'ANA')",
           "INSERT INTO TABELA_FUN VALUES (4, 'BRUNO')",
           "CREATE TABLE TABELA_PGTO (CODIGO LONG, ESPECIE INTEGER, DESCRICAO TEXT(40))",
           "INSERT INTO TABELA_PGTO VALUES (1, 0, 'DINHEIRO')",
           "INSERT INTO TABELA_PGTO VALUES (2, 3, 'CARTAO')",
           "CREATE TABLE TABELA_FLUXO (CODIGO COUNTER, CODIGO_FLUXO LONG, LINK LONG, NUMERO LONG,"
           " TIPO INTEGER, PRAZO CURRENCY, FORMAPGTO LONG, DATA_INCLUSAO DATETIME)",
           "INSERT INTO TABELA_FLUXO (CODIGO_FLUXO, LINK, NUMERO, TIPO, PRAZO, FORMAPGTO)"
           " VALUES (-1, 77, 1001, 56, 10, 1)",
           "INSERT INTO TABELA_FLUXO (CODIGO_FLUXO, LINK, NUMERO, TIPO, PRAZO, FORMAPGTO)"
           " VALUES (-2, 77, 1001, 56, 5.5, 1)",
           "INSERT INTO TABELA_FLUXO (CODIGO_FLUXO, LINK, NUMERO, TIPO, PRAZO, FORMAPGTO)"
           " VALUES (-3, 77, 1001, 56, 20, 2)",
           "INSERT INTO TABELA_FLUXO (CODIGO_FLUXO, LINK, NUMERO, TIPO, PRAZO, FORMAPGTO)"
           " VALUES (-4, 77, 1001, 21, 7, 9)",
           "CREATE TABLE TABELA_CADERNO (LINK LONG, DUPLICATA TEXT(20), VENCIMENTO DATETIME)",
           "INSERT INTO TABELA_CADERNO VALUES (77, 'D2', #02/10/2021#)",
           "INSERT INTO TABELA_CADERNO VALUES (77, 'D1', #01/10/2021#)",
           "INSERT INTO TABELA_CADERNO VALUES (78, 'D3', #03/10/2021#)",
           "CREATE TABLE TABELA_JUNTAR_NOTAS (LINK LONG, LINK_ORIGEM LONG)",
           "INSERT INTO TABELA_JUNTAR_NOTAS VALUES (77, 78)",
           "CREATE TABLE TABELA_COMPOSICAO (ORIGEM TEXT(20), CODIGO TEXT(20), QUANTIDADE DOUBLE)",
           "INSERT INTO TABELA_COMPOSICAO VALUES ('P2', 'P1', 2)",
           "INSERT INTO TABELA_COMPOSICAO VALUES ('P2', 'P3', 1)",
           "CREATE TABLE TABELA_CONFIG (SENHA TEXT(20), MINHA_UN INTEGER, VERSAO TEXT(10))",
           "INSERT INTO TABELA_CONFIG (MINHA_UN, VERSAO) VALUES (1, '12')",
           "CREATE TABLE TABELA_GRADE (CODIGO LONG)",
           "INSERT INTO TABELA_GRADE VALUES (1)",
           "INSERT INTO TABELA_GRADE VALUES (2)",
       })
    base.Execute(sql);
}

}  // namespace testes
