/*
 * Tests how Jet scripts are split and run. `DividirScriptJet` cuts text into statements and keeps
 * each one's starting line. `ExecutarScriptJet` runs them on an engine database and prefixes a
 * failure with "script:line: ". `ExecutarScriptLoja` runs a script through `Camada_BaseDados`,
 * treating schema statements as schema changes that pass over what already exists, and rows as
 * commands. On a store linked to a server, a link that cannot be refreshed at the end stops the
 * run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/Camada_BaseDados.h"
#include "db/ScriptJet.h"
#include "fixtures/RegistroTemporario.h"
#include "db/motor/Motor.h"
#include "fixtures/LojaTeste.h"
#include "fixtures/NumeroDoErro.h"
#include "fixtures/PastaTemporaria.h"
#include "fixtures/ServidorSqliteOdbc.h"
#include "motor_pasta_temporaria.h"

namespace {

// A `;` inside 'a;b' does not end a statement, because it is not at a line end. Continuation lines
// lose their leading blanks: "   B" becomes "B". A last statement without `;` is still kept.
TEST(ScriptJet, StatementsEndAtALineEndingWithSemicolonAndSkipComments) {
  const auto c = db::DividirScriptJet(
      "-- comentário\r\n"
      "CREATE TABLE T (A LONG,\n"
      "   B TEXT(5));\n"
      "\n"
      "INSERT INTO T VALUES (1, 'a;b');\n"
      "INSERT INTO T VALUES (2, 'x')");
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].sql, "CREATE TABLE T (A LONG,\nB TEXT(5))");
  EXPECT_EQ(c[0].linha, 2);
  EXPECT_EQ(c[1].sql, "INSERT INTO T VALUES (1, 'a;b')");
  EXPECT_EQ(c[1].linha, 5);
  EXPECT_EQ(c[2].sql, "INSERT INTO T VALUES (2, 'x')");
  // Whitespace and comments alone give no statements.
  EXPECT_TRUE(db::DividirScriptJet("  \n-- só comentário\n").empty());
}

TEST(ScriptJet, AFailingStatementNamesTheScriptAndLine) {
  testes::PastaTemporaria pasta;
  auto base = motor::CreateDatabase((pasta / "A.MDB").string());
  try {
    db::ExecutarScriptJet(*base, "CREATE TABLE T (A LONG);\n\nINSERT INTO NADA VALUES (1);\n", "carga.sql");
    FAIL() << "deveria falhar";
  } catch (const plataforma::ErroNumerado& e) {
    EXPECT_NE(e.Numero(), 0);
    // A position-0 `rfind` checks that the description starts with the prefix.
    EXPECT_EQ(e.Descricao().rfind("carga.sql:3: ", 0), 0u) << e.Descricao();
  }
}

TEST(ScriptJet, TheStoreSchemaBuildsThroughTheEngine) {
  testes::PastaTemporaria pasta;
  const std::string caminho = testes::CriarBaseLoja((pasta / "ZARVO.MDB").string());
  auto base = motor::OpenDatabase(caminho);
  for (const char* t : {"TABELA_EMPRESA", "TABELA_NOTA1", "TABELA_NOTA2", "TABELA_PRO", "TABELA_CLI",
                        "TABELA_FUN", "TABELA_PGTO", "TABELA_CATEG", "TABELA_COR", "TABELA_TRANS",
                        "TABELA_COMPOSICAO", "TABELA_CONFIG", "Tabela_Habilita", "TABELA_GRADE"})
    EXPECT_NO_THROW((void)base->TableDefs(t).Name()) << t;
  EXPECT_NO_THROW((void)base->TableDefs("Tabela_Habilita").Indexes("id_habilita").Name());
}

// A store script through the layer: its schema statements are schema changes (run
// again, they pass over what exists), rows are commands, and a stop names its line.
TEST(ScriptJet, AStoreScriptChangesTheSchemaAsTheSuiteDoes) {
  testes::PastaTemporaria pasta;
  testes::RegistroTemporario registro;
  const std::string caminho = (pasta / "ZARVO.MDB").string();
  motor::CreateDatabase(caminho)->Close();
  Camada_BaseDados camada;
  camada.BASE_Definir(caminho, "", true);
  const char* script =
      "CREATE TABLE T (A LONG, B TEXT(5));\n"
      "CREATE UNIQUE INDEX PrimaryKey ON T (A) WITH PRIMARY;\n"
      "CREATE INDEX ID_B ON T (B);\n"
      "ALTER TABLE T ADD COLUMN C CURRENCY;\n"
      "INSERT INTO T (A, B, C) VALUES (1, 'x', 2.5);\n";
  // All five lines succeed. The index creates PrimaryKey as the table's primary key.
  db::ExecutarScriptLoja(camada, script, "loja.sql");
  const motor::TableDef t = camada.BancoDados->TableDefs("T");
  EXPECT_EQ(t.Fields().size(), 3u);
  EXPECT_TRUE(t.Indexes("PrimaryKey").Primary());
  EXPECT_FALSE(t.Indexes("ID_B").Unique());

  // The structure again is no failure; the row again is a duplicate key.
  try {
    db::ExecutarScriptLoja(camada, script, "loja.sql");
    FAIL() << "deveria falhar";
  } catch (const plataforma::ErroNumerado& e) {
    EXPECT_EQ(e.Numero(), 3022);
    EXPECT_EQ(e.Descricao().rfind("loja.sql:5: ", 0), 0u) << e.Descricao();
  }

  try {
    db::ExecutarScriptLoja(camada, "CREATE TABLE U (A LONG);\n\nALTER TABLE T ADD COLUMN D TIPO_RUIM;\n", "b.sql");
    FAIL() << "deveria falhar";
  } catch (const plataforma::ErroNumerado& e) {
    EXPECT_NE(e.Numero(), 0);
    // The description is exactly the prefix plus the engine's text for that number, with nothing
    // added.
    EXPECT_EQ(e.Descricao(), "b.sql:3: " + motor::TextoJet(e.Numero()));
  }
  EXPECT_TRUE(camada.Existe_Tabela("U"));
  EXPECT_TRUE(camada.EstruturaCampo.empty());
  EXPECT_TRUE(registro.Mensagens().empty());
}

// On a store kept on SQL Server every run ends by refreshing the links; a link that can
// no longer be refreshed (its server table is gone) stops the script, never "done".
TEST(ScriptJet, ALinkThatCannotBeRefreshedStopsTheScript) {
  testes::PastaMotor pasta;
  testes::RegistroTemporario registro;
  const std::string servidorArquivo = pasta.Sqlite3("SERVIDOR.db", "CREATE TABLE TABELA_CONFIG (SENHA NVARCHAR(10))");
  const std::string connect = "ODBC;DRIVER={SQLite3};Database=" + servidorArquivo + ";NoCreat=1";
  auto servidor = std::make_shared<testes::ServidorComRegistro>();
  motor::DefinirServidorOdbc(servidor);
  // Uninstalls the shim even when an ASSERT leaves the test early.
  struct Remover {
    ~Remover() { motor::DefinirServidorOdbc(nullptr); }
  } remover;
  const std::string caminho = pasta.Criar("ZARVO.MDB", {});
  {
    auto base = motor::OpenDatabase(caminho);
    // Linking TABELA_CONFIG to the server makes the layer report `kSqlServer` below.
    motor::TableDef config = base->CreateTableDef("TABELA_CONFIG", 131072, "TABELA_CONFIG", connect);
    base->TableDefs().Append(config);
  }
  Camada_BaseDados camada;
  camada.BASE_Definir(caminho, "", true);
  ASSERT_EQ(camada.TipoBancoDados, Camada_BaseDados::kSqlServer);
  db::ExecutarScriptLoja(camada, "CREATE TABLE TABELA_T (A LONG);\n", "a.sql");
  ASSERT_TRUE(camada.Existe_Tabela("TABELA_T"));

  // Runs the DROP directly in the server file, so TABELA_T's link can no longer be described.
  testes::LerNoArquivoSqlite(servidorArquivo, "DROP TABLE TABELA_T");
  try {
    db::ExecutarScriptLoja(camada, "CREATE TABLE TABELA_U (A LONG);\n\nCREATE INDEX ID_A ON TABELA_U (A);\n", "c.sql");
    FAIL() << "deveria falhar";
  } catch (const plataforma::ErroNumerado& e) {
    EXPECT_NE(e.Numero(), 0);
    EXPECT_EQ(e.Descricao().rfind("c.sql:3: ", 0), 0u) << e.Descricao();
  }
}

}  // namespace
