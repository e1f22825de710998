// zarvo-config impressoras: the station's receipt printers and what the spooler says of
// each, and the CUPS queues the station could use, for a technician setting up a till.
#pragma once

#include <ostream>

namespace zarvo_config {

// Writes the report; 0 once it is written, whatever the printers' state.
int MostrarImpressoras(std::ostream& saida);

}  // namespace zarvo_config
