// SELECT ... INTO: the new table is made through the engine's own DDL with each column's
// Jet type and size (Yes/No never Null, Currency exact, texts held to their size), then
// filled by the INSERT ... SELECT of the same query.
#pragma once

#include "db/motor/Conexao.h"
#include "db/motor/sql/Sintaxe.h"

namespace motor::interno {

// Runs the make-table query `i` (a SELECT with `into`); returns the rows copied.
long CriarTabelaDeConsulta(Conexao& c, sql::Instrucao& i);

}  // namespace motor::interno
