/*
 * Holds the behaviour common to every recordset kind: the open check, field lookup by name, and
 * the edit buffer behind AddNew, Edit, Update, CancelUpdate and Delete. modoEdicao_ holds the edit
 * state: 0 none, 1 edit, 2 add. buffer_ and alterado_ hold one entry per column while an edit is
 * under way. Each concrete kind supplies ValorAtual, TemLinhaAtual, Gravar and ExcluirAtual.
 * Update and Delete run Gravar and ExcluirAtual inside a connection transaction, and Gravar writes
 * the changed fields through EscreverBuffer.
 */
#include "db/motor/recordset/RecordsetImpl.h"

#include "db/motor/ErrosJet.h"
#include "db/motor/TextoSql.h"
#include "plataforma/Texto.h"

namespace motor::interno {

using plataforma::Variant;

void ImplRecordset::VerificarAberto() const {
  // A recordset whose connection was closed is invalid too, even if Close was never called on it.
  if (fechado_ || !conexao_->Aberta()) LancarJet(jet::ObjetoInvalido);
}

const std::string& ImplRecordset::Indice() const {
  // The string is static, so the returned reference stays valid for recordset kinds that have no
  // index.
  static const std::string vazio;
  return vazio;
}

void ImplRecordset::Indice(std::string_view) { LancarJet(jet::OperacaoNaoSuportada); }

void ImplRecordset::Seek(std::string_view, const std::vector<Variant>&) { LancarJet(jet::OperacaoNaoSuportada); }

int ImplRecordset::Posicao(std::string_view nome) const {
  for (size_t i = 0; i < colunas_.size(); ++i)
    if (IgualSemCaixa(colunas_[i].nome, nome)) return static_cast<int>(i);
  // "TABLE.COLUMN" for a name that two tables of a join share.
  const size_t ponto = nome.rfind('.');
  if (ponto != std::string_view::npos) {
    const auto tabela = nome.substr(0, ponto), coluna = nome.substr(ponto + 1);
    for (size_t i = 0; i < colunas_.size(); ++i)
      if (IgualSemCaixa(colunas_[i].tabela, tabela) && IgualSemCaixa(colunas_[i].nome, coluna))
        return static_cast<int>(i);
  }
  LancarJet(jet::ItemNaoEncontrado);
}

Variant ImplRecordset::Valor(int coluna) {
  VerificarAberto();
  if (coluna < 0 || coluna >= static_cast<int>(colunas_.size())) LancarJet(jet::ItemNaoEncontrado);
  // While editing, reads come from the buffer, so values set but not yet written read back as set.
  if (modoEdicao_ != 0) return buffer_[coluna];
  if (!TemLinhaAtual()) LancarJet(jet::SemRegistroAtual);
  return ValorAtual(coluna);
}

void ImplRecordset::DefinirValor(int coluna, const Variant& v) {
  VerificarAberto();
  if (coluna < 0 || coluna >= static_cast<int>(colunas_.size())) LancarJet(jet::ItemNaoEncontrado);
  if (modoEdicao_ == 0) LancarJet(jet::UpdateSemEdit);
  const Coluna& c = colunas_[coluna];
  if (c.origem.empty()) LancarJet(jet::CampoNaoAtualizavel);
  Variant convertido;
  try {
    // A column of unknown type takes the value as given, except that Empty becomes Null. A failed
    // conversion is reported as a type mismatch.
    convertido = c.conhecido ? ConverterParaCampo(v, c.tipo) : (v.IsEmpty() ? Variant::Null() : v);
  } catch (const plataforma::ErroNumerado&) {
    LancarJet(jet::TipoIncompativelCriterio);
  }
  // A Yes/No column never holds Null: Null is stored as False.
  if (convertido.IsNull() && c.nuncaNulo) convertido = Variant(false);
  // Text longer than the column's size raises an error; a size of 0 means no limit is checked.
  if (auto s = convertido.ComoString();
      s && c.tipo == TipoCampo::Text && c.tamanho > 0 && plataforma::Len(*s) > c.tamanho)
    LancarJet(jet::CampoPequeno);
  buffer_[coluna] = std::move(convertido);
  alterado_[coluna] = true;
}

void ImplRecordset::AddNew() {
  VerificarAberto();
  if (!Atualizavel()) LancarJet(jet::SomenteLeitura);
  // Every field starts as Null and unchanged, so an insert with no fields set writes the table's
  // defaults.
  buffer_.assign(colunas_.size(), Variant::Null());
  alterado_.assign(colunas_.size(), false);
  PreencherPadroes();
  modoEdicao_ = 2;
}

void ImplRecordset::PreencherPadroes() {
  for (size_t i = 0; i < colunas_.size(); ++i) {
    const Coluna& c = colunas_[i];
    // Shown as the row will get it; written by the column's own default.
    if (c.nuncaNulo) buffer_[i] = Variant(false);
    if (c.padrao.empty() || c.origem.empty()) continue;
    try {
      Variant v = AvaliarPadrao(*conexao_, c.padrao);
      // A default that evaluates to Null, or raises a numbered error, leaves the field as it was
      // and unchanged.
      if (v.IsNull()) continue;
      buffer_[i] = c.conhecido ? ConverterParaCampo(v, c.tipo) : v;
      alterado_[i] = true;
    } catch (const plataforma::ErroNumerado&) {
    }
  }
}

std::optional<sqlite3_int64> ImplRecordset::EscreverBuffer(bool adicionando, const std::string& alvo,
                                                          const std::string& esquema, const std::string& tabela,
                                                           sqlite3_int64 rowid) {
  std::vector<int> usados;
  for (size_t i = 0; i < colunas_.size(); ++i)
    if (alterado_[i] && !colunas_[i].origem.empty()) usados.push_back(static_cast<int>(i));
  std::string sql;
  if (adicionando) {
    if (usados.empty()) {
      // An add with nothing set still inserts a row, filled entirely by the table.
      sql = "INSERT INTO " + alvo + " DEFAULT VALUES";
    } else {
      std::string nomes, marcas;
      for (size_t k = 0; k < usados.size(); ++k) {
        nomes += (k ? ", " : "") + Aspas(colunas_[usados[k]].origem);
        marcas += (k ? ", ?" : "?");
      }
      sql = "INSERT INTO " + alvo + " (" + nomes + ") VALUES (" + marcas + ")";
    }
  } else {
    // An edit with nothing changed sends no statement at all.
    if (usados.empty()) return std::nullopt;
    sql = "UPDATE " + alvo + " SET ";
    // For changed columns Name and Qty this builds SET with both columns quoted and a marker for
    // each, and then the rowid becomes parameter 3.
    for (size_t k = 0; k < usados.size(); ++k) sql += (k ? ", " : "") + Aspas(colunas_[usados[k]].origem) + " = ?";
    sql += " WHERE rowid = ?";
  }
  const Contexto ctx = adicionando ? Contexto::Insert : Contexto::Update;
  Stmt st = conexao_->Preparar(sql, ctx);
  for (size_t k = 0; k < usados.size(); ++k) Vincular(st.get(), static_cast<int>(k + 1), buffer_[usados[k]]);
  if (!adicionando) sqlite3_bind_int64(st.get(), static_cast<int>(usados.size() + 1), rowid);
  conexao_->Passo(st.get(), ctx);
  if (!adicionando) return rowid;
  // The new rowid is read right after the step, before anything else runs on the connection.
  const sqlite3_int64 novo = sqlite3_last_insert_rowid(conexao_->Db());
  conexao_->AnotarIdentidade(esquema, tabela, novo);
  return novo;
}

void ImplRecordset::Edit() {
  VerificarAberto();
  if (!Atualizavel()) LancarJet(jet::SomenteLeitura);
  if (!TemLinhaAtual()) LancarJet(jet::SemRegistroAtual);
  buffer_.clear();
  // The buffer starts as a copy of the current row, and nothing is marked changed, so Update
  // writes only fields set after Edit.
  for (size_t i = 0; i < colunas_.size(); ++i) buffer_.push_back(ValorAtual(static_cast<int>(i)));
  alterado_.assign(colunas_.size(), false);
  modoEdicao_ = 1;
}

void ImplRecordset::Update() {
  VerificarAberto();
  if (modoEdicao_ == 0) LancarJet(jet::UpdateSemEdit);
  const bool adicionando = modoEdicao_ == 2;
  // If the transaction throws, the resets below never run, so the buffer and edit mode stay for
  // another Update or CancelUpdate.
  conexao_->EmTransacao([&] { Gravar(adicionando); }, adicionando ? Contexto::Insert : Contexto::Update);
  modoEdicao_ = 0;
  buffer_.clear();
  alterado_.clear();
}

void ImplRecordset::CancelUpdate() {
  VerificarAberto();
  // No check of the edit mode: cancelling when nothing is being edited is not an error.
  modoEdicao_ = 0;
  buffer_.clear();
  alterado_.clear();
}

void ImplRecordset::Delete() {
  VerificarAberto();
  if (!Atualizavel()) LancarJet(jet::SomenteLeitura);
  if (!TemLinhaAtual()) LancarJet(jet::SemRegistroAtual);
  conexao_->EmTransacao([&] { ExcluirAtual(); }, Contexto::Delete);
}

void ImplRecordset::Close() {
  VerificarAberto();
  // A second Close fails the open check above. Releasing anexos_ lets the external databases be
  // detached.
  fechado_ = true;
  anexos_.clear();
}

}  // namespace motor::interno
