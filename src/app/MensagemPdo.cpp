/*
 * Reads a message file as text, accepting UTF-8 or, failing that, Windows-1252, and returns its
 * lines joined with "\r\n"; a file that cannot be opened raises ArquivoNaoEncontrado.
 */
#include "app/MensagemPdo.h"

#include <fstream>
#include <iterator>

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

namespace recibo {
namespace {

bool Utf8Valido(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the count of continuation bytes that must follow: 0xC3 needs one, as in
    // 0xC3 0xA9; a stray continuation byte gives -1.
    const int seguintes = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (seguintes < 0) return false;
    for (int k = 1; k <= seguintes; ++k)
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += seguintes + 1;
  }
  return true;
}

}  // namespace

std::string LerMensagemPdo(std::string_view caminho) {
  std::ifstream f{std::string(caminho), std::ios::binary};
  if (!f) plataforma::Lancar(plataforma::erro::ArquivoNaoEncontrado);
  std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  // Any byte outside a complete sequence sends the whole file through the code-page conversion.
  const std::string conteudo = Utf8Valido(bytes) ? bytes : plataforma::DeWindows1252(bytes);
  std::string texto;
  size_t inicio = 0;
  while (inicio < conteudo.size()) {
    size_t fim = conteudo.find('\n', inicio);
    if (fim == std::string::npos) fim = conteudo.size();
    std::string_view linha(conteudo.data() + inicio, fim - inicio);
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    // A trailing "\r" is dropped first, so CRLF and LF files give the same text.
    texto += texto.empty() ? std::string(linha) : "\r\n" + std::string(linha);
    inicio = fim + 1;
  }
  return texto;
}

}  // namespace recibo
