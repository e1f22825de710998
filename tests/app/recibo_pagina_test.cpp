// A laser or inkjet printer at the counter: a CUPS queue with a driver gets the receipt
// drawn as the form would come out, as a PDF that its filters render (here a PostScript
// driver whose file receives what CUPS's own filters made), line for line the receipt's
// text; a raw queue still gets the very bytes a file printer gets; the station's setting
// forces either way for a queue CUPS describes wrongly; zarvo-config tells them apart.
#include <filesystem>
#include <string>
#include <vector>

#include "ReciboTeste.h"
#include "fixtures/CupsPrivado.h"
#include "fixtures/PalavrasPdf.h"
#include "plataforma/InterpretadorEscp.h"

namespace testes {
namespace {

namespace fs = std::filesystem;

// The text of each printed line of a raw job, as the dot-matrix printer would print it,
// its runs joined and its blanks folded to one.
std::vector<std::string> LinhasDoRecibo(const std::string& bytes) {
  std::vector<std::string> linhas;
  const plataforma::DocumentoEscp d = plataforma::InterpretarEscp(bytes);
  for (const auto& pagina : d.paginas) {
    std::vector<std::string> daPagina;
    for (const auto& t : pagina.trechos) {
      if (static_cast<size_t>(t.linha) >= daPagina.size()) daPagina.resize(t.linha + 1);
      daPagina[t.linha] += " " + t.texto;
    }
    for (const std::string& l : daPagina) {
      std::string dobrada;
      for (size_t i = 0; i < l.size(); ++i)
        if (l[i] != ' ' || (!dobrada.empty() && dobrada.back() != ' ')) dobrada += l[i];
      while (!dobrada.empty() && dobrada.back() == ' ') dobrada.pop_back();
      if (!dobrada.empty()) linhas.push_back(dobrada);
    }
  }
  return linhas;
}

class ImpressoraDePagina : public ReciboTeste {
 protected:
  void SetUp() override {
    try {
      cups_.emplace();
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no private CUPS here: " << e.what();
    }
    laser_ = cups_->AdicionarFilaPostScript("Laser");
    matricial_ = cups_->AdicionarFilaArquivo("Matricial");
    // The receipt a file printer gets: what the raw queue must get, and the text the
    // page printer must show.
    ASSERT_EQ(Imprimir().status, 0);
    esperado_ = Bytes();
    ASSERT_FALSE(esperado_.empty());
  }

  Execucao ImprimirEm(const std::string& fila, const std::string& extra = "") {
    GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + fila + "\r\n" + extra);
    return Imprimir("", {{"CUPS_SERVER", cups_->Servidor()}});
  }

  std::optional<CupsPrivado> cups_;
  fs::path laser_, matricial_;
  std::string esperado_;
};

TEST_F(ImpressoraDePagina, ALaserQueueGetsTheReceiptDrawnLineForLine) {
  const Execucao e = ImprimirEm("Laser");
  ASSERT_EQ(e.status, 0) << e.erros;
  ASSERT_TRUE(cups_->EsperarTrabalhos("Laser")) << cups_->Log();
  const auto trabalhos = cups_->Trabalhos("Laser");
  ASSERT_EQ(trabalhos.size(), 1u);
  EXPECT_EQ(trabalhos[0].formato, "application/pdf");
  EXPECT_EQ(trabalhos[0].estado, 9) << cups_->Log();  // completed

  // What CUPS's filters made for the driver, turned back into a PDF to read its text.
  const std::string ps = LerBytes(laser_);
  ASSERT_EQ(ps.rfind("%!PS", 0), 0u) << ps.substr(0, 64);
  const fs::path pdf = pasta / "laser.pdf";
  ASSERT_EQ(std::system(("ps2pdf '" + laser_.string() + "' '" + pdf.string() + "'").c_str()), 0);
  std::vector<std::string> impressas;
  for (const LinhaPdf& l : LinhasPdf(PalavrasPdf(pdf))) impressas.push_back(l.texto);
  EXPECT_EQ(impressas, LinhasDoRecibo(esperado_));
  EXPECT_EQ(PaginasPdf(pdf), 1);
}

// Both kinds of raw queue: one with a pass-through driver, and one with none at all in
// front of a network printer's port.
TEST_F(ImpressoraDePagina, RawQueuesGetTheSameBytesAsAFilePrinter) {
  Execucao e = ImprimirEm("Matricial");
  ASSERT_EQ(e.status, 0) << e.erros;
  ASSERT_TRUE(cups_->EsperarTrabalhos("Matricial"));
  EXPECT_TRUE(LerBytes(matricial_) == esperado_);
  EXPECT_EQ(cups_->Trabalhos("Matricial").at(0).formato, "application/vnd.cups-raw");

  OuvinteTcp porta;
  cups_->AdicionarFilaSemDriver("Rede", porta.Endereco());
  e = ImprimirEm("Rede");
  ASSERT_EQ(e.status, 0) << e.erros;
  ASSERT_TRUE(cups_->EsperarTrabalhos("Rede")) << cups_->Log();
  EXPECT_TRUE(porta.Recebido() == esperado_) << porta.Recebido().size() << " bytes";
}

// [Tipo de Impressora] forces a queue either way: a laser driver made to take the raw
// codes, and a driverless queue in front of a printer that reads PDF made to get pages.
TEST_F(ImpressoraDePagina, TheStationSettingForcesEitherWay) {
  Execucao e = ImprimirEm("Laser", "[Tipo de Impressora]\r\nLaser=bruta\r\n");
  ASSERT_EQ(e.status, 0) << e.erros;
  ASSERT_TRUE(cups_->EsperarTrabalhos("Laser"));
  EXPECT_EQ(cups_->Trabalhos("Laser").at(0).formato, "application/vnd.cups-raw");

  OuvinteTcp porta;
  cups_->AdicionarFilaSemDriver("Rede", porta.Endereco());
  e = ImprimirEm("Rede", "[Tipo de Impressora]\r\nRede=pagina\r\n");
  ASSERT_EQ(e.status, 0) << e.erros;
  ASSERT_TRUE(cups_->EsperarTrabalhos("Rede")) << cups_->Log();
  EXPECT_EQ(cups_->Trabalhos("Rede").at(0).formato, "application/pdf");
  EXPECT_EQ(porta.Recebido().rfind("%PDF", 0), 0u) << porta.Recebido().substr(0, 64);
}

TEST_F(ImpressoraDePagina, ZarvoConfigTellsTheTwoKindsApart) {
  GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=Laser\r\nImpressora2=Matricial\r\n");
  Execucao e = ExecutarComando(ZARVO_CONFIG, {"impressoras"}, pasta.Caminho(), {{"CUPS_SERVER", cups_->Servidor()}});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_NE(e.saida.find("Impressora1=Laser\n  fila do CUPS: existe, pronta, aceita trabalhos\n"
                         "  de página: recebe o comprovante desenhado em PDF (Zarvo PostScript)\n"),
            std::string::npos)
      << e.saida;
  EXPECT_NE(e.saida.find("Impressora2=Matricial\n  fila do CUPS: existe, pronta, aceita trabalhos\n"
                         "  bruta: recebe os códigos ESC/P (Zarvo Raw)\n"),
            std::string::npos)
      << e.saida;

  e = ExecutarComando(ZARVO_CONFIG, {"definir", "Tipo de Impressora", "Laser", "bruta"}, pasta.Caminho());
  ASSERT_EQ(e.status, 0) << e.erros;
  e = ExecutarComando(ZARVO_CONFIG, {"impressoras"}, pasta.Caminho(), {{"CUPS_SERVER", cups_->Servidor()}});
  EXPECT_NE(e.saida.find("  bruta: recebe os códigos ESC/P (definido em [Tipo de Impressora] do ZARVO.INI)\n"),
            std::string::npos)
      << e.saida;
  e = ExecutarComando(ZARVO_CONFIG, {"definir", "Tipo de Impressora", "Laser", "laser"}, pasta.Caminho());
  EXPECT_EQ(e.status, 4) << e.erros;
}

}  // namespace
}  // namespace testes
