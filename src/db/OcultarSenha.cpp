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

// Where the value that starts at `inicio` ends. Ending too late only hides more text,
// so every doubtful character belongs to the value.
std::size_t FimDoValor(std::string_view texto, std::size_t inicio) {
  if (inicio < texto.size() && texto[inicio] == '{') {
    const std::size_t fecha = texto.find('}', inicio);
    return fecha == std::string_view::npos ? texto.size() : fecha + 1;
  }
  const std::size_t fim = texto.find_first_of(";]\r\n", inicio);
  return fim == std::string_view::npos ? texto.size() : fim;
}

}  // namespace

std::string OcultarSenhas(std::string_view texto) {
  static constexpr std::array<std::string_view, 2> kChaves = {"password=", "pwd="};
  std::string saida;
  saida.reserve(texto.size());
  std::size_t i = 0;
  while (i < texto.size()) {
    std::string_view achada;
    for (std::string_view chave : kChaves)
      if (ComecaSemCaixa(texto, i, chave)) {
        achada = chave;
        break;
      }
    if (achada.empty()) {
      saida += texto[i++];
      continue;
    }
    saida.append(texto.substr(i, achada.size()));
    saida += "***";
    i = FimDoValor(texto, i + achada.size());
  }
  return saida;
}

}  // namespace camada_bd
