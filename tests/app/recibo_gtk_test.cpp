// The job under a desktop session: on a real X server the status window of GTK shows
// while the receipt prints, and the program ends by itself when it is done.
#include <string>

#include "ReciboTeste.h"
#include "fixtures/ServidorX.h"

namespace testes {
namespace {

TEST_F(ReciboTeste, UnderADesktopTheJobRunsInTheStatusWindowAndEndsByItself) {
  ServidorX x;
  const std::string falha = x.Iniciar();
  ASSERT_EQ(falha, "");
  const Execucao e = Imprimir("", {{"DISPLAY", x.Tela()}, {"ZARVO_INTERFACE", "gtk"}, {"WAYLAND_DISPLAY", std::nullopt}});
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(e.erros.find("nenhuma tela gráfica"), std::string::npos) << e.erros;
  EXPECT_EQ(e.erros.find("Imprimindo"), std::string::npos) << "the console was used: " << e.erros;
  EXPECT_EQ(Linhas().size(), 14u);
}

}  // namespace
}  // namespace testes
