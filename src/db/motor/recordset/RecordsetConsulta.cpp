/*
 * Implements the query recordset. Abrir runs the SQLite statement to its end and keeps every row
 * in linhas_, with each row's rowid at the same index in rowids_ when the statement's first column
 * is motor_rowid. Navigation only moves pos_ over that cache, and visitados_ holds the highest
 * position reached for RecordCount. Writes use the base class's EscreverBuffer on the one base
 * table, then re-read the written row so the cache holds the values the table now has. A delete
 * removes the row from the cache and sets excluido_ until the next move.
 */
#include <utility>

#include "db/motor/ErrosJet.h"
#include "db/motor/TextoSql.h"
#include "db/motor/recordset/RecordsetImpl.h"

namespace motor::interno {
namespace {

using plataforma::Variant;

std::string Texto(const char* p) { return p ? std::string(p) : std::string(); }

class ImplConsulta : public ImplRecordset {
 public:
  using ImplRecordset::ImplRecordset;

  void Abrir(const std::string& sql, const std::string& esquema, const std::string& tabelaEditavel,
             const std::map<std::string, TipoCampo>& tiposCalculados,
             const std::vector<std::shared_ptr<void>>& usosAnexos) {
    StmtGuardado st = conexao_->PrepararGuardado(sql, Contexto::Consulta);
    const int n = sqlite3_column_count(st.get());
    // The rowid column is recognised only when an editable table was named and the statement's
    // first column is called exactly motor_rowid.
    comRowid_ = !tabelaEditavel.empty() && n > 0 && std::string(sqlite3_column_name(st.get(), 0)) == "motor_rowid";
    esquema_ = esquema;
    // With the rowid column present, statement column i is colunas_[i - 1], and every loop below
    // uses that offset.
    const int inicio = comRowid_ ? 1 : 0;
    for (int i = inicio; i < n; ++i) {
      Coluna c;
      c.nome = Texto(sqlite3_column_name(st.get(), i));
      c.tabela = Texto(sqlite3_column_table_name(st.get(), i));
      c.origem = Texto(sqlite3_column_origin_name(st.get(), i));
      const std::string banco = Texto(sqlite3_column_database_name(st.get(), i));
      if (!c.tabela.empty() && !banco.empty()) {
        if (const InfoTabela* info = conexao_->Tabela(banco, c.tabela)) {
          if (const InfoCampo* campo = info->Campo(c.origem)) {
            c.tipo = campo->tipo;
            c.conhecido = campo->conhecido;
            c.tamanho = campo->tamanho;
            c.obrigatorio = campo->obrigatorio;
            c.nuncaNulo = campo->nuncaNulo;
            // A default that the catalogue marks as SQLite's own is left out, so AddNew does not
            // evaluate it and the insert lets SQLite apply it.
            if (!campo->padraoSqlite) c.padrao = campo->padrao;
          }
          // The base table is the first table found for a column of the recordset's own schema,
          // taken with its catalogue spelling.
          if (comRowid_ && tabelaBase_.empty() && banco == esquema) tabelaBase_ = info->nome;
        }
      }
      if (c.origem.empty()) {
        // A computed column: Jet's type as the statement gives it.
        if (auto t = tiposCalculados.find(Maiusculas(c.nome)); t != tiposCalculados.end()) {
          c.tipo = t->second;
          c.conhecido = true;
        }
      }
      colunas_.push_back(std::move(c));
    }
    if (comRowid_) {
      // Columns from any other table of a join lose their origin: DefinirValor then refuses them,
      // EscreverBuffer skips them and Reler leaves them Null.
      for (auto& c : colunas_)
        if (!IgualSemCaixa(c.tabela, tabelaBase_)) c.origem.clear();
    }
    while (conexao_->Passo(st.get(), Contexto::Consulta) == SQLITE_ROW) {
      std::vector<Variant> linha;
      linha.reserve(colunas_.size());
      for (int i = inicio; i < n; ++i) {
        const Coluna& c = colunas_[i - inicio];
        linha.push_back(LerColuna(st.get(), i, c.tipo, c.conhecido));
      }
      linhas_.push_back(std::move(linha));
      // rowids_ stays the same length as linhas_, with 0 in each place when the statement has no
      // rowid column.
      rowids_.push_back(comRowid_ ? sqlite3_column_int64(st.get(), 0) : 0);
    }
    pos_ = 0;
    // A non-empty result starts on row 0, and that row counts as visited.
    visitados_ = linhas_.empty() ? 0 : 1;
    // Rows are all read: only a recordset that writes back needs its file attached.
    if (Atualizavel()) anexos_ = usosAnexos;
  }

  bool Atualizavel() const override {
    // Editing needs all of these: a rowid column, a base table, no read-only request, a type other
    // than Snapshot, and a connection that is not read-only.
    return comRowid_ && !tabelaBase_.empty() && !somenteLeitura_ && tipo_ != TipoRecordset::Snapshot &&
           !conexao_->SomenteLeitura();
  }
  bool Eof() override {
    VerificarAberto();
    // After the last row is deleted, pos_ equals the new size, so this reports Eof.
    return linhas_.empty() || pos_ >= static_cast<long>(linhas_.size());
  }
  bool Bof() override {
    VerificarAberto();
    return linhas_.empty() || pos_ < 0;
  }
  long RecordCount() override {
    VerificarAberto();
    return visitados_;
  }
  void MoveFirst() override { Ir(0, true); }
  void MoveLast() override { Ir(static_cast<long>(linhas_.size()) - 1, true); }
  void MoveNext() override {
    VerificarAberto();
    if (Eof()) LancarJet(jet::SemRegistroAtual);
    // The deleted row's slot now holds the row after it. For example, with rows A, B and C,
    // deleting B at position 1 leaves C at position 1, so MoveNext stays put and shows C.
    if (excluido_) {
      excluido_ = false;
      Marcar();
      return;
    }
    ++pos_;
    Marcar();
  }
  void MovePrevious() override {
    VerificarAberto();
    if (Bof()) LancarJet(jet::SemRegistroAtual);
    excluido_ = false;
    // Reaching -1 from row 0 makes Bof true. Visited counts are not raised going backwards.
    --pos_;
  }
  Variant ValorAtual(int coluna) override {
    if (excluido_) LancarJet(jet::RegistroExcluido);
    return linhas_[pos_][coluna];
  }

 protected:
  bool TemLinhaAtual() override {
    // A deleted current row raises an error instead of returning false, so Edit and Delete on it
    // report the deletion.
    if (excluido_) LancarJet(jet::RegistroExcluido);
    return !linhas_.empty() && pos_ >= 0 && pos_ < static_cast<long>(linhas_.size());
  }

  void Gravar(bool adicionando) override {
    const auto escrito = EscreverBuffer(adicionando, Aspas(esquema_) + "." + Aspas(tabelaBase_), esquema_, tabelaBase_,
                                        adicionando ? 0 : rowids_[pos_]);
    // An edit that changed no field wrote nothing, and the cached row is kept as it is.
    if (!escrito) return;
    const sqlite3_int64 rowid = *escrito;
    std::vector<Variant> linha = Reler(rowid);
    if (adicionando) {
      // A new row is appended at the end of the cache and pos_ does not move, so the recordset
      // stays on the row it was on.
      linhas_.push_back(std::move(linha));
      rowids_.push_back(rowid);
    } else {
      linhas_[pos_] = std::move(linha);
    }
  }

  void ExcluirAtual() override {
    Stmt st = conexao_->Preparar("DELETE FROM " + Aspas(esquema_) + "." + Aspas(tabelaBase_) + " WHERE rowid = ?",
                                 Contexto::Delete);
    sqlite3_bind_int64(st.get(), 1, rowids_[pos_]);
    conexao_->Passo(st.get(), Contexto::Delete);
    // Both caches are erased at the same index, which keeps linhas_ and rowids_ aligned.
    linhas_.erase(linhas_.begin() + pos_);
    rowids_.erase(rowids_.begin() + pos_);
    excluido_ = true;
  }

 private:
  void Ir(long destino, bool exigirLinhas) {
    VerificarAberto();
    if (exigirLinhas && linhas_.empty()) LancarJet(jet::SemRegistroAtual);
    excluido_ = false;
    pos_ = destino;
    // MoveLast on three rows sets pos_ to 2, and Marcar then raises visitados_ to 3, so
    // RecordCount becomes exact.
    Marcar();
  }
  void Marcar() {
    // The pos_ < size test keeps the count from passing the number of cached rows when pos_ stands
    // at the end.
    if (pos_ + 1 > visitados_ && pos_ < static_cast<long>(linhas_.size())) visitados_ = pos_ + 1;
  }

  std::vector<Variant> Reler(sqlite3_int64 rowid) {
    std::vector<Variant> linha(colunas_.size(), Variant::Null());
    std::string nomes;
    std::vector<int> mapa;
    for (size_t i = 0; i < colunas_.size(); ++i) {
      if (colunas_[i].origem.empty()) continue;
      // For columns x (origin a), an expression, and y (origin b), this builds the list of a and
      // b, both quoted, with mapa {0, 2}; statement column k is stored at linha[mapa[k]].
      nomes += (mapa.empty() ? "" : ", ") + Aspas(colunas_[i].origem);
      mapa.push_back(static_cast<int>(i));
    }
    if (mapa.empty()) return linha;
    Stmt st = conexao_->Preparar(
        "SELECT " + nomes + " FROM " + Aspas(esquema_) + "." + Aspas(tabelaBase_) + " WHERE rowid = ?", Contexto::Consulta);
    sqlite3_bind_int64(st.get(), 1, rowid);
    // If no row has that rowid, every column stays Null.
    if (conexao_->Passo(st.get(), Contexto::Consulta) == SQLITE_ROW)
      for (size_t k = 0; k < mapa.size(); ++k)
        linha[mapa[k]] = LerColuna(st.get(), static_cast<int>(k), colunas_[mapa[k]].tipo, colunas_[mapa[k]].conhecido);
    return linha;
  }

  std::vector<std::vector<Variant>> linhas_;
  std::vector<sqlite3_int64> rowids_;
  long pos_ = 0;
  long visitados_ = 0;
  bool excluido_ = false;
  bool comRowid_ = false;
  std::string esquema_, tabelaBase_;
};

}  // namespace

std::shared_ptr<ImplRecordset> AbrirConsulta(std::shared_ptr<Conexao> c, const std::string& sqlSqlite,
                                             TipoRecordset tipo, bool somenteLeitura, const std::string& esquema,
                                             const std::string& tabelaEditavel,
                                             const std::map<std::string, TipoCampo>& tiposCalculados,
                                             const std::vector<std::shared_ptr<void>>& usosAnexos) {
  auto rs = std::make_shared<ImplConsulta>(c, tipo, somenteLeitura);
  // Abrir runs before Registrar, so a statement that fails to prepare or run leaves nothing
  // registered with the connection.
  rs->Abrir(sqlSqlite, esquema, tabelaEditavel, tiposCalculados, usosAnexos);
  c->Registrar(rs);
  return rs;
}

}  // namespace motor::interno
