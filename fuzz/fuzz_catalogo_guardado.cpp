// The reader of a table's description as the station's cache file keeps it. Whatever the
// bytes, reading stops at the first thing that is not exactly what the writer makes
// (never reading past the input nor reserving memory for counts the input cannot hold),
// and what it accepts the writer gives back byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Comum.h"
#include "db/motor/catalogo/EsquemaSqlite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::string entrada = fuzz::Texto(dados, tamanho);
  std::string_view resto(entrada);
  motor::interno::EsquemaSqlite esquema;
  if (!motor::interno::LerEsquema(resto, esquema)) return 0;
  const std::string_view lido(entrada.data(), entrada.size() - resto.size());
  std::string escrito;
  motor::interno::GravarEsquema(esquema, escrito);
  if (escrito != lido)
    fuzz::Falhar("lido e escrito diferem: %s / %s", fuzz::Visivel(lido).c_str(), fuzz::Visivel(escrito).c_str());
  return 0;
}
