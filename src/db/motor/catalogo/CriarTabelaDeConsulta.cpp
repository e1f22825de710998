/*
 * Runs a make-table query in two passes over one parsed SELECT. First the SELECT, with its
 * destination cleared, is emitted and stepped once, and each result column gets a Jet type word.
 * Those words build a CREATE TABLE text that goes through the parser and ExecutarDdl, so the new
 * table gets the engine's catalogue rows like any other. Then, inside one EmTransacao call, the
 * same instruction is turned into an INSERT into the new table and run. The rows it reports
 * changed are the count returned.
 */
#include "db/motor/catalogo/CriarTabelaDeConsulta.h"

#include <string>
#include <vector>

#include "db/motor/ErrosJet.h"
#include "db/motor/Operacoes.h"
#include "db/motor/TextoSql.h"
#include "db/motor/sql/Analisador.h"
#include "db/motor/sql/Emissor.h"

namespace motor::interno {
namespace {

// SQLite's column metadata calls return null for columns not read straight from a table; these
// become "".
std::string Texto(const char* p) { return p ? std::string(p) : std::string(); }

// The Jet type word of a column of the query, as Jet gives a make-table query's field:
// a field read as it is keeps its type and size; a computed column takes the type the
// statement gives it, else the kind of its first value.
std::string TipoDaColuna(Conexao& c, sqlite3_stmt* st, int k, bool temLinha,
                         const std::map<std::string, TipoCampo>& calculados) {
  const std::string tabela = Texto(sqlite3_column_table_name(st, k));
  const std::string banco = Texto(sqlite3_column_database_name(st, k));
  // Only a column read as it is from a table has a table and database name. Computed columns fall
  // through to the cases below.
  if (!tabela.empty() && !banco.empty()) {
    if (const InfoTabela* info = c.Tabela(banco, tabela)) {
      const InfoCampo* campo = info->Campo(Texto(sqlite3_column_origin_name(st, k)));
      // The catalogue's type and size are kept only when the field's type is known; otherwise the
      // column is typed like a computed one.
      if (campo && campo->conhecido) return PalavraTipoJet(campo->tipo, campo->tamanho);
    }
  }
  // Types the emitter gave computed columns are looked up by the column's upper-cased name.
  if (auto t = calculados.find(Maiusculas(Texto(sqlite3_column_name(st, k)))); t != calculados.end())
    return PalavraTipoJet(t->second, 0);
  // Without a row every remaining column becomes MEMO. With a row, 42 gives LONG, while 3000000000
  // is beyond INT32_MAX and gives DOUBLE.
  switch (temLinha ? sqlite3_column_type(st, k) : SQLITE_NULL) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(st, k);
      return v >= INT32_MIN && v <= INT32_MAX ? "LONG" : "DOUBLE";
    }
    case SQLITE_FLOAT: return "DOUBLE";
    default: return "MEMO";
  }
}

std::string Colchetes(const std::string& nome) {
  // A ']' cannot stand inside brackets, so such a name is refused rather than emitted broken.
  if (nome.find(']') != std::string::npos) throw ErroJet(jet::NomeInvalido, {nome});
  return "[" + nome + "]";
}

}  // namespace

long CriarTabelaDeConsulta(Conexao& c, sql::Instrucao& i) {
  // Copied before the destination is cleared on the instruction.
  const std::string destino = i.select->into;
  if (c.Tabela("main", destino)) LancarJet(jet::TabelaJaExiste, {destino});
  i.select->into.clear();
  std::string criar = "CREATE TABLE " + Colchetes(destino) + " (";
  {
    sql::Emissor e(c);
    const std::string consulta = e.Select(*i.select);
    Stmt st = c.Preparar(consulta, Contexto::Consulta);
    // Only the first row is read; its values decide the types of computed columns.
    const bool temLinha = c.Passo(st.get(), Contexto::Consulta) == SQLITE_ROW;
    const int n = sqlite3_column_count(st.get());
    for (int k = 0; k < n; ++k)
      criar += (k ? ", " : "") + Colchetes(Texto(sqlite3_column_name(st.get(), k))) + " " +
               TipoDaColuna(c, st.get(), k, temLinha, e.TiposCalculados());
    criar += ")";
  }
  long linhas = 0;
  // The creation and the copy run inside one EmTransacao call.
  c.EmTransacao(
      [&] {
        ExecutarDdl(c, sql::Analisar(criar));
        // The same instruction is reused in place as an INSERT into the new table, so the emitter
        // produces INSERT ... SELECT of the same query.
        i.tipo = sql::Instrucao::Tipo::Insert;
        i.tabela = destino;
        sql::Emissor e(c);
        const std::string inserir = e.Instrucao(i);
        Stmt st = c.Preparar(inserir, Contexto::Insert);
        c.Passo(st.get(), Contexto::Insert);
        // sqlite3_changes counts the rows changed by the last statement finished on the
        // connection, here the INSERT.
        linhas = sqlite3_changes(c.Db());
      },
      Contexto::Ddl);
  c.InvalidarCatalogo();
  return linhas;
}

}  // namespace motor::interno
