// The clock and the random numbers of the platform layer, fixed and live.
#include "plataforma/Relogio.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

using namespace plataforma;

namespace {

// The clock and random functions keep their fixed state between calls, so TearDown clears both
// after each test; otherwise a clock or random source fixed in one test would still answer in the
// next.
class Relogio : public ::testing::Test {
 protected:
  void TearDown() override {
    FixarRelogio({});
    FixarAleatorio({});
  }
};

// Builds the expected Data from calendar parts through MontarData. Em(2024, 3, 5, 14, 7, 9) is day
// 45356 plus 14:07:09 as a fraction of the day.
Data Em(int ano, int mes, int dia, int h, int m, int s) {
  PartesData p;
  p.ano = ano;
  p.mes = mes;
  p.dia = dia;
  p.hora = h;
  p.minuto = m;
  p.segundo = s;
  return MontarData(p);
}

}  // namespace

TEST_F(Relogio, RelogioFixadoDaDataHoraETimer) {
  // While a clock is fixed, Now returns the lambda's value. Date keeps only the day, and Timer
  // gives the seconds since midnight: 14*3600 + 7*60 + 9 = 50829. The tolerance covers turning the
  // day fraction back into seconds.
  FixarRelogio([] { return Em(2024, 3, 5, 14, 7, 9); });
  EXPECT_EQ(Now(), Em(2024, 3, 5, 14, 7, 9));
  EXPECT_EQ(Date(), DateSerial(2024, 3, 5));
  EXPECT_NEAR(Timer(), 14 * 3600 + 7 * 60 + 9, 1e-3);
  const PartesData p = DecomporData(Now());
  EXPECT_EQ(p.hora, 14);
  EXPECT_EQ(p.segundo, 9);
}

TEST_F(Relogio, MonotonicoSegueORelogioFixadoPassandoAMeiaNoite) {
  Data agora = Em(2024, 3, 5, 23, 59, 59);
  // The lambda captures agora by reference, so each later assignment to agora moves the fixed
  // clock.
  FixarRelogio([&agora] { return agora; });
  const double antes = SegundosMonotonicos();
  const double timerAntes = Timer();
  agora = Em(2024, 3, 6, 0, 0, 1);
  // 23:59:59 to 00:00:01 on the next day is 2 seconds. The monotonic clock measures the difference
  // between whole Data values, so the change of day does not break it.
  EXPECT_NEAR(SegundosMonotonicos() - antes, 2.0, 1e-3);
  EXPECT_LT(Timer(), timerAntes);  // the time of day restarts, the monotonic clock does not
  // Data counts in days, so 0.5/86400 is half a second, and the elapsed time becomes 2.5 s.
  agora.valor += 0.5 / 86400.0;
  EXPECT_NEAR(SegundosMonotonicos() - antes, 2.5, 1e-3);
  EXPECT_EQ(Date(), DateSerial(2024, 3, 6));
}

// Checks the unfixed clock against the C library's local time. The 5 second tolerance allows the
// second to tick between time() and Now().
TEST_F(Relogio, RelogioDoSistemaEHoraLocal) {
  const time_t t = ::time(nullptr);
  tm local{};
  ::localtime_r(&t, &local);
  const Data esperado = Em(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec);
  const Data agora = Now();
  EXPECT_NEAR(agora.valor, esperado.valor, 5.0 / 86400.0);
  // Now has whole seconds, as the platform's does.
  const double segundos = (agora.valor - std::floor(agora.valor)) * 86400.0;
  EXPECT_NEAR(segundos, std::round(segundos), 1e-4);

  const double hoje = Date().valor;
  EXPECT_EQ(hoje, std::floor(hoje));
  EXPECT_LE(hoje, Now().valor);
  // Now read before Date must still fall within that day. The 5 second margin matches the
  // tolerance above, and 1e-9 absorbs floating error.
  EXPECT_LT(agora.valor, hoje + 1.0 + 1e-9 + 5.0 / 86400.0);
  const double timer = Timer();
  EXPECT_GE(timer, 0.0);
  EXPECT_LT(timer, 86400.0);
}

TEST_F(Relogio, MonotonicoDoSistemaAvanca) {
  const double a = SegundosMonotonicos();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const double b = SegundosMonotonicos();
  // The lower bound allows 5 ms of timer granularity. A clock that counted in milliseconds would
  // fail the upper bound.
  EXPECT_GE(b - a, 0.025);
  EXPECT_LT(b - a, 5.0);
}

// A fresh generator starts with this fixed sequence, compared at float precision. The loop then
// checks that 100000 draws all fall in [0, 1).
TEST_F(Relogio, RndComecaComoAPlataforma) {
  // The platform's first numbers for a program that never reseeds.
  EXPECT_NEAR(Rnd(), 0.7055475f, 1e-7);
  EXPECT_NEAR(Rnd(), 0.5334240f, 1e-7);
  EXPECT_NEAR(Rnd(), 0.5795186f, 1e-7);
  EXPECT_NEAR(Rnd(), 0.2895625f, 1e-7);
  for (int i = 0; i < 100000; ++i) {
    const float r = Rnd();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

TEST_F(Relogio, RandomizeMudaASequenciaDeFormaRepetivel) {
  // Each sequence first clears any fixed source, which restarts the generator, then applies semear
  // and draws five numbers. All variants therefore start from the same state.
  auto sequencia = [](auto semear) {
    FixarAleatorio({});
    semear();
    std::vector<float> v;
    for (int i = 0; i < 5; ++i) v.push_back(Rnd());
    return v;
  };
  const auto inicial = sequencia([] {});
  const auto com42 = sequencia([] { Randomize(42); });
  EXPECT_EQ(com42, sequencia([] { Randomize(42); }));
  EXPECT_NE(com42, inicial);
  EXPECT_NE(com42, sequencia([] { Randomize(43); }));

  // Without a number the seed is the time of day, so a fixed clock repeats it.
  FixarRelogio([] { return Em(2024, 3, 5, 14, 30, 5); });
  // With the clock fixed at 14:30:05, Timer is 52205. Randomize() must seed exactly as
  // Randomize(52205) does.
  const auto peloRelogio = sequencia([] { Randomize(); });
  EXPECT_EQ(peloRelogio, sequencia([] { Randomize(Timer()); }));
  EXPECT_NE(peloRelogio, inicial);
}

TEST_F(Relogio, AleatorioFixado) {
  float proximo = 0.0f;
  // A fixed source replaces Rnd outright. Here each call adds 0.25 to proximo, which is captured
  // by reference.
  FixarAleatorio([&proximo] { return proximo += 0.25f; });
  EXPECT_EQ(Rnd(), 0.25f);
  EXPECT_EQ(Rnd(), 0.5f);
  FixarAleatorio({});
  // Clearing the fixed source brings back the sequence from its first number.
  EXPECT_NEAR(Rnd(), 0.7055475f, 1e-7);
}
