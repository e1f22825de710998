// Private-profile files kept in memory between reads. The settings object reads one file
// a couple of hundred times in a row; each read looks at the file once (one stat) and
// takes it apart again only when it is another file or has changed since.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <memory>
#include <string>
#include <string_view>

#include "plataforma/IniTexto.h"

namespace plataforma::ini {

// The file at one moment: what stat said of it, and the clock just before.
struct Olhada {
  std::string caminho;
  bool existe = false;  // stat succeeded
  struct stat estado {};
  timespec antes{};
};

Olhada Olhar(std::string caminho);

// What the file holds as the look saw it; nullptr when it is missing, is not a regular
// file or cannot be read.
//
// The file is read again when its device, inode, size, modification time or change
// time differ from the ones it had when last read. A file modified within moments of
// its reading is not kept, since a change in the same tick of the file system's clock
// may leave all of those the same. A handful of small files is kept, the least used
// giving way; a larger file is read on every call.
std::shared_ptr<const Indice> ArquivoLido(const Olhada& olhada);

// Drops what is kept of the file; for writes of this process, which must show in the
// next read whatever the file system's clock says.
void EsquecerArquivo(std::string_view caminho);

}  // namespace plataforma::ini
