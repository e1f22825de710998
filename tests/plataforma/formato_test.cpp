/*
 * Runs Format over tables of value, pattern and expected text. Numbers print with a comma for
 * decimals and a dot for grouping. The tables cover rounding, sections, named formats, date codes
 * with Portuguese names, text placeholders, empty and odd patterns, and the overflow error for
 * unrepresentable values. Each table goes through Verificar, which tags a failing case with its
 * value and pattern.
 */
#include "plataforma/Formato.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

namespace plataforma {
namespace {

struct Caso {
  Variant valor;
  std::string padrao;
  std::string esperado;
};

void Verificar(const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    // A Null value is labelled "Null" rather than converted to text.
    SCOPED_TRACE("valor " + (c.valor.IsNull() ? std::string("Null") : CStr(c.valor)) +
                 ", padrão \"" + c.padrao + "\"");
    EXPECT_EQ(Format(c.valor, c.padrao), c.esperado);
  }
}

// 5 March 2024 (a Tuesday), 14:07:09.
Data Momento() { return MontarData({2024, 3, 5, 14, 7, 9}); }

// The argument is in ten-thousandths: Centavos(12345) is exactly 1,2345, with no binary error.
Variant Centavos(int64_t dezmilesimos) { return Variant(Moeda::DeDezmilesimos(dezmilesimos)); }

// 2.675 is stored slightly below 2.675, yet prints 2,68; halves are judged on the decimal form and
// go away from zero. 1.005 gives 1,01 the same way.
TEST(FormatoNumero, HalvesRoundAwayFromZeroOnTheDecimalForm) {
  Verificar({
      {2.675, "0.00", "2,68"},  // 2.67499999... as a double, 2.675 as shown
      {12.9996, "##0.000", "13,000"},
      {2.125, "0.00", "2,13"},
      {-2.125, "0.00", "-2,13"},
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {0.5, "0", "1"},
      {1.005, "0.00", "1,01"},
      {0.1 + 0.2, "0.0000000000000000", "0,3000000000000000"},
      {-1.239, "0.00000000", "-1,23900000"},
      {12.25, "#,###,##0.0", "12,3"},
      {Centavos(12345), "0.000", "1,235"},   // 1,2345 exactly
      {Centavos(-12345), "0.000", "-1,235"},
  });
}

// "0,000" with 5 pads to four digits and groups them: 0005 becomes 0.005. With no integer
// placeholder, ".00" still prints the integer digits: 12,50. Only "#." gives a bare ",50" for 0.5.
TEST(FormatoNumero, PlaceholdersAndGrouping) {
  Verificar({
      {1234.5, "#,###,##0.00", "1.234,50"},
      {0.5, "#,###,##0.00", "0,50"},
      {0, "#,###,##0.00", "0,00"},
      {-1234.5, "###,###,##0.00", "-1.234,50"},
      {1234567.891, "#,##0.00", "1.234.567,89"},
      {123456789.0, "#,###,##0.00", "123.456.789,00"},
      {57, "000000", "000057"},
      {1234567, "000000", "1234567"},  // extra digits are all printed
      {3, "######0", "3"},
      {1234567, "######0", "1234567"},
      {2.5, "##0.000", "2,500"},
      {12.5, "#0.00", "12,50"},
      {5, "0,000", "0.005"},
      {0.5, "#.00", ",50"},
      {12.5, ".00", "12,50"},
      {5, "#.##", "5,"},
      {2.5, "0.", "3,"},
      {1.5, "0.0#", "1,5"},
      {1.25, "0.0#", "1,25"},
      {1, "0.0#", "1,0"},
  });
}

// Each comma just before the decimal point divides by 1000: 1234567 becomes 1234,567, shown as
// 1.235; two commas give 1. "e-" and "E-" print only a minus sign, so positive exponents have
// none.
TEST(FormatoNumero, ScalingPercentAndScientific) {
  Verificar({
      {1234567, "#,##0,", "1.235"},
      {1234567, "0,,", "1"},
      {1500, "0,.0", "1,5"},
      {0.1234, "0.00%", "12,34%"},
      {7, "0\\%", "7%"},
      {1234.5, "0.00E+00", "1,23E+03"},
      {1234.5, "0.00e-00", "1,23e03"},
      {0.000123, "0.0E-00", "1,2E-04"},
      {0.000123, "0.0E+0", "1,2E-4"},
      {12345, "00.00E+00", "12,35E+03"},
      {9.999, "0.00E+00", "1,00E+01"},
      {0, "0.00E+00", "0,00E+00"},
      {-1234.5, "0.00E+00", "-1,23E+03"},
  });
}

// With no integer placeholder the mantissa is all decimals: ",4711" times a power of ten.
TEST(FormatoNumero, ScientificWithoutIntegerPlaceholders) {
  // With no integer placeholder the mantissa is scaled below 1: 47.11 = 0,4711 × 10². 0.99999
  // rounds to 1,00, so it is rescaled to 0,10 × 10¹.
  Verificar({
      {47.11, ".0000E+0", ",4711E+2"},
      {-47.11, ".0000E+0", "-,4711E+2"},
      {0.004711, ".00E-00", ",47E-02"},
      {0.99999, ".00E+0", ",10E+1"},  // rounding up to 1 moves the exponent
      {0, ".00E+0", ",00E+0"},
  });
}

// The minus sign goes before a leading literal: -$5. Quoted or backslashed text is copied as it
// is. A fourth section is used only for Null.
TEST(FormatoNumero, LiteralsAndSections) {
  Verificar({
      {5551234567.0, "(###) ###-####", "(555) 123-4567"},
      {5, "$0", "$5"},
      {-5, "$0", "-$5"},
      {1.5, "0 \"un\"", "2 un"},
      {12, "00\"h\"", "12h"},
      {5, "0 kg", "5 kg"},
      {5, "0;(0)", "5"},
      {-5, "0;(0)", "(5)"},
      {0, "0;(0);\\Z\\e\\r\\o", "Zero"},
      {0, "0;(0);\"zero\"", "zero"},
      {-5, "0.00;", "-5,00"},  // an empty negative section uses the first one
      {0, "0.00;;", "0,00"},
      {Variant::Null(), "0;-0;\"zero\";\"nulo\"", "nulo"},
      {Variant::Null(), "0.00", ""},
      {Variant::Null(), "0;-0;\"zero\"", ""},
  });
}

// Decision: a value that rounds to zero in its section shows as zero, without a minus
// sign, and through the zero section when the pattern has one.
TEST(FormatoNumero, ValueRoundingToZeroShowsNoSign) {
  // -0.004 under "(0.000)" is not zero at three decimals, so the negative section and its brackets
  // apply.
  Verificar({
      {-0.001, "0.00", "0,00"},
      {-0.4, "0", "0"},
      {-0.001, "0.00;(0.00)", "0,00"},
      {-0.001, "0.00;(0.00);\"zero\"", "zero"},
      {0.001, "0.00;(0.00);\"zero\"", "zero"},
      {-0.004, "0.00;(0.000)", "(0,004)"},
      {-1e-300, "#,##0.00", "0,00"},
      {-0.001, "CURRENCY", "R$0,00"},
  });
}

// true prints as -1, and an empty Variant() as 0. The maximum int64 in ten-thousandths is
// 922337203685477,5807, which rounds to ,58 at two decimals.
TEST(FormatoNumero, ValuesOfEveryKind) {
  const int64_t maximo = std::numeric_limits<int64_t>::max();
  Verificar({
      {Variant(57), "000000", "000057"},
      {Variant::Inteiro(-7), "00", "-07"},
      {Variant(true), "0", "-1"},
      {Variant(false), "0.00", "0,00"},
      {Variant(), "0.00", "0,00"},
      {Variant(Data{45356.5}), "0.00", "45356,50"},
      // Currency keeps all its digits, beyond the 15 a Double shows.
      {Centavos(maximo), "0.00", "922337203685477,58"},
      {Centavos(std::numeric_limits<int64_t>::min()), "#,##0.0000", "-922.337.203.685.477,5808"},
      {1e300, "0.00E+00", "1,00E+300"},
  });
}

// Text is parsed with regional rules: "R$ " is dropped and "(5)" is negative. Text that does not
// parse fully, like "12abc", comes back unchanged.
TEST(FormatoNumero, NumericTextIsReadWithRegionalRules) {
  Verificar({
      {"1.234,5", "#,##0.00", "1.234,50"},
      {"2,675", "0.00", "2,68"},
      {"R$ 12,50", "0.00", "12,50"},
      {"(5)", "0", "-5"},
      {" 57 ", "000000", "000057"},
      {"1234567890", "00000000000", "01234567890"},
      {"12345678000195", "00000000000000", "12345678000195"},
      {"abc", "0.00", "abc"},
      {"", "0.00", ""},
      {"12abc", "#,##0.00", "12abc"},
      {"1E400", "0", "1E400"},  // too large for a Double: not a number here
  });
}

// The rounding and quantity helpers of the text output are built on these results.
TEST(FormatoNumero, RoundingAndQuantityHelpersInputs) {
  // Rounding to two decimals, or truncating after rounding at the eighth.
  EXPECT_EQ(Format(2.125, "0.00"), "2,13");
  // Formats with eight decimals and drops the last six characters, which cuts to two decimals
  // without rounding them. 2.125 gives 2,12500000, then 2,12. 2.999999999 already rounds at the
  // eighth decimal to 3,00000000, so it gives 3,00.
  const auto truncado = [](double v) {
    const std::string t = Format(v, "0.00000000");
    return Left(t, Len(t) - 6);
  };
  EXPECT_EQ(truncado(2.125), "2,12");
  EXPECT_EQ(truncado(-1.239), "-1,23");
  EXPECT_EQ(truncado(2.999999999), "3,00");
  // Quantities: "######0" when the three-decimal text equals the integer part.
  EXPECT_EQ(Format(3.0, "##0.000"), "3,000");
  EXPECT_EQ(Format(3.0, "######0"), "3");
  EXPECT_EQ(Format(2.5, "##0.000"), "2,500");
  EXPECT_EQ(Format(12.9996, "##0.000"), "13,000");
  EXPECT_EQ(Format(1234.5, "##0.000"), "1234,500");
}

// Names match in any letter case. Currency puts the minus after the symbol: R$-1.234,50.
TEST(FormatoNomeado, NumberNamesIgnoreLetterCase) {
  Verificar({
      {1234.5, "STANDARD", "1.234,50"},
      {1234.5, "standard", "1.234,50"},
      {-1234.5, "Standard", "-1.234,50"},
      {1234.5, "CURRENCY", "R$1.234,50"},
      {-1234.5, "Currency", "R$-1.234,50"},
      {0, "currency", "R$0,00"},
      {Centavos(12345000), "CURRENCY", "R$1.234,50"},
      {"1.234,5", "CURRENCY", "R$1.234,50"},
      {"abc", "CURRENCY", "abc"},
      {Variant::Null(), "CURRENCY", ""},
      {1234.5, "Fixed", "1234,50"},
      {-0.5, "fixed", "-0,50"},
      {0.1234, "Percent", "12,34%"},
      {1234.5, "Scientific", "1,23E+03"},
      {1234.5, "General Number", "1234,5"},
      {-0.25, "GENERAL NUMBER", "-0,25"},
      {Centavos(12345000), "General Number", "1234,5"},
      {Variant(Data{45356.5}), "General Number", "45356,5"},
      {"abc", "General Number", "abc"},
  });
}

// Any nonzero value is Yes, True or On, including -0.5. The text "0" is read as the number 0,
// while text that is not a number is returned as it is.
TEST(FormatoNomeado, WordNamesUseThePlatformsEnglishWords) {
  Verificar({
      {0, "Yes/No", "No"},
      {5, "yes/no", "Yes"},
      {Variant(true), "True/False", "True"},
      {Variant(false), "TRUE/FALSE", "False"},
      {-0.5, "On/Off", "On"},
      {0, "On/Off", "Off"},
      {"0", "Yes/No", "No"},
      {"talvez", "Yes/No", "talvez"},
      {Variant::Null(), "Yes/No", ""},
  });
}

// Day and month names are Portuguese. A date with no time part shows only the date under General
// Date.
TEST(FormatoNomeado, DateNames) {
  const Variant m(Momento());
  Verificar({
      {m, "General Date", "05/03/2024 14:07:09"},
      {m, "Long Date", "terça-feira, 05 março, 2024"},
      {m, "Medium Date", "05-mar-24"},
      {m, "SHORT DATE", "05/03/2024"},
      {m, "Long Time", "14:07:09"},
      {m, "Medium Time", "02:07 PM"},
      {m, "short time", "14:07"},
      {Variant(Data{45356.0}), "General Date", "05/03/2024"},
      {Variant::Null(), "Short Date", ""},
  });
}

TEST(FormatoData, PatternsOfTheSystem) {
  const Variant m(Momento());
  Verificar({
      {m, "DD/MM/YY", "05/03/24"},
      {m, "hh:nn:ss", "14:07:09"},
      {m, "HHNNSS", "140709"},
      {m, "DDMMYY", "050324"},
      {m, "HH:MM", "14:07"},
      {m, "MMMM", "março"},
      {m, "DD/MM/YYYY", "05/03/2024"},
      {m, "DD/MM/YYYY HH:NN:SS", "05/03/2024 14:07:09"},
      {m, "DD/MM/YYYY HH:MM:SS", "05/03/2024 14:07:09"},
      {m, "YYYY/MM/DD HH:MM:SS", "2024/03/05 14:07:09"},
      {m, "HH:MM:SS", "14:07:09"},
      {m, "HHMMSS", "140709"},
      {m, "MM/DD", "03/05"},
      {m, "MMDD", "0305"},
      {m, "MM/YYYY", "03/2024"},
      {m, "MMMM/YYYY", "março/2024"},
      {m, "YYYYMM", "202403"},
      {m, "YYYY/", "2024/"},
      {m, "YYYY/Q", "2024/1"},
      {m, "M", "3"},
      {m, "MM:SS", "07:09"},  // "m" right before seconds is minutes
      {m, "W", "3"},
      {m, "WW", "10"},
      {m, "HH", "14"},
  });
}

// "m" before seconds is the minutes, unless the pattern already showed the month: then
// the second "m" is the month too, as the platform prints it.
TEST(FormatoData, MonthOrMinutesBeforeSeconds) {
  // 1 January 1900 at 12:36, so month 01 and minute 36 can be told apart in the output.
  const Variant v(MontarData({1900, 1, 1, 12, 36, 0}));
  Verificar({
      {v, "mm :mm:ss", "01 :01:00"},
      {v, "mm:ss", "36:00"},
      {v, "m:ss", "36:00"},
      {v, "dd/mm hh:mm:ss", "01/01 12:36:00"},
      {v, "mm/yyyy hh:mm", "01/1900 12:36"},
  });
}

// "y" is the day of the year: 31 + 29 + 5 = 65 for 5 March 2024. The second table checks the
// year's edges: 1 January 2023 is a Sunday in week 1, and 31 December 2024 is day 366, week 53,
// quarter 4.
TEST(FormatoData, EveryCode) {
  const Variant m(Momento());
  Verificar({
      {m, "d", "5"},
      {m, "ddd", "ter"},
      {m, "dddd", "terça-feira"},
      {m, "ddddd", "05/03/2024"},
      {m, "dddddd", "terça-feira, 05 março, 2024"},
      {m, "mmm", "mar"},
      {m, "y", "65"},
      {m, "yy", "24"},
      {m, "h:n:s", "14:7:9"},
      {m, "c", "05/03/2024 14:07:09"},
      {m, "ttttt", "14:07:09"},
      {m, "hh:nn AM/PM", "02:07 PM"},
      {m, "hh:nn am/pm", "02:07 pm"},
      {m, "h A/P", "2 P"},
      {m, "h a/p", "2 p"},
      {m, "hh AMPM", "02 PM"},
      {m, "dd \\d\\e mmmm", "05 de março"},
      {m, "dd \"de\" mmmm \"de\" yyyy", "05 de março de 2024"},
      {m, "dd de mmmm", "05 5e março"},  // an unquoted "d" is the day, as on the platform
      {m, "dd.mm.yyyy", "05.03.2024"},
  });
  Verificar({
      {Variant(MontarData({2023, 1, 1, 0, 30, 0})), "dddd ddd w ww y", "domingo dom 1 1 1"},
      {Variant(MontarData({2023, 1, 1, 0, 30, 0})), "h AM/PM", "12 AM"},
      {Variant(MontarData({2024, 3, 2, 12, 0, 0})), "dddd h AM/PM", "sábado 12 PM"},
      {Variant(MontarData({2024, 12, 31, 0, 0, 0})), "y ww q", "366 53 4"},
      {Variant(MontarData({2024, 2, 10, 0, 0, 0})), "mmmm mmm", "fevereiro fev"},
  });
}

// Numbers are day serials: 45356 is 05/03/2024 and ,5 adds 12:00. An empty Variant() is day 0,
// 30/12/1899.
TEST(FormatoData, TextsAndNumbersAsDates) {
  Verificar({
      {"05/03/2024 14:07:09", "DD/MM/YY hh:nn", "05/03/24 14:07"},
      {"2024-03-05", "DD/MM/YYYY", "05/03/2024"},
      {"abc", "DD/MM/YY", "abc"},
      {45356, "DD/MM/YYYY", "05/03/2024"},
      {45356.5, "DD/MM/YYYY hh:nn", "05/03/2024 12:00"},
      {Variant(), "DD/MM/YYYY", "30/12/1899"},
      {Variant::Null(), "DD/MM/YYYY", ""},
  });
}

// 3e6 days falls outside the calendar, just like ±1e300, and each raises Estouro instead of
// printing.
TEST(FormatoData, DateOutsideTheCalendarIsOverflow) {
  for (const double v : {1e300, -1e300, 3e6}) {
    try {
      Format(v, "DD/MM/YYYY");
      ADD_FAILURE() << v << " was formatted";
    } catch (const ErroNumerado& e) {
      EXPECT_EQ(e.Numero(), erro::Estouro);
    }
  }
}

// "@" fills from the right, with blanks on the left, while "!" puts the blanks on the right. "&"
// adds no blanks, and text longer than the placeholders is kept whole.
TEST(FormatoTexto, PlaceholdersAndCase) {
  Verificar({
      {"abc", "@@@@@", "  abc"},
      {"abc", "!@@@@@", "abc  "},
      {"abc", "&&&&&", "abc"},
      {"abcdef", "@@@", "abcdef"},
      {"abcdef", "!@@@", "abcdef"},
      {"ab", "(@@@)", "( ab)"},
      {"ção", "@@@@@", "  ção"},  // characters, not bytes
      {"abc", ">", "ABC"},
      {"ÁBÇ", "<", "ábç"},
      {"abc", ">@@@@", " ABC"},
      {123, "@@@@@", "  123"},
      {"", "@;\"vazio\"", "vazio"},
      {Variant::Null(), "@;\"vazio\"", "vazio"},
      {Variant::Null(), "@@@", ""},
  });
}

// "<" and ">" together leave the letter case as it is; two of the same kind still apply.
TEST(FormatoTexto, LowerAndUpperTogetherForceNeither) {
  Verificar({
      {"AbÇ", "<>", "AbÇ"},
      {"AbÇ", "><", "AbÇ"},
      {"AbÇ", "<@@@@>", " AbÇ"},
      {"AbÇ", "<<", "abç"},
  });
}

// A text longer than the placeholders fills them from the left and leaves its rest with
// the last one, so the literals between them stay where the pattern puts them.
TEST(FormatoTexto, LiteralsBetweenPlaceholdersKeepTheirPlace) {
  // "testing" into "\x@\x@": the first placeholder takes "t" and the last takes "esting", so the
  // second x stays in second place.
  Verificar({
      {"testing", "\\x@\\x@", "xtxesting"},
      {"testing", "!\\x@\\x@", "xtxesting"},
      {"testing", "@-@-@", "t-e-sting"},
      {"5551234567", "(@@@) @@@-@@@", "(555) 123-4567"},
      {"ab", "\\x@\\x@", "xaxb"},
      {"a", "\\x@\\x@", "x xa"},  // shorter: blanks on the left, as before
      {"a", "!\\x@\\x@", "xax "},
  });
}

// With no pattern the value's own text is returned. An empty Variant() gives "" here, though
// number patterns treat it as 0.
TEST(FormatoVazio, EmptyPatternGivesTheValuesText) {
  Verificar({
      {1234.5, "", "1234,5"},
      {Variant(true), "", "True"},
      {Variant(Momento()), "", "05/03/2024 14:07:09"},
      {"abc", "", "abc"},
      {Variant(), "", ""},
      {Variant::Null(), "", ""},
  });
}

// Ten d's are read greedily as "dddddd" (long date) and then "dddd" (weekday name), which is why
// the weekday appears twice.
TEST(FormatoHostil, OddPatternsGiveAClearResult) {
  Verificar({
      {5, "\"abc", "abc"},        // unclosed quote runs to the end
      {5, "0\"abc", "5abc"},
      {5, "0\\", "5"},            // lone backslash at the end
      {5, "\\", ""},
      {5, ";;;", "5"},            // only separators: the value's own text
      {-5, ";;;", "-5"},
      {0, ";;;", "0"},
      {Variant::Null(), ";;;", ""},
      {5, ",,,,", ""},
      {5, "....", "5,..."},
      {5, "0;;;;;;;;", "5"},
      {5, "kg", "kg"},            // literals only
      {-5, "kg", "-kg"},
      {"texto", "kg", "texto"},
      {5, "xyz", "x4z"},          // "y" is a date code: day 4 of 1900
      {5, "\xff\xfe" "0", "\xff\xfe" "5"},
      {5, "%%", "%%"},
      {Variant(Momento()), "dddddddddd", "terça-feira, 05 março, 2024terça-feira"},
  });
}

// 1e300 has 301 integer digits; grouping them in threes adds 100 dots. Each "%" multiplies by 100,
// so 200 of them append 400 zeros. 200 trailing commas divide by 1000 two hundred times, leaving
// 0.
TEST(FormatoHostil, HugeValuesAndPatterns) {
  EXPECT_EQ(Format(5, std::string(1000, '0')), std::string(999, '0') + "5");
  EXPECT_EQ(Format(5, "0." + std::string(1000, '0')), "5," + std::string(1000, '0'));
  EXPECT_EQ(Format(1e300, "0.00"), "1" + std::string(300, '0') + ",00");
  const std::string agrupado = Format(1e300, "#,##0");
  EXPECT_EQ(Len(agrupado), 301 + 100);
  EXPECT_EQ(Left(agrupado, 5), "1.000");
  EXPECT_EQ(Format(1e-300, "0.00"), "0,00");
  EXPECT_EQ(Format(1, "0" + std::string(200, '%')), "1" + std::string(400, '0') + std::string(200, '%'));
  EXPECT_EQ(Format(1e300, "0" + std::string(200, ',')), "0");
  EXPECT_EQ(Format(std::numeric_limits<double>::denorm_min(), "0.00E+000"), "4,94E-324");
}

// NaN and infinity raise Estouro, like dates outside the calendar.
TEST(FormatoHostil, NonFiniteDoubleIsOverflow) {
  for (const double v : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    try {
      Format(v, "0.00");
      ADD_FAILURE() << "formatted";
    } catch (const ErroNumerado& e) {
      EXPECT_EQ(e.Numero(), erro::Estouro);
    }
  }
}

}  // namespace
}  // namespace plataforma
