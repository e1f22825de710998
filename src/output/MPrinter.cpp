#include "output/MPrinter.h"

#include "output/FormatacaoTexto.h"
#include "plataforma/AntesDeEsperar.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

using plataforma::Chr;

namespace {

constexpr char kCR[] = "\r";
constexpr char kFimDeLinha[] = "\r\n";
constexpr char kFF[] = "\f";
constexpr char kDocumento[] = "Zarvo";

std::string Rodape(int32_t pagina) { return "Pagina " + std::to_string(pagina); }

}  // namespace

void MPrinter::PageLength(int16_t iLinhas) { EnviarSequencia(Chr(27) + "C" + Chr(iLinhas)); }

void MPrinter::LineSpacing(int32_t iSpace) { EnviarSequencia(Chr(27) + Chr(iSpace)); }

void MPrinter::FontSize(int32_t iSize) { EnviarSequencia(Chr(27) + Chr(iSize)); }

void MPrinter::FontType(int32_t eType) {
  switch (eType) {
    case CondensadoLigado:
    case ExpandidoLigado:
    case ExpandidoDesligado:
    case CondensadoDesligado:
      EnviarSequencia(Chr(eType));
      return;
    default:
      plataforma::Lancar(plataforma::erro::ChamadaInvalida);
  }
}

void MPrinter::PrinterQuality(int32_t vNewValue) {
  EnviarSequencia(Chr(27) + "x" + Chr(vNewValue));
}

int32_t MPrinter::OpenPrinter(const std::string& sPrinterName) {
  auto abertura = plataforma::AbrirImpressao(sPrinterName, kDocumento);
  if (!abertura) {
    motivoFalha_ = std::move(abertura.motivo);
    return 0;
  }
  motivoFalha_.clear();
  // A job still open on this object was never closed by its caller: it is abandoned
  // (prints nothing) rather than left hanging in the spooler.
  trabalho_ = std::move(abertura.trabalho);
  Enviar(kCR);
  vContadorLinhas = 0;
  vContadorPaginas = 1;
  return 1;
}

void MPrinter::NewPage() {
  Enviar(kFF);
  vContadorLinhas = 1;
  ++vContadorPaginas;
}

void MPrinter::PrintLine(std::string sText, bool NewLine, bool TextoOriginal) {
  if (!TextoOriginal) sText = SemAcentos(sText);
  if (NewLine) sText += kFimDeLinha;
  Enviar(sText);
  ++vContadorLinhas;
  // 64-bit so that an odd page length near the limits of the field cannot overflow.
  if (vMaximoLinhas != 0 && int64_t{vContadorLinhas} >= int64_t{vMaximoLinhas} - 2) {
    Enviar(Rodape(vContadorPaginas) + kFimDeLinha);
    NewPage();
  }
}

// The printer's table is the normalising table with one more row: the acute accent
// prints as an apostrophe.
std::string MPrinter::SemAcentos(const std::string& vTexto) const {
  return plataforma::Replace(ModuloIntegrado::Func_Normalizar_Texto(std::string_view(vTexto)), "´", "'");
}

void MPrinter::ClosePrinter() {
  concluido_ = fechadoSemImprimir_ = false;
  avisoEntrega_.clear();
  if (trabalho_) {
    plataforma::AntesDeEsperar();  // handing the job over may wait for the spooler
    vResultado_ = concluido_ = trabalho_->Concluir();
    if (concluido_) avisoEntrega_ = trabalho_->AvisoAposConcluir();
    else motivoFalha_ = trabalho_->MotivoFalha();
    fechadoSemImprimir_ = !concluido_ && trabalho_->FechadoSemImprimir();
    trabalho_.reset();
  }
  vContadorLinhas = 0;
  vContadorPaginas = 0;
}

void MPrinter::AbandonarTrabalho() {
  trabalho_.reset();
  vContadorLinhas = 0;
  vContadorPaginas = 0;
}

void MPrinter::UltimaLinha() {
  if (vMaximoLinhas != 0 && vContadorPaginas > 1 && vContadorLinhas > 1)
    PrintLine(Rodape(vContadorPaginas), true, true);
}

void MPrinter::Enviar(std::string_view texto) {
  vResultado_ = trabalho_ && trabalho_->Escrever(plataforma::ParaWindows1252(texto));
}

void MPrinter::EnviarSequencia(std::string sequencia) {
  vSequencia_ = std::move(sequencia);
  Enviar(vSequencia_);
}
