// Writes a parsed Jet statement as SQLite SQL: names quoted, #dates# as OLE numbers,
// TRUE as -1, Jet operators and functions as the engine's registered functions, text
// comparisons without letter case, external databases attached and referred to by
// their schema alias. Tables are checked against the catalogue where SQLite cannot
// tell (links, stored queries).
#pragma once

#include <string>

#include "db/motor/Conexao.h"
#include "db/motor/Sintaxe.h"

namespace motor::sql {

class Emissor {
 public:
  explicit Emissor(interno::Conexao& conexao) : conexao_(conexao) {}

  std::string Select(const sql::Select& s);
  // Asks a SELECT of one table to carry that table's rowid first, as "motor_rowid".
  void IncluirRowid(bool sim) { incluirRowid_ = sim; }
  std::string Expressao(const Expr& e);
  // INSERT, UPDATE, DELETE (and SELECT).
  std::string Instrucao(const sql::Instrucao& i);

  // After emitting a SELECT: the only table of its FROM when it reads one table without
  // grouping, so that its rows can be edited ("" otherwise), and that table's schema.
  const std::string& TabelaUnica() const { return tabelaUnica_; }
  const std::string& EsquemaUnico() const { return esquemaUnico_; }

  // Schema of a table reference, attaching an external database when there is one.
  std::string Esquema(bool temExterno, const std::string& externo);

 private:
  std::string Fonte(const sql::Fonte& f);
  std::string Nucleo(const sql::Select& s);
  std::string Funcao(const Expr& e);
  std::string Comparacao(const Expr& e);
  std::string Padrao(const std::string& textoJet);
  void VerificarTabela(const std::string& esquema, const std::string& nome);
  // A truth value: in the select list and ORDER BY it is Jet's -1/0, elsewhere SQLite's
  // own (so that WHERE terms keep using indexes).
  std::string Logico(std::string sqlite) const;
  std::string ExpressaoNaSelecao(const Expr& e);

  interno::Conexao& conexao_;
  int expressoes_ = 0;
  int nivel_ = 0;
  bool incluirRowid_ = false;
  bool selecao_ = false;
  std::string tabelaUnica_, esquemaUnico_;
};

// Raises the ODBC failure (3146) with the reason first in Errors.
[[noreturn]] void FalharOdbc(const std::string& detalhe);

}  // namespace motor::sql
