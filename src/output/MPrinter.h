// The raw text printer through which every printed character leaves the system: one
// spooler job at a time, lines and ESC/P control sequences sent as Windows-1252 bytes,
// line and page counters, and automatic page breaks with a "Pagina N" footer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "plataforma/Spooler.h"

class MPrinter {
 public:
  // The single-byte print-mode commands that FontType accepts.
  enum TipoFonte : int32_t {
    CondensadoLigado = 15,     // SI
    ExpandidoLigado = 14,      // SO
    ExpandidoDesligado = 20,   // DC4
    CondensadoDesligado = 18,  // DC2
  };

  // Page length for automatic page breaks, in counted lines; 0 turns breaks and footers
  // off. Set by the caller; the class never changes it.
  int32_t vMaximoLinhas = 0;
  // Lines counted on the current page: 0 after OpenPrinter, 1 after a page break.
  int32_t vContadorLinhas = 0;
  // Number of the current page: 1 after OpenPrinter, 0 after ClosePrinter.
  int32_t vContadorPaginas = 0;

  // Setters that send their control sequence at once. An argument outside 0..255 is
  // error 5 and nothing is sent.
  void PageLength(int16_t iLinhas);      // ESC "C" n
  void LineSpacing(int32_t iSpace);      // ESC n
  void FontSize(int32_t iSize);          // ESC n
  void FontType(int32_t eType);          // one of TipoFonte; any other value is error 5
  void PrinterQuality(int32_t vNewValue);  // ESC "x" n

  // Opens the printer and starts the job (a CR is its first byte). 1 when it was opened;
  // 0 when not, and then the object is left exactly as it was.
  int32_t OpenPrinter(const std::string& sPrinterName);

  // Form feed; the new page starts with one counted line.
  void NewPage();

  // Writes one line (NewLine appends CR LF) or one raw sequence, in a single write, and
  // counts it; breaks the page when the count reaches vMaximoLinhas - 2. Without
  // TextoOriginal the text goes through SemAcentos first.
  void PrintLine(std::string sText, bool NewLine, bool TextoOriginal);

  // Upper case with the accented letters folded (Á→A, Ç→C, º→o, §→P, ´→'); every other
  // character stays and the length in characters never changes.
  std::string SemAcentos(const std::string& vTexto) const;

  // Hands the job to the printer; both counters become 0. No byte is added.
  void ClosePrinter();

  // Drops the open job without handing it to the printer: nothing of it prints. Both
  // counters become 0.
  void AbandonarTrabalho();

  // The last page's footer, right after the last line, when the job has more than one
  // page and the last page has counted lines after its break.
  void UltimaLinha();

  // Whether the last ClosePrinter handed a complete job to the printer.
  bool TrabalhoConcluido() const { return concluido_; }

  // Why the job the last ClosePrinter handed over is not printing now (a stopped CUPS
  // queue, a printer out of paper), "" when nothing stands in its way.
  const std::string& AvisoEntrega() const { return avisoEntrega_; }

  // Why the last OpenPrinter failed (the spooler's text), or the last ClosePrinter when
  // the printer said, for diagnostics.
  const std::string& MotivoFalha() const { return motivoFalha_; }

  // The last ClosePrinter printed nothing because the clerk closed the receipt shown on
  // the screen: a choice, not a fault.
  bool FechadoSemImprimir() const { return fechadoSemImprimir_; }

 private:
  // Converts to the printer's code page and writes it in one spooler call.
  void Enviar(std::string_view texto);
  void EnviarSequencia(std::string sequencia);

  std::unique_ptr<plataforma::TrabalhoImpressao> trabalho_;
  bool vResultado_ = false;  // of the last spooler call; failures are not reported
  std::string vSequencia_;   // the last control sequence sent by a setter
  std::string motivoFalha_;
  std::string avisoEntrega_;
  bool concluido_ = false;
  bool fechadoSemImprimir_ = false;
};
