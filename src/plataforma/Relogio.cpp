#include "plataforma/Relogio.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace plataforma {

namespace {

// The platform's generator: a 24-bit linear congruential sequence with this start, so
// that a program that never reseeds sees the same numbers as it always did.
constexpr uint32_t kSementeInicial = 0x50000;
constexpr uint32_t kMascara24 = 0xFFFFFF;

struct Estado {
  std::mutex trava;
  std::function<Data()> agora;
  std::function<float()> proximo;
  uint32_t semente = kSementeInicial;
};

Estado& O() {
  static Estado e;
  return e;
}

// Copied out so that the test's function runs without the lock held.
std::function<Data()> RelogioFixado() {
  std::lock_guard<std::mutex> g(O().trava);
  return O().agora;
}

std::function<float()> AleatorioFixado() {
  std::lock_guard<std::mutex> g(O().trava);
  return O().proximo;
}

// The local calendar time of the moment, and the fraction of its second.
tm HoraLocal(const std::chrono::system_clock::time_point& instante, double* fracao = nullptr) {
  const auto desdeEpoca = instante.time_since_epoch();
  const auto segundos = std::chrono::floor<std::chrono::seconds>(desdeEpoca);
  const time_t inteiro = static_cast<time_t>(segundos.count());
  tm t{};
  ::localtime_r(&inteiro, &t);
  if (fracao) *fracao = std::chrono::duration<double>(desdeEpoca - segundos).count();
  return t;
}

// The time of an OLE date is the fraction's distance from the day, whatever the sign.
double SegundosDoDia(Data d) {
  return std::fabs(d.valor - std::trunc(d.valor)) * 86400.0;
}

}  // namespace

std::optional<Data> AgoraDoAmbiente(bool* valido) {
  if (valido) *valido = true;
  const char* texto = std::getenv("ZARVO_AGORA");
  if (!texto || !*texto) return std::nullopt;
  Data d;
  if (!LerDataRegional(texto, d)) {
    if (valido) *valido = false;
    return std::nullopt;
  }
  return d;
}

Data Now() {
  if (auto fixo = RelogioFixado()) return fixo();
  if (auto doAmbiente = AgoraDoAmbiente()) return *doAmbiente;
  const tm t = HoraLocal(std::chrono::system_clock::now());
  PartesData p;
  p.ano = t.tm_year + 1900;
  p.mes = t.tm_mon + 1;
  p.dia = t.tm_mday;
  p.hora = t.tm_hour;
  p.minuto = t.tm_min;
  p.segundo = t.tm_sec;
  return MontarData(p);
}

Data Date() { return Data{std::trunc(Now().valor)}; }

double Timer() {
  if (auto fixo = RelogioFixado()) return SegundosDoDia(fixo());
  if (auto doAmbiente = AgoraDoAmbiente()) return SegundosDoDia(*doAmbiente);
  double fracao = 0;
  const tm t = HoraLocal(std::chrono::system_clock::now(), &fracao);
  return t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec + fracao;
}

double SegundosMonotonicos() {
  if (auto fixo = RelogioFixado()) {
    const Data d = fixo();
    return std::trunc(d.valor) * 86400.0 + SegundosDoDia(d);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

float Rnd() {
  if (auto fixo = AleatorioFixado()) return fixo();
  std::lock_guard<std::mutex> g(O().trava);
  uint32_t& x = O().semente;
  x = (x * 1140671485u + 12820163u) & kMascara24;
  return static_cast<float>(x) / 16777216.0f;
}

void Randomize() { Randomize(Timer()); }

// As the platform does: the high half of the number's bits, folded to 16 bits, replaces
// the middle of the state; the outer bytes of the state stay.
void Randomize(double semente) {
  uint64_t bits = 0;
  std::memcpy(&bits, &semente, sizeof bits);
  const auto alto = static_cast<uint32_t>(bits >> 32);
  const uint32_t meio = ((alto ^ (alto >> 16)) & 0xFFFFu) << 8;
  std::lock_guard<std::mutex> g(O().trava);
  O().semente = (O().semente & 0xFF0000FFu) | meio;
}

void FixarRelogio(std::function<Data()> agora) {
  std::lock_guard<std::mutex> g(O().trava);
  O().agora = std::move(agora);
}

void FixarAleatorio(std::function<float()> proximo) {
  std::lock_guard<std::mutex> g(O().trava);
  if (!proximo) O().semente = kSementeInicial;
  O().proximo = std::move(proximo);
}

}  // namespace plataforma
