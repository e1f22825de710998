// The GTK module (libzarvo-gtk.so): the status window and message boxes on a desktop,
// loaded only when the program shows them there.
#include <gtk/gtk.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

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

// The drawn pages, as a picture no wider than `largura` pixels: a form drawn for paper is
// wider than many screens, and the clerk reads it down the page without scrolling across.
GdkPixbuf* ImagemDaTela(const std::string& png, int largura) {
  GdkPixbufLoader* leitor = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!leitor) return nullptr;
  const bool lida = gdk_pixbuf_loader_write(leitor, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
  const bool fechada = gdk_pixbuf_loader_close(leitor, nullptr);
  GdkPixbuf* imagem = lida && fechada ? gdk_pixbuf_loader_get_pixbuf(leitor) : nullptr;
  if (imagem) {
    const int w = gdk_pixbuf_get_width(imagem), h = gdk_pixbuf_get_height(imagem);
    if (w > largura && largura > 0)
      imagem = gdk_pixbuf_scale_simple(imagem, largura, std::max(1, static_cast<int>(static_cast<gint64>(h) * largura / w)),
                                       GDK_INTERP_BILINEAR);
    else
      g_object_ref(imagem);
  }
  g_object_unref(leitor);
  return imagem;
}

// The screen printer's window while it is open: what the clerk chose, and the loop that
// waits for it.
struct EstadoTela {
  GMainLoop* laco = nullptr;
  GtkWidget* escolha = nullptr;
  std::optional<std::string> impressora;
};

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

  std::optional<std::string> MostrarNaTela(const std::string& titulo, const std::string& png,
                                           const std::vector<std::string>& impressoras) override {
    GdkRectangle area{0, 0, 1024, 768};
    GdkDisplay* tela = gdk_display_get_default();
    if (GdkMonitor* monitor = tela ? gdk_display_get_primary_monitor(tela) : nullptr) gdk_monitor_get_workarea(monitor, &area);
    else if (tela && gdk_display_get_n_monitors(tela) > 0) gdk_monitor_get_workarea(gdk_display_get_monitor(tela, 0), &area);
    // Room for the scroll bar and the window's borders beside the picture.
    const int larguraImagem = area.width * 9 / 10 - 40;
    GdkPixbuf* imagem = ImagemDaTela(png, larguraImagem);

    Widget janela(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    GtkWindow* w = GTK_WINDOW(janela.get());
    gtk_widget_set_name(janela.get(), "Tela");
    gtk_window_set_title(w, TextoParaGtk(titulo.empty() ? "Comprovante" : titulo).c_str());
    gtk_window_set_modal(w, TRUE);
    gtk_window_set_position(w, GTK_WIN_POS_CENTER);
    const int larguraJanela = imagem ? gdk_pixbuf_get_width(imagem) + 40 : 480;
    const int alturaJanela = imagem ? std::min(gdk_pixbuf_get_height(imagem) + 80, area.height * 9 / 10) : 200;
    gtk_window_set_default_size(w, larguraJanela, alturaJanela);
    if (const char* icone = NomeIconeImpressora()) gtk_window_set_icon_name(w, icone);

    GtkWidget* coluna = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_container_add(GTK_CONTAINER(w), coluna);
    GtkWidget* rolagem = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_widget_set_name(rolagem, "Paginas");
    gtk_widget_set_vexpand(rolagem, TRUE);
    gtk_box_pack_start(GTK_BOX(coluna), rolagem, TRUE, TRUE, 0);
    GtkWidget* figura = imagem ? gtk_image_new_from_pixbuf(imagem) : gtk_label_new("O comprovante não pôde ser mostrado.");
    if (imagem) g_object_unref(imagem);  // the image widget holds its own reference
    gtk_widget_set_name(figura, "Comprovante");
    gtk_widget_set_halign(figura, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(figura, GTK_ALIGN_START);
    gtk_container_add(GTK_CONTAINER(rolagem), figura);

    GtkWidget* linha = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(linha), 6);
    gtk_box_pack_end(GTK_BOX(coluna), linha, FALSE, FALSE, 0);
    GtkWidget* rotulo = gtk_label_new(impressoras.empty() ? "Nenhuma impressora configurada nesta estação." : "Imprimir em:");
    gtk_box_pack_start(GTK_BOX(linha), rotulo, FALSE, FALSE, 0);
    EstadoTela estado;
    estado.laco = g_main_loop_new(nullptr, FALSE);
    estado.escolha = gtk_combo_box_text_new();
    gtk_widget_set_name(estado.escolha, "Impressoras");
    for (const std::string& nome : impressoras)
      gtk_combo_box_text_append(GTK_COMBO_BOX_TEXT(estado.escolha), nome.c_str(), TextoParaGtk(nome).c_str());
    if (!impressoras.empty()) gtk_combo_box_set_active(GTK_COMBO_BOX(estado.escolha), 0);
    gtk_widget_set_sensitive(estado.escolha, !impressoras.empty());
    gtk_box_pack_start(GTK_BOX(linha), estado.escolha, TRUE, TRUE, 0);
    GtkWidget* fechar = gtk_button_new_with_label("Fechar");
    gtk_widget_set_name(fechar, "Fechar");
    gtk_box_pack_end(GTK_BOX(linha), fechar, FALSE, FALSE, 0);
    GtkWidget* imprimir = gtk_button_new_with_label("Imprimir");
    gtk_widget_set_name(imprimir, "Imprimir");
    gtk_widget_set_sensitive(imprimir, !impressoras.empty());
    gtk_box_pack_end(GTK_BOX(linha), imprimir, FALSE, FALSE, 0);
    gtk_widget_set_can_default(imprimir, TRUE);
    gtk_window_set_default(w, imprimir);

    g_signal_connect(imprimir, "clicked", G_CALLBACK(AoImprimirNaTela), &estado);
    g_signal_connect(fechar, "clicked", G_CALLBACK(AoFecharNaTela), &estado);
    g_signal_connect(w, "delete-event", G_CALLBACK(AoFecharTela), &estado);
    g_signal_connect(w, "key-press-event", G_CALLBACK(AoTeclarNaTela), &estado);

    // The status window would sit over the pages; it comes back once the window closes.
    const bool comStatus = janela_ && gtk_widget_get_visible(janela_.get());
    if (comStatus) gtk_widget_hide(janela_.get());
    gtk_widget_show_all(janela.get());
    gtk_widget_grab_focus(imprimir);
    g_main_loop_run(estado.laco);
    g_main_loop_unref(estado.laco);
    janela.reset();
    if (comStatus) gtk_widget_show_all(janela_.get());
    DoEvents();
    return estado.impressora;
  }

 private:
  static void AoImprimirNaTela(GtkButton*, gpointer dados) {
    auto* estado = static_cast<EstadoTela*>(dados);
    const gchar* id = gtk_combo_box_get_active_id(GTK_COMBO_BOX(estado->escolha));
    if (!id) return;
    estado->impressora = id;
    g_main_loop_quit(estado->laco);
  }

  static void AoFecharNaTela(GtkButton*, gpointer dados) { g_main_loop_quit(static_cast<EstadoTela*>(dados)->laco); }

  static gboolean AoFecharTela(GtkWidget*, GdkEvent*, gpointer dados) {
    g_main_loop_quit(static_cast<EstadoTela*>(dados)->laco);
    return TRUE;  // destroyed when the loop has ended
  }

  static gboolean AoTeclarNaTela(GtkWidget*, GdkEventKey* tecla, gpointer dados) {
    if (tecla->keyval != GDK_KEY_Escape) return FALSE;
    g_main_loop_quit(static_cast<EstadoTela*>(dados)->laco);
    return TRUE;
  }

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
