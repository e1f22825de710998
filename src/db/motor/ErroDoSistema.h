// The system's own reason (its errno) for the last file operation of SQLite that failed
// in this thread, and the Jet failure it stands for. SQLite names some of them after what
// it made of them (a read that a dropped share fails with EIO comes back as a "malformed"
// database); the store's clerk is told what the file system said instead: the file is
// missing, permission is lacking, or the disk or the network failed.
#pragma once

#include <string_view>

namespace motor::interno {

// Puts the file system that notes the failures under every SQLite connection of the
// process (a VFS over the system's default one). Idempotent; before the first open.
void InstalarVfsQueAnotaFalhas();

// The errno of the file operation that failed last in this thread since the previous
// call, and forgets it; 0 when none failed.
int TomarErroDoSistema();

// The Jet failure for errno `numero`: a missing file or folder (ENOENT, ENOTDIR) 3024,
// no permission or a read-only file system (EACCES, EPERM, EROFS) 3051, anything else a
// disk or network error, 3043.
long FalhaJetDoErroDoSistema(int numero);
// Raises that failure for the file `caminho`.
[[noreturn]] void LancarErroDoSistema(int numero, std::string_view caminho);

}  // namespace motor::interno
