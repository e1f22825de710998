// Reading the quote's records for the receipt: field values whose texts cannot drive the
// printer (a control character stored in a name or a description prints as a blank),
// and the platform's rules for a field used as text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "output/Endereco.h"
#include "plataforma/Valor.h"

namespace motor {
class Recordset;
}

namespace recibo {

// The record set behind the pointer; error 91 when it was never opened.
motor::Recordset& Aberto(const std::unique_ptr<motor::Recordset>& rs);

// The field of the current row; in a text, every control character becomes a blank.
plataforma::Variant Campo(motor::Recordset& rs, std::string_view nome);
// The same reader for the routines that take a record by its field names.
ModuloIntegrado::CampoDoRegistro LeitorDe(motor::Recordset& rs);

// Present: the field holds a value (it is not Null), which may be an empty text.
inline bool Presente(const plataforma::Variant& v) { return !v.IsNull() && !v.IsEmpty(); }
// A Yes/No field; one left Null by another tool counts as No.
inline bool Verdadeiro(const plataforma::Variant& v) { return Presente(v) && plataforma::CBool(v); }
// The field as text; Null is error 94, as a text argument given no value.
std::string Texto(const plataforma::Variant& v);
// The field as text; Null gives "".
std::string TextoOuVazio(const plataforma::Variant& v);
// Trimmed text of a field, "" for Null.
std::string Aparado(const plataforma::Variant& v);

}  // namespace recibo
