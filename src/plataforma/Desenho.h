// What the drawing module (libzarvo-desenho.so, linked to cairo and pango) offers: an
// ESC/P job drawn as the paper would come out (the preview printers), and a PDF drawn
// text by text (the page printer). The program reaches it through VisualizacaoPdf.h and
// ImpressoraPagina.h, which load it on first use.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "plataforma/InterpretadorEscp.h"

namespace plataforma {

// The sheet around the printed area, in points: a form keeps a quarter inch left and
// right of its 130 columns, a roll an eighth of an inch on every side.
inline constexpr double kMargemFormularioPontos = 18;
inline constexpr double kMargemBobinaPontos = 9;
// The pictures are drawn at this resolution, or lower when the stacked pages would not
// fit the largest picture cairo makes.
inline constexpr double kResolucaoPng = 150;

struct DimensoesPagina {
  double largura = 0, altura = 0;  // points
  double margemEsquerda = 0, margemSuperior = 0;
};

// A PDF document being drawn: texts of a monospaced face placed in points, page after page.
class SuperficiePdf {
 public:
  virtual ~SuperficiePdf() = default;
  virtual void Fonte(double pontos, bool negrito) = 0;
  // Of the current face: the height of a line and how far above its baseline it reaches.
  virtual double AlturaLinha() const = 0;
  virtual double Ascendente() const = 0;
  // How far the text moves the pen.
  virtual double Avanco(std::string_view texto) const = 0;
  // The text with its baseline at (x, y) from the top left corner.
  virtual void Escrever(double x, double y, std::string_view texto) = 0;
  virtual void NovaPagina() = 0;
  // Ends the document (the last page unless it is blank); false when drawing failed.
  virtual bool Terminar(std::string& pdf) = 0;
};

inline constexpr std::string_view kModuloDesenho = "zarvo-desenho";
inline constexpr const char* kEntradaDesenho = "zarvo_modulo_desenho";

struct FuncoesDesenho {
  DimensoesPagina (*medir)(const DocumentoEscp& documento, std::size_t indice);
  bool (*pdf)(const DocumentoEscp& documento, std::string& saida);
  bool (*png)(const DocumentoEscp& documento, std::string& saida);
  std::unique_ptr<SuperficiePdf> (*superficie)(double largura, double altura, std::string_view titulo);
  // The document's pages each on a sheet of the given size (points), fitted whole.
  bool (*pdfNaFolha)(const DocumentoEscp& documento, double largura, double altura, std::string& saida);
};

// The printable room kept free on each side of a page printer's sheet, in points: most
// printers cannot print the outer quarter inch or so.
inline constexpr double kMargemFolhaPontos = 18;

}  // namespace plataforma
