// The first receipt printed on a new store makes its settings row and its 124 switch
// rows; on a network share each forced write costs a round trip, so what that first run
// forces to the disk is counted (fsync and fdatasync, through a preloaded counter).
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "ReciboTeste.h"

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
