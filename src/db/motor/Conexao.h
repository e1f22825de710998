// The open SQLite connection behind a Database and everything made from it: failure
// mapping to Jet numbers, attached external databases, the catalogue of tables as the
// engine sees them (SQLite's schema plus the engine's own catalogue tables), and the
// recordsets that closing the database must close.
#pragma once

#include <sys/stat.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/motor/EsperaBloqueio.h"
#include "db/motor/Sqlite.h"
#include "db/motor/Tipos.h"
#include "plataforma/Erro.h"

namespace motor::interno {

struct InfoCampo {
  std::string nome;
  TipoCampo tipo = TipoCampo::Text;
  bool conhecido = true;  // false: no declared type, values keep their storage class
  long tamanho = 0;
  std::string padrao;     // Jet expression text
  bool padraoSqlite = false;  // the default is SQLite's own (applied by SQLite)
  bool obrigatorio = false;
  bool autoIncremento = false;  // a counter: the rowid, or numbered by triggers (Contador.h)
  bool contadorGatilho = false;  // a counter numbered by triggers
  bool nuncaNulo = false;  // the engine's Yes/No: a Null written is stored as False
};

struct InfoIndice {
  std::string nome;         // the per-table name callers use
  std::string nomeSqlite;   // "" for the key that is the table's rowid
  std::vector<std::string> colunas;
  std::vector<bool> desc;
  std::vector<std::string> colacoes;
  bool unico = false;
  bool primario = false;
};

struct InfoTabela {
  std::string esquema;  // "main" or an attached alias
  std::string nome;     // as stored
  bool vinculo = false;
  bool visao = false;
  bool semRowid = false;  // WITHOUT ROWID: rows have no number to find them again by
  bool colunasOcultas = false;  // SQLite has columns the fields leave out (generated ones)
  std::string connect, origem;
  long atributos = 0;
  std::vector<InfoCampo> campos;
  std::vector<InfoIndice> indices;

  const InfoCampo* Campo(std::string_view n) const;
  const InfoIndice* Indice(std::string_view n) const;
};

// What a failing SQLite call was doing, to choose the Jet number.
enum class Contexto { Consulta, Insert, Update, Delete, Ddl, Abrir, Outro };

class ImplRecordsetBase {
 public:
  virtual ~ImplRecordsetBase() = default;
  virtual void FecharPorBase() = 0;
};

class Conexao;

// A statement lent by its connection's cache of prepared statements. Only one holder
// uses it at a time; when the loan ends it is reset (releasing any read lock it held)
// and, while the connection is still the one that lent it, goes back to the cache.
class StmtGuardado {
 public:
  StmtGuardado() = default;
  ~StmtGuardado() { Devolver(); }
  StmtGuardado(StmtGuardado&& o) noexcept = default;
  StmtGuardado& operator=(StmtGuardado&& o) noexcept {
    if (this != &o) {
      Devolver();
      dono_ = std::move(o.dono_);
      sql_ = std::move(o.sql_);
      st_ = std::move(o.st_);
      geracao_ = o.geracao_;
    }
    return *this;
  }
  sqlite3_stmt* get() const { return st_.get(); }

 private:
  friend class Conexao;
  void Devolver() noexcept;

  std::weak_ptr<Conexao> dono_;
  std::string sql_;
  Stmt st_;
  unsigned long geracao_ = 0;
};

class Conexao : public std::enable_shared_from_this<Conexao> {
 public:
  // `st`, when given, is what the caller has just learnt of the file by its path: the
  // open does not ask again.
  static std::shared_ptr<Conexao> Abrir(std::string_view nome, bool exclusivo, bool somenteLeitura,
                                        std::string_view connect, const struct stat* st = nullptr);
  static std::shared_ptr<Conexao> Criar(std::string_view nome);
  ~Conexao();
  Conexao(const Conexao&) = delete;
  Conexao& operator=(const Conexao&) = delete;

  sqlite3* Db() const;  // 3420 once closed
  bool Aberta() const { return db_ != nullptr; }
  // A connection that is closed from the start: every use fails with 3420. What a
  // Database handle holds once it has let go of a connection others still use.
  static std::shared_ptr<Conexao> Fechada();
  // The Database handles that use the connection (ConexoesCompartilhadas may give one
  // connection to several); the last one to let go closes it.
  void TomarUsuario() { ++usuarios_; }
  bool SoltarUsuario() { return --usuarios_ <= 0; }
  unsigned long long Dispositivo() const { return dispositivo_; }
  unsigned long long Inode() const { return inode_; }
  void Fechar();
  const std::string& Nome() const { return nome_; }
  const std::string& Connect() const { return connect_; }
  bool SomenteLeitura() const { return somenteLeitura_; }

  long registrosAfetados = 0;
  // The counter value this connection's inserts generated last: Jet's @@IDENTITY. An
  // insert into a table without a counter leaves it as it was.
  long long identidade = 0;
  // Notes the counter of the row just added to `tabela` of `esquema` (its rowid `rowid`).
  void AnotarIdentidade(const std::string& esquema, const std::string& tabela, long long rowid);

  Stmt Preparar(std::string_view sql, Contexto ctx);
  // The same statement, taken from the connection's cache when one of that text is free
  // there: statements that run again and again (seeks, moves, counts) skip the compiling.
  // SQLite compiles a kept statement again by itself when the schema has changed.
  StmtGuardado PrepararGuardado(std::string_view sql, Contexto ctx);
  // Steps to SQLITE_DONE or SQLITE_ROW, mapping failures.
  int Passo(sqlite3_stmt* st, Contexto ctx);
  // The same for a statement that writes: a lock met on the way is a write's (see
  // EsperaBloqueio.h).
  int PassoDeEscrita(sqlite3_stmt* st, Contexto ctx);
  void Executar(std::string_view sql, Contexto ctx = Contexto::Outro);
  [[noreturn]] void Falhar(int rc, Contexto ctx, std::string_view nomeObjeto = {});

  // Runs `corpo` inside a transaction: everything or nothing reaches the file. The
  // outermost one takes the file's write lock before it starts (waiting for another
  // station's like any lock): a lock taken half-way, after reading, could not be waited
  // for. Inside another transaction it is a savepoint.
  void EmTransacao(const std::function<void()>& corpo, Contexto ctx);

  // The caller's transactions (BeginTrans): savepoints of their own names, so that they
  // nest with each other and with the savepoints of single operations; the outermost
  // also takes the write lock first, as EmTransacao does. 3034 when there is none to
  // confirm or revert.
  void IniciarTransacao();
  void ConfirmarTransacao();
  void ReverterTransacao();

  // The schema alias of an external database file, attached on first use with its
  // path bound as a parameter. `uso` is set to what keeps the file attached: a statement
  // holds it while it is translated and run, an updatable recordset while it is open.
  // At most kMaxAnexos files are attached at once; when another is needed, the one in no
  // use for the longest time is detached, so that a program that reaches many files one
  // after another never runs out. A file beyond kMaxAnexos in use at once (by one
  // statement, or by open recordsets) fails with 3035, "system resources exceeded".
  std::string Anexar(const std::string& caminho, std::shared_ptr<void>& uso);
  static constexpr size_t kMaxAnexos = 8;

  // Catalogue of a table in a schema; null when there is no such table or link.
  const InfoTabela* Tabela(std::string_view esquema, std::string_view nome);
  // The same description, held: it stays valid after the connection reads the catalogue
  // again (a schema change), for as long as the holder keeps it.
  std::shared_ptr<const InfoTabela> TabelaMantida(std::string_view esquema, std::string_view nome);
  // Forgets what is known of the tables, here and for the other connections of this
  // process to the same file (the engine's own catalogue rows changed).
  void InvalidarCatalogo();
  // Forgets what is known of the tables when another connection changed the schema of
  // this file or of an attached one since it was read. Called as each operation starts.
  void ValidarCatalogo();
  bool TemTabelaCatalogo(std::string_view esquema, std::string_view tabela);
  void GarantirCatalogo(std::string_view esquema = "main");
  // The read transaction of a LeituraAgrupada (Leituras.cpp): begun at the first read
  // while a guard is alive, ended before any write of the process and before a wait.
  void ComecarLeitura();
  void TerminarLeitura() noexcept;

  // Names of the tables, views and links of the main schema (not the engine's own).
  std::vector<std::string> NomesTabelas();

  // A failure raised inside a Jet function during a statement, kept until the
  // statement's failure is mapped.
  std::optional<plataforma::ErroNumerado> erroFuncao;
  // A failure of a link's server during a statement, thrown again as it was once SQLite
  // has given the statement up.
  std::exception_ptr erroInterno;

  // Makes the link reachable from statements: a virtual table of the connection's temp
  // schema under the link's name, over the server table. Made on first use, and again
  // when the link's definition changed. Fails as the server transport does when none is
  // installed.
  void GarantirVinculo(const InfoTabela& vinculo);
  // The link definition behind one virtual table (TabelaVinculada.cpp); null when unknown.
  std::shared_ptr<const InfoTabela> VinculoPorId(long id) const;

  void Registrar(const std::shared_ptr<ImplRecordsetBase>& rs);

 private:
  Conexao() = default;
  // `ler`: the connection is being opened for reading, and a job's read transaction
  // (LeituraAgrupada) may begin with its first look at the file.
  void Configurar(bool exclusivo, bool ler);
  // No transaction is open and the file may be written: the next one can take its
  // write lock at once.
  bool PodeTrancarAntes() const;
  friend class StmtGuardado;
  void Guardar(std::string sql, Stmt st, unsigned long geracao) noexcept;

  struct Guardado {
    Stmt st;  // null while lent
    unsigned long uso = 0;
  };

  EsperaBloqueio espera_;  // another station's lock is waited for this long
  BancoSqlite db_;
  std::string nome_;
  std::string connect_;
  bool somenteLeitura_ = false;
  struct Anexo {
    std::string alias;
    std::weak_ptr<void> uso;  // expired: attached, but nothing uses it
    unsigned long ultimoUso = 0;
    bool sincroniaPendente = false;  // attached inside a transaction: see AjustarSincronia
  };
  // Gives the attached files the durability of the main one (synchronous=EXTRA), which
  // SQLite lets no one change inside a transaction: a file attached in a job's read is
  // set before the first write after it.
  void AjustarSincronia(Anexo& anexo);
  void AjustarSincroniaPendente();
  // Detaches the attachment in no use that was used least recently; false when all are
  // in use (or SQLite keeps them).
  bool LiberarAnexo();
  std::map<std::string, Anexo> anexos_;  // by path
  unsigned long usoAnexos_ = 0;
  std::map<std::string, std::shared_ptr<const InfoTabela>> tabelas_;
  // The rows of sqlite_master, read once per schema and schema version: by schema, then
  // by tbl_name in lower case (ASCII, as NOCASE compares), each table's rows in order.
  struct LinhaMestre {
    std::string tipo, nome, tabela;
    std::optional<std::string> sql;
  };
  std::map<std::string, std::map<std::string, std::vector<LinhaMestre>>> mestre_;
  const std::vector<LinhaMestre>& LinhasMestre(std::string_view esquema, std::string_view tabela);
  // The main file's identity, under which its tables are shared with the process's
  // other connections to it (CatalogoCompartilhado.h); zero once closed.
  unsigned long long dispositivo_ = 0, inode_ = 0;
  void Identificar(const struct stat& st);
  std::map<std::string, bool> catalogoExiste_;
  std::map<std::string, long long> versoesEsquema_;  // schema -> schema_version read
  std::map<std::string, Stmt> lerVersao_;            // schema -> its prepared PRAGMA
  std::vector<std::weak_ptr<ImplRecordsetBase>> recordsets_;
  // Link definitions by the number their virtual table was made with, and that number by
  // the definition's text: the same definition always makes the same table.
  std::map<long, std::shared_ptr<const InfoTabela>> vinculos_;
  std::map<std::string, long> idsVinculos_;
  std::map<std::string, long> vinculoAtual_;  // lower-case link name -> its table's number
  int savepoints_ = 0;
  int transacoes_ = 0;  // open BeginTrans levels
  bool transacaoExterna_ = false;  // the outermost BeginTrans began the file's transaction
  bool leituraAberta_ = false;     // a LeituraAgrupada's read transaction is open
  int usuarios_ = 0;
  // Free prepared statements by their text, at most kMaxGuardados; the least recently
  // used one goes first. The generation changes when the connection closes, so that a
  // statement lent before comes back to be finalized, never kept.
  std::map<std::string, Guardado, std::less<>> guardados_;
  unsigned long usoGuardados_ = 0;
  unsigned long geracao_ = 1;
};

// Registers the Jet functions (FuncoesJet.cpp).
void RegistrarFuncoesJet(sqlite3* db, Conexao* conexao);
// Registers the virtual table module of links (TabelaVinculada.cpp).
void RegistrarModuloVinculos(sqlite3* db, Conexao* conexao);
// The connections that may hold a read transaction (Leituras.cpp).
void RegistrarConexao(Conexao* c);
void EsquecerConexao(Conexao* c) noexcept;

}  // namespace motor::interno
