// The GTK module (libzarvo-gtk.so): the status window and message boxes on a desktop,
// loaded only when the program shows them there.
#include <gtk/gtk.h>

#include <initializer_list>

#include "plataforma/InterfaceGtk.h"
#include "plataforma/Modulos.h"
#include "plataforma/Texto.h"

namespace plataforma {
namespace {

// The status window's geometry, in pixels.
constexpr int kLargura = 312;
constexpr int kAltura = 54;
constexpr int kIconeX = 12;
constexpr int kIconeY = 12;
constexpr int kIconeLado = 32;
constexpr int kRotuloX = 78;
constexpr int kRotuloY = 21;
constexpr int kMargemDireita = 6;

// The smallest font the label is shrunk to; below it the text is cut with an ellipsis.
constexpr double kMenorFonte = 6.0;

// Answer id of the "Repetir" button; GTK leaves the positive ids to the application.
constexpr int kRespostaRepetir = vbRetry;

struct DestruirWidget {
  void operator()(GtkWidget* w) const { gtk_widget_destroy(w); }
};
using Widget = std::unique_ptr<GtkWidget, DestruirWidget>;

struct SoltarAtributos {
  void operator()(PangoAttrList* a) const { pango_attr_list_unref(a); }
};
using Atributos = std::unique_ptr<PangoAttrList, SoltarAtributos>;

// GTK refuses text that is not UTF-8, and messages may carry bytes read from the
// Windows side (settings and text files in its code page): a byte that does not start
// a valid UTF-8 sequence is read as Windows-1252. Line breaks come as CR LF.
std::string TextoParaGtk(const std::string& texto) {
  std::string saida;
  const char* p = texto.data();
  const char* fim = p + texto.size();
  while (p < fim) {
    const char* valido = p;
    g_utf8_validate(p, fim - p, &valido);
    saida.append(p, valido);
    if (valido == fim) break;
    const auto byte = static_cast<unsigned char>(*valido);
    saida += byte == 0 ? std::string(" ") : CodificarUtf8(CaractereWindows1252(byte));
    p = valido + 1;
  }
  std::string linhas;
  for (size_t i = 0; i < saida.size(); ++i) {
    if (saida[i] == '\r') {
      if (i + 1 < saida.size() && saida[i + 1] == '\n') ++i;
      linhas += '\n';
    } else {
      linhas += saida[i];
    }
  }
  return linhas;
}

const char* NomeIconeImpressora() {
  GtkIconTheme* tema = gtk_icon_theme_get_default();
  for (const char* nome : {"printer", "printer-symbolic", "document-print",
                           "document-print-symbolic"}) {
    if (gtk_icon_theme_has_icon(tema, nome)) return nome;
  }
  return nullptr;
}

const char* NomeIconeDaCaixa(Icone icone) {
  switch (icone) {
    case Icone::Critico: return "dialog-error";
    case Icone::Exclamacao: return "dialog-warning";
    case Icone::Informacao: return "dialog-information";
    case Icone::Nenhum: break;
  }
  return nullptr;
}

// GTK 3 message boxes no longer draw their type's icon; the platform's boxes did, and
// the icon is how a user tells an error from a notice at a glance.
void MostrarIconeDaCaixa(GtkWidget* caixa, Icone icone, GtkMessageType tipo) {
  const char* nome = NomeIconeDaCaixa(icone);
  if (!nome || !gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), nome)) return;
  GtkWidget* imagem = gtk_image_new_from_icon_name(nome, GTK_ICON_SIZE_DIALOG);
  gtk_widget_set_valign(imagem, GTK_ALIGN_START);
  gtk_widget_show(imagem);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(caixa), imagem);
  G_GNUC_END_IGNORE_DEPRECATIONS
  // Setting an image turns the box into the "other" type; the type is what
  // accessibility tools announce, so it is given back.
  g_object_set(caixa, "message-type", tipo, nullptr);
}

GtkMessageType TipoDaCaixa(Icone icone) {
  switch (icone) {
    case Icone::Critico: return GTK_MESSAGE_ERROR;
    case Icone::Exclamacao: return GTK_MESSAGE_WARNING;
    case Icone::Informacao: return GTK_MESSAGE_INFO;
    case Icone::Nenhum: break;
  }
  return GTK_MESSAGE_OTHER;
}

struct SoltarObjeto {
  void operator()(gpointer o) const { g_object_unref(o); }
};
using Layout = std::unique_ptr<PangoLayout, SoltarObjeto>;

double TamanhoPadraoEmPontos(PangoLayout* layout) {
  const PangoFontDescription* fonte =
      pango_context_get_font_description(pango_layout_get_context(layout));
  const double tamanho = fonte ? pango_font_description_get_size(fonte) : 0;
  if (tamanho <= 0) return 10.0;
  const double emUnidades = tamanho / PANGO_SCALE;
  // An absolute size is in device pixels; X11 fonts assume 96 pixels an inch.
  return pango_font_description_get_size_is_absolute(fonte) ? emUnidades * 72.0 / 96.0
                                                            : emUnidades;
}

Atributos TamanhoEmPontos(double pontos) {
  Atributos atributos(pango_attr_list_new());
  pango_attr_list_insert(atributos.get(),
                         pango_attr_size_new(static_cast<int>(pontos * PANGO_SCALE)));
  return atributos;
}

bool Cabe(PangoLayout* layout, const PangoAttrList* atributos, int largura, int altura) {
  pango_layout_set_attributes(layout, const_cast<PangoAttrList*>(atributos));
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  return w <= largura && h <= altura;
}

// The theme's font is usually too wide for the window, and a label that does not fit
// would stretch it: the label takes the largest size, in half points, that fits the
// space right of the icon, so the window keeps its size and the whole text shows.
// The text is measured on a layout of its own, because the label caches its size
// until it has been shown.
void AjustarFonte(GtkWidget* rotulo) {
  const int largura = kLargura - kRotuloX - kMargemDireita;
  const int altura = kAltura - kRotuloY;
  Layout layout(gtk_widget_create_pango_layout(rotulo, gtk_label_get_text(GTK_LABEL(rotulo))));
  gtk_label_set_ellipsize(GTK_LABEL(rotulo), PANGO_ELLIPSIZE_NONE);
  gtk_label_set_max_width_chars(GTK_LABEL(rotulo), -1);
  gtk_widget_set_size_request(rotulo, -1, -1);
  if (Cabe(layout.get(), nullptr, largura, altura)) {
    gtk_label_set_attributes(GTK_LABEL(rotulo), nullptr);
    return;
  }
  for (double pontos = TamanhoPadraoEmPontos(layout.get()) - 0.5; pontos >= kMenorFonte;
       pontos -= 0.5) {
    Atributos atributos = TamanhoEmPontos(pontos);
    if (Cabe(layout.get(), atributos.get(), largura, altura)) {
      gtk_label_set_attributes(GTK_LABEL(rotulo), atributos.get());
      return;
    }
  }
  gtk_label_set_attributes(GTK_LABEL(rotulo), TamanhoEmPontos(kMenorFonte).get());
  // Cut at the window's edge: the size request sets the width and the tiny maximum
  // keeps the label from asking for the whole text's width.
  gtk_label_set_ellipsize(GTK_LABEL(rotulo), PANGO_ELLIPSIZE_END);
  gtk_label_set_max_width_chars(GTK_LABEL(rotulo), 1);
  gtk_widget_set_size_request(rotulo, largura, -1);
}

class InterfaceGtk : public Interface {
 public:
  ~InterfaceGtk() override { FecharJanelaStatus(); }

  void MostrarJanelaStatus(const std::string& rotulo) override {
    if (!janela_) CriarJanela();
    gtk_label_set_text(GTK_LABEL(rotulo_), TextoParaGtk(rotulo).c_str());
    AjustarFonte(rotulo_);
    gtk_widget_show_all(janela_.get());
    DoEvents();
  }

  void TrazerJanelaStatusAFrente() override {
    if (!janela_) return;
    desenhada_ = false;
    gtk_window_present(GTK_WINDOW(janela_.get()));
    gtk_widget_queue_draw(janela_.get());
    // The window is painted by the main loop; run it until the paint happened, with a
    // bound for a window that cannot be seen (and so is never painted).
    const gint64 limite = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
    while (!desenhada_ && g_get_monotonic_time() < limite) {
      if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    }
  }

  void FecharJanelaStatus() override {
    janela_.reset();
    rotulo_ = nullptr;
  }

  int MsgBox(const std::string& texto, Icone icone, Botoes botoes,
             const std::string& titulo) override {
    GtkWindow* pai = janela_ && gtk_widget_get_visible(janela_.get())
                         ? GTK_WINDOW(janela_.get())
                         : nullptr;
    Widget caixa(gtk_message_dialog_new(pai, GTK_DIALOG_MODAL, TipoDaCaixa(icone),
                                        GTK_BUTTONS_NONE, "%s", TextoParaGtk(texto).c_str()));
    gtk_window_set_title(GTK_WINDOW(caixa.get()), TextoParaGtk(titulo).c_str());
    MostrarIconeDaCaixa(caixa.get(), icone, TipoDaCaixa(icone));
    if (!pai) gtk_window_set_position(GTK_WINDOW(caixa.get()), GTK_WIN_POS_CENTER);
    GtkDialog* dialogo = GTK_DIALOG(caixa.get());
    if (botoes == Botoes::OK) {
      gtk_dialog_add_button(dialogo, "OK", GTK_RESPONSE_OK);
      gtk_dialog_set_default_response(dialogo, GTK_RESPONSE_OK);
    } else {
      gtk_dialog_add_button(dialogo, "Repetir", kRespostaRepetir);
      gtk_dialog_add_button(dialogo, "Cancelar", GTK_RESPONSE_CANCEL);
      gtk_dialog_set_default_response(dialogo, kRespostaRepetir);
    }
    const int resposta = gtk_dialog_run(dialogo);
    // Escape and the window's close answer as the box's way out: Cancel, or OK when
    // OK is the only button.
    if (botoes == Botoes::OK) return vbOK;
    return resposta == kRespostaRepetir ? vbRetry : vbCancel;
  }

  void DoEvents() override {
    // Bounded, so that a source that is always ready cannot keep the caller here.
    for (int i = 0; i < 1000 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
  }

  bool Grafica() const override { return true; }

 private:
  void CriarJanela() {
    janela_.reset(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    GtkWindow* janela = GTK_WINDOW(janela_.get());
    gtk_widget_set_name(janela_.get(), "Impressao");
    gtk_window_set_decorated(janela, FALSE);
    gtk_window_set_resizable(janela, FALSE);
    gtk_window_set_skip_taskbar_hint(janela, TRUE);
    gtk_window_set_skip_pager_hint(janela, TRUE);
    gtk_window_set_position(janela, GTK_WIN_POS_CENTER);
    gtk_window_set_default_size(janela, kLargura, kAltura);

    GtkWidget* area = gtk_fixed_new();
    gtk_widget_set_size_request(area, kLargura, kAltura);
    gtk_container_add(GTK_CONTAINER(janela), area);

    const char* icone = NomeIconeImpressora();
    GtkWidget* imagem = icone ? gtk_image_new_from_icon_name(icone, GTK_ICON_SIZE_DND)
                              : gtk_image_new();
    gtk_image_set_pixel_size(GTK_IMAGE(imagem), kIconeLado);
    gtk_widget_set_size_request(imagem, kIconeLado, kIconeLado);
    gtk_widget_set_name(imagem, "Image2");
    gtk_fixed_put(GTK_FIXED(area), imagem, kIconeX, kIconeY);
    if (icone) gtk_window_set_icon_name(janela, icone);

    rotulo_ = gtk_label_new("");
    gtk_widget_set_name(rotulo_, "Label1");
    gtk_label_set_xalign(GTK_LABEL(rotulo_), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(rotulo_), 0.0f);
    gtk_fixed_put(GTK_FIXED(area), rotulo_, kRotuloX, kRotuloY);

    g_signal_connect(janela, "delete-event", G_CALLBACK(AoPedirFechamento), this);
    g_signal_connect_after(janela, "draw", G_CALLBACK(AoDesenhar), this);
  }

  static gboolean AoPedirFechamento(GtkWidget*, GdkEvent*, gpointer dados) {
    auto* eu = static_cast<InterfaceGtk*>(dados);
    if (eu->aoFecharStatus_) eu->aoFecharStatus_();
    return TRUE;  // the window goes only through FecharJanelaStatus
  }

  static gboolean AoDesenhar(GtkWidget*, cairo_t*, gpointer dados) {
    static_cast<InterfaceGtk*>(dados)->desenhada_ = true;
    return FALSE;
  }

  Widget janela_;
  GtkWidget* rotulo_ = nullptr;  // owned by the window
  bool desenhada_ = false;
};

// Null when no display can be opened.
std::unique_ptr<Interface> Criar() {
  // GTK would otherwise switch the whole process to the user's locale, and the
  // program's number and date handling relies on the C locale.
  static const bool semLocale = (gtk_disable_setlocale(), true);
  (void)semLocale;
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  return std::make_unique<InterfaceGtk>();
}

}  // namespace

}  // namespace plataforma

ZARVO_VERSAO_MODULO(plataforma::FuncoesGtk);
ZARVO_ENTRADA_MODULO const plataforma::FuncoesGtk zarvo_modulo_gtk{plataforma::Criar};
