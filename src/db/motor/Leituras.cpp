// The read transactions of LeituraAgrupada: the process's connections, the guards alive,
// and the release of every read lock before a write or a wait.
#include <mutex>
#include <set>

#include "db/motor/Conexao.h"
#include "db/motor/catalogo/CatalogoGuardado.h"
#include "db/motor/Database.h"
#include "plataforma/AntesDeEsperar.h"
#include "plataforma/Permanente.h"

namespace motor {
namespace interno {
namespace {

struct Estado {
  std::mutex trava;
  std::set<Conexao*> conexoes;
  int guardas = 0;
};

Estado& Global() { return plataforma::Permanente<Estado>(); }

bool Agrupando() {
  Estado& e = Global();
  const std::lock_guard<std::mutex> guarda(e.trava);
  return e.guardas > 0;
}

}  // namespace

void RegistrarConexao(Conexao* c) {
  Estado& e = Global();
  const std::lock_guard<std::mutex> guarda(e.trava);
  e.conexoes.insert(c);
}

void EsquecerConexao(Conexao* c) noexcept {
  Estado& e = Global();
  const std::lock_guard<std::mutex> guarda(e.trava);
  e.conexoes.erase(c);
}

void Conexao::ComecarLeitura() {
  if (leituraAberta_ || !db_ || transacoes_ > 0 || savepoints_ > 0 || !Agrupando()) return;
  if (sqlite3_get_autocommit(db_.get()) == 0) return;
  // Deferred: the lock is taken by the first read, and waited for like any other.
  if (sqlite3_exec(db_.get(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) leituraAberta_ = true;
}

void Conexao::TerminarLeitura() noexcept {
  if (!leituraAberta_) return;
  leituraAberta_ = false;
  if (db_ && sqlite3_get_autocommit(db_.get()) == 0 &&
      sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace interno

LeituraAgrupada::LeituraAgrupada() {
  plataforma::SoltarAntesDeEsperar(&LiberarLeituras);
  interno::Estado& e = interno::Global();
  const std::lock_guard<std::mutex> guarda(e.trava);
  ++e.guardas;
}

LeituraAgrupada::~LeituraAgrupada() {
  LiberarLeituras();
  {
    interno::Estado& e = interno::Global();
    const std::lock_guard<std::mutex> guarda(e.trava);
    --e.guardas;
  }
  // The job is over, and a program may end without closing its databases: the tables
  // it described serve the station's next processes.
  interno::GravarCatalogoGuardado();
}

void LiberarLeituras() {
  interno::Estado& e = interno::Global();
  std::set<interno::Conexao*> conexoes;
  {
    const std::lock_guard<std::mutex> guarda(e.trava);
    conexoes = e.conexoes;
  }
  for (interno::Conexao* c : conexoes) c->TerminarLeitura();
}

}  // namespace motor
