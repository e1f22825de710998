/*
 * Reads a whole file as bytes, keeps them as UTF-8 when they are valid UTF-8 and otherwise
 * converts them from Windows-1252, drops a leading byte-order mark and splits the text into lines.
 * A file that cannot be opened, or a read that fails, gives nullopt rather than an empty list.
 */
#include "output/ArquivoTexto.h"

#include <fstream>
#include <iterator>

#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {
constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";
}  // namespace

std::optional<std::vector<std::string>> LerLinhasArquivo(std::string_view caminho) {
  std::ifstream f{std::string(caminho), std::ios::binary};
  if (!f) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  if (f.bad()) return std::nullopt;
  std::string texto = plataforma::Utf8Valido(bytes) ? bytes : plataforma::DeWindows1252(bytes);
  // The byte-order mark an editor puts at the start of a UTF-8 file is no text.
  if (texto.starts_with(kMarcaUtf8) && plataforma::Utf8Valido(bytes)) texto.erase(0, kMarcaUtf8.size());
  std::vector<std::string> linhas;
  size_t inicio = 0;
  // A final LF ends the last line without adding an empty one, so "a\r\nb\n" gives "a" and "b". An
  // empty file gives no lines.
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
