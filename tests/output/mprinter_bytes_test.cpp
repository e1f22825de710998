// The bytes that each call of the text printer puts in the job, read back from an
// "arquivo:" file: control sequences, lines, accents and the code page.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "output/MPrinterEmArquivo.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

namespace {

using plataforma::Chr;
using plataforma::ErroNumerado;

// Builds raw bytes from their values; each int is cast to char, so values above 127 become single
// bytes.
std::string B(std::initializer_list<int> codigos) {
  std::string r;
  for (int c : codigos) r.push_back(static_cast<char>(c));
  return r;
}

struct CasoChamada {
  const char* nome;
  std::function<void(MPrinter&)> chamada;
  std::string bytes;    // sent after the CR that opens every job
  // The value that vContadorLinhas must hold after the call.
  int32_t linhasContadas;
};

class MPrinterBytes : public testes::MPrinterEmArquivo {};

TEST_F(MPrinterBytes, CadaChamadaEnviaExatamenteSeusBytes) {
  std::string todosOsCodigos;
  // The "every byte value" case relies on Chr(i) giving the single byte i for all 256 values, so
  // this string must equal bytes0a255.
  for (int i = 0; i < 256; ++i) todosOsCodigos += Chr(i);
  std::string bytes0a255;
  for (int i = 0; i < 256; ++i) bytes0a255.push_back(static_cast<char>(i));

  // Setup commands send their bytes without counting a line, while NewPage and each PrintLine
  // count one. The second flag of PrintLine keeps the text as code-page bytes instead of folding
  // it. The first flag appends "\r\n".
  const std::vector<CasoChamada> casos = {
      {"PageLength 66", [](MPrinter& m) { m.PageLength(66); }, B({27, 67, 66}), 0},
      {"PrinterQuality 1", [](MPrinter& m) { m.PrinterQuality(1); }, B({27, 120, 1}), 0},
      {"PrinterQuality 0", [](MPrinter& m) { m.PrinterQuality(0); }, B({27, 120, 0}), 0},
      {"LineSpacing", [](MPrinter& m) { m.LineSpacing(48); }, B({27, 48}), 0},
      {"FontSize", [](MPrinter& m) { m.FontSize(255); }, B({27, 255}), 0},
      {"FontType SI", [](MPrinter& m) { m.FontType(MPrinter::CondensadoLigado); }, B({15}), 0},
      {"FontType DC2", [](MPrinter& m) { m.FontType(18); }, B({18}), 0},
      {"FontType SO", [](MPrinter& m) { m.FontType(14); }, B({14}), 0},
      {"FontType DC4", [](MPrinter& m) { m.FontType(20); }, B({20}), 0},
      {"NewPage", [](MPrinter& m) { m.NewPage(); }, "\f", 1},
      {"empty line", [](MPrinter& m) { m.PrintLine("", true, false); }, "\r\n", 1},
      {"raw sequence without line end",
       [](MPrinter& m) { m.PrintLine(Chr(27) + "C" + Chr(66), false, true); }, B({27, 67, 66}), 1},
      {"folded line", [](MPrinter& m) { m.PrintLine("Ação nº 5", true, false); },
       "ACAO No 5\r\n", 1},
      {"original text keeps accents as code-page bytes",
       [](MPrinter& m) { m.PrintLine("Ação nº 5 É", true, true); },
       "A\xE7\xE3o n\xBA 5 \xC9\r\n", 1},
      {"code-page letters above 0x7F",
       [](MPrinter& m) { m.PrintLine("€Šš Ÿ", false, true); }, "\x80\x8A\x9A \x9F", 1},
      {"characters outside the code page become ?",
       [](MPrinter& m) { m.PrintLine("日本 Ω→x", true, true); }, "?? ??x\r\n", 1},
      {"every byte value travels unchanged",
       [&](MPrinter& m) { m.PrintLine(todosOsCodigos, false, true); }, bytes0a255, 1},
      {"the folded text is upper case, lower-case ordinals excepted",
       [](MPrinter& m) { m.PrintLine("çãº ª§´", false, false); }, "CAo aP'", 1},
  };

  // One object for every case, as the system reuses its printer job after job.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // The case's index in the vector gives each job its own file, so each job is read back alone.
    const std::string nome = std::string("caso") + std::to_string(&caso - casos.data());
    // OpenPrinter returns 1 on success, and the same object is opened again for each case.
    ASSERT_EQ(p.OpenPrinter(Impressora(nome)), 1);
    caso.chamada(p);
    EXPECT_EQ(p.vContadorLinhas, caso.linhasContadas);
    EXPECT_EQ(Fechar(nome), "\r" + caso.bytes);
  }
}

// The arguments are checked before any byte is written, so a rejected call leaves the job at its
// opening "\r" with no line counted. FontType rejects 16 and 27 even though they fit in a byte.
TEST_F(MPrinterBytes, ArgumentoQueNaoCabeEmUmByteEErro5SemEnviarNada) {
  Abrir();
  const std::vector<std::pair<const char*, std::function<void()>>> chamadas = {
      {"PageLength 256", [&] { p.PageLength(256); }},
      {"PageLength -1", [&] { p.PageLength(-1); }},
      {"PrinterQuality 300", [&] { p.PrinterQuality(300); }},
      {"LineSpacing -5", [&] { p.LineSpacing(-5); }},
      {"FontSize 1000", [&] { p.FontSize(1000); }},
      {"FontType 16", [&] { p.FontType(16); }},
      {"FontType 27", [&] { p.FontType(27); }},
  };
  for (const auto& [nome, chamada] : chamadas) {
    try {
      chamada();
      // Reached only when the call returned normally. An exception of another type escapes the
      // loop and fails the test.
      ADD_FAILURE() << nome << " did not fail";
    } catch (const ErroNumerado& e) {
      EXPECT_EQ(e.Numero(), 5) << nome;
    }
  }
  EXPECT_EQ(p.vContadorLinhas, 0);
  EXPECT_EQ(Fechar(), "\r");
}

TEST(MPrinterSemAcentos, DobraSoAsLetrasDaTabelaEMantemOComprimento) {
  // SemAcentos is called on a const object with no job open.
  const MPrinter p;
  // Ordinals become lower-case o and a, § becomes P, and ´ becomes '. Letters outside the table
  // are only upper-cased, and characters without case are kept.
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"áãâà éêè íìî óôõò úùû ç", "AAAA EEE III OOOO UUU C"},
      {"ÁÃÂÀ ÉÊÈ ÍÌÎ ÓÔÕÒ ÚÙÛ Ç", "AAAA EEE III OOOO UUU C"},
      {"1º 2ª §3 d´água", "1o 2a P3 D'AGUA"},
      {"Ü Ñ Ä ü ñ ä ë ï ö ÿ", "Ü Ñ Ä Ü Ñ Ä Ë Ï Ö Ÿ"},
      {"rua são joão, 10 - apto 3", "RUA SAO JOAO, 10 - APTO 3"},
      {"", ""},
      {"€ 日本 ~^`", "€ 日本 ~^`"},
      {std::string("a\xFF") + "é", std::string("A\xFF") + "E"},  // an invalid byte stays
  };
  for (const auto& [entrada, esperado] : casos) {
    EXPECT_EQ(p.SemAcentos(entrada), esperado) << entrada;
    // The length is compared in characters, not bytes, because a folded two-byte letter becomes a
    // one-byte one.
    EXPECT_EQ(plataforma::Len(p.SemAcentos(entrada)), plataforma::Len(entrada)) << entrada;
  }
}

}  // namespace
