// zarvo-base-sql, the program that builds store databases from Jet SQL scripts: a new
// store from the bundled scripts, and every way it refuses or fails without leaving a
// half-made file behind.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ReciboTeste.h"
#include "db/motor/Motor.h"
#include "fixtures/LojaTeste.h"
#include "fixtures/ProcessoMorto.h"
#include <algorithm>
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

// The provisional files of the folder, made by --criar runs (".ZARVO.MDB.criando-PID").
std::vector<std::string> Provisorios(const std::filesystem::path& pasta) {
  std::vector<std::string> nomes;
  for (const auto& e : std::filesystem::directory_iterator(pasta))
    if (e.path().filename().string().find(".criando-") != std::string::npos) nomes.push_back(e.path().filename());
  return nomes;
}

// A --criar run killed in the middle leaves no store under the final name, so the next
// run makes it; that run also removes what the killed one left (its provisional file and
// journal), but not the file of a run that is still going.
TEST_F(BaseSql, AKilledCreationLeavesNoStoreAndTheNextRunCleansUp) {
  std::string script = "CREATE TABLE T (A LONG, B TEXT(50));\n";
  for (int i = 0; i < 4000; ++i) script += "INSERT INTO T VALUES (" + std::to_string(i) + ", 'linha');\n";
  GravarBytes(pasta / "longo.sql", script);
  const Processo p = IniciarComando(ZARVO_BASE_SQL, {"--criar", Base(), (pasta / "longo.sql").string()}, pasta.Caminho());
  for (int i = 0; i < 1000 && Provisorios(pasta.Caminho()).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(p.pid, SIGKILL);
  const Execucao morto = Aguardar(p);
  ASSERT_EQ(morto.status, 128 + SIGKILL) << morto.erros;
  EXPECT_FALSE(std::filesystem::exists(Base()));
  ASSERT_FALSE(Provisorios(pasta.Caminho()).empty());

  // A run still going elsewhere in the folder (this test process) keeps its file, and so
  // does another station's run whose process number means nothing here.
  const std::string vivo = ".OUTRA.MDB.criando-" + MarcaDe(getpid());
  GravarBytes(pasta / vivo, "em construção");
  const pid_t pidMorto = PidDeProcessoMorto();
  const std::string abandonado = ".OUTRA.MDB.criando-" + MarcaDe(pidMorto) + "-journal";
  GravarBytes(pasta / abandonado, "restos");
  const std::string outraEstacao = ".OUTRA.MDB.criando-" + MarcaDeOutraMaquina(pidMorto);
  GravarBytes(pasta / outraEstacao, "em construção noutra estação");
  GravarBytes(pasta / (outraEstacao + "-journal"), "diário da outra estação");

  const Execucao e = Rodar({"--criar", Base(), Exemplo("esquema.sql")});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_TRUE(std::filesystem::exists(Base()));
  std::vector<std::string> ficaram = Provisorios(pasta.Caminho());
  std::sort(ficaram.begin(), ficaram.end());
  std::vector<std::string> esperados = {vivo, outraEstacao, outraEstacao + "-journal"};
  std::sort(esperados.begin(), esperados.end());
  EXPECT_EQ(ficaram, esperados);
}

}  // namespace
}  // namespace testes
