// Scripts of Jet SQL statements, as the demo store and the test stores are kept: a
// statement ends at a line that ends with ";", lines starting with "--" are comments.
// Running one builds a store database through the engine, the path the system's own
// statements take.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Camada_BaseDados;

namespace motor {
class Database;
}

namespace db {

struct ComandoScript {
  std::string sql;  // without its closing ";"
  int linha = 0;    // line of the script where the statement starts
};

// The statements of a script, in order. A last statement without its ";" still counts.
std::vector<ComandoScript> DividirScriptJet(std::string_view texto);

// Runs every statement of the script on the database, in order. A failing statement
// stops the run with the engine's numbered failure, its text naming the script and the
// line: "<nome>:<linha>: <descrição>".
void ExecutarScriptJet(motor::Database& base, std::string_view texto, std::string_view nome);

// Runs the script on the layer's open database as the suite brings a store's structure
// up to date: each run of CREATE TABLE, CREATE [UNIQUE] INDEX … [WITH PRIMARY] and
// ALTER TABLE … ADD COLUMN statements is queued as schema changes and run together;
// every other statement runs as a Jet command (over the links, on a store kept on SQL
// Server). Failures are thrown as above, naming the
// line of the statement that failed.
void ExecutarScriptLoja(Camada_BaseDados& camada, std::string_view texto, std::string_view nome);

}  // namespace db
