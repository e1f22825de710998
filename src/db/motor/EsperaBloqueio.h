// How long a connection waits for a lock that another station holds on the store file
// before the operation fails as busy (3045, 3218, 3260): the setting ZARVO_ESPERA_BASE,
// in seconds, and the busy handler that waits with growing delays.
#pragma once

#include <sqlite3.h>

#include <chrono>

namespace motor::interno {

// The default wait when ZARVO_ESPERA_BASE is unset or not a number: long enough for
// another station's save on a shared folder, short enough for a clerk at the counter.
constexpr int kEsperaPadraoMs = 10000;
constexpr int kEsperaMaximaMs = 600000;

// ZARVO_ESPERA_BASE read as seconds ("10", "2,5", "0.5"); 0 does not wait at all.
// Unset, empty, negative or not a number: the default. Over ten minutes: ten minutes.
int EsperaBloqueioMs(const char* valor);
int EsperaBloqueioMs();

// A connection's wait: its limit, and when the lock it is waiting for was first met.
struct EsperaBloqueio {
  int limiteMs = 0;
  std::chrono::steady_clock::time_point inicio;
};

// Makes `db` wait for up to `espera.limiteMs` whenever a lock is taken: first a few
// milliseconds, then longer delays up to a quarter of a second, until the time is up.
// `espera` must outlive the connection's use.
void ConfigurarEspera(sqlite3* db, EsperaBloqueio& espera);

}  // namespace motor::interno
