// The kinds of printer behind the spooler: a file or device path, a preview drawn into a
// file, and a CUPS queue. Only Spooler.cpp chooses between them; callers use AbrirImpressao.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "plataforma/InterpretadorEscp.h"
#include "plataforma/Spooler.h"

namespace plataforma {

// An opening that failed, with the reason.
inline AberturaImpressao Falha(std::string motivo) { return {nullptr, std::move(motivo)}; }

// A job whose bytes are kept until it is concluded and only then handed over, whole:
// nothing of a job abandoned before its end reaches anyone.
class TrabalhoGuardado : public TrabalhoImpressao {
 public:
  bool Escrever(std::string_view bytes) final;
  bool Concluir() final;
  std::string MotivoFalha() const override { return motivo_; }

 protected:
  // Hands the job's bytes over; false, with motivo_ when there is more to say, when it
  // could not.
  virtual bool Entregar(const std::string& dados) = 0;
  // The job read as the printer reads it, to be drawn; nothing, with motivo_, when it has
  // more pages than a drawing takes. `quem` opens the message ("A visualização vai").
  std::optional<DocumentoEscp> LerParaDesenhar(const std::string& dados, std::string_view quem);

  std::string motivo_;

 private:
  std::string dados_;  // a receipt is a few kilobytes
  bool concluido_ = false;
};

// What a file printer's path names once its links are followed: a regular file (or a
// name not yet taken in a writable folder) that the job will replace whole, a device or
// FIFO that takes the bytes as they come, or a path refused with the reason.
struct DestinoArquivo {
  enum Tipo { Arquivo, Dispositivo, Recusado } tipo;
  std::filesystem::path alvo;  // the end of the links, for a device
  std::string motivo;
};
DestinoArquivo ExaminarDestinoArquivo(const std::filesystem::path& caminho);

AberturaImpressao AbrirImpressaoArquivo(std::string_view caminho);
AberturaImpressao AbrirImpressaoVisualizacao(std::string_view caminho, TipoDocumento tipo);
// `resto` is what follows "tela:", which must be nothing.
AberturaImpressao AbrirImpressaoTela(std::string_view resto, std::string_view documento, TipoDocumento tipo);
EstadoImpressora ConsultarImpressoraTela(std::string_view resto);
// An empty optional queue is the default destination; an empty name is never taken as it.
AberturaImpressao AbrirImpressaoCups(std::optional<std::string_view> fila, std::string_view documento,
                                     TipoDocumento tipo);

// A raw job for a page printer: `pdf` is the queue's job opened for a PDF document (or the
// failure to open it); the job's bytes are read as the printer would read them and drawn
// on sheets of `largura` × `altura` points when the job is concluded, and only then sent.
AberturaImpressao AbrirImpressaoPagina(AberturaImpressao pdf, double largura, double altura);

EstadoImpressora ConsultarImpressoraArquivo(std::string_view caminho, std::string_view tipo);
EstadoImpressora ConsultarFilaCups(std::string_view fila);
std::vector<std::string> ListarFilasCups(std::string* motivo);

}  // namespace plataforma
