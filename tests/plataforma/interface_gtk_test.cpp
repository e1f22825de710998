// The GTK interface on a real X server: the status window's geometry, icon and label,
// and message boxes answered by clicking their buttons. The tests start their own Xvfb,
// stopped when the test program ends.
#include <gtest/gtest.h>

#include "fixtures/CaixaGtk.h"
#include "fixtures/PastaTemporaria.h"
#include "fixtures/ServidorX.h"
#include "plataforma/Interface.h"

#if __has_include(<gtk/gtk.h>)

#include <gtk/gtk.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plataforma {
namespace {

using namespace testes::gtk;

const std::string kRotulo = "Imprimindo comprovante de orçamento ...";

// Finds the status window by its widget name, "Impressao"; the tests expect null once the program
// has closed it.
GtkWidget* JanelaStatus() {
  return AcharJanela(
      [](GtkWidget* w) { return g_strcmp0(gtk_widget_get_name(w), "Impressao") == 0; });
}

class InterfaceGtkTeste : public ::testing::Test {
 protected:
  // The server lives until the test program ends: GTK keeps its connection for the
  // rest of the process, and closing a GDK display trips over GTK's own teardown. It is
  // started even under a desktop session: the tests must not open windows on the
  // user's screen.
  static void SetUpTestSuite() {
    // The static server is shared by every test in the process, so a second call to SetUpTestSuite
    // reuses it instead of starting another.
    if (servidor_) return;
    servidor_ = std::make_unique<testes::ServidorX>();
    // Iniciar reports failure as a message, empty on success; on failure the environment is left
    // as it was, and SetUp fails each test with that message.
    erro_ = servidor_->Iniciar();
    if (!erro_.empty()) return;
    // Overwrites any DISPLAY from a desktop session, so GTK connects only to the server started
    // here.
    setenv("DISPLAY", servidor_->Tela().c_str(), 1);
    // Forces the X11 backend, so GTK does not go to a Wayland session even if one is reachable.
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus to wait for
    // The in-memory settings backend keeps GTK from reading or writing the user's stored settings.
    setenv("GSETTINGS_BACKEND", "memory", 1);
  }

  void SetUp() override {
    ASSERT_EQ(erro_, "") << "the GTK tests need an X server";
    // A null result means GTK could not open the display.
    ui_ = CriarInterfaceGtk();
    ASSERT_NE(ui_, nullptr) << "GTK could not open the display " << std::getenv("DISPLAY");
  }

  // The interface is destroyed and then pending events are drained, so the windows it closed are
  // gone before the next test looks for windows.
  void TearDown() override {
    if (!ui_) return;
    ui_.reset();
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }

  // inline lets these static members be defined inside the class, with no out-of-class definition.
  static inline std::unique_ptr<testes::ServidorX> servidor_;
  static inline std::string erro_;
  std::unique_ptr<Interface> ui_;
};

// GtkAllocation is GdkRectangle in GTK 3, so the allocation is returned as it is.
GdkRectangle Alocacao(GtkWidget* w) {
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  return a;
}

TEST_F(InterfaceGtkTeste, JanelaDeStatusSemMolduraCentralizadaComRotuloInteiro) {
  ui_->MostrarJanelaStatus(kRotulo);
  ui_->TrazerJanelaStatusAFrente();
  Capturar("status");

  GtkWidget* janela = JanelaStatus();
  ASSERT_NE(janela, nullptr);
  ASSERT_TRUE(gtk_widget_get_mapped(janela));
  EXPECT_FALSE(gtk_window_get_decorated(GTK_WINDOW(janela)));
  EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(GTK_WINDOW(janela)));
  EXPECT_TRUE(gtk_window_get_skip_pager_hint(GTK_WINDOW(janela)));
  EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(janela)));

  // Size of the real X window as well as GTK's idea of it.
  const GdkRectangle area = Alocacao(janela);
  // The status window has a fixed size of 312 by 54, checked both in GTK's allocation and on the X
  // window itself.
  EXPECT_EQ(area.width, 312);
  EXPECT_EQ(area.height, 54);
  GdkWindow* x = gtk_widget_get_window(janela);
  EXPECT_EQ(gdk_window_get_width(x), 312);
  EXPECT_EQ(gdk_window_get_height(x), 54);

  GdkRectangle monitor;
  gdk_monitor_get_geometry(gdk_display_get_monitor_at_window(gdk_window_get_display(x), x),
                           &monitor);
  int esquerda = 0, topo = 0;
  gdk_window_get_origin(x, &esquerda, &topo);
  // Centred within a tolerance of 1 pixel for odd leftovers: on a 1024-pixel-wide monitor, for
  // example, the left edge is (1024 - 312) / 2 = 356.
  EXPECT_NEAR(esquerda, monitor.x + (monitor.width - 312) / 2, 1);
  EXPECT_NEAR(topo, monitor.y + (monitor.height - 54) / 2, 1);

  GtkWidget* rotulo = AcharPorNome(janela, "Label1");
  ASSERT_NE(rotulo, nullptr);
  EXPECT_EQ(gtk_label_get_text(GTK_LABEL(rotulo)), kRotulo);
  const GdkRectangle r = Alocacao(rotulo);
  // The label sits at 78,21 and must end inside the 312 by 54 window.
  EXPECT_EQ(r.x, 78);
  EXPECT_EQ(r.y, 21);
  EXPECT_LE(r.x + r.width, 312);
  EXPECT_LE(r.y + r.height, 54);
  // The whole text is laid out inside the label's own space: nothing cut or elided.
  PangoLayout* texto = gtk_label_get_layout(GTK_LABEL(rotulo));
  EXPECT_FALSE(pango_layout_is_ellipsized(texto));
  int larguraTexto = 0, alturaTexto = 0;
  pango_layout_get_pixel_size(texto, &larguraTexto, &alturaTexto);
  EXPECT_LE(larguraTexto, r.width);
  EXPECT_LE(alturaTexto, r.height);
  // A lower bound on the text width, so that shrinking the font until it fits does not pass.
  EXPECT_GT(larguraTexto, 150) << "the font was shrunk more than needed";

  GtkWidget* imagem = AcharPorNome(janela, "Image2");
  ASSERT_NE(imagem, nullptr);
  const GdkRectangle i = Alocacao(imagem);
  // A 32 by 32 icon at 12,12, to the left of the label.
  EXPECT_EQ(i.x, 12);
  EXPECT_EQ(i.y, 12);
  EXPECT_EQ(i.width, 32);
  EXPECT_EQ(i.height, 32);
  const gchar* icone = nullptr;
  gtk_image_get_icon_name(GTK_IMAGE(imagem), &icone, nullptr);
  // The icon name is checked only when the server's icon theme has "printer", since a bare Xvfb
  // may have no such theme.
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), "printer")) {
    EXPECT_STREQ(icone, "printer");
    EXPECT_STREQ(gtk_window_get_icon_name(GTK_WINDOW(janela)), "printer");
  }

  // Painted before TrazerJanelaStatusAFrente returned: the label's area holds text,
  // darker than the window's background.
  GdkPixbuf* pixels = gdk_pixbuf_get_from_window(x, r.x, r.y, r.width, r.height);
  ASSERT_NE(pixels, nullptr);
  const int canais = gdk_pixbuf_get_n_channels(pixels);
  const int passo = gdk_pixbuf_get_rowstride(pixels);
  const guchar* p = gdk_pixbuf_get_pixels(pixels);
  int escuros = 0;
  for (int y = 0; y < r.height; ++y) {
    for (int c = 0; c < r.width; ++c) {
      const guchar* px = p + y * passo + c * canais;
      // A pixel counts as dark when the sum of its red, green and blue is below 300, that is,
      // below 100 on average.
      if (px[0] + px[1] + px[2] < 3 * 100) ++escuros;
    }
  }
  g_object_unref(pixels);
  // More than 50 dark pixels shows that text was drawn and not just the background.
  EXPECT_GT(escuros, 50);

  ui_->FecharJanelaStatus();
  // After FecharJanelaStatus the window no longer exists.
  EXPECT_EQ(JanelaStatus(), nullptr);
}

TEST_F(InterfaceGtkTeste, RotuloLongoDemaisNaoAlargaAJanela) {
  // Three copies of the label, far wider than the window's fixed 312 pixels.
  ui_->MostrarJanelaStatus(kRotulo + " " + kRotulo + " " + kRotulo);
  ui_->TrazerJanelaStatusAFrente();
  GtkWidget* janela = JanelaStatus();
  ASSERT_NE(janela, nullptr);
  EXPECT_EQ(Alocacao(janela).width, 312);
  EXPECT_EQ(Alocacao(janela).height, 54);
  const GdkRectangle r = Alocacao(AcharPorNome(janela, "Label1"));
  // The label is held inside the window rather than widening it.
  EXPECT_LE(r.x + r.width, 312);

  // Back to the usual label, the window shows it whole again.
  ui_->MostrarJanelaStatus(kRotulo);
  ui_->TrazerJanelaStatusAFrente();
  // After a label that did not fit, the usual label is laid out whole again, with no ellipsis left
  // over.
  EXPECT_FALSE(pango_layout_is_ellipsized(
      gtk_label_get_layout(GTK_LABEL(AcharPorNome(janela, "Label1")))));
  EXPECT_EQ(Alocacao(janela).width, 312);
}

// gtk_window_close asks the window to close, as its close button would; the request goes to the
// program's action and the window is kept open.
TEST_F(InterfaceGtkTeste, FecharPorForaChamaAAcaoDoProgramaEAJanelaFica) {
  ui_->MostrarJanelaStatus(kRotulo);
  ui_->TrazerJanelaStatusAFrente();
  int chamadas = 0;
  ui_->AoFecharJanelaStatus([&] { ++chamadas; });
  gtk_window_close(GTK_WINDOW(JanelaStatus()));
  // DoEvents processes the close request, so the action has run when it returns.
  ui_->DoEvents();
  EXPECT_EQ(chamadas, 1);
  EXPECT_NE(JanelaStatus(), nullptr);

  // The program's action may close the window from inside the close request.
  ui_->AoFecharJanelaStatus([&] {
    ++chamadas;
    // Closing the window from inside its own close request must work too.
    ui_->FecharJanelaStatus();
  });
  gtk_window_close(GTK_WINDOW(JanelaStatus()));
  ui_->DoEvents();
  EXPECT_EQ(chamadas, 2);
  EXPECT_EQ(JanelaStatus(), nullptr);
}

// The idle callback sets the flag and returns G_SOURCE_REMOVE, so it runs once; DoEvents must run
// sources that are already pending.
TEST_F(InterfaceGtkTeste, DoEventsRodaOQueEstaPendenteEVolta) {
  bool rodou = false;
  g_idle_add(
      [](gpointer dados) -> gboolean {
        *static_cast<bool*>(dados) = true;
        return G_SOURCE_REMOVE;
      },
      &rodou);
  ui_->DoEvents();
  EXPECT_TRUE(rodou);
  // With nothing pending, DoEvents must return rather than wait for events.
  ui_->DoEvents();  // nothing pending: returns at once
}

// Escape and closing the window answer vbCancel on a Retry/Cancel box and vbOK on an OK box;
// Icone::Nenhum gives GTK_MESSAGE_OTHER with no icon drawn.
TEST_F(InterfaceGtkTeste, CaixaDeMensagemRespondeComOBotaoEscolhido) {
  using B = std::vector<std::string>;
  struct Caso {
    Botoes botoes;
    Icone icone;
    Gesto gesto;
    const char* botao;
    int esperado;
    GtkMessageType tipo;
    B rotulos;
    const char* desenho;  // icon name drawn beside the text
  };
  const Caso casos[] = {
      {Botoes::RepetirCancelar, Icone::Critico, Gesto::Clicar, "Repetir", vbRetry,
       GTK_MESSAGE_ERROR, B{"Repetir", "Cancelar"}, "dialog-error"},
      {Botoes::RepetirCancelar, Icone::Exclamacao, Gesto::Clicar, "Cancelar", vbCancel,
       GTK_MESSAGE_WARNING, B{"Repetir", "Cancelar"}, "dialog-warning"},
      {Botoes::RepetirCancelar, Icone::Nenhum, Gesto::Escape, nullptr, vbCancel,
       GTK_MESSAGE_OTHER, B{"Repetir", "Cancelar"}, ""},
      {Botoes::RepetirCancelar, Icone::Informacao, Gesto::FecharJanela, nullptr, vbCancel,
       GTK_MESSAGE_INFO, B{"Repetir", "Cancelar"}, "dialog-information"},
      {Botoes::OK, Icone::Informacao, Gesto::Clicar, "OK", vbOK, GTK_MESSAGE_INFO, B{"OK"},
       "dialog-information"},
      {Botoes::OK, Icone::Critico, Gesto::Escape, nullptr, vbOK, GTK_MESSAGE_ERROR, B{"OK"},
       "dialog-error"},
      {Botoes::OK, Icone::Nenhum, Gesto::FecharJanela, nullptr, vbOK, GTK_MESSAGE_OTHER, B{"OK"},
       ""},
  };
  int n = 0;
  for (const auto& caso : casos) {
    SCOPED_TRACE("case " + std::to_string(n++));
    // The script is set up before MsgBox is called; afterwards it holds what it saw of the dialog:
    // whether it was shown, title, text, message type, button labels, icon and parent.
    Roteiro roteiro{caso.gesto, caso.botao};
    roteiro.captura = "caixa-sem-status";
    const int resposta = ui_->MsgBox("Impressora não responde.\r\nVerifique o cabo.",
                                     caso.icone, caso.botoes, "A T E N Ç Ã O");
    EXPECT_EQ(resposta, caso.esperado);
    ASSERT_TRUE(roteiro.vista);
    EXPECT_EQ(roteiro.titulo, "A T E N Ç Ã O");
    // The platform's "\r\n" reaches GTK as a single "\n".
    EXPECT_EQ(roteiro.texto, "Impressora não responde.\nVerifique o cabo.");
    EXPECT_EQ(roteiro.tipo, caso.tipo);
    EXPECT_EQ(roteiro.botoes, caso.rotulos);
    // An expected icon is checked only when none is expected or the theme has it, since the
    // server's theme may lack it.
    if (*caso.desenho == '\0' ||
        gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), caso.desenho)) {
      EXPECT_EQ(roteiro.icone, caso.desenho);
    }
    // With no status window shown, the box has no parent window.
    EXPECT_EQ(roteiro.pai, nullptr);
  }
}

TEST_F(InterfaceGtkTeste, CaixaFicaSobreAJanelaDeStatusETextoInvalidoNaoAQuebra) {
  ui_->MostrarJanelaStatus(kRotulo);
  ui_->TrazerJanelaStatusAFrente();
  Roteiro roteiro{Gesto::Clicar, "Repetir"};
  // Bytes from outside that are not UTF-8 are read as the Windows code page.
  const int resposta = ui_->MsgBox("Pre\xe7o inv\xe1lido", Icone::Exclamacao,
                                   Botoes::RepetirCancelar, "Aten\xe7\xe3o");
  EXPECT_EQ(resposta, vbRetry);
  ASSERT_TRUE(roteiro.vista);
  // With the status window shown, the box is made its child, so it stays above it.
  EXPECT_EQ(roteiro.pai, GTK_WINDOW(JanelaStatus()));
  // The converted text must be valid UTF-8, since GTK expects it.
  EXPECT_TRUE(g_utf8_validate(roteiro.texto.c_str(), -1, nullptr));
  EXPECT_EQ(roteiro.texto, "Preço inválido");
  EXPECT_EQ(roteiro.titulo, "Atenção");
}

TEST_F(InterfaceGtkTeste, ComTelaAEscolhaAutomaticaOuForcadaEGtk) {
  // The cast gives the initializer list the type const char*, which a bare nullptr beside string
  // literals could not.
  for (const char* valor : {static_cast<const char*>(nullptr), "gtk", "GTK"}) {
    SCOPED_TRACE(valor ? valor : "(ausente)");
    // nullptr leaves ZARVO_INTERFACE unset; with a display present, unset, "gtk" and "GTK" must
    // all open GTK boxes.
    testes::VariavelDeAmbiente escolha("ZARVO_INTERFACE", valor);
    auto escolhida = EscolherInterface();
    ASSERT_NE(escolhida, nullptr);
    Roteiro roteiro(Gesto::Clicar, "OK");
    EXPECT_EQ(escolhida->MsgBox("Pronto.", Icone::Informacao, Botoes::OK, "T"), vbOK);
    EXPECT_TRUE(roteiro.vista) << "the box did not open as a window";
  }
}

}  // namespace
}  // namespace plataforma

#else

// When GTK headers were absent at build time, this one test runs instead of the GTK suite and
// expects a GTK interface to be created; the message tells why that cannot happen.
TEST(InterfaceGtk, GtkPrecisaEstarNaCompilacao) {
  EXPECT_NE(plataforma::CriarInterfaceGtk(), nullptr)
      << "GTK 3 was not found at build time (libgtk-3-dev): the GTK interface is not built";
}

#endif
