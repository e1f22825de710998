// Shared enumerations of the database engine: field types, recordset kinds and options,
// and the attributes that the engine's callers set, numbered as the original engine
// numbered them so that stored values keep their meaning.
#pragma once

#include <memory>

namespace motor {

// Access field types, with the original engine's numbers.
enum class TipoCampo : int {
  Boolean = 1,
  Byte = 2,
  Integer = 3,
  Long = 4,
  Currency = 5,
  Single = 6,
  Double = 7,
  Date = 8,
  Binary = 9,
  Text = 10,
  LongBinary = 11,
  Memo = 12,
};

// Recordset kinds. Padrao: a table recordset for a local table name, a dynaset otherwise.
enum class TipoRecordset : int { Padrao = 0, Tabela = 1, Dynaset = 2, Snapshot = 4 };

// Recordset options (bit flags).
namespace opcao {
constexpr int Nenhuma = 0;
constexpr int SomenteLeitura = 4;
constexpr int VerAlteracoes = 512;
}  // namespace opcao

// Field attributes.
namespace atributo_campo {
constexpr long AutoIncremento = 16;
}

// TableDef attributes.
namespace atributo_tabela {
constexpr long SalvarSenhaVinculo = 131072;      // 0x20000: the link keeps its password
constexpr long VinculoOdbc = 0x20000000;         // set by the engine on ODBC links
constexpr long Vinculada = 0x40000000;           // set by the engine on other links
}

namespace interno {
class Conexao;  // the open SQLite connection shared by a database and its objects
struct AcessoCatalogo;  // fills catalogue handles from the file
}

}  // namespace motor
