/*
 * Keeps five shared record sets in a process-wide registry and fills them by opening a code table
 * on its index and seeking one key. Each lookup reopens its record set, which replaces the
 * previous one, and leaves it on the row it found. Only the category lookup closes its own record
 * set before returning. Every open goes through Base, which fails with ObjetoNaoDefinido while no
 * main database is set.
 */
#include "output/Buscas.h"

#include <string>

#include "config/GlobaisModulo.h"
#include "db/motor/Database.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"
#include "plataforma/Valor.h"

namespace ModuloIntegrado {
namespace {

struct RegistrosBusca {
  std::unique_ptr<motor::Recordset> cliente, funcionario, formaPgto, transportadora, categoria;
};

RegistrosBusca& Registros() { return plataforma::Globais::Obter<RegistrosBusca>(); }

motor::Database& Base() {
  auto& base = BasePrincipal();
  if (!base) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  return *base;
}

bool Buscar(std::unique_ptr<motor::Recordset>& rs, const char* tabela, const char* indice, int32_t codigo,
            bool semChaveEncontra) {
  rs = AbrirTabelaIndexada(tabela, indice);
  // With semChaveEncontra, a key of 0 or less counts as found without a seek. The record set is
  // left open but is not moved to any row.
  if (semChaveEncontra && codigo <= 0) return true;
  rs->Seek("=", {plataforma::Variant(codigo)});
  return !rs->NoMatch();
}

}  // namespace

std::unique_ptr<motor::Recordset>& RsCliente() { return Registros().cliente; }
std::unique_ptr<motor::Recordset>& RsFuncionario() { return Registros().funcionario; }
std::unique_ptr<motor::Recordset>& RsFormaPgto() { return Registros().formaPgto; }
std::unique_ptr<motor::Recordset>& RsTransportadora() { return Registros().transportadora; }
std::unique_ptr<motor::Recordset>& RsCategoria() { return Registros().categoria; }

bool Func_Buscar_Cliente(int32_t& vCodigo) { return Buscar(RsCliente(), "TABELA_CLI", "ID_CLI", vCodigo, false); }

bool Func_Buscar_Funcionario(int32_t& vCodigo) {
  return Buscar(RsFuncionario(), "TABELA_FUN", "ID_FUN", vCodigo, false);
}

bool Func_Buscar_FormaPgto(int32_t& vCodigo) {
  return Buscar(RsFormaPgto(), "TABELA_PGTO", "ID_PGTO", vCodigo, true);
}

bool Func_Buscar_Transportadora(int32_t& vCodigo) {
  return Buscar(RsTransportadora(), "TABELA_TRANS", "ID_TRANS", vCodigo, true);
}

int32_t Func_Buscar_Categoria() {
  // Reads the category from the current row of RsCliente, so the customer lookup must have run and
  // found its row first.
  const plataforma::Variant categoria = RsCliente()->Fields("CATEGORIA").Value();
  if (categoria.IsNull() || (categoria.IsString() && categoria.ComoString()->empty())) return 0;
  auto& rs = RsCategoria();
  rs = AbrirTabelaIndexada("TABELA_CATEG", "ID_CATEG");
  int32_t desconto = 0;
  rs->Seek("=", {categoria});
  if (!rs->NoMatch()) {
    const plataforma::Variant valor = rs->Fields("CatDesconto").Value();
    if (!valor.IsNull()) desconto = plataforma::CLng(valor);
  }
  // The category record set is closed here, so RsCategoria is null again on return.
  FecharRegistros(rs);
  return desconto;
}

std::unique_ptr<motor::Recordset> AbrirTabelaIndexada(const char* tabela, const char* indice, bool somenteLeitura) {
  // The default kind is a table record set for a local table.
  auto rs = somenteLeitura ? Base().OpenRecordset(tabela, motor::TipoRecordset::Tabela, motor::opcao::SomenteLeitura)
                           : Base().OpenRecordset(tabela);
  // The Seek calls in the lookups work through the index set here.
  rs->Index(indice);
  return rs;
}

void FecharRegistros(std::unique_ptr<motor::Recordset>& rs) noexcept {
  if (!rs) return;
  try {
    rs->Close();
  } catch (...) {
    // Closing is best effort: the handle goes below whatever happened.
  }
  rs.reset();
}

}  // namespace ModuloIntegrado
