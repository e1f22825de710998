/*
 * These tests check the Variant conversions against Brazilian text: comma for decimals, dot for
 * thousands and day-first dates. Numbers round half to even, and Moeda holds ten-thousandths
 * exactly in 64 bits. Dates are day serials counted from 30/12/1899, with the time of day as the
 * fraction. Each bad input must raise its own error number, read through NumeroDoErro, and Null
 * must raise one as well, except where Int passes it through.
 */
#include "plataforma/Valor.h"

#include <gtest/gtest.h>

#include "fixtures/NumeroDoErro.h"

#include <cmath>

#include "plataforma/Erro.h"

using namespace plataforma;

namespace {

using testes::NumeroDoErro;

struct CasoInteiro {
  Variant entrada;
  int esperado;
};

TEST(Conversoes, CIntArredondaMetadesParaOPar) {
  // Halves go to the even integer: 2.5 gives 2 and 3.5 gives 4. In text the dot groups thousands,
  // so "1.234" is 1234. True converts to -1, "&HFFFF" read as 16 bits is -1, and parentheses make
  // a number negative. The Moeda 25000 is 2.5, which gives 2.
  const CasoInteiro casos[] = {
      {2.5, 2},      {3.5, 4},      {-2.5, -2},      {-3.5, -4},       {2.4999, 2},
      {"2,5", 2},    {"3,5", 4},    {" 12 ", 12},    {"1.234", 1234},  {"-7", -7},
      {"12,5", 12},  {true, -1},    {false, 0},      {Variant(), 0},   {"R$ 10", 10},
      {"&HFFFF", -1}, {"(5)", -5},  {32767.4, 32767}, {Moeda::DeDezmilesimos(25000), 2},
  };
  for (const auto& c : casos) EXPECT_EQ(CInt(c.entrada), c.esperado) << CStr(c.entrada);
}

TEST(Conversoes, FalhasNumeradas) {
  struct Caso {
    std::function<void()> f;
    long numero;
  } casos[] = {
      {[] { CInt("abc"); }, 13},          {[] { CInt(""); }, 13},
      {[] { CInt("   "); }, 13},          {[] { CInt(32767.5); }, 6},
      {[] { CInt(-32768.6); }, 6},        {[] { CLng(2147483647.5); }, 6},
      {[] { CLng("9999999999"); }, 6},    {[] { CInt(Variant::Null()); }, 94},
      {[] { CDbl(Variant::Null()); }, 94}, {[] { CStr(Variant::Null()); }, 94},
      {[] { CDbl("1,2,3"); }, 13},        {[] { CDbl("1e"); }, 13},
      {[] { CDbl("1E400"); }, 6},         {[] { CDate("31/02/2024"); }, 13},
      {[] { CDate("xx"); }, 13},          {[] { CBool("talvez"); }, 13},
      {[] { CCur(1e300); }, 6},           {[] { CCur("922337203685478"); }, 6},
      {[] { CDbl("12abc"); }, 13},        {[] { CDbl("(5"); }, 13},
  };
  // The failing index is printed because the lambdas cannot be printed.
  for (size_t i = 0; i < std::size(casos); ++i) EXPECT_EQ(NumeroDoErro(casos[i].f), casos[i].numero) << i;
}

TEST(Conversoes, CDblLeTextoBrasileiro) {
  // The dot is always a grouping mark, so "12.5" reads as 125. A trailing minus counts, "R$" is
  // skipped, and D works as an exponent letter like E: "1D2" is 100.
  const std::pair<const char*, double> casos[] = {
      {"1.234,56", 1234.56}, {"1234,5", 1234.5}, {",5", 0.5},      {"5,", 5},
      {"-0,25", -0.25},      {"1,5E3", 1500},    {"12.5", 125},     {"+3", 3},
      {"3-", -3},            {"R$1.000,00", 1000}, {"\t7\t", 7},    {"&H10", 16},
      {"1D2", 100},          {"0", 0},
  };
  for (const auto& [texto, valor] : casos) EXPECT_DOUBLE_EQ(CDbl(texto), valor) << texto;
}

TEST(Conversoes, CCurEhExata) {
  // Moeda counts ten-thousandths in an int64. 2.675 becomes exactly 26750, with none of the
  // double's representation error.
  EXPECT_EQ(CCur("1234,5678").Dezmilesimos(), 12345678);
  EXPECT_EQ(CCur(2.675).Dezmilesimos(), 26750);
  EXPECT_EQ(CCur(0.1).Dezmilesimos(), 1000);
  // The fifth decimal rounds half to even: 0,00005 gives 0 and 0,00015 gives 2.
  EXPECT_EQ(CCur("0,00005").Dezmilesimos(), 0);   // half to even
  EXPECT_EQ(CCur("0,00015").Dezmilesimos(), 2);
  EXPECT_EQ(CCur("-0,00015").Dezmilesimos(), -2);
  EXPECT_EQ(CCur("922337203685477,5807").Dezmilesimos(), INT64_MAX);
  EXPECT_EQ(CCur("-922337203685477,5808").Dezmilesimos(), INT64_MIN);
  const Moeda a = CCur("0,1"), b = CCur("0,2");
  EXPECT_EQ((a + b).Dezmilesimos(), 3000);
  EXPECT_EQ((CCur("1,5") * CCur("1,5")).Dezmilesimos(), 22500);
  // 0.0001 * 0.5 is 0.00005, which rounds to even and gives 0. 1.5 * 1.5 gives 2.25 exactly.
  EXPECT_EQ((CCur("0,0001") * CCur("0,5")).Dezmilesimos(), 0);  // 0.00005 to even
  // Adding one ten-thousandth to INT64_MAX must raise error 6 instead of wrapping around.
  EXPECT_EQ(NumeroDoErro([] { Moeda::DeDezmilesimos(INT64_MAX) + Moeda::DeDezmilesimos(1); }), 6);
}

TEST(Conversoes, CStrDosTipos) {
  EXPECT_EQ(CStr(true), "True");
  EXPECT_EQ(CStr(false), "False");
  EXPECT_EQ(CStr(1234.5), "1234,5");
  // Doubles print with at most 15 significant digits. This is why 0.1 + 0.2 prints "0,3" and 1/3
  // shows fifteen threes.
  EXPECT_EQ(CStr(0.1 + 0.2), "0,3");
  EXPECT_EQ(CStr(-0.0001), "-0,0001");
  // Exponent form is used for 0.00001 and for 1e15, which has 16 digits. 123456789012345 has 15
  // digits and prints in full.
  EXPECT_EQ(CStr(0.00001), "1E-05");
  EXPECT_EQ(CStr(1e15), "1E+15");
  EXPECT_EQ(CStr(123456789012345.0), "123456789012345");
  EXPECT_EQ(CStr(1.0 / 3.0), "0,333333333333333");
  EXPECT_EQ(CStr(Variant::Inteiro(-12)), "-12");
  EXPECT_EQ(CStr(CCur("12,50")), "12,5");
  EXPECT_EQ(CStr(Variant()), "");
  // A date with no time part prints only the date. A value under one day prints only the time.
  EXPECT_EQ(CStr(DateSerial(2024, 3, 5)), "05/03/2024");
  EXPECT_EQ(CStr(TimeSerial(14, 7, 9)), "14:07:09");
  EXPECT_EQ(CStr(Data{DateSerial(2024, 3, 5).valor + TimeSerial(14, 7, 9).valor}), "05/03/2024 14:07:09");
}

TEST(Datas, DataOleEComponentes) {
  // Serial 0 is 30/12/1899, so 01/01/1900 is 2 and 05/03/2024 is 45356.
  EXPECT_DOUBLE_EQ(DateSerial(1899, 12, 30).valor, 0);
  EXPECT_DOUBLE_EQ(DateSerial(1900, 1, 1).valor, 2);
  EXPECT_DOUBLE_EQ(DateSerial(2024, 3, 5).valor, 45356);
  EXPECT_DOUBLE_EQ(DateSerial(24, 3, 5).valor, 45356);     // two-digit year
  // Month 14 of 2024 rolls over to February 2025. Day 0 is the last day of the month before.
  EXPECT_DOUBLE_EQ(DateSerial(2024, 14, 1).valor, DateSerial(2025, 2, 1).valor);
  EXPECT_DOUBLE_EQ(DateSerial(2024, 3, 0).valor, DateSerial(2024, 2, 29).valor);
  // Weekday counts Sunday as 1, so Tuesday is 3 and Saturday is 7.
  EXPECT_EQ(Weekday(DateSerial(2024, 3, 5)), 3);            // Tuesday
  EXPECT_EQ(Weekday(Data{0}), 7);                            // Saturday
  // For negative serials the integer part picks the day and the fraction still counts forward from
  // midnight: -1.25 is 29/12/1899 at 06:00.
  const Data d{-1.25};                                       // 29/12/1899 06:00
  EXPECT_EQ(Day(d), 29);
  EXPECT_EQ(Hour(d), 6);
  // 0.99999999 days is about 86399.9991 seconds. It rounds up to midnight, which becomes
  // 31/12/1899 with second 0.
  EXPECT_EQ(Second(Data{0.99999999}), 0);                    // rounds into the next day
  EXPECT_EQ(Day(Data{0.99999999}), 31);
  EXPECT_EQ(NumeroDoErro([] { DateSerial(10000, 1, 1); }), 6);
}

TEST(Datas, TextoDeDataBrasileiro) {
  struct Caso {
    const char* texto;
    double esperado;
  } casos[] = {
      {"05/03/2024", 45356},
      {"5/3/24", 45356},
      {"05-03-2024", 45356},
      {"2024-03-05", 45356},
      {"05/03/2024 12:00", 45356.5},
      {"2024-03-05T12:00:00", 45356.5},
      {"12:00", 0.5},
      {"06:00 PM", 0.75},
      {"12:00 AM", 0},
      {"03/25/2024", DateSerial(2024, 3, 25).valor},  // month first, when only that reads
  };
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(CDate(c.texto).valor, c.esperado) << c.texto;
  for (const char* ruim : {"", "32/01/2024", "10/13/13/2024", "25:00", "12:61", "2024", "a/b/c", "12:00 XM"})
    EXPECT_FALSE(IsDate(Variant(ruim))) << ruim;
}

// Val uses the dot as its decimal point and ignores spaces. It stops at the first other character,
// so "12,5" gives 12, and "1e" with no exponent digits gives 1.
TEST(Conversoes, ValLeAteOPrimeiroCaractereEstranho) {
  const std::pair<const char*, double> casos[] = {
      {"12,5", 12},     {"  1 2 3", 123}, {"1.5e3", 1500}, {"-3.25abc", -3.25},
      {"abc", 0},       {"", 0},          {"&HFF", 255},   {"&O17", 15},
      {".5", 0.5},      {"1e", 1},
  };
  for (const auto& [texto, valor] : casos) EXPECT_DOUBLE_EQ(Val(texto), valor) << texto;
}

TEST(Conversoes, IntEFixEBoolean) {
  // Int rounds down, so -2.5 gives -3, while Fix drops the fraction and gives -2.
  EXPECT_EQ(Int(-2.5), -3);
  EXPECT_EQ(Fix(-2.5), -2);
  EXPECT_EQ(Int(2.9), 2);
  // Int passes Null through instead of raising an error.
  EXPECT_TRUE(Int(Variant::Null()).IsNull());
  EXPECT_TRUE(CBool("true"));
  EXPECT_FALSE(CBool("False"));
  EXPECT_TRUE(CBool("-1"));
  EXPECT_FALSE(CBool("0"));
  EXPECT_TRUE(CBool(0.5));
  // True as a 16-bit boolean is -1.
  EXPECT_EQ(ParaBooleano16(true), -1);
  EXPECT_TRUE(IsNumeric(Variant("1.234,5")));
  EXPECT_FALSE(IsNumeric(Variant("1,2,3")));
  EXPECT_FALSE(IsNumeric(Variant::Null()));
}

}  // namespace

// Int and Fix of a Moeda stay Moeda and stay exact. -2.5 gives -3 and -2, and the largest Moeda
// floors to 922337203685477 whole units, which is 9223372036854770000 ten-thousandths.
TEST(Conversoes, IntEFixDeMoedaSaoExatos) {
  EXPECT_EQ(Int(Variant(CCur("-2,5"))).ComoMoeda()->Dezmilesimos(), -30000);
  EXPECT_EQ(Fix(Variant(CCur("-2,5"))).ComoMoeda()->Dezmilesimos(), -20000);
  EXPECT_EQ(Int(Variant(CCur("922337203685477,5807"))).ComoMoeda()->Dezmilesimos(), 9223372036854770000);
}
