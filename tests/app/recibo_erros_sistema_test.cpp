// A store or a settings folder that the file system fails on (a share that drops, a disk
// that fails, a folder without permission): the clerk is told what the system said, by
// its errno, whichever call failed: the file is missing (3024), permission is lacking
// (3051), or the disk or the network failed (3043). The calls fail through a preloaded
// library that fails the calls on one path with a chosen errno.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "ReciboTeste.h"

namespace testes {
namespace {

class ErrosDoSistema : public ReciboTeste {
 protected:
  // Prints with the calls `operacoes` on the names that start with `caminho` failing with
  // `erro`, after `depois` of them went through.
  Execucao ImprimirFalhando(const std::string& caminho, const std::string& operacoes, int erro, int depois = 0,
                            const std::string& estacao = "") {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return Imprimir("", {{"LD_PRELOAD", ZARVO_FALHAR_ARQUIVO_SO},
                         {"ZARVO_PASTA_WINDOWS", estacao.empty() ? pasta.Caminho().string() : estacao},
                         {"ZARVO_FALHAR_CAMINHO", caminho},
                         {"ZARVO_FALHAR_OPERACOES", operacoes},
                         {"ZARVO_FALHAR_ERRNO", std::to_string(erro)},
                         {"ZARVO_FALHAR_DEPOIS", std::to_string(depois)},
                         {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"}});
  }
};

TEST_F(ErrosDoSistema, CadaErroDoSistemaNaBaseDaSeuNumero) {
  struct Caso {
    const char* operacoes;
    int erro;
    long numero;
  };
  const Caso casos[] = {
      {"stat", ENOENT, 3024}, {"stat", ENOTDIR, 3024}, {"stat", EACCES, 3051},  {"stat", EIO, 3043},
      {"stat", ENOTCONN, 3043}, {"open", ENOENT, 3024}, {"open", EACCES, 3051}, {"open", EPERM, 3051},
      {"open", EROFS, 3051},  {"open", EIO, 3043},     {"open", ESTALE, 3043},  {"read", EIO, 3043},
      {"read", ENOTCONN, 3043}, {"read", EACCES, 3051},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.operacoes) + " " + std::to_string(c.erro));
    std::filesystem::remove(pasta / "recibo.prn");
    const Execucao e = ImprimirFalhando(Base(), c.operacoes, c.erro);
    EXPECT_EQ(e.status, 3) << e.erros;
    EXPECT_NE(e.erros.find("Ocorreu o erro " + std::to_string(c.numero) + " -"), std::string::npos) << e.erros;
    EXPECT_TRUE(Bytes().empty());
  }
}

// A share that drops while the job reads: from the first read on, or after a few reads
// went through (SQLite itself takes a failed read of a page for a malformed database).
TEST_F(ErrosDoSistema, LeituraQueFalhaNoMeioDoTrabalhoEhErroDeDiscoOuDeRede) {
  for (const int depois : {0, 1, 2, 4, 8, 16}) {
    SCOPED_TRACE(depois);
    std::filesystem::remove(pasta / "recibo.prn");
    const Execucao e = ImprimirFalhando(Base(), "read", EIO, depois);
    EXPECT_NE(e.status, 0) << e.erros;
    EXPECT_NE(e.erros.find("3043"), std::string::npos) << e.erros;
    for (const char* outro : {"3024", "3049", "3051", "3343"}) EXPECT_EQ(e.erros.find(outro), std::string::npos) << e.erros;
    EXPECT_TRUE(Bytes().empty());
  }
}

TEST_F(ErrosDoSistema, PastaDeConfiguracoesQueNaoSePodeLerDizPorque) {
  struct Caso {
    int erro;
    const char* texto;
  };
  const Caso casos[] = {
      {ENOENT, "A estação não tem impressora de comprovantes definida: a pasta de configurações " },
      {EACCES, "As configurações da estação não puderam ser lidas: sem permissão para ler a pasta de configurações "},
      {EIO, "As configurações da estação não puderam ser lidas: erro de disco ou de rede ao ler a pasta de configurações "},
      {ENOTCONN, "As configurações da estação não puderam ser lidas: erro de disco ou de rede ao ler a pasta de configurações "},
  };
  const std::filesystem::path estacao = pasta / "estacao";
  std::filesystem::create_directory(estacao);
  std::filesystem::copy_file(pasta / "ZARVO.INI", estacao / "ZARVO.INI");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.erro);
    const Execucao e = ImprimirFalhando(estacao.string(), "open,stat,read", c.erro, 0, estacao.string());
    EXPECT_EQ(e.status, 1) << e.erros;
    EXPECT_NE(e.erros.find(c.texto), std::string::npos) << e.erros;
  }
}

}  // namespace
}  // namespace testes
