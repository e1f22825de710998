// Numbers as the documents print them: CPF/CNPJ masks, money to cents as the station
// is set, quantities, and a value spread over three measures.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "config/configINI.h"
#include "config/GlobaisModulo.h"
#include "fixtures/EstacaoTemporaria.h"
#include "fixtures/NumeroDoErro.h"
#include "output/FormatacaoNumeros.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"

namespace {

using namespace ModuloIntegrado;
using plataforma::Moeda;
using plataforma::Variant;

using testes::NumeroDoErro;

// Up to 11 characters are zero-padded and masked as a CPF, for example "123" → "000.000.001-23".
// From 12 characters on, only the first 14 are used, zero-padded and masked as a CNPJ. Leading
// blanks are counted in that length. Numeric Variants are masked from their digits. Null, Empty,
// blank and already-masked or non-numeric values come back trimmed, or as "" when blank.
TEST(FormatarCicCnpj, MascarasDeCpfECnpj) {
  const std::pair<Variant, const char*> casos[] = {
      {Variant("1234567890"), "012.345.678-90"},
      {Variant("12345678901"), "123.456.789-01"},
      {Variant("123"), "000.000.001-23"},
      {Variant("12345678000195"), "12.345.678/0001-95"},
      {Variant("123456789012345"), "12.345.678/9012-34"},  // only the first 14 count
      {Variant("  12345678901"), "00.012.345/6789-01"},  // blanks count in the length test
      {Variant(1234567890), "012.345.678-90"},
      {Variant(12345678000195.0), "12.345.678/0001-95"},
      {Variant::Null(), ""},
      {Variant(), ""},
      {Variant("     "), ""},
      {Variant(""), ""},
      // Already masked, or not a number at all.
      {Variant("123.456.789-01"), "123.456.789-01"},
      {Variant("12.345.678/0001-95"), "12.345.678/0001-95"},
      {Variant(" ISENTO "), "ISENTO"},
  };
  for (const auto& [valor, esperado] : casos) {
    EXPECT_EQ(Func_Formatar_CIC_CNPJ(valor), esperado) << esperado;
  }
}

// The fixture is needed because rounding reads ECF_Arredonda from the station's configuration.
class ArredondarValor : public ::testing::Test {
 protected:
  testes::EstacaoTemporaria estacao;
};

TEST_F(ArredondarValor, ArredondaOuTruncaComoAEstacaoManda) {
  struct Caso {
    double valor;
    bool arredonda;
    int64_t dezmilesimos;
  };
  // The rounding flag decides the cents. For example, 2.125 gives 2.13 (21300 ten-thousandths)
  // when rounding and 2.12 when truncating. Negatives move away from zero when rounding (-1.235 →
  // -1.24) and toward zero when truncating (-1.239 → -1.23).
  const Caso casos[] = {
      {2.125, true, 21300},
      {2.125, false, 21200},
      {-1.239, false, -12300},
      {-1.235, true, -12400},
      {2.675, true, 26800},
      {0.005, true, 100},
      {0.009, false, 0},
      {1.999999999, false, 20000},  // the eighth decimal rounds first
      {1.99999999, false, 19900},
      {1234567.891, true, 12345678900},
      {0, false, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.valor) + (c.arredonda ? " arredonda" : " trunca"));
    // The flag is set directly on the shared configuration object, so each case overrides whatever
    // was read from the station.
    plataforma::Globais::Obter<configINI>().ECF_Arredonda = c.arredonda;
    EXPECT_EQ(Func_Arredondar_Valor(c.valor), Moeda::DeDezmilesimos(c.dezmilesimos));
  }
}

TEST_F(ArredondarValor, LeAConfiguracaoDoArquivoDaEstacao) {
  // No settings file: the station rounds.
  EXPECT_EQ(Func_Arredondar_Valor(2.125), Moeda::DeDezmilesimos(21300));
  // Reiniciar discards the loaded globals, so the next call reads ZARVO.INI again. "Arredonda=NAO"
  // there switches to truncation: 2.125 → 2.12.
  plataforma::Globais::Reiniciar();
  NomeArquivoINI() = "ZARVO.INI";
  estacao.Gravar("ZARVO.INI", "[Nota Fiscal]\r\nArredonda=NAO\r\n");
  EXPECT_EQ(Func_Arredondar_Valor(2.125), Moeda::DeDezmilesimos(21200));
}

TEST_F(ArredondarValor, ValorForaDaMoedaEErroDoChamador) {
  // A value too large for Moeda raises error 6 to the caller instead of returning.
  EXPECT_EQ(NumeroDoErro([] { Func_Arredondar_Valor(1e20); }), 6);
}

// Whole values print without decimals or thousands separator, and other values print with a comma
// and three decimals. Both 12.9996 → "13,000" and 0.0004 → "0" are pinned.
TEST(FormatarQuantidade, InteirosSemCasasOutrosComTres) {
  const std::pair<double, const char*> casos[] = {
      {3, "3"},          {2.5, "2,500"},   {12.9996, "13,000"}, {0, "0"},
      {1000, "1000"},    {1234.5, "1234,500"}, {-2, "-2"},    {-2.5, "-2,500"},
      {0.0004, "0"},     {2.9999, "3,000"}, {0.125, "0,125"},  {1234567, "1234567"},
  };
  for (const auto& [valor, esperado] : casos) {
    EXPECT_EQ(Func_Formatar_Quantidade(valor), esperado) << valor;
  }
}

TEST(DividirPorDimensoes, ValorPeloProdutoDasTresMedidas) {
  struct Caso {
    double valor;
    const char* medidas;
    double esperado;
  };
  // The leading letter of each measure is a label and is case-insensitive; a decimal comma is
  // accepted. For example, 6000 / (10 × 20 × 30) = 1.0 and 3 / (1,5 × 2 × 1) = 1.0. A result such
  // as 1/27 = 0.037 is rounded to 0.0.
  const Caso casos[] = {
      {6000, "a10xl20xp30", 1.0},
      {1, "A3XB3XC3", 0.0},
      {0.04951, "A1XB1XC1", 0.1},  // 0,050 first, then 0,1
      {3, "A1,5XB2XC1", 1.0},
      {100, "A2XB2XC2XD9", 12.5},  // pieces after the third are ignored
      {-7, "A2XB1XC1", -3.5},
      {1, "A 2XB 2XC 2", 0.1},  // 0,125 first, then 0,1
  };
  for (const Caso& c : casos) {
    EXPECT_DOUBLE_EQ(Func_Dividir_Por_Dimensoes(c.valor, std::string_view(c.medidas)), c.esperado)
        << c.medidas;
  }
  // The overload taking a modifiable std::string upper-cases the caller's measures in place.
  std::string medidas = "a1xb2xc3";
  Func_Dividir_Por_Dimensoes(6, medidas);
  EXPECT_EQ(medidas, "A1XB2XC3");
}

TEST(DividirPorDimensoes, MedidasInvalidasSaoErroDoChamador) {
  // Fewer than three pieces, or an empty text, give 9. A piece without a number, such as "C" or
  // "B", gives 13. A zero measure gives 11.
  const std::pair<const char*, long> casos[] = {
      {"A10XB20", 9}, {"", 9}, {"A10XB20XC", 13}, {"A10XBXYZXC1", 13}, {"A0XB1XC1", 11},
  };
  for (const auto& [medidas, erro] : casos) {
    EXPECT_EQ(NumeroDoErro([m = medidas] { Func_Dividir_Por_Dimensoes(5, std::string_view(m)); }),
              erro)
        << medidas;
  }
  // With a value of 0, the zero measure raises 6 instead of 11.
  EXPECT_EQ(NumeroDoErro([] { Func_Dividir_Por_Dimensoes(0, std::string_view("A0XB1XC1")); }), 6);
}

}  // namespace
