// ZARVO_AGORA fixes the platform clock from outside, for prints that must come out the
// same on every run; a test's own fixed clock still wins.
#include <gtest/gtest.h>

#include "fixtures/PastaTemporaria.h"
#include "plataforma/Relogio.h"
#include "plataforma/Valor.h"

namespace testes {
namespace {

using namespace plataforma;

TEST(RelogioDoAmbiente, TheSettingFixesNowDateAndTimer) {
  VariavelDeAmbiente agora("ZARVO_AGORA", "31/01/2024 16:44:52");
  EXPECT_EQ(Now(), MontarData({2024, 1, 31, 16, 44, 52}));
  EXPECT_EQ(Date(), DateSerial(2024, 1, 31));
  EXPECT_NEAR(Timer(), 16 * 3600 + 44 * 60 + 52, 1e-3);
  const double antes = SegundosMonotonicos();
  EXPECT_GE(SegundosMonotonicos(), antes);  // waits still run on the real clock

  FixarRelogio([] { return DateSerial(2020, 2, 29); });
  EXPECT_EQ(Now(), DateSerial(2020, 2, 29));
  FixarRelogio({});
}

TEST(RelogioDoAmbiente, UnsetEmptyOrUnreadableLeavesTheSystemClock) {
  const struct {
    const char* valor;
    bool valido;
  } casos[] = {{nullptr, true}, {"", true}, {"amanha", false}, {"31/02/2024", false}};
  for (const auto& c : casos) {
    VariavelDeAmbiente agora("ZARVO_AGORA", c.valor);
    bool valido = !c.valido;
    EXPECT_FALSE(AgoraDoAmbiente(&valido).has_value()) << (c.valor ? c.valor : "(nenhum)");
    EXPECT_EQ(valido, c.valido) << (c.valor ? c.valor : "(nenhum)");
    EXPECT_GT(Year(Now()), 2020);
  }
  VariavelDeAmbiente soData("ZARVO_AGORA", "01/03/2025");
  EXPECT_EQ(Now(), DateSerial(2025, 3, 1));
}

}  // namespace
}  // namespace testes
