#include "app/importar_mdb/DestinoTemporario.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "app/importar_mdb/FalhaImportacao.h"
#include "plataforma/ArquivoAtomico.h"
#include "plataforma/TextoSistema.h"

namespace importar_mdb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTarefa = "importando";

// The folder's own check, so that the message names the folder and not a file that
// the engine failed to create.
void VerificarPasta(const fs::path& pasta) {
  std::error_code erro;
  const fs::file_status estado = fs::status(pasta, erro);
  if (!fs::exists(estado)) throw FalhaImportacao("a pasta de destino '" + pasta.string() + "' não existe");
  if (!fs::is_directory(estado)) throw FalhaImportacao("'" + pasta.string() + "' não é uma pasta");
  if (::access(pasta.c_str(), W_OK | X_OK) != 0)
    throw FalhaImportacao("sem permissão para criar arquivos na pasta de destino '" + pasta.string() + "' (" +
                          plataforma::TextoDoErroSistema(errno) + ")");
}

}  // namespace

DestinoTemporario::DestinoTemporario(const fs::path& destino, bool substituir)
    : destino_(destino), substituir_(substituir) {
  if (destino.empty() || !destino.has_filename())
    throw FalhaImportacao("o destino '" + destino.string() + "' não é um nome de arquivo");
  std::error_code erro;
  const fs::file_status estado = fs::symlink_status(destino, erro);
  if (fs::exists(estado)) {
    if (fs::is_directory(fs::status(destino, erro)))
      throw FalhaImportacao("o destino '" + destino.string() + "' é uma pasta");
    if (!substituir)
      throw FalhaImportacao("o destino '" + destino.string() + "' já existe (use --substituir para trocá-lo)");
  }
  const fs::path pasta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");
  VerificarPasta(pasta);
  // What imports killed in this folder left behind goes first.
  plataforma::RemoverProvisoriosAbandonados(pasta, kTarefa);
  temporario_ = plataforma::NomeProvisorio(destino, kTarefa);
}

DestinoTemporario::~DestinoTemporario() {
  if (!concluido_) Remover();
}

void DestinoTemporario::Remover() noexcept {
  std::error_code erro;
  for (const char* sufixo : {"", "-journal", "-wal", "-shm"})
    fs::remove(fs::path(temporario_.string() + sufixo), erro);
}

void DestinoTemporario::Concluir() {
  // Without --substituir a destination that another program made during the import is
  // kept: the rename itself refuses to replace it.
  const int r = substituir_ ? std::rename(temporario_.c_str(), destino_.c_str())
                            : ::renameat2(AT_FDCWD, temporario_.c_str(), AT_FDCWD, destino_.c_str(), RENAME_NOREPLACE);
  if (r != 0) {
    const int codigo = errno;
    if (codigo == EEXIST)
      throw FalhaImportacao("o destino '" + destino_.string() + "' passou a existir durante a importação");
    throw FalhaImportacao("não foi possível dar o nome '" + destino_.string() + "' à base importada: " +
                          plataforma::TextoDoErroSistema(codigo));
  }
  concluido_ = true;
  // The new name is on the disk before the import is reported done.
  plataforma::SincronizarPasta(destino_.parent_path());
}

}  // namespace importar_mdb
