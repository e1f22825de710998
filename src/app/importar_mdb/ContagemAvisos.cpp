/*
 * Counts newline-terminated lines that arrive in chunks of any size and keeps up to kMaiorAviso
 * leading characters of the first line only. Concluir counts a last line that has no line break.
 */
#include "app/importar_mdb/ContagemAvisos.h"

#include <algorithm>

namespace importar_mdb {

void ContagemAvisos::Receber(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t fim = bytes.find('\n');
    // Bytes are copied only while no line has been counted, and never beyond kMaiorAviso in total.
    if (quantos_ == 0 && inicioDaLinha_.size() < kMaiorAviso)
      inicioDaLinha_.append(bytes.substr(0, std::min(fim, kMaiorAviso - inicioDaLinha_.size())));
    if (fim == std::string_view::npos) {
      linhaAberta_ = true;
      return;
    }
    if (quantos_++ == 0) primeiro_ = inicioDaLinha_;
    inicioDaLinha_.clear();
    linhaAberta_ = false;
    bytes.remove_prefix(fim + 1);
  }
}

void ContagemAvisos::Concluir() {
  if (linhaAberta_) Receber("\n");
}

}  // namespace importar_mdb
