// Draws a read ESC/P job as the paper would come out of the printer, at true size, with
// cairo and pango: a continuous form page by page, or a roll as a narrow strip cut into
// its pieces. The preview printers ("visualizar:ARQUIVO.pdf") write what this draws.
#pragma once

#include <string>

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

// The size of page `indice` of the document and where its first row and column start:
// a form page is its page length tall and at least 130 condensed columns wide; a roll
// piece is as tall as its rows and as wide as the widest row of the whole roll.
DimensoesPagina MedirPagina(const DocumentoEscp& documento, size_t indice);

// One PDF page per page of the document (one blank page when the job printed nothing).
// False, with `saida` emptied, when cairo or pango failed.
bool DesenharPdf(const DocumentoEscp& documento, std::string& saida);

// One PNG picture of every page stacked from the top, a dashed line where one page ends
// and the next begins. False, with `saida` emptied, when it failed or the stack would be
// too tall for one picture even at a low resolution.
bool DesenharPng(const DocumentoEscp& documento, std::string& saida);

}  // namespace plataforma
