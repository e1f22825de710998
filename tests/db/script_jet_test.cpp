#include <gtest/gtest.h>

#include "db/ScriptJet.h"
#include "db/motor/Motor.h"
#include "fixtures/LojaTeste.h"
#include "fixtures/NumeroDoErro.h"
#include "fixtures/PastaTemporaria.h"

namespace {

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

}  // namespace
