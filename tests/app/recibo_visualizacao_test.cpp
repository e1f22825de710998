// The preview printers end to end: the real programs print to "visualizar:" files, and
// what the PDF shows (words, their rows and columns, its pages) is checked against what
// the same job's raw bytes, printed on a file printer, tell a printer to do.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "ReciboTeste.h"
#include "fixtures/PalavrasPdf.h"
#include "plataforma/Texto.h"

namespace testes {
namespace {

// Where a word stands on the printed form: page from 1, row and condensed column from 0.
using Posicao = std::tuple<int, int, int, std::string>;

// The receipt's bytes read the plain way: pages at FF, rows at LF, every character one
// condensed column, or two between SO and DC4 (or the end of the line). The receipt
// sends no other codes than these and ESC C n; anything else fails the reading, so that
// a change of the receipt shows here instead of a wrong comparison.
std::vector<Posicao> PalavrasDosBytes(const std::string& bytes, int& paginas) {
  std::vector<Posicao> r;
  int pagina = 1, linha = 0, coluna = 0;
  bool dupla = false;
  std::string palavra;
  int inicio = 0;
  paginas = 0;
  auto fechar = [&] {
    if (!palavra.empty()) r.emplace_back(pagina, linha, inicio, plataforma::DeWindows1252(palavra));
    palavra.clear();
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1b) {
      if (i + 2 >= bytes.size() || bytes[i + 1] != 'C') throw std::runtime_error("ESC inesperado");
      i += 2;
    } else if (c == 0x0f) {
    } else if (c == 0x0e || c == 0x14) {
      dupla = c == 0x0e;
    } else if (c == '\r' || c == '\n' || c == '\f' || c == ' ') {
      fechar();
      if (c == ' ') coluna += dupla ? 2 : 1;
      if (c == '\r' || c == '\n') coluna = 0;
      if (c == '\n') ++linha, dupla = false, paginas = std::max(paginas, pagina);
      if (c == '\f') ++pagina, linha = 0, dupla = false;
    } else if (c < 0x20) {
      throw std::runtime_error("código de controle inesperado " + std::to_string(c));
    } else {
      if (palavra.empty()) inicio = coluna;
      palavra += static_cast<char>(c);
      coluna += dupla ? 2 : 1;
      paginas = std::max(paginas, pagina);
    }
  }
  fechar();
  return r;
}

// The same from the PDF: a condensed column is 7/120 inch and a row 1/6 inch, from the
// quarter-inch margin at the left and the top of the form.
std::vector<Posicao> PalavrasDoPdf(const std::filesystem::path& pdf) {
  std::vector<Posicao> r;
  for (const PalavraPdf& p : PalavrasPdf(pdf)) {
    const double coluna = (p.xMin - 18) / (72.0 * 7 / 120);
    EXPECT_NEAR(coluna, std::round(coluna), 0.1) << p.texto;
    r.emplace_back(p.pagina, static_cast<int>(std::floor((p.yMin + p.yMax) / 2 / 12)),
                   static_cast<int>(std::lround(coluna)), p.texto);
  }
  std::sort(r.begin(), r.end());
  return r;
}

class Visualizacao : public ReciboTeste {
 protected:
  // Impressora1 is a file printer, Impressora2 the preview `arquivo`, so that the same
  // quote goes to both.
  void Impressoras(const std::string& visualizar) {
    GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + ImpressoraArquivo(pasta / "recibo.prn") +
                                         "\r\nImpressora2=" + visualizar + "\r\n");
  }
  Execucao ImprimirNaSegunda() { return Imprimir(Base() + ";1;2;"); }
};

TEST_F(Visualizacao, ThePdfShowsEveryWordOfTheJobWhereThePrinterPutsItOnAsManyPages) {
  // Enough items for the receipt to break its page.
  for (int i = 2; i <= 70; ++i)
    Sql({"INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, QUANTIDADE, VALOR, DESCONTO, SITUACAO) VALUES (1, " +
         std::to_string(i) + ", 'P1', 1, 1, 0, FALSE)"});
  const auto pdf = pasta / "recibo.pdf";
  Impressoras("visualizar:" + pdf.string());
  ASSERT_EQ(Imprimir().status, 0);
  const Execucao e = ImprimirNaSegunda();
  ASSERT_EQ(e.status, 0) << e.erros;

  int paginas = 0;
  std::vector<Posicao> esperadas = PalavrasDosBytes(Bytes(), paginas);
  std::sort(esperadas.begin(), esperadas.end());
  ASSERT_EQ(paginas, 2);
  EXPECT_EQ(PaginasPdf(pdf), paginas);
  const std::vector<Posicao> desenhadas = PalavrasDoPdf(pdf);
  EXPECT_EQ(desenhadas, esperadas);
  // The store's name is in double width: "LOJA " takes ten columns.
  EXPECT_NE(std::find(desenhadas.begin(), desenhadas.end(), Posicao{1, 0, 10, "DE"}), desenhadas.end());
}

uint32_t BigEndian(const std::string& b, size_t i) {
  uint32_t v = 0;
  for (size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(b[i + k]);
  return v;
}

TEST_F(Visualizacao, ThePngIsOnePictureOfTheFormAtItsProportions) {
  Impressoras("visualizar:" + (pasta / "recibo.PNG").string());
  const Execucao e = ImprimirNaSegunda();
  ASSERT_EQ(e.status, 0) << e.erros;
  const std::string png = LerBytes(pasta / "recibo.PNG");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // A one-page receipt: 130 condensed columns and a quarter inch each side, 11 inches.
  const double largura = BigEndian(png, 16), altura = BigEndian(png, 20);
  EXPECT_NEAR(largura / altura, (0.5 + 130 * 7 / 120.0) / 11, 0.002);
  EXPECT_NEAR(altura, 11 * 150, 2);
}

TEST_F(Visualizacao, APreviewThatCannotBeWrittenFailsLikeAPrinterAndLeavesNoFile) {
  std::filesystem::create_directory(pasta / "pasta.pdf");
  const struct {
    std::string impressora;
    std::string mensagem;
  } casos[] = {
      {"visualizar:" + (pasta / "recibo.txt").string(), "precisa de um arquivo terminado em .pdf ou .png"},
      {"visualizar:" + (pasta / "recibo").string(), "precisa de um arquivo terminado em .pdf ou .png"},
      {"visualizar:", "sem caminho"},
      {"visualizar:" + (pasta / "falta" / "recibo.pdf").string(), "pasta inacessível"},
      {"visualizar:" + (pasta / "pasta.pdf").string(), "não é possível imprimir em"},
  };
  for (const auto& caso : casos) {
    Impressoras(caso.impressora);
    const Execucao e = ImprimirNaSegunda();
    EXPECT_EQ(e.status, 1) << caso.impressora;
    EXPECT_NE(e.erros.find("não pôde ser aberta: "), std::string::npos) << e.erros;
    EXPECT_NE(e.erros.find(caso.mensagem), std::string::npos) << e.erros;
  }
  EXPECT_FALSE(std::filesystem::exists(pasta / "recibo.txt"));
  EXPECT_FALSE(std::filesystem::exists(pasta / "falta"));
  EXPECT_TRUE(std::filesystem::is_empty(pasta / "pasta.pdf"));
}

TEST_F(Visualizacao, ARollIsANarrowStripAsWideAsItsColumns) {
  const auto pdf = pasta / "vale.pdf";
  const Execucao e = ExecutarComando(ZARVO_IMPRIME_BOBINA,
                                     {"--base", Base(), "--impressora", "visualizar:" + pdf.string(), "vale", "1",
                                      "--valor", "12,5", "--largura", "40"},
                                     pasta.Caminho(), {{"ZARVO_AGORA", "10/01/2024 09:30:00"}});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(PaginasPdf(pdf), 1);
  // 40 pica columns of 1/10 inch in an eighth of an inch of paper each side.
  const std::vector<PalavraPdf> palavras = PalavrasPdf(pdf);
  ASSERT_FALSE(palavras.empty());
  double direita = 0;
  for (const PalavraPdf& p : palavras) direita = std::max(direita, p.xMax);
  EXPECT_LE(direita, 9 + 40 * 7.2 + 0.5);
  for (const LinhaPdf& l : LinhasPdf(palavras)) {
    if (l.texto != "VALE TROCO: R$12,50") continue;
    EXPECT_NEAR(l.palavras[0].xMin, 9, 0.1);
    EXPECT_NEAR(l.palavras[2].xMin, 9 + 13 * 7.2, 0.1);
    return;
  }
  ADD_FAILURE() << "sem a linha do vale";
}

}  // namespace
}  // namespace testes
