// The drawing module (libzarvo-desenho.so): an ESC/P job drawn with cairo and pango as the
// paper would come out, for the preview printers, and the page printer's PDF surface.
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "plataforma/Desenho.h"
#include "plataforma/Modulos.h"

namespace plataforma {
namespace {

constexpr double kPontosPorUnidade = 72.0 / kUnidadesPorPolegada;
constexpr double kAlturaLinha = 72.0 / kLinhasPorPolegada;
// A dot-matrix character stands about ten points tall in its line of twelve; each run
// is then stretched or squeezed sideways to the width its pitch gives a character.
constexpr double kTamanhoFonte = 10;
constexpr char kFonte[] = "DejaVu Sans Mono, monospace";
// cairo's image surfaces stop at 32767 pixels a side.
constexpr double kMaiorLadoPng = 32000;
constexpr double kMenorResolucaoPng = 36;

struct Liberar {
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
  void operator()(cairo_t* p) const { cairo_destroy(p); }
  void operator()(cairo_font_options_t* p) const { cairo_font_options_destroy(p); }
  void operator()(PangoFontDescription* p) const { pango_font_description_free(p); }
  void operator()(PangoContext* p) const { g_object_unref(p); }
  void operator()(PangoLayout* p) const { g_object_unref(p); }
};
template <typename T>
using Ponteiro = std::unique_ptr<T, Liberar>;

cairo_status_t Acrescentar(void* destino, const unsigned char* dados, unsigned int tamanho) {
  static_cast<std::string*>(destino)->append(reinterpret_cast<const char*>(dados), tamanho);
  return CAIRO_STATUS_SUCCESS;
}

// cairo gives every page a transparency group, though nothing drawn here is transparent.
// CUPS's pdftopdf turns each page into a form that keeps the group, and Ghostscript then
// renders a grouped form as a picture: a PostScript printer would get a bitmap of the
// receipt instead of its text. The group is blanked out with spaces of the same length,
// so that every offset of the file's cross-reference table stays true. A cairo that
// writes its page dictionaries compressed leaves nothing to find, and the file as it was.
void SemGrupoDeTransparencia(std::string& pdf) {
  static constexpr std::string_view kGrupo =
      "/Group <<\n      /Type /Group\n      /S /Transparency\n      /I true\n      /CS /DeviceRGB\n   >>";
  for (size_t p = 0; (p = pdf.find(kGrupo, p)) != std::string::npos; p += kGrupo.size())
    pdf.replace(p, kGrupo.size(), kGrupo.size(), ' ');
}

const PaginaEscp& Pagina(const DocumentoEscp& d, size_t indice) {
  static const PaginaEscp vazia;
  return indice < d.paginas.size() ? d.paginas[indice] : vazia;
}

size_t TotalPaginas(const DocumentoEscp& d) { return std::max<size_t>(d.paginas.size(), 1); }

DimensoesPagina MedirPagina(const DocumentoEscp& d, size_t indice);

// The text of the runs, laid out once with the same face and reused run after run.
class Letreiro {
 public:
  Letreiro() {
    contexto_.reset(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    // One point of the font is one unit of the drawing, whatever the screen's resolution.
    pango_cairo_context_set_resolution(contexto_.get(), 72);
    // Positions rounded or hinted to the pixels of a picture would drift by whole
    // columns across a 130-column line.
    Ponteiro<cairo_font_options_t> opcoes(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(opcoes.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opcoes.get(), CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(contexto_.get(), opcoes.get());
    pango_context_set_round_glyph_positions(contexto_.get(), FALSE);
    layout_.reset(pango_layout_new(contexto_.get()));
    Ponteiro<PangoFontDescription> fonte(pango_font_description_from_string(kFonte));
    pango_font_description_set_size(fonte.get(), static_cast<gint>(kTamanhoFonte * PANGO_SCALE));
    pango_layout_set_font_description(layout_.get(), fonte.get());

    pango_layout_set_text(layout_.get(), "0", -1);
    PangoRectangle logico;
    pango_layout_get_extents(layout_.get(), nullptr, &logico);
    avanco_ = std::max(1.0, static_cast<double>(logico.width) / PANGO_SCALE);
    acimaDaLinha_ = (kAlturaLinha - static_cast<double>(logico.height) / PANGO_SCALE) / 2;
  }

  void Desenhar(cairo_t* cr, const TrechoEscp& t, double x, double y) {
    cairo_save(cr);
    cairo_translate(cr, x, y + acimaDaLinha_);
    cairo_scale(cr, t.largura * kPontosPorUnidade / avanco_, 1);
    pango_layout_set_text(layout_.get(), t.texto.data(), static_cast<int>(t.texto.size()));
    pango_cairo_show_layout(cr, layout_.get());
    cairo_restore(cr);
  }

 private:
  Ponteiro<PangoContext> contexto_;
  Ponteiro<PangoLayout> layout_;
  double avanco_ = 1;        // of one character of the face at its size, points
  double acimaDaLinha_ = 0;  // room above the text that centres it in its line
};

void DesenharPagina(cairo_t* cr, Letreiro& letreiro, const DocumentoEscp& d, size_t indice) {
  const DimensoesPagina m = MedirPagina(d, indice);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const TrechoEscp& t : Pagina(d, indice).trechos)
    letreiro.Desenhar(cr, t, m.margemEsquerda + t.posicao * kPontosPorUnidade, m.margemSuperior + t.linha * kAlturaLinha);
}

bool Concluido(cairo_t* cr, cairo_surface_t* superficie) {
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS && cairo_surface_status(superficie) == CAIRO_STATUS_SUCCESS;
}

DimensoesPagina MedirPagina(const DocumentoEscp& d, size_t indice) {
  const PaginaEscp& p = Pagina(d, indice);
  DimensoesPagina m;
  if (d.papel == PapelEscp::Formulario) {
    const int largura = std::max(kColunasFormulario * kLarguraCondensada, d.LarguraUsada());
    m.margemEsquerda = kMargemFormularioPontos;
    m.largura = 2 * kMargemFormularioPontos + largura * kPontosPorUnidade;
    m.altura = std::max(d.linhasPorPagina, p.linhas) * kAlturaLinha;
  } else {
    // A roll that printed nothing is shown as a short piece of a 40-column roll.
    const int largura = d.LarguraUsada() > 0 ? d.LarguraUsada() : 40 * kLarguraPica;
    m.margemEsquerda = m.margemSuperior = kMargemBobinaPontos;
    m.largura = 2 * kMargemBobinaPontos + largura * kPontosPorUnidade;
    m.altura = 2 * kMargemBobinaPontos + std::max(p.linhas, 1) * kAlturaLinha;
  }
  return m;
}

// A PDF of the document's pages, its first page `largura` × `altura` points;
// `desenhar(superficie, cr, letreiro, i)` draws page i. Nothing when cairo failed.
template <typename Desenhar>
bool EscreverPdf(const DocumentoEscp& d, double largura, double altura, std::string& saida, Desenhar desenhar) {
  saida.clear();
  std::string pdf;
  Ponteiro<cairo_surface_t> superficie(cairo_pdf_surface_create_for_stream(Acrescentar, &pdf, largura, altura));
  cairo_pdf_surface_set_metadata(superficie.get(), CAIRO_PDF_METADATA_CREATOR, "Zarvo");
  Ponteiro<cairo_t> cr(cairo_create(superficie.get()));
  Letreiro letreiro;
  for (size_t i = 0; i < TotalPaginas(d); ++i) {
    desenhar(superficie.get(), cr.get(), letreiro, i);
    cairo_show_page(cr.get());
  }
  const bool desenhou = cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
  cr.reset();
  cairo_surface_finish(superficie.get());
  if (!desenhou || cairo_surface_status(superficie.get()) != CAIRO_STATUS_SUCCESS) return false;
  saida = std::move(pdf);
  return true;
}

bool DesenharPdf(const DocumentoEscp& d, std::string& saida) {
  const DimensoesPagina primeira = MedirPagina(d, 0);
  // Each page has the size of its own form or strip.
  return EscreverPdf(d, primeira.largura, primeira.altura, saida,
                     [&](cairo_surface_t* superficie, cairo_t* cr, Letreiro& letreiro, size_t i) {
                       if (i > 0) {
                         const DimensoesPagina m = MedirPagina(d, i);
                         cairo_pdf_surface_set_size(superficie, m.largura, m.altura);
                       }
                       DesenharPagina(cr, letreiro, d, i);
                     });
}

bool DesenharPdfNaFolha(const DocumentoEscp& d, double largura, double altura, std::string& saida) {
  saida.clear();
  if (!(largura > 2 * kMargemFolhaPontos) || !(altura > 2 * kMargemFolhaPontos)) return false;
  const double livreLargura = largura - 2 * kMargemFolhaPontos, livreAltura = altura - 2 * kMargemFolhaPontos;
  const bool escreveu =
      EscreverPdf(d, largura, altura, saida, [&](cairo_surface_t*, cairo_t* cr, Letreiro& letreiro, size_t i) {
        const DimensoesPagina m = MedirPagina(d, i);
        // Smaller only as much as needed, never larger: the form keeps its own size when it fits.
        const double escala = std::min({1.0, livreLargura / m.largura, livreAltura / m.altura});
        cairo_save(cr);
        cairo_translate(cr, kMargemFolhaPontos + (livreLargura - m.largura * escala) / 2, kMargemFolhaPontos);
        cairo_scale(cr, escala, escala);
        DesenharPagina(cr, letreiro, d, i);
        cairo_restore(cr);
      });
  if (escreveu) SemGrupoDeTransparencia(saida);
  return escreveu;
}

bool DesenharPng(const DocumentoEscp& d, std::string& saida) {
  saida.clear();
  double largura = 0, altura = 0;
  for (size_t i = 0; i < TotalPaginas(d); ++i) {
    const DimensoesPagina m = MedirPagina(d, i);
    largura = std::max(largura, m.largura);
    altura += m.altura;
  }
  const double resolucao = std::min({kResolucaoPng, kMaiorLadoPng * 72 / altura, kMaiorLadoPng * 72 / largura});
  if (resolucao < kMenorResolucaoPng) return false;
  const double escala = resolucao / 72;
  Ponteiro<cairo_surface_t> superficie(cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(largura * escala)), static_cast<int>(std::ceil(altura * escala))));
  Ponteiro<cairo_t> cr(cairo_create(superficie.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_scale(cr.get(), escala, escala);

  Letreiro letreiro;
  double topo = 0;
  for (size_t i = 0; i < TotalPaginas(d); ++i) {
    if (i > 0) {
      // Where the paper was torn at the perforation or cut.
      const double tracos[] = {4, 3};
      cairo_save(cr.get());
      cairo_set_source_rgb(cr.get(), 0.6, 0.6, 0.6);
      cairo_set_line_width(cr.get(), 0.5);
      cairo_set_dash(cr.get(), tracos, 2, 0);
      cairo_move_to(cr.get(), 0, topo);
      cairo_line_to(cr.get(), largura, topo);
      cairo_stroke(cr.get());
      cairo_restore(cr.get());
    }
    cairo_save(cr.get());
    cairo_translate(cr.get(), 0, topo);
    DesenharPagina(cr.get(), letreiro, d, i);
    cairo_restore(cr.get());
    topo += MedirPagina(d, i).altura;
  }
  cairo_surface_flush(superficie.get());
  if (!Concluido(cr.get(), superficie.get())) return false;
  std::string png;
  if (cairo_surface_write_to_png_stream(superficie.get(), Acrescentar, &png) != CAIRO_STATUS_SUCCESS) return false;
  saida = std::move(png);
  return true;
}

// The page printer's PDF, drawn text by text with cairo's own text calls.
class SuperficieCairo final : public SuperficiePdf {
 public:
  SuperficieCairo(double largura, double altura, std::string_view titulo) {
    superficie_.reset(cairo_pdf_surface_create_for_stream(Acrescentar, &pdf_, largura, altura));
    const std::string tituloPdf(titulo);
    cairo_pdf_surface_set_metadata(superficie_.get(), CAIRO_PDF_METADATA_TITLE, tituloPdf.c_str());
    cairo_pdf_surface_set_metadata(superficie_.get(), CAIRO_PDF_METADATA_CREATOR, "Zarvo");
    contexto_.reset(cairo_create(superficie_.get()));
  }

  void Fonte(double pontos, bool negrito) override {
    cairo_select_font_face(contexto_.get(), "monospace", CAIRO_FONT_SLANT_NORMAL,
                           negrito ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(contexto_.get(), pontos);
  }
  double AlturaLinha() const override { return Medidas().height; }
  double Ascendente() const override { return Medidas().ascent; }
  double Avanco(std::string_view texto) const override {
    const std::string t(texto);
    cairo_text_extents_t medidas;
    cairo_text_extents(contexto_.get(), t.c_str(), &medidas);
    return medidas.x_advance;
  }
  void Escrever(double x, double y, std::string_view texto) override {
    const std::string t(texto);
    cairo_move_to(contexto_.get(), x, y);
    cairo_show_text(contexto_.get(), t.c_str());
  }
  void NovaPagina() override { cairo_show_page(contexto_.get()); }
  bool Terminar(std::string& pdf) override {
    // Finishing emits the last page unless it is blank, so a page begun just before the
    // end adds no empty sheet; a document with nothing drawn still has its one page.
    const bool desenhou = cairo_status(contexto_.get()) == CAIRO_STATUS_SUCCESS;
    contexto_.reset();
    cairo_surface_finish(superficie_.get());
    const bool terminou = desenhou && cairo_surface_status(superficie_.get()) == CAIRO_STATUS_SUCCESS;
    superficie_.reset();
    SemGrupoDeTransparencia(pdf_);
    pdf = std::move(pdf_);
    return terminou;
  }

 private:
  cairo_font_extents_t Medidas() const {
    cairo_font_extents_t medidas;
    cairo_font_extents(contexto_.get(), &medidas);
    return medidas;
  }

  std::string pdf_;  // cairo writes here
  Ponteiro<cairo_surface_t> superficie_;
  Ponteiro<cairo_t> contexto_;
};

std::unique_ptr<SuperficiePdf> CriarSuperficie(double largura, double altura, std::string_view titulo) {
  return std::make_unique<SuperficieCairo>(largura, altura, titulo);
}

}  // namespace

}  // namespace plataforma

ZARVO_VERSAO_MODULO(plataforma::FuncoesDesenho);
ZARVO_ENTRADA_MODULO const plataforma::FuncoesDesenho zarvo_modulo_desenho{
    plataforma::MedirPagina, plataforma::DesenharPdf, plataforma::DesenharPng, plataforma::CriarSuperficie,
    plataforma::DesenharPdfNaFolha};
