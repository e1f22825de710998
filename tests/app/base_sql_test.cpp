// zarvo-base-sql, the program that builds store databases from Jet SQL scripts: a new
// store from the bundled scripts, and every way it refuses or fails without leaving a
// half-made file behind.
#include <filesystem>
#include <string>

#include "ReciboTeste.h"
#include "db/motor/Motor.h"
#include "fixtures/LojaTeste.h"
#include "plataforma/Valor.h"

namespace testes {
namespace {

class BaseSql : public ::testing::Test {
 protected:
  Execucao Rodar(const std::vector<std::string>& args) { return ExecutarComando(ZARVO_BASE_SQL, args, pasta.Caminho()); }
  std::string Exemplo(const char* nome) const { return (PastaExemplos() / nome).string(); }
  std::string Base() const { return (pasta / "ZARVO.MDB").string(); }
  PastaTemporaria pasta;
};

TEST_F(BaseSql, BuildsTheDemoStoreThroughTheEngine) {
  const Execucao e = Rodar({"--criar", Base(), Exemplo("esquema.sql"), Exemplo("loja-demo.sql")});
  ASSERT_EQ(e.status, 0) << e.erros;
  auto b = motor::OpenDatabase(Base());
  auto rs = b->OpenRecordset("SELECT Usuario FROM TABELA_EMPRESA");
  EXPECT_EQ(plataforma::CStr(rs->Fields("Usuario").Value()), "DEMO");
}

TEST_F(BaseSql, RefusesAndFailsWithoutLeavingAHalfMadeFile) {
  GravarBytes(pasta / "ruim.sql", "CREATE TABLE T (A LONG);\nINSERT INTO NADA VALUES (1);\n");
  Execucao e = Rodar({"--criar", Base(), (pasta / "ruim.sql").string()});
  EXPECT_EQ(e.status, 3);
  EXPECT_NE(e.erros.find("ruim.sql:2: "), std::string::npos) << e.erros;
  EXPECT_FALSE(std::filesystem::exists(Base()));

  GravarBytes(pasta / "ZARVO.MDB", "conteudo anterior");
  e = Rodar({"--criar", Base(), Exemplo("esquema.sql")});
  EXPECT_EQ(e.status, 3);
  EXPECT_EQ(LerBytes(pasta / "ZARVO.MDB"), "conteudo anterior");

  e = Rodar({(pasta / "NADA.MDB").string(), Exemplo("esquema.sql")});
  EXPECT_EQ(e.status, 3);
  EXPECT_NE(e.erros.find("3024"), std::string::npos) << e.erros;

  EXPECT_EQ(Rodar({}).status, 2);
  EXPECT_EQ(Rodar({"--criar"}).status, 2);
  const Execucao ajuda = Rodar({"--help"});
  EXPECT_EQ(ajuda.status, 0);
  EXPECT_NE(ajuda.saida.find("Uso: zarvo-base-sql"), std::string::npos);
}

}  // namespace
}  // namespace testes
