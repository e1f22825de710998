#include "plataforma/ImpressoraPagina.h"

#include <cmath>

#include "plataforma/AntesDeEsperar.h"
#include "plataforma/Modulos.h"

namespace plataforma {
namespace {

constexpr double Pontos(int32_t twips) { return static_cast<double>(twips) / kTwipsPorPonto; }
int32_t Twips(double pontos) { return static_cast<int32_t>(std::lround(pontos * kTwipsPorPonto)); }

const FuncoesDesenho* Desenho(std::string& erro) {
  return Modulo<FuncoesDesenho>(kModuloDesenho, kEntradaDesenho, erro);
}

}  // namespace

ImpressoraPagina::ImpressoraPagina(std::unique_ptr<TrabalhoImpressao> trabalho, std::string_view titulo)
    : trabalho_(std::move(trabalho)) {
  std::string erro;
  if (const FuncoesDesenho* desenho = Desenho(erro))
    superficie_ = desenho->superficie(Pontos(kLarguraFolhaTwips), Pontos(kAlturaFolhaTwips), titulo);
  AplicarFonte();
}

ImpressoraPagina::~ImpressoraPagina() = default;

void ImpressoraPagina::AplicarFonte() {
  if (Ativa()) superficie_->Fonte(tamanho_, negrito_);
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

int32_t ImpressoraPagina::TextHeight() const { return Ativa() ? Twips(superficie_->AlturaLinha()) : 0; }

int32_t ImpressoraPagina::TextWidth(std::string_view texto) const {
  return Ativa() ? Twips(superficie_->Avanco(texto)) : 0;
}

void ImpressoraPagina::Print(std::string_view texto, bool terminarLinha) {
  if (!Ativa()) return;
  const int32_t altura = TextHeight();
  if (CurrentY > 0 && CurrentY + altura > ScaleHeight()) NewPage();
  // A text is placed by its baseline; CurrentY is the top of the line.
  superficie_->Escrever(Pontos(kMargemTwips + CurrentX), Pontos(kMargemTwips + CurrentY) + superficie_->Ascendente(),
                        texto);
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
  superficie_->NovaPagina();
  ++pagina_;
  CurrentX = 0;
  CurrentY = 0;
}

bool ImpressoraPagina::EndDoc() {
  if (!Ativa()) return false;
  std::string pdf;
  const bool terminou = superficie_->Terminar(pdf);
  superficie_.reset();
  std::unique_ptr<TrabalhoImpressao> trabalho = std::move(trabalho_);
  // A failed drawing is dropped with the job, as a document with a hole is worse than none.
  if (!terminou || !trabalho->Escrever(pdf)) return false;
  AntesDeEsperar();
  return trabalho->Concluir();
}

AberturaPagina AbrirImpressoraPagina(std::string_view impressora, std::string_view documento) {
  // Without the drawing module there is nothing to print with: no job is even opened.
  std::string erro;
  if (!Desenho(erro)) return {nullptr, "A impressora de página não está disponível: " + erro + "."};
  AberturaImpressao aberta = impressora.empty() ? AbrirImpressaoPadrao(documento, TipoDocumento::Pdf)
                                                : AbrirImpressao(impressora, documento, TipoDocumento::Pdf);
  if (!aberta) return {nullptr, std::move(aberta.motivo)};
  return {std::make_unique<ImpressoraPagina>(std::move(aberta.trabalho), documento), {}};
}

}  // namespace plataforma
