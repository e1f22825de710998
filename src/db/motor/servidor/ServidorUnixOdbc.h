// The server transport over the unixODBC driver manager (FreeTDS for SQL Server): one
// connection per connect string, opened at first use and kept for the program's life,
// statements sent as they are, the driver's diagnostics kept in the engine's error list.
#pragma once

#include <memory>

#include "db/motor/servidor/Servidor.h"

namespace motor {

// Seconds a connection attempt may take before it fails (3151), so that a server that
// cannot be reached never holds the program.
constexpr long kTempoConexaoOdbc = 15;

std::shared_ptr<ServidorOdbc> CriarServidorUnixOdbc();

}  // namespace motor
