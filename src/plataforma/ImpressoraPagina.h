// The page printer: texts placed on A4 pages at positions in twips, drawn into a PDF
// (by the drawing module, with cairo) and handed whole to the spooler as a PDF job when
// the document ends, so that the queue's filters render it for whatever printer is
// behind it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "plataforma/Desenho.h"
#include "plataforma/Spooler.h"

namespace plataforma {

inline constexpr int32_t kTwipsPorPonto = 20;
inline constexpr int32_t kTwipsPorPolegada = 1440;

// One document on one job. Positions are measured from the corner of the printable
// area, which lies kMargemTwips inside the sheet on every side, as a laser printer's
// unprintable border does. CurrentY is the top of the next line; a text that would
// cross the bottom of the printable area goes to a new page first. Destroying the
// object before EndDoc abandons the job: nothing prints.
class ImpressoraPagina {
 public:
  static constexpr int32_t kLarguraFolhaTwips = 11906;  // A4, 210 mm
  static constexpr int32_t kAlturaFolhaTwips = 16838;   // A4, 297 mm
  static constexpr int32_t kMargemTwips = 360;
  static constexpr double kTamanhoFontePadrao = 10;

  // Draws onto the job `trabalho`, which must be open; the document starts with a page.
  explicit ImpressoraPagina(std::unique_ptr<TrabalhoImpressao> trabalho, std::string_view titulo = "Zarvo");
  ~ImpressoraPagina();
  ImpressoraPagina(const ImpressoraPagina&) = delete;
  ImpressoraPagina& operator=(const ImpressoraPagina&) = delete;

  int32_t CurrentX = 0;
  int32_t CurrentY = 0;

  // The printable area, in twips.
  static constexpr int32_t ScaleWidth() { return kLarguraFolhaTwips - 2 * kMargemTwips; }
  static constexpr int32_t ScaleHeight() { return kAlturaFolhaTwips - 2 * kMargemTwips; }

  // A monospaced face, so that texts aligned with spaces keep their columns.
  void FontSize(double pontos);
  double FontSize() const { return tamanho_; }
  void FontBold(bool negrito);
  bool FontBold() const { return negrito_; }

  // Draws the text (UTF-8) at CurrentX, CurrentY. With `terminarLinha` the line ends:
  // CurrentX goes back to 0 and CurrentY down one line; otherwise CurrentX moves past
  // the text, and the next text continues the same line.
  void Print(std::string_view texto, bool terminarLinha = true);
  // Ends the line without drawing anything.
  void NovaLinha();
  // Height of one line of the current font and width of a text in it, in twips.
  int32_t TextHeight() const;
  int32_t TextWidth(std::string_view texto) const;

  void NewPage();
  int Page() const { return pagina_; }

  // Ends the document and sends the PDF. False when the drawing failed or the job could
  // not be delivered; nothing then prints. Later calls do nothing and answer false.
  bool EndDoc();

 private:
  void AplicarFonte();
  bool Ativa() const { return superficie_ != nullptr; }

  std::unique_ptr<TrabalhoImpressao> trabalho_;
  // The drawing module's PDF; the spooler gets it only when it is whole. Null when the
  // module is missing, and after the end.
  std::unique_ptr<SuperficiePdf> superficie_;
  double tamanho_ = kTamanhoFontePadrao;
  bool negrito_ = false;
  int pagina_ = 1;
};

struct AberturaPagina {
  std::unique_ptr<ImpressoraPagina> impressora;  // null when the printer could not be opened
  std::string motivo;

  explicit operator bool() const { return impressora != nullptr; }
};

// Opens a page printer on a PDF job: `impressora` is a CUPS queue or "arquivo:PATH"; an
// empty name is the system's default printer.
AberturaPagina AbrirImpressoraPagina(std::string_view impressora, std::string_view documento = "Zarvo");

}  // namespace plataforma
