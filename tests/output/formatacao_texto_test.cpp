// Normalised text and fixed-width columns: folding, cutting, aligning and centring
// count characters, and what leaves the printer keeps the width that was asked.

#include <gtest/gtest.h>

#include "fixtures/NumeroDoErro.h"

#include <functional>
#include <string>
#include <utility>

#include "output/FormatacaoTexto.h"
#include "output/MPrinterEmArquivo.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

namespace {

using namespace ModuloIntegrado;

using testes::NumeroDoErro;

TEST(NormalizarTexto, MaiusculasSemAcentosComOMesmoComprimento) {
  const std::pair<std::string, std::string> casos[] = {
      {"São João nº 3 § 2", "SAO JOAO No 3 P 2"},
      {"ü", "Ü"},
      {"áãâà éêè íìî óôõò úùû ç", "AAAA EEE III OOOO UUU C"},
      {"ÁÃÂÀ ÉÊÈ ÍÌÎ ÓÔÕÒ ÚÙÛ Ç", "AAAA EEE III OOOO UUU C"},
      {"1ª via", "1a VIA"},
      {"Nº", "No"},
      {"ñ ä ë ï ÿ ´ € œ", "Ñ Ä Ë Ï Ÿ ´ € Œ"},
      {"rua 7-a/b; nº 1.5", "RUA 7-A/B; No 1.5"},
      {"ő 日本 😀", "ő 日本 😀"},  // outside the code page: kept, one character each
      {"a\xff" "b", "A\xff" "B"},  // a byte that is not UTF-8 is kept
      {"", ""},
  };
  for (const auto& [texto, esperado] : casos) {
    EXPECT_EQ(Func_Normalizar_Texto(std::string_view(texto)), esperado) << texto;
    EXPECT_EQ(plataforma::Len(esperado), plataforma::Len(texto)) << texto;
  }
}

TEST(NormalizarTexto, AtualizaAVariavelDoChamador) {
  std::string texto = "ação";
  EXPECT_EQ(Func_Normalizar_Texto(texto), "ACAO");
  EXPECT_EQ(texto, "ACAO");
  const std::string fixo = "ação";
  EXPECT_EQ(Func_Normalizar_Texto(fixo), "ACAO");
  EXPECT_EQ(fixo, "ação");
}

TEST(Colunas, CortarAlinharECentralizarContamCaracteres) {
  struct Caso {
    const char* texto;
    int16_t largura;
    const char* cortado;
    const char* esquerda;
    const char* direita;
    const char* centro;
  };
  const Caso casos[] = {
      {"abc", 5, "ABC", "ABC  ", "  ABC", " ABC"},
      {"abcdef", 3, "ABC", "ABC", "ABC", "ABC"},
      {"abcd", 5, "ABCD", "ABCD ", " ABCD", "ABCD"},  // width - 1 characters: no blank
      {"ab", 5, "AB", "AB   ", "   AB", " AB"},
      {"ab", 6, "AB", "AB    ", "    AB", "  AB"},
      {"ação", 4, "ACAO", "ACAO", "ACAO", "ACAO"},
      {"ção", 5, "CAO", "CAO  ", "  CAO", " CAO"},
      {"Ü", 3, "Ü", "Ü  ", "  Ü", " Ü"},
      {"日本語", 2, "日本", "日本", "日本", "日本"},
      {"", 2, "", "  ", "  ", " "},
      {"abc", 0, "", "", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.texto) + "/" + std::to_string(c.largura));
    EXPECT_EQ(Func_Cortar_Texto(c.texto, c.largura), c.cortado);
    EXPECT_EQ(Func_Alinhar_Esquerda(c.texto, c.largura), c.esquerda);
    EXPECT_EQ(Func_Alinhar_Direita(c.texto, c.largura), c.direita);
    EXPECT_EQ(Func_Centralizar_Texto(c.texto, c.largura), c.centro);
  }
}

TEST(Colunas, LarguraNegativaEErroDoChamador) {
  EXPECT_EQ(NumeroDoErro([] { Func_Cortar_Texto("abc", -1); }), 5);
  EXPECT_EQ(NumeroDoErro([] { Func_Alinhar_Esquerda("abc", -1); }), 5);
  EXPECT_EQ(NumeroDoErro([] { Func_Alinhar_Direita("abc", -1); }), 5);
  EXPECT_EQ(NumeroDoErro([] { Func_Centralizar_Texto("abc", -1); }), 5);
}

// What the printer receives for a line made of columns: each character outside the
// code page is one "?", so the line keeps the width the columns were given.
class ColunasImpressas : public testes::MPrinterEmArquivo {};

TEST_F(ColunasImpressas, ForaDoCodigoDePaginaSaiInterrogacaoNaLarguraPedida) {
  Abrir();
  const std::string linha = Func_Alinhar_Esquerda("Ação 日本 ő😀", 12) + "|" +
                            Func_Alinhar_Direita("ţest", 6) + "|" +
                            Func_Centralizar_Texto("€→", 6) + "|" +
                            Func_Cortar_Texto("ção 日本語", 5);
  EXPECT_EQ(plataforma::Len(linha), 12 + 1 + 6 + 1 + 4 + 1 + 5);
  p.PrintLine(linha, true, false);
  EXPECT_EQ(Fechar(), "\r" "ACAO ?? ??  |  ?EST|  \x80?|CAO ?\r\n");
}

TEST(TrocarCaractere, CadaOcorrenciaDoUnicoCaractere) {
  struct Caso {
    std::string texto;
    std::string caractere;
    std::string troca;
    std::string esperado;
  };
  const Caso casos[] = {
      {"a-b-c", "-", "", "abc"},
      {"a-b", "-", "--", "a--b"},
      {"", "-", "x", ""},
      {"a-b", "-b", "x", "a-b"},  // more than one character never matches
      {"abc", "", "x", "abc"},
      {"ação", "ç", "c", "acão"},
      {"AaA", "a", "*", "A*A"},
      {"日本日", "日", "x", "x本x"},
      // A stray byte is one character of its own, never part of "ç".
      {"ç\xc3" "a", "\xc3", "?", "ç?a"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Func_Trocar_Caractere(c.texto, c.caractere, c.troca), c.esperado) << c.texto;
  }
}

TEST(SomenteNumeros, OsDigitosEmOrdem) {
  const std::pair<const char*, const char*> casos[] = {
      {"123.456.789-01", "12345678901"}, {"  ", ""},      {"abc", ""},
      {"R$ 1,50", "150"},                {"¹²³ 4", "4"},  {"", ""},
      {"０１2", "2"},  // only the digits 0 to 9 count
  };
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(Func_Somente_Numeros(texto), esperado) << texto;
}

}  // namespace
