#include "plataforma/Spooler.h"

#include "plataforma/SpoolerDestinos.h"

namespace plataforma {

AberturaImpressao AbrirImpressao(std::string_view impressora, std::string_view documento) {
  if (impressora.substr(0, kPrefixoArquivo.size()) == kPrefixoArquivo)
    return AbrirImpressaoArquivo(impressora.substr(kPrefixoArquivo.size()));
  return AbrirImpressaoCups(impressora, documento);
}

}  // namespace plataforma
