#include "db/OcultarSenha.h"

#include <array>
#include <cctype>

namespace camada_bd {
namespace {

bool ComecaSemCaixa(std::string_view texto, std::size_t pos, std::string_view chave) {
  if (texto.size() - pos < chave.size()) return false;
  for (std::size_t i = 0; i < chave.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(texto[pos + i])) != chave[i]) return false;
  return true;
}

bool Branco(char c) { return c == ' ' || c == '\t'; }

std::size_t PularBrancos(std::string_view texto, std::size_t i) {
  while (i < texto.size() && Branco(texto[i])) ++i;
  return i;
}

// Length of a password clause's head at `pos`: the key, blanks, "=" and the blanks
// after it, as ODBC drivers allow them. Zero when no clause starts there.
std::size_t CabecaDaClausula(std::string_view texto, std::size_t pos) {
  static constexpr std::array<std::string_view, 2> kChaves = {"password", "pwd"};
  for (std::string_view chave : kChaves) {
    if (!ComecaSemCaixa(texto, pos, chave)) continue;
    const std::size_t igual = PularBrancos(texto, pos + chave.size());
    if (igual < texto.size() && texto[igual] == '=') return PularBrancos(texto, igual + 1) - pos;
  }
  return 0;
}

// Where the value that starts at `inicio` ends. A braced value closes at a single "}"
// ("}}" is a brace of the password); a plain one runs to ";" or a line break, and to "]"
// only inside the brackets of a Jet reference, which cannot hold one. Ending too late
// only hides more text, so every doubtful character belongs to the value.
std::size_t FimDoValor(std::string_view texto, std::size_t inicio, bool emColchetes) {
  if (inicio < texto.size() && texto[inicio] == '{') {
    std::size_t i = inicio + 1;
    while (i < texto.size()) {
      if (texto[i] == '}') {
        if (i + 1 < texto.size() && texto[i + 1] == '}') {
          i += 2;
          continue;
        }
        return i + 1;
      }
      ++i;
    }
    return texto.size();
  }
  const std::size_t fim = texto.find_first_of(emColchetes ? ";]\r\n" : ";\r\n", inicio);
  return fim == std::string_view::npos ? texto.size() : fim;
}

}  // namespace

std::string OcultarSenhas(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  bool emColchetes = false;  // inside "[...]", as a Jet reference to another base
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t cabeca = CabecaDaClausula(texto, i);
    if (cabeca == 0) {
      if (texto[i] == '[') emColchetes = true;
      else if (texto[i] == ']') emColchetes = false;
      saida += texto[i++];
      continue;
    }
    saida.append(texto.substr(i, cabeca));
    saida += "***";
    i = FimDoValor(texto, i + cabeca, emColchetes);
  }
  return saida;
}

}  // namespace camada_bd
