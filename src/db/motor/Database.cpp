#include "db/motor/Database.h"

#include "db/motor/Conexao.h"
#include "db/motor/Operacoes.h"

namespace motor {

using interno::Proteger;

Database::Database(std::shared_ptr<interno::Conexao> conexao) : conexao_(std::move(conexao)) {}

Database::~Database() {
  if (conexao_) conexao_->Fechar();
}

const std::string& Database::Name() const { return conexao_->Nome(); }
const std::string& Database::Connect() const { return conexao_->Connect(); }
bool Database::Updatable() const { return !conexao_->SomenteLeitura(); }

std::unique_ptr<Recordset> Database::OpenRecordset(std::string_view origem, TipoRecordset tipo, int opcoes) {
  return Proteger<std::unique_ptr<Recordset>>([&] { return interno::AbrirRecordset(conexao_, origem, tipo, opcoes); });
}

void Database::Execute(std::string_view sql, int) {
  Proteger([&] {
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
    conexao_->Db();
    conexao_->Fechar();
  });
}

std::string Database::TraduzirSql(std::string_view sql) const {
  return Proteger<std::string>([&] { return interno::Traduzir(*conexao_, sql); });
}

std::unique_ptr<Database> OpenDatabase(std::string_view nome, bool exclusivo, bool somenteLeitura,
                                       std::string_view connect) {
  return Proteger<std::unique_ptr<Database>>([&] {
    return std::make_unique<Database>(interno::Conexao::Abrir(nome, exclusivo, somenteLeitura, connect));
  });
}

std::unique_ptr<Database> CreateDatabase(std::string_view nome) {
  return Proteger<std::unique_ptr<Database>>(
      [&] { return std::make_unique<Database>(interno::Conexao::Criar(nome)); });
}

}  // namespace motor
