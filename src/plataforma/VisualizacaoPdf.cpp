/*
 * Forwards measuring and drawing of an ESC/P document to the drawing module, looked up through
 * Modulo on every call; when the module is missing, measuring gives default dimensions and drawing
 * returns false with an empty output.
 */
#include "plataforma/VisualizacaoPdf.h"

#include "plataforma/Modulos.h"

namespace plataforma {
namespace {

// Null when the module cannot be had, with the reason in erro; only DesenhoDisponivel passes that
// reason on.
const FuncoesDesenho* Desenho(std::string& erro) {
  return Modulo<FuncoesDesenho>(kModuloDesenho, kEntradaDesenho, erro);
}

}  // namespace

bool DesenhoDisponivel(std::string& erro) { return Desenho(erro) != nullptr; }

DimensoesPagina MedirPagina(const DocumentoEscp& documento, std::size_t indice) {
  std::string erro;
  const FuncoesDesenho* d = Desenho(erro);
  return d ? d->medir(documento, indice) : DimensoesPagina{};
}

bool DesenharPdf(const DocumentoEscp& documento, std::string& saida) {
  std::string erro;
  const FuncoesDesenho* d = Desenho(erro);
  // Emptied before the call so that a missing module also leaves saida empty.
  saida.clear();
  return d && d->pdf(documento, saida);
}

bool DesenharPdfNaFolha(const DocumentoEscp& documento, double largura, double altura, std::string& saida) {
  std::string erro;
  const FuncoesDesenho* d = Desenho(erro);
  if (!d) {
    saida.clear();
    return false;
  }
  return d->pdfNaFolha(documento, largura, altura, saida);
}

bool DesenharPng(const DocumentoEscp& documento, std::string& saida) {
  std::string erro;
  const FuncoesDesenho* d = Desenho(erro);
  saida.clear();
  return d && d->png(documento, saida);
}

}  // namespace plataforma
