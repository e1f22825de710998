// Jet numbers every COUNTER column, key or not. A counter that is the table's key is
// SQLite's rowid (INTEGER PRIMARY KEY AUTOINCREMENT); any other is numbered by triggers
// of the table, whatever program inserts the row: a row without a value gets the next
// one, a row given a value moves the count past it. The last value given is kept in the
// engine's table motor_contadores under the numbering trigger's name, so that no value is
// given twice, even after its row is gone. The catalogue knows such a column by that
// trigger, whose name carries the column's.
#pragma once

#include <string>
#include <string_view>

namespace motor::interno {

class Conexao;

// Makes the triggers that number `campo` of `tabela` (of the main schema); with
// `numerarExistentes`, the rows already there get numbers, in their order.
void CriarContador(Conexao& c, const std::string& tabela, const std::string& campo, bool numerarExistentes);

// Drops the triggers of `campo` of `tabela`, when it has them.
void ExcluirContador(Conexao& c, const std::string& tabela, const std::string& campo);

// The column numbered by the trigger named `gatilho`; "" when the trigger is not a
// counter's. (A renamed table's triggers follow it; their names keep the old table's.)
std::string CampoDoContador(std::string_view gatilho);

}  // namespace motor::interno
