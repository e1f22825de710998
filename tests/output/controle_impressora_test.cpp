// Printer control settings turned into bytes, and the pause that lets window events
// run; the pause runs on a fixed clock, so no test waits for real.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/EstacaoTemporaria.h"
#include "output/ControleImpressora.h"
#include "plataforma/Interface.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"

namespace {

using namespace ModuloIntegrado;

class ControleImpressora : public ::testing::Test {
 protected:
  void TearDown() override { plataforma::FixarRelogio({}); }
  testes::EstacaoTemporaria estacao;
};

TEST_F(ControleImpressora, StringViraOsBytesDosCodigos) {
  const std::pair<const char*, std::string> casos[] = {
      {"27; 51; 18", "\x1b\x33\x12"},
      {"27; 119", "\x1b" "w"},
      {"27,", "\x1b"},
      {" 27 ;  51 ", "\x1b\x33"},
      {"27,64;", "\x1b@"},
      {"0", std::string(1, '\0')},
      {"128;255", "\x80\xff"},
      {"129;141;143;144;157", "\x81\x8d\x8f\x90\x9d"},  // the code page's unassigned bytes
      {"", ""},
  };
  for (const auto& [texto, bytes] : casos) {
    EXPECT_EQ(plataforma::ParaWindows1252(Func_Converter_String_Impressora(texto)), bytes) << texto;
  }
  EXPECT_TRUE(estacao.Mensagens().empty());
}

TEST_F(ControleImpressora, StringInvalidaAvisaEDevolveVazio) {
  for (const char* texto : {"27;;18", ";", ",", "27;300", "27;abc", "-1", "27; ;18", "1;2;256",
                            "27;18;;", "ESC;64"}) {
    SCOPED_TRACE(texto);
    estacao.Mensagens().clear();
    EXPECT_EQ(Func_Converter_String_Impressora(texto), "");
    ASSERT_EQ(estacao.Mensagens().size(), 1u);
    EXPECT_EQ(estacao.Mensagens()[0].texto, "String de abertura inválida!");
    EXPECT_EQ(estacao.Mensagens()[0].icone, plataforma::Icone::Critico);
    EXPECT_EQ(estacao.Mensagens()[0].botoes, plataforma::Botoes::OK);
    EXPECT_EQ(estacao.Mensagens()[0].titulo, plataforma::kTituloAplicacao);
  }
}

TEST_F(ControleImpressora, AguardarDeixaOsEventosCorrerAtePassarOTempo) {
  // Starts at noon and one half-second before midnight: the wait crosses into the
  // next day without starting over.
  for (const double inicio : {45000.5, 45000.0 + 86399.5 / 86400}) {
    SCOPED_TRACE(inicio);
    // A clock that moves a tenth of a second each time it is read.
    double agora = inicio;
    plataforma::FixarRelogio([&] {
      agora += 0.1 / 86400;
      return plataforma::Data{agora};
    });
    const int eventosAntes = estacao.Registro().eventos;
    Func_Aguardar_Segundos(2);
    EXPECT_GE((agora - inicio) * 86400, 2 - 1e-6);
    EXPECT_LT((agora - inicio) * 86400, 2.5);
    EXPECT_GT(estacao.Registro().eventos, eventosAntes);
  }
}

TEST_F(ControleImpressora, AguardarZeroOuNegativoVoltaNaHora) {
  double agora = 45000.5;
  plataforma::FixarRelogio([&] {
    agora += 0.1 / 86400;
    return plataforma::Data{agora};
  });
  Func_Aguardar_Segundos(0);
  Func_Aguardar_Segundos(-3);
  EXPECT_EQ(estacao.Registro().eventos, 0);
  EXPECT_LT((agora - 45000.5) * 86400, 0.5);
}

}  // namespace
