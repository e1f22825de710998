#include "db/motor/Conexao.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "db/motor/Database.h"
#include "db/motor/ErroDoSistema.h"
#include "db/motor/ErrosJet.h"
#include "db/motor/EsperaBloqueio.h"
#include "db/motor/TextoSql.h"
#include "db/motor/catalogo/CatalogoCompartilhado.h"
#include "db/motor/catalogo/CatalogoGuardado.h"
#include "db/motor/catalogo/Contador.h"
#include "db/motor/catalogo/EsquemaSqlite.h"

namespace motor::interno {

const InfoCampo* InfoTabela::Campo(std::string_view n) const {
  for (const auto& c : campos)
    if (IgualSemCaixa(c.nome, n)) return &c;
  return nullptr;
}

const InfoIndice* InfoTabela::Indice(std::string_view n) const {
  for (const auto& i : indices)
    if (IgualSemCaixa(i.nome, n)) return &i;
  return nullptr;
}

namespace {

// Enough for every statement a print job repeats, few enough that a long session of
// one-off queries does not keep hundreds of compiled programs alive.
constexpr size_t kMaxGuardados = 48;

std::string CodificarUri(std::string_view caminho) {
  static const char* kHex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : caminho) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += kHex[c >> 4];
      r += kHex[c & 15];
    }
  }
  return r;
}

// Text after "prefix" in an SQLite message, without a schema qualifier.
std::string NomeDaMensagem(std::string_view msg, std::string_view prefixo) {
  const size_t p = msg.find(prefixo);
  if (p == std::string_view::npos) return {};
  std::string nome(msg.substr(p + prefixo.size()));
  const size_t ponto = nome.find('.');
  if (ponto != std::string::npos && (nome.compare(0, 5, "main.") == 0 || nome.compare(0, 7, "externo") == 0))
    nome = nome.substr(ponto + 1);
  return nome;
}

// An Access file (Jet 3, Jet 4 or ACE) names its engine at byte 4 of its first page.
bool EhArquivoAccess(const std::string& caminho) {
  std::FILE* f = std::fopen(caminho.c_str(), "rb");
  if (!f) return false;
  char cabecalho[20] = {};
  const size_t lidos = std::fread(cabecalho, 1, sizeof cabecalho, f);
  std::fclose(f);
  const std::string_view assinatura(cabecalho + 4, lidos > 4 ? lidos - 4 : 0);
  return assinatura.starts_with("Standard Jet DB") || assinatura.starts_with("Standard ACE DB");
}

// A file that can hold a database: it exists, is not a folder and is not empty (SQLite
// takes an empty file for an empty database and would make it one on the first write).
// A path that cannot be looked at is named by the system's reason: missing, no
// permission, or a disk or network error.
// `st`: what is known of the path already, or null to look.
struct stat VerificarArquivoDeBase(const std::string& caminho, const struct stat* conhecido = nullptr) {
  if (caminho.empty()) LancarJet(jet::ArquivoNaoEncontrado, {caminho});
  struct stat st {};
  if (conhecido) st = *conhecido;
  else if (::stat(caminho.c_str(), &st) != 0) LancarErroDoSistema(errno, caminho);
  if (S_ISDIR(st.st_mode)) LancarJet(jet::CaminhoInvalido, {caminho});
  if (S_ISREG(st.st_mode) && st.st_size == 0) LancarJet(jet::FormatoNaoReconhecido, {caminho});
  return st;
}

// A file SQLite did not take for a database: a store's Access file that was copied over
// as it was is unrecognised all the same (3343), with what to do about it.
void ExplicarArquivoNaoReconhecido(const plataforma::ErroNumerado& falha, const std::string& caminho) {
  if (falha.Numero() == jet::FormatoNaoReconhecido && EhArquivoAccess(caminho))
    throw RegistrarFalha(plataforma::ErroNumerado(
        jet::FormatoNaoReconhecido, "O arquivo '" + caminho +
                                        "' é uma base de dados do Access (.mdb/.accdb), que precisa ser convertida "
                                        "antes de ser usada: importar-mdb ARQUIVO_DO_ACCESS NOVA_BASE faz a conversão."));
}

// A table made WITHOUT ROWID (by another tool) says so after its closing parenthesis;
// its rows have no number to find them again by.
bool SemRowid(std::string_view sqlTabela) {
  const size_t fecha = sqlTabela.rfind(')');
  if (fecha == std::string_view::npos) return false;
  std::string resto;
  for (const char c : sqlTabela.substr(fecha + 1)) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!resto.empty() && resto.back() != ' ') resto.push_back(' ');
    } else {
      resto.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
  }
  return resto.find("without rowid") != std::string::npos;
}

}  // namespace

Conexao::~Conexao() {
  EsquecerConexao(this);
  Fechar();
}

sqlite3* Conexao::Db() const {
  if (!db_) LancarJet(jet::ObjetoInvalido);
  return db_.get();
}

void Conexao::Fechar() {
  TerminarLeitura();
  // What this connection learnt of its tables serves the station's next processes.
  if (db_) GravarCatalogoGuardado();
  ArquivoFechado({dispositivo_, inode_});
  dispositivo_ = inode_ = 0;
  for (auto& w : recordsets_)
    if (auto rs = w.lock()) rs->FecharPorBase();
  recordsets_.clear();
  transacoes_ = 0;  // SQLite drops what they held when the handle closes
  transacaoExterna_ = false;
  // Every kept statement is finalized before the handle closes; one still lent is
  // finalized by its holder (sqlite3_close_v2 waits for it).
  guardados_.clear();
  ++geracao_;
  tabelas_.clear();
  mestre_.clear();
  anexos_.clear();
  lerVersao_.clear();
  versoesEsquema_.clear();
  db_.reset();
}

void Conexao::Registrar(const std::shared_ptr<ImplRecordsetBase>& rs) {
  std::erase_if(recordsets_, [](const auto& w) { return w.expired(); });
  recordsets_.push_back(rs);
}

void Conexao::Configurar(bool exclusivo, bool ler) {
  RegistrarConexao(this);
  sqlite3* db = db_.get();
  espera_.limiteMs = EsperaBloqueioMs();
  ConfigurarEspera(db, espera_);
  sqlite3_extended_result_codes(db, 1);
  // An unknown name in double quotes must fail, not turn into a text.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  RegistrarFuncoesJet(db, this);
  RegistrarModuloVinculos(db, this);
  // A commit is final when COMMIT returns: SQLite also forces the folder after it deletes
  // the journal, which a power cut could otherwise bring back and roll the commit back.
  Executar("PRAGMA synchronous=EXTRA", Contexto::Abrir);
  // A job's reads share one read transaction: the first look at the file (SQLite reads
  // its schema) is its beginning, rather than two transactions of their own before it.
  if (ler && !exclusivo) {
    ComecarLeitura();
    // The read transaction is taken before the schema is read (compiling the statement
    // below reads it), which would otherwise be a transaction of its own.
    if (leituraAberta_) {
      const int rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) Falhar(rc, Contexto::Abrir, nome_);
    }
  }
  Stmt st;
  sqlite3_stmt* bruto = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &bruto, nullptr);
  st.reset(bruto);
  if (rc == SQLITE_OK) rc = sqlite3_step(st.get());
  if (rc != SQLITE_ROW) Falhar(rc, Contexto::Abrir, nome_);
  st.reset();
  if (exclusivo) {
    Executar("PRAGMA locking_mode=EXCLUSIVE", Contexto::Abrir);
    if (somenteLeitura_) {
      Executar("BEGIN; SELECT count(*) FROM sqlite_master; COMMIT", Contexto::Abrir);
    } else {
      Executar("BEGIN EXCLUSIVE; COMMIT", Contexto::Abrir);
    }
  }
}

std::shared_ptr<Conexao> Conexao::Abrir(std::string_view nome, bool exclusivo, bool somenteLeitura,
                                        std::string_view connect, const struct stat* conhecido) {
  std::string caminho(nome);
  const struct stat st = VerificarArquivoDeBase(caminho, conhecido);
  std::shared_ptr<Conexao> c(new Conexao());
  c->nome_ = caminho;
  c->connect_ = std::string(connect);
  c->somenteLeitura_ = somenteLeitura;
  // With URI names on, a path that happens to start with "file:" is kept a path.
  std::string arquivo = caminho.compare(0, 5, "file:") == 0 ? "./" + caminho : caminho;
  sqlite3* bruto = nullptr;
  const int flags =
      (somenteLeitura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
  TomarErroDoSistema();
  const int rc = AbrirSqlite(arquivo.c_str(), &bruto, flags);
  c->db_.reset(bruto);
  if (rc != SQLITE_OK) {
    int sistema = TomarErroDoSistema();
    if (sistema == 0 && c->db_) sistema = sqlite3_system_errno(c->db_.get());
    c->db_.reset();
    if (sistema != 0) LancarErroDoSistema(sistema, caminho);
    if ((rc & 0xFF) == SQLITE_CANTOPEN) LancarJet(jet::SemPermissao, {caminho});
    LancarJet(jet::ErroDeDisco);
  }
  if (!somenteLeitura && sqlite3_db_readonly(c->db_.get(), "main") == 1) {
    c->db_.reset();
    LancarJet(jet::SemPermissao, {caminho});
  }
  try {
    c->Configurar(exclusivo, true);
  } catch (const plataforma::ErroNumerado& falha) {
    ExplicarArquivoNaoReconhecido(falha, caminho);
    throw;
  }
  c->Identificar(st);
  return c;
}

void Conexao::Identificar(const struct stat& st) {
  dispositivo_ = st.st_dev;
  inode_ = st.st_ino;
  ArquivoAberto({dispositivo_, inode_});
}

std::shared_ptr<Conexao> Conexao::Fechada() { return std::shared_ptr<Conexao>(new Conexao()); }

void Conexao::InvalidarCatalogo() {
  tabelas_.clear();
  mestre_.clear();
  EsquecerTabelasCompartilhadas({dispositivo_, inode_});
}

std::shared_ptr<Conexao> Conexao::Criar(std::string_view nome) {
  std::string caminho(nome);
  if (caminho.empty()) LancarJet(jet::CaminhoInvalido, {caminho});
  struct stat st {};
  if (::lstat(caminho.c_str(), &st) == 0) LancarJet(jet::BaseJaExiste);
  std::shared_ptr<Conexao> c(new Conexao());
  c->nome_ = caminho;
  std::string arquivo = caminho.compare(0, 5, "file:") == 0 ? "./" + caminho : caminho;
  sqlite3* bruto = nullptr;
  const int rc = AbrirSqlite(arquivo.c_str(), &bruto,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI);
  c->db_.reset(bruto);
  if (rc != SQLITE_OK) {
    c->db_.reset();
    LancarJet(jet::CaminhoInvalido, {caminho});
  }
  c->Configurar(false, false);
  // Writes the header so that the new file is a database for every tool at once.
  c->Executar("PRAGMA user_version=0; CREATE TABLE motor_criado(x); DROP TABLE motor_criado");
  struct stat criado {};
  if (::stat(caminho.c_str(), &criado) == 0) c->Identificar(criado);
  return c;
}

void Conexao::Falhar(int rc, Contexto ctx, std::string_view nomeObjeto) {
  if (erroInterno) {
    // A link's server failure, with the server's diagnostics already in Errors.
    std::rethrow_exception(std::exchange(erroInterno, nullptr));
  }
  if (erroFuncao) {
    plataforma::ErroNumerado e = *erroFuncao;
    erroFuncao.reset();
    // The engine's own failures (a text too long for its field) are the statement's.
    if (e.Numero() >= 3000) throw RegistrarFalha(e);
    throw RegistrarFalha(ErroJet(jet::TipoIncompativelCriterio), {{e.Numero(), e.Descricao()}});
  }
  const std::string msg = db_ ? sqlite3_errmsg(db_.get()) : "";
  const int primario = rc & 0xFF;
  // What the file system said, where SQLite's code may only be what it made of it (a
  // read that failed with EIO comes back as a malformed database).
  if (const int sistema = TomarErroDoSistema();
      sistema != 0 && (primario == SQLITE_IOERR || primario == SQLITE_CANTOPEN || primario == SQLITE_CORRUPT ||
                       primario == SQLITE_NOTADB))
    LancarErroDoSistema(sistema, ctx == Contexto::Abrir && !nomeObjeto.empty() ? std::string(nomeObjeto) : nome_);
  switch (primario) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      if (ctx == Contexto::Abrir) LancarJet(jet::ArquivoEmUso, {nome_});
      if (ctx == Contexto::Ddl) LancarJet(jet::TabelaEmUso, {nomeObjeto});
      LancarJet(jet::Bloqueado);
    case SQLITE_READONLY: LancarJet(jet::SomenteLeitura);
    case SQLITE_FULL: LancarJet(jet::DiscoCheio);
    case SQLITE_IOERR: LancarJet(jet::ErroDeDisco);
    case SQLITE_CORRUPT: LancarJet(jet::BaseDanificada, {nome_});
    case SQLITE_NOTADB: LancarJet(jet::FormatoNaoReconhecido, {ctx == Contexto::Abrir ? std::string(nomeObjeto) : nome_});
    case SQLITE_CANTOPEN: LancarJet(ctx == Contexto::Abrir ? jet::SemPermissao : jet::ErroDeDisco, {nome_});
    case SQLITE_TOOBIG: LancarJet(jet::CampoPequeno);
    case SQLITE_NOMEM: LancarJet(jet::RecursosExcedidos);
    case SQLITE_MISMATCH: LancarJet(jet::TipoIncompativelCriterio);
    case SQLITE_RANGE: LancarJet(jet::ArgumentoInvalido);
    case SQLITE_CONSTRAINT:
      if (rc == SQLITE_CONSTRAINT_NOTNULL) {
        std::string campo = NomeDaMensagem(msg, "NOT NULL constraint failed: ");
        const size_t ponto = campo.rfind('.');
        if (ponto != std::string::npos) campo = campo.substr(ponto + 1);
        LancarJet(jet::CampoNaoNulo, {campo});
      }
      LancarJet(jet::ChaveDuplicada);
    default: break;
  }
  if (msg.find("no such table: ") != std::string::npos)
    LancarJet(jet::TabelaDesconhecida, {NomeDaMensagem(msg, "no such table: ")});
  if (msg.find("no such column: ") != std::string::npos) {
    if (ctx == Contexto::Insert) LancarJet(jet::CampoInsertDesconhecido, {NomeDaMensagem(msg, "no such column: ")});
    LancarJet(jet::ParametrosInsuficientes, {"1"});
  }
  if (msg.find("has no column named ") != std::string::npos)
    LancarJet(jet::CampoInsertDesconhecido, {NomeDaMensagem(msg, "has no column named ")});
  if (msg.find("ambiguous column name: ") != std::string::npos)
    LancarJet(jet::CampoAmbiguo, {NomeDaMensagem(msg, "ambiguous column name: ")});
  if (msg.find("no such function: ") != std::string::npos)
    LancarJet(jet::FuncaoDesconhecida, {NomeDaMensagem(msg, "no such function: ")});
  if (msg.find("aggregate") != std::string::npos || msg.find("GROUP BY") != std::string::npos)
    LancarJet(jet::ForaDaAgregacao, {""});
  if (msg.find("values for") != std::string::npos || msg.find("columns but") != std::string::npos)
    LancarJet(jet::ValoresDiferentes);
  if (msg.find("too large") != std::string::npos || msg.find("too many") != std::string::npos ||
      msg.find("stack overflow") != std::string::npos || msg.find("too complex") != std::string::npos)
    LancarJet(jet::ConsultaComplexa);
  if (msg.find("already exists") != std::string::npos) LancarJet(jet::TabelaJaExiste, {nomeObjeto});
  if (msg.find("duplicate column name") != std::string::npos) LancarJet(jet::CampoJaExisteNaTabela, {"", nomeObjeto});
  if (msg.find("cannot drop") != std::string::npos) LancarJet(jet::CampoEmIndice);
  switch (ctx) {
    case Contexto::Insert: LancarJet(jet::SintaxeInsert);
    case Contexto::Update: LancarJet(jet::SintaxeUpdate);
    case Contexto::Delete: LancarJet(jet::SintaxeDelete);
    case Contexto::Ddl: LancarJet(jet::SintaxeAlterTable);
    case Contexto::Abrir: LancarJet(jet::FormatoNaoReconhecido, {nome_});
    case Contexto::Consulta:
    case Contexto::Outro: LancarJet(jet::SintaxeSelect);
  }
  LancarJet(jet::SintaxeSelect);
}

Stmt Conexao::Preparar(std::string_view sql, Contexto ctx) {
  sqlite3_stmt* bruto = nullptr;
  erroFuncao.reset();
  erroInterno = nullptr;
  const int rc = sqlite3_prepare_v2(Db(), sql.data(), static_cast<int>(sql.size()), &bruto, nullptr);
  Stmt st(bruto);
  if (rc != SQLITE_OK) Falhar(rc, ctx);
  if (!st) LancarJet(jet::InstrucaoInvalida);
  return st;
}

StmtGuardado Conexao::PrepararGuardado(std::string_view sql, Contexto ctx) {
  Db();  // 3420 once closed, as Preparar gives
  StmtGuardado r;
  r.dono_ = weak_from_this();
  r.geracao_ = geracao_;
  if (auto it = guardados_.find(sql); it != guardados_.end() && it->second.st) {
    r.st_ = std::move(it->second.st);
    it->second.uso = ++usoGuardados_;
    r.sql_ = it->first;
    erroFuncao.reset();
    erroInterno = nullptr;
    return r;
  }
  r.st_ = Preparar(sql, ctx);
  r.sql_ = std::string(sql);
  return r;
}

void StmtGuardado::Devolver() noexcept {
  if (!st_) return;
  sqlite3_reset(st_.get());
  sqlite3_clear_bindings(st_.get());
  if (auto c = dono_.lock()) c->Guardar(std::move(sql_), std::move(st_), geracao_);
  st_.reset();
}

void Conexao::Guardar(std::string sql, Stmt st, unsigned long geracao) noexcept {
  if (!db_ || geracao != geracao_) return;  // st finalized on the way out
  try {
    if (auto it = guardados_.find(sql); it != guardados_.end()) {
      // Another holder had it: the second copy is not needed.
      if (!it->second.st) it->second.st = std::move(st);
      return;
    }
    if (guardados_.size() >= kMaxGuardados) {
      auto velho = guardados_.end();
      for (auto it = guardados_.begin(); it != guardados_.end(); ++it)
        if (it->second.st && (velho == guardados_.end() || it->second.uso < velho->second.uso)) velho = it;
      if (velho == guardados_.end()) return;
      guardados_.erase(velho);
    }
    guardados_.emplace(std::move(sql), Guardado{std::move(st), ++usoGuardados_});
  } catch (...) {
    // Out of memory: the statement is simply not kept.
  }
}

int Conexao::Passo(sqlite3_stmt* st, Contexto ctx) {
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
  sqlite3_reset(st);
  Falhar(rc, ctx);
}

int Conexao::PassoDeEscrita(sqlite3_stmt* st, Contexto ctx) {
  AjustarSincroniaPendente();
  int rc;
  {
    const EsperaDeEscrita escrita(espera_);
    rc = Passo(st, ctx);
  }
  EsquecerEscritaSemVez();
  return rc;
}

void Conexao::Executar(std::string_view sql, Contexto ctx) {
  char* erro = nullptr;
  erroFuncao.reset();
  const std::string texto(sql);
  const int rc = sqlite3_exec(Db(), texto.c_str(), nullptr, nullptr, &erro);
  sqlite3_free(erro);
  if (rc != SQLITE_OK) Falhar(rc, ctx);
}

bool Conexao::PodeTrancarAntes() const {
  return db_ && !somenteLeitura_ && sqlite3_get_autocommit(db_.get()) != 0;
}

void Conexao::EmTransacao(const std::function<void()>& corpo, Contexto ctx) {
  // A write lets go of every read lock of the process first: another connection's read
  // transaction here would keep this one's commit waiting for ever.
  LiberarLeituras();
  AjustarSincroniaPendente();
  if (PodeTrancarAntes()) {
    {
      const EsperaDeEscrita escrita(espera_);
      Executar("BEGIN IMMEDIATE", ctx);
    }
    EsquecerEscritaSemVez();  // the store is free again: later writes wait as before
    try {
      corpo();
      Executar("COMMIT", ctx);
    } catch (...) {
      // A COMMIT that found the file still read by others leaves the transaction open.
      if (db_ && sqlite3_get_autocommit(db_.get()) == 0) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      InvalidarCatalogo();
      throw;
    }
    return;
  }
  const std::string nome = "motor_sp" + std::to_string(++savepoints_);
  try {
    Executar("SAVEPOINT " + nome, ctx);
  } catch (...) {
    --savepoints_;
    throw;
  }
  try {
    corpo();
    Executar("RELEASE " + nome, ctx);
    --savepoints_;
  } catch (...) {
    --savepoints_;
    if (db_) {
      sqlite3_exec(db_.get(), ("ROLLBACK TO " + nome + "; RELEASE " + nome).c_str(), nullptr, nullptr, nullptr);
    }
    InvalidarCatalogo();
    throw;
  }
}

void Conexao::IniciarTransacao() {
  LiberarLeituras();
  AjustarSincroniaPendente();
  const bool externa = transacoes_ == 0 && PodeTrancarAntes();
  if (externa) {
    const EsperaDeEscrita escrita(espera_);
    Executar("BEGIN IMMEDIATE", Contexto::Outro);
    EsquecerEscritaSemVez();
  }
  try {
    Executar("SAVEPOINT motor_trans" + std::to_string(transacoes_ + 1), Contexto::Outro);
  } catch (...) {
    if (externa) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  if (transacoes_ == 0) transacaoExterna_ = externa;
  ++transacoes_;
}

void Conexao::ConfirmarTransacao() {
  if (transacoes_ == 0) LancarJet(jet::SemTransacao);
  Executar("RELEASE motor_trans" + std::to_string(transacoes_), Contexto::Outro);
  --transacoes_;
  if (transacoes_ == 0 && std::exchange(transacaoExterna_, false)) {
    try {
      const EsperaDeEscrita escrita(espera_);
      Executar("COMMIT", Contexto::Outro);
    } catch (...) {
      // Others still read the file after the wait: nothing of the transaction is kept,
      // as when the original engine could not write it.
      if (db_ && sqlite3_get_autocommit(db_.get()) == 0) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      InvalidarCatalogo();
      throw;
    }
  }
}

void Conexao::ReverterTransacao() {
  if (transacoes_ == 0) LancarJet(jet::SemTransacao);
  const std::string nome = "motor_trans" + std::to_string(transacoes_);
  --transacoes_;
  InvalidarCatalogo();
  if (transacoes_ == 0 && std::exchange(transacaoExterna_, false)) {
    Executar("ROLLBACK", Contexto::Outro);
    return;
  }
  Executar("ROLLBACK TO " + nome + "; RELEASE " + nome, Contexto::Outro);
}

std::string Conexao::Anexar(const std::string& caminho, std::shared_ptr<void>& uso) {
  if (auto it = anexos_.find(caminho); it != anexos_.end()) {
    it->second.ultimoUso = ++usoAnexos_;
    uso = it->second.uso.lock();
    if (!uso) {
      uso = std::make_shared<char>();
      it->second.uso = uso;
    }
    return it->second.alias;
  }
  VerificarArquivoDeBase(caminho);
  const size_t limite =
      std::min<size_t>(kMaxAnexos, static_cast<size_t>(std::max(0, sqlite3_limit(Db(), SQLITE_LIMIT_ATTACHED, -1))));
  if (anexos_.size() >= limite && !LiberarAnexo()) LancarJet(jet::RecursosExcedidos);
  // The lowest alias number free: a detached file's alias serves the next one.
  std::string alias;
  for (size_t n = 1; alias.empty(); ++n) {
    alias = "externo" + std::to_string(n);
    for (const auto& [outro, anexo] : anexos_)
      if (anexo.alias == alias) alias.clear();
  }
  const std::string uri = "file:" + CodificarUri(caminho) + (somenteLeitura_ ? "?mode=ro" : "?mode=rw");
  {
    Stmt st = Preparar("ATTACH DATABASE ?1 AS " + alias, Contexto::Abrir);
    VincularTexto(st.get(), 1, uri);
    TomarErroDoSistema();
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_DONE) {
      if (const int sistema = TomarErroDoSistema()) LancarErroDoSistema(sistema, caminho);
      if ((rc & 0xFF) == SQLITE_CANTOPEN) LancarJet(jet::SemPermissao, {caminho});
      Falhar(rc, Contexto::Abrir, caminho);
    }
  }
  sqlite3_stmt* bruto = nullptr;
  int rc = sqlite3_prepare_v2(Db(), ("SELECT count(*) FROM " + alias + ".sqlite_master").c_str(), -1, &bruto, nullptr);
  Stmt st(bruto);
  if (rc == SQLITE_OK) rc = sqlite3_step(st.get());
  st.reset();
  if (rc != SQLITE_ROW) {
    const int falha = rc;
    const int sistema = TomarErroDoSistema();
    sqlite3_exec(Db(), ("DETACH DATABASE " + alias).c_str(), nullptr, nullptr, nullptr);
    if (sistema != 0) LancarErroDoSistema(sistema, caminho);
    try {
      if ((falha & 0xFF) == SQLITE_NOTADB) LancarJet(jet::FormatoNaoReconhecido, {caminho});
      if ((falha & 0xFF) == SQLITE_CORRUPT) LancarJet(jet::BaseDanificada, {caminho});
      Falhar(falha, Contexto::Abrir, caminho);
    } catch (const plataforma::ErroNumerado& e) {
      ExplicarArquivoNaoReconhecido(e, caminho);
      throw;
    }
  }
  uso = std::make_shared<char>();
  Anexo& anexo = anexos_[caminho] = Anexo{alias, uso, ++usoAnexos_};
  AjustarSincronia(anexo);
  return alias;
}

void Conexao::AjustarSincronia(Anexo& anexo) {
  anexo.sincroniaPendente = sqlite3_get_autocommit(Db()) == 0 ||
                            sqlite3_exec(Db(), ("PRAGMA " + anexo.alias + ".synchronous=EXTRA").c_str(), nullptr,
                                         nullptr, nullptr) != SQLITE_OK;
}

void Conexao::AjustarSincroniaPendente() {
  if (!db_ || sqlite3_get_autocommit(db_.get()) == 0) return;
  for (auto& [caminho, anexo] : anexos_)
    if (anexo.sincroniaPendente) AjustarSincronia(anexo);
}

bool Conexao::LiberarAnexo() {
  auto livre = anexos_.end();
  for (auto it = anexos_.begin(); it != anexos_.end(); ++it)
    if (it->second.uso.expired() && (livre == anexos_.end() || it->second.ultimoUso < livre->second.ultimoUso))
      livre = it;
  if (livre == anexos_.end()) return false;
  const std::string alias = livre->second.alias;
  // What was read or prepared for the schema goes first: nothing may refer to it after.
  lerVersao_.erase(alias);
  guardados_.clear();
  ++geracao_;
  if (sqlite3_exec(Db(), ("DETACH DATABASE " + alias).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  anexos_.erase(livre);
  versoesEsquema_.erase(alias);
  const std::string prefixo = Minusculas(alias) + ".";
  std::erase_if(tabelas_, [&](const auto& t) { return t.first.rfind(prefixo, 0) == 0; });
  mestre_.erase(Minusculas(alias));
  std::erase_if(catalogoExiste_, [&](const auto& t) { return t.first.rfind(alias + ".", 0) == 0; });
  return true;
}

void Conexao::ValidarCatalogo() {
  ComecarLeitura();
  std::vector<std::string> esquemas = {"main"};
  for (const auto& [caminho, anexo] : anexos_) esquemas.push_back(anexo.alias);
  bool mudou = false;
  for (const auto& esquema : esquemas) {
    // Kept prepared: this runs before every operation.
    Stmt& st = lerVersao_[esquema];
    if (!st) st = Preparar("PRAGMA " + Aspas(esquema) + ".schema_version", Contexto::Consulta);
    const int rc = Passo(st.get(), Contexto::Consulta);
    const long long versao = rc == SQLITE_ROW ? sqlite3_column_int64(st.get(), 0) : -1;
    sqlite3_reset(st.get());
    if (rc != SQLITE_ROW) continue;
    auto it = versoesEsquema_.find(esquema);
    if (it == versoesEsquema_.end() || it->second != versao) {
      if (it != versoesEsquema_.end()) mudou = true;
      versoesEsquema_[esquema] = versao;
    }
  }
  if (mudou) {
    tabelas_.clear();
    mestre_.clear();
    catalogoExiste_.clear();
    // A kept statement compiles again by itself when it runs, but what it says of its
    // columns before that would still be the old schema's.
    guardados_.clear();
    ++geracao_;
  }
}

bool Conexao::TemTabelaCatalogo(std::string_view esquema, std::string_view tabela) {
  const std::string chave = std::string(esquema) + "." + std::string(tabela);
  if (auto it = catalogoExiste_.find(chave); it != catalogoExiste_.end() && it->second) return true;
  StmtGuardado st = PrepararGuardado(
      "SELECT 1 FROM " + Aspas(esquema) + ".sqlite_master WHERE type='table' AND name=?1", Contexto::Outro);
  VincularTexto(st.get(), 1, tabela);
  const bool existe = Passo(st.get(), Contexto::Outro) == SQLITE_ROW;
  catalogoExiste_[chave] = existe;
  return existe;
}

void Conexao::GarantirCatalogo(std::string_view esquema) {
  if (TemTabelaCatalogo(esquema, "motor_campos") && TemTabelaCatalogo(esquema, "motor_indices") &&
      TemTabelaCatalogo(esquema, "motor_vinculos") && TemTabelaCatalogo(esquema, "motor_consultas") &&
      TemTabelaCatalogo(esquema, "motor_indices_vinculos"))
    return;
  const std::string e = Aspas(esquema) + ".";
  Executar("CREATE TABLE IF NOT EXISTS " + e +
               "motor_campos (tabela TEXT NOT NULL COLLATE NOCASE, campo TEXT NOT NULL COLLATE NOCASE,"
               " tipo INTEGER NOT NULL, tamanho INTEGER NOT NULL DEFAULT 0, padrao TEXT,"
               " PRIMARY KEY (tabela, campo));"
               "CREATE TABLE IF NOT EXISTS " + e +
               "motor_indices (tabela TEXT NOT NULL COLLATE NOCASE, indice TEXT NOT NULL COLLATE NOCASE,"
               " nome_sqlite TEXT NOT NULL, primario INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (tabela, indice));"
               "CREATE TABLE IF NOT EXISTS " + e +
               "motor_vinculos (tabela TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, connect TEXT NOT NULL,"
               " origem TEXT, atributos INTEGER NOT NULL DEFAULT 0);"
               "CREATE TABLE IF NOT EXISTS " + e +
               "motor_consultas (nome TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, sql TEXT NOT NULL DEFAULT '',"
               " connect TEXT NOT NULL DEFAULT '', tempo_odbc INTEGER NOT NULL DEFAULT 60,"
               " retorna_registros INTEGER NOT NULL DEFAULT -1);"
               // A link's indexes are the server's: their columns are kept here, one
               // name per line, since no SQLite index describes them.
               "CREATE TABLE IF NOT EXISTS " + e +
               "motor_indices_vinculos (tabela TEXT NOT NULL COLLATE NOCASE, indice TEXT NOT NULL COLLATE NOCASE,"
               " campos TEXT NOT NULL, unico INTEGER NOT NULL DEFAULT 0, primario INTEGER NOT NULL DEFAULT 0,"
               " PRIMARY KEY (tabela, indice));",
           Contexto::Ddl);
  catalogoExiste_.clear();
}

// The engine's own tables and SQLite's, which no program of the store sees.
static bool EhTabelaInterna(std::string_view nome) {
  const std::string n = Minusculas(nome);
  return n.rfind("sqlite_", 0) == 0 || n == "motor_campos" || n == "motor_indices" || n == "motor_vinculos" ||
         n == "motor_consultas" || n == "motor_indices_vinculos" || n == "motor_contadores";
}

std::vector<std::string> Conexao::NomesTabelas() {
  ValidarCatalogo();
  std::vector<std::string> nomes;
  Stmt st = Preparar("SELECT name FROM sqlite_master WHERE type IN ('table','view') ORDER BY rowid", Contexto::Outro);
  while (Passo(st.get(), Contexto::Outro) == SQLITE_ROW)
    if (std::string nome = TextoColuna(st.get(), 0); !EhTabelaInterna(nome)) nomes.push_back(std::move(nome));
  st.reset();
  if (TemTabelaCatalogo("main", "motor_vinculos")) {
    Stmt v = Preparar("SELECT tabela FROM motor_vinculos ORDER BY rowid", Contexto::Outro);
    while (Passo(v.get(), Contexto::Outro) == SQLITE_ROW)
      nomes.push_back(TextoColuna(v.get(), 0));
  }
  return nomes;
}

void Conexao::AnotarIdentidade(const std::string& esquema, const std::string& tabela, long long rowid) {
  const InfoTabela* info = Tabela(esquema, tabela);
  if (!info) return;
  // A link's server gives the row its number.
  if (info->vinculo) {
    identidade = rowid;
    return;
  }
  for (const InfoCampo& campo : info->campos) {
    if (!campo.autoIncremento) continue;
    if (!campo.contadorGatilho) {
      identidade = rowid;  // the counter is the rowid
      return;
    }
    StmtGuardado st = PrepararGuardado("SELECT " + Aspas(campo.nome) + " FROM " + Aspas(esquema) + "." +
                                           Aspas(info->nome) + " WHERE rowid = ?1",
                                       Contexto::Consulta);
    sqlite3_bind_int64(st.get(), 1, rowid);
    if (Passo(st.get(), Contexto::Consulta) == SQLITE_ROW && sqlite3_column_type(st.get(), 0) != SQLITE_NULL)
      identidade = sqlite3_column_int64(st.get(), 0);
    return;
  }
}

std::shared_ptr<const InfoTabela> Conexao::TabelaMantida(std::string_view esquema, std::string_view nome) {
  if (!Tabela(esquema, nome)) return nullptr;
  if (IgualSemCaixa(esquema, "temp")) return vinculos_.at(vinculoAtual_.at(Minusculas(nome)));
  return tabelas_.at(Minusculas(esquema) + "." + Minusculas(nome));
}

const std::vector<Conexao::LinhaMestre>& Conexao::LinhasMestre(std::string_view esquema, std::string_view tabela) {
  static const std::vector<LinhaMestre> nenhuma;
  const std::string chaveEsquema = Minusculas(esquema), chaveTabela = Minusculas(tabela);
  auto it = mestre_.find(chaveEsquema);
  if (it != mestre_.end()) {
    if (const auto linhas = it->second.find(chaveTabela); linhas != it->second.end()) return linhas->second;
    // A table made since the rows were read (by this connection, within one operation)
    // is not missed: a name not found is looked for in the file before it is missing.
    StmtGuardado existe = PrepararGuardado(
        "SELECT 1 FROM " + Aspas(esquema) + ".sqlite_master WHERE tbl_name = ?1 COLLATE NOCASE LIMIT 1",
        Contexto::Consulta);
    VincularTexto(existe.get(), 1, tabela);
    if (Passo(existe.get(), Contexto::Consulta) != SQLITE_ROW) return nenhuma;
    mestre_.erase(it);
  }
  // One pass over the schema's rows serves every table of this schema version.
  auto& porTabela = mestre_[chaveEsquema];
  Stmt st = Preparar("SELECT type, name, tbl_name, sql FROM " + Aspas(esquema) + ".sqlite_master ORDER BY rowid",
                     Contexto::Consulta);
  while (Passo(st.get(), Contexto::Consulta) == SQLITE_ROW) {
    LinhaMestre l;
    l.tipo = TextoColuna(st.get(), 0);
    l.nome = TextoColuna(st.get(), 1);
    l.tabela = TextoColuna(st.get(), 2);
    if (sqlite3_column_type(st.get(), 3) != SQLITE_NULL) l.sql = TextoColuna(st.get(), 3);
    porTabela[Minusculas(l.tabela)].push_back(std::move(l));
  }
  const auto linhas = porTabela.find(chaveTabela);
  return linhas == porTabela.end() ? nenhuma : linhas->second;
}

// SQLite's own description of a table (columns, indexes), read through its pragmas.
static EsquemaSqlite LerEsquemaSqlite(Conexao& conexao, std::string_view esquema, const std::string& tabela) {
  EsquemaSqlite r;
  // The table-valued forms of the pragmas take the names as parameters: one compiled
  // statement serves every table of the catalogue.
  {
    StmtGuardado st = conexao.PrepararGuardado("SELECT * FROM pragma_table_xinfo(?1, ?2)", Contexto::Consulta);
    VincularTexto(st.get(), 1, tabela);
    VincularTexto(st.get(), 2, esquema);
    while (conexao.Passo(st.get(), Contexto::Consulta) == SQLITE_ROW) {
      ColunaSqlite c;
      c.nome = TextoColuna(st.get(), 1);
      c.declarado = TextoColuna(st.get(), 2);
      c.naoNulo = sqlite3_column_int(st.get(), 3) != 0;
      if (sqlite3_column_type(st.get(), 4) != SQLITE_NULL) c.padrao = TextoColuna(st.get(), 4);
      c.chave = sqlite3_column_int(st.get(), 5);
      c.oculta = sqlite3_column_int(st.get(), 6);
      r.colunas.push_back(std::move(c));
    }
  }
  {
    StmtGuardado l = conexao.PrepararGuardado("SELECT * FROM pragma_index_list(?1, ?2)", Contexto::Consulta);
    VincularTexto(l.get(), 1, tabela);
    VincularTexto(l.get(), 2, esquema);
    while (conexao.Passo(l.get(), Contexto::Consulta) == SQLITE_ROW) {
      IndiceSqlite ind;
      ind.nome = TextoColuna(l.get(), 1);
      ind.unico = sqlite3_column_int(l.get(), 2) != 0;
      ind.origem = TextoColuna(l.get(), 3);
      r.indices.push_back(std::move(ind));
    }
  }
  for (IndiceSqlite& ind : r.indices) {
    StmtGuardado x = conexao.PrepararGuardado("SELECT * FROM pragma_index_xinfo(?1, ?2)", Contexto::Consulta);
    VincularTexto(x.get(), 1, ind.nome);
    VincularTexto(x.get(), 2, esquema);
    while (conexao.Passo(x.get(), Contexto::Consulta) == SQLITE_ROW) {
      ColunaIndiceSqlite c;
      c.coluna = sqlite3_column_int(x.get(), 1);
      c.nome = TextoColuna(x.get(), 2);
      c.desc = sqlite3_column_int(x.get(), 3) != 0;
      c.colacao = TextoColuna(x.get(), 4);
      c.chave = sqlite3_column_int(x.get(), 5) != 0;
      ind.colunas.push_back(std::move(c));
    }
  }
  return r;
}

const InfoTabela* Conexao::Tabela(std::string_view esquema, std::string_view nome) {
  if (EhTabelaInterna(nome)) return nullptr;
  // The temp schema holds nothing but the links' virtual tables.
  if (IgualSemCaixa(esquema, "temp")) {
    const auto atual = vinculoAtual_.find(Minusculas(nome));
    return atual == vinculoAtual_.end() ? nullptr : vinculos_.at(atual->second).get();
  }
  const std::string chave = Minusculas(esquema) + "." + Minusculas(nome);
  if (auto it = tabelas_.find(chave); it != tabelas_.end()) return it->second.get();
  // Another connection of the process to the same file may have read it already.
  const bool principal = IgualSemCaixa(esquema, "main");
  const auto versao = versoesEsquema_.find("main");
  const bool compartilhavel = principal && versao != versoesEsquema_.end();
  if (compartilhavel) {
    if (auto lida = TabelaCompartilhada({dispositivo_, inode_}, versao->second, Minusculas(nome))) {
      const InfoTabela* p = lida.get();
      tabelas_[chave] = std::move(lida);
      return p;
    }
  }
  auto info = std::make_shared<InfoTabela>();
  info->esquema = std::string(esquema);
  const std::string e = Aspas(esquema) + ".";
  std::string sqlTabela;
  // The table's own rows and those of its indexes and triggers: what SQLite's description
  // of the table follows from, and so its fingerprint.
  ImpressaoDigital digital;
  bool guardavel = false;
  std::vector<std::string> contadores;  // columns numbered by triggers
  // Inside a transaction that has read the file, nobody changes the schema between the
  // rows read here and SQLite's description read below.
  const bool emTransacao = sqlite3_get_autocommit(Db()) == 0;
  for (const LinhaMestre& linha : LinhasMestre(esquema, nome)) {
    digital.Somar(linha.tipo);
    digital.Somar(linha.nome);
    digital.Somar(linha.tabela);
    if (linha.sql) digital.Somar(*linha.sql);
    else digital.SomarNulo();
    if (linha.tipo == "trigger")
      if (std::string campo = CampoDoContador(linha.nome); !campo.empty()) contadores.push_back(std::move(campo));
    if ((linha.tipo == "table" || linha.tipo == "view") && info->nome.empty() && IgualSemCaixa(linha.nome, nome)) {
      info->nome = linha.nome;
      info->visao = linha.tipo == "view";
      sqlTabela = linha.sql.value_or("");
      // A view's columns come from other tables, a virtual table's from its module:
      // neither follows from these rows alone.
      guardavel = linha.tipo == "table" && Minusculas(sqlTabela.substr(0, 22)).rfind("create virtual", 0) != 0;
    }
  }
  const bool catalogo = TemTabelaCatalogo(esquema, "motor_campos");
  if (info->nome.empty()) {
    if (!TemTabelaCatalogo(esquema, "motor_vinculos")) return nullptr;
    StmtGuardado st = PrepararGuardado(
        "SELECT tabela, connect, origem, atributos FROM " + e + "motor_vinculos WHERE tabela = ?1", Contexto::Consulta);
    VincularTexto(st.get(), 1, nome);
    if (Passo(st.get(), Contexto::Consulta) != SQLITE_ROW) return nullptr;
    info->nome = TextoColuna(st.get(), 0);
    info->vinculo = true;
    info->connect = TextoColuna(st.get(), 1);
    info->origem = TextoColuna(st.get(), 2);
    info->atributos = sqlite3_column_int64(st.get(), 3);
  } else {
    if (!info->visao) info->semRowid = SemRowid(sqlTabela);
    std::shared_ptr<const EsquemaSqlite> sqlite = guardavel ? EsquemaGuardado(digital) : nullptr;
    if (!sqlite) {
      auto lido = std::make_shared<EsquemaSqlite>(LerEsquemaSqlite(*this, esquema, info->nome));
      if (guardavel && emTransacao && sqlite3_txn_state(Db(), std::string(esquema).c_str()) >= SQLITE_TXN_READ)
        GuardarEsquema(digital, lido);
      sqlite = std::move(lido);
    }
    std::vector<std::string> chavesInteiras;
    int colunasChave = 0;
    info->campos.reserve(sqlite->colunas.size());
    for (const ColunaSqlite& coluna : sqlite->colunas) {
      if (coluna.oculta != 0) {  // hidden and generated columns
        info->colunasOcultas = true;
        continue;
      }
      InfoCampo c;
      c.nome = coluna.nome;
      if (coluna.chave) ++colunasChave;
      const bool inteira = coluna.chave && IgualSemCaixa(coluna.declarado, "integer");
      if (inteira) chavesInteiras.push_back(c.nome);
      c.tipo = TipoDeclarado(coluna.declarado, c.tamanho, false);
      c.conhecido = !coluna.declarado.empty();
      c.obrigatorio = coluna.naoNulo;
      if (coluna.padrao) {
        c.padrao = *coluna.padrao;
        c.padraoSqlite = true;
      }
      info->campos.push_back(std::move(c));
    }
    // The Yes/No columns the engine's DDL made store False for Null, which the table's
    // text tells; for Jet such a field is neither Required nor has a default of its own (the
    // catalogue may still give it one).
    if (Minusculas(sqlTabela).find("on conflict replace") != std::string::npos) {
      for (auto& campo : info->campos) {
        if (campo.tipo == TipoCampo::Boolean && campo.obrigatorio && campo.padraoSqlite && campo.padrao == "0") {
          campo.nuncaNulo = true;
          campo.obrigatorio = false;
          campo.padrao.clear();
          campo.padraoSqlite = false;
        }
      }
    }
    if (catalogo) {
      StmtGuardado c = PrepararGuardado("SELECT campo, tipo, tamanho, padrao FROM " + e + "motor_campos WHERE tabela = ?1",
                        Contexto::Consulta);
      VincularTexto(c.get(), 1, info->nome);
      while (Passo(c.get(), Contexto::Consulta) == SQLITE_ROW) {
        auto* campo = const_cast<InfoCampo*>(info->Campo(TextoColuna(c.get(), 0)));
        if (!campo) continue;
        campo->tipo = static_cast<TipoCampo>(sqlite3_column_int(c.get(), 1));
        campo->conhecido = true;
        campo->tamanho = sqlite3_column_int(c.get(), 2);
        if (sqlite3_column_type(c.get(), 3) != SQLITE_NULL) {
          campo->padrao = TextoColuna(c.get(), 3);
          campo->padraoSqlite = false;
        }
      }
    }
    // Indexes from SQLite's schema, named as the catalogue names them.
    std::map<std::string, std::pair<std::string, bool>> nomesJet;  // sqlite name -> (jet name, primary)
    std::string nomeChaveRowid;
    bool chaveRowidPrimaria = true;
    bool rowidOculto = false;
    if (TemTabelaCatalogo(esquema, "motor_indices")) {
      StmtGuardado c = PrepararGuardado("SELECT nome_sqlite, indice, primario FROM " + e + "motor_indices WHERE tabela = ?1",
                        Contexto::Consulta);
      VincularTexto(c.get(), 1, info->nome);
      while (Passo(c.get(), Contexto::Consulta) == SQLITE_ROW) {
        const std::string sqliteNome = TextoColuna(c.get(), 0);
        if (sqliteNome.empty()) {  // the key that is the rowid, under its per-table name
          if (TextoColuna(c.get(), 1).empty()) {  // the engine's counter: the rowid is no index
            rowidOculto = true;
            continue;
          }
          nomeChaveRowid = TextoColuna(c.get(), 1);
          chaveRowidPrimaria = sqlite3_column_int(c.get(), 2) != 0;
          continue;
        }
        nomesJet[Minusculas(sqliteNome)] = {TextoColuna(c.get(), 1), sqlite3_column_int(c.get(), 2) != 0};
      }
    }
    // An INTEGER PRIMARY KEY is the rowid: a table made by another tool shows it as the
    // index "PrimaryKey"; a counter the engine made the rowid only under the name that a
    // later CREATE INDEX gave it.
    if (colunasChave == 1 && chavesInteiras.size() == 1 && (!rowidOculto || !nomeChaveRowid.empty())) {
      InfoIndice chave;
      chave.nome = nomeChaveRowid.empty() ? "PrimaryKey" : nomeChaveRowid;
      chave.colunas = {chavesInteiras[0]};
      chave.desc = {false};
      chave.colacoes = {"BINARY"};
      chave.unico = true;
      chave.primario = chaveRowidPrimaria;
      info->indices.push_back(std::move(chave));
    }
    if (colunasChave == 1 && chavesInteiras.size() == 1) {
      if (auto* c = const_cast<InfoCampo*>(info->Campo(chavesInteiras[0]))) {
        c->autoIncremento = Minusculas(sqlTabela).find("autoincrement") != std::string::npos;
        if (c->autoIncremento) c->obrigatorio = false;
      }
    }
    for (const std::string& nomeContador : contadores) {
      if (auto* c = const_cast<InfoCampo*>(info->Campo(nomeContador))) {
        c->autoIncremento = c->contadorGatilho = true;
        c->obrigatorio = false;
      }
    }
    for (const IndiceSqlite& indice : sqlite->indices) {
      const std::string& nomeSqlite = indice.nome;
      const std::string& origem = indice.origem;
      InfoIndice ind;
      ind.nomeSqlite = nomeSqlite;
      ind.unico = indice.unico;
      bool expressao = false;
      for (const ColunaIndiceSqlite& coluna : indice.colunas) {
        if (!coluna.chave) continue;
        if (coluna.coluna < 0) {
          expressao = true;
          continue;
        }
        ind.colunas.push_back(coluna.nome);
        ind.desc.push_back(coluna.desc);
        ind.colacoes.push_back(coluna.colacao);
      }
      if (expressao || ind.colunas.empty()) continue;
      if (auto it = nomesJet.find(Minusculas(nomeSqlite)); it != nomesJet.end()) {
        ind.nome = it->second.first;
        ind.primario = it->second.second;
      } else if (origem == "pk") {
        ind.nome = "PrimaryKey";
        ind.primario = true;
      } else {
        ind.nome = nomeSqlite;
      }
      info->indices.push_back(std::move(ind));
    }
  }
  if (info->vinculo && catalogo) {
    StmtGuardado c = PrepararGuardado("SELECT campo, tipo, tamanho, padrao FROM " + e + "motor_campos WHERE tabela = ?1 ORDER BY rowid",
                      Contexto::Consulta);
    VincularTexto(c.get(), 1, info->nome);
    while (Passo(c.get(), Contexto::Consulta) == SQLITE_ROW) {
      InfoCampo campo;
      campo.nome = TextoColuna(c.get(), 0);
      campo.tipo = static_cast<TipoCampo>(sqlite3_column_int(c.get(), 1));
      campo.tamanho = sqlite3_column_int(c.get(), 2);
      campo.padrao = sqlite3_column_type(c.get(), 3) == SQLITE_NULL ? std::string() : TextoColuna(c.get(), 3);
      info->campos.push_back(std::move(campo));
    }
    c = StmtGuardado();
    if (TemTabelaCatalogo(esquema, "motor_indices_vinculos")) {
      StmtGuardado x = PrepararGuardado("SELECT indice, campos, unico, primario FROM " + e +
                            "motor_indices_vinculos WHERE tabela = ?1 ORDER BY rowid",
                        Contexto::Consulta);
      VincularTexto(x.get(), 1, info->nome);
      while (Passo(x.get(), Contexto::Consulta) == SQLITE_ROW) {
        InfoIndice ind;
        ind.nome = TextoColuna(x.get(), 0);
        const std::string campos = TextoColuna(x.get(), 1);
        for (size_t inicio = 0; inicio <= campos.size();) {
          size_t fim = campos.find('\n', inicio);
          if (fim == std::string::npos) fim = campos.size();
          if (fim > inicio) {
            ind.colunas.push_back(campos.substr(inicio, fim - inicio));
            ind.desc.push_back(false);
            ind.colacoes.push_back("NOCASE");
          }
          inicio = fim + 1;
        }
        ind.unico = sqlite3_column_int(x.get(), 2) != 0;
        ind.primario = sqlite3_column_int(x.get(), 3) != 0;
        if (!ind.colunas.empty()) info->indices.push_back(std::move(ind));
      }
    }
  }
  const InfoTabela* p = info.get();
  if (compartilhavel) CompartilharTabela({dispositivo_, inode_}, versao->second, Minusculas(nome), info);
  tabelas_[chave] = std::move(info);
  return p;
}

}  // namespace motor::interno
