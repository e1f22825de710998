// A raw job for a page printer (a laser or inkjet queue with a driver): the ESC/P bytes
// are kept until the job is concluded, then read as the dot-matrix printer would read
// them, drawn on the queue's paper as the form would come out, and handed to the queue as
// one PDF document. A job abandoned or cancelled before that sends nothing.
#include <string>

#include "plataforma/InterpretadorEscp.h"
#include "plataforma/SpoolerDestinos.h"
#include "plataforma/VisualizacaoPdf.h"

namespace plataforma {
namespace {

class TrabalhoDesenhado final : public TrabalhoGuardado {
 public:
  TrabalhoDesenhado(std::unique_ptr<TrabalhoImpressao> pdf, double largura, double altura)
      : pdf_(std::move(pdf)), largura_(largura), altura_(altura) {}

  std::string AvisoAposConcluir() const override { return pdf_ ? pdf_->AvisoAposConcluir() : std::string(); }

 private:
  bool Entregar(const std::string& dados) override {
    const std::optional<DocumentoEscp> documento = LerParaDesenhar(dados, "O desenho vai");
    std::string pdf;
    if (!documento || !DesenharPdfNaFolha(*documento, largura_, altura_, pdf)) {
      if (documento) motivo_ = "O comprovante não pôde ser desenhado para a impressora de página.";
      pdf_.reset();  // the queue's job is cancelled
      return false;
    }
    if (!pdf_->Escrever(pdf) || !pdf_->Concluir()) {
      motivo_ = pdf_->MotivoFalha();
      return false;
    }
    return true;
  }

  std::unique_ptr<TrabalhoImpressao> pdf_;
  double largura_, altura_;
};

}  // namespace

AberturaImpressao AbrirImpressaoPagina(AberturaImpressao pdf, double largura, double altura) {
  if (!pdf) return pdf;
  // Nothing can be drawn without the drawing module: the printer cannot be opened.
  std::string erro;
  if (!DesenhoDisponivel(erro))
    return Falha("A impressora de página não está disponível: " + erro + ".");
  return {std::make_unique<TrabalhoDesenhado>(std::move(pdf.trabalho), largura, altura), {}};
}

}  // namespace plataforma
