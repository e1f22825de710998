// The owner of the global instances: created once on first use, released one by one or
// all together, and torn down cleanly at the end of the program even when an
// instance's destructor releases another one.
#include "plataforma/Globais.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using plataforma::Globais;

std::vector<std::string>& Eventos() {
  static std::vector<std::string> e;
  return e;
}

struct Colecao {
  std::vector<int> itens{1, 2, 3};
  unsigned vivo = 0xC0FFEE;  // cleared when destroyed
  ~Colecao() {
    vivo = 0;
    Eventos().push_back("~Colecao");
  }
};

// Makes the collection while it is being made and releases it when it goes, as the
// settings do with their bloqueto lines.
struct Dono {
  Dono() { Globais::Obter<Colecao>().itens.push_back(4); }
  ~Dono() {
    // The registry must never hand out an instance it has already destroyed.
    if (Globais::Existe<Colecao>() && Globais::Obter<Colecao>().vivo != 0xC0FFEE) std::abort();
    Eventos().push_back("~Dono");
    Globais::Liberar<Colecao>();
  }
};

class GlobaisTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    Globais::Reiniciar();
    Eventos().clear();
  }
  void TearDown() override { Globais::Reiniciar(); }
};

TEST_F(GlobaisTeste, UmaInstanciaPorTipoAteSerLiberada) {
  Colecao& a = Globais::Obter<Colecao>();
  EXPECT_EQ(&a, &Globais::Obter<Colecao>());
  EXPECT_TRUE(Globais::Existe<Colecao>());
  Globais::Liberar<Colecao>();
  EXPECT_FALSE(Globais::Existe<Colecao>());
  EXPECT_EQ(Eventos(), std::vector<std::string>{"~Colecao"});
  EXPECT_EQ(Globais::Obter<Colecao>().itens.size(), 3u);
}

TEST_F(GlobaisTeste, ReiniciarDestroiOsMaisNovosPrimeiroEOQueUmDestrutorLiberaUmaVezSo) {
  Globais::Obter<Dono>();
  EXPECT_EQ(Globais::Obter<Colecao>().itens.size(), 4u);
  Globais::Reiniciar();
  EXPECT_EQ(Eventos(), (std::vector<std::string>{"~Dono", "~Colecao"}));
  EXPECT_FALSE(Globais::Existe<Dono>());
  EXPECT_FALSE(Globais::Existe<Colecao>());
}

TEST_F(GlobaisTeste, FimDoProgramaComInstanciasQueSeLiberamTerminaLimpo) {
  EXPECT_EXIT(
      {
        Globais::Obter<Dono>();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
