// The warning lines the Access library writes while it reads, counted as they arrive in
// blocks of any size: each byte looked at once, however long or short the lines, and
// only the first line's first characters kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace importar_mdb {

class ContagemAvisos {
 public:
  // The next bytes the library wrote.
  void Receber(std::string_view bytes);
  // The library is done: a last line without its line break counts too.
  void Concluir();

  unsigned long Quantos() const { return quantos_; }
  const std::string& Primeiro() const { return primeiro_; }

  static constexpr size_t kMaiorAviso = 200;  // characters kept of the first warning

 private:
  std::string inicioDaLinha_;  // of the line being received, while it may be the first
  bool linhaAberta_ = false;
  unsigned long quantos_ = 0;
  std::string primeiro_;
};

}  // namespace importar_mdb
