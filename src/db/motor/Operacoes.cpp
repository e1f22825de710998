/*
 * Runs the engine's operations: it opens recordsets from a table name, a stored query or a Jet
 * SELECT; executes Jet statements; translates Jet SQL; and evaluates default values. Jet text goes
 * through sql::Analisar into an Instrucao, sql::Emissor writes SQLite text for the connection, and
 * Conexao prepares and steps it. Proteger wraps an operation so that any failure leaving it is in
 * the error list exactly once.
 */
#include "db/motor/Operacoes.h"

#include <new>

#include "db/motor/Database.h"
#include "db/motor/ErrosJet.h"
#include "db/motor/TextoSql.h"
#include "db/motor/catalogo/CriarTabelaDeConsulta.h"
#include "db/motor/recordset/RecordsetImpl.h"
#include "db/motor/servidor/Servidor.h"
#include "db/motor/sql/Analisador.h"
#include "db/motor/sql/Emissor.h"
#include "db/motor/sql/Lexico.h"

namespace motor::interno {
namespace {

// The name when the text is one table name (bare or in brackets), else "".
std::string NomeSozinho(std::string_view origem) {
  std::vector<sql::Token> t;
  try {
    // Text that fails to tokenize is not treated as a name. It gives "", and the caller then
    // parses it as SQL, where the failure is raised.
    t = sql::Tokenizar(origem);
  } catch (const plataforma::ErroNumerado&) {
    return {};
  }
  // Exactly two tokens are needed, and the first must be a bracketed name or a plain name other
  // than SELECT.
  if (t.size() == 2 && (t[0].tipo == sql::TipoToken::NomeColchetes ||
                        (t[0].tipo == sql::TipoToken::Nome && !t[0].Eh("SELECT"))))
    return t[0].texto;
  return {};
}

}  // namespace

bool EhConnectOdbc(std::string_view connect) {
  // The match ignores case. For example, "odbc;DSN=x" matches, and anything shorter than five
  // characters does not.
  return connect.size() >= 5 && IgualSemCaixa(connect.substr(0, 5), "ODBC;");
}

void Proteger(const std::function<void()>& operacao) {
  // If a numbered failure was already recorded inside the operation, the counter has moved and the
  // failure is rethrown unchanged; otherwise it is recorded here. bad_alloc must be caught before
  // std::exception, because it derives from it. Other std::exceptions become 3000, which has no
  // text. Exceptions of types not derived from std::exception pass through untouched.
  const unsigned long geracao = GeracaoDasFalhas();
  try {
    operacao();
  } catch (const plataforma::ErroNumerado& e) {
    if (GeracaoDasFalhas() == geracao) throw RegistrarFalha(e);
    throw;
  } catch (const std::bad_alloc&) {
    throw RegistrarFalha(ErroJet(jet::RecursosExcedidos));
  } catch (const std::exception&) {
    throw RegistrarFalha(ErroJet(3000));
  }
}

bool ConsultaArmazenada(Conexao& c, std::string_view nome, std::string& sql, std::string& connect) {
  if (!c.TemTabelaCatalogo("main", "motor_consultas")) return false;
  Stmt st = c.Preparar("SELECT sql, connect FROM motor_consultas WHERE nome = ?1", Contexto::Consulta);
  VincularTexto(st.get(), 1, nome);
  // When the query is not found, false is returned and `sql` and `connect` are left as they were.
  if (c.Passo(st.get(), Contexto::Consulta) != SQLITE_ROW) return false;
  sql = TextoColuna(st.get(), 0);
  connect = TextoColuna(st.get(), 1);
  return true;
}

std::unique_ptr<Recordset> AbrirRecordset(const std::shared_ptr<Conexao>& c, std::string_view origem,
                                          TipoRecordset tipo, int opcoes) {
  c->Db();
  c->ValidarCatalogo();
  // A Snapshot is always read-only, whatever the options say.
  const bool somenteLeitura = (opcoes & opcao::SomenteLeitura) != 0 || tipo == TipoRecordset::Snapshot;
  const std::string nome = NomeSozinho(origem);
  if (!nome.empty()) {
    const InfoTabela* info = c->Tabela("main", nome);
    if (!info) {
      std::string sql, connect;
      // A name that is neither a table nor a stored query fails with 3078, naming it.
      if (!ConsultaArmazenada(*c, nome, sql, connect)) LancarJet(jet::TabelaDesconhecida, {nome});
      if (EhConnectOdbc(connect)) {
        const std::shared_ptr<ServidorOdbc> servidor = ServidorOdbcAtual();
        if (!servidor)
          sql::FalharOdbc("A consulta de passagem '" + nome + "' precisa de uma conexão ODBC, que não está disponível.");
        Stmt st = c->Preparar("SELECT tempo_odbc FROM motor_consultas WHERE nome = ?1", Contexto::Consulta);
        VincularTexto(st.get(), 1, nome);
        // The 60 applies only when no row is found for the name.
        const long tempo = c->Passo(st.get(), Contexto::Consulta) == SQLITE_ROW ? sqlite3_column_int(st.get(), 0) : 60;
        st.reset();
        return AbrirResultadoServidor(c, servidor->Consultar(connect, sql, tempo));
      }
      // A stored query opens through its SQL. A Tabela request becomes a Dynaset, because a SELECT
      // given as text is refused for Tabela.
      return AbrirRecordset(c, sql, tipo == TipoRecordset::Tabela ? TipoRecordset::Dynaset : tipo, opcoes);
    }
    if (info->vinculo) {
      // A link opens as a table recordset over its virtual table: the server's indexes
      // give it Index and Seek.
      c->GarantirVinculo(*info);
      if (tipo == TipoRecordset::Padrao || tipo == TipoRecordset::Tabela)
        return std::make_unique<Recordset>(AbrirTabela(c, c->TabelaMantida("temp", info->nome), somenteLeitura));
      return AbrirRecordset(c, "SELECT * FROM [" + info->nome + "]", tipo, opcoes);
    }
    // For plain tables: a table without rowid cannot be a table recordset (3251). Padrao or Tabela
    // over an ordinary table opens the table itself. Tabela over a view fails with 3219.
    // Everything else opens as SELECT *, with Padrao becoming a Dynaset.
    if (tipo == TipoRecordset::Tabela && info->semRowid) LancarJet(jet::OperacaoNaoSuportada);
    if ((tipo == TipoRecordset::Padrao || tipo == TipoRecordset::Tabela) && !info->visao && !info->semRowid)
      return std::make_unique<Recordset>(AbrirTabela(c, c->TabelaMantida("main", info->nome), somenteLeitura));
    if (tipo == TipoRecordset::Tabela) LancarJet(jet::OperacaoInvalida);
    return AbrirRecordset(c, "SELECT * FROM [" + info->nome + "]",
                          tipo == TipoRecordset::Padrao ? TipoRecordset::Dynaset : tipo, opcoes);
  }
  sql::Instrucao i = sql::Analisar(origem);
  // Only a SELECT without INTO can be opened this way; any other statement, or a Tabela request,
  // fails with 3219.
  if (i.tipo != sql::Instrucao::Tipo::Select || !i.select->into.empty() || tipo == TipoRecordset::Tabela)
    LancarJet(jet::OperacaoInvalida);
  sql::Emissor e(*c);
  // Recordsets that can be written to get the rowid in the emitted SELECT.
  e.IncluirRowid(!somenteLeitura);
  const std::string texto = e.Select(*i.select);
  return std::make_unique<Recordset>(AbrirConsulta(c, texto, tipo == TipoRecordset::Padrao ? TipoRecordset::Dynaset : tipo,
                                                   somenteLeitura, e.EsquemaUnico(), e.TabelaUnica(),
                                                   e.TiposCalculados(), e.UsosDeAnexos()));
}

long ExecutarJet(Conexao& c, std::string_view sql) {
  c.Db();
  sql::Instrucao i = sql::Analisar(sql);
  using T = sql::Instrucao::Tipo;
  // Any statement that is not SELECT, INSERT, UPDATE or DELETE is run as DDL and returns 0. A 3218
  // from the lock becomes 3211 for the table, with the 3218 kept as the more specific entry.
  if (i.tipo != T::Select && i.tipo != T::Insert && i.tipo != T::Update && i.tipo != T::Delete) {
    // A schema change that meets another connection's lock finds the table in use.
    try {
      c.ValidarCatalogo();
      ExecutarDdl(c, i);
    } catch (const plataforma::ErroNumerado& e) {
      if (e.Numero() != jet::Bloqueado) throw;
      throw RegistrarFalha(ErroJet(jet::TabelaEmUso, {i.tabela}), {{e.Numero(), e.Descricao()}});
    }
    return 0;
  }
  c.ValidarCatalogo();
  if (i.tipo == T::Select) {
    // A plain SELECT fails with 3065. SELECT ... INTO creates the table and returns what
    // CriarTabelaDeConsulta gives.
    if (i.select->into.empty()) LancarJet(jet::ExecutarSelecao);
    return CriarTabelaDeConsulta(c, i);
  }
  // INSERT, UPDATE or DELETE.
  const Contexto ctx = i.tipo == T::Insert ? Contexto::Insert : (i.tipo == T::Update ? Contexto::Update : Contexto::Delete);
  sql::Emissor e(c);
  const std::string texto = e.Instrucao(i);
  Stmt st = c.Preparar(texto, ctx);
  // A statement that writes lets go of every read lock of the process first, and runs as
  // a transaction of its own.
  LiberarLeituras();
  c.PassoDeEscrita(st.get(), ctx);
  // sqlite3_changes counts the rows changed by the most recent INSERT, UPDATE or DELETE on this
  // connection.
  const long afetados = sqlite3_changes(c.Db());
  if (i.tipo == T::Insert && afetados > 0) {
    std::shared_ptr<void> uso;
    // For an external database, the schema comes from Anexar. `uso` lives until the end of this
    // block, which covers the identity note.
    const std::string esquema = i.temExterno ? c.Anexar(i.externo, uso) : std::string("main");
    c.AnotarIdentidade(esquema, i.tabela, sqlite3_last_insert_rowid(c.Db()));
  }
  return afetados;
}

std::string Traduzir(Conexao& c, std::string_view sql) {
  c.ValidarCatalogo();
  sql::Instrucao i = sql::Analisar(sql);
  using T = sql::Instrucao::Tipo;
  // DDL and any other statement type translate to "".
  if (i.tipo != T::Select && i.tipo != T::Insert && i.tipo != T::Update && i.tipo != T::Delete) return {};
  sql::Emissor e(c);
  return e.Instrucao(i);
}

std::string ExpressaoDoPadrao(const std::string& padrao) {
  try {
    sql::Instrucao i = sql::Analisar("SELECT " + padrao);
    // A default that parses as one lone column reference with no FROM, such as a bare word, is
    // turned into a string literal with its quotes doubled, so Sim becomes 'Sim'. Anything else,
    // including text that fails to parse, is returned as it stands.
    if (!(i.select && i.select->itens.size() == 1 && i.select->itens[0].expr && i.select->de.empty() &&
          i.select->itens[0].expr->tipo == sql::Expr::Tipo::Coluna))
      return padrao;
  } catch (const plataforma::ErroNumerado&) {
    return padrao;
  }
  std::string texto = "'";
  for (char ch : padrao) texto += ch == '\'' ? std::string("''") : std::string(1, ch);
  return texto + "'";
}

plataforma::Variant AvaliarPadrao(Conexao& c, const std::string& expressaoJet) {
  sql::Instrucao i = sql::Analisar("SELECT " + ExpressaoDoPadrao(expressaoJet));
  // Anything other than a single expression without FROM evaluates to Null, and so does a
  // statement that returns no row.
  if (!i.select || i.select->itens.size() != 1 || !i.select->itens[0].expr || !i.select->de.empty())
    return plataforma::Variant::Null();
  sql::Emissor e(c);
  Stmt st = c.Preparar("SELECT " + e.Expressao(*i.select->itens[0].expr), Contexto::Consulta);
  if (c.Passo(st.get(), Contexto::Consulta) != SQLITE_ROW) return plataforma::Variant::Null();
  return LerValor(sqlite3_column_value(st.get(), 0));
}

}  // namespace motor::interno
