// The heavy libraries are loaded only by the jobs that need them: a console job to a file
// loads none of GTK, cairo, pango, CUPS or unixODBC, and a command without its modules
// beside it tells the clerk which one is missing, with the printer-not-opened status.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <functional>
#include <map>
#include <optional>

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
      {"Balcao", "o suporte às filas do CUPS não está disponível: o módulo libzarvo-cups.so não foi encontrado"},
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

// An installation of the program in a folder of the test: bin/imprime-orcamento and its
// lib/zarvo-imprime/, where each case puts what it puts under the drawing module's name.
class ModuloInstalado : public ReciboTeste {
 protected:
  ModuloInstalado() {
    fs::create_directories(bin);
    fs::create_directories(modulos);
    fs::copy_file(ZARVO_PROGRAMA, bin / "imprime-orcamento");
  }

  Execucao ImprimirNaVisualizacao(const std::map<std::string, std::optional<std::string>>& ambiente = {}) {
    GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=visualizar:" + (pasta / "r.png").string() + "\r\n");
    return ExecutarComando((bin / "imprime-orcamento").string(), {Base() + ";1;1;"}, pasta.Caminho(), ambiente);
  }

  const fs::path bin = pasta / "inst" / "bin";
  const fs::path modulos = pasta / "inst" / "lib" / "zarvo-imprime";
  const fs::path desenho = modulos / "libzarvo-desenho.so";
};

// The installed module prints; what is wrong with the file under its name ends the job
// with a message naming the file and the printer-not-opened status, never a hang or a
// crash, and nothing is drawn.
TEST_F(ModuloInstalado, UmArquivoErradoNoLugarDoModuloTerminaComUmaMensagem) {
  fs::copy_file(ZARVO_MODULO_DESENHO_SO, desenho);
  Execucao e = ImprimirNaVisualizacao();
  ASSERT_EQ(e.status, 0) << e.erros;
  ASSERT_TRUE(fs::exists(pasta / "r.png"));

  const std::string inteiro = LerBytes(ZARVO_MODULO_DESENHO_SO);
  std::string outraArquitetura = inteiro;
  outraArquitetura[18] = static_cast<char>(183);  // e_machine: EM_AARCH64 (or x86-64's own on an ARM machine)
  outraArquitetura[19] = 0;
  if (LerBytes(ZARVO_PROGRAMA).substr(18, 2) == outraArquitetura.substr(18, 2)) outraArquitetura[18] = 62;
  const struct {
    const char* nome;
    std::function<void()> plantar;
    const char* mensagem;
  } casos[] = {
      {"fifo", [&] { ASSERT_EQ(::mkfifo(desenho.c_str(), 0644), 0); }, "não é um arquivo comum"},
      {"pasta", [&] { fs::create_directory(desenho); }, "não é um arquivo comum"},
      {"ligação", [&] { fs::create_symlink(ZARVO_MODULO_DESENHO_SO, desenho); }, "é uma ligação simbólica"},
      {"cortado", [&] { GravarBytes(desenho, inteiro.substr(0, inteiro.size() / 2)); }, "está danificado"},
      {"vazio", [&] { GravarBytes(desenho, ""); }, "está danificado"},
      {"texto", [&] { GravarBytes(desenho, "não sou uma biblioteca\n"); }, "está danificado"},
      {"outra arquitetura", [&] { GravarBytes(desenho, outraArquitetura); }, "é de outra arquitetura"},
      {"outra versão", [&] { fs::copy_file(ZARVO_MODULO_ALHEIO_SO, desenho); }, "não é desta versão do programa"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    fs::remove_all(desenho);
    fs::remove(pasta / "r.png");
    caso.plantar();
    e = ImprimirNaVisualizacao();
    EXPECT_EQ(e.status, 1) << e.erros;
    EXPECT_NE(e.erros.find(desenho.string()), std::string::npos) << e.erros;
    EXPECT_NE(e.erros.find(caso.mensagem), std::string::npos) << e.erros;
    EXPECT_FALSE(fs::exists(pasta / "r.png"));
  }
}

// A module that another user could have put or changed is never loaded: its code does
// not run as the user who prints (its constructor would leave a mark), whoever owns it,
// it or its folder writable by others.
TEST_F(ModuloInstalado, ModuloQueOutroUsuarioPodeTerPostoNaoEhCarregado) {
  const fs::path marca = pasta / "rodou";
  const std::map<std::string, std::optional<std::string>> ambiente = {{"ZARVO_MODULO_ALHEIO_MARCA", marca.string()}};
  const auto plantar = [&] {
    fs::remove_all(desenho);
    fs::copy_file(ZARVO_MODULO_ALHEIO_SO, desenho);
  };
  const struct {
    const char* nome;
    std::function<void()> preparar;
  } casos[] = {
      {"arquivo de outro usuário", [&] { ASSERT_EQ(::chown(desenho.c_str(), 12345, 12345), 0); }},
      {"pasta de outro usuário", [&] { ASSERT_EQ(::chown(modulos.c_str(), 12345, 12345), 0); }},
      {"arquivo que outros gravam", [&] { fs::permissions(desenho, fs::perms::group_write | fs::perms::others_write, fs::perm_options::add); }},
      {"pasta que outros gravam", [&] { fs::permissions(modulos, fs::perms::all); }},
  };
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ASSERT_EQ(::chown(modulos.c_str(), 0, 0), 0);
    fs::permissions(modulos, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    plantar();
    caso.preparar();
    const Execucao e = ImprimirNaVisualizacao(ambiente);
    EXPECT_EQ(e.status, 1) << e.erros;
    EXPECT_NE(e.erros.find("não é carregado"), std::string::npos) << e.erros;
    EXPECT_FALSE(fs::exists(marca)) << "o módulo plantado rodou";
  }
}

// The GTK module is only wanted for the windows: a wrong file under its name leaves the
// job on the console, with one line saying why, and the receipt prints.
TEST_F(ModuloInstalado, UmArquivoErradoNoLugarDoGtkDeixaOConsole) {
  ASSERT_EQ(::mkfifo((modulos / "libzarvo-gtk.so").c_str(), 0644), 0);
  GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + ImpressoraArquivo(pasta / "r.prn") + "\r\n");
  const Execucao e = ExecutarComando((bin / "imprime-orcamento").string(), {Base() + ";1;1;"}, pasta.Caminho(),
                                     {{"ZARVO_INTERFACE", std::nullopt}, {"DISPLAY", ":97"}});
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_NE(e.erros.find("libzarvo-gtk.so não é carregado: não é um arquivo comum"), std::string::npos) << e.erros;
  EXPECT_FALSE(LerBytes(pasta / "r.prn").empty());
}

}  // namespace
}  // namespace testes
