// Wrapping long text into the lines of a fixed-width column, either as words (at
// blanks and punctuation) or as items joined by a separator. The lines come back
// normalised; widths count characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ModuloIntegrado {

// Lines of at most `largura` characters, broken after one of the break characters
// blank . - / \ ; , (a blank at the break is dropped, the others stay at the line's
// end); a word longer than the width is split. Blank text gives no lines. A width
// below 1 is error 5. A line may end in a blank when the cut falls just before a
// break character: callers trim each line.
std::vector<std::string> Func_Quebrar_Linhas(std::string_view texto, int16_t largura);

// The same with `separador` (one character) as the only break character; each line
// loses one separator at its end and then one at its start, and is trimmed. Made for
// items joined by " - " with "-" as the separator.
std::vector<std::string> Func_Quebrar_Linhas_Separador(std::string_view texto, int16_t largura,
                                                       std::string_view separador);

}  // namespace ModuloIntegrado
