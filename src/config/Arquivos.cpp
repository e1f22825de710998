#include "config/Arquivos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "plataforma/Descritor.h"
#include "plataforma/Erro.h"
#include "plataforma/Interface.h"

namespace ModuloIntegrado {

bool Func_Arquivo_Existe(std::string_view caminho) {
  try {
    plataforma::DoEvents();
    if (caminho.empty()) return false;
    // Opened for reading, as the platform tested it; a missing file costs the one call.
    // O_NONBLOCK so that a FIFO under the name cannot hang the test.
    const plataforma::Descritor fd(::open(std::string(caminho).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valido()) return false;
    // Opening a folder for reading succeeds on Linux, while the platform refused it.
    struct stat st {};
    return ::fstat(fd.fd(), &st) == 0 && !S_ISDIR(st.st_mode);
  } catch (const plataforma::ProgramaEncerrado&) {
    throw;  // the user closed the window while events ran: the program ends
  } catch (...) {
    return false;
  }
}

}  // namespace ModuloIntegrado
