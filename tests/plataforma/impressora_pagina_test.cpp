// The page printer: texts land in the PDF at the twip positions they were given (the
// printable area's corner lying a quarter inch inside the sheet), lines follow one
// another by the font's height and break onto a new page at the bottom, and the job
// carries the PDF only when the document ends whole.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/PalavrasPdf.h"
#include "fixtures/PastaTemporaria.h"
#include "plataforma/ImpressoraPagina.h"

namespace testes {
namespace {

namespace fs = std::filesystem;
using plataforma::ImpressoraPagina;
using plataforma::kTwipsPorPonto;

// Converts the points that the PDF reader reports into twips, so every expectation below is
// checked in the printer's own units.
double Twips(double pontos) { return pontos * kTwipsPorPonto; }
// The printable corner sits this far inside the sheet, so a text placed at (x, y) shows in the PDF
// at kMargem + x and kMargem + y.
constexpr int32_t kMargem = ImpressoraPagina::kMargemTwips;

class ImpressoraPaginaEmArquivo : public ::testing::Test {
 protected:
  // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros can only be used in
  // functions returning void.
  std::unique_ptr<ImpressoraPagina> Abrir() {
    plataforma::AberturaPagina aberta = plataforma::AbrirImpressoraPagina(ImpressoraArquivo(pdf), "Teste");
    EXPECT_TRUE(aberta) << aberta.motivo;
    return std::move(aberta.impressora);
  }

  // pasta is declared before pdf because members are built in declaration order and pdf is made
  // from pasta; each test gets a fresh folder.
  PastaTemporaria pasta;
  fs::path pdf = pasta / "pagina.pdf";
};

TEST_F(ImpressoraPaginaEmArquivo, TextsLandAtTheirTwipPositions) {
  // Each text is a single word used once, so find_if below matches exactly one case; {1440, 0}
  // should land one inch, 1440 twips, to the right of the corner.
  const struct {
    int32_t x, y;
    const char* texto;
  } casos[] = {
      {0, 0, "canto"},
      {1440, 0, "umaPolegada"},
      {4320, 0, "tresPolegadas"},
      {0, 2880, "duasAbaixo"},
      {7000, 15000, "quaseNoFim"},
      {123, 4567, "qualquer"},
  };
  auto p = Abrir();
  for (const auto& c : casos) {
    p->CurrentX = c.x;
    p->CurrentY = c.y;
    // false keeps the cursor on the line; each case sets both coordinates anyway.
    p->Print(c.texto, false);
  }
  ASSERT_TRUE(p->EndDoc());

  const auto palavras = PalavrasPdf(pdf);
  ASSERT_EQ(palavras.size(), std::size(casos));
  for (const auto& c : casos) {
    const auto w = std::find_if(palavras.begin(), palavras.end(), [&](const PalavraPdf& w) { return w.texto == c.texto; });
    ASSERT_NE(w, palavras.end()) << c.texto;
    EXPECT_EQ(w->pagina, 1) << c.texto;
    // For {1440, 0} the expected left edge is kMargem + 1440, within one twip; the top gets a
    // looser bound.
    EXPECT_NEAR(Twips(w->xMin), kMargem + c.x, 1) << c.texto;
    // poppler puts a word's top at the font's ascent above the baseline, as cairo does.
    EXPECT_NEAR(Twips(w->yMin), kMargem + c.y, 10) << c.texto;
  }
}

TEST_F(ImpressoraPaginaEmArquivo, OneLinePerTextAndANewPageAtTheBottom) {
  auto p = Abrir();
  const int32_t altura = p->TextHeight();
  ASSERT_GT(altura, 0);
  // Integer division gives the lines that fit whole on a page. Three more go to page two, so the
  // cursor ends at 3 * altura, below the third line there.
  const int porPagina = ImpressoraPagina::ScaleHeight() / altura;
  const int total = porPagina + 3;
  // Print without the second argument ends the line: X returns to 0 and Y grows by the text
  // height.
  for (int i = 1; i <= total; ++i) p->Print("linha " + std::to_string(i));
  EXPECT_EQ(p->Page(), 2);
  EXPECT_EQ(p->CurrentX, 0);
  EXPECT_EQ(p->CurrentY, 3 * altura);
  ASSERT_TRUE(p->EndDoc());

  const auto linhas = LinhasPdf(PalavrasPdf(pdf));
  ASSERT_EQ(linhas.size(), static_cast<size_t>(total));
  for (int i = 0; i < total; ++i) {
    const auto& l = linhas[static_cast<size_t>(i)];
    // Index of the line on its own page: line porPagina + 1 is the first on page two, at the top
    // margin.
    const int naPagina = i < porPagina ? i : i - porPagina;
    EXPECT_EQ(l.texto, "linha " + std::to_string(i + 1));
    EXPECT_EQ(l.pagina, i < porPagina ? 1 : 2) << l.texto;
    EXPECT_NEAR(Twips(l.palavras[0].xMin), kMargem, 1) << l.texto;
    EXPECT_NEAR(Twips(l.yMin), kMargem + naPagina * altura, 10) << l.texto;
  }
  EXPECT_EQ(PaginasPdf(pdf), 2);
}

TEST_F(ImpressoraPaginaEmArquivo, ATextThatContinuesTheLineStartsWhereTheLastEnded) {
  auto p = Abrir();
  p->Print("Vencimentos:", false);
  const int32_t depois = p->CurrentX;
  // After Print(..., false) the cursor stands exactly one text width to the right.
  EXPECT_EQ(depois, p->TextWidth("Vencimentos:"));
  const int32_t espaco = p->TextWidth(" ");
  p->Print(" 10/02/2024");
  ASSERT_TRUE(p->EndDoc());
  const auto palavras = PalavrasPdf(pdf);
  ASSERT_EQ(palavras.size(), 2u);
  // The leading space is no word in the PDF, so the date starts after depois plus one space width.
  EXPECT_NEAR(Twips(palavras[1].xMin), kMargem + depois + espaco, 2);
  EXPECT_DOUBLE_EQ(palavras[0].yMin, palavras[1].yMin);
}

TEST_F(ImpressoraPaginaEmArquivo, FontSizeAndBoldChangeTheFaceAndTheLine) {
  auto p = Abrir();
  const int32_t alturaNormal = p->TextHeight();
  const int32_t larguraNormal = p->TextWidth("ABCDEFGHIJ");
  p->Print("normal");
  p->FontSize(20);
  EXPECT_NEAR(p->TextHeight(), 2 * alturaNormal, 2);
  EXPECT_NEAR(p->TextWidth("ABCDEFGHIJ"), 2 * larguraNormal, 2);
  p->FontBold(true);
  p->Print("grande");
  p->FontSize(0);  // refused: the size stays
  EXPECT_EQ(p->FontSize(), 20.0);
  // A monospaced face: spaces keep the columns of a table.
  EXPECT_EQ(p->TextWidth("iiii"), p->TextWidth("MMMM"));
  ASSERT_TRUE(p->EndDoc());

  const auto palavras = PalavrasPdf(pdf);
  ASSERT_EQ(palavras.size(), 2u);
  // A 20-size face should be twice as tall in the PDF too, within half a point.
  EXPECT_NEAR(palavras[1].yMax - palavras[1].yMin, 2 * (palavras[0].yMax - palavras[0].yMin), 0.5);
  const std::string fontes = FontesPdf(pdf);
  EXPECT_NE(fontes.find("Mono-Bold"), std::string::npos) << fontes;
  // The trailing space tells the regular face apart from "Mono-Bold".
  EXPECT_NE(fontes.find("Mono "), std::string::npos) << fontes;
}

TEST_F(ImpressoraPaginaEmArquivo, TextOutsideAsciiArrivesIntact) {
  auto p = Abrir();
  p->Print("Orçamento nº 12 São Paulo €");
  ASSERT_TRUE(p->EndDoc());
  EXPECT_EQ(LinhasPdf(PalavrasPdf(pdf)).at(0).texto, "Orçamento nº 12 São Paulo €");
}

TEST_F(ImpressoraPaginaEmArquivo, NewPageAtTheEndAddsNoBlankSheet) {
  {
    auto p = Abrir();
    p->Print("primeira");
    p->NewPage();
    EXPECT_EQ(p->CurrentY, 0);
    p->Print("segunda");
    p->NewPage();
    ASSERT_TRUE(p->EndDoc());
  }
  EXPECT_EQ(PaginasPdf(pdf), 2);
  const auto linhas = LinhasPdf(PalavrasPdf(pdf));
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[1].pagina, 2);
  // NewPage reset CurrentY to 0, so the second page's line starts at the top margin.
  EXPECT_NEAR(Twips(linhas[1].yMin), kMargem, 10);

  // A document with nothing drawn is still one sheet.
  auto vazio = Abrir();
  ASSERT_TRUE(vazio->EndDoc());
  EXPECT_EQ(PaginasPdf(pdf), 1);
  EXPECT_TRUE(PalavrasPdf(pdf).empty());
}

TEST_F(ImpressoraPaginaEmArquivo, ADocumentNeverEndedPrintsNothing) {
  {
    auto p = Abrir();
    p->Print("abandonado");
  }
  // Without EndDoc, neither the PDF nor any leftover file may appear in the folder.
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_TRUE(pasta.Conteudo().empty());
}

TEST_F(ImpressoraPaginaEmArquivo, EndDocOnlyOnce) {
  auto p = Abrir();
  p->Print("uma vez");
  ASSERT_TRUE(p->EndDoc());
  const std::string bytes = LerBytes(pdf);
  p->Print("depois do fim");
  EXPECT_FALSE(p->EndDoc());
  EXPECT_EQ(LerBytes(pdf), bytes);
  // rfind with position 0 only matches at the start, so this checks the PDF header.
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
}

// A job that records what reaches it and can refuse the bytes.
class TrabalhoGravado final : public plataforma::TrabalhoImpressao {
 public:
  // Lives outside the job, which the printer owns, so the test can read it after the printer is
  // gone.
  struct Registro {
    std::string bytes;
    int escritas = 0;
    bool concluido = false;
  };
  TrabalhoGravado(Registro& r, bool aceita) : r_(r), aceita_(aceita) {}
  // Counts every call but keeps the bytes only when accepting; the return value tells the printer
  // whether the write worked.
  bool Escrever(std::string_view bytes) override {
    ++r_.escritas;
    if (aceita_) r_.bytes.append(bytes);
    return aceita_;
  }
  bool Concluir() override {
    r_.concluido = true;
    return true;
  }

 private:
  Registro& r_;
  bool aceita_;
};

TEST(ImpressoraPaginaTrabalho, TheWholePdfGoesInOneWriteAndAFailedWriteIsNeverConcluded) {
  TrabalhoGravado::Registro aceito, recusado;
  {
    ImpressoraPagina p(std::make_unique<TrabalhoGravado>(aceito, true));
    p.Print("entregue");
    EXPECT_EQ(aceito.escritas, 0);  // nothing leaves before the document is whole
    EXPECT_TRUE(p.EndDoc());
  }
  // Checked after the printer's destruction, so destroying it after EndDoc must not write again.
  EXPECT_EQ(aceito.escritas, 1);
  EXPECT_TRUE(aceito.concluido);
  EXPECT_EQ(aceito.bytes.rfind("%PDF-", 0), 0u);
  EXPECT_NE(aceito.bytes.find("%%EOF"), std::string::npos);

  ImpressoraPagina p(std::make_unique<TrabalhoGravado>(recusado, false));
  p.Print("perdido");
  EXPECT_FALSE(p.EndDoc());
  // EndDoc fails on the refused write and Concluir is never called.
  EXPECT_FALSE(recusado.concluido);
}

TEST(ImpressoraPaginaAbertura, APrinterThatCannotBeOpenedSaysWhy) {
  PastaTemporaria pasta;
  // The subfolder "falta" does not exist, so opening fails and must carry a reason.
  const auto aberta = plataforma::AbrirImpressoraPagina(ImpressoraArquivo(pasta / "falta/pagina.pdf"));
  EXPECT_FALSE(aberta);
  EXPECT_FALSE(aberta.motivo.empty());
}

}  // namespace
}  // namespace testes
