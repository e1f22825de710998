// The texts the engine writes into the SQL it hands SQLite and compares names with:
// names and texts quoted, letter case of ASCII letters only, doubles written exactly,
// and Jet's rule for a name.
#pragma once

#include <string>
#include <string_view>

namespace motor::interno {

// "name" quoted for SQLite, inner quotes doubled.
std::string Aspas(std::string_view nome);
// Case of ASCII letters only: keywords and SQLite's names compare that way, and byte
// positions in a statement must not move with a character's length or the locale.
std::string Maiusculas(std::string_view s);
std::string Minusculas(std::string_view s);
bool IgualSemCaixa(std::string_view a, std::string_view b);
// Jet's rule for the name of a table, field or index: 1 to 64 characters, not starting
// with a blank, without control characters, ".", "!", "`", "[" or "]". Error 3125 else.
void ValidarNomeJet(std::string_view nome);

// 'text' quoted for SQLite, inner apostrophes doubled.
std::string Apostrofos(std::string_view texto);
// A double written so that SQLite reads back the same value.
std::string TextoDouble(double d);

}  // namespace motor::interno
