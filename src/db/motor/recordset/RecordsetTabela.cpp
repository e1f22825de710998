#include <utility>

#include "db/motor/ErrosJet.h"
#include "db/motor/TextoSql.h"
#include "db/motor/recordset/RecordsetImpl.h"

namespace motor::interno {
namespace {

using plataforma::Variant;

// One key column of the current order: the index's columns, then the rowid.
struct ColunaChave {
  std::string expr;  // quoted name with the index's collation, or "rowid"
  bool desc = false;
};

class ImplTabela : public ImplRecordset {
 public:
  ImplTabela(std::shared_ptr<Conexao> c, std::shared_ptr<const InfoTabela> info, bool somenteLeitura)
      : ImplRecordset(std::move(c), TipoRecordset::Tabela, somenteLeitura), info_(std::move(info)) {
    alvo_ = Aspas(info_->esquema) + "." + Aspas(info_->nome);
    selecao_ = "SELECT rowid";
    for (const auto& campo : info_->campos) {
      Coluna col;
      col.nome = col.origem = campo.nome;
      col.tabela = info_->nome;
      col.tipo = campo.tipo;
      col.conhecido = campo.conhecido;
      col.tamanho = campo.tamanho;
      col.obrigatorio = campo.obrigatorio;
      col.nuncaNulo = campo.nuncaNulo;
      if (!campo.padraoSqlite) col.padrao = campo.padrao;
      colunas_.push_back(std::move(col));
      selecao_ += ", " + Aspas(campo.nome);
    }
    // When the fields are every column SQLite has, in its order, "*" names the same
    // columns and compiles without looking each name up (a wide table compiles in two
    // thirds of the time).
    if (!info_->vinculo && !info_->visao && !info_->colunasOcultas) selecao_ = "SELECT rowid, *";
    selecao_ += " FROM " + alvo_;
    DefinirOrdem(nullptr);
    // Stands on the first row, read when first looked at: a recordset that is opened only
    // to be given an index and a Seek never runs that query.
    pendente_ = true;
  }

  // One recordset, one position of its own.
  ImplTabela(const ImplTabela&) = delete;
  ImplTabela& operator=(const ImplTabela&) = delete;

  bool Atualizavel() const override { return !somenteLeitura_ && !conexao_->SomenteLeitura(); }
  bool Eof() override {
    VerificarAberto();
    Posicionar();
    return eof_;
  }
  bool Bof() override {
    VerificarAberto();
    Posicionar();
    return bof_;
  }
  long RecordCount() override {
    VerificarAberto();
    StmtGuardado st = conexao_->PrepararGuardado("SELECT count(*) FROM " + alvo_, Contexto::Consulta);
    conexao_->Passo(st.get(), Contexto::Consulta);
    return static_cast<long>(sqlite3_column_int64(st.get(), 0));
  }
  void MoveFirst() override {
    VerificarAberto();
    Primeira(false);
  }
  void MoveLast() override {
    VerificarAberto();
    Primeira(true);
  }
  void MoveNext() override {
    VerificarAberto();
    Posicionar();
    if (eof_) LancarJet(jet::SemRegistroAtual);
    if (bof_) {
      Primeira(false);
      return;
    }
    Vizinha(false);
  }
  void MovePrevious() override {
    VerificarAberto();
    Posicionar();
    if (bof_) LancarJet(jet::SemRegistroAtual);
    if (eof_) {
      Primeira(true);
      return;
    }
    Vizinha(true);
  }
  Variant ValorAtual(int coluna) override {
    Posicionar();
    if (excluido_) LancarJet(jet::RegistroExcluido);
    return linha_[coluna];
  }

  const std::string& Indice() const override { return nomeIndice_; }
  void Indice(std::string_view nome) override {
    VerificarAberto();
    const InfoIndice* ind = info_->Indice(nome);
    if (!ind) LancarJet(jet::NaoEhIndice, {nome});
    DefinirOrdem(ind);
    nomeIndice_ = ind->nome;
    pendente_ = true;  // the first row in the new order, read when looked at
  }

  void Seek(std::string_view comparacao, const std::vector<Variant>& chave) override {
    VerificarAberto();
    if (!indice_) LancarJet(jet::OperacaoSemIndice);
    if (chave.empty() || chave.size() > indice_->colunas.size() || chave.size() > 10) LancarJet(jet::ArgumentoInvalido);
    std::vector<Variant> valores;
    for (size_t i = 0; i < chave.size(); ++i) {
      const InfoCampo* campo = info_->Campo(indice_->colunas[i]);
      try {
        valores.push_back(campo && campo->conhecido ? ConverterParaCampo(chave[i], campo->tipo)
                                                    : (chave[i].IsEmpty() ? Variant::Null() : chave[i]));
      } catch (const plataforma::ErroNumerado&) {
        LancarJet(jet::TipoIncompativelCriterio);
      }
    }
    std::string condicao;
    bool reverso = false;
    if (comparacao == "=") {
      for (size_t i = 0; i < valores.size(); ++i) {
        if (i) condicao += " AND ";
        condicao += chaves_[i].expr + (valores[i].IsNull() ? " IS NULL" : " = ?" + std::to_string(i + 1));
      }
    } else if (comparacao == ">=" || comparacao == ">") {
      condicao = Depois(valores, comparacao == ">=", false);
    } else if (comparacao == "<=" || comparacao == "<") {
      condicao = Depois(valores, comparacao == "<=", true);
      reverso = true;
    } else {
      LancarJet(jet::ArgumentoInvalido);
    }
    const bool achou = Buscar(condicao, valores, reverso);
    pendente_ = false;
    noMatch_ = !achou;
    if (!achou) {
      eof_ = true;
      bof_ = false;
    }
  }

 protected:
  bool TemLinhaAtual() override {
    Posicionar();
    if (excluido_) LancarJet(jet::RegistroExcluido);
    return !eof_ && !bof_;
  }

  void Gravar(bool adicionando) override {
    // The row the recordset stands on is the one before this write, as if it had been
    // read when the recordset was opened or given its index (an edit writes that row).
    Posicionar();
    if (EscreverBuffer(adicionando, alvo_, info_->esquema, info_->nome, rowid_) && !adicionando)
      Buscar("rowid = ?1", {Variant(static_cast<double>(rowid_))}, false);
  }

  void ExcluirAtual() override {
    StmtGuardado st = conexao_->PrepararGuardado("DELETE FROM " + alvo_ + " WHERE rowid = ?", Contexto::Delete);
    sqlite3_bind_int64(st.get(), 1, rowid_);
    conexao_->Passo(st.get(), Contexto::Delete);
    excluido_ = true;
  }

 private:
  void DefinirOrdem(const InfoIndice* ind) {
    indice_ = ind;  // points into info_, which is const and lives as long as this recordset
    chaves_.clear();
    if (ind) {
      for (size_t i = 0; i < ind->colunas.size(); ++i) {
        ColunaChave k;
        k.expr = Aspas(ind->colunas[i]);
        if (!ind->colacoes[i].empty()) k.expr += " COLLATE " + ind->colacoes[i];
        k.desc = ind->desc[i];
        chaves_.push_back(std::move(k));
      }
    }
    chaves_.push_back({"rowid", false});
    posicaoChaves_.clear();
    for (size_t i = 0; i + 1 < chaves_.size(); ++i) {
      int pos = -1;
      for (size_t c = 0; c < colunas_.size(); ++c)
        if (IgualSemCaixa(colunas_[c].origem, indice_->colunas[i])) pos = static_cast<int>(c);
      posicaoChaves_.push_back(pos);
    }
  }

  std::string Ordem(bool reverso) const {
    std::string r = " ORDER BY ";
    for (size_t i = 0; i < chaves_.size(); ++i) {
      if (i) r += ", ";
      r += chaves_[i].expr + ((chaves_[i].desc != reverso) ? " DESC" : "");
    }
    return r;
  }

  // Rows after (before, when reverso) the given key prefix in index order; with
  // `inclusivo` the rows equal to the prefix count too. Parameters ?1.. are the
  // non-null values in order.
  std::string Depois(const std::vector<Variant>& v, bool inclusivo, bool reverso) const {
    std::string r, igual;
    for (size_t i = 0; i < v.size(); ++i) {
      const std::string p = "?" + std::to_string(i + 1);
      const bool depoisEhMaior = chaves_[i].desc == reverso;
      std::string maior;
      if (v[i].IsNull()) {
        maior = depoisEhMaior ? chaves_[i].expr + " IS NOT NULL" : std::string("0");
      } else {
        maior = depoisEhMaior ? chaves_[i].expr + " > " + p
                              : "(" + chaves_[i].expr + " < " + p + " OR " + chaves_[i].expr + " IS NULL)";
      }
      r += (r.empty() ? "(" : " OR (") + igual + (igual.empty() ? "" : " AND ") + maior + ")";
      igual += (igual.empty() ? "" : " AND ") + chaves_[i].expr + (v[i].IsNull() ? " IS NULL" : " = " + p);
    }
    if (inclusivo) r += " OR (" + igual + ")";
    // A range on the first column lets SQLite start inside the index.
    if (!v.empty() && !v[0].IsNull() && chaves_[0].desc == reverso)
      r = chaves_[0].expr + " >= ?1 AND (" + r + ")";
    else if (!v.empty() && !v[0].IsNull() && chaves_[0].desc != reverso && chaves_.size() > 1)
      r = "(" + chaves_[0].expr + " <= ?1 OR " + chaves_[0].expr + " IS NULL) AND (" + r + ")";
    return r;
  }

  // Moves to the first row (in order, or reversed) that meets the condition.
  bool Buscar(const std::string& condicao, const std::vector<Variant>& valores, bool reverso) {
    std::string sql = selecao_;
    if (!condicao.empty()) sql += " WHERE " + condicao;
    sql += Ordem(reverso) + " LIMIT 1";
    StmtGuardado st = conexao_->PrepararGuardado(sql, Contexto::Consulta);
    for (size_t i = 0; i < valores.size(); ++i)
      if (!valores[i].IsNull()) Vincular(st.get(), static_cast<int>(i + 1), valores[i]);
    excluido_ = false;
    if (conexao_->Passo(st.get(), Contexto::Consulta) != SQLITE_ROW) return false;
    rowid_ = sqlite3_column_int64(st.get(), 0);
    linha_.clear();
    chave_.clear();
    for (size_t i = 0; i < colunas_.size(); ++i)
      linha_.push_back(LerColuna(st.get(), static_cast<int>(i + 1), colunas_[i].tipo, colunas_[i].conhecido));
    chave_.resize(posicaoChaves_.size());
    for (size_t k = 0; k < posicaoChaves_.size(); ++k)
      if (posicaoChaves_[k] >= 0) chave_[k] = LerValor(sqlite3_column_value(st.get(), posicaoChaves_[k] + 1));
    chave_.push_back(Variant(static_cast<double>(rowid_)));
    eof_ = bof_ = false;
    return true;
  }

  void Primeira(bool ultima) {
    if (!Buscar("", {}, ultima)) {
      eof_ = bof_ = true;
    }
    pendente_ = false;
  }

  // Reads the first row that opening the recordset or setting the index stood on. A
  // failure leaves it still to be read, as a failing open or Index left no position.
  void Posicionar() {
    if (pendente_) Primeira(false);
  }

  void Vizinha(bool anterior) {
    std::vector<Variant> chave = chave_;
    // The rowid takes part as the last key column.
    std::string condicao = Depois(chave, false, anterior);
    if (!Buscar(condicao, chave, anterior)) {
      if (anterior) {
        bof_ = true;
        eof_ = false;
      } else {
        eof_ = true;
        bof_ = false;
      }
    }
  }

  // Shared with the connection's catalogue, never changed: it outlives a schema change
  // that makes the connection read the table again.
  const std::shared_ptr<const InfoTabela> info_;
  std::string alvo_, selecao_;
  const InfoIndice* indice_ = nullptr;
  std::string nomeIndice_;
  std::vector<ColunaChave> chaves_;
  std::vector<int> posicaoChaves_;
  std::vector<Variant> linha_;
  std::vector<Variant> chave_;
  sqlite3_int64 rowid_ = 0;
  bool eof_ = true, bof_ = true;
  bool excluido_ = false;
  bool pendente_ = false;  // on the first row in order, not yet read
};

}  // namespace

std::shared_ptr<ImplRecordset> AbrirTabela(std::shared_ptr<Conexao> c, std::shared_ptr<const InfoTabela> tabela,
                                           bool somenteLeitura) {
  auto rs = std::make_shared<ImplTabela>(c, std::move(tabela), somenteLeitura);
  c->Registrar(rs);
  return rs;
}

}  // namespace motor::interno
