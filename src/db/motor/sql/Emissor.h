// Writes a parsed Jet statement as SQLite SQL: names quoted, #dates# as OLE numbers,
// TRUE as -1, Jet operators and functions as the engine's registered functions (Currency
// arithmetic exact, values typed as Jet types them), text comparisons without letter
// case, texts held to their field's size, external databases attached and referred to
// by their schema alias. Tables are checked against the catalogue where SQLite cannot
// tell (links, stored queries).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/motor/Conexao.h"
#include "db/motor/sql/Sintaxe.h"

namespace motor::sql {

// The type Jet gives an expression, as far as the engine follows it: enough to compute
// Currency exactly, to hand dates and truth values to functions and to recordsets as
// such, and to keep Yes/No columns at -1/0 wherever they are values.
enum class TipoExpr { Desconhecido, Booleano, Inteiro, Moeda, Duplo, Data, Texto };

class Emissor {
 public:
  explicit Emissor(interno::Conexao& conexao) : conexao_(conexao) {}

  std::string Select(const sql::Select& s);
  // Asks a SELECT of one table to carry that table's rowid first, as "motor_rowid".
  void IncluirRowid(bool sim) { incluirRowid_ = sim; }
  // An expression as a value (a condition gives Jet's -1/0).
  std::string Expressao(const Expr& e);
  // INSERT, UPDATE, DELETE (and SELECT).
  std::string Instrucao(const sql::Instrucao& i);
  // The type of an expression of the statement being emitted, its columns looked up in
  // the tables of the SELECTs around it.
  TipoExpr Tipo(const Expr& e);

  // After emitting a SELECT: the Access type of the columns of its result that Jet types
  // and SQLite's value does not show (Currency, Date, Yes/No), by upper-case name.
  const std::map<std::string, TipoCampo>& TiposCalculados() const { return tiposCalculados_; }

  // After emitting a SELECT: the only table of its FROM when it reads one table without
  // grouping, so that its rows can be edited ("" otherwise), and that table's schema.
  const std::string& TabelaUnica() const { return tabelaUnica_; }
  const std::string& EsquemaUnico() const { return esquemaUnico_; }

  // Schema of a table reference, attaching an external database when there is one.
  std::string Esquema(bool temExterno, const std::string& externo);
  // What keeps the external databases of the statement attached (see Conexao::Anexar):
  // held by this emitter while the statement runs, and by a recordset that may still
  // write to one of them.
  const std::vector<std::shared_ptr<void>>& UsosDeAnexos() const { return usosAnexos_; }

 private:
  // A table (or subquery) of a FROM clause, under the name its columns are qualified by.
  struct TabelaEscopo {
    std::string nome;
    const interno::InfoTabela* info = nullptr;
    const sql::Select* sub = nullptr;
  };
  class Escopo;  // the tables of one SELECT while it is emitted

  std::string Fonte(const sql::Fonte& f);
  std::string Nucleo(const sql::Select& s, bool principal);
  std::string Funcao(const Expr& e);
  std::string Comparacao(const Expr& e);
  std::string Padrao(const std::string& textoJet);
  // A value written to a field, held to the field's size when it is a sized text (3163
  // when longer, as a recordset's Update gives).
  std::string Cabe(const std::string& valor, const interno::InfoCampo* campo);
  void VerificarTabela(const std::string& esquema, const std::string& nome);
  // A truth value: where it is a value it is Jet's -1/0; as a condition (WHERE, HAVING,
  // ON, IIF's test, the terms of AND, OR and NOT) SQLite's own, so that WHERE terms keep
  // using indexes.
  std::string Logico(std::string sqlite) const;
  std::string Emitir(const Expr& e);
  std::string Valor(const Expr& e);
  std::string Condicao(const Expr& e);
  // An operand of a comparison or of arithmetic: a Yes/No column as -1/0, since another
  // tool may have stored any nonzero number for True.
  std::string Operando(const Expr& e);
  // An argument of a Jet function: dates, Currency and truth values reach the function
  // as such (SQLite passes them as numbers otherwise).
  std::string Argumento(const Expr& e);

  void ColetarTabelas(const sql::Fonte& f, std::vector<TabelaEscopo>& tabelas);
  TipoExpr CalcularTipo(const Expr& e);
  TipoExpr TipoFuncao(const Expr& e);
  // Nothing when no table in scope has the column.
  std::optional<TipoExpr> TipoDoNome(const std::vector<std::string>& nomes);
  std::optional<TipoExpr> TipoNaSubconsulta(const sql::Select& sub, const std::string& coluna);

  interno::Conexao& conexao_;
  int expressoes_ = 0;
  int nivel_ = 0;
  bool incluirRowid_ = false;
  bool condicao_ = false;
  std::string tabelaUnica_, esquemaUnico_;
  std::vector<std::vector<TabelaEscopo>> escopos_;
  std::unordered_map<const Expr*, TipoExpr> tipos_;
  std::map<std::string, TipoCampo> tiposCalculados_;
  std::vector<std::shared_ptr<void>> usosAnexos_;
};

// Raises the ODBC failure (3146) with the reason first in Errors.
[[noreturn]] void FalharOdbc(const std::string& detalhe);

}  // namespace motor::sql
