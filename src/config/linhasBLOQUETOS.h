// One line of the message printed on bank slips (bloquetos): its number and its text,
// as the station settings load them into the shared collection LinhasBloqueto.
#pragma once

#include <cstdint>
#include <string>

namespace ModuloIntegrado {

class linhasBLOQUETOS {
 public:
  int32_t Indice = 0;  // 0 to 5 after a normal load
  std::string Texto;

  void Add(int32_t newIndice, std::string newTexto);
};

}  // namespace ModuloIntegrado
