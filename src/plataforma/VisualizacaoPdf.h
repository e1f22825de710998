// Draws a read ESC/P job as the paper would come out of the printer, at true size: a
// continuous form page by page, or a roll as a narrow strip cut into its pieces. The
// preview printers ("visualizar:ARQUIVO.pdf") write what this draws; the drawing itself
// is the drawing module's (cairo and pango), loaded on first use.
#pragma once

#include <cstddef>
#include <string>

#include "plataforma/Desenho.h"
#include "plataforma/InterpretadorEscp.h"

namespace plataforma {

// True when the drawing module is there; else false with the reason.
bool DesenhoDisponivel(std::string& erro);

// The size of page `indice` of the document and where its first row and column start:
// a form page is its page length tall and at least 130 condensed columns wide; a roll
// piece is as tall as its rows and as wide as the widest row of the whole roll.
DimensoesPagina MedirPagina(const DocumentoEscp& documento, std::size_t indice);

// One PDF page per page of the document (one blank page when the job printed nothing).
// False, with `saida` emptied, when cairo or pango failed or the module is missing.
bool DesenharPdf(const DocumentoEscp& documento, std::string& saida);

// Each page of the document on a sheet of `largura` × `altura` points (the paper of a page
// printer), scaled down only as much as it takes to fit inside the sheet's margins, never
// cut, centred across and from the top; the text stays text.
bool DesenharPdfNaFolha(const DocumentoEscp& documento, double largura, double altura, std::string& saida);

// One PNG picture of every page stacked from the top, a dashed line where one page ends
// and the next begins. False, with `saida` emptied, when it failed or the stack would be
// too tall for one picture even at a low resolution.
bool DesenharPng(const DocumentoEscp& documento, std::string& saida);

}  // namespace plataforma
