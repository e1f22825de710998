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

struct FuncoesCups {
  // An empty optional queue is the default destination.
  AberturaImpressao (*abrir)(std::optional<std::string_view> fila, std::string_view documento, TipoDocumento tipo);
  EstadoImpressora (*consultar)(std::string_view fila);
  std::vector<std::string> (*listar)(std::string* motivo);
};

}  // namespace plataforma
