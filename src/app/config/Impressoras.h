// zarvo-config impressoras: the station's receipt printers and what the spooler says of
// each, and the CUPS queues the station could use, for a technician setting up a till.
#pragma once

#include <ostream>
#include <string>

namespace zarvo_config {

// Writes the report; 0 once it is written, whatever the printers' state.
int MostrarImpressoras(std::ostream& saida);

// Why the printer `nome` would not print now ("" when it would): for a value about to be
// saved, which is saved all the same (a queue may be made later).
std::string ProblemaDaImpressora(const std::string& nome);

}  // namespace zarvo_config
