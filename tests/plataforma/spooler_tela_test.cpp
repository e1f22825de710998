// Jobs on the screen printer, "tela:", behind a recording interface that acts as a
// desktop: the job is shown drawn once it ends, and what the clerk chooses there decides
// where its very bytes go; a console, a stray name, a page printer's document, a job too
// long or abandoned never open a window.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/PastaTemporaria.h"
#include "plataforma/Interface.h"
#include "plataforma/Spooler.h"

namespace {

namespace fs = std::filesystem;
using plataforma::AbrirImpressao;
using plataforma::InterfaceRegistro;
using testes::LerBytes;
using testes::PastaTemporaria;
using testes::VariavelDeAmbiente;

// The job mixes control bytes, text, a byte above 0x7F and a form feed. Any change on the way to
// the chosen printer would show in the byte comparison.
const std::string kBytes = "\x1b@\x0f" "ORCAMENTO 1234\r\nITEM \x80 1,00\r\n\f";

// Swaps in a recording interface that reports a graphic session. It writes a ZARVO.INI listing the
// file printer and the screen, and points the station's folder at the temporary folder.
class SpoolerTela : public ::testing::Test {
 protected:
  void SetUp() override {
    auto registro = std::make_unique<InterfaceRegistro>();
    registro->grafica = true;
    // The raw pointer is taken before the move, because registro is empty afterwards. It stays
    // valid until TearDown swaps the previous interface back.
    tela_ = registro.get();
    antes_ = plataforma::TrocarInterface(std::move(registro));
    testes::GravarBytes(pasta_ / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + Arquivo() +
                                                  "\r\nImpressora2=tela:\r\n");
  }
  // Restoring antes_ keeps the recording interface out of later tests.
  void TearDown() override { plataforma::TrocarInterface(std::move(antes_)); }

  std::string Arquivo() const { return "arquivo:" + (pasta_ / "recibo.prn").string(); }

  PastaTemporaria pasta_;
  // Members are built in declaration order, and this one reads pasta_, so pasta_ must stay
  // declared above it.
  VariavelDeAmbiente windows_{"ZARVO_PASTA_WINDOWS", pasta_.Caminho().string()};
  // No CUPS answers: the station's own printers are the whole choice.
  VariavelDeAmbiente cups_{"CUPS_SERVER", (pasta_ / "sem-cups.sock").string()};
  InterfaceRegistro* tela_ = nullptr;
  std::unique_ptr<plataforma::Interface> antes_;
};

TEST_F(SpoolerTela, TheChosenPrinterGetsTheJobsVeryBytes) {
  // Preset answer of the dialog. Choosing the file printer sends the job there once the window
  // closes.
  tela_->escolhaNaTela = Arquivo();
  auto aberta = AbrirImpressao("tela:", "Orçamento 1234");
  ASSERT_TRUE(aberta) << aberta.motivo;
  ASSERT_TRUE(aberta.trabalho->Escrever(kBytes.substr(0, 10)));
  ASSERT_TRUE(aberta.trabalho->Escrever(kBytes.substr(10)));
  // The job is only drawn at Concluir, so both Escrever calls leave the screen untouched.
  EXPECT_TRUE(tela_->telas.empty()) << "nothing is shown before the job ends";

  ASSERT_TRUE(aberta.trabalho->Concluir()) << aberta.trabalho->MotivoFalha();
  ASSERT_EQ(tela_->telas.size(), 1u);
  EXPECT_EQ(tela_->telas[0].titulo, "Orçamento 1234");
  // The screen gets the job drawn as a PNG, titled with the name given at the open.
  EXPECT_EQ(tela_->telas[0].png.substr(0, 4), "\x89PNG");
  // The offered list holds only the file printer from the INI. The tela: entry is left out.
  EXPECT_EQ(tela_->telas[0].impressoras, std::vector<std::string>{Arquivo()}) << "the screen is no choice";
  EXPECT_EQ(LerBytes(pasta_ / "recibo.prn"), kBytes);
}

// With no printer chosen, Concluir returns false. FechadoSemImprimir tells this apart from a
// failure, and no file is written.
TEST_F(SpoolerTela, ClosingWithoutPrintingIsAChoiceNotAFault) {
  auto aberta = AbrirImpressao("tela:", "Zarvo");
  ASSERT_TRUE(aberta) << aberta.motivo;
  ASSERT_TRUE(aberta.trabalho->Escrever(kBytes));
  EXPECT_FALSE(aberta.trabalho->Concluir());
  EXPECT_TRUE(aberta.trabalho->FechadoSemImprimir());
  EXPECT_EQ(tela_->telas.size(), 1u);
  EXPECT_FALSE(fs::exists(pasta_ / "recibo.prn"));
}

TEST_F(SpoolerTela, AChosenPrinterThatCannotOpenIsAFaultWithItsReason) {
  // The chosen printer sits in a folder that does not exist, so its own open fails.
  tela_->escolhaNaTela = "arquivo:" + (pasta_ / "nada" / "r.prn").string();
  auto aberta = AbrirImpressao("tela:", "Zarvo");
  ASSERT_TRUE(aberta) << aberta.motivo;
  ASSERT_TRUE(aberta.trabalho->Escrever(kBytes));
  EXPECT_FALSE(aberta.trabalho->Concluir());
  EXPECT_FALSE(aberta.trabalho->FechadoSemImprimir());
  // The job's reason carries the chosen printer's own open error after the fixed text.
  EXPECT_NE(aberta.trabalho->MotivoFalha().find("\", escolhida na tela, não pôde ser aberta: Pasta inacessível"),
            std::string::npos)
      << aberta.trabalho->MotivoFalha();
}

// None of these opens a window: the open fails with the reason, or the job ends without
// showing anything.
TEST_F(SpoolerTela, NoWindowForWhatCannotBeShown) {
  tela_->escolhaNaTela = Arquivo();
  struct Caso {
    const char* nome;
    std::string impressora;
    plataforma::TipoDocumento tipo;
    bool grafica;
    const char* motivo;
  };
  const Caso casos[] = {
      {"console", "tela:", plataforma::TipoDocumento::Bruto, false, "só funciona numa sessão gráfica"},
      {"stray name", "tela:x", plataforma::TipoDocumento::Bruto, true, "a tela se escreve só \"tela:\""},
      {"page document", "tela:", plataforma::TipoDocumento::Pdf, true, "feito para impressora de página"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // grafica false makes the interface act as a console with no graphic session.
    tela_->grafica = c.grafica;
    // Every case fails at the open itself, with its reason, before any bytes are written.
    auto aberta = AbrirImpressao(c.impressora, "Zarvo", c.tipo);
    EXPECT_FALSE(aberta);
    EXPECT_NE(aberta.motivo.find(c.motivo), std::string::npos) << aberta.motivo;
  }
  // Restores the graphic session, so the remaining jobs fail for their own reasons.
  tela_->grafica = true;

  {
    // The job is destroyed at the end of the block without Concluir, and no window appears.
    auto abandonado = AbrirImpressao("tela:", "Zarvo");
    ASSERT_TRUE(abandonado);
    ASSERT_TRUE(abandonado.trabalho->Escrever(kBytes));
  }
  auto longo = AbrirImpressao("tela:", "Zarvo");
  ASSERT_TRUE(longo);
  std::string paginas;
  // The loop runs kMaximoPaginasVisualizacao + 1 times, one form feed per page, so the job has
  // 1001 pages against a limit of 1000.
  for (std::size_t i = 0; i <= plataforma::kMaximoPaginasVisualizacao; ++i) paginas += "PAGINA\f";
  ASSERT_TRUE(longo.trabalho->Escrever(paginas));
  EXPECT_FALSE(longo.trabalho->Concluir());
  EXPECT_EQ(longo.trabalho->MotivoFalha(), "A tela mostra até 1000 páginas e o trabalho tem 1001.");
  EXPECT_FALSE(longo.trabalho->FechadoSemImprimir());

  // Neither the abandoned job nor the long one showed a window or wrote the file.
  EXPECT_TRUE(tela_->telas.empty());
  EXPECT_FALSE(fs::exists(pasta_ / "recibo.prn"));
}

}  // namespace
