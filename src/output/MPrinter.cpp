#include "output/MPrinter.h"

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

using plataforma::Chr;

namespace {

constexpr char kCR[] = "\r";
constexpr char kFimDeLinha[] = "\r\n";
constexpr char kFF[] = "\f";
constexpr char kDocumento[] = "Zarvo";

std::string Rodape(int32_t pagina) { return "Pagina " + std::to_string(pagina); }

// Folds one character of the printer's table, or returns 0 when it is not in it.
char Dobrado(char32_t c) {
  switch (c) {
    case U'Á': case U'Ã': case U'Â': case U'À': return 'A';
    case U'É': case U'Ê': case U'È': return 'E';
    case U'Í': case U'Ì': case U'Î': return 'I';
    case U'Ó': case U'Ô': case U'Õ': case U'Ò': return 'O';
    case U'Ú': case U'Ù': case U'Û': return 'U';
    case U'Ç': return 'C';
    case U'º': return 'o';
    case U'ª': return 'a';
    case U'§': return 'P';
    case U'´': return '\'';
    default: return 0;
  }
}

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

std::string MPrinter::SemAcentos(const std::string& vTexto) const {
  const std::string maiusculo = plataforma::UCase(vTexto);
  std::string r;
  r.reserve(maiusculo.size());
  // Every character of the table is a two-byte sequence (U+00A0..U+00FF, lead byte C2 or
  // C3); those lead bytes never occur inside another sequence, so a byte scan is exact
  // and keeps any invalid byte of the text as it was.
  for (size_t i = 0; i < maiusculo.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(maiusculo[i]);
    if ((b0 == 0xC2 || b0 == 0xC3) && i + 1 < maiusculo.size()) {
      const auto b1 = static_cast<unsigned char>(maiusculo[i + 1]);
      if ((b1 & 0xC0) == 0x80) {
        if (const char troca = Dobrado(((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu))) {
          r.push_back(troca);
          ++i;
          continue;
        }
      }
    }
    r.push_back(maiusculo[i]);
  }
  return r;
}

void MPrinter::ClosePrinter() {
  if (trabalho_) {
    vResultado_ = trabalho_->Concluir();
    trabalho_.reset();
  }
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
