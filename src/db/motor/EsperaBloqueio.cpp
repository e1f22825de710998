#include "db/motor/EsperaBloqueio.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace motor::interno {
namespace {

// Short first delays catch the usual commit of another station, which takes a few
// milliseconds; a lock held longer is looked at four times a second.
constexpr int kAtrasosMs[] = {2, 5, 10, 20, 40, 80, 160, 250};

// SQLite calls this with the number of times it has already been called for the same
// lock; 0 starts a new wait.
int AoEncontrarBloqueio(void* dados, int vezes) {
  auto* espera = static_cast<EsperaBloqueio*>(dados);
  const auto agora = std::chrono::steady_clock::now();
  if (vezes == 0) espera->inicio = agora;
  const auto passou =
      std::chrono::duration_cast<std::chrono::milliseconds>(agora - espera->inicio).count();
  if (passou >= espera->limiteMs) return 0;
  constexpr int kUltimo = sizeof(kAtrasosMs) / sizeof(kAtrasosMs[0]) - 1;
  const int atraso = kAtrasosMs[vezes < kUltimo ? vezes : kUltimo];
  const long long resta = espera->limiteMs - passou;
  std::this_thread::sleep_for(std::chrono::milliseconds(atraso < resta ? atraso : resta));
  return 1;
}

}  // namespace

int EsperaBloqueioMs(const char* valor) {
  if (valor == nullptr || *valor == '\0') return kEsperaPadraoMs;
  std::string texto(valor);
  for (char& c : texto)
    if (c == ',') c = '.';
  char* fim = nullptr;
  const double segundos = std::strtod(texto.c_str(), &fim);
  while (fim && (*fim == ' ' || *fim == '\t')) ++fim;
  if (fim == texto.c_str() || (fim && *fim != '\0') || !std::isfinite(segundos) || segundos < 0)
    return kEsperaPadraoMs;
  if (segundos * 1000 >= kEsperaMaximaMs) return kEsperaMaximaMs;
  return static_cast<int>(std::lround(segundos * 1000));
}

int EsperaBloqueioMs() { return EsperaBloqueioMs(std::getenv("ZARVO_ESPERA_BASE")); }

void ConfigurarEspera(sqlite3* db, EsperaBloqueio& espera) {
  if (espera.limiteMs <= 0) {
    sqlite3_busy_handler(db, nullptr, nullptr);
    return;
  }
  sqlite3_busy_handler(db, AoEncontrarBloqueio, &espera);
}

}  // namespace motor::interno
