// The two kinds of printer behind the spooler: a file or device path, and a CUPS queue.
// Only Spooler.cpp chooses between them; callers use AbrirImpressao.
#pragma once

#include <string_view>

#include "plataforma/Spooler.h"

namespace plataforma {

AberturaImpressao AbrirImpressaoArquivo(std::string_view caminho);
AberturaImpressao AbrirImpressaoCups(std::string_view fila, std::string_view documento);

}  // namespace plataforma
