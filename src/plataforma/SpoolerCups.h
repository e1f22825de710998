// What the CUPS module (libzarvo-cups.so, linked to libcups) offers the spooler: opening
// a job on a queue, a queue's state and the server's queues. The program reaches it
// through the functions of SpoolerDestinos.h, which load it on first use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/Spooler.h"

namespace plataforma {

inline constexpr std::string_view kModuloCups = "zarvo-cups";
inline constexpr const char* kEntradaCups = "zarvo_modulo_cups";

// What CUPS says a queue is. A raw queue ("Local Raw Printer", or one that takes no PDF)
// passes the printer's own codes through; any other (a driver's PPD, a driverless IPP
// printer) renders documents, and gets the job drawn. Its default paper, in points.
struct DescricaoFila {
  bool respondeu = false;
  bool existe = false;
  bool pagina = false;
  double larguraPts = 595.28, alturaPts = 841.89;  // A4 unless the queue says otherwise
  std::string modelo;                              // printer-make-and-model
  std::string motivo;                              // when it could not be asked
};

struct FuncoesCups {
  // An empty optional queue is the default destination.
  AberturaImpressao (*abrir)(std::optional<std::string_view> fila, std::string_view documento, TipoDocumento tipo);
  EstadoImpressora (*consultar)(std::string_view fila);
  std::vector<std::string> (*listar)(std::string* motivo);
  DescricaoFila (*descrever)(std::string_view fila);
};

}  // namespace plataforma
