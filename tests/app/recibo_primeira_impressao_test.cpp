// The first receipt printed on a new store makes its settings row and its 124 switch
// rows; on a network share each forced write costs a round trip, so what that first run
// forces to the disk is counted (fsync and fdatasync, through a preloaded counter).
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ReciboTeste.h"
#include "fixtures/LojaTeste.h"

namespace testes {
namespace {

long LinhasDaTabela(const std::string& base, const std::string& tabela) {
  sqlite3* db = nullptr;
  long n = -1;
  if (sqlite3_open_v2(base.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM \"" + tabela + "\"").c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

// How many lines the counter wrote since the last call (and empties its file).
long Sincronizacoes(const std::filesystem::path& arquivo) {
  const std::string texto = LerBytes(arquivo);
  std::filesystem::remove(arquivo);
  long n = 0;
  for (char c : texto) n += c == '\n';
  return n;
}

TEST_F(ReciboTeste, TheFirstPrintOnANewStoreForcesFewWritesToTheDisk) {
  ASSERT_EQ(LinhasDaTabela(Base(), "TABELA_CONFIG"), 0);
  ASSERT_EQ(LinhasDaTabela(Base(), "Tabela_Habilita"), 0);
  const std::filesystem::path contagem = pasta / "sincronizacoes.txt";
  // A sanitizer runtime wants to be the first library; the counter only wraps two calls
  // it does not intercept.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::map<std::string, std::optional<std::string>> ambiente = {
      {"LD_PRELOAD", ZARVO_CONTAR_SINCRONIZACOES_SO},
      {"ZARVO_CONTAR_SINCRONIZACOES", contagem.string()},
      {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"},
  };

  const Execucao primeira = Imprimir("", ambiente);
  ASSERT_EQ(primeira.status, 0) << primeira.erros;
  EXPECT_FALSE(Bytes().empty());
  EXPECT_EQ(LinhasDaTabela(Base(), "TABELA_CONFIG"), 1);
  EXPECT_EQ(LinhasDaTabela(Base(), "Tabela_Habilita"), 124);
  const long primeiras = Sincronizacoes(contagem);
  EXPECT_GT(primeiras, 0) << "o contador não foi carregado";
  EXPECT_LE(primeiras, 20);

  // Once the rows are there, a receipt writes nothing to the store: only the printer
  // file is forced to the disk.
  const std::string recibo = Bytes();
  const Execucao segunda = Imprimir("", ambiente);
  ASSERT_EQ(segunda.status, 0) << segunda.erros;
  EXPECT_EQ(Bytes(), recibo);
  EXPECT_LE(Sincronizacoes(contagem), 2);
}

}  // namespace
}  // namespace testes

namespace testes {
namespace {

namespace fs = std::filesystem;

// A new store (no switch rows yet) in a folder the clerk may not write, the file itself
// writable: SQLite cannot make its journal, so no row can be added. The receipt comes
// out as from the same store in a folder the clerk may write, with one message about the
// switches instead of one per switch, and status 0.
TEST(ReciboPastaSomenteLeitura, SaiIgualAoDeUmaPastaGravavelComUmaSoMensagem) {
  if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
    GTEST_SKIP() << "running as another user needs root and setpriv";
  PastaTemporaria pasta;
  fs::permissions(pasta.Caminho(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const fs::path loja = pasta / "loja", gravavel = pasta / "gravavel", estacao = pasta / "estacao";
  for (const fs::path& p : {loja, gravavel, estacao}) fs::create_directory(p);
  const Execucao criada = ExecutarComando(ZARVO_BASE_SQL,
                                          {"--criar", (loja / "ZARVO.MDB").string(),
                                           (PastaExemplos() / "esquema.sql").string(),
                                           (PastaExemplos() / "loja-demo.sql").string()},
                                          pasta.Caminho());
  ASSERT_EQ(criada.status, 0) << criada.erros;
  fs::copy_file(loja / "ZARVO.MDB", gravavel / "ZARVO.MDB");
  fs::permissions(loja, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  for (const fs::path& p : {loja / "ZARVO.MDB", gravavel / "ZARVO.MDB"})
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  fs::permissions(gravavel, fs::perms::all);
  fs::permissions(estacao, fs::perms::all);
  GravarBytes(estacao / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + ImpressoraArquivo(estacao / "recibo.prn") + "\r\n");

  const auto imprimir = [&](const fs::path& base) {
    fs::remove(estacao / "recibo.prn");
    return ExecutarComando("/usr/bin/setpriv",
                           {"--reuid=12345", "--regid=12345", "--clear-groups", ZARVO_PROGRAMA,
                            (base / "ZARVO.MDB").string() + ";1001;1;"},
                           estacao, {{"HOME", estacao.string()}, {"ZARVO_PASTA_CACHE", ""}});
  };
  const Execucao esperada = imprimir(gravavel);
  ASSERT_EQ(esperada.status, 0) << esperada.erros;
  const std::string recibo = LerBytes(estacao / "recibo.prn");
  ASSERT_NE(recibo.find("ESPETO DE ACO INOX"), std::string::npos) << "o recibo de referência não traz o kit";

  const Execucao e = imprimir(loja);
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_TRUE(LerBytes(estacao / "recibo.prn") == recibo) << "o recibo mudou";
  EXPECT_EQ(e.erros,
            "Imprimindo comprovante de orçamento ...\n"
            "[imprime-orcamento] Ocorreu o erro3027 a leitura da habilitação não será realizada.\n");
  EXPECT_EQ(LinhasDaTabela((loja / "ZARVO.MDB").string(), "Tabela_Habilita"), 1);  // the demo's own row
}

}  // namespace
}  // namespace testes
