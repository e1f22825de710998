// The job under a desktop session: on a real X server the status window of GTK shows
// while the receipt prints, and the program ends by itself when it is done. What the
// console tells on standard error, a clerk at a desktop sees in a box: a printer that
// cannot be opened, a receipt waiting in a stopped queue.
#include <memory>
#include <string>

#include "ReciboTeste.h"
#include "app/imprime_orcamento/Impressao.h"
#include "fixtures/CaixaGtk.h"
#include "fixtures/CupsPrivado.h"
#include "fixtures/ServidorX.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"
#include "plataforma/Interface.h"

namespace testes {
namespace {

TEST_F(ReciboTeste, UnderADesktopTheJobRunsInTheStatusWindowAndEndsByItself) {
  ServidorX x;
  const std::string falha = x.Iniciar();
  ASSERT_EQ(falha, "");
  const Execucao e = Imprimir("", {{"DISPLAY", x.Tela()}, {"ZARVO_INTERFACE", "gtk"}, {"WAYLAND_DISPLAY", std::nullopt}});
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(e.erros.find("nenhuma tela gráfica"), std::string::npos) << e.erros;
  EXPECT_EQ(e.erros.find("Imprimindo"), std::string::npos) << "the console was used: " << e.erros;
  EXPECT_EQ(Linhas().size(), 14u);
}

#if __has_include(<gtk/gtk.h>)

// The job run in this process with GTK's interface on the test's own X server, so that
// the box it shows can be read and answered as a clerk would. The server lives until the
// test program ends: GTK keeps its connection to it for the rest of the process.
class ReciboNaTela : public ReciboTeste {
 protected:
  static void SetUpTestSuite() {
    if (x_) return;
    x_ = std::make_unique<ServidorX>();
    erro_ = x_->Iniciar();
    if (!erro_.empty()) return;
    setenv("DISPLAY", x_->Tela().c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus to wait for
    setenv("GSETTINGS_BACKEND", "memory", 1);
  }

  void SetUp() override {
    ASSERT_EQ(erro_, "");
    plataforma::Globais::Reiniciar();
    auto gtk = plataforma::CriarInterfaceGtk();
    ASSERT_NE(gtk, nullptr);
    antes_ = plataforma::TrocarInterface(std::move(gtk));
  }
  void TearDown() override { plataforma::TrocarInterface(std::move(antes_)); }

  int Rodar(const std::string& linha) {
    VariavelDeAmbiente windows("ZARVO_PASTA_WINDOWS", pasta.Caminho().string());
    try {
      return recibo::Form_Activate(linha);
    } catch (const plataforma::ProgramaEncerrado& fim) {
      return fim.codigoSaida;
    }
  }

  static inline std::unique_ptr<ServidorX> x_;
  static inline std::string erro_;
  std::unique_ptr<plataforma::Interface> antes_;
};

TEST_F(ReciboNaTela, APrinterThatCannotBeOpenedIsShownInABox) {
  const std::string impressora = "arquivo:" + (pasta / "nada" / "r.prn").string();
  GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + impressora + "\r\n");
  gtk::Roteiro roteiro{gtk::Gesto::Clicar, "OK"};
  EXPECT_EQ(Rodar(Base() + ";1;1;"), 1);
  ASSERT_TRUE(roteiro.vista);
  EXPECT_EQ(roteiro.texto, "Verifique se a impressora está ligada, conectada e com papel e imprima de novo; se não der certo, chame o técnico.\nA impressora \"" + impressora +
                               "\" não pôde ser aberta: pasta inacessível \"" +
                               (pasta / "nada").string() + "\": o arquivo ou a pasta não existe.");
  EXPECT_EQ(roteiro.tipo, GTK_MESSAGE_ERROR);
  EXPECT_EQ(roteiro.titulo, "imprime-orcamento");
}

TEST_F(ReciboNaTela, AReceiptWaitingInAStoppedQueueIsShownInABox) {
  CupsPrivado cups;
  cups.AdicionarFilaArquivo("Balcao");
  cups.PararFila("Balcao", "impressora desligada");
  GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=Balcao\r\n");
  gtk::Roteiro roteiro{gtk::Gesto::Clicar, "OK"};
  EXPECT_EQ(Rodar(Base() + ";1;1;"), 0);
  ASSERT_TRUE(roteiro.vista);
  EXPECT_EQ(roteiro.texto,
            "Verifique se a impressora está ligada e tem papel: o comprovante sai quando ela voltar a imprimir.\n"
            "O comprovante foi entregue à impressora \"Balcao\", mas ainda não vai sair: a fila foi parada "
            "(cupsenable a libera): impressora desligada.\nEle fica guardado na fila e sai quando a impressora "
            "voltar a imprimir.");
  EXPECT_EQ(roteiro.tipo, GTK_MESSAGE_WARNING);
  EXPECT_EQ(cups.Trabalhos("Balcao").size(), 1u);
}

#endif

}  // namespace
}  // namespace testes
