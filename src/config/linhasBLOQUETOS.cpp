/*
 * Add overwrites this one line's number and text, moving the text in; nothing is appended.
 */
#include "config/linhasBLOQUETOS.h"

#include <utility>

namespace ModuloIntegrado {

void linhasBLOQUETOS::Add(int32_t newIndice, std::string newTexto) {
  Indice = newIndice;
  Texto = std::move(newTexto);
}

}  // namespace ModuloIntegrado
