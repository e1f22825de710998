// The rows a server sent back for a pass-through query, as a read-only snapshot: the
// server's result is read whole when the query runs, as the engine reads its own.
#include "db/motor/ErrosJet.h"
#include "db/motor/recordset/RecordsetImpl.h"

namespace motor::interno {
namespace {

using plataforma::Variant;

// Walks the rows in memory by index: pos_ runs from -1 (before the first row, Bof) to the row
// count (past the last, Eof), and any position outside the rows has no current row.
class ImplServidor : public ImplRecordset {
 public:
  ImplServidor(std::shared_ptr<Conexao> c, ResultadoServidor resultado)
      : ImplRecordset(std::move(c), TipoRecordset::Snapshot, true), linhas_(std::move(resultado.linhas)) {
    for (const Field& f : resultado.colunas) {
      Coluna c;
      c.nome = f.Name();
      c.tipo = f.Type();
      c.conhecido = true;
      c.tamanho = f.Size();
      colunas_.push_back(std::move(c));
    }
    // Opening stands on row 0, so a non-empty result counts one row as visited from the start.
    visitados_ = linhas_.empty() ? 0 : 1;
  }

  bool Atualizavel() const override { return false; }
  bool Eof() override {
    VerificarAberto();
    return linhas_.empty() || pos_ >= static_cast<long>(linhas_.size());
  }
  bool Bof() override {
    VerificarAberto();
    return linhas_.empty() || pos_ < 0;
  }
  long RecordCount() override {
    VerificarAberto();
    // Answers the rows reached so far, not the total: with 5 rows it is 1 after opening and 5
    // after MoveLast, since visitados_ only grows.
    return visitados_;
  }
  void MoveFirst() override { Ir(0); }
  void MoveLast() override { Ir(static_cast<long>(linhas_.size()) - 1); }
  void MoveNext() override {
    if (Eof()) LancarJet(jet::SemRegistroAtual);
    // Eof has already thrown on an empty result; stepping from the last row sets pos_ to the row
    // count, which Eof then reports.
    Ir(pos_ + 1, false);
  }
  void MovePrevious() override {
    if (Bof()) LancarJet(jet::SemRegistroAtual);
    Ir(pos_ - 1, false);
  }
  Variant ValorAtual(int coluna) override { return linhas_[pos_][coluna]; }

 protected:
  bool TemLinhaAtual() override { return !linhas_.empty() && pos_ >= 0 && pos_ < static_cast<long>(linhas_.size()); }
  void Gravar(bool) override { LancarJet(jet::CampoNaoAtualizavel); }
  void ExcluirAtual() override { LancarJet(jet::CampoNaoAtualizavel); }

 private:
  // Sets the position without a bounds check; only a destination inside the rows raises
  // visitados_, so a step to -1 or past the end leaves the count alone.
  void Ir(long destino, bool exigirLinhas = true) {
    VerificarAberto();
    if (exigirLinhas && linhas_.empty()) LancarJet(jet::SemRegistroAtual);
    pos_ = destino;
    if (pos_ + 1 > visitados_ && pos_ < static_cast<long>(linhas_.size())) visitados_ = pos_ + 1;
  }

  std::vector<std::vector<Variant>> linhas_;
  long pos_ = 0;
  long visitados_ = 0;
};

}  // namespace

std::unique_ptr<Recordset> AbrirResultadoServidor(const std::shared_ptr<Conexao>& c, ResultadoServidor resultado) {
  auto rs = std::make_shared<ImplServidor>(c, std::move(resultado));
  c->Registrar(rs);
  return std::make_unique<Recordset>(rs);
}

}  // namespace motor::interno
