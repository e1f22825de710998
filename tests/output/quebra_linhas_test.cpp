// Wrapping text into column lines: at blanks and punctuation, or at one separator
// only, with widths counted in characters.

#include <gtest/gtest.h>

#include "fixtures/NumeroDoErro.h"

#include <functional>
#include <string>
#include <vector>

#include "output/QuebraLinhas.h"
#include "plataforma/Erro.h"

namespace {

using namespace ModuloIntegrado;
using Linhas = std::vector<std::string>;

using testes::NumeroDoErro;

TEST(QuebrarLinhas, QuebraEmBrancosEPontuacao) {
  struct Caso {
    const char* texto;
    int16_t largura;
    Linhas esperado;
  };
  const Caso casos[] = {
      {"AAAA BBBB", 6, {"AAAA", "BBBB"}},
      {"ABCDEFGH", 3, {"ABC", "DEF", "GH"}},
      {"AB-CD", 4, {"AB-", "CD"}},
      {"rua são joão, 123", 10, {"RUA SAO", "JOAO, 123"}},
      {"1/2/3", 2, {"1/", "2/", "3"}},
      {"A.B;C,D\\E", 2, {"A.", "B;", "C,", "D\\", "E"}},
      {"AB -CD", 3, {"AB ", "-CD"}},  // cut just before a break character
      {"AAAA BBBB", 4, {"AAAA", "BBBB"}},  // cut just before a blank
      {"  AAAA    BBBB  ", 4, {"AAAA", "BBBB"}},
      {"A   BBBBBB", 4, {"A", "BBBB", "BB"}},
      {"ÜÜÜ ÜÜ", 4, {"ÜÜÜ", "ÜÜ"}},
      {"日本語 テキスト", 4, {"日本語", "テキスト"}},
      {"nº 1 § 2", 4, {"No 1", "P 2"}},
      {"AAAA", 4, {"AAAA"}},
      {"ABC\tDEF", 4, {"ABC\t", "DEF"}},  // a tab is no break character and is not trimmed
      {"   ", 5, {}},
      {"", 5, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.texto) + "/" + std::to_string(c.largura));
    EXPECT_EQ(Func_Quebrar_Linhas(c.texto, c.largura), c.esperado);
  }
}

TEST(QuebrarLinhas, SeparadorUnicoSemTracosSobrando) {
  struct Caso {
    const char* texto;
    int16_t largura;
    const char* separador;
    Linhas esperado;
  };
  const Caso casos[] = {
      {"RUA X - CENTRO - CIDADE", 12, "-", {"RUA X", "CENTRO", "CIDADE"}},
      {"RUA X - CENTRO - CIDADE", 40, "-", {"RUA X - CENTRO - CIDADE"}},
      {"AAAA-BBBB-CC", 5, "-", {"AAAA", "BBBB", "CC"}},
      {"AAAAA-BBB", 5, "-", {"AAAAA", "BBB"}},  // the separator opens the next line
      {"ABCDEFGH", 3, "-", {"ABC", "DEF", "GH"}},
      {"A B C", 2, "-", {"A", "B", "C"}},  // blanks are not break characters here
      {"AAAA - BBBB", 5, "-", {"AAAA", "", "BBBB"}},  // a lone separator leaves an empty line
      {"centro / são paulo", 9, "/", {"CENTRO", "SAO PAULO"}},
      {"AB--CD", 3, "--", {"AB-", "-CD"}},  // more than one character never matches
      {"  ", 5, "-", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.texto) + "/" + std::to_string(c.largura));
    EXPECT_EQ(Func_Quebrar_Linhas_Separador(c.texto, c.largura, c.separador), c.esperado);
  }
}

TEST(QuebrarLinhas, LarguraMenorQueUmEErroDoChamador) {
  EXPECT_EQ(NumeroDoErro([] { Func_Quebrar_Linhas("ABC", 0); }), 5);
  EXPECT_EQ(NumeroDoErro([] { Func_Quebrar_Linhas("ABC", -1); }), 5);
  EXPECT_EQ(NumeroDoErro([] { Func_Quebrar_Linhas_Separador("ABC", 0, "-"); }), 5);
  EXPECT_EQ(NumeroDoErro([] { Func_Quebrar_Linhas_Separador("ABC", -1, "-"); }), 5);
}

}  // namespace
