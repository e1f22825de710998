// Stored queries of a database file: Jet statements, and pass-through statements (a
// connect string starting "ODBC;") that are sent to a server unparsed. Every property
// change is written to the file at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "db/motor/Tipos.h"
#include "db/motor/recordset/Recordset.h"

namespace motor {

class QueryDef {
 public:
  QueryDef() = default;

  const std::string& Name() const { return nome_; }
  const std::string& SQL() const { return sql_; }
  const std::string& Connect() const { return connect_; }
  long ODBCTimeout() const { return tempoOdbc_; }
  bool ReturnsRecords() const { return retornaRegistros_; }

  void SQL(std::string novo);
  void Connect(std::string novo);
  void ODBCTimeout(long segundos);
  void ReturnsRecords(bool sim);

  // A pass-through query: its connect string starts with "ODBC;".
  bool PassagemOdbc() const;

  // Runs the statement. A pass-through query fails with 3146 until a server connection
  // is available, with the detail first in Errors.
  void Execute(int opcoes = 0);
  long RecordsAffected() const { return registrosAfetados_; }
  std::unique_ptr<Recordset> OpenRecordset(TipoRecordset tipo = TipoRecordset::Padrao,
                                           int opcoes = 0);

 private:
  friend struct interno::AcessoCatalogo;
  void Gravar();
  std::shared_ptr<interno::Conexao> conexao_;
  std::string nome_;
  std::string sql_;
  std::string connect_;
  long tempoOdbc_ = 60;
  bool retornaRegistros_ = true;
  long registrosAfetados_ = 0;
};

}  // namespace motor
