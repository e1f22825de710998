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
    // Placeholders take the characters from the right unless "!" asks for the left;
    // characters that find no placeholder are all kept, at the open end.
    bool tem;
    size_t idx = 0;
    if (daEsquerda) {
      tem = ordem < n;
      idx = ordem;
    } else {
      if (ordem == 0 && n > marcadores) copiar(0, n - marcadores);
      tem = ordem + n >= marcadores;
      if (tem) idx = ordem + n - marcadores;
    }
    if (tem) out += car[idx];
    else if (u.c == '@') out += ' ';
    if (daEsquerda && ordem + 1 == marcadores && n > marcadores) copiar(marcadores, n);
    ++ordem;
  }
  if (marcadores == 0) out += t;
  return out;
}

}  // namespace plataforma::formato
