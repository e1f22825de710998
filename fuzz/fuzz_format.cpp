// Format with any pattern and any value. The input is one line giving the value, a
// letter for its kind and its text (E empty, N Null, B Boolean, I Integer, L Long,
// D Double, C Currency in ten-thousandths, T Date as OLE days, S text), then the pattern.
// Format may refuse a value with a numbered failure; it must never crash, hang or throw
// anything else.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "Comum.h"
#include "plataforma/Erro.h"
#include "plataforma/Formato.h"
#include "plataforma/Valor.h"

namespace {

// The value's text is read with the C library, not with the conversions under test.
plataforma::Variant Valor(char tipo, const std::string& texto) {
  const double d = std::strtod(texto.c_str(), nullptr);
  const long long n = std::strtoll(texto.c_str(), nullptr, 10);
  switch (tipo) {
    case 'N': return plataforma::Variant::Null();
    case 'B': return plataforma::Variant(n != 0);
    case 'I': return plataforma::Variant::Inteiro(static_cast<int16_t>(n));
    case 'L': return plataforma::Variant(static_cast<int>(n));
    case 'D': return plataforma::Variant(d);
    case 'C': return plataforma::Variant(plataforma::Moeda::DeDezmilesimos(n));
    case 'T': return plataforma::Variant(plataforma::Data{d});
    case 'S': return plataforma::Variant(texto);
    default: return plataforma::Variant();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::string entrada = fuzz::Texto(dados, tamanho);
  const size_t fim = entrada.find('\n');
  if (entrada.empty() || fim == std::string::npos) return 0;
  const plataforma::Variant valor = Valor(entrada[0], entrada.substr(1, fim - 1));
  const std::string_view padrao = std::string_view(entrada).substr(fim + 1);
  try {
    const std::string texto = plataforma::Format(valor, padrao);
    (void)texto;
  } catch (const plataforma::ErroNumerado&) {
    // A refusal with the platform's number is an answer.
  } catch (const std::exception& e) {
    fuzz::Falhar("exceção sem número (%s) com o padrão \"%s\"", e.what(), fuzz::Visivel(padrao).c_str());
  }
  return 0;
}
