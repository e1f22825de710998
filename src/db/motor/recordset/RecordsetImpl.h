// The two kinds of recordset behind the public Recordset: rows of a query, read whole
// when opened (so that no read lock stays on the file between calls), and table
// recordsets that move along an index one indexed lookup at a time.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/motor/Conexao.h"
#include "db/motor/recordset/Recordset.h"
#include "db/motor/servidor/Servidor.h"
#include "plataforma/Valor.h"

namespace motor::interno {

struct Coluna {
  std::string nome;
  std::string tabela;   // table the column comes from ("" for an expression)
  std::string origem;   // column name in that table
  TipoCampo tipo = TipoCampo::Text;
  bool conhecido = false;
  long tamanho = 0;
  bool obrigatorio = false;
  bool nuncaNulo = false;  // Yes/No: False in place of Null
  std::string padrao;  // the catalogue's default, applied by AddNew
};

class ImplRecordset : public ImplRecordsetBase {
 public:
  ImplRecordset(std::shared_ptr<Conexao> c, TipoRecordset tipo, bool somenteLeitura)
      : conexao_(std::move(c)), tipo_(tipo), somenteLeitura_(somenteLeitura) {}

  TipoRecordset Tipo() const { return tipo_; }
  virtual bool Atualizavel() const = 0;
  virtual bool Eof() = 0;
  virtual bool Bof() = 0;
  virtual long RecordCount() = 0;
  virtual void MoveFirst() = 0;
  virtual void MoveNext() = 0;
  virtual void MovePrevious() = 0;
  virtual void MoveLast() = 0;
  virtual plataforma::Variant ValorAtual(int coluna) = 0;

  virtual const std::string& Indice() const;
  virtual void Indice(std::string_view nome);
  virtual void Seek(std::string_view comparacao, const std::vector<plataforma::Variant>& chave);
  virtual bool NoMatch() const { return noMatch_; }

  const std::vector<Coluna>& Colunas() const { return colunas_; }
  int Posicao(std::string_view nome) const;  // 3265 when missing

  plataforma::Variant Valor(int coluna);
  void DefinirValor(int coluna, const plataforma::Variant& v);
  void AddNew();
  void Edit();
  void Update();
  void CancelUpdate();
  void Delete();
  int EditMode() const { return modoEdicao_; }

  void Close();
  void FecharPorBase() override {
    fechado_ = true;
    anexos_.clear();
  }
  void VerificarAberto() const;

 protected:
  // Writes the edit buffer: an insert (adding) or an update of the current row.
  virtual void Gravar(bool adicionando) = 0;
  virtual void ExcluirAtual() = 0;
  virtual bool TemLinhaAtual() = 0;
  void PreencherPadroes();
  // Writes the changed fields of the edit buffer to `alvo`: a new row (adding) or the
  // row `rowid`. Gives the row written, or nothing when an edit changed no field.
  // `alvo` is the table written, quoted and with its schema; `esquema` and `tabela` the
  // same unquoted.
  std::optional<sqlite3_int64> EscreverBuffer(bool adicionando, const std::string& alvo, const std::string& esquema,
                                              const std::string& tabela, sqlite3_int64 rowid);

  std::shared_ptr<Conexao> conexao_;
  TipoRecordset tipo_;
  bool somenteLeitura_;
  bool fechado_ = false;
  bool noMatch_ = false;
  std::vector<Coluna> colunas_;
  int modoEdicao_ = 0;
  std::vector<plataforma::Variant> buffer_;
  std::vector<bool> alterado_;
  std::vector<std::shared_ptr<void>> anexos_;  // external databases kept attached until closed
};

// The Jet expression of a stored default: a bare word names no column there (a default
// cannot read the row), so it is the text itself, as DAO callers set a text field's
// default without quotes.
std::string ExpressaoDoPadrao(const std::string& padrao);
// The value of a Jet default-value expression (Null when it cannot be computed).
plataforma::Variant AvaliarPadrao(Conexao& c, const std::string& expressaoJet);

// A pass-through query's rows as the server sent them: a read-only snapshot.
std::unique_ptr<Recordset> AbrirResultadoServidor(const std::shared_ptr<Conexao>& c, ResultadoServidor resultado);

// The query recordset. The statement is run to the end when opened. `tiposCalculados`:
// the Access type of computed columns, by upper-case name (see Emissor::TiposCalculados);
// `usosAnexos`: the external databases of the statement, kept attached while the
// recordset can write to its table.
std::shared_ptr<ImplRecordset> AbrirConsulta(std::shared_ptr<Conexao> c, const std::string& sqlSqlite,
                                             TipoRecordset tipo, bool somenteLeitura, const std::string& esquema,
                                             const std::string& tabelaEditavel,
                                             const std::map<std::string, TipoCampo>& tiposCalculados = {},
                                             const std::vector<std::shared_ptr<void>>& usosAnexos = {});
// The table recordset on a local table.
std::shared_ptr<ImplRecordset> AbrirTabela(std::shared_ptr<Conexao> c, std::shared_ptr<const InfoTabela> tabela,
                                           bool somenteLeitura);

}  // namespace motor::interno
