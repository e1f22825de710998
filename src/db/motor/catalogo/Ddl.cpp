// Access DDL over SQLite: tables with Access types (kept in the engine's catalogue),
// per-table index names and the primary flag, columns added and dropped. Each statement
// runs in one transaction.
#include <set>

#include "db/motor/Conexao.h"
#include "db/motor/ErrosJet.h"
#include "db/motor/Operacoes.h"
#include "db/motor/TextoSql.h"
#include "db/motor/catalogo/Contador.h"

namespace motor::interno {
namespace {

// The Jet type and size recorded in motor_campos, the SQLite column declaration, and whether the
// column is a counter.
struct TipoAccess {
  TipoCampo tipo;
  long tamanho;
  std::string declarado;  // SQLite column type
  bool contador = false;
};

// Compares the type word exactly against each synonym list in turn; an unknown word throws
// SintaxeCampo. TEXT with no size becomes 255 characters, and TEXT(50) gives "VARCHAR(50) COLLATE
// NOCASE".
TipoAccess Mapear(const sql::DefCampo& c) {
  const std::string& t = c.tipo;
  auto eh = [&](std::initializer_list<const char*> nomes) {
    for (auto n : nomes)
      if (t == n) return true;
    return false;
  };
  if (eh({"TEXT", "CHAR", "VARCHAR", "CHARACTER", "STRING", "ALPHANUMERIC", "NCHAR", "NVARCHAR"})) {
    const long n = c.tamanho > 0 ? c.tamanho : 255;
    if (n > 255) LancarJet(jet::SintaxeCampo);
    return {TipoCampo::Text, n, "VARCHAR(" + std::to_string(n) + ") COLLATE NOCASE"};
  }
  if (eh({"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT"})) return {TipoCampo::Memo, 0, "LONGTEXT COLLATE NOCASE"};
  if (eh({"BYTE", "TINYINT", "INTEGER1"})) return {TipoCampo::Byte, 1, "TINYINT"};
  if (eh({"SMALLINT", "SHORT", "INTEGER2"})) return {TipoCampo::Integer, 2, "SMALLINT"};
  if (eh({"INTEGER", "INT", "LONG", "INTEGER4"})) return {TipoCampo::Long, 4, "INTEGER"};
  // Declared INTEGER here; CriarTabela may turn the first counter into the rowid instead.
  if (eh({"COUNTER", "AUTOINCREMENT", "IDENTITY"})) return {TipoCampo::Long, 4, "INTEGER", true};
  if (eh({"SINGLE", "REAL", "FLOAT4", "IEEESINGLE"})) return {TipoCampo::Single, 4, "REAL"};
  if (eh({"DOUBLE", "FLOAT", "FLOAT8", "IEEEDOUBLE", "NUMBER", "NUMERIC", "DECIMAL", "DEC"}))
    return {TipoCampo::Double, 8, "DOUBLE"};
  if (eh({"CURRENCY", "MONEY"})) return {TipoCampo::Currency, 8, "CURRENCY"};
  if (eh({"DATETIME", "DATE", "TIME", "TIMESTAMP"})) return {TipoCampo::Date, 8, "DATETIME"};
  if (eh({"YESNO", "BIT", "LOGICAL", "LOGICAL1", "BOOLEAN"})) return {TipoCampo::Boolean, 1, "BOOLEAN"};
  // A binary field with no size is recorded as 255 bytes.
  if (eh({"BINARY", "VARBINARY"})) return {TipoCampo::Binary, c.tamanho > 0 ? c.tamanho : 255, "BLOB"};
  if (eh({"LONGBINARY", "OLEOBJECT", "GENERAL", "IMAGE"})) return {TipoCampo::LongBinary, 0, "BLOB"};
  LancarJet(jet::SintaxeCampo);
}

// Jet's Yes/No field holds True or False, never Null: the column refuses nothing but
// stores False for a Null, whichever statement, recordset or tool writes it.
constexpr const char* kSimNaoNuncaNulo = " NOT NULL ON CONFLICT REPLACE DEFAULT 0";

// Writes one field's Jet type and size with INSERT OR REPLACE, which is how AlterarColuna
// overwrites a field's recorded type.
void GravarCampo(Conexao& c, const std::string& tabela, const std::string& campo, const TipoAccess& t) {
  c.GarantirCatalogo();
  Stmt st = c.Preparar("INSERT OR REPLACE INTO motor_campos (tabela, campo, tipo, tamanho) VALUES (?1, ?2, ?3, ?4)",
                       Contexto::Ddl);
  VincularTexto(st.get(), 1, tabela);
  VincularTexto(st.get(), 2, campo);
  sqlite3_bind_int(st.get(), 3, static_cast<int>(t.tipo));
  sqlite3_bind_int(st.get(), 4, static_cast<int>(t.tamanho));
  c.Passo(st.get(), Contexto::Ddl);
}

// A SQLite name for a table's index that no other object uses.
std::string NomeSqliteLivre(Conexao& c, const std::string& tabela, const std::string& indice) {
  // For table Pedidos and index PrimaryKey this tries "Pedidos_PrimaryKey", then
  // "Pedidos_PrimaryKey_1", and so on. Each try is compared without case against every name in
  // sqlite_master.
  const std::string base = tabela + "_" + indice;
  for (int n = 0;; ++n) {
    const std::string nome = n == 0 ? base : base + "_" + std::to_string(n);
    Stmt st = c.Preparar("SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE", Contexto::Ddl);
    VincularTexto(st.get(), 1, nome);
    if (c.Passo(st.get(), Contexto::Ddl) != SQLITE_ROW) return nome;
  }
}

void CriarIndice(Conexao& c, const std::string& tabela, const std::string& indice,
                 const std::vector<std::pair<std::string, bool>>& campos, bool unico, bool primario) {
  // Preconditions: a local table that is neither linked nor a view, an index name new to that
  // table, at most one primary index, and each column present and listed once, ignoring case.
  const InfoTabela* info = c.Tabela("main", tabela);
  if (!info || info->vinculo || info->visao) LancarJet(jet::TabelaOuRestricao);
  if (info->Indice(indice)) LancarJet(jet::IndiceNomeJaExiste, {info->nome, indice});
  if (primario)
    for (const auto& ind : info->indices)
      if (ind.primario) LancarJet(jet::ChavePrimariaJaExiste);
  std::set<std::string> vistos;
  for (const auto& [campo, desc] : campos) {
    if (!info->Campo(campo)) LancarJet(jet::ItemNaoEncontrado);
    if (!vistos.insert(Minusculas(campo)).second) LancarJet(jet::SintaxeCreateIndex);
  }
  const std::string nomeTabela = info->nome;
  // A key on the column that is the table's rowid needs no SQLite index.
  bool naChaveRowid = false;
  // Only a single ascending column can be the rowid. The query requires that column to be the
  // table's only key column and declared exactly "integer", ignoring case, as SQLite's rowid alias
  // is.
  if (campos.size() == 1 && !campos[0].second) {
    Stmt st = c.Preparar("SELECT 1 FROM pragma_table_info(?1) WHERE pk = 1 AND lower(type) = 'integer' AND name = ?2 "
                         "COLLATE NOCASE AND (SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0) = 1",
                         Contexto::Ddl);
    VincularTexto(st.get(), 1, nomeTabela);
    VincularTexto(st.get(), 2, campos[0].first);
    naChaveRowid = c.Passo(st.get(), Contexto::Ddl) == SQLITE_ROW;
  }
  std::string nomeSqlite;
  // For the rowid, nomeSqlite stays "" in the catalogue row, and dropping such an index then skips
  // DROP INDEX.
  if (!naChaveRowid) {
    nomeSqlite = NomeSqliteLivre(c, nomeTabela, indice);
    // Primary keys become UNIQUE SQLite indexes.
    std::string sql = std::string("CREATE ") + (unico || primario ? "UNIQUE " : "") + "INDEX " + Aspas(nomeSqlite) +
                      " ON " + Aspas(nomeTabela) + " (";
    for (size_t k = 0; k < campos.size(); ++k)
      sql += (k ? ", " : "") + Aspas(campos[k].first) + (campos[k].second ? " DESC" : "");
    c.Executar(sql + ")", Contexto::Ddl);
  }
  c.GarantirCatalogo();
  // Maps the Jet index name to its SQLite index name and primary flag.
  Stmt st = c.Preparar("INSERT OR REPLACE INTO motor_indices (tabela, indice, nome_sqlite, primario) VALUES (?1, ?2, ?3, ?4)",
                       Contexto::Ddl);
  VincularTexto(st.get(), 1, nomeTabela);
  VincularTexto(st.get(), 2, indice);
  VincularTexto(st.get(), 3, nomeSqlite);
  sqlite3_bind_int(st.get(), 4, primario ? 1 : 0);
  c.Passo(st.get(), Contexto::Ddl);
}

// Does nothing when motor_campos is absent, whichever catalogue table `sql` targets; the table
// name binds to ?1.
void ExecutarCatalogo(Conexao& c, const std::string& sql, const std::string& tabela) {
  if (!c.TemTabelaCatalogo("main", "motor_campos")) return;
  Stmt st = c.Preparar(sql, Contexto::Ddl);
  VincularTexto(st.get(), 1, tabela);
  c.Passo(st.get(), Contexto::Ddl);
}

void CriarTabela(Conexao& c, const sql::Instrucao& i) {
  if (c.Tabela("main", i.tabela)) LancarJet(jet::TabelaJaExiste, {i.tabela});
  if (i.campos.empty()) LancarJet(jet::SintaxeCreateTable);
  std::set<std::string> nomes;
  for (const auto& campo : i.campos)
    if (!nomes.insert(Minusculas(campo.nome)).second) LancarJet(jet::CampoJaExiste, {campo.nome});
  // True when any column or table constraint declares a primary key.
  bool outraChave = false;
  for (const auto& campo : i.campos) outraChave = outraChave || campo.chavePrimaria;
  for (const auto& r : i.restricoes) outraChave = outraChave || r.primaria;
  std::string sql = "CREATE TABLE " + Aspas(i.tabela) + " (";
  bool rowidUsado = false;
  std::vector<TipoAccess> tipos;
  for (size_t k = 0; k < i.campos.size(); ++k) {
    const auto& campo = i.campos[k];
    TipoAccess t = Mapear(campo);
    sql += (k ? ", " : "") + Aspas(campo.nome) + " ";
    // The first counter becomes the rowid unless another key is declared, in which case only a
    // counter that is itself the key does. (Id COUNTER, Nome TEXT PRIMARY KEY) keeps Id as INTEGER
    // numbered by triggers; (Id COUNTER PRIMARY KEY) makes Id the rowid.
    const bool comoRowid = t.contador && !rowidUsado && (!outraChave || campo.chavePrimaria);
    if (comoRowid) {
      // AUTOINCREMENT keeps SQLite from reusing the numbers of deleted rows.
      sql += "INTEGER PRIMARY KEY AUTOINCREMENT";
      rowidUsado = true;
    } else {
      sql += t.declarado;
      if (t.tipo == TipoCampo::Boolean) sql += kSimNaoNuncaNulo;
      else if (campo.naoNulo) sql += " NOT NULL";
    }
    tipos.push_back(t);
  }
  c.Executar(sql + ")", Contexto::Ddl);
  // Read again so that later lookups see the new table.
  c.InvalidarCatalogo();
  for (size_t k = 0; k < i.campos.size(); ++k) GravarCampo(c, i.tabela, i.campos[k].nome, tipos[k]);
  // The other counters are numbered as Jet numbers them, by triggers.
  bool rowidVisto = false;
  for (size_t k = 0; k < i.campos.size(); ++k) {
    if (!tipos[k].contador) continue;
    // Must repeat the test made when building the SQL, so that only the counter that became the
    // rowid is skipped.
    const bool foiRowid = rowidUsado && !rowidVisto && (!outraChave || i.campos[k].chavePrimaria);
    if (foiRowid) {
      rowidVisto = true;
      continue;
    }
    // False: the new table has no rows to number.
    CriarContador(c, i.tabela, i.campos[k].nome, false);
  }
  if (rowidUsado) {
    // The counter became the rowid to number the rows; Jet has no index on it until one
    // is created, which a row with no index name records.
    Stmt st = c.Preparar("INSERT OR REPLACE INTO motor_indices (tabela, indice, nome_sqlite, primario) "
                         "VALUES (?1, '', '', 0)",
                         Contexto::Ddl);
    VincularTexto(st.get(), 1, i.tabela);
    c.Passo(st.get(), Contexto::Ddl);
  }
  // Read again so CriarIndice sees the catalogue rows just written.
  c.InvalidarCatalogo();
  for (const auto& campo : i.campos) {
    if (campo.chavePrimaria || campo.unico) {
      // The constraint's own name, else PrimaryKey, else Index_ plus the column; an unnamed UNIQUE
      // column Email gives "Index_Email".
      const std::string nome = !campo.restricao.empty() ? campo.restricao
                               : campo.chavePrimaria   ? std::string("PrimaryKey")
                                                       : "Index_" + campo.nome;
      CriarIndice(c, i.tabela, nome, {{campo.nome, false}}, true, campo.chavePrimaria);
      // Each new index must be visible before the next one, so that duplicate-name and
      // second-primary checks see it.
      c.InvalidarCatalogo();
    }
  }
  for (const auto& r : i.restricoes) {
    std::vector<std::pair<std::string, bool>> campos;
    for (const auto& n : r.campos) campos.emplace_back(n, false);
    CriarIndice(c, i.tabela, r.nome, campos, true, r.primaria);
    c.InvalidarCatalogo();
  }
}

}  // namespace

void ExecutarDdl(Conexao& c, const sql::Instrucao& i) {
  using T = sql::Instrucao::Tipo;
  c.Db();
  // Reloaded so that the checks below read the current schema and not one cached before this
  // statement.
  c.InvalidarCatalogo();
  c.EmTransacao(
      [&] {
        switch (i.tipo) {
          case T::CriarTabela: CriarTabela(c, i); break;
          case T::CriarIndice: {
            // A primary key with no columns is a syntax error.
            if (i.primario && i.camposIndice.empty()) LancarJet(jet::SintaxeCreateIndex);
            CriarIndice(c, i.tabela, i.indice, i.camposIndice, i.unico, i.primario);
            break;
          }
          case T::ExcluirTabela: {
            const InfoTabela* info = c.Tabela("main", i.tabela);
            if (!info) LancarJet(jet::TabelaNaoExiste, {i.tabela});
            const std::string nome = info->nome;
            // A linked table has no SQLite table here, so only the engine's records of it are
            // removed.
            if (info->vinculo) {
              ExecutarCatalogo(c, "DELETE FROM motor_vinculos WHERE tabela = ?1", nome);
              // motor_indices_vinculos may not exist.
              if (c.TemTabelaCatalogo("main", "motor_indices_vinculos"))
                ExecutarCatalogo(c, "DELETE FROM motor_indices_vinculos WHERE tabela = ?1", nome);
            } else {
              c.Executar(std::string(info->visao ? "DROP VIEW " : "DROP TABLE ") + Aspas(nome), Contexto::Ddl);
            }
            // The engine's field and index rows for the table go as well.
            ExecutarCatalogo(c, "DELETE FROM motor_campos WHERE tabela = ?1", nome);
            ExecutarCatalogo(c, "DELETE FROM motor_indices WHERE tabela = ?1", nome);
            break;
          }
          case T::ExcluirIndice:
          case T::ExcluirRestricao: {
            const InfoTabela* info = c.Tabela("main", i.tabela);
            if (!info || info->vinculo) LancarJet(jet::TabelaOuRestricao);
            const InfoIndice* ind = info->Indice(i.indice);
            if (!ind) LancarJet(jet::IndiceNaoExiste, {i.indice, info->nome});
            // A rowid key has no SQLite index, so only its catalogue row is deleted.
            if (!ind->nomeSqlite.empty()) {
              // An sqlite_autoindex index belongs to a constraint in the table's own SQL, and
              // SQLite refuses DROP INDEX on it, so it is reported as CampoEmIndice.
              if (ind->nomeSqlite.rfind("sqlite_autoindex", 0) == 0) LancarJet(jet::CampoEmIndice);
              c.Executar("DROP INDEX " + Aspas(ind->nomeSqlite), Contexto::Ddl);
            }
            if (c.TemTabelaCatalogo("main", "motor_indices")) {
              Stmt st = c.Preparar("DELETE FROM motor_indices WHERE tabela = ?1 AND indice = ?2", Contexto::Ddl);
              VincularTexto(st.get(), 1, info->nome);
              VincularTexto(st.get(), 2, ind->nome);
              c.Passo(st.get(), Contexto::Ddl);
            }
            break;
          }
          case T::IncluirRestricao: {
            // at(0) throws std::out_of_range when the instruction carries no constraint.
            const auto& r = i.restricoes.at(0);
            std::vector<std::pair<std::string, bool>> campos;
            for (const auto& n : r.campos) campos.emplace_back(n, false);
            CriarIndice(c, i.tabela, r.nome, campos, true, r.primaria);
            break;
          }
          case T::IncluirColuna: {
            const InfoTabela* info = c.Tabela("main", i.tabela);
            if (!info || info->vinculo || info->visao) LancarJet(jet::TabelaOuRestricao);
            const auto& campo = i.campos.at(0);
            if (info->Campo(campo.nome)) LancarJet(jet::CampoJaExisteNaTabela, {campo.nome, info->nome});
            const TipoAccess t = Mapear(campo);
            std::string sql = "ALTER TABLE " + Aspas(info->nome) + " ADD COLUMN " + Aspas(campo.nome) + " " + t.declarado;
            if (t.tipo == TipoCampo::Boolean) sql += kSimNaoNuncaNulo;
            else if (campo.naoNulo) sql += " NOT NULL DEFAULT 0";
            const std::string tabela = info->nome;
            // Refused for a WITHOUT ROWID table because the counter's triggers find the new row by
            // rowid.
            if (t.contador && info->semRowid) LancarJet(jet::OperacaoInvalida);
            c.Executar(sql, Contexto::Ddl);
            GravarCampo(c, tabela, campo.nome, t);
            // Jet numbers the rows already there when a counter is added.
            if (t.contador) CriarContador(c, tabela, campo.nome, true);
            if (campo.chavePrimaria || campo.unico) {
              c.InvalidarCatalogo();
              // Named as in CriarTabela: the constraint's name, else PrimaryKey, else Index_ plus
              // the column.
              CriarIndice(c, tabela, campo.restricao.empty() ? (campo.chavePrimaria ? "PrimaryKey" : "Index_" + campo.nome)
                                                             : campo.restricao,
                          {{campo.nome, false}}, true, campo.chavePrimaria);
            }
            break;
          }
          case T::ExcluirColuna: {
            const InfoTabela* info = c.Tabela("main", i.tabela);
            if (!info || info->vinculo || info->visao) LancarJet(jet::TabelaOuRestricao);
            const auto& campo = i.campos.at(0);
            const InfoCampo* existente = info->Campo(campo.nome);
            if (!existente) LancarJet(jet::ItemNaoEncontrado);
            // A column used by any index cannot be dropped; the index must be dropped first.
            for (const auto& ind : info->indices)
              for (const auto& col : ind.colunas)
                if (IgualSemCaixa(col, campo.nome)) LancarJet(jet::CampoEmIndice);
            const std::string tabela = info->nome, nome = existente->nome;
            // The triggers name the column, so they are dropped before it; its count row stays in
            // motor_contadores.
            if (existente->contadorGatilho) ExcluirContador(c, tabela, nome);
            c.Executar("ALTER TABLE " + Aspas(tabela) + " DROP COLUMN " + Aspas(nome), Contexto::Ddl);
            if (c.TemTabelaCatalogo("main", "motor_campos")) {
              Stmt st = c.Preparar("DELETE FROM motor_campos WHERE tabela = ?1 AND campo = ?2", Contexto::Ddl);
              VincularTexto(st.get(), 1, tabela);
              VincularTexto(st.get(), 2, nome);
              c.Passo(st.get(), Contexto::Ddl);
            }
            break;
          }
          case T::AlterarColuna: {
            const InfoTabela* info = c.Tabela("main", i.tabela);
            if (!info || info->vinculo || info->visao) LancarJet(jet::TabelaOuRestricao);
            const auto& campo = i.campos.at(0);
            const InfoCampo* existente = info->Campo(campo.nome);
            if (!existente) LancarJet(jet::ItemNaoEncontrado);
            // Only the recorded Jet type and size change; the SQLite column's declaration is left
            // as it was.
            GravarCampo(c, info->nome, existente->nome, Mapear(campo));
            break;
          }
          default: LancarJet(jet::InstrucaoInvalida);
        }
      },
      Contexto::Ddl);
  // Reloaded so that later lookups see the schema this statement changed.
  c.InvalidarCatalogo();
}

}  // namespace motor::interno
