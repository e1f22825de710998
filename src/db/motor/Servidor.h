// The server that pass-through queries and table links reach through their ODBC
// connect strings. The program installs one transport (the ODBC driver manager, or a
// stand-in in tests); with none installed every call fails with 3146, as a station
// without a configured driver does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/motor/Catalogo.h"

namespace motor {

class ServidorOdbc {
 public:
  virtual ~ServidorOdbc() = default;
  // Sends the statement unparsed and answers the rows it touched. A server failure is
  // thrown through FalharNoServidor, its native number first in Errors.
  virtual long Executar(const std::string& connect, const std::string& sql, long tempoLimite) = 0;
  // The columns of a server table, for a link's refresh.
  virtual std::vector<Field> Colunas(const std::string& connect, const std::string& tabela) = 0;
};

// Installs the transport (null removes it) and answers the one installed.
void DefinirServidorOdbc(std::shared_ptr<ServidorOdbc> servidor);
std::shared_ptr<ServidorOdbc> ServidorOdbcAtual();

// Throws the engine's ODBC failure (3146) with the server's own number and text first
// in Errors, as a driver reports them.
[[noreturn]] void FalharNoServidor(long numeroNativo, const std::string& texto);

}  // namespace motor
