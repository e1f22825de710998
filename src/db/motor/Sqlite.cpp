/*
 * Moves values between the engine's variants and SQLite: binding parameters, reading result
 * columns under an Access field type, and passing values into and out of SQL functions, where
 * SQLite subtypes mark dates, Currency and Booleans so one Jet function can hand another a typed
 * value. Values go in as the engine stores them (Booleans -1/0, dates as double serials, whole
 * Currency amounts as integers). They come back by the declared type, and a failed conversion
 * falls back to the column's text. TipoDeclarado maps a SQLite declared type back to an Access
 * type by keyword, and LerDataIso lets ISO date texts count as dates when read and converted.
 */
#include "db/motor/Sqlite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "db/motor/ErroDoSistema.h"
#include "db/motor/ErrosJet.h"
#include "db/motor/TextoSql.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

namespace motor::interno {

// The static makes sqlite3_config run only once per process, on the first open; its result is
// ignored because the open goes ahead either way.
int AbrirSqlite(const char* arquivo, sqlite3** db, int flags) {
  // Fails harmlessly (SQLITE_MISUSE) when something else has initialised SQLite first.
  static const int configurado = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)configurado;
  InstalarVfsQueAnotaFalhas();
  return sqlite3_open_v2(arquivo, db, flags, nullptr);
}

using plataforma::Variant;

void VincularTexto(sqlite3_stmt* st, int indice, std::string_view texto) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may point into a temporary that dies
  // before the statement steps; the explicit length keeps embedded NUL bytes.
  sqlite3_bind_text64(st, indice, texto.data(), texto.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The accessors are tried in order, and the first that yields a value decides the binding; a
// variant of no listed kind binds as NULL.
void Vincular(sqlite3_stmt* st, int indice, const Variant& v) {
  if (v.IsNull() || v.IsEmpty()) {
    sqlite3_bind_null(st, indice);
  } else if (auto b = v.ComoBoolean()) {
    // Boolean is tried first, so True binds as -1 and False as 0.
    sqlite3_bind_int(st, indice, *b ? -1 : 0);
  } else if (auto i = v.ComoInteger()) {
    sqlite3_bind_int(st, indice, *i);
  } else if (auto l = v.ComoLong()) {
    sqlite3_bind_int(st, indice, *l);
  } else if (auto d = v.ComoDouble()) {
    sqlite3_bind_double(st, indice, *d);
  } else if (auto m = v.ComoMoeda()) {
    // Currency is held in ten-thousandths: 12.0000 is 120000, which divides evenly and binds as
    // the integer 12; 12.5 is 125000, not a multiple of 10000, and binds as the double 12.5.
    if (m->Dezmilesimos() % 10000 == 0)
      sqlite3_bind_int64(st, indice, m->Dezmilesimos() / 10000);
    else
      sqlite3_bind_double(st, indice, m->ParaDouble());
  } else if (auto dt = v.ComoData()) {
    // A date binds as its serial number, so dates sort and compare as numbers.
    sqlite3_bind_double(st, indice, dt->valor);
  } else if (auto s = v.ComoString()) {
    VincularTexto(st, indice, *s);
  } else {
    sqlite3_bind_null(st, indice);
  }
}

// Accepts YYYY-MM-DD, optionally followed by a space or T, then HH:MM and an optional :SS. For
// example, "2020-12-25 14:30:00" gives a=2020, m=12, d=25, h=14, n=30, s=0. Any other shape
// returns false and leaves saida untouched.
bool LerDataIso(std::string_view t, double& saida) {
  int a, m, d, h = 0, n = 0, s = 0;
  if (t.size() < 10 || t[4] != '-' || t[7] != '-') return false;
  // Reads k decimal digits starting at i into v; false if the text ends early or a character is
  // not a digit.
  auto num = [&](size_t i, size_t k, int& v) {
    v = 0;
    for (size_t j = i; j < i + k; ++j) {
      if (j >= t.size() || !std::isdigit(static_cast<unsigned char>(t[j]))) return false;
      v = v * 10 + (t[j] - '0');
    }
    return true;
  };
  if (!num(0, 4, a) || !num(5, 2, m) || !num(8, 2, d)) return false;
  if (t.size() > 10) {
    // A time part needs at least 16 characters, through the minutes; seconds are read only when
    // position 16 is a colon.
    if ((t[10] != ' ' && t[10] != 'T') || t.size() < 16 || t[13] != ':') return false;
    if (!num(11, 2, h) || !num(14, 2, n)) return false;
    if (t.size() >= 19 && t[16] == ':' && !num(17, 2, s)) return false;
  }
  // Only coarse range checks happen here; a day such as 31 in a 30-day month is left to
  // MontarData, whose numbered failure becomes false.
  if (m < 1 || m > 12 || d < 1 || d > 31 || h > 23 || n > 59 || s > 59) return false;
  try {
    saida = plataforma::MontarData({a, m, d, h, n, s}).valor;
    return true;
  } catch (const plataforma::ErroNumerado&) {
    return false;
  }
}

// sqlite3_column_text is called before sqlite3_column_bytes so the count is that of the text form;
// the explicit length keeps embedded NUL bytes.
std::string TextoColuna(sqlite3_stmt* st, int c) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
  return p ? std::string(p, sqlite3_column_bytes(st, c)) : std::string();
}

namespace {

// SQLite integers are 64-bit; values in the 32-bit range become an int variant, larger ones a
// double, which is exact only up to 2^53.
Variant Inteiro64(sqlite3_int64 i) {
  if (i >= INT32_MIN && i <= INT32_MAX) return Variant(static_cast<int>(i));
  return Variant(static_cast<double>(i));
}

}  // namespace

Variant LerColuna(sqlite3_stmt* st, int c, TipoCampo tipo, bool conhecido) {
  const int classe = sqlite3_column_type(st, c);
  if (classe == SQLITE_NULL) return Variant::Null();
  // With no known type the storage class alone decides: integer, float, otherwise text, blobs
  // included.
  if (!conhecido) {
    switch (classe) {
      case SQLITE_INTEGER: return Inteiro64(sqlite3_column_int64(st, c));
      case SQLITE_FLOAT: return Variant(sqlite3_column_double(st, c));
      default: return Variant(TextoColuna(st, c));
    }
  }
  // A numbered failure from any platform conversion in the switch ends at the column's text below,
  // so a stored value that does not fit its declared type can still be read.
  try {
    switch (tipo) {
      case TipoCampo::Boolean:
        // Text in a Boolean column goes through CBool; a number is true when nonzero, so both -1
        // and 1 read as True.
        if (classe == SQLITE_TEXT) return Variant(plataforma::CBool(Variant(TextoColuna(st, c))));
        return Variant(sqlite3_column_double(st, c) != 0);
      case TipoCampo::Byte:
      case TipoCampo::Integer: {
        if (classe == SQLITE_INTEGER) {
          const auto i = sqlite3_column_int64(st, c);
          // Values that fit 16 bits become an Integer variant; wider ones, which SQLite lets such
          // a column hold, widen to Long or double instead of failing.
          if (i >= INT16_MIN && i <= INT16_MAX) return Variant::Inteiro(static_cast<int16_t>(i));
          return Inteiro64(i);
        }
        if (classe == SQLITE_FLOAT) return Variant(sqlite3_column_double(st, c));
        return Variant(TextoColuna(st, c));
      }
      case TipoCampo::Long:
        if (classe == SQLITE_INTEGER) return Inteiro64(sqlite3_column_int64(st, c));
        if (classe == SQLITE_FLOAT) return Variant(sqlite3_column_double(st, c));
        return Variant(TextoColuna(st, c));
      case TipoCampo::Currency:
        if (classe == SQLITE_INTEGER || classe == SQLITE_FLOAT) {
          const double d = sqlite3_column_double(st, c);
          // An amount outside Currency's range is kept as a plain double.
          try {
            return Variant(plataforma::Moeda::DeDouble(d));
          } catch (const plataforma::ErroNumerado&) {
            return Variant(d);
          }
        }
        return Variant(TextoColuna(st, c));
      case TipoCampo::Single:
      case TipoCampo::Double:
        if (classe == SQLITE_INTEGER || classe == SQLITE_FLOAT) return Variant(sqlite3_column_double(st, c));
        return Variant(TextoColuna(st, c));
      // A numeric date is a serial; a text date is accepted in ISO form, and any other text is
      // returned unchanged.
      case TipoCampo::Date: {
        if (classe == SQLITE_INTEGER || classe == SQLITE_FLOAT)
          return Variant(plataforma::Data{sqlite3_column_double(st, c)});
        std::string t = TextoColuna(st, c);
        double d;
        if (LerDataIso(t, d)) return Variant(plataforma::Data{d});
        return Variant(std::move(t));
      }
      case TipoCampo::Binary:
      case TipoCampo::LongBinary: {
        // A zero-length blob can give a null pointer; it reads as an empty string.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
        return Variant(std::string(p ? p : "", sqlite3_column_bytes(st, c)));
      }
      case TipoCampo::Text:
      case TipoCampo::Memo:
        return Variant(TextoColuna(st, c));
    }
  } catch (const plataforma::ErroNumerado&) {
  }
  return Variant(TextoColuna(st, c));
}

// The subtype is looked at only for numbers: a value marked by ResultarValor in another Jet
// function of the same statement comes back as a date, a Boolean or Currency.
Variant LerValor(sqlite3_value* v) {
  const int tipo = sqlite3_value_type(v);
  if (tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT) {
    switch (sqlite3_value_subtype(v)) {
      case kMarcaData: return Variant(plataforma::Data{sqlite3_value_double(v)});
      case kMarcaBooleano: return Variant(sqlite3_value_double(v) != 0);
      case kMarcaMoeda:
        // The integer that ResultarArmazenado writes for a whole amount is handed to
        // Moeda::DeInteiro.
        if (tipo == SQLITE_INTEGER) return Variant(plataforma::Moeda::DeInteiro(sqlite3_value_int64(v)));
        try {
          return Variant(plataforma::Moeda::DeDouble(sqlite3_value_double(v)));
        } catch (const plataforma::ErroNumerado&) {
        }
        // A fractional amount outside Currency's range drops through to the plain number below.
        break;
      default: break;
    }
  }
  switch (tipo) {
    case SQLITE_NULL: return Variant::Null();
    case SQLITE_INTEGER: return Inteiro64(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return Variant(sqlite3_value_double(v));
    default: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      return Variant(std::string(p ? p : "", sqlite3_value_bytes(v)));
    }
  }
}

// Same storage rules as Vincular, applied to a function's result; the returned mark lets
// ResultarValor tag the value, while a virtual table's column stays unmarked.
unsigned ResultarArmazenado(sqlite3_context* ctx, const Variant& v) {
  if (v.IsNull() || v.IsEmpty()) {
    sqlite3_result_null(ctx);
  } else if (auto b = v.ComoBoolean()) {
    sqlite3_result_int(ctx, *b ? -1 : 0);
    return kMarcaBooleano;
  } else if (auto i = v.ComoInteger()) {
    sqlite3_result_int(ctx, *i);
  } else if (auto l = v.ComoLong()) {
    sqlite3_result_int(ctx, *l);
  } else if (auto d = v.ComoDouble()) {
    sqlite3_result_double(ctx, *d);
  } else if (auto m = v.ComoMoeda()) {
    // Whole amounts as integers: exact however large, and stored as the column stores them.
    if (m->Dezmilesimos() % 10000 == 0)
      sqlite3_result_int64(ctx, m->Dezmilesimos() / 10000);
    else
      sqlite3_result_double(ctx, m->ParaDouble());
    return kMarcaMoeda;
  } else if (auto dt = v.ComoData()) {
    sqlite3_result_double(ctx, dt->valor);
    return kMarcaData;
  } else if (auto s = v.ComoString()) {
    sqlite3_result_text64(ctx, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } else {
    sqlite3_result_null(ctx);
  }
  return 0;
}

void ResultarValor(sqlite3_context* ctx, const Variant& v) {
  // A zero mark means the type carries none, so no subtype is set.
  if (const unsigned marca = ResultarArmazenado(ctx, v)) sqlite3_result_subtype(ctx, marca);
}

// An ISO text is read directly, without going through CDate; any other value is left to CDate.
plataforma::Data DataDeValor(const Variant& v) {
  if (auto s = v.ComoString()) {
    double d;
    if (LerDataIso(*s, d)) return plataforma::Data{d};
  }
  return plataforma::CDate(v);
}

// Each case uses the platform conversion, which throws its own numbered failure on unusable input.
Variant ConverterParaCampo(const Variant& v, TipoCampo tipo) {
  if (v.IsNull() || v.IsEmpty()) return Variant::Null();
  switch (tipo) {
    case TipoCampo::Boolean: return Variant(plataforma::CBool(v));
    case TipoCampo::Byte: {
      const auto i = plataforma::CInt(v);
      // Byte adds a range check, so 300 fails with overflow.
      if (i < 0 || i > 255) throw plataforma::ErroNumerado(plataforma::erro::Estouro);
      return Variant::Inteiro(i);
    }
    case TipoCampo::Integer: return Variant::Inteiro(plataforma::CInt(v));
    // CLng's result is narrowed to int for the variant.
    case TipoCampo::Long: return Variant(static_cast<int>(plataforma::CLng(v)));
    case TipoCampo::Currency: return Variant(plataforma::CCur(v));
    case TipoCampo::Single:
    case TipoCampo::Double: return Variant(plataforma::CDbl(v));
    case TipoCampo::Date: return Variant(DataDeValor(v));
    case TipoCampo::Text:
    case TipoCampo::Memo: return Variant(plataforma::CStr(v));
    case TipoCampo::Binary:
    case TipoCampo::LongBinary:
      // A string stays unchanged in a binary field, bytes and all; other values go through CStr.
      if (v.IsString()) return v;
      return Variant(plataforma::CStr(v));
  }
  return v;
}

// Keywords match as substrings of the upper-cased declaration, and the order of the tests decides.
// "SMALLINT" is caught before the INT test and becomes Integer, while "BIGINT" reaches that test
// and becomes Long. "VARCHAR(80)" is Text with tamanho 80.
TipoCampo TipoDeclarado(std::string_view declarado, long& tamanho, bool chavePrimariaInteira) {
  const std::string t = Maiusculas(declarado);
  tamanho = 0;
  auto tem = [&](const char* p) { return t.find(p) != std::string::npos; };
  if (tem("BOOL") || tem("BIT") || tem("YESNO") || tem("LOGICAL")) {
    tamanho = 1;
    return TipoCampo::Boolean;
  }
  if (tem("DATE") || tem("TIME")) {
    tamanho = 8;
    return TipoCampo::Date;
  }
  if (tem("MONEY") || tem("CURRENCY")) {
    tamanho = 8;
    return TipoCampo::Currency;
  }
  if (tem("MEMO") || tem("CLOB") || tem("LONGTEXT") || tem("NOTE")) return TipoCampo::Memo;
  if (tem("CHAR") || tem("TEXT") || tem("STRING")) {
    const size_t abre = t.find('(');
    // atol reads the digits after the first parenthesis; a missing or non-positive size becomes
    // 255.
    if (abre != std::string::npos) tamanho = std::atol(t.c_str() + abre + 1);
    if (tamanho <= 0) tamanho = 255;
    return TipoCampo::Text;
  }
  if (tem("BYTE") || tem("TINYINT")) {
    tamanho = 1;
    return TipoCampo::Byte;
  }
  if (tem("SMALLINT") || tem("SHORT")) {
    tamanho = 2;
    return TipoCampo::Integer;
  }
  // A column the caller flags as an integer primary key is Long even without a matching keyword.
  if (tem("INT") || tem("LONG") || tem("COUNTER") || chavePrimariaInteira) {
    tamanho = 4;
    return TipoCampo::Long;
  }
  if (tem("SINGLE")) {
    tamanho = 4;
    return TipoCampo::Single;
  }
  if (tem("REAL") || tem("FLOA") || tem("DOUB") || tem("NUM") || tem("DEC")) {
    tamanho = 8;
    return TipoCampo::Double;
  }
  if (tem("BLOB") || tem("BINARY") || tem("OLE")) return TipoCampo::LongBinary;
  // A column with no declared type is Memo; an unrecognised non-empty type is Text with tamanho 0.
  if (t.empty()) return TipoCampo::Memo;
  return TipoCampo::Text;
}

}  // namespace motor::interno
