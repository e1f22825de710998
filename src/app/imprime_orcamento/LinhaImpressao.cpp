/*
 * Keeps the line as code points, so an accented letter takes one column, and encodes it back to
 * UTF-8 in Texto.
 */
#include "app/imprime_orcamento/LinhaImpressao.h"

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

namespace recibo {

void LinhaImpressao::Colocar(long coluna, std::string_view valor) {
  if (coluna < 1) plataforma::Lancar(plataforma::erro::ChamadaInvalida);
  const std::u32string v = plataforma::DecodificarUtf8(valor);
  // Example: "ABCDE" at column 128 keeps "ABC".
  for (size_t i = 0; i < v.size() && coluna - 1 + static_cast<long>(i) < kColunas; ++i)
    texto_[coluna - 1 + i] = v[i];
}

std::string LinhaImpressao::Texto() const {
  std::string r;
  r.reserve(texto_.size());
  for (char32_t c : texto_) r += plataforma::CodificarUtf8(c);
  return r;
}

std::string AlinharDireita(std::string_view valor, long largura) {
  return plataforma::Space(largura - plataforma::Len(valor)) + std::string(valor);
}

}  // namespace recibo
