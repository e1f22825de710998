// Pieces shared by the units of Format: the pattern cut into sections and into units
// (quoted and escaped text already turned into literals), exact decimal values, and the
// number, date and text formatters that work on one section. Not for use outside Format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/Valor.h"

namespace plataforma::formato {

// One unit of a pattern: a plain ASCII character that may be a placeholder, or text
// that is always printed as it is (quoted text, an escaped character, or a character
// outside ASCII, which no placeholder uses).
struct Unidade {
  char c = 0;  // the character when the unit may be a placeholder, else 0
  std::string texto;
  bool literal = false;
};

// Sections separated by ";" outside quotes and escapes; at most four are kept.
std::vector<std::string_view> DividirSecoes(std::string_view padrao);
std::vector<Unidade> LerUnidades(std::string_view secao);
// Byte length of the UTF-8 character starting at s[i] (1 for a stray byte).
size_t TamanhoCaractere(std::string_view s, size_t i);

// An exact decimal: value = digitos × 10^expoente (see NumeroLido).
using Decimal = NumeroLido;
Decimal DecimalDeMoeda(Moeda m);

// Number patterns: picks the section by sign (positive; negative; zero; Null) and
// formats. `geral` is the value's plain text, used when the chosen section is empty.
std::string FormatarNumero(const Decimal& valor, const std::vector<std::string_view>& secoes,
                           const std::string& geral);
std::string FormatarNuloNumero(const std::vector<std::string_view>& secoes);

// Date patterns: whether the units hold any date or time code, and the formatting.
bool TemCodigoDeData(const std::vector<Unidade>& unidades);
std::string FormatarData(Data d, std::string_view secao);

// Text patterns (@ & < > !).
std::string FormatarTexto(std::string_view texto, std::string_view secao);

}  // namespace plataforma::formato
