// Free text on the roll: normalised and wrapped at blanks to the roll's width, its own
// line breaks kept, a word longer than the width printed whole on its own line.
#pragma once

#include <string>
#include <string_view>

namespace ModuloIntegrado {

// Prints the text in lines of at most W - 1 characters (a word longer than that
// excepted); every CR LF of the text starts a new line. Prints one empty line for an
// empty text.
void Func_Imprimir_Texto_Bobina(std::string_view texto);

// The next word of the pending text that Func_Imprimir_Texto_Bobina works on: up to and
// including the first blank, or the first line feed when that comes earlier; the whole
// rest when there is no blank. The pending text keeps what follows.
std::string Func_Proxima_Palavra();

}  // namespace ModuloIntegrado
