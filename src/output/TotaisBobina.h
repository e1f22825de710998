// Label and value lines of the roll documents' totals, right-aligned at the roll's
// right edge in normal or in wide print, and the footer that ends every document with
// the paper feed and the cutter's sequence.
#pragma once

#include <string>

#include "plataforma/Valor.h"

namespace ModuloIntegrado {

// The label right-aligned in 18 and the value ("STANDARD", "-" in front when negative)
// in 22, the 40 columns right-aligned in W. A value of 0 prints nothing.
void Func_Imprimir_Linha_Total(const std::string& rotulo, plataforma::Moeda valor, bool negativo);

// The same in 9 and 11 columns, right-aligned in the wide width, in wide print. A value
// of 0 prints only when `sempre`.
void Func_Imprimir_Linha_Total_Destacada(const std::string& rotulo, plataforma::Moeda valor, bool negativo,
                                         bool sempre);

// A rule of "=", BOBINAS_SaltarLinhas empty lines, and the partial cut when one was
// asked for (UsarGuilhotinaParcial, then cleared) or the full cut.
void Func_Imprimir_Rodape_Bobina();

}  // namespace ModuloIntegrado
