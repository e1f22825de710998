/*
 * Database handles over connections that several handles may share. Each handle counts itself as a
 * user of its Conexao, and the last one to let go closes it. While at least one
 * ConexoesCompartilhadas guard is alive, OpenDatabase reuses an open non-exclusive connection,
 * looked up first by path as given and then by device, inode and read-only mode. When the last
 * guard ends, the registry forgets them. Each public call runs inside Proteger and mostly forwards
 * to the connection.
 */
#include "db/motor/Database.h"

#include "db/motor/Conexao.h"
#include "db/motor/Operacoes.h"
#include "plataforma/Permanente.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <tuple>

namespace motor {

using interno::Proteger;

namespace {

// The connections that ConexoesCompartilhadas lets several handles use, by file and
// open mode; empty while no guard is alive.
struct Compartilhadas {
  // Guards the guard count and both maps; OpenDatabase releases it while the file is being opened.
  std::mutex trava;
  int guardas = 0;
  // Weak pointers: the registry keeps no connection alive, and an expired or closed entry is
  // treated as absent.
  std::map<std::tuple<unsigned long long, unsigned long long, bool>, std::weak_ptr<interno::Conexao>> abertas;
  std::map<std::pair<std::string, bool>, std::weak_ptr<interno::Conexao>> porNome;  // by path as given
};

Compartilhadas& Registro() { return plataforma::Permanente<Compartilhadas>(); }

}  // namespace

Database::Database(std::shared_ptr<interno::Conexao> conexao) : conexao_(std::move(conexao)) {
  if (conexao_) conexao_->TomarUsuario();
}

Database::~Database() {
  // After Close the handle holds Fechada(), which is not open, so a closed handle never releases
  // its user twice.
  if (conexao_ && conexao_->Aberta() && conexao_->SoltarUsuario()) conexao_->Fechar();
}

ConexoesCompartilhadas::ConexoesCompartilhadas() {
  Compartilhadas& r = Registro();
  const std::lock_guard<std::mutex> guarda(r.trava);
  ++r.guardas;
}

ConexoesCompartilhadas::~ConexoesCompartilhadas() {
  Compartilhadas& r = Registro();
  const std::lock_guard<std::mutex> guarda(r.trava);
  if (--r.guardas == 0) {
    r.abertas.clear();
    r.porNome.clear();
  }
}

const std::string& Database::Name() const { return conexao_->Nome(); }
const std::string& Database::Connect() const { return conexao_->Connect(); }
bool Database::Updatable() const { return !conexao_->SomenteLeitura(); }

std::unique_ptr<Recordset> Database::OpenRecordset(std::string_view origem, TipoRecordset tipo, int opcoes) {
  return Proteger<std::unique_ptr<Recordset>>([&] { return interno::AbrirRecordset(conexao_, origem, tipo, opcoes); });
}

void Database::Execute(std::string_view sql, int) {
  Proteger([&] {
    // Zeroed first so that a statement that throws leaves RecordsAffected at 0, not the previous
    // count.
    conexao_->registrosAfetados = 0;
    conexao_->registrosAfetados = interno::ExecutarJet(*conexao_, sql);
  });
}

void Database::BeginTrans() {
  Proteger([&] { conexao_->IniciarTransacao(); });
}

void Database::CommitTrans() {
  Proteger([&] { conexao_->ConfirmarTransacao(); });
}

void Database::Rollback() {
  Proteger([&] { conexao_->ReverterTransacao(); });
}

long Database::RecordsAffected() const { return conexao_->registrosAfetados; }

void Database::Close() {
  Proteger([&] {
    // Fails with 3420 on an already closed handle before any user is released.
    conexao_->Db();
    // A connection other handles still use stays open for them; this handle is closed.
    if (conexao_->SoltarUsuario()) conexao_->Fechar();
    conexao_ = interno::Conexao::Fechada();
  });
}

void Database::AnexarExterna(std::string_view caminho) {
  Proteger([&] {
    // The guard is dropped on return: the file stays attached but unused, so it may later be
    // detached to make room.
    std::shared_ptr<void> uso;
    conexao_->Anexar(std::string(caminho), uso);
  });
}

std::string Database::TraduzirSql(std::string_view sql) const {
  return Proteger<std::string>([&] { return interno::Traduzir(*conexao_, sql); });
}

std::unique_ptr<Database> OpenDatabase(std::string_view nome, bool exclusivo, bool somenteLeitura,
                                       std::string_view connect) {
  return Proteger<std::unique_ptr<Database>>([&] {
    Compartilhadas& r = Registro();
    std::unique_lock<std::mutex> guarda(r.trava);
    // Exclusive opens, or opens with no guard alive, neither look up nor register.
    const bool compartilhar = r.guardas > 0 && !exclusivo;
    const std::string caminho(nome);
    // The same name opened again within the job is the connection already open, without
    // asking the file system (on a shared folder, a round trip) what file it names.
    if (compartilhar) {
      if (auto it = r.porNome.find({caminho, somenteLeitura}); it != r.porNome.end())
        if (auto aberta = it->second.lock(); aberta && aberta->Aberta()) return std::make_unique<Database>(aberta);
    }
    struct stat st {};
    // A failed stat gives no identity key; the open goes on and finds the file by itself.
    const bool olhado = compartilhar && ::stat(caminho.c_str(), &st) == 0;
    if (olhado) {
      const auto chave = std::make_tuple(static_cast<unsigned long long>(st.st_dev),
                                         static_cast<unsigned long long>(st.st_ino), somenteLeitura);
      // operator[] leaves an empty entry for an unknown key, which lock() reports as absent.
      if (auto aberta = r.abertas[chave].lock(); aberta && aberta->Aberta()) {
        // Records the path so that the next open by this name skips stat.
        r.porNome[{caminho, somenteLeitura}] = aberta;
        return std::make_unique<Database>(aberta);
      }
    }
    // Unlocked during the open, so two threads may open the same file at once; the later
    // registration replaces the earlier.
    guarda.unlock();
    auto conexao = interno::Conexao::Abrir(nome, exclusivo, somenteLeitura, connect, olhado ? &st : nullptr);
    if (compartilhar) {
      guarda.lock();
      r.abertas[std::make_tuple(conexao->Dispositivo(), conexao->Inode(), somenteLeitura)] = conexao;
      r.porNome[{caminho, somenteLeitura}] = conexao;
    }
    return std::make_unique<Database>(std::move(conexao));
  });
}

std::unique_ptr<Database> CreateDatabase(std::string_view nome) {
  return Proteger<std::unique_ptr<Database>>(
      [&] { return std::make_unique<Database>(interno::Conexao::Criar(nome)); });
}

}  // namespace motor
