#include "output/ArquivoTexto.h"

#include <fstream>
#include <iterator>

#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

bool Utf8Valido(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int seguintes = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (seguintes < 0) return false;
    for (int k = 1; k <= seguintes; ++k)
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += seguintes + 1;
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> LerLinhasArquivo(std::string_view caminho) {
  std::ifstream f{std::string(caminho), std::ios::binary};
  if (!f) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  if (f.bad()) return std::nullopt;
  const std::string texto = Utf8Valido(bytes) ? bytes : plataforma::DeWindows1252(bytes);
  std::vector<std::string> linhas;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(inicio, fim - inicio);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    linhas.push_back(std::move(linha));
    inicio = fim + 1;
  }
  return linhas;
}

}  // namespace ModuloIntegrado
