// The two kinds of printer behind the spooler: a file or device path, and a CUPS queue.
// Only Spooler.cpp chooses between them; callers use AbrirImpressao.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "plataforma/Spooler.h"

namespace plataforma {

// An opening that failed, with the reason.
inline AberturaImpressao Falha(std::string motivo) { return {nullptr, std::move(motivo)}; }

AberturaImpressao AbrirImpressaoArquivo(std::string_view caminho);
// An empty optional queue is the default destination; an empty name is never taken as it.
AberturaImpressao AbrirImpressaoCups(std::optional<std::string_view> fila, std::string_view documento,
                                     TipoDocumento tipo);

}  // namespace plataforma
