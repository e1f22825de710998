// The file an import builds beside its destination: checked and named before any work,
// removed (with SQLite's journal) when the import fails, renamed into place only when
// everything is done, so that a failure never leaves a half-made store.
#pragma once

#include <filesystem>

namespace importar_mdb {

class DestinoTemporario {
 public:
  // Refuses a destination that exists (unless `substituir`, and never a folder), a
  // folder that is missing or may not be written. FalhaImportacao with the reason.
  DestinoTemporario(const std::filesystem::path& destino, bool substituir);
  ~DestinoTemporario();
  DestinoTemporario(const DestinoTemporario&) = delete;
  DestinoTemporario& operator=(const DestinoTemporario&) = delete;

  // Where the engine creates the new database (not there yet).
  const std::filesystem::path& Caminho() const { return temporario_; }
  // Renames the finished file over the destination.
  void Concluir();

 private:
  void Remover() noexcept;

  std::filesystem::path destino_;
  std::filesystem::path temporario_;
  bool substituir_;
  bool concluido_ = false;
};

}  // namespace importar_mdb
