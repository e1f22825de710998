/*
 * Tests for the ESC/P interpreter, which turns a print job's bytes into pages of text pieces, each
 * with a row, a position and a width in units where a pica character is 12 wide (80 of them fill 8
 * inches, so 120 units make an inch). Each parameterised case compares Descrever's summary of the
 * document with what the printer would have placed: condensed characters are 7 wide, double width
 * doubles that, and 12 and 15 cpi are 10 and 8 wide. The cases cover print modes, line movement,
 * page ends and roll cuts, commands skipped along with their arguments, and Windows-1252 bytes
 * turned into UTF-8. The plain tests check the paper type, row counts and used width; a randomised
 * test checks that any bytes stay inside the carriage; and a very long run of tabs must not carry
 * the carriage past the margin.
 */
#include "plataforma/InterpretadorEscp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>

namespace {

using plataforma::CorteEscp;
using plataforma::DocumentoEscp;
using plataforma::InterpretarEscp;
using plataforma::PapelEscp;

// The pages as "[row:position/width flags:text ...]", flags c (condensed) and e (double
// width), so that a case reads as what the printer would have put where.
std::string Descrever(const DocumentoEscp& d) {
  // Rows and positions are written in the interpreter's own units, so one character string
  // compares a whole job.
  std::string r;
  for (const auto& p : d.paginas) {
    r += "[";
    for (size_t i = 0; i < p.trechos.size(); ++i) {
      const auto& t = p.trechos[i];
      if (i > 0) r += " ";
      // A piece both condensed and double width is flagged "ce", as in "0:0/14ce:AB".
      r += std::to_string(t.linha) + ":" + std::to_string(t.posicao) + "/" + std::to_string(t.largura) +
           (t.atributos.condensado ? "c" : "") + (t.atributos.expandido ? "e" : "") + ":" + t.texto;
    }
    r += "]";
  }
  return r;
}

// One job: a name for reports, the raw bytes, and the expected Descrever output.
struct Caso {
  const char* nome;
  std::string bytes;
  std::string paginas;
};

// gtest calls this to print a parameter, so failures show the case's name instead of its raw
// bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class Interpretacao : public ::testing::TestWithParam<Caso> {};

TEST_P(Interpretacao, PutsEachTextWhereThePrinterWould) {
  EXPECT_EQ(Descrever(InterpretarEscp(GetParam().bytes)), GetParam().paginas) << GetParam().nome;
}

using namespace std::string_literals;

// Test names may hold only letters, digits and underscores, so cases are numbered by index.
// Strings are split after a hex escape because the escape would otherwise take in the following
// hex digits (C, B, D), and the s suffix keeps bytes after an embedded NUL. For example, in "A SO
// BC DC4 D", A is 12 wide at 0, BC at 12 are 24 each and end at 60, where D starts.
INSTANTIATE_TEST_SUITE_P(
    Atributos, Interpretacao,
    ::testing::Values(
        Caso{"pica", "AB\r\nCD", "[0:0/12:AB 1:0/12:CD]"},
        Caso{"SI condensed until DC2", "\x0f" "AB\x12" "CD", "[0:0/7c:AB 0:14/12:CD]"},
        Caso{"ESC SI condensed", "\x1b\x0f" "A", "[0:0/7c:A]"},
        Caso{"SO double width until DC4", "A\x0e" "BC\x14" "D", "[0:0/12:A 0:12/24e:BC 0:60/12:D]"},
        Caso{"SO ends with its line", "\x0e" "A\r\nB", "[0:0/24e:A 1:0/12:B]"},
        Caso{"ESC W lasts until ESC W 0", "\x1bW\x01" "A\r\nB\x1bW0C", "[0:0/24e:A 1:0/24e:B 1:24/12:C]"},
        Caso{"ESC SO", "\x1b\x0e" "A\x14", "[0:0/24e:A]"},
        Caso{"condensed double width (the store's name)", "\x0f\x0e" "AB\x14" "C", "[0:0/14ce:AB 0:28/7c:C]"},
        Caso{"ESC ! sets condensed and double width", "\x1b!\x24" "A\x1b!\x00" "B"s, "[0:0/14ce:A 0:14/12:B]"},
        Caso{"ESC @ resets the modes", "\x0f\x1bW1A\x1b@B", "[0:0/14ce:A 0:14/12:B]"},
        Caso{"ESC M and ESC g choose 12 and 15 cpi", "\x1bMA\x1bgB\x1bPC", "[0:0/10:A 0:10/8:B 0:18/12:C]"}),
    [](const auto& info) { return std::to_string(info.index); });

// A tab moves to the next multiple of 8 character widths in the current mode: after A and a tab, B
// stands at 96 (8 × 12) and ends at 108; a condensed tab then goes to 112, the next multiple of 56
// (8 × 7).
INSTANTIATE_TEST_SUITE_P(
    Linhas, Interpretacao,
    ::testing::Values(
        Caso{"CR overprints", "ABC\rX", "[0:0/12:ABC 0:0/12:X]"},
        Caso{"LF also returns the carriage", "AB\nC", "[0:0/12:AB 1:0/12:C]"},
        Caso{"blank lines are rows", "A\r\n\r\n\r\nB", "[0:0/12:A 3:0/12:B]"},
        Caso{"HT to the next stop of 8", "A\tB\x0f\tC", "[0:0/12:A 0:96/12:B 0:112/7c:C]"},
        Caso{"BS steps back", "AB\bC", "[0:0/12:AB 0:12/12:C]"},
        Caso{"past 8 inches the line wraps", std::string(81, 'x'),
             "[0:0/12:" + std::string(80, 'x') + " 1:0/12:x]"}),
    [](const auto& info) { return std::to_string(info.index); });

// ESC C n sets the page length in lines and ESC C 0 n sets it in inches: a 1-inch page holds 6
// rows, so the seventh line starts a new page, while a length of 0 leaves the length unchanged.
INSTANTIATE_TEST_SUITE_P(
    Paginas, Interpretacao,
    ::testing::Values(
        Caso{"FF ends the page", "A\fB", "[0:0/12:A][0:0/12:B]"},
        Caso{"a job ending in FF has no empty last page", "\r\x1b" "CBA\r\n\f\x1b" "CB", "[0:0/12:A]"},
        Caso{"two FF feed a blank page", "A\f\fB", "[0:0/12:A][][0:0/12:B]"},
        Caso{"page length reached", "\x1b" "C\x02" "A\r\nB\r\nC", "[0:0/12:A 1:0/12:B][0:0/12:C]"},
        Caso{"FF at the top after the page length feeds nothing", "\x1b" "C\x02" "A\r\nB\r\n\fC",
             "[0:0/12:A 1:0/12:B][0:0/12:C]"},
        Caso{"ESC C 0 n is in inches", "\x1b" "C\x00\x01"s + "1\n2\n3\n4\n5\n6\n7", "[0:0/12:1 1:0/12:2 2:0/12:3 "
                                                                                   "3:0/12:4 4:0/12:5 5:0/12:6][0:0/12:7]"},
        Caso{"ESC C 0 keeps the length", "\x1b" "C\x00\x00"s + "A\nB\nC", "[0:0/12:A 1:0/12:B 2:0/12:C]"},
        Caso{"ESC w cuts the roll", "A\r\n\x1bwB\r\n\x1bm", "[0:0/12:A][0:0/12:B]"},
        Caso{"GS V cuts the roll", "A\r\n\x1dV\x42\x03" "B", "[0:0/12:A][0:0/12:B]"},
        Caso{"a cut with nothing above makes no piece", "\x1bw\x1bwA\x1bw", "[0:0/12:A]"}),
    [](const auto& info) { return std::to_string(info.index); });

// Each skipped command consumes its own arguments, so only the bytes after it print; a command cut
// short by the end of the job, or graphics longer than the job, ends the output without a stray
// piece.
INSTANTIATE_TEST_SUITE_P(
    Ignorados, Interpretacao,
    ::testing::Values(
        Caso{"ESC x n", "\x1bx\x01" "A", "[0:0/12:A]"},
        Caso{"ESC 3 n takes a letter as its argument", "\x1b" "3AB", "[0:0/12:B]"},
        Caso{"ESC ( with its length", "\x1b(U\x01\x00\x0a" "A"s, "[0:0/12:A]"},
        Caso{"ESC * graphics", "\x1b*\x00\x03\x00XYZA"s, "[0:0/12:A]"},
        Caso{"ESC * 24-pin graphics", "\x1b*\x27\x01\x00XYZA"s, "[0:0/12:A]"},
        Caso{"ESC D tab stops to NUL", "\x1b" "D\x08\x10\x00" "A"s, "[0:0/12:A]"},
        Caso{"unknown ESC takes no argument", "\x1b~AB", "[0:0/12:AB]"},
        Caso{"other GS commands", "\x1d!\x11" "A", "[0:0/12:A]"},
        Caso{"NUL BEL DEL print nothing", "A\x00\x07\x7f" "B"s, "[0:0/12:AB]"},
        Caso{"a command cut short by the end", "A\x1b" "C", "[0:0/12:A]"},
        Caso{"graphics longer than the job", "A\x1b*\x00\xff\xff" "BC", "[0:0/12:A]"}),
    [](const auto& info) { return std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    Windows1252, Interpretacao,
    ::testing::Values(
        Caso{"accents", "\xc9\xe7\xe3o \xaa\xba", "[0:0/12:\xc3\x89\xc3\xa7\xc3\xa3o \xc2\xaa\xc2\xba]"},
        Caso{"the 0x80 row", "\x80\x93x\x94", "[0:0/12:\xe2\x82\xac\xe2\x80\x9cx\xe2\x80\x9d]"},
        Caso{"undefined bytes print nothing", "A\x81\x8d" "B", "[0:0/12:AB]"},
        Caso{"an accent after condensed counts one column", "\x0f\xc7X", "[0:0/7c:\xc3\x87X]"}),
    [](const auto& info) { return std::to_string(info.index); });

// The letter B given as the length byte is 66 lines, so that job is a form; a form feed alone also
// makes one, and a job with neither is a roll whose final ESC m makes a partial cut.
TEST(InterpretadorEscp, AJobWithAPageLengthOrAFormFeedIsAForm) {
  const DocumentoEscp recibo = InterpretarEscp("\r\x1b" "CBLOJA\r\n\f\x1b" "CB");
  EXPECT_EQ(recibo.papel, PapelEscp::Formulario);
  EXPECT_EQ(recibo.linhasPorPagina, 66);
  EXPECT_EQ(InterpretarEscp("A\fB").papel, PapelEscp::Formulario);

  const DocumentoEscp bobina = InterpretarEscp("\rTESTE\r\n\x1bm");
  EXPECT_EQ(bobina.papel, PapelEscp::Bobina);
  ASSERT_EQ(bobina.paginas.size(), 1u);
  EXPECT_EQ(bobina.paginas[0].corte, CorteEscp::Parcial);
  EXPECT_EQ(bobina.paginas[0].linhas, 1);
}

// On a form, ESC w does not cut, and the page's row count reaches the last line feed, 3 here, even
// though the last two rows hold no text.
TEST(InterpretadorEscp, AFormHasNoCutterAndItsRowsReachTheLastLineFeed) {
  const DocumentoEscp d = InterpretarEscp("\x1b" "CBA\r\n\x1bwB\r\n\r\n");
  ASSERT_EQ(d.paginas.size(), 1u);
  EXPECT_EQ(d.paginas[0].linhas, 3);
  EXPECT_EQ(d.paginas[0].corte, CorteEscp::Nenhum);
  EXPECT_EQ(Descrever(d), "[0:0/12:A 1:0/12:B]");
}

TEST(InterpretadorEscp, TheWidthUsedIsTheWidestRowOfAnyPage) {
  EXPECT_EQ(InterpretarEscp("").LarguraUsada(), 0);
  EXPECT_TRUE(InterpretarEscp("\r\x1b" "CB").paginas.empty());
  // The widest row is ABC at 3 × 12 plus the double-width D at 24, which is 60, even though it is
  // on the second piece of roll.
  EXPECT_EQ(InterpretarEscp("AB\r\n\x1bwABC\x0e" "D\x1bm").LarguraUsada(), 3 * 12 + 24);
}

// Whatever the bytes, every text stands inside the carriage and on a row of its page.
TEST(InterpretadorEscp, AnyBytesGiveAPageModelInsideTheCarriage) {
  // A fixed seed makes every run test the same 200 jobs.
  std::mt19937 aleatorio(20240305);
  for (int volta = 0; volta < 200; ++volta) {
    std::string bytes(1 + aleatorio() % 3000, '\0');
    for (char& b : bytes) {
      // Mostly control bytes and ESC, where the faults would be.
      const unsigned sorteio = aleatorio() % 4;
      // About a quarter of the bytes are ESC, a quarter are other control bytes below 0x20, and
      // half are any byte.
      b = static_cast<char>(sorteio == 0 ? 0x1b : sorteio == 1 ? aleatorio() % 0x20 : aleatorio() % 256);
    }
    const DocumentoEscp d = InterpretarEscp(bytes);
    for (const auto& p : d.paginas) {
      for (const auto& t : p.trechos) {
        ASSERT_GE(t.posicao, 0);
        // No piece may start before the left edge or end past the right margin, and each one's row
        // must lie within its page's rows.
        ASSERT_LE(t.Fim(), plataforma::kMargemDireitaEscp);
        ASSERT_LT(t.linha, p.linhas);
      }
    }
  }
}

// Tabs past the last stop leave the carriage where it is, however many there are (a job
// of megabytes of tabs once carried it past what a number can hold).
TEST(InterpretadorEscp, TabsPastTheLastStopLeaveTheCarriageAtTheMargin) {
  // Tabs past the last stop do not move the carriage, so the count cannot grow without bound; X
  // then lands at the margin and wraps to row 1.
  const DocumentoEscp d = InterpretarEscp(std::string(23'000'000, '\t') + "X");
  ASSERT_EQ(d.paginas.size(), 1u);
  ASSERT_EQ(d.paginas[0].trechos.size(), 1u);
  const auto& x = d.paginas[0].trechos[0];
  EXPECT_EQ(x.texto, "X");
  EXPECT_EQ(x.linha, 1);  // the margin reached, the character starts the next line
  EXPECT_EQ(x.posicao, 0);
  // Two tabs from the start reach the second stop, 2 × 8 pica widths.
  EXPECT_EQ(InterpretarEscp("\t\tX").paginas[0].trechos[0].posicao, 2 * 8 * plataforma::kLarguraPica);
}

}  // namespace
