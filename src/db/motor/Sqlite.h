// Thin RAII over the SQLite C API: connections and prepared statements, the binding of
// platform variants, and the reading of a column as a variant under an Access field type.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

#include "db/motor/Tipos.h"
#include "plataforma/Valor.h"

namespace motor::interno {

struct FecharSqlite {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizarSqlite {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using BancoSqlite = std::unique_ptr<sqlite3, FecharSqlite>;
using Stmt = std::unique_ptr<sqlite3_stmt, FinalizarSqlite>;

// sqlite3_open_v2 after the library's process-wide settings are made, once, before
// SQLite initialises: no memory statistics, which nothing here reads and which would
// otherwise take a global lock on every allocation.
int AbrirSqlite(const char* arquivo, sqlite3** db, int flags);

// Binds a value as the engine stores it: Booleans -1/0, dates and currency as numbers.
void Vincular(sqlite3_stmt* st, int indice, const plataforma::Variant& v);
void VincularTexto(sqlite3_stmt* st, int indice, std::string_view texto);

// A column of the current row read as a value of the Access type (numbers keep their
// storage class when the type is unknown: `conhecido` false).
plataforma::Variant LerColuna(sqlite3_stmt* st, int coluna, TipoCampo tipo, bool conhecido);
// A function's argument by its storage class, or by the type its mark gives (a date,
// Currency or a truth value given by another Jet function).
plataforma::Variant LerValor(sqlite3_value* v);
// The column's text as stored ("" for NULL; embedded NUL bytes kept).
std::string TextoColuna(sqlite3_stmt* st, int coluna);
// A function's result: dates, Currency and Booleans as numbers marked with their type
// (SQLite's subtype), which only the functions of the same statement see.
void ResultarValor(sqlite3_context* ctx, const plataforma::Variant& v);
constexpr unsigned kMarcaData = 'D', kMarcaMoeda = 'C', kMarcaBooleano = 'B';
// The value as a column stores it, unmarked (a virtual table's column); answers the mark
// its type would carry, 0 for none.
unsigned ResultarArmazenado(sqlite3_context* ctx, const plataforma::Variant& v);

// The value converted to what a field of the Access type keeps (text fields: CStr;
// numbers: the platform's conversions; dates: CDate). Null and Empty stay Null.
plataforma::Variant ConverterParaCampo(const plataforma::Variant& v, TipoCampo tipo);

// Reads an ISO-8601 date text ("2020-12-25", "2020-12-25 14:30:00", "...T14:30").
bool LerDataIso(std::string_view texto, double& saida);
// A date from a value: an ISO-8601 text first, then the platform's CDate.
plataforma::Data DataDeValor(const plataforma::Variant& v);

// The Access type a declared SQLite column type stands for, with its size for texts.
TipoCampo TipoDeclarado(std::string_view declarado, long& tamanho, bool chavePrimariaInteira);

}  // namespace motor::interno
