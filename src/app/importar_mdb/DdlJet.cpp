/*
 * Builds Jet SQL CREATE TABLE and CREATE INDEX statements from table and index descriptions. Every
 * name goes through NomeJet into brackets, and TipoJet maps each field type. A name or type that
 * cannot be expressed throws FalhaImportacao, so no statement is produced.
 */
#include "app/importar_mdb/DdlJet.h"

#include "app/importar_mdb/FalhaImportacao.h"

namespace importar_mdb {

namespace {

std::string TipoJet(const ColunaMdb& c) {
  using motor::TipoCampo;
  switch (c.tipo) {
    case TipoCampo::Boolean: return "YESNO";
    case TipoCampo::Byte: return "BYTE";
    case TipoCampo::Integer: return "SMALLINT";
    // A Long flagged as contador becomes COUNTER; any other Long stays LONG.
    case TipoCampo::Long: return c.contador ? "COUNTER" : "LONG";
    case TipoCampo::Currency: return "CURRENCY";
    case TipoCampo::Single: return "SINGLE";
    case TipoCampo::Double: return "DOUBLE";
    case TipoCampo::Date: return "DATETIME";
    // The size goes inside the parentheses: a Text column with tamanho 50 gives TEXT(50).
    case TipoCampo::Binary: return "BINARY(" + std::to_string(c.tamanho) + ")";
    case TipoCampo::Text: return "TEXT(" + std::to_string(c.tamanho) + ")";
    case TipoCampo::LongBinary: return "LONGBINARY";
    case TipoCampo::Memo: return "MEMO";
  }
  // Reached only for a tipo that none of the cases above matches.
  throw FalhaImportacao("o campo '" + c.nome + "' tem um tipo sem equivalente");
}

}  // namespace

std::string NomeJet(std::string_view nome) {
  // An empty name is refused, and so is any name containing ']', which would close the bracketed
  // identifier early; "A b" becomes "[A b]".
  if (nome.empty() || nome.find(']') != std::string_view::npos)
    throw FalhaImportacao("o nome '" + std::string(nome) + "' não pode ser usado numa base do Zarvo");
  return "[" + std::string(nome) + "]";
}

std::string CriarTabelaJet(const TabelaMdb& tabela) {
  if (tabela.colunas.empty()) throw FalhaImportacao("a tabela '" + tabela.nome + "' não tem campos");
  std::string sql = "CREATE TABLE " + NomeJet(tabela.nome) + " (";
  for (size_t i = 0; i < tabela.colunas.size(); ++i) {
    const ColunaMdb& c = tabela.colunas[i];
    // The separator goes only before the second and later columns.
    sql += (i ? ", " : "") + NomeJet(c.nome) + " " + TipoJet(c);
    // A Yes/No field is never Null in the engine anyway, and an AutoNumber is filled.
    if (c.obrigatorio && c.tipo != motor::TipoCampo::Boolean && !c.contador) sql += " NOT NULL";
  }
  return sql + ")";
}

std::string CriarIndiceJet(const std::string& tabela, const IndiceMdb& indice) {
  std::string sql = std::string("CREATE ") + (indice.unico ? "UNIQUE " : "") + "INDEX " + NomeJet(indice.nome) +
                    " ON " + NomeJet(tabela) + " (";
  for (size_t k = 0; k < indice.colunas.size(); ++k) {
    sql += (k ? ", " : "") + NomeJet(indice.colunas[k]);
    // A missing descending flag leaves the column ascending.
    if (k < indice.descendente.size() && indice.descendente[k]) sql += " DESC";
  }
  sql += ")";
  // With unico and primario set, an index gives, for example, CREATE UNIQUE INDEX [PK] ON [T]
  // ([Id]) WITH PRIMARY.
  if (indice.primario) sql += " WITH PRIMARY";
  return sql;
}

}  // namespace importar_mdb
