// zarvo-config registro [N]: the station's last jobs, from the system journal (through
// journalctl) and from the state folder's file, in one table a technician reads at a
// glance: when, command, store, document, printer, result and the clerk's message.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "plataforma/Diario.h"

namespace zarvo_config {

// The records of journalctl's JSON output (one object per line) that are the jobs'.
std::vector<plataforma::RegistroDiario> LerJsonDoJournal(const std::string& saidaDoJournalctl);

// Writes the last `n` jobs of the station; 0 when it could look (even with none).
int MostrarRegistro(long n, std::ostream& saida);

}  // namespace zarvo_config
