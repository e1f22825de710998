// How long a connection waits for a lock that another station holds on the store file
// before the operation fails as busy (3045, 3218, 3260): the setting ZARVO_ESPERA_BASE,
// in seconds, and the busy handler that keeps trying within it.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <optional>
#include <string_view>

namespace motor::interno {

// The default wait when ZARVO_ESPERA_BASE is unset or not a number: long enough for
// another station's save on a shared folder, short enough for a clerk at the counter.
constexpr int kEsperaPadraoMs = 10000;
constexpr int kEsperaMaximaMs = 600000;

// Seconds ("10", "2,5", "0.5") as milliseconds; 0 does not wait at all; over ten
// minutes: ten minutes. Nothing for an empty text, a negative number or no number.
std::optional<int> LerEsperaSegundos(std::string_view texto);

// The wait: ZARVO_ESPERA_BASE when set, else the station's setting "EsperaBase" of
// [Base de Dados] in ZARVO.INI, else the default. A value that is no number of seconds
// is said once, on the error output, and the next source (or the default) holds.
int EsperaBloqueioMs(const char* valor);
int EsperaBloqueioMs();
inline constexpr const char* kSecaoEspera = "Base de Dados";
inline constexpr const char* kChaveEspera = "EsperaBase";

// A connection's wait: its limit, when the lock it is waiting for was first met, and
// whether the connection is writing (a write transaction is open or being begun).
struct EsperaBloqueio {
  int limiteMs = 0;
  std::chrono::steady_clock::time_point inicio;
  bool escrevendo = false;
};

// Makes `db` wait for up to `espera.limiteMs` whenever a lock is taken, trying again
// every few milliseconds (never more than twelve) until the time is up. Once a
// write has waited the whole time in vain, the process's later writes do not wait (they
// try once) until one of them gets the file. `espera` must outlive the
// connection's use.
void ConfigurarEspera(sqlite3* db, EsperaBloqueio& espera);

// Marks `espera` as a write's for as long as it lives.
class EsperaDeEscrita {
 public:
  explicit EsperaDeEscrita(EsperaBloqueio& espera) : espera_(espera), antes_(espera.escrevendo) {
    espera_.escrevendo = true;
  }
  ~EsperaDeEscrita() { espera_.escrevendo = antes_; }
  EsperaDeEscrita(const EsperaDeEscrita&) = delete;
  EsperaDeEscrita& operator=(const EsperaDeEscrita&) = delete;

 private:
  EsperaBloqueio& espera_;
  bool antes_;
};

// A write got the file: the next ones wait again when they meet a lock.
void EsquecerEscritaSemVez();

}  // namespace motor::interno
