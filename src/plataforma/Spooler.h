// The print spooler: one job on a printer given by name. "arquivo:PATH" is a file or a
// device (/dev/usb/lp0); "visualizar:PATH.pdf" or ".png" draws the job into that file as
// the paper would come out; "tela:" shows it so drawn in a window, to print it from there
// on a printer the clerk chooses; any other name is a CUPS queue. Bytes reach the printer exactly
// as written, and a job that is destroyed before it is concluded prints nothing. A raw
// job goes to the printer as it is; a PDF job is converted by the queue's filters.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

inline constexpr std::string_view kPrefixoArquivo = "arquivo:";
inline constexpr std::string_view kPrefixoVisualizar = "visualizar:";
inline constexpr std::string_view kPrefixoTela = "tela:";
// The most pages a preview printer draws: far more than any receipt or roll document
// has, few enough that a runaway job (thousands of form feeds) cannot take minutes and
// hundreds of megabytes to draw. A longer job fails on it, nothing drawn.
inline constexpr std::size_t kMaximoPaginasVisualizacao = 1000;

// What the job's bytes are, as the CUPS queue is told: raw printer bytes (a dot-matrix
// or roll printer's own codes), or a PDF document that the queue's filters render.
enum class TipoDocumento { Bruto, Pdf };

// An open raw job. Destroying it before Concluir abandons it: the CUPS job is cancelled,
// a file is never created. Only a device keeps what it has already received.
class TrabalhoImpressao {
 public:
  virtual ~TrabalhoImpressao() = default;
  TrabalhoImpressao(const TrabalhoImpressao&) = delete;
  TrabalhoImpressao& operator=(const TrabalhoImpressao&) = delete;

  // Sends the bytes unchanged, as one write of the job. False when they could not be
  // delivered; the job then stays incomplete and Concluir will not print it.
  virtual bool Escrever(std::string_view bytes) = 0;

  // Ends the document and hands the whole job to the printer. False when the job could
  // not be completed (nothing of it prints, except on a device). Later writes fail.
  virtual bool Concluir() = 0;

  // After a failed Concluir: why the job could not be completed, when the printer knows
  // more than that it failed; "" otherwise.
  virtual std::string MotivoFalha() const { return {}; }

  // After a successful Concluir: why the job, though handed over, is not printing now
  // (a CUPS queue that is stopped or whose printer reports an error), in Portuguese;
  // "" when nothing stands in its way. The spooler keeps the job all the same.
  virtual std::string AvisoAposConcluir() const { return {}; }

  // After a failed Concluir: the clerk chose not to print (the screen printer's window
  // closed without printing), which is no fault to report.
  virtual bool FechadoSemImprimir() const { return false; }

 protected:
  TrabalhoImpressao() = default;
};

struct AberturaImpressao {
  std::unique_ptr<TrabalhoImpressao> trabalho;  // null when the printer could not be opened
  std::string motivo;                           // why it could not, for diagnostics

  explicit operator bool() const { return trabalho != nullptr; }
};

// Opens the printer and starts a raw document named `documento` on it. Fails, without
// printing anything, when the printer does not exist or cannot take a job; a CUPS server
// that does not answer makes it fail within a few seconds.
AberturaImpressao AbrirImpressao(std::string_view impressora, std::string_view documento,
                                 TipoDocumento tipo = TipoDocumento::Bruto);

// What the spooler says of a printer now, for the clerk and the technician.
struct EstadoImpressora {
  bool respondeu = false;        // the spooler could be asked (CUPS running; always for files)
  bool existe = false;           // the queue, or the file's folder, is there
  bool aceitaTrabalhos = false;  // a job sent now would be taken
  bool parada = false;           // jobs wait in the queue instead of printing
  std::string situacao;          // in a word or two: "pronta", "imprimindo", "parada", "arquivo", ...
  std::string motivo;            // why it is stopped, refuses or fails, in Portuguese; "" when fine
};
EstadoImpressora ConsultarImpressora(std::string_view impressora);

// The queues of the CUPS server, by name; empty when there are none or it does not
// answer. `motivo` says why, when it does not answer.
std::vector<std::string> FilasDeImpressao(std::string* motivo = nullptr);

// How a CUPS queue takes a raw job: as its bytes (a raw queue, for the dot-matrix or roll
// printer's own codes), or drawn as the paper would come out and sent as a PDF (a page
// printer: a laser or inkjet with a driver, a driverless IPP printer). CUPS's description
// of the queue decides, unless the station's settings force it: [Tipo de Impressora] of
// ZARVO.INI, the queue's name as the key, "bruta" or "pagina".
inline constexpr const char* kSecaoTipoImpressora = "Tipo de Impressora";
struct TipoDeFila {
  bool respondeu = false;  // CUPS could say (or the setting said)
  bool pagina = false;
  bool forcado = false;  // by the station's settings
  std::string modelo;    // CUPS's make and model of the queue
  std::string motivo;    // why CUPS could not say
};
TipoDeFila ConsultarTipoDeFila(std::string_view fila);
// The station's setting for the queue: true "pagina", false "bruta", nothing when unset
// or neither.
std::optional<bool> TipoForcadoDaFila(std::string_view fila);
// What the setting takes: "bruta", "pagina" (or "página"), in any letter case.
std::optional<bool> LerTipoDeImpressora(std::string_view valor);

// The printers a job shown on the screen may go to: the station's (Impressora1 and
// Impressora2 of [Imprime Bobina] in ZARVO.INI), then the CUPS server's queues, each once,
// the screen itself left out.
std::vector<std::string> ImpressorasDaEstacao();

// Opens a job on the system's default printer: the CUPS destination that LPDEST,
// PRINTER, the user's lpoptions or the server name as default. Fails when there is none.
AberturaImpressao AbrirImpressaoPadrao(std::string_view documento, TipoDocumento tipo);

}  // namespace plataforma
