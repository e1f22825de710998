// A recordset: the rows of a table or of a SELECT, with navigation, field values as
// platform variants, key lookup through an index (table recordsets) and row editing
// (AddNew/Edit/Update), each Update being one transaction.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/motor/Tipos.h"
#include "plataforma/Valor.h"

namespace motor {

namespace interno {
class ImplRecordset;
}

class Recordset;

// One field of the current row (or of the row being edited).
class CampoRecordset {
 public:
  const std::string& Name() const;
  TipoCampo Type() const;
  // The value, Null for a null column; 3021 without a current row.
  plataforma::Variant Value() const;
  // Sets the value of the row being edited (after AddNew or Edit; 3020 otherwise).
  void Value(const plataforma::Variant& valor);

 private:
  friend class Recordset;
  CampoRecordset(std::shared_ptr<interno::ImplRecordset> rs, int posicao) : rs_(std::move(rs)), posicao_(posicao) {}
  // Shared, so that a field kept past its recordset reads as a closed object (3420).
  std::shared_ptr<interno::ImplRecordset> rs_;
  int posicao_;
};

class Recordset {
 public:
  explicit Recordset(std::shared_ptr<interno::ImplRecordset> impl);
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  TipoRecordset Type() const;
  bool Updatable() const;

  // The original engine's EOF and BOF (EOF is a macro of the C library, hence the
  // spelling). Both are True on an empty result.
  bool Eof() const;
  bool Bof() const;
  // Dynasets and snapshots: the rows visited so far (exact after MoveLast), as the
  // original engine counted them; table recordsets: the rows of the table.
  long RecordCount() const;

  void MoveFirst();
  void MoveNext();
  void MovePrevious();
  void MoveLast();

  int FieldsCount() const;
  CampoRecordset Fields(std::string_view nome);  // 3265 when missing
  CampoRecordset Fields(int posicao);            // 3265 out of range

  // Table recordsets only (3251 on others). Setting an index orders the rows by it and
  // moves to the first one; 3015 when the table has no index of that name.
  const std::string& Index() const;
  void Index(std::string_view nome);
  // Comparison "=", ">=", ">", "<=" or "<" and up to ten key parts (Null for a null
  // part). On a match the recordset stands on the first matching row in index order.
  void Seek(std::string_view comparacao, const std::vector<plataforma::Variant>& chave);
  bool NoMatch() const;

  void AddNew();
  void Edit();
  // Writes the row in one transaction: after a failure nothing of it is in the file
  // and the row stays in edit, as the original engine left it.
  void Update();
  void CancelUpdate();
  void Delete();
  // 0 none, 1 editing the current row, 2 adding a row.
  int EditMode() const;

  void Close();

 private:
  std::shared_ptr<interno::ImplRecordset> impl_;
};

}  // namespace motor
