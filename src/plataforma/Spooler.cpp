#include "plataforma/Spooler.h"

#include "plataforma/AntesDeEsperar.h"
#include "plataforma/Diario.h"
#include "plataforma/SpoolerDestinos.h"
#include "plataforma/Texto.h"

#include <filesystem>

namespace plataforma {

AberturaImpressao AbrirImpressao(std::string_view impressora, std::string_view documento, TipoDocumento tipo) {
  Trabalho& trabalho = TrabalhoAtual();
  trabalho.impressora = std::string(impressora);
  trabalho.tipoImpressora = impressora.starts_with(kPrefixoArquivo)      ? "arquivo"
                            : impressora.starts_with(kPrefixoVisualizar) ? "visualização"
                            : impressora.starts_with(kPrefixoTela)       ? "tela"
                                                                          : "fila do CUPS";
  // A file or a preview is opened without waiting for anything (a file is written when
  // the job is concluded, a device opened without blocking): what the job holds stays
  // held. A print server may keep the program waiting.
  if (impressora.substr(0, kPrefixoArquivo.size()) == kPrefixoArquivo)
    return AbrirImpressaoArquivo(impressora.substr(kPrefixoArquivo.size()));
  if (impressora.substr(0, kPrefixoVisualizar.size()) == kPrefixoVisualizar)
    return AbrirImpressaoVisualizacao(impressora.substr(kPrefixoVisualizar.size()), tipo);
  if (impressora.starts_with(kPrefixoTela)) return AbrirImpressaoTela(impressora.substr(kPrefixoTela.size()), documento, tipo);
  AntesDeEsperar();
  return AbrirImpressaoCups(impressora, documento, tipo);
}

EstadoImpressora ConsultarImpressora(std::string_view impressora) {
  if (impressora.substr(0, kPrefixoArquivo.size()) == kPrefixoArquivo)
    return ConsultarImpressoraArquivo(impressora.substr(kPrefixoArquivo.size()), "arquivo");
  if (impressora.substr(0, kPrefixoVisualizar.size()) == kPrefixoVisualizar) {
    // A preview draws into a PDF or a PNG only: any other name fails when opened.
    const std::string_view caminho = impressora.substr(kPrefixoVisualizar.size());
    const std::string extensao = LCase(std::filesystem::path(std::string(caminho)).extension().string());
    if (!caminho.empty() && extensao != ".pdf" && extensao != ".png") {
      EstadoImpressora e;
      e.respondeu = true;
      e.situacao = "visualização";
      e.motivo = "precisa de um arquivo terminado em .pdf ou .png";
      return e;
    }
    return ConsultarImpressoraArquivo(caminho, "visualização");
  }
  if (impressora.starts_with(kPrefixoTela)) return ConsultarImpressoraTela(impressora.substr(kPrefixoTela.size()));
  return ConsultarFilaCups(impressora);
}

std::vector<std::string> FilasDeImpressao(std::string* motivo) { return ListarFilasCups(motivo); }

AberturaImpressao AbrirImpressaoPadrao(std::string_view documento, TipoDocumento tipo) {
  AntesDeEsperar();
  return AbrirImpressaoCups(std::nullopt, documento, tipo);
}

}  // namespace plataforma
