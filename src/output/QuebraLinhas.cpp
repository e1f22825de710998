/*
 * Wraps text into fixed-width lines. Both public functions call one loop and differ only in which
 * characters may end a line and in how each line is tidied afterwards. The loop cuts the text at
 * the width and then pulls the cut back to the last break character. It repeats on the trimmed
 * rest until only blanks remain.
 */
#include "output/QuebraLinhas.h"

#include <utility>

#include "output/FormatacaoTexto.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

template <typename EhQuebra, typename Ajustar>
std::vector<std::string> Quebrar(std::string_view texto, long largura, EhQuebra ehQuebra,
                                 Ajustar ajustar) {
  // With no room for one character the rest would never shrink.
  if (largura < 1) plataforma::Lancar(plataforma::erro::ChamadaInvalida);
  std::vector<std::string> linhas;
  std::string resto = plataforma::Trim(Func_Normalizar_Texto(texto));
  while (!plataforma::EmBranco(resto)) {
    std::string linha = plataforma::Left(resto, largura);
    // This is the first character past the cut; when it is itself a break character, or there is
    // none, the full-width line stands.
    const std::u32string proximo = plataforma::DecodificarUtf8(plataforma::Mid(resto, largura + 1, 1));
    if (!proximo.empty() && !ehQuebra(proximo[0])) {
      const std::u32string caracteres = plataforma::DecodificarUtf8(linha);
      // Searches backwards for the last break character in the line; when none is found the word
      // is split at the width.
      for (size_t p = caracteres.size(); p >= 1; --p) {
        if (ehQuebra(caracteres[p - 1])) {
          linha = plataforma::Trim(plataforma::Left(linha, static_cast<long>(p)));
          break;
        }
      }
    }
    // Example at width 5: "ABC DEF" first cuts "ABC D", pulls back to "ABC", and the rest from
    // position 4 trims to "DEF".
    resto = plataforma::Trim(plataforma::Mid(resto, plataforma::Len(linha) + 1));
    ajustar(linha);
    linhas.push_back(std::move(linha));
  }
  return linhas;
}

}  // namespace

std::vector<std::string> Func_Quebrar_Linhas(std::string_view texto, int16_t largura) {
  const auto ehQuebra = [](char32_t c) {
    return c == U' ' || c == U'.' || c == U'-' || c == U'/' || c == U'\\' || c == U';' ||
           c == U',';
  };
  return Quebrar(texto, largura, ehQuebra, [](std::string&) {});
}

std::vector<std::string> Func_Quebrar_Linhas_Separador(std::string_view texto, int16_t largura,
                                                       std::string_view separador) {
  // A separator of more or fewer than one character never matches a character.
  const std::u32string sep = plataforma::DecodificarUtf8(separador);
  // With a separator that is not exactly one character, nothing is a break, so every line is cut
  // at the width.
  const bool valido = sep.size() == 1;
  const auto ehQuebra = [&](char32_t c) { return valido && c == sep[0]; };
  const auto ajustar = [&](std::string& linha) {
    if (valido && plataforma::Right(linha, 1) == separador)
      linha = plataforma::Left(linha, plataforma::Len(linha) - 1);
    // A line cut just before a separator leaves it at the front of the next one.
    if (valido && plataforma::Left(linha, 1) == separador) linha = plataforma::Mid(linha, 2);
    linha = plataforma::Trim(linha);
  };
  return Quebrar(texto, largura, ehQuebra, ajustar);
}

}  // namespace ModuloIntegrado
