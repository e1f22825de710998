/*
 * These tests check the text functions on UTF-8 strings, where lengths and 1-based positions count
 * characters, not bytes. They also cover case mapping limited to the Windows-1252 repertoire and
 * conversion to and from that code page. Further tests cover validating and repairing malformed
 * UTF-8, and the numbered error 5 raised for out-of-range arguments. Invalid bytes are handled one
 * by one as single characters rather than stopping the functions.
 */
#include "plataforma/Texto.h"

#include <gtest/gtest.h>

#include "plataforma/Erro.h"

using namespace plataforma;

TEST(Texto, ContaCaracteresNaoBytes) {
  // "Ação é" has six characters but more bytes, so each expected slice and position below proves
  // counting by character. InStr finds "é" at character 6.
  const std::string s = "Ação é";
  EXPECT_EQ(Len(s), 6);
  EXPECT_EQ(Left(s, 2), "Aç");
  EXPECT_EQ(Right(s, 3), "o é");
  EXPECT_EQ(Mid(s, 2, 3), "ção");
  EXPECT_EQ(Mid(s, 4), "o é");
  EXPECT_EQ(Mid(s, 10), "");
  EXPECT_EQ(Left(s, 100), s);
  EXPECT_EQ(InStr(s, "é"), 6);
  // The search starts at position 3 of "abcabc", so the first "a" found is at 4.
  EXPECT_EQ(InStr(3, "abcabc", "a"), 4);
  EXPECT_EQ(InStr("abc", "x"), 0);
  EXPECT_EQ(InStrRev("a-b-c", "-"), 4);
  EXPECT_EQ(Space(3), "   ");
  // Repetir repeats only the first character of its text, so "çx" gives "ççç".
  EXPECT_EQ(Repetir(3, "çx"), "ççç");
}

TEST(Texto, TrimSoTiraBrancos) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  // Only spaces count as blanks: tabs survive Trim, and " \t" is not EmBranco.
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(LTrim("  a "), "a ");
  EXPECT_EQ(RTrim("  a "), "  a");
  EXPECT_TRUE(EmBranco("   "));
  EXPECT_TRUE(EmBranco(""));
  EXPECT_FALSE(EmBranco(" \t"));
}

TEST(Texto, MaiusculasDoRepertorio1252) {
  // Case changes only where the Windows-1252 set holds both forms, as ÿ/Ÿ and š/Š do. ß and µ have
  // no single capital there and stay, and ÷ is no letter.
  EXPECT_EQ(UCase("ação ÿ š œ ž ß µ ü"), "AÇÃO Ÿ Š Œ Ž ß µ Ü");
  EXPECT_EQ(LCase("AÇÃO Ÿ"), "ação ÿ");
  EXPECT_EQ(UCase("÷"), "÷");
}

TEST(Texto, Windows1252IdaEVolta) {
  EXPECT_EQ(ParaWindows1252("Ação €"), std::string("A\xE7\xE3o \x80"));
  EXPECT_EQ(ParaWindows1252("日本"), "??");
  EXPECT_EQ(DeWindows1252(std::string("\xC7\x80\x9F")), "Ç€Ÿ");
  std::string todos;
  for (int b = 0; b < 256; ++b) todos.push_back(static_cast<char>(b));
  // Decoding all 256 bytes and encoding them back must return the same bytes, including 0x80 to
  // 0x9F.
  EXPECT_EQ(ParaWindows1252(DeWindows1252(todos)), todos);
  EXPECT_EQ(Chr(199), "Ç");
  EXPECT_EQ(Asc("Ç"), 199);
  EXPECT_EQ(Asc("€"), 128);
}

TEST(Texto, BytesInvalidosNaoQuebram) {
  // 0xFF and a lone 0xC3 are not valid UTF-8. Each counts as one character, becomes '?' in the
  // code page, and is left unchanged by UCase.
  const std::string ruim = "a\xFF\xC3" "b";
  EXPECT_EQ(Len(ruim), 4);
  EXPECT_EQ(Left(ruim, 2), "a\xFF");
  EXPECT_EQ(ParaWindows1252(ruim), "a??b");
  EXPECT_EQ(UCase(ruim), "A\xFF\xC3" "B");
}

TEST(Texto, Utf8ValidoRecusaFormasMalFeitas) {
  struct Caso {
    const char* nome;
    std::string bytes;
    bool valido;
    std::string reparado;
  };
  // Repair puts one U+FFFD per rejected byte: two for the overlong form, three for the surrogate,
  // four past U+10FFFF.
  const Caso casos[] = {
      {"vazio", "", true, ""},
      {"ascii", "abc", true, "abc"},
      {"acentos", "Ação", true, "Ação"},
      {"quatro bytes", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
      {"windows-1252", "A\xe7\xe3o", false, "A\uFFFD\uFFFDo"},
      {"sequência cortada no fim", "a\xC3", false, "a\uFFFD"},
      {"forma longa", "\xC0\xAF", false, "\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", false, "\uFFFD\uFFFD\uFFFD"},
      {"além de U+10FFFF", "\xF4\x90\x80\x80", false, "\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Utf8Valido(c.bytes), c.valido) << c.nome;
    EXPECT_EQ(Utf8Reparado(c.bytes), c.reparado) << c.nome;
  }
}

TEST(Texto, ArgumentosInvalidosSaoErro5) {
  // The unary + turns each captureless lambda into a plain function pointer, so the list has a
  // single element type. Each call must throw ErroNumerado 5; one that returns is reported by
  // ADD_FAILURE.
  for (auto f : {+[] { Left("a", -1); }, +[] { Mid("a", 0); }, +[] { Space(-1); },
                 +[] { Chr(256); }, +[] { Asc(""); }, +[] { InStr(0, "a", "a"); }}) {
    try {
      f();
      ADD_FAILURE();
    } catch (const ErroNumerado& e) {
      EXPECT_EQ(e.Numero(), 5);
    }
  }
}

TEST(Texto, InStrComTextoOuProcuraVazios) {
  struct Caso {
    long inicio;
    const char* s;
    const char* procura;
    long esperado;
  };
  // An empty search is found at the start position while that position is at most Len + 1: "abc"
  // gives 4 at start 4 and 0 at start 5. An empty text gives 0 even for an empty search.
  const Caso casos[] = {
      {1, "", "", 0},      // nothing to search in: not found, even for nothing
      {1, "", "a", 0},
      {1, "abc", "", 1},   // an empty search is found where the search starts
      {3, "abc", "", 3},
      {4, "abc", "", 4},
      {5, "abc", "", 0},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(InStr(c.inicio, c.s, c.procura), c.esperado)
        << "InStr(" << c.inicio << ", \"" << c.s << "\", \"" << c.procura << "\")";
  EXPECT_EQ(InStr("", ""), 0);
}
