// Recursive-descent parser of Jet SQL: the SELECT, INSERT, UPDATE and DELETE statements
// with Jet's joins, operators and literals, and Access DDL. Malformed input gives the Jet
// syntax failure of the statement's kind (3075, 3129, 3131, 3134, 3144, ...); nesting
// deeper than the engine allows gives 3360.
#pragma once

#include <string_view>

#include "db/motor/sql/Sintaxe.h"

namespace motor::sql {

Instrucao Analisar(std::string_view sql);

// The OLE date of a Jet #date# literal (month/day/year, or year-month-day, with an
// optional time); false when the text is not a date.
bool LerDataJet(std::string_view texto, double& saida);

}  // namespace motor::sql
