// importar-mdb run as a user runs it: the summary and status of an import, the usage,
// and every kind of bad input (missing or non-Access source, damaged file, existing
// destination, missing or unwritable folder) with its message, a non-zero status and
// no destination, nor temporary file, left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AcessoTeste.h"
#include "db/motor/Motor.h"
#include "fixtures/Chamadas.h"
#include "fixtures/ProcessoMorto.h"

namespace {

namespace fs = std::filesystem;
using testes::ExecutarImportar;

class ComandoImportar : public ::testing::Test {
 protected:
  ComandoImportar() { fs::create_directory(rascunho / "saida"); }
  fs::path Destino() const { return rascunho / "saida" / "ZARVO.MDB"; }
  // What the destination folder holds: nothing after a failure.
  std::vector<std::string> PastaDestino() const {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(rascunho / "saida")) nomes.push_back(e.path().filename().string());
    return nomes;
  }

  testes::PastaTemporaria rascunho;
};

TEST_F(ComandoImportar, ImportaEResume) {
  const auto e = ExecutarImportar({testes::ArquivoMdb("ace-amostra.accdb"), Destino().string()}, rascunho.Caminho());
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_NE(e.saida.find("1 tabela(s) e 65 linha(s)"), std::string::npos) << e.saida;
  EXPECT_NE(e.saida.find("(ACE)"), std::string::npos) << e.saida;
  EXPECT_EQ(e.erros, "");  // no terminal: no progress lines
  EXPECT_EQ(PastaDestino(), std::vector<std::string>{"ZARVO.MDB"});
  auto base = motor::OpenDatabase(Destino().string());
  EXPECT_EQ(base->TableDefs("Asset Items").Fields().size(), 13u);
}

// An import killed before its rename leaves its provisional store and journal: the next
// import into that folder removes them, and leaves alone those of a live process.
TEST_F(ComandoImportar, RestosDeImportacaoMortaSaoRemovidos) {
  const std::string morto = testes::MarcaDe(testes::PidDeProcessoMorto());
  const std::vector<std::string> restos = {".ZARVO.MDB.importando-" + morto, ".ZARVO.MDB.importando-" + morto + "-journal",
                                           ".LOJA2.MDB.importando-" + morto + "-1"};
  for (const std::string& nome : restos) testes::GravarBytesMdb(rascunho / "saida" / nome, "meio feito");
  const std::string vivo = ".LOJA2.MDB.importando-" + testes::MarcaDe(getpid());
  testes::GravarBytesMdb(rascunho / "saida" / vivo, "em andamento");
  const auto e = ExecutarImportar({testes::ArquivoMdb("jet4-com-senha.mdb"), Destino().string()}, rascunho.Caminho());
  ASSERT_EQ(e.status, 0) << e.erros;
  std::vector<std::string> nomes = PastaDestino();
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(nomes, (std::vector<std::string>{vivo, "ZARVO.MDB"}));
}

// The converted store never replaces its own source: the same name, a symbolic link to
// it or another hard link of it as destination is refused, the Access file untouched.
TEST_F(ComandoImportar, OrigemEDestinoOMesmoArquivoSaoRecusados) {
  const fs::path origem = rascunho / "saida" / "LOJA.MDB";
  fs::copy_file(testes::ArquivoMdb("jet4-com-senha.mdb"), origem);
  const std::string original = testes::LerBytesMdb(origem);
  fs::create_symlink(origem, rascunho / "saida" / "ligacao.mdb");
  fs::create_hard_link(origem, rascunho / "saida" / "outro-nome.mdb");
  for (const std::string& destino : {origem.string(), (rascunho / "saida" / "ligacao.mdb").string(),
                                    (rascunho / "saida" / "outro-nome.mdb").string(),
                                    (rascunho / "saida" / "." / "LOJA.MDB").string()}) {
    SCOPED_TRACE(destino);
    const auto e = ExecutarImportar({"--substituir", origem.string(), destino}, rascunho.Caminho());
    EXPECT_EQ(e.status, 2) << e.erros;
    EXPECT_NE(e.erros.find("ORIGEM e DESTINO são o mesmo arquivo"), std::string::npos) << e.erros;
    EXPECT_TRUE(testes::LerBytesMdb(origem) == original);
  }
  EXPECT_TRUE(fs::is_symlink(rascunho / "saida" / "ligacao.mdb"));
}

// The imported store's name is on the disk (its folder forced after the rename) before
// the success line: a power cut after it cannot take the store back.
TEST_F(ComandoImportar, BaseImportadaEstaNaPastaAntesDaLinhaDeSucesso) {
  const fs::path registro = rascunho / "chamadas.txt";
  // Under the address sanitizer the preloaded library comes before its runtime.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const auto e = ExecutarImportar({testes::ArquivoMdb("jet4-com-senha.mdb"), Destino().string()}, rascunho.Caminho(),
                                  {"/usr/bin/env", std::string("LD_PRELOAD=") + ZARVO_GRAVAR_CHAMADAS_SO,
                                   "ZARVO_GRAVAR_CHAMADAS=" + registro.string(),
                                   "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":verify_asan_link_order=0"});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_TRUE(testes::ForcadoAntesDoRelato(testes::LinhasDasChamadas(registro), "rename ", rascunho / "saida"));
}

TEST_F(ComandoImportar, UsoEAjuda) {
  auto e = ExecutarImportar({"--help"}, rascunho.Caminho());
  EXPECT_EQ(e.status, 0);
  EXPECT_NE(e.saida.find("Uso: importar-mdb"), std::string::npos);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"so-um.mdb"}, {"a.mdb", "b.mdb", "c.mdb"}, {"--senha", "a.mdb", "b.mdb"}, {"", "b.mdb"}}) {
    e = ExecutarImportar(args, rascunho.Caminho());
    EXPECT_EQ(e.status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(e.erros.find("importar-mdb --help"), std::string::npos) << e.erros;
  }
}

struct EntradaRuim {
  const char* nome;
  bool existe;  // false: no source file at all
  std::string conteudo;
  const char* mensagem;
};

TEST_F(ComandoImportar, OrigemRuimNaoDeixaDestino) {
  const std::string access = testes::LerBytesMdb(testes::ArquivoMdb("jet4-tipos.mdb"));
  const std::vector<EntradaRuim> casos = {
      {"faltando.mdb", false, "", "não existe"},
      {"texto.mdb", true, "isto não é uma base do Access\n", "não é um arquivo do Access"},
      {"vazio.mdb", true, "", "não é um arquivo do Access"},
      {"sqlite.mdb", true, std::string("SQLite format 3\0", 16) + std::string(200, '\0'), "não é um arquivo do Access"},
      // A real header and nothing else: the catalogue is not there.
      {"cortado.mdb", true, access.substr(0, 4096), "não foi possível"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const fs::path origem = rascunho / c.nome;
    if (c.existe) testes::GravarBytesMdb(origem, c.conteudo);
    const auto e = ExecutarImportar({origem.string(), Destino().string()}, rascunho.Caminho());
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.erros.find(c.mensagem), std::string::npos) << e.erros;
    // There was no destination before: none was made.
    EXPECT_NE(e.erros.find("O destino " + Destino().string() + " não foi criado."), std::string::npos) << e.erros;
    EXPECT_TRUE(PastaDestino().empty());
  }
}

// A file on which the Access library loops: the command gives up after its wait with
// one message of its own (none of the library's warnings), status 1, and no destination.
TEST_F(ComandoImportar, ArquivoQueTravaALeituraTerminaComoDanificado) {
  const fs::path origem = rascunho / "cortado.mdb";
  testes::GravarBytesMdb(origem, testes::LerBytesMdb(testes::ArquivoMdb("jet3-tipos.mdb")).substr(0, 94208));
  const auto e = ExecutarImportar({origem.string(), Destino().string()}, rascunho.Caminho());
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.erros, "importar-mdb: Erro: o arquivo '" + origem.string() +
                         "' está danificado (a leitura não avançou por 10 segundos)\nO destino " + Destino().string() +
                         " não foi criado.\n");
  EXPECT_TRUE(PastaDestino().empty());
}

TEST_F(ComandoImportar, DestinoExistenteSoComSubstituir) {
  testes::GravarBytesMdb(Destino(), "base antiga");
  const std::string origem = testes::ArquivoMdb("jet4-com-senha.mdb");
  auto e = ExecutarImportar({origem, Destino().string()}, rascunho.Caminho());
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.erros.find("já existe"), std::string::npos) << e.erros;
  EXPECT_EQ(testes::LerBytesMdb(Destino()), "base antiga");
  EXPECT_EQ(PastaDestino(), std::vector<std::string>{"ZARVO.MDB"});

  // A failed replacement keeps the old file too.
  e = ExecutarImportar({"--substituir", (rascunho / "nada.mdb").string(), Destino().string()}, rascunho.Caminho());
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.erros.find("O destino " + Destino().string() + " ficou como estava."), std::string::npos) << e.erros;
  EXPECT_EQ(testes::LerBytesMdb(Destino()), "base antiga");

  e = ExecutarImportar({"--substituir", origem, Destino().string()}, rascunho.Caminho());
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(PastaDestino(), std::vector<std::string>{"ZARVO.MDB"});
  auto base = motor::OpenDatabase(Destino().string());
  EXPECT_EQ(base->OpenRecordset("Table1")->RecordCount(), 3);

  // A folder is never replaced.
  e = ExecutarImportar({"--substituir", origem, (rascunho / "saida").string()}, rascunho.Caminho());
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.erros.find("é uma pasta"), std::string::npos) << e.erros;
}

TEST_F(ComandoImportar, PastaDeDestinoFaltandoOuSemPermissao) {
  const std::string origem = testes::ArquivoMdb("jet4-com-senha.mdb");
  auto e = ExecutarImportar({origem, (rascunho / "nao-existe" / "ZARVO.MDB").string()}, rascunho.Caminho());
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.erros.find("não existe"), std::string::npos) << e.erros;
  EXPECT_FALSE(fs::exists(rascunho / "nao-existe"));

  // A folder others may read but not write; root writes anywhere, so as root the
  // command runs as another user.
  fs::permissions(rascunho / "saida", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  std::vector<std::string> comoOutro;
  if (::geteuid() == 0) {
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as another user needs setpriv";
    comoOutro = {"/usr/bin/setpriv", "--reuid=12345", "--regid=12345", "--clear-groups"};
    fs::permissions(rascunho.Caminho(), fs::perms::all);
  }
  e = ExecutarImportar({origem, Destino().string()}, rascunho.Caminho(), comoOutro);
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.erros.find("sem permissão para criar arquivos"), std::string::npos) << e.erros;
  EXPECT_TRUE(PastaDestino().empty());
}

}  // namespace
