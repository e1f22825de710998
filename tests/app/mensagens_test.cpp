// What the programs tell the technician beyond the receipt: a wait setting that is no
// number of seconds (from the environment or the station's file) is said, and the
// setting in the file is obeyed; a preview says where the file went; zarvo-config warns
// of a printer that would not print, and says what a preview's name needs.
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "ReciboTeste.h"

namespace testes {
namespace {

namespace fs = std::filesystem;

TEST_F(ReciboTeste, AWaitThatIsNoNumberOfSecondsIsSaidOnce) {
  const Execucao e = Imprimir("", {{"ZARVO_ESPERA_BASE", "3s"}});
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_NE(e.erros.find("imprime-orcamento: ZARVO_ESPERA_BASE=\"3s\" não é um número de segundos (de 0 a 600, "
                         "como 10 ou 2,5); vale a espera de 10 segundos.\n"),
            std::string::npos)
      << e.erros;
  EXPECT_EQ(e.erros.find("ZARVO_ESPERA_BASE", e.erros.find("ZARVO_ESPERA_BASE") + 1), std::string::npos) << e.erros;

  GravarBytes(pasta / "ZARVO.INI", LerBytes(pasta / "ZARVO.INI") + "[Base de Dados]\r\nEsperaBase=-1\r\n");
  const Execucao noArquivo = Imprimir("", {{"ZARVO_ESPERA_BASE", std::nullopt}});
  EXPECT_EQ(noArquivo.status, 0);
  EXPECT_NE(noArquivo.erros.find("EsperaBase de [Base de Dados] do ZARVO.INI=\"-1\" não é um número de segundos"),
            std::string::npos)
      << noArquivo.erros;
}

// The station's file sets the wait when the environment does not: a file held by another
// program for longer fails after that wait, not after the default ten seconds.
TEST_F(ReciboTeste, TheStationFileSetsTheWaitForOtherStations) {
  GravarBytes(pasta / "ZARVO.INI", LerBytes(pasta / "ZARVO.INI") + "[Base de Dados]\r\nEsperaBase=0,3\r\n");
  sqlite3* outra = nullptr;
  ASSERT_EQ(sqlite3_open(Base().c_str(), &outra), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(outra, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto inicio = std::chrono::steady_clock::now();
  const Execucao e = Imprimir("", {{"ZARVO_ESPERA_BASE", std::nullopt}});
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  sqlite3_exec(outra, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(outra);
  EXPECT_EQ(e.status, 3) << e.erros;
  EXPECT_NE(e.erros.find("Outra estação está usando a base de dados"), std::string::npos) << e.erros;
  EXPECT_LT(segundos, 5.0);  // the setting's wait, far from the default ten seconds
}

TEST_F(ReciboTeste, APreviewSaysWhereTheFileWent) {
  const fs::path pdf = pasta / "recibo.pdf";
  GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=visualizar:" + pdf.string() + "\r\n");
  const Execucao e = Imprimir();
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_NE(e.erros.find("imprime-orcamento: O comprovante foi desenhado em " + pdf.string() + " (nada foi para o papel).\n"),
            std::string::npos)
      << e.erros;
}

TEST_F(ReciboTeste, ZarvoConfigWarnsOfAPrinterThatWouldNotPrint) {
  const std::string semExtensao = "visualizar:" + (pasta / "recibo.txt").string();
  Execucao e = ExecutarComando(ZARVO_CONFIG, {"definir", "Imprime Bobina", "Impressora2", semExtensao}, pasta.Caminho());
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_NE(e.erros.find("zarvo-config: atenção: a impressora \"" + semExtensao +
                         "\" não imprimiria agora (não pode ser gravado: precisa de um arquivo terminado em .pdf ou .png); "
                         "o valor foi gravado mesmo assim.\n"),
            std::string::npos)
      << e.erros;
  e = ExecutarComando(ZARVO_CONFIG, {"impressoras"}, pasta.Caminho(), {{"CUPS_SERVER", (pasta / "sem.sock").string()}});
  EXPECT_NE(e.saida.find("[Imprime Bobina] Impressora2=" + semExtensao +
                         "\n  não pode ser gravado: precisa de um arquivo terminado em .pdf ou .png\n"),
            std::string::npos)
      << e.saida;
  // A printer that would print gets no warning.
  e = ExecutarComando(ZARVO_CONFIG, {"definir", "Imprime Bobina", "Impressora2", ImpressoraArquivo(pasta / "r.prn")},
                      pasta.Caminho());
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.erros, "");
}

}  // namespace
}  // namespace testes
