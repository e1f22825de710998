/*
 * Builds the literal texts the engine splices into SQLite statements and checks Jet names; all
 * case handling is ASCII-only, so byte offsets never move.
 */
#include "db/motor/TextoSql.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "db/motor/ErrosJet.h"
#include "plataforma/Texto.h"

namespace motor::interno {

// Doubling the quote keeps the name one identifier: a"b becomes "a""b".
std::string Aspas(std::string_view nome) {
  std::string r = "\"";
  for (char c : nome) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

std::string Maiusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string Minusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool IgualSemCaixa(std::string_view a, std::string_view b) { return plataforma::IgualSemCaixaAscii(a, b); }

void ValidarNomeJet(std::string_view nome) {
  const bool proibido = std::any_of(nome.begin(), nome.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '.' || c == '!' || c == '`' || c == '[' || c == ']';
  });
  // Length is measured by plataforma::Len, up to 64; an empty name or a leading blank also fails.
  if (nome.empty() || nome.front() == ' ' || proibido || plataforma::Len(nome) > 64)
    throw ErroJet(jet::NomeInvalido, {std::string(nome)});
}

std::string Apostrofos(std::string_view texto) {
  std::string r = "'";
  for (char c : texto) {
    if (c == '\'') r += '\'';
    r += c;
  }
  return r + "'";
}

std::string TextoDouble(double d) {
  // NaN and infinities have no SQL literal and are written as NULL.
  if (!std::isfinite(d)) return "NULL";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", d);
  std::string r = buf;
  // %.17g round-trips any double; ".0" is added when no point or exponent appears, so 3 becomes
  // 3.0 and SQLite reads a REAL, not an INTEGER.
  if (r.find_first_of(".eE") == std::string::npos) r += ".0";
  return r;
}

}  // namespace motor::interno
