// The heavy libraries are loaded only by the jobs that need them: a console job to a file
// loads none of GTK, cairo, pango, CUPS or unixODBC, and a command without its modules
// beside it tells the clerk which one is missing, with the printer-not-opened status.
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "ReciboTeste.h"

namespace testes {
namespace {

namespace fs = std::filesystem;

// The shared objects the dynamic loader opened for the run, from its LD_DEBUG report.
std::set<std::string> Carregados(const std::string& relatorio) {
  std::set<std::string> nomes;
  static const std::regex arquivo(R"(file=([^ \[]+))");
  for (std::sregex_iterator it(relatorio.begin(), relatorio.end(), arquivo), fim; it != fim; ++it)
    nomes.insert(fs::path((*it)[1].str()).filename().string());
  return nomes;
}

TEST_F(ReciboTeste, AConsoleJobToAFileLoadsNoneOfTheHeavyLibraries) {
  const Execucao e = Imprimir("", {{"LD_DEBUG", "files"}});
  ASSERT_EQ(e.status, 0) << e.erros;
  const std::set<std::string> carregados = Carregados(e.erros);
  ASSERT_TRUE(carregados.count("libsqlite3.so.0")) << e.erros.substr(0, 2000);
  static const std::regex pesada("gtk|gdk|cairo|pango|cups|odbc|glib|gobject|zarvo-");
  for (const std::string& nome : carregados) EXPECT_FALSE(std::regex_search(nome, pesada)) << nome;
}

// The program copied alone into a folder of its own finds no module: a preview printer
// and a CUPS queue cannot be opened, each saying which module is missing; a file still
// prints.
TEST_F(ReciboTeste, AMissingModuleIsAPrinterThatCannotBeOpened) {
  const fs::path sozinho = pasta / "sozinho";
  fs::create_directories(sozinho);
  fs::copy_file(ZARVO_PROGRAMA, sozinho / "imprime-orcamento");
  const struct {
    std::string impressora;
    std::string mensagem;
  } casos[] = {
      {"visualizar:" + (pasta / "r.png").string(), "não está disponível: o módulo libzarvo-desenho.so não foi encontrado"},
      {"Balcao", "O suporte às filas do CUPS não está disponível: o módulo libzarvo-cups.so não foi encontrado"},
  };
  for (const auto& caso : casos) {
    GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + caso.impressora + "\r\n");
    const Execucao e = ExecutarComando((sozinho / "imprime-orcamento").string(), {Base() + ";1;1;"}, pasta.Caminho());
    EXPECT_EQ(e.status, 1) << e.erros;
    EXPECT_NE(e.erros.find(caso.mensagem), std::string::npos) << e.erros;
    EXPECT_NE(e.erros.find("reinstale o zarvo-imprime"), std::string::npos) << e.erros;
  }
  EXPECT_FALSE(fs::exists(pasta / "r.png"));
  GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + ImpressoraArquivo(pasta / "r.prn") + "\r\n");
  EXPECT_EQ(ExecutarComando((sozinho / "imprime-orcamento").string(), {Base() + ";1;1;"}, pasta.Caminho()).status, 0);
}

}  // namespace
}  // namespace testes
