// The engine's operations shared by Database and QueryDef: opening a recordset on a
// table name or a Jet SELECT, running a Jet statement, Access DDL, and the guard that
// puts every failure of a public operation in the error list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "db/motor/Conexao.h"
#include "db/motor/recordset/Recordset.h"
#include "db/motor/sql/Sintaxe.h"

namespace motor::interno {

std::unique_ptr<Recordset> AbrirRecordset(const std::shared_ptr<Conexao>& c, std::string_view origem,
                                          TipoRecordset tipo, int opcoes);
// Runs a Jet statement; returns the rows it touched.
long ExecutarJet(Conexao& c, std::string_view sql);
void ExecutarDdl(Conexao& c, const sql::Instrucao& i);
// The Access DDL word of a field type ("TEXT(50)", "YESNO", ...); a text of size 0 is 255.
std::string PalavraTipoJet(TipoCampo tipo, long tamanho);
// The SQLite text of a Jet statement ("" for DDL, which runs as several steps).
std::string Traduzir(Conexao& c, std::string_view sql);

// A connect string that names an ODBC source ("ODBC;..."), which this engine cannot reach.
bool EhConnectOdbc(std::string_view connect);

// A stored (non pass-through) query of that name, if any: its SQL.
bool ConsultaArmazenada(Conexao& c, std::string_view nome, std::string& sql, std::string& connect);

// Runs a public operation so that any failure leaves the engine's error list filled
// and leaves as a numbered failure (a failure of memory or of another kind becomes 3035
// or 3000-range failure instead of escaping as another exception type).
void Proteger(const std::function<void()>& operacao);
template <typename T>
T Proteger(const std::function<T()>& operacao) {
  T r{};
  Proteger(std::function<void()>([&] { r = operacao(); }));
  return r;
}

}  // namespace motor::interno
