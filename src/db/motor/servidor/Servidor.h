// The server that pass-through queries and table links reach through their ODBC
// connect strings. The program installs one transport (the ODBC driver manager, or a
// stand-in in tests); with none installed every call fails with 3146, as a station
// without a configured driver does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/motor/ErrosJet.h"
#include "db/motor/catalogo/Catalogo.h"
#include "plataforma/Valor.h"

namespace motor {

// The rows a server sends back for a statement: its columns with the engine's types,
// then each row's values in column order.
struct ResultadoServidor {
  std::vector<Field> colunas;
  std::vector<std::vector<plataforma::Variant>> linhas;
};

// Values for the statement's "?" markers, in order; they travel apart from its text.
using ParametrosServidor = std::vector<plataforma::Variant>;

// An index of a server table as the server describes it.
struct IndiceServidor {
  std::string nome;
  std::vector<std::string> campos;  // in key order
  bool unico = false;
  bool primario = false;
};

class ServidorOdbc {
 public:
  virtual ~ServidorOdbc() = default;
  // Sends the statement unparsed and answers the rows it touched. A server failure is
  // thrown through FalharNoServidor, its native number first in Errors.
  virtual long Executar(const std::string& connect, const std::string& sql, long tempoLimite,
                        const ParametrosServidor& parametros = {}) = 0;
  // Sends a statement that returns rows, unparsed, and reads them all.
  virtual ResultadoServidor Consultar(const std::string& connect, const std::string& sql, long tempoLimite,
                                      const ParametrosServidor& parametros = {}) = 0;
  // The columns of a server table, for a link's refresh.
  virtual std::vector<Field> Colunas(const std::string& connect, const std::string& tabela) = 0;
  // Its indexes (the primary key marked), for a link's refresh.
  virtual std::vector<IndiceServidor> Indices(const std::string& connect, const std::string& tabela) = 0;
};

// Installs the transport (null removes it) and answers the one installed.
void DefinirServidorOdbc(std::shared_ptr<ServidorOdbc> servidor);
std::shared_ptr<ServidorOdbc> ServidorOdbcAtual();

// Throws the engine's ODBC failure (3146) with the server's own number and text first
// in Errors, as a driver reports them.
[[noreturn]] void FalharNoServidor(long numeroNativo, const std::string& texto);
// The same with every diagnostic record the driver gave, in its order; `conexao` says
// that the connection to `origem` (a data source or server name, never a connect
// string: it may hold a password) failed or was lost, 3151 in place of 3146.
[[noreturn]] void FalharNoServidor(std::vector<ErroMotor> diagnosticos, bool conexao, std::string_view origem = {});

}  // namespace motor
