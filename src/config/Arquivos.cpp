#include "config/Arquivos.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "plataforma/Erro.h"
#include "plataforma/Interface.h"

namespace ModuloIntegrado {

bool Func_Arquivo_Existe(std::string_view caminho) {
  try {
    plataforma::DoEvents();
    if (caminho.empty()) return false;
    const std::filesystem::path p{std::string(caminho)};
    // Opening a folder for reading succeeds on Linux, while the platform refused it.
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) return false;
    std::ifstream arquivo(p, std::ios::in | std::ios::binary);
    return arquivo.is_open();
  } catch (const plataforma::ProgramaEncerrado&) {
    throw;  // the user closed the window while events ran: the program ends
  } catch (...) {
    return false;
  }
}

}  // namespace ModuloIntegrado
