#include "db/motor/EsperaBloqueio.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "plataforma/Diario.h"
#include "plataforma/Ini.h"

namespace motor::interno {
namespace {

// SQLite has no queue for its locks: whoever tries at the moment the file is free gets
// it. A station committing in a loop frees the file for a few milliseconds at a time, so
// a waiter that looks only now and then keeps missing its turn (with tries four times a
// second, a third of the receipts behind such a writer failed after the whole wait);
// one that looks every 4 to 12 ms, at random so as not to fall into step with the
// writer, gets in within a second or two. On a file server each try is one lock request
// (a round trip): about a hundred a second from a waiting station, only while it waits,
// and fewer where a round trip itself takes milliseconds.
constexpr int kPrimeirosAtrasosMs[] = {1, 2, 4};
constexpr int kAtrasoMinimoMs = 4;
constexpr int kAtrasoMaximoMs = 12;

// Set once a write has waited its whole time: the store is busy for this run, and the
// job's other writes give up at once instead of waiting as long again.
std::atomic<bool> escritaSemVez{false};

int AtrasoSorteado() {
  // A small generator of its own: the platform's random numbers are the system's
  // (tests fix them) and must not change with the locks met.
  thread_local uint64_t estado =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<uint64_t>(::getpid()) << 32) ^ 0x9E3779B97F4A7C15ull;
  estado ^= estado << 13;
  estado ^= estado >> 7;
  estado ^= estado << 17;
  return kAtrasoMinimoMs + static_cast<int>(estado % (kAtrasoMaximoMs - kAtrasoMinimoMs + 1));
}

// SQLite calls this with the number of times it has already been called for the same
// lock; 0 starts a new wait.
int AoEncontrarBloqueio(void* dados, int vezes) {
  auto* espera = static_cast<EsperaBloqueio*>(dados);
  if (espera->escrevendo && escritaSemVez.load(std::memory_order_relaxed)) return 0;
  const auto agora = std::chrono::steady_clock::now();
  if (vezes == 0) espera->inicio = agora;
  const auto passou =
      std::chrono::duration_cast<std::chrono::milliseconds>(agora - espera->inicio).count();
  if (passou >= espera->limiteMs) {
    if (espera->escrevendo) escritaSemVez.store(true, std::memory_order_relaxed);
    return 0;
  }
  constexpr int kPrimeiros = sizeof(kPrimeirosAtrasosMs) / sizeof(kPrimeirosAtrasosMs[0]);
  const int atraso = vezes < kPrimeiros ? kPrimeirosAtrasosMs[vezes] : AtrasoSorteado();
  const long long resta = espera->limiteMs - passou;
  const std::chrono::milliseconds dormir(atraso < resta ? atraso : resta);
  std::this_thread::sleep_for(dormir);
  plataforma::AnotarEspera(dormir);  // for the station's journal
  return 1;
}

}  // namespace

std::optional<int> LerEsperaSegundos(std::string_view valor) {
  std::string texto(valor);
  for (char& c : texto)
    if (c == ',') c = '.';
  if (texto.empty()) return std::nullopt;
  char* fim = nullptr;
  const double segundos = std::strtod(texto.c_str(), &fim);
  while (fim && (*fim == ' ' || *fim == '\t')) ++fim;
  if (fim == texto.c_str() || (fim && *fim != '\0') || !std::isfinite(segundos) || segundos < 0) return std::nullopt;
  if (segundos * 1000 >= kEsperaMaximaMs) return kEsperaMaximaMs;
  return static_cast<int>(std::lround(segundos * 1000));
}

namespace {

// Says once per process that a setting of the wait is no number of seconds.
void AvisarEsperaInvalida(const std::string& onde, const std::string& valor) {
  static std::atomic<bool> avisado{false};
  if (avisado.exchange(true)) return;
  std::fprintf(stderr,
               "%s: %s=\"%s\" não é um número de segundos (de 0 a 600, como 10 ou 2,5); vale a espera de %d "
               "segundos.\n",
               program_invocation_short_name, onde.c_str(), valor.c_str(), kEsperaPadraoMs / 1000);
}

}  // namespace

int EsperaBloqueioMs(const char* valor) {
  if (valor == nullptr || *valor == '\0') return kEsperaPadraoMs;
  if (const auto ms = LerEsperaSegundos(valor)) return *ms;
  AvisarEsperaInvalida("ZARVO_ESPERA_BASE", valor);
  return kEsperaPadraoMs;
}

int EsperaBloqueioMs() {
  if (const char* v = std::getenv("ZARVO_ESPERA_BASE"); v && *v) return EsperaBloqueioMs(v);
  std::string texto;
  plataforma::LerPerfil(kSecaoEspera, kChaveEspera, "", texto, 64, "ZARVO.INI");
  if (texto.empty()) return kEsperaPadraoMs;
  if (const auto ms = LerEsperaSegundos(texto)) return *ms;
  AvisarEsperaInvalida(std::string("EsperaBase de [") + kSecaoEspera + "] do ZARVO.INI", texto);
  return kEsperaPadraoMs;
}

void ConfigurarEspera(sqlite3* db, EsperaBloqueio& espera) {
  if (espera.limiteMs <= 0) {
    sqlite3_busy_handler(db, nullptr, nullptr);
    return;
  }
  sqlite3_busy_handler(db, AoEncontrarBloqueio, &espera);
}

void EsquecerEscritaSemVez() { escritaSemVez.store(false, std::memory_order_relaxed); }

}  // namespace motor::interno
