// Printer control settings such as "27; 51; 18" (the station's opening, cutting and
// font strings) turned into the characters sent to the printer, and the pause that
// lets a printer finish while the window stays alive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ModuloIntegrado {

// The codes listed in the text, separated by "," or ";" (blanks around each allowed),
// as the characters of those codes in the printer's code page (plataforma::Chr), so
// that they become those very bytes when the job is written. "" for empty text; an
// empty field, a field that is not a number or one outside 0-255 shows "String de
// abertura inválida!" with the critical icon and gives "".
std::string Func_Converter_String_Impressora(std::string_view texto);

// Returns once `segundos` have passed on the monotonic clock, letting pending window
// events run meanwhile; zero or less returns at once.
void Func_Aguardar_Segundos(int16_t segundos);

}  // namespace ModuloIntegrado
