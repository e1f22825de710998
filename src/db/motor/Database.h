// The engine's entry points and the open database: OpenDatabase over one SQLite file,
// recordsets, Jet SQL statements, and the catalogue collections (table definitions and
// stored queries). Handles are owned by their callers; closing a database closes the
// recordsets still open on it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/motor/ErrosJet.h"
#include "db/motor/QueryDef.h"
#include "db/motor/Tipos.h"
#include "db/motor/catalogo/Catalogo.h"
#include "db/motor/recordset/Recordset.h"

namespace motor {

class Database;

// The table definitions of a database: local tables and links, never the engine's
// own catalogue tables.
class ColecaoTableDefs {
 public:
  std::size_t Count() const;
  TableDef operator[](std::size_t i) const;         // 3265 out of range
  TableDef operator()(std::string_view nome) const;  // 3265 when missing
  // Creates the table described by a new definition (its fields), or records the link
  // (Connect not empty). 3010 when the name exists.
  void Append(TableDef& tabela);
  void Delete(std::string_view nome);
  void Refresh() {}

 private:
  friend class Database;
  explicit ColecaoTableDefs(std::shared_ptr<interno::Conexao> c) : conexao_(std::move(c)) {}
  std::shared_ptr<interno::Conexao> conexao_;
};

class ColecaoQueryDefs {
 public:
  std::size_t Count() const;
  QueryDef operator[](std::size_t i) const;
  QueryDef operator()(std::string_view nome) const;  // 3265 when missing
  void Delete(std::string_view nome);
  void Refresh() {}

 private:
  friend class Database;
  explicit ColecaoQueryDefs(std::shared_ptr<interno::Conexao> c) : conexao_(std::move(c)) {}
  std::shared_ptr<interno::Conexao> conexao_;
};

class Database {
 public:
  explicit Database(std::shared_ptr<interno::Conexao> conexao);
  ~Database();  // closes
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& Name() const;
  const std::string& Connect() const;
  bool Updatable() const;

  // Source: a table name (a local table gives a table recordset with the default kind)
  // or a Jet SELECT. Options: opcao::SomenteLeitura, opcao::VerAlteracoes.
  std::unique_ptr<Recordset> OpenRecordset(std::string_view origem,
                                           TipoRecordset tipo = TipoRecordset::Padrao,
                                           int opcoes = 0);

  // Runs one Jet statement (DML or DDL). A SELECT fails with 3065.
  void Execute(std::string_view sql, int opcoes = 0);
  // Rows touched by the last Execute of this database.
  long RecordsAffected() const;

  // Transactions, as the original engine's workspace gave them: everything written
  // between BeginTrans and CommitTrans reaches the file together, and Rollback drops it.
  // They nest; CommitTrans or Rollback with none open fails with 3034. Closing the
  // database with one open drops it.
  void BeginTrans();
  void CommitTrans();
  void Rollback();

  ColecaoTableDefs TableDefs() const;
  TableDef TableDefs(std::string_view nome) const;  // 3265 when missing
  TableDef CreateTableDef(std::string nome = {}, long atributos = 0,
                          std::string tabelaOrigem = {}, std::string connect = {}) const;

  ColecaoQueryDefs QueryDefs() const;
  QueryDef QueryDefs(std::string_view nome) const;  // 3265 when missing
  // Creates and stores a query; 3012 when a query or table of that name exists.
  QueryDef CreateQueryDef(std::string nome, std::string sql);

  void Close();

  // Opens the database file `caminho` for this connection's statements, as an external
  // reference to it ("[MS Access;DATABASE=…].TABLE") does, and keeps it open for them: a
  // file that cannot be opened fails here as OpenDatabase would (3024, 3051, 3343, …),
  // without a connection of its own to open and close.
  void AnexarExterna(std::string_view caminho);

  // The Jet statement as the engine sends it to SQLite (for diagnostics and tests).
  std::string TraduzirSql(std::string_view sql) const;

 private:
  std::shared_ptr<interno::Conexao> conexao_;
};

// Opens an existing database file; never creates one. The connect string may carry
// ";pwd=..." which is accepted and not checked (the file's permissions protect it).
// Failures: 3024 missing file, 3343 not a database, 3049 damaged, 3051 cannot be
// opened for writing (unless read-only was asked), 3045 held exclusively elsewhere.
std::unique_ptr<Database> OpenDatabase(std::string_view nome, bool exclusivo = false,
                                       bool somenteLeitura = false,
                                       std::string_view connect = {});

// Creates a new empty database file (3204 when the file exists) and opens it.
std::unique_ptr<Database> CreateDatabase(std::string_view nome);

// One job's reads in one read transaction per connection: while a guard is alive, each
// connection of the process begins a read transaction at its first read and keeps it
// (one lock, one consistent view of the file) until something must let go of the file:
// a write of any connection of the process, a message box or a printer being opened or
// closed (plataforma::AntesDeEsperar), or LiberarLeituras. Writes stay short
// transactions of their own. Guards may be nested.
class LeituraAgrupada {
 public:
  LeituraAgrupada();
  ~LeituraAgrupada();
  LeituraAgrupada(const LeituraAgrupada&) = delete;
  LeituraAgrupada& operator=(const LeituraAgrupada&) = delete;
};

// Ends every read transaction the process's connections hold.
void LiberarLeituras();

// One connection per file for a job: while a guard is alive, OpenDatabase of a file that
// this process already has open (not exclusively, in the same read-only mode) gives
// another handle to that connection, so that its schema and catalogue are read once.
// The handles share its transactions, its @@IDENTITY and its count of rows touched;
// closing one handle closes only that handle (its recordsets stay open), the last one
// closes the connection.
class ConexoesCompartilhadas {
 public:
  ConexoesCompartilhadas();
  ~ConexoesCompartilhadas();
  ConexoesCompartilhadas(const ConexoesCompartilhadas&) = delete;
  ConexoesCompartilhadas& operator=(const ConexoesCompartilhadas&) = delete;
};

}  // namespace motor
