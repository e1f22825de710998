/*
 * Gives the public recordset and field objects. Each call is handed to the shared ImplRecordset,
 * and most calls go through Proteger. A field is only a shared pointer to the implementation plus
 * a column position. It therefore reads the row the recordset stands on at the time of each call,
 * not the row it was created on. Navigation, value access, Index, Seek and field lookup check
 * first that the recordset is still open. The type, Updatable, FieldsCount, Index, NoMatch and
 * EditMode readers call the implementation directly, without that check.
 */
#include "db/motor/recordset/Recordset.h"

#include "db/motor/ErrosJet.h"
#include "db/motor/Operacoes.h"
#include "db/motor/recordset/RecordsetImpl.h"

namespace motor {

using interno::Proteger;

// Name and Type read the column list directly, with no open check, so they still answer after
// Close; at() throws for a position outside the columns.
const std::string& CampoRecordset::Name() const { return rs_->Colunas().at(posicao_).nome; }
TipoCampo CampoRecordset::Type() const { return rs_->Colunas().at(posicao_).tipo; }

plataforma::Variant CampoRecordset::Value() const {
  return Proteger<plataforma::Variant>([&] {
    rs_->VerificarAberto();
    // Valor checks the open state again; the check here comes first so that a closed recordset
    // reports that before any column or row error.
    return rs_->Valor(posicao_);
  });
}

void CampoRecordset::Value(const plataforma::Variant& valor) {
  Proteger([&] {
    rs_->VerificarAberto();
    rs_->DefinirValor(posicao_, valor);
  });
}

Recordset::Recordset(std::shared_ptr<interno::ImplRecordset> impl) : impl_(std::move(impl)) {}
// A field still held somewhere reads as a closed object once its recordset is gone.
Recordset::~Recordset() {
  // A Recordset whose impl_ is empty skips this. Otherwise only a flag is set and the attached
  // databases are released; the implementation object lives on while any field holds it.
  if (impl_) impl_->FecharPorBase();
}

TipoRecordset Recordset::Type() const { return impl_->Tipo(); }
bool Recordset::Updatable() const { return impl_->Atualizavel(); }
bool Recordset::Eof() const { return Proteger<bool>([&] { return impl_->Eof(); }); }
bool Recordset::Bof() const { return Proteger<bool>([&] { return impl_->Bof(); }); }
long Recordset::RecordCount() const { return Proteger<long>([&] { return impl_->RecordCount(); }); }
void Recordset::MoveFirst() { Proteger([&] { impl_->VerificarAberto(); impl_->MoveFirst(); }); }
void Recordset::MoveNext() { Proteger([&] { impl_->VerificarAberto(); impl_->MoveNext(); }); }
void Recordset::MovePrevious() { Proteger([&] { impl_->VerificarAberto(); impl_->MovePrevious(); }); }
void Recordset::MoveLast() { Proteger([&] { impl_->VerificarAberto(); impl_->MoveLast(); }); }

int Recordset::FieldsCount() const { return static_cast<int>(impl_->Colunas().size()); }

CampoRecordset Recordset::Fields(std::string_view nome) {
  // The position is resolved once, here: a field taken by name keeps that column even if the same
  // name is looked up differently later.
  return CampoRecordset(impl_, Proteger<int>([&] {
                          impl_->VerificarAberto();
                          return impl_->Posicao(nome);
                        }));
}

CampoRecordset Recordset::Fields(int posicao) {
  Proteger([&] {
    impl_->VerificarAberto();
    // The bound is FieldsCount, the column count; a valid position is checked now so the field
    // object never holds one outside the columns.
    if (posicao < 0 || posicao >= FieldsCount()) throw ErroJet(jet::ItemNaoEncontrado);
  });
  return CampoRecordset(impl_, posicao);
}

const std::string& Recordset::Index() const { return impl_->Indice(); }
void Recordset::Index(std::string_view nome) { Proteger([&] { impl_->VerificarAberto(); impl_->Indice(nome); }); }

void Recordset::Seek(std::string_view comparacao, const std::vector<plataforma::Variant>& chave) {
  Proteger([&] {
    impl_->VerificarAberto();
    impl_->Seek(comparacao, chave);
  });
}

bool Recordset::NoMatch() const { return impl_->NoMatch(); }
// The edit calls make their own open and updatability checks in ImplRecordset, so no check is
// repeated here.
void Recordset::AddNew() { Proteger([&] { impl_->AddNew(); }); }
void Recordset::Edit() { Proteger([&] { impl_->Edit(); }); }
void Recordset::Update() { Proteger([&] { impl_->Update(); }); }
void Recordset::CancelUpdate() { Proteger([&] { impl_->CancelUpdate(); }); }
void Recordset::Delete() { Proteger([&] { impl_->Delete(); }); }
// Read straight from the implementation without an open check, as are Type, Updatable and NoMatch.
int Recordset::EditMode() const { return impl_->EditMode(); }
void Recordset::Close() { Proteger([&] { impl_->Close(); }); }

}  // namespace motor
