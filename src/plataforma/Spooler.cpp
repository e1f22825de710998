/*
 * Dispatches a printer name by its prefix to the file, preview, screen or CUPS implementations,
 * both to open a job and to ask the printer's state, and records on the current job which printer
 * and kind were chosen. TrabalhoGuardado buffers every write in memory and hands the whole job
 * over once, at Concluir. Only the CUPS paths call AntesDeEsperar first.
 */
#include "plataforma/Spooler.h"

#include "plataforma/AntesDeEsperar.h"
#include "plataforma/Diario.h"
#include "plataforma/SpoolerDestinos.h"
#include "plataforma/Texto.h"

#include <filesystem>

namespace plataforma {

bool TrabalhoGuardado::Escrever(std::string_view bytes) {
  // Once the job is concluded, the buffer is frozen: writes after Concluir are refused rather than
  // appended.
  if (concluido_) return false;
  dados_.append(bytes);
  return true;
}

bool TrabalhoGuardado::Concluir() {
  if (concluido_) return false;
  // Set before delivery, so a second Concluir fails even when the first delivery failed.
  concluido_ = true;
  return Entregar(dados_);
}

std::optional<DocumentoEscp> TrabalhoGuardado::LerParaDesenhar(const std::string& dados, std::string_view quem) {
  DocumentoEscp documento = InterpretarEscp(dados);
  if (documento.paginas.size() <= kMaximoPaginasVisualizacao) return documento;
  // The reason reads as `quem`, then the limit and the page count: a 1200-page job gives quem + "
  // até 1000 páginas e o trabalho tem 1200.".
  motivo_ = std::string(quem) + " até " + std::to_string(kMaximoPaginasVisualizacao) + " páginas e o trabalho tem " +
            std::to_string(documento.paginas.size()) + ".";
  return std::nullopt;
}

AberturaImpressao AbrirImpressao(std::string_view impressora, std::string_view documento, TipoDocumento tipo) {
  Trabalho& trabalho = TrabalhoAtual();
  trabalho.impressora = std::string(impressora);
  // A file or a preview is opened without waiting for anything (a file is written when
  // the job is concluded, a device opened without blocking): what the job holds stays
  // held. A print server may keep the program waiting.
  if (impressora.starts_with(kPrefixoArquivo)) {
    trabalho.tipoImpressora = "arquivo";
    return AbrirImpressaoArquivo(impressora.substr(kPrefixoArquivo.size()));
  }
  if (impressora.starts_with(kPrefixoVisualizar)) {
    trabalho.tipoImpressora = "visualização";
    return AbrirImpressaoVisualizacao(impressora.substr(kPrefixoVisualizar.size()), tipo);
  }
  if (impressora.starts_with(kPrefixoTela)) {
    trabalho.tipoImpressora = "tela";
    return AbrirImpressaoTela(impressora.substr(kPrefixoTela.size()), documento, tipo);
  }
  trabalho.tipoImpressora = "fila do CUPS";
  // Called only on this path, the one that may block on a print server.
  AntesDeEsperar();
  return AbrirImpressaoCups(impressora, documento, tipo);
}

EstadoImpressora ConsultarImpressora(std::string_view impressora) {
  if (impressora.starts_with(kPrefixoArquivo))
    return ConsultarImpressoraArquivo(impressora.substr(kPrefixoArquivo.size()), "arquivo");
  if (impressora.starts_with(kPrefixoVisualizar)) {
    // A preview draws into a PDF or a PNG only: any other name fails when opened.
    const std::string_view caminho = impressora.substr(kPrefixoVisualizar.size());
    // Compared in lower case, so "RELATORIO.PDF" is accepted; an empty path skips this test and is
    // left to the file check.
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
