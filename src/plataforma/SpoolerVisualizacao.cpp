// Preview printers, "visualizar:PATH.pdf" or "visualizar:PATH.png": the raw job is read
// as a printer would read it and drawn into the file instead of being printed. The file
// appears whole when the job is concluded, as a file printer's does, and never when the
// drawing or the write fails.
#include <filesystem>
#include <string>

#include "plataforma/ArquivoAtomico.h"
#include "plataforma/InterpretadorEscp.h"
#include "plataforma/SpoolerDestinos.h"
#include "plataforma/Texto.h"
#include "plataforma/VisualizacaoPdf.h"

namespace plataforma {
namespace {

namespace fs = std::filesystem;

enum class Imagem { Pdf, Png };

class TrabalhoVisualizacao final : public TrabalhoGuardado {
 public:
  TrabalhoVisualizacao(fs::path destino, Imagem imagem, TipoDocumento tipo)
      : destino_(std::move(destino)), imagem_(imagem), tipo_(tipo) {}

 private:
  bool Entregar(const std::string& dados) override {
    std::string arquivo;
    if (tipo_ == TipoDocumento::Pdf) {
      // A page printer's document is already the picture of its pages.
      arquivo = dados;
    } else {
      const std::optional<DocumentoEscp> documento = LerParaDesenhar(dados, "A visualização vai");
      if (!documento) return false;
      const bool desenhou = imagem_ == Imagem::Pdf ? DesenharPdf(*documento, arquivo) : DesenharPng(*documento, arquivo);
      if (!desenhou) return false;
    }
    return SubstituirArquivo(destino_, arquivo, Ligacoes::DoUsuario);
  }

  fs::path destino_;
  Imagem imagem_;
  TipoDocumento tipo_;
};

}  // namespace

AberturaImpressao AbrirImpressaoVisualizacao(std::string_view texto, TipoDocumento tipo) {
  if (texto.empty()) return Falha("Impressora \"visualizar:\" sem caminho.");
  const fs::path caminho{std::string(texto)};
  const std::string extensao = LCase(caminho.extension().string());
  Imagem imagem;
  if (extensao == ".pdf") imagem = Imagem::Pdf;
  else if (extensao == ".png") imagem = Imagem::Png;
  else
    return Falha("A impressora \"visualizar:" + caminho.string() +
                 "\" precisa de um arquivo terminado em .pdf ou .png.");
  if (tipo == TipoDocumento::Pdf && imagem == Imagem::Png)
    return Falha("Um documento PDF só pode ser visualizado num arquivo .pdf, não em \"" + caminho.string() + "\".");

  // A raw job is drawn at its end by the drawing module: without it nothing could be.
  std::string erro;
  if (tipo == TipoDocumento::Bruto && !DesenhoDisponivel(erro))
    return Falha("A impressora \"visualizar:" + caminho.string() + "\" não está disponível: " + erro + ".");
  DestinoArquivo destino = ExaminarDestinoArquivo(caminho);
  switch (destino.tipo) {
    case DestinoArquivo::Recusado:
      return Falha(std::move(destino.motivo));
    case DestinoArquivo::Dispositivo:
      return Falha("Não é possível visualizar em \"" + caminho.string() + "\": não é um arquivo comum.");
    case DestinoArquivo::Arquivo:
      break;
  }
  return {std::make_unique<TrabalhoVisualizacao>(caminho, imagem, tipo), {}};
}

}  // namespace plataforma
