// The database engine's two hot paths against their bounds: Seek through an index must
// cost about the same on a big table as on a small one, and opening a recordset on a
// short SELECT must stay close to preparing and stepping the same query by hand.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/motor/Motor.h"
#include "fixtures/PastaTemporaria.h"

namespace {

namespace fs = std::filesystem;
using plataforma::Variant;

constexpr long kPequena = 2000;
constexpr long kGrande = 200000;

// A 20-row read, written alike in Jet and in SQLite's dialect.
constexpr const char* kConsulta =
    "SELECT CODIGO, DESCRICAO, PRECO, ESTOQUE FROM PRODUTOS WHERE CODIGO BETWEEN 1001 AND 1020 ORDER BY CODIGO";

void Exigir(int rc, sqlite3* db, int esperado = SQLITE_OK) {
  if (rc != esperado) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
}

// A product table of `linhas` rows: the table and its indexes through the engine's
// DDL, the rows in one bulk transaction following the storage conventions.
std::string CriarBase(const fs::path& pasta, long linhas) {
  const std::string caminho = (pasta / ("produtos_" + std::to_string(linhas) + ".mdb")).string();
  {
    auto db = motor::CreateDatabase(caminho);
    db->Execute("CREATE TABLE PRODUTOS (CODIGO LONG, DESCRICAO TEXT(60), PRECO CURRENCY, ESTOQUE DOUBLE)");
    db->Execute("CREATE UNIQUE INDEX ID_PRO ON PRODUTOS (CODIGO) WITH PRIMARY");
    db->Execute("CREATE INDEX DESCRICAO ON PRODUTOS (DESCRICAO)");
    db->Close();
  }
  sqlite3* bruto = nullptr;
  Exigir(sqlite3_open_v2(caminho.c_str(), &bruto, SQLITE_OPEN_READWRITE, nullptr), bruto);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(bruto, &sqlite3_close);
  Exigir(sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr), db.get());
  sqlite3_stmt* st = nullptr;
  Exigir(sqlite3_prepare_v2(db.get(), "INSERT INTO PRODUTOS VALUES (?1, ?2, ?3, ?4)", -1, &st, nullptr), db.get());
  for (long i = 1; i <= linhas; ++i) {
    const std::string descricao = "PRODUTO " + std::to_string(i * 7919 % 1000003) + " ITEM " + std::to_string(i);
    sqlite3_bind_int64(st, 1, i);
    sqlite3_bind_text(st, 2, descricao.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 3, static_cast<double>(i % 997) + 0.5);
    sqlite3_bind_double(st, 4, static_cast<double>(i % 50));
    Exigir(sqlite3_step(st), db.get(), SQLITE_DONE);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  Exigir(sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr), db.get());
  return caminho;
}

// The files, made once per process in a temporary folder removed at exit.
class Bases {
 public:
  static Bases& Instancia() {
    static Bases b;
    return b;
  }
  const std::string& Caminho(long linhas) const { return linhas == kGrande ? grande_ : pequena_; }

 private:
  Bases() : pequena_(CriarBase(pasta_.Caminho(), kPequena)), grande_(CriarBase(pasta_.Caminho(), kGrande)) {}
  testes::PastaTemporaria pasta_;
  std::string pequena_, grande_;
};

// Keys spread over the whole table, so that the lookups do not all hit one page.
std::vector<long> Chaves(long linhas) {
  std::vector<long> r;
  unsigned long x = 12345;
  for (int i = 0; i < 1024; ++i) {
    x = x * 6364136223846793005UL + 1442695040888963407UL;
    r.push_back(static_cast<long>((x >> 33) % static_cast<unsigned long>(linhas)) + 1);
  }
  return r;
}

// Seeks the keys in turn on the table recordset's index and reads one field of the row.
void MedirSeek(benchmark::State& estado, const char* indice, const std::vector<Variant>& chaves,
               const char* campo) {
  auto db = motor::OpenDatabase(Bases::Instancia().Caminho(estado.range(0)));
  auto rs = db->OpenRecordset("PRODUTOS");
  rs->Index(indice);
  size_t i = 0;
  for (auto _ : estado) {
    rs->Seek("=", {chaves[i++ & 1023]});
    if (rs->NoMatch()) {
      estado.SkipWithError("NoMatch on an existing key");
      break;
    }
    benchmark::DoNotOptimize(rs->Fields(campo).Value());
  }
  rs->Close();
  db->Close();
}

void BM_SeekCodigo(benchmark::State& estado) {
  std::vector<Variant> chaves;
  for (long k : Chaves(estado.range(0))) chaves.emplace_back(k);
  MedirSeek(estado, "ID_PRO", chaves, "PRECO");
}
BENCHMARK(BM_SeekCodigo)->Arg(kPequena)->Arg(kGrande);

// A key in the index of a text column: the lookup has to keep the column's collation
// for SQLite to use the index.
void BM_SeekDescricao(benchmark::State& estado) {
  std::vector<Variant> chaves;
  for (long k : Chaves(estado.range(0)))
    chaves.emplace_back("produto " + std::to_string(k * 7919 % 1000003) + " item " + std::to_string(k));
  MedirSeek(estado, "DESCRICAO", chaves, "CODIGO");
}
BENCHMARK(BM_SeekDescricao)->Arg(kPequena)->Arg(kGrande);

// Opening a recordset on the 20-row SELECT and reading every field of every row.
void AbrirConsulta(benchmark::State& estado, motor::TipoRecordset tipo) {
  auto db = motor::OpenDatabase(Bases::Instancia().Caminho(kPequena));
  for (auto _ : estado) {
    auto rs = db->OpenRecordset(kConsulta, tipo);
    int n = 0;
    const int campos = rs->FieldsCount();
    while (!rs->Eof()) {
      for (int c = 0; c < campos; ++c) benchmark::DoNotOptimize(rs->Fields(c).Value());
      rs->MoveNext();
      ++n;
    }
    rs->Close();
    if (n != 20) {
      estado.SkipWithError("the query did not give 20 rows");
      break;
    }
  }
  db->Close();
}

void BM_ConsultaMotorDynaset(benchmark::State& estado) { AbrirConsulta(estado, motor::TipoRecordset::Dynaset); }
BENCHMARK(BM_ConsultaMotorDynaset);

void BM_ConsultaMotorSnapshot(benchmark::State& estado) { AbrirConsulta(estado, motor::TipoRecordset::Snapshot); }
BENCHMARK(BM_ConsultaMotorSnapshot);

// The same query prepared, stepped and read with the SQLite C API on its own connection.
void BM_ConsultaSqliteDireto(benchmark::State& estado) {
  sqlite3* bruto = nullptr;
  Exigir(sqlite3_open_v2(Bases::Instancia().Caminho(kPequena).c_str(), &bruto, SQLITE_OPEN_READWRITE, nullptr), bruto);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(bruto, &sqlite3_close);
  for (auto _ : estado) {
    sqlite3_stmt* st = nullptr;
    Exigir(sqlite3_prepare_v2(db.get(), kConsulta, -1, &st, nullptr), db.get());
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
      benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
      benchmark::DoNotOptimize(sqlite3_column_double(st, 2));
      benchmark::DoNotOptimize(sqlite3_column_double(st, 3));
      ++n;
    }
    sqlite3_finalize(st);
    if (n != 20) {
      estado.SkipWithError("the query did not give 20 rows");
      break;
    }
  }
}
BENCHMARK(BM_ConsultaSqliteDireto);

}  // namespace
