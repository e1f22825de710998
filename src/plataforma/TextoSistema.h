// The operating system's reasons (errno values) in Portuguese, whatever the locale of
// the station: the texts a clerk or technician reads in a message beside a file name.
#pragma once

#include <string>

namespace plataforma {

// "permissão negada" for EACCES, and so on for the values that a store meets (files,
// folders, devices, network shares, the print server); others keep the system's own text
// after their number.
std::string TextoDoErroSistema(int numero);

}  // namespace plataforma
