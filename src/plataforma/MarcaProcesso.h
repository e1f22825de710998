// Which run made a provisional file. A store's folder is often a shared folder that other
// stations (other machines, or containers with processes numbered apart) write too: a
// process number alone does not say whose a file is. The mark joins this machine's
// identity (host name, boot, process namespace) with the process number, so that a run
// removes only the leftovers of its own machine's dead processes and leaves the others'
// alone until no live run could still own them.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace plataforma {

// Twelve hexadecimal digits that stand for this machine as booted, in this process
// namespace.
const std::string& IdentidadeDaMaquina();

// "MACHINE-PID" for this process.
std::string MarcaDoProcesso();

// A file whose mark is `marca` ("MACHINE-PID", or a bare "PID" as older versions wrote
// them) and whose status is `st` was left by a run that is over: this machine's, when
// its process is gone; another machine's (or an unmarked one), when it has not changed
// for a day. This process's own files never are.
bool DeixadoPorExecucaoEncerrada(std::string_view marca, const struct stat& st);

// A whole number written with digits only, as the marks and counters of provisional
// names hold it; nothing for anything else (a sign, a blank, no digit at all).
std::optional<long long> SoDigitos(std::string_view texto);

}  // namespace plataforma
