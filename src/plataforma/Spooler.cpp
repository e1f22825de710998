#include "plataforma/Spooler.h"

#include "plataforma/AntesDeEsperar.h"
#include "plataforma/SpoolerDestinos.h"

namespace plataforma {

AberturaImpressao AbrirImpressao(std::string_view impressora, std::string_view documento, TipoDocumento tipo) {
  AntesDeEsperar();  // a print server or a device may keep the program waiting
  if (impressora.substr(0, kPrefixoArquivo.size()) == kPrefixoArquivo)
    return AbrirImpressaoArquivo(impressora.substr(kPrefixoArquivo.size()));
  if (impressora.substr(0, kPrefixoVisualizar.size()) == kPrefixoVisualizar)
    return AbrirImpressaoVisualizacao(impressora.substr(kPrefixoVisualizar.size()), tipo);
  return AbrirImpressaoCups(impressora, documento, tipo);
}

EstadoImpressora ConsultarImpressora(std::string_view impressora) {
  if (impressora.substr(0, kPrefixoArquivo.size()) == kPrefixoArquivo)
    return ConsultarImpressoraArquivo(impressora.substr(kPrefixoArquivo.size()), "arquivo");
  if (impressora.substr(0, kPrefixoVisualizar.size()) == kPrefixoVisualizar)
    return ConsultarImpressoraArquivo(impressora.substr(kPrefixoVisualizar.size()), "visualização");
  return ConsultarFilaCups(impressora);
}

std::vector<std::string> FilasDeImpressao(std::string* motivo) { return ListarFilasCups(motivo); }

AberturaImpressao AbrirImpressaoPadrao(std::string_view documento, TipoDocumento tipo) {
  AntesDeEsperar();
  return AbrirImpressaoCups(std::nullopt, documento, tipo);
}

}  // namespace plataforma
