// A store prints one receipt per process. What SQLite says of the tables the job reads
// is kept on the station: the second receipt asks SQLite to describe no table, and after
// another program changes one table only that table is described again, with the
// receipt the same bytes each time.
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "ReciboTeste.h"

namespace testes {
namespace {

// The tables a run had SQLite describe, in order (and empties the counter's file).
std::string TabelasDescritas(const std::filesystem::path& arquivo) {
  const std::string texto = LerBytes(arquivo);
  std::filesystem::remove(arquivo);
  std::string r;
  for (size_t inicio = 0; inicio < texto.size();) {
    const size_t fim = texto.find('\n', inicio);
    const std::string linha = texto.substr(inicio, fim - inicio);
    inicio = fim + 1;
    const std::string marca = ".table_xinfo='";
    if (const size_t p = linha.find(marca); linha.rfind("PRAGMA", 0) == 0 && p != std::string::npos)
      r += linha.substr(p + marca.size(), linha.find('\'', p + marca.size()) - p - marca.size()) + " ";
  }
  return r;
}

int Executar(const std::string& base, const std::string& sql) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(base.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc;
}

TEST_F(ReciboTeste, TheNextReceiptAsksSqliteToDescribeOnlyTheTablesThatChanged) {
  const std::filesystem::path contagem = pasta / "compilacoes.txt";
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::map<std::string, std::optional<std::string>> ambiente = {
      {"LD_PRELOAD", ZARVO_CONTAR_COMPILACOES_SO},
      {"ZARVO_CONTAR_COMPILACOES", contagem.string()},
      {"ZARVO_PASTA_CACHE", (pasta / "cache").string()},
      {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"},
  };

  ASSERT_EQ(Imprimir("", ambiente).status, 0);
  const std::string recibo = Bytes();
  const std::string primeira = TabelasDescritas(contagem);
  EXPECT_NE(primeira.find("TABELA_NOTA2 "), std::string::npos) << primeira;
  EXPECT_NE(primeira.find("TABELA_PRO "), std::string::npos) << primeira;

  const Execucao segunda = Imprimir("", ambiente);
  ASSERT_EQ(segunda.status, 0) << segunda.erros;
  EXPECT_EQ(Bytes(), recibo);
  EXPECT_EQ(TabelasDescritas(contagem), "");

  ASSERT_EQ(Executar(Base(), "ALTER TABLE TABELA_PRO ADD COLUMN OBSERVACAO TEXT"), SQLITE_OK);
  const Execucao terceira = Imprimir("", ambiente);
  ASSERT_EQ(terceira.status, 0) << terceira.erros;
  EXPECT_EQ(Bytes(), recibo);
  EXPECT_EQ(TabelasDescritas(contagem), "TABELA_PRO ");
}

}  // namespace
}  // namespace testes
