// The Jet DDL that recreates an Access table and its indexes in the engine, so that the
// engine's catalogue keeps the Access types, text sizes, index names and primary flags.
#pragma once

#include <string>
#include <string_view>

#include "app/importar_mdb/LeitorMdb.h"

namespace importar_mdb {

// [name] for Jet SQL; FalhaImportacao for a name that brackets cannot hold.
std::string NomeJet(std::string_view nome);

// CREATE TABLE with every column's Access type (COUNTER for an AutoNumber, NOT NULL for
// a required field).
std::string CriarTabelaJet(const TabelaMdb& tabela);

// CREATE [UNIQUE] INDEX name ON table (columns [DESC]) [WITH PRIMARY].
std::string CriarIndiceJet(const std::string& tabela, const IndiceMdb& indice);

}  // namespace importar_mdb
