// The one failure of an import: a Portuguese message for the technician, naming the
// file or table at fault. Whatever fails, the command reports it and leaves no
// destination behind.
#pragma once

#include <stdexcept>
#include <string>

namespace importar_mdb {

class FalhaImportacao : public std::runtime_error {
 public:
  explicit FalhaImportacao(const std::string& mensagem) : std::runtime_error(mensagem) {}
};

}  // namespace importar_mdb
