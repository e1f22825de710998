/*
 * Reads record fields for the receipt so that no text can carry control characters to the printer,
 * and converts fields to text under their Null rules. Campo is the single reading point. LeitorDe
 * wraps Campo for routines that ask for a field by name, and Texto, TextoOuVazio and Aparado
 * convert what it returns.
 */
#include "app/comum/CamposRecibo.h"

#include "db/motor/recordset/Recordset.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

namespace recibo {
namespace {

// The C0 controls below 0x20, DEL, and the C1 range 0x80 to 0x9F.
bool Controle(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string SemControles(const std::string& s) {
  bool tem = false;
  // A byte scan avoids decoding text that needs no change. In UTF-8, 0xC2 is the lead byte of
  // every C1 control, so a text with no 0xC2, no C0 byte and no DEL is returned as it is.
  for (unsigned char b : s) tem = tem || b < 0x20 || b == 0x7F || b == 0xC2;
  if (!tem) return s;
  std::string r;
  r.reserve(s.size());
  for (char32_t c : plataforma::DecodificarUtf8(s)) r += Controle(c) ? std::string(" ") : plataforma::CodificarUtf8(c);
  return r;
}

}  // namespace

motor::Recordset& Aberto(const std::unique_ptr<motor::Recordset>& rs) {
  if (!rs) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  return *rs;
}

plataforma::Variant Campo(motor::Recordset& rs, std::string_view nome) {
  plataforma::Variant v = rs.Fields(nome).Value();
  if (const std::string* s = v.ComoString()) return plataforma::Variant(SemControles(*s));
  return v;
}

ModuloIntegrado::CampoDoRegistro LeitorDe(motor::Recordset& rs) {
  // The lambda holds a reference to `rs`, so the reader must not outlive the record set.
  return [&rs](const std::string& nome) { return Campo(rs, nome); };
}

std::string Texto(const plataforma::Variant& v) {
  if (v.IsNull()) plataforma::Lancar(plataforma::erro::UsoInvalidoDeNull);
  return plataforma::CStr(v);
}

std::string TextoOuVazio(const plataforma::Variant& v) { return v.IsNull() ? std::string() : plataforma::CStr(v); }

std::string Aparado(const plataforma::Variant& v) { return plataforma::Trim(TextoOuVazio(v)); }

}  // namespace recibo
