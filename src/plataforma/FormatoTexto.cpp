#include "plataforma/FormatoInterno.h"
#include "plataforma/Texto.h"

namespace plataforma::formato {

std::string FormatarTexto(std::string_view texto, std::string_view secao) {
  const std::vector<Unidade> un = LerUnidades(secao);
  bool daEsquerda = false, minusculas = false, maiusculas = false;
  size_t marcadores = 0;
  for (const Unidade& u : un) {
    if (u.literal) continue;
    if (u.c == '<') minusculas = true;
    else if (u.c == '>') maiusculas = true;
    else if (u.c == '!') daEsquerda = true;
    else if (u.c == '@' || u.c == '&') ++marcadores;
  }
  // "<" and ">" in one pattern cancel out: the text keeps its own case.
  const std::string t = maiusculas && !minusculas   ? UCase(texto)
                        : minusculas && !maiusculas ? LCase(texto)
                                                    : std::string(texto);
  std::vector<std::string_view> car;
  for (size_t i = 0; i < t.size();) {
    const size_t n = TamanhoCaractere(t, i);
    car.push_back(std::string_view(t).substr(i, n));
    i += n;
  }
  const size_t n = car.size();
  // A text that fills every placeholder takes them from the left, whatever "!" says, and
  // its rest follows the last one: the literals between them keep their place. Only a
  // shorter text is aligned, to the right unless "!" asks for the left.
  if (n >= marcadores) daEsquerda = true;
  std::string out;
  const auto copiar = [&](size_t de, size_t ate) {
    for (size_t k = de; k < ate; ++k) out += car[k];
  };
  size_t ordem = 0;
  for (const Unidade& u : un) {
    if (!u.literal && (u.c == '<' || u.c == '>' || u.c == '!')) continue;
    if (u.literal || (u.c != '@' && u.c != '&')) {
      out += u.texto;
      continue;
    }
    // Right-aligned, the first (marcadores - n) placeholders find no character.
    const size_t vazios = daEsquerda ? 0 : marcadores - n;
    const bool tem = daEsquerda ? ordem < n : ordem >= vazios;
    if (tem) out += car[ordem - vazios];
    else if (u.c == '@') out += ' ';
    // Characters that find no placeholder are all kept, after the last one.
    if (ordem + 1 == marcadores && n > marcadores) copiar(marcadores, n);
    ++ordem;
  }
  if (marcadores == 0) out += t;
  return out;
}

}  // namespace plataforma::formato
