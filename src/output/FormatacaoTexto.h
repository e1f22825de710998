// Shaping text for fixed-width columns: the normalised form in which every printed
// text leaves the shared module (upper case, accents folded), and cutting, aligning
// and centring it in a column. Widths count characters, never bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ModuloIntegrado {

// Upper case with the platform's mapping, then Á Ã Â À → A, É Ê È → E, Í Ì Î → I,
// Ó Ô Õ Ò → O, Ú Ù Û → U, Ç → C, º → o, ª → a, § → P; every other character stays,
// so the length never changes. The first form also updates the caller's variable.
std::string Func_Normalizar_Texto(std::string& texto);
std::string Func_Normalizar_Texto(std::string_view texto);

// Each takes the first `largura` characters (all of the text when shorter) and
// normalises them; a negative width is error 5, a width of 0 gives "".
std::string Func_Cortar_Texto(std::string_view texto, int16_t largura);
// ... then pads with blanks on the right to exactly `largura`.
std::string Func_Alinhar_Esquerda(std::string_view texto, int16_t largura);
// ... then pads with blanks on the left to exactly `largura`.
std::string Func_Alinhar_Direita(std::string_view texto, int16_t largura);
// ... then puts ⌊(largura − length) / 2⌋ blanks in front; none on the right.
std::string Func_Centralizar_Texto(std::string_view texto, int16_t largura);

// Every occurrence of the one character `caractere` replaced by `troca` (which may be
// empty or longer). A `caractere` of more or fewer than one character never matches.
std::string Func_Trocar_Caractere(std::string_view texto, std::string_view caractere,
                                  std::string_view troca);

// The digits 0 to 9 of the text, in order.
std::string Func_Somente_Numeros(std::string_view texto);

}  // namespace ModuloIntegrado
