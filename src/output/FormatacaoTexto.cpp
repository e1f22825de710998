#include "output/FormatacaoTexto.h"

#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

// The folded letter for a character of U+00A0..U+00FF after upper-casing, or 0 when
// the character stays.
char Dobrado(unsigned codigo) {
  switch (codigo) {
    case 0xC1: case 0xC3: case 0xC2: case 0xC0: return 'A';
    case 0xC9: case 0xCA: case 0xC8: return 'E';
    case 0xCD: case 0xCC: case 0xCE: return 'I';
    case 0xD3: case 0xD4: case 0xD5: case 0xD2: return 'O';
    case 0xDA: case 0xD9: case 0xDB: return 'U';
    case 0xC7: return 'C';
    case 0xBA: return 'o';
    case 0xAA: return 'a';
    case 0xA7: return 'P';
    default: return 0;
  }
}

// Every folded character is U+00A0..U+00FF, two bytes in UTF-8 (C2 or C3 and one
// continuation byte), so one pass over the bytes suffices and any byte that is not
// valid UTF-8 is kept as it is.
std::string Normalizado(std::string_view texto) {
  const std::string maiusculo = plataforma::UCase(texto);
  std::string r;
  r.reserve(maiusculo.size());
  for (size_t i = 0; i < maiusculo.size(); ++i) {
    const auto b = static_cast<unsigned char>(maiusculo[i]);
    if ((b == 0xC2 || b == 0xC3) && i + 1 < maiusculo.size()) {
      const auto b2 = static_cast<unsigned char>(maiusculo[i + 1]);
      if ((b2 & 0xC0) == 0x80) {
        if (const char letra = Dobrado(((b & 0x1Fu) << 6) | (b2 & 0x3Fu))) {
          r.push_back(letra);
          ++i;
          continue;
        }
      }
    }
    r.push_back(static_cast<char>(b));
  }
  return r;
}

}  // namespace

std::string Func_Normalizar_Texto(std::string& texto) {
  texto = Normalizado(texto);
  return texto;
}

std::string Func_Normalizar_Texto(std::string_view texto) { return Normalizado(texto); }

std::string Func_Cortar_Texto(std::string_view texto, int16_t largura) {
  return Normalizado(plataforma::Left(texto, largura));
}

std::string Func_Alinhar_Esquerda(std::string_view texto, int16_t largura) {
  std::string t = Func_Cortar_Texto(texto, largura);
  return t + plataforma::Space(largura - plataforma::Len(t));
}

std::string Func_Alinhar_Direita(std::string_view texto, int16_t largura) {
  std::string t = Func_Cortar_Texto(texto, largura);
  return plataforma::Space(largura - plataforma::Len(t)) + t;
}

std::string Func_Centralizar_Texto(std::string_view texto, int16_t largura) {
  std::string t = Func_Cortar_Texto(texto, largura);
  return plataforma::Space((largura - plataforma::Len(t)) / 2) + t;
}

std::string Func_Trocar_Caractere(std::string_view texto, std::string_view caractere,
                                  std::string_view troca) {
  if (texto.empty() || plataforma::Len(caractere) != 1) return std::string(texto);
  // Compared character by character: a stray byte that is not UTF-8 counts as one
  // character and must not match the first byte of a letter such as "ç".
  std::string r;
  r.reserve(texto.size());
  size_t i = 0;
  while (i < texto.size()) {
    const size_t tamanho = plataforma::Left(texto.substr(i), 1).size();
    const std::string_view atual = texto.substr(i, tamanho);
    if (atual == caractere) r += troca;
    else r += atual;
    i += tamanho;
  }
  return r;
}

std::string Func_Somente_Numeros(std::string_view texto) {
  std::string r;
  for (char c : texto)
    if (c >= '0' && c <= '9') r.push_back(c);
  return r;
}

}  // namespace ModuloIntegrado
