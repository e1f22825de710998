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
#include "plataforma/InterpretadorEscp.h"
#include "plataforma/VisualizacaoPdf.h"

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

// Message boxes that show while it lives are answered at once and kept, so that a box
// nobody expected fails the test instead of waiting for ever.
class CaixasInesperadas {
 public:
  CaixasInesperadas() { fonte_ = g_timeout_add(50, Fechar, this); }
  ~CaixasInesperadas() { g_source_remove(fonte_); }
  CaixasInesperadas(const CaixasInesperadas&) = delete;
  CaixasInesperadas& operator=(const CaixasInesperadas&) = delete;
  std::vector<std::string> textos;

 private:
  static gboolean Fechar(gpointer dados) {
    auto* eu = static_cast<CaixasInesperadas*>(dados);
    if (GtkWidget* caixa = gtk::AcharJanela([](GtkWidget* w) { return GTK_IS_MESSAGE_DIALOG(w) && gtk_widget_get_mapped(w); })) {
      gchar* texto = nullptr;
      g_object_get(caixa, "text", &texto, nullptr);
      eu->textos.push_back(texto ? texto : "");
      g_free(texto);
      gtk_dialog_response(GTK_DIALOG(caixa), GTK_RESPONSE_CANCEL);
    }
    return G_SOURCE_CONTINUE;
  }
  guint fonte_ = 0;
};

GdkPixbuf* LerPng(const std::string& png) {
  GdkPixbufLoader* leitor = gdk_pixbuf_loader_new_with_type("png", nullptr);
  gdk_pixbuf_loader_write(leitor, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
  gdk_pixbuf_loader_close(leitor, nullptr);
  GdkPixbuf* p = gdk_pixbuf_loader_get_pixbuf(leitor);
  if (p) g_object_ref(p);
  g_object_unref(leitor);
  return p;
}

// The pixels of a picture, row by row without the padding at each row's end.
std::string Pixels(GdkPixbuf* p) {
  std::string r;
  const int linha = gdk_pixbuf_get_width(p) * gdk_pixbuf_get_n_channels(p) * gdk_pixbuf_get_bits_per_sample(p) / 8;
  const guchar* dados = gdk_pixbuf_read_pixels(p);
  for (int y = 0; y < gdk_pixbuf_get_height(p); ++y)
    r.append(reinterpret_cast<const char*>(dados + static_cast<size_t>(y) * gdk_pixbuf_get_rowstride(p)), linha);
  return r;
}

// The screen printer: the receipt shown drawn in a window of its own, printed from there on
// a printer of the station's list, or closed.
class ReciboNaTelaDaLoja : public ReciboNaTela {
 protected:
  void SetUp() override {
    ReciboNaTela::SetUp();
    cups_.AdicionarFilaArquivo("Balcao");
    escolhida_ = "arquivo:" + (pasta / "escolhida.prn").string();
    GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + ImpressoraArquivo(pasta / "direto.prn") + "\r\n");
    ASSERT_EQ(Rodar(Base() + ";1;1;"), 0);
    direto_ = LerBytes(pasta / "direto.prn");
    plataforma::Globais::Reiniciar();  // the station's settings are read afresh
    GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=tela:\r\nImpressora2=" + escolhida_ + "\r\n");
  }

  CupsPrivado cups_;
  std::string escolhida_, direto_;
};

TEST_F(ReciboNaTelaDaLoja, TheWindowShowsTheReceiptAndPrintsItWhereTheClerkChooses) {
  gtk::RoteiroTela roteiro{gtk::GestoTela::Imprimir, escolhida_};
  CaixasInesperadas caixas;
  EXPECT_EQ(Rodar(Base() + ";1;1;"), 0);
  ASSERT_TRUE(roteiro.vista);
  EXPECT_TRUE(caixas.textos.empty()) << caixas.textos.front();
  EXPECT_FALSE(roteiro.statusVisivel) << "the status window hides the pages";
  EXPECT_EQ(roteiro.impressoras, (std::vector<std::string>{escolhida_, "Balcao"}));
  EXPECT_TRUE(LerBytes(pasta / "escolhida.prn") == direto_) << "the same bytes as printing there directly";
  EXPECT_TRUE(cups_.Trabalhos("Balcao").empty());

  // The picture is the drawing of this very receipt, brought to the window's width.
  ASSERT_NE(roteiro.imagem, nullptr);
  std::string png;
  ASSERT_TRUE(plataforma::DesenharPng(plataforma::InterpretarEscp(direto_), png));
  GdkPixbuf* desenho = LerPng(png);
  ASSERT_NE(desenho, nullptr);
  const int w = gdk_pixbuf_get_width(roteiro.imagem), h = gdk_pixbuf_get_height(roteiro.imagem);
  EXPECT_LE(w, gdk_pixbuf_get_width(desenho));
  GdkPixbuf* reduzido = gdk_pixbuf_scale_simple(desenho, w, h, GDK_INTERP_BILINEAR);
  EXPECT_TRUE(Pixels(reduzido) == Pixels(roteiro.imagem));
  g_object_unref(reduzido);
  g_object_unref(desenho);
}

TEST_F(ReciboNaTelaDaLoja, ClosingTheWindowPrintsNothingAndEndsWithStatusOne) {
  for (const gtk::GestoTela gesto : {gtk::GestoTela::Fechar, gtk::GestoTela::FecharJanela}) {
    gtk::RoteiroTela roteiro{gesto};
    CaixasInesperadas caixas;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Rodar(Base() + ";1;1;"), 1);
    const std::string erros = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(roteiro.vista);
    EXPECT_TRUE(caixas.textos.empty()) << "closing is the clerk's choice, not an error: " << caixas.textos.front();
    EXPECT_NE(erros.find("imprime-orcamento: O comprovante foi fechado na tela sem ser impresso.\n"), std::string::npos)
        << erros;
    EXPECT_FALSE(std::filesystem::exists(pasta / "escolhida.prn"));
    plataforma::Globais::Reiniciar();
  }
}

#endif

// On a console the screen printer cannot open, and says why.
TEST_F(ReciboTeste, OnAConsoleTheScreenPrinterFailsWithTheReason) {
  GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=tela:\r\n");
  const Execucao e = Imprimir("", {{"ZARVO_INTERFACE", "console"}, {"DISPLAY", std::nullopt}});
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.erros.find("Chame o técnico: a impressora desta estação é a tela, e o comprovante não pôde ser mostrado "
                         "nela.\n"),
            std::string::npos)
      << e.erros;
  EXPECT_NE(e.erros.find("\"tela:\" não pôde ser aberta: a impressora \"tela:\" mostra o comprovante numa janela e só "
                         "funciona numa sessão gráfica; aqui não há tela."),
            std::string::npos)
      << e.erros;
}

}  // namespace
}  // namespace testes
