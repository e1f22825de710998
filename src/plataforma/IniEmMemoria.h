// Private-profile files kept in memory between reads. The settings object reads one file
// a couple of hundred times in a row; each read looks at the file once (one stat), or
// not at all inside a scope that already did, and takes it apart again only when it is
// another file or has changed since.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "plataforma/IniTexto.h"

namespace plataforma::ini {

// A time stamp of the kernel's, as stat gives the file's times.
using Instante = decltype(std::declval<struct stat&>().st_mtim);

// The file at one moment: what stat said of it, and the clock just before.
struct Olhada {
  std::string caminho;
  bool existe = false;  // stat succeeded
  struct stat estado {};
  Instante antes{};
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

// The scope of the current thread's LoteDePerfil (Ini.h): what each file name gave when
// first looked at in it. `nome` is the name as a read resolves it before looking (the
// folder and the name), so that a change of the Windows folder is another name.
void AbrirLote();
void FecharLote();
bool LoteAberto();

// What the name gave in the current thread's scope; nullopt when it was not looked at
// in it, or when any thread of the process wrote a profile since (the written file may
// be this one under another name). A missing file gives a nullptr index.
std::optional<std::shared_ptr<const Indice>> VistoNoLote(std::string_view nome);

// Writes of this process that a scope must see: taken before a file is looked at and
// handed to Anotar with what the look gave, it makes the note void when a write ended
// in between.
uint64_t GravacoesAteAgora();
void AnotarNoLote(std::string_view nome, std::shared_ptr<const Indice> indice, uint64_t gravacoes);

// Called at the end of every profile write, once the file on disk is the new one.
void GravacaoTerminada();

}  // namespace plataforma::ini
