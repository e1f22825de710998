#include "plataforma/ImpressoraPagina.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

namespace plataforma {
namespace {

constexpr double Pontos(int32_t twips) { return static_cast<double>(twips) / kTwipsPorPonto; }
int32_t Twips(double pontos) { return static_cast<int32_t>(std::lround(pontos * kTwipsPorPonto)); }

cairo_status_t Acrescentar(void* destino, const unsigned char* dados, unsigned int tamanho) {
  static_cast<std::string*>(destino)->append(reinterpret_cast<const char*>(dados), tamanho);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void ImpressoraPagina::DestroiSuperficie::operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
void ImpressoraPagina::DestroiContexto::operator()(cairo_t* c) const { cairo_destroy(c); }

ImpressoraPagina::ImpressoraPagina(std::unique_ptr<TrabalhoImpressao> trabalho, std::string_view titulo)
    : trabalho_(std::move(trabalho)) {
  superficie_.reset(cairo_pdf_surface_create_for_stream(Acrescentar, &pdf_, Pontos(kLarguraFolhaTwips),
                                                        Pontos(kAlturaFolhaTwips)));
  const std::string tituloPdf(titulo);
  cairo_pdf_surface_set_metadata(superficie_.get(), CAIRO_PDF_METADATA_TITLE, tituloPdf.c_str());
  cairo_pdf_surface_set_metadata(superficie_.get(), CAIRO_PDF_METADATA_CREATOR, "Zarvo");
  contexto_.reset(cairo_create(superficie_.get()));
  AplicarFonte();
}

ImpressoraPagina::~ImpressoraPagina() = default;

void ImpressoraPagina::AplicarFonte() {
  if (!Ativa()) return;
  cairo_select_font_face(contexto_.get(), "monospace", CAIRO_FONT_SLANT_NORMAL,
                         negrito_ ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(contexto_.get(), tamanho_);
}

void ImpressoraPagina::FontSize(double pontos) {
  // A size of zero or less would make every later text invisible and every line empty.
  if (!(pontos > 0)) return;
  tamanho_ = pontos;
  AplicarFonte();
}

void ImpressoraPagina::FontBold(bool negrito) {
  negrito_ = negrito;
  AplicarFonte();
}

int32_t ImpressoraPagina::TextHeight() const {
  if (!Ativa()) return 0;
  cairo_font_extents_t medidas;
  cairo_font_extents(contexto_.get(), &medidas);
  return Twips(medidas.height);
}

int32_t ImpressoraPagina::TextWidth(std::string_view texto) const {
  if (!Ativa()) return 0;
  const std::string t(texto);
  cairo_text_extents_t medidas;
  cairo_text_extents(contexto_.get(), t.c_str(), &medidas);
  return Twips(medidas.x_advance);
}

void ImpressoraPagina::Print(std::string_view texto, bool terminarLinha) {
  if (!Ativa()) return;
  const int32_t altura = TextHeight();
  if (CurrentY > 0 && CurrentY + altura > ScaleHeight()) NewPage();
  cairo_font_extents_t medidas;
  cairo_font_extents(contexto_.get(), &medidas);
  const std::string t(texto);
  // cairo places a text by its baseline; CurrentY is the top of the line.
  cairo_move_to(contexto_.get(), Pontos(kMargemTwips + CurrentX), Pontos(kMargemTwips + CurrentY) + medidas.ascent);
  cairo_show_text(contexto_.get(), t.c_str());
  if (terminarLinha) {
    NovaLinha();
  } else {
    CurrentX += TextWidth(texto);
  }
}

void ImpressoraPagina::NovaLinha() {
  CurrentX = 0;
  CurrentY += TextHeight();
}

void ImpressoraPagina::NewPage() {
  if (!Ativa()) return;
  cairo_show_page(contexto_.get());
  ++pagina_;
  CurrentX = 0;
  CurrentY = 0;
}

bool ImpressoraPagina::EndDoc() {
  if (!Ativa()) return false;
  // Finishing emits the last page unless it is blank, so a NewPage just before the end
  // adds no empty sheet; a document with nothing drawn still has its one page.
  const bool desenhou = cairo_status(contexto_.get()) == CAIRO_STATUS_SUCCESS;
  contexto_.reset();
  cairo_surface_finish(superficie_.get());
  const bool terminou = desenhou && cairo_surface_status(superficie_.get()) == CAIRO_STATUS_SUCCESS;
  superficie_.reset();
  std::unique_ptr<TrabalhoImpressao> trabalho = std::move(trabalho_);
  // A failed drawing is dropped with the job, as a document with a hole is worse than none.
  if (!terminou || !trabalho->Escrever(pdf_)) return false;
  return trabalho->Concluir();
}

AberturaPagina AbrirImpressoraPagina(std::string_view impressora, std::string_view documento) {
  AberturaImpressao aberta = impressora.empty() ? AbrirImpressaoPadrao(documento, TipoDocumento::Pdf)
                                                : AbrirImpressao(impressora, documento, TipoDocumento::Pdf);
  if (!aberta) return {nullptr, std::move(aberta.motivo)};
  return {std::make_unique<ImpressoraPagina>(std::move(aberta.trabalho), documento), {}};
}

}  // namespace plataforma
