/*
 * Builds the catalogue handles (TableDef, Field, Index, QueryDef) and their collections from the
 * connection's cached table descriptions and from motor_* bookkeeping tables in the same SQLite
 * file, and writes their changes back. A handle made by a constructor has no connection, and its
 * setters only change members. AcessoCatalogo, a friend of each handle, attaches the connection
 * when it builds a handle from the file or appends one. On an attached handle each change runs
 * inside Proteger and a Conexao transaction, then calls InvalidarCatalogo so the next lookup
 * rereads the file. Pass-through queries and ODBC links go to the installed ServidorOdbc.
 */
#include "db/motor/catalogo/Catalogo.h"

#include "db/motor/Conexao.h"
#include "db/motor/Database.h"
#include "db/motor/ErrosJet.h"
#include "db/motor/Operacoes.h"
#include "db/motor/TextoSql.h"
#include "db/motor/recordset/RecordsetImpl.h"
#include "db/motor/servidor/Servidor.h"
#include "db/motor/sql/Emissor.h"

namespace motor {
namespace interno {

// Reaches the handles' private members; each handle it returns holds the shared connection, so
// later changes to that handle are written to the file.
struct AcessoCatalogo {
  // Copies one cached table description into a fresh TableDef; each Field and Index also gets the
  // table's name and the connection, so its own setters can find its rows.
  static TableDef Montar(const std::shared_ptr<Conexao>& c, const InfoTabela& info) {
    TableDef t;
    t.conexao_ = c;
    t.nome_ = info.nome;
    t.connect_ = info.connect;
    t.tabelaOrigem_ = info.origem;
    t.atributos_ = info.atributos;
    for (const auto& ic : info.campos) {
      Field f;
      f.conexao_ = c;
      f.tabela_ = info.nome;
      f.nome_ = ic.nome;
      f.tipo_ = ic.tipo;
      f.tamanho_ = ic.tamanho;
      f.padrao_ = ic.padrao;
      f.obrigatorio_ = ic.obrigatorio;
      // Only the autoincrement flag is turned into a field attribute here.
      f.atributos_ = ic.autoIncremento ? atributo_campo::AutoIncremento : 0;
      t.campos_.push_back(std::move(f));
    }
    for (const auto& ii : info.indices) {
      Index x;
      x.conexao_ = c;
      x.tabela_ = info.nome;
      x.nome_ = ii.nome;
      x.campos_ = ii.colunas;
      x.nomeSqlite_ = ii.nomeSqlite;
      x.unico_ = ii.unico;
      x.primario_ = ii.primario;
      t.indices_.push_back(std::move(x));
    }
    return t;
  }

  static TableDef Buscar(const std::shared_ptr<Conexao>& c, std::string_view nome) {
    c->Db();
    c->ValidarCatalogo();
    // Only the main schema is searched; a missing table is ItemNaoEncontrado.
    const InfoTabela* info = c->Tabela("main", nome);
    if (!info) LancarJet(jet::ItemNaoEncontrado);
    return Montar(c, *info);
  }

  static QueryDef Consulta(const std::shared_ptr<Conexao>& c, std::string_view nome) {
    c->Db();
    // A file without a motor_consultas table has no stored queries, so every name is not found.
    if (!c->TemTabelaCatalogo("main", "motor_consultas")) LancarJet(jet::ItemNaoEncontrado);
    Stmt st = c->Preparar("SELECT nome, sql, connect, tempo_odbc, retorna_registros FROM motor_consultas WHERE nome = ?1",
                          Contexto::Consulta);
    VincularTexto(st.get(), 1, nome);
    if (c->Passo(st.get(), Contexto::Consulta) != SQLITE_ROW) LancarJet(jet::ItemNaoEncontrado);
    QueryDef q;
    q.conexao_ = c;
    q.nome_ = TextoColuna(st.get(), 0);
    q.sql_ = TextoColuna(st.get(), 1);
    q.connect_ = TextoColuna(st.get(), 2);
    q.tempoOdbc_ = sqlite3_column_int(st.get(), 3);
    // Any nonzero stored value is True, so the -1 that Gravar writes reads back as True.
    q.retornaRegistros_ = sqlite3_column_int(st.get(), 4) != 0;
    return q;
  }

  static QueryDef CriarConsulta(const std::shared_ptr<Conexao>& c, std::string nome, std::string sql) {
    c->Db();
    QueryDef q;
    q.nome_ = std::move(nome);
    q.sql_ = std::move(sql);
    if (q.nome_.empty()) {  // a temporary query, not kept in the file
      q.conexao_ = c;
      return q;
    }
    std::string s, k;
    // A new query may not take the name of an existing stored query or table.
    if (ConsultaArmazenada(*c, q.nome_, s, k) || c->Tabela("main", q.nome_)) LancarJet(jet::ObjetoJaExiste, {q.nome_});
    c->EmTransacao(
        [&] {
          c->GarantirCatalogo();
          // Only name and SQL are inserted; the returned QueryDef keeps its in-memory defaults for
          // connect string, timeout and ReturnsRecords.
          Stmt st = c->Preparar("INSERT INTO motor_consultas (nome, sql) VALUES (?1, ?2)", Contexto::Ddl);
          VincularTexto(st.get(), 1, q.nome_);
          VincularTexto(st.get(), 2, q.sql_);
          c->Passo(st.get(), Contexto::Ddl);
        },
        Contexto::Ddl);
    q.conexao_ = c;
    return q;
  }

  static std::vector<std::string> NomesConsultas(Conexao& c) {
    std::vector<std::string> nomes;
    if (!c.TemTabelaCatalogo("main", "motor_consultas")) return nomes;
    // Rowid order keeps a query's position the same between calls that add or delete nothing, so
    // Count and operator[] agree.
    Stmt st = c.Preparar("SELECT nome FROM motor_consultas ORDER BY rowid", Contexto::Consulta);
    while (c.Passo(st.get(), Contexto::Consulta) == SQLITE_ROW)
      nomes.push_back(TextoColuna(st.get(), 0));
    return nomes;
  }

  static std::string PalavraTipo(const Field& f) {
    // An autoincrement field is declared COUNTER whatever its type.
    if (f.atributos_ & atributo_campo::AutoIncremento) return "COUNTER";
    return PalavraTipoJet(f.tipo_, f.tamanho_);
  }

  static std::string Colchetes(std::string_view n) {
    // A bracketed Jet name has no escape for a closing bracket, so a name containing ']' is
    // refused.
    if (n.find(']') != std::string_view::npos) LancarJet(jet::ArgumentoInvalido);
    return "[" + std::string(n) + "]";
  }

  static void GravarPadrao(Conexao& c, const Field& f, const std::string& padrao) {
    c.EmTransacao(
        [&] {
          c.GarantirCatalogo();
          // Upsert: a new row records type and size; an existing row keeps them and changes only
          // its default. An empty default is stored as NULL.
          Stmt st = c.Preparar(
              "INSERT INTO motor_campos (tabela, campo, tipo, tamanho, padrao) VALUES (?1, ?2, ?3, ?4, ?5) "
              "ON CONFLICT (tabela, campo) DO UPDATE SET padrao = excluded.padrao",
              Contexto::Ddl);
          VincularTexto(st.get(), 1, f.tabela_);
          VincularTexto(st.get(), 2, f.nome_);
          sqlite3_bind_int(st.get(), 3, static_cast<int>(f.tipo_));
          sqlite3_bind_int(st.get(), 4, static_cast<int>(f.tamanho_));
          if (padrao.empty())
            sqlite3_bind_null(st.get(), 5);
          else
            VincularTexto(st.get(), 5, padrao);
          c.Passo(st.get(), Contexto::Ddl);
        },
        Contexto::Ddl);
    // The cached descriptions hold the old default until this invalidation.
    c.InvalidarCatalogo();
  }

  // A link's fields and indexes as the server describes them now, in place of those
  // recorded.
  static void RegravarVinculo(Conexao& c, const std::string& tabela, const std::vector<Field>& campos,
                              const std::vector<IndiceServidor>& indices) {
    c.EmTransacao(
        [&] {
          c.GarantirCatalogo();
          // NOCASE removes the rows under any letter case of the name. The rows inserted below
          // carry NULL defaults, so a refresh leaves no recorded default values.
          Stmt apagar = c.Preparar("DELETE FROM motor_campos WHERE tabela = ?1 COLLATE NOCASE", Contexto::Ddl);
          VincularTexto(apagar.get(), 1, tabela);
          c.Passo(apagar.get(), Contexto::Ddl);
          for (const auto& f : campos) {
            Stmt cf = c.Preparar("INSERT OR REPLACE INTO motor_campos (tabela, campo, tipo, tamanho, padrao) "
                                 "VALUES (?1, ?2, ?3, ?4, NULL)",
                                 Contexto::Ddl);
            VincularTexto(cf.get(), 1, tabela);
            VincularTexto(cf.get(), 2, f.nome_);
            sqlite3_bind_int(cf.get(), 3, static_cast<int>(f.tipo_));
            sqlite3_bind_int(cf.get(), 4, static_cast<int>(f.tamanho_));
            c.Passo(cf.get(), Contexto::Ddl);
          }
          GravarIndicesVinculo(c, tabela, indices);
        },
        Contexto::Ddl);
    c.InvalidarCatalogo();
  }

  // Runs inside the caller's transaction and replaces every index row of the table. Field names
  // are joined by newlines, so an index on A and B stores "A\nB".
  static void GravarIndicesVinculo(Conexao& c, const std::string& tabela, const std::vector<IndiceServidor>& indices) {
    Stmt apagar = c.Preparar("DELETE FROM motor_indices_vinculos WHERE tabela = ?1", Contexto::Ddl);
    VincularTexto(apagar.get(), 1, tabela);
    c.Passo(apagar.get(), Contexto::Ddl);
    for (const auto& indice : indices) {
      std::string campos;
      for (const auto& campo : indice.campos) campos += (campos.empty() ? "" : "\n") + campo;
      Stmt st = c.Preparar("INSERT OR REPLACE INTO motor_indices_vinculos (tabela, indice, campos, unico, primario) "
                           "VALUES (?1, ?2, ?3, ?4, ?5)",
                           Contexto::Ddl);
      VincularTexto(st.get(), 1, tabela);
      VincularTexto(st.get(), 2, indice.nome);
      VincularTexto(st.get(), 3, campos);
      sqlite3_bind_int(st.get(), 4, indice.unico ? 1 : 0);
      sqlite3_bind_int(st.get(), 5, indice.primario ? 1 : 0);
      c.Passo(st.get(), Contexto::Ddl);
    }
  }

  static void Anexar(const std::shared_ptr<Conexao>& c, TableDef& t) {
    c->Db();
    // A handle that already holds a connection was appended or read from the file, so appending it
    // again is ObjetoJaExiste.
    if (t.conexao_) LancarJet(jet::ObjetoJaExiste, {t.nome_});
    if (t.nome_.empty()) LancarJet(jet::ArgumentoInvalido);
    std::string s, k;
    // The name must be free among both tables and stored queries.
    if (c->Tabela("main", t.nome_) || ConsultaArmazenada(*c, t.nome_, s, k)) LancarJet(jet::TabelaJaExiste, {t.nome_});
    if (!t.connect_.empty()) {
      // A link made without its fields takes them from the server, when one is reachable.
      const std::shared_ptr<ServidorOdbc> servidor = ServidorOdbcAtual();
      std::vector<IndiceServidor> indices;
      // Server columns and indexes are fetched only when the link names no fields, a transport is
      // installed and the connect string is ODBC. Otherwise the given fields are recorded and the
      // link gets no index rows.
      if (t.campos_.empty() && servidor && EhConnectOdbc(t.connect_)) {
        const std::string origem = t.tabelaOrigem_.empty() ? t.nome_ : t.tabelaOrigem_;
        t.campos_ = servidor->Colunas(t.connect_, origem);
        indices = servidor->Indices(t.connect_, origem);
      }
      c->EmTransacao(
          [&] {
            c->GarantirCatalogo();
            long atributos = t.atributos_;
            // The engine adds VinculoOdbc or Vinculada to the caller's attributes, which tells
            // ODBC links from other links.
            atributos |= EhConnectOdbc(t.connect_) ? atributo_tabela::VinculoOdbc : atributo_tabela::Vinculada;
            Stmt st = c->Preparar("INSERT INTO motor_vinculos (tabela, connect, origem, atributos) VALUES (?1, ?2, ?3, ?4)",
                                  Contexto::Ddl);
            VincularTexto(st.get(), 1, t.nome_);
            VincularTexto(st.get(), 2, t.connect_);
            // Without a source table name, the link points at a table of its own name.
            VincularTexto(st.get(), 3, t.tabelaOrigem_.empty() ? t.nome_ : t.tabelaOrigem_);
            sqlite3_bind_int64(st.get(), 4, atributos);
            c->Passo(st.get(), Contexto::Ddl);
            for (const auto& f : t.campos_) {
              Stmt cf = c->Preparar("INSERT OR REPLACE INTO motor_campos (tabela, campo, tipo, tamanho, padrao) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5)",
                                    Contexto::Ddl);
              VincularTexto(cf.get(), 1, t.nome_);
              VincularTexto(cf.get(), 2, f.nome_);
              sqlite3_bind_int(cf.get(), 3, static_cast<int>(f.tipo_));
              sqlite3_bind_int(cf.get(), 4, static_cast<int>(f.tamanho_));
              if (f.padrao_.empty()) sqlite3_bind_null(cf.get(), 5);
              else VincularTexto(cf.get(), 5, f.padrao_);
              c->Passo(cf.get(), Contexto::Ddl);
            }
            GravarIndicesVinculo(*c, t.nome_, indices);
          },
          Contexto::Ddl);
      c->InvalidarCatalogo();
    } else {
      // A local table needs at least one field.
      if (t.campos_.empty()) LancarJet(jet::TabelaSemCampos);
      std::string ddl = "CREATE TABLE " + Colchetes(t.nome_) + " (";
      for (size_t i = 0; i < t.campos_.size(); ++i) {
        // For example, Nome (Text 50, required) and Id (Long, autoincrement) in Clientes give
        // CREATE TABLE [Clientes] ([Nome] TEXT(50) NOT NULL, [Id] COUNTER), run as Jet DDL.
        ddl += (i ? ", " : "") + Colchetes(t.campos_[i].nome_) + " " + PalavraTipo(t.campos_[i]);
        if (t.campos_[i].obrigatorio_) ddl += " NOT NULL";
      }
      ExecutarJet(*c, ddl + ")");
      for (const auto& f : t.campos_) {
        if (f.padrao_.empty()) continue;
        // GravarPadrao keys its row on the field's table name, which an appended field may lack,
        // so a copy is given it.
        Field comTabela = f;
        comTabela.tabela_ = t.nome_;
        GravarPadrao(*c, comTabela, f.padrao_);
      }
    }
    // The caller's handle is replaced by one bound to the connection, with fields and indexes as
    // the file now describes them.
    t = Buscar(c, t.nome_);
  }
};

}  // namespace interno

using interno::AcessoCatalogo;
using interno::Proteger;

// ---- Field

Field::Field(std::string nome, TipoCampo tipo, long tamanho) : nome_(std::move(nome)), tipo_(tipo), tamanho_(tamanho) {
  // A size of 0 takes the type's default: 50 for Text, the byte width for numbers, Booleans and
  // dates; Memo and binary types keep 0.
  if (tamanho_ == 0) {
    switch (tipo) {
      case TipoCampo::Text: tamanho_ = 50; break;
      case TipoCampo::Boolean:
      case TipoCampo::Byte: tamanho_ = 1; break;
      case TipoCampo::Integer: tamanho_ = 2; break;
      case TipoCampo::Long:
      case TipoCampo::Single: tamanho_ = 4; break;
      case TipoCampo::Currency:
      case TipoCampo::Double:
      case TipoCampo::Date: tamanho_ = 8; break;
      default: break;
    }
  }
}

void Field::Name(std::string novo) {
  // A detached field only changes its member; the name is used when the field is appended.
  if (!conexao_) {
    nome_ = std::move(novo);
    return;
  }
  Proteger([&] {
    auto& c = *conexao_;
    const interno::InfoTabela* info = c.Tabela("main", tabela_);
    if (!info || !info->Campo(nome_)) throw ErroJet(jet::ItemNaoEncontrado);
    interno::ValidarNomeJet(novo);
    // A change only of letter case is allowed, even though the new name then matches the field
    // itself.
    if (info->Campo(novo) && !interno::IgualSemCaixa(novo, nome_)) throw ErroJet(jet::CampoJaExiste, {novo});
    const bool vinculo = info->vinculo;
    c.EmTransacao(
        [&] {
          // A linked table has no SQLite column to rename, so only the recorded field row changes.
          if (!vinculo)
            c.Executar("ALTER TABLE " + interno::Aspas(tabela_) + " RENAME COLUMN " + interno::Aspas(nome_) + " TO " +
                           interno::Aspas(novo),
                       interno::Contexto::Ddl);
          if (c.TemTabelaCatalogo("main", "motor_campos")) {
            interno::Stmt st =
                c.Preparar("UPDATE motor_campos SET campo = ?3 WHERE tabela = ?1 AND campo = ?2", interno::Contexto::Ddl);
            interno::VincularTexto(st.get(), 1, tabela_);
            interno::VincularTexto(st.get(), 2, nome_);
            interno::VincularTexto(st.get(), 3, novo);
            c.Passo(st.get(), interno::Contexto::Ddl);
          }
        },
        interno::Contexto::Ddl);
    c.InvalidarCatalogo();
    // The member changes only after the transaction, so a failure leaves the old name.
    nome_ = novo;
  });
}

void Field::DefaultValue(std::string novo) {
  if (!conexao_) {
    padrao_ = std::move(novo);
    return;
  }
  Proteger([&] {
    // GravarPadrao writes and invalidates the catalogue before the member changes.
    AcessoCatalogo::GravarPadrao(*conexao_, *this, novo);
    padrao_ = novo;
  });
}

// ---- Index

void Index::Name(std::string novo) {
  if (!conexao_) {
    nome_ = std::move(novo);
    return;
  }
  Proteger([&] {
    auto& c = *conexao_;
    const interno::InfoTabela* info = c.Tabela("main", tabela_);
    // Rules as in Field::Name. The row for the Jet name is deleted and inserted again under the
    // new name, still pointing at nomeSqlite_, so the SQLite index keeps its own name.
    if (!info || !info->Indice(nome_)) throw ErroJet(jet::ItemNaoEncontrado);
    interno::ValidarNomeJet(novo);
    if (info->Indice(novo) && !interno::IgualSemCaixa(novo, nome_)) throw ErroJet(jet::IndiceJaExiste);
    c.EmTransacao(
        [&] {
          c.GarantirCatalogo();
          interno::Stmt d = c.Preparar("DELETE FROM motor_indices WHERE tabela = ?1 AND indice = ?2", interno::Contexto::Ddl);
          interno::VincularTexto(d.get(), 1, tabela_);
          interno::VincularTexto(d.get(), 2, nome_);
          c.Passo(d.get(), interno::Contexto::Ddl);
          interno::Stmt st = c.Preparar(
              "INSERT INTO motor_indices (tabela, indice, nome_sqlite, primario) VALUES (?1, ?2, ?3, ?4)",
              interno::Contexto::Ddl);
          interno::VincularTexto(st.get(), 1, tabela_);
          interno::VincularTexto(st.get(), 2, novo);
          interno::VincularTexto(st.get(), 3, nomeSqlite_);
          sqlite3_bind_int(st.get(), 4, primario_ ? 1 : 0);
          c.Passo(st.get(), interno::Contexto::Ddl);
        },
        interno::Contexto::Ddl);
    c.InvalidarCatalogo();
    nome_ = novo;
  });
}

// A Text size of 0 or less becomes 255, so size 0 gives TEXT(255) and size 50 gives TEXT(50); the
// final return covers a value outside the enumeration.
std::string interno::PalavraTipoJet(TipoCampo tipo, long tamanho) {
  switch (tipo) {
    case TipoCampo::Boolean: return "YESNO";
    case TipoCampo::Byte: return "BYTE";
    case TipoCampo::Integer: return "SMALLINT";
    case TipoCampo::Long: return "LONG";
    case TipoCampo::Currency: return "CURRENCY";
    case TipoCampo::Single: return "SINGLE";
    case TipoCampo::Double: return "DOUBLE";
    case TipoCampo::Date: return "DATETIME";
    case TipoCampo::Binary: return "BINARY";
    case TipoCampo::LongBinary: return "LONGBINARY";
    case TipoCampo::Memo: return "MEMO";
    case TipoCampo::Text: return "TEXT(" + std::to_string(tamanho > 0 ? tamanho : 255) + ")";
  }
  return "TEXT";
}

// ---- TableDef

TableDef::TableDef(std::string nome) : nome_(std::move(nome)) {}

void TableDef::Name(std::string novo) {
  if (!conexao_) {
    nome_ = std::move(novo);
    return;
  }
  Proteger([&] {
    auto& c = *conexao_;
    const interno::InfoTabela* info = c.Tabela("main", nome_);
    if (!info) throw ErroJet(jet::ItemNaoEncontrado);
    interno::ValidarNomeJet(novo);
    const bool vinculo = info->vinculo;
    // Only a clash with another table fails; a change of letter case alone goes on.
    if (!interno::IgualSemCaixa(novo, nome_) && c.Tabela("main", novo)) throw ErroJet(jet::TabelaJaExiste, {novo});
    c.EmTransacao(
        [&] {
          if (!vinculo) {
            // SQLite takes a name that differs only in letter case for the same one: the
            // table goes through a name of its own on the way.
            std::string de = nome_;
            // For example, "clientes" to "Clientes" runs "clientes", then
            // "motor_renomeando_clientes", then "Clientes".
            if (interno::IgualSemCaixa(novo, nome_)) {
              const std::string passagem = "motor_renomeando_" + interno::Minusculas(nome_);
              c.Executar("ALTER TABLE " + interno::Aspas(de) + " RENAME TO " + interno::Aspas(passagem),
                         interno::Contexto::Ddl);
              de = passagem;
            }
            c.Executar("ALTER TABLE " + interno::Aspas(de) + " RENAME TO " + interno::Aspas(novo), interno::Contexto::Ddl);
          }
          // Each present bookkeeping table keys its rows on the table name, so each one moves to
          // the new name in the same transaction; for a link, this is the whole rename.
          for (const char* tabela : {"motor_campos", "motor_indices", "motor_vinculos", "motor_indices_vinculos"}) {
            if (!c.TemTabelaCatalogo("main", tabela)) continue;
            interno::Stmt st = c.Preparar(std::string("UPDATE ") + tabela + " SET tabela = ?2 WHERE tabela = ?1",
                                          interno::Contexto::Ddl);
            interno::VincularTexto(st.get(), 1, nome_);
            interno::VincularTexto(st.get(), 2, novo);
            c.Passo(st.get(), interno::Contexto::Ddl);
          }
        },
        interno::Contexto::Ddl);
    // After invalidation, reloading gives this handle the new name with its fields and indexes.
    c.InvalidarCatalogo();
    *this = AcessoCatalogo::Buscar(conexao_, novo);
  });
}

namespace {
// Writes one column of a link's row; coluna is always a fixed column name supplied by the three
// setters below.
void GravarVinculo(const std::shared_ptr<interno::Conexao>& c, const std::string& tabela, const char* coluna,
                   const plataforma::Variant& valor) {
  const interno::InfoTabela* info = c->Tabela("main", tabela);
  if (!info) throw ErroJet(jet::ItemNaoEncontrado);
  // Only a linked table has a motor_vinculos row, so these setters fail on a local one.
  if (!info->vinculo) throw ErroJet(jet::OperacaoNaoSuportada);
  c->EmTransacao(
      [&] {
        interno::Stmt st = c->Preparar(std::string("UPDATE motor_vinculos SET ") + coluna + " = ?2 WHERE tabela = ?1",
                                       interno::Contexto::Ddl);
        interno::VincularTexto(st.get(), 1, tabela);
        interno::Vincular(st.get(), 2, valor);
        c->Passo(st.get(), interno::Contexto::Ddl);
      },
      interno::Contexto::Ddl);
  c->InvalidarCatalogo();
}
}  // namespace

void TableDef::Connect(std::string novo) {
  // Proteger throws on failure, so the member is set only after a successful write; a detached
  // handle just stores the value.
  if (conexao_) Proteger([&] { GravarVinculo(conexao_, nome_, "connect", plataforma::Variant(novo)); });
  connect_ = std::move(novo);
}

void TableDef::SourceTableName(std::string novo) {
  if (conexao_) Proteger([&] { GravarVinculo(conexao_, nome_, "origem", plataforma::Variant(novo)); });
  tabelaOrigem_ = std::move(novo);
}

void TableDef::Attributes(long novos) {
  if (conexao_) Proteger([&] { GravarVinculo(conexao_, nome_, "atributos", plataforma::Variant(novos)); });
  atributos_ = novos;
}

// Case-insensitive search of the loaded fields, returning a copy; a miss is recorded through
// RegistrarFalha before it is thrown.
Field TableDef::Fields(std::string_view nome) const {
  for (const auto& f : campos_)
    if (interno::IgualSemCaixa(f.Name(), nome)) return f;
  throw RegistrarFalha(ErroJet(jet::ItemNaoEncontrado));
}

Index TableDef::Indexes(std::string_view nome) const {
  for (const auto& i : indices_)
    if (interno::IgualSemCaixa(i.Name(), nome)) return i;
  throw RegistrarFalha(ErroJet(jet::ItemNaoEncontrado));
}

void TableDef::AppendField(Field campo) {
  // A detached table collects fields in memory and refuses a name already present in any letter
  // case.
  if (!conexao_) {
    for (const auto& f : campos_)
      if (interno::IgualSemCaixa(f.Name(), campo.Name())) throw RegistrarFalha(ErroJet(jet::CampoJaExiste, {campo.Name()}));
    campos_.push_back(std::move(campo));
    return;
  }
  Proteger([&] {
    const interno::InfoTabela* info = conexao_->Tabela("main", nome_);
    if (!info) throw ErroJet(jet::ItemNaoEncontrado);
    // A link's fields come from its record or the server, so no column can be added to it.
    if (info->vinculo) throw ErroJet(jet::OperacaoNaoSuportada);
    interno::ExecutarJet(*conexao_, "ALTER TABLE " + AcessoCatalogo::Colchetes(nome_) + " ADD COLUMN " +
                                         AcessoCatalogo::Colchetes(campo.Name()) + " " + AcessoCatalogo::PalavraTipo(campo));
    *this = AcessoCatalogo::Buscar(conexao_, nome_);
  });
}

void TableDef::RefreshLink() {
  Proteger([&] {
    // A refresh needs an attached linked table, an installed transport and an ODBC connect string;
    // each failure is numbered.
    if (!conexao_) throw ErroJet(jet::ObjetoInvalido);
    const interno::InfoTabela* info = conexao_->Tabela("main", nome_);
    if (!info) throw ErroJet(jet::ItemNaoEncontrado);
    if (!info->vinculo) throw ErroJet(jet::OperacaoNaoSuportada);
    const std::shared_ptr<ServidorOdbc> servidor = ServidorOdbcAtual();
    if (!servidor || !interno::EhConnectOdbc(connect_))
      sql::FalharOdbc("O vínculo da tabela '" + nome_ + "' não pode ser atualizado: não há conexão ODBC disponível.");
    const std::string origem = tabelaOrigem_.empty() ? nome_ : tabelaOrigem_;
    const std::vector<Field> campos = servidor->Colunas(connect_, origem);
    const std::vector<IndiceServidor> indices = servidor->Indices(connect_, origem);
    // info->nome is the name as stored, so the rewritten rows use the catalogue's spelling.
    interno::AcessoCatalogo::RegravarVinculo(*conexao_, info->nome, campos, indices);
    const TableDef atual = interno::AcessoCatalogo::Buscar(conexao_, nome_);
    // Only fields and indexes are replaced; connect string, source and attributes in memory stay
    // as they are.
    campos_ = atual.campos_;
    indices_ = atual.indices_;
  });
}

// ---- collections

std::size_t ColecaoTableDefs::Count() const {
  // Each call rereads the table names, so Count and operator[] see the file as it is at that
  // moment.
  return interno::Proteger<std::size_t>([&] { return conexao_->NomesTabelas().size(); });
}

TableDef ColecaoTableDefs::operator[](std::size_t i) const {
  return interno::Proteger<TableDef>([&] {
    const auto nomes = conexao_->NomesTabelas();
    // Positions follow NomesTabelas' order; a position past the end is ItemNaoEncontrado.
    if (i >= nomes.size()) throw ErroJet(jet::ItemNaoEncontrado);
    return AcessoCatalogo::Buscar(conexao_, nomes[i]);
  });
}

TableDef ColecaoTableDefs::operator()(std::string_view nome) const {
  return interno::Proteger<TableDef>([&] { return AcessoCatalogo::Buscar(conexao_, nome); });
}

void ColecaoTableDefs::Append(TableDef& tabela) {
  Proteger([&] { AcessoCatalogo::Anexar(conexao_, tabela); });
}

void ColecaoTableDefs::Delete(std::string_view nome) {
  Proteger([&] {
    const interno::InfoTabela* info = conexao_->Tabela("main", nome);
    if (!info) throw ErroJet(jet::ItemNaoEncontrado);
    // The table is dropped through Jet DDL under the stored spelling of its name.
    interno::ExecutarJet(*conexao_, "DROP TABLE " + AcessoCatalogo::Colchetes(info->nome));
  });
}

std::size_t ColecaoQueryDefs::Count() const {
  return interno::Proteger<std::size_t>([&] { return AcessoCatalogo::NomesConsultas(*conexao_).size(); });
}

QueryDef ColecaoQueryDefs::operator[](std::size_t i) const {
  return interno::Proteger<QueryDef>([&] {
    const auto nomes = AcessoCatalogo::NomesConsultas(*conexao_);
    if (i >= nomes.size()) throw ErroJet(jet::ItemNaoEncontrado);
    return AcessoCatalogo::Consulta(conexao_, nomes[i]);
  });
}

QueryDef ColecaoQueryDefs::operator()(std::string_view nome) const {
  return interno::Proteger<QueryDef>([&] { return AcessoCatalogo::Consulta(conexao_, nome); });
}

void ColecaoQueryDefs::Delete(std::string_view nome) {
  Proteger([&] {
    // Called only so that a missing query fails with ItemNaoEncontrado before the delete.
    AcessoCatalogo::Consulta(conexao_, nome);
    conexao_->EmTransacao(
        [&] {
          interno::Stmt st = conexao_->Preparar("DELETE FROM motor_consultas WHERE nome = ?1", interno::Contexto::Ddl);
          interno::VincularTexto(st.get(), 1, nome);
          conexao_->Passo(st.get(), interno::Contexto::Ddl);
        },
        interno::Contexto::Ddl);
  });
}

// ---- Database (catalogue part)

ColecaoTableDefs Database::TableDefs() const { return ColecaoTableDefs(conexao_); }
TableDef Database::TableDefs(std::string_view nome) const { return TableDefs()(nome); }

TableDef Database::CreateTableDef(std::string nome, long atributos, std::string tabelaOrigem, std::string connect) const {
  TableDef t(std::move(nome));
  // The new TableDef is detached, so these setters only store values until Append.
  t.Attributes(atributos);
  t.SourceTableName(std::move(tabelaOrigem));
  t.Connect(std::move(connect));
  return t;
}

ColecaoQueryDefs Database::QueryDefs() const { return ColecaoQueryDefs(conexao_); }
QueryDef Database::QueryDefs(std::string_view nome) const { return QueryDefs()(nome); }

QueryDef Database::CreateQueryDef(std::string nome, std::string sql) {
  // An empty name gives a temporary query that is never written to the file.
  return interno::Proteger<QueryDef>([&] { return AcessoCatalogo::CriarConsulta(conexao_, nome, sql); });
}

// ---- QueryDef

void QueryDef::Gravar() {
  // Temporary and detached queries live only in memory.
  if (!conexao_ || nome_.empty()) return;
  Proteger([&] {
    conexao_->EmTransacao(
        [&] {
          interno::Stmt st = conexao_->Preparar(
              "UPDATE motor_consultas SET sql = ?2, connect = ?3, tempo_odbc = ?4, retorna_registros = ?5 WHERE nome = ?1",
              interno::Contexto::Ddl);
          interno::VincularTexto(st.get(), 1, nome_);
          interno::VincularTexto(st.get(), 2, sql_);
          interno::VincularTexto(st.get(), 3, connect_);
          sqlite3_bind_int64(st.get(), 4, tempoOdbc_);
          // ReturnsRecords is stored as -1/0, like other Booleans.
          sqlite3_bind_int(st.get(), 5, retornaRegistros_ ? -1 : 0);
          conexao_->Passo(st.get(), interno::Contexto::Ddl);
          // No changed row means the query's row is gone from the file, so the update fails inside
          // the transaction.
          if (sqlite3_changes(conexao_->Db()) == 0) throw ErroJet(jet::ObjetoInvalido);
        },
        interno::Contexto::Ddl);
  });
}

void QueryDef::SQL(std::string novo) {
  // Each setter changes the member before Gravar, which rewrites the whole row.
  sql_ = std::move(novo);
  Gravar();
}
void QueryDef::Connect(std::string novo) {
  connect_ = std::move(novo);
  Gravar();
}
void QueryDef::ODBCTimeout(long segundos) {
  tempoOdbc_ = segundos;
  Gravar();
}
void QueryDef::ReturnsRecords(bool sim) {
  retornaRegistros_ = sim;
  Gravar();
}

bool QueryDef::PassagemOdbc() const { return interno::EhConnectOdbc(connect_); }

namespace {
[[noreturn]] void FalharPassagem(const std::string& nome) {
  sql::FalharOdbc("A consulta de passagem '" + nome + "' não pode ser enviada ao servidor: não há conexão ODBC disponível.");
}
}  // namespace

// The options are not used.
void QueryDef::Execute(int) {
  Proteger([&] {
    if (!conexao_) throw ErroJet(jet::ObjetoInvalido);
    if (PassagemOdbc()) {
      const std::shared_ptr<ServidorOdbc> servidor = ServidorOdbcAtual();
      // FalharPassagem does not return; it throws the ODBC failure with its detail.
      if (!servidor) FalharPassagem(nome_);
      registrosAfetados_ = servidor->Executar(connect_, sql_, tempoOdbc_);
      return;
    }
    registrosAfetados_ = interno::ExecutarJet(*conexao_, sql_);
    // A pass-through count stays on the query; only a Jet statement also sets the connection's
    // count.
    conexao_->registrosAfetados = registrosAfetados_;
  });
}

std::unique_ptr<Recordset> QueryDef::OpenRecordset(TipoRecordset tipo, int opcoes) {
  return interno::Proteger<std::unique_ptr<Recordset>>([&] {
    if (!conexao_) throw ErroJet(jet::ObjetoInvalido);
    if (PassagemOdbc()) {
      const std::shared_ptr<ServidorOdbc> servidor = ServidorOdbcAtual();
      if (!servidor) FalharPassagem(nome_);
      // Server rows are opened as a recordset on the connection; otherwise the SQL is opened as a
      // Jet source with the requested kind and options.
      return interno::AbrirResultadoServidor(conexao_, servidor->Consultar(connect_, sql_, tempoOdbc_));
    }
    return interno::AbrirRecordset(conexao_, sql_, tipo, opcoes);
  });
}

}  // namespace motor
