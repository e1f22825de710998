// The Jet functions as SQLite functions, computed with the platform's conversions,
// text helpers and Format, so that a query gives what the original engine gave.
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/motor/Conexao.h"
#include "db/motor/ErrosJet.h"
#include "plataforma/Formato.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace motor::interno {
namespace {

using plataforma::Variant;
using Args = std::vector<Variant>;
using Corpo = std::function<Variant(const Args&)>;

// Data handed to SQLite with each scalar function; Chamar finds it through sqlite3_user_data.
struct Funcao {
  // Receives in erroFuncao the error of the last failing call.
  Conexao* conexao;
  Corpo corpo;
  bool nuloDaNulo;  // any Null argument gives Null without calling the body
};

// Dates, Currency and truth values travel between the functions marked with their type
// (see ResultarValor), so every function reads and may give such marks.
#ifdef SQLITE_RESULT_SUBTYPE
constexpr int kMarcas = SQLITE_SUBTYPE | SQLITE_RESULT_SUBTYPE;
#else
// Without SQLITE_RESULT_SUBTYPE in the SQLite headers, only the reading flag is set.
constexpr int kMarcas = SQLITE_SUBTYPE;
#endif

// Runs one scalar call: reads each argument into a Variant, runs the body and hands its Variant
// back through ResultarValor. With nuloDaNulo, reading stops at the first Null argument, so the
// arguments after it are not read. A platform error is kept on the connection and fails the
// statement with its description; any other std::exception is kept as ChamadaInvalida with its
// message. The ErroNumerado case is caught first so that it keeps its own number.
void Chamar(sqlite3_context* ctx, int n, sqlite3_value** v) {
  auto* f = static_cast<Funcao*>(sqlite3_user_data(ctx));
  try {
    Args args;
    args.reserve(n);
    for (int i = 0; i < n; ++i) {
      args.push_back(LerValor(v[i]));
      if (f->nuloDaNulo && args.back().IsNull()) {
        sqlite3_result_null(ctx);
        return;
      }
    }
    ResultarValor(ctx, f->corpo(args));
  } catch (const plataforma::ErroNumerado& e) {
    f->conexao->erroFuncao = e;
    sqlite3_result_error(ctx, e.Descricao().c_str(), -1);
  } catch (const std::exception& e) {
    f->conexao->erroFuncao = plataforma::ErroNumerado(plataforma::erro::ChamadaInvalida, e.what());
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

// The default is a deterministic function that gives Null for any Null argument; functions whose
// result can change between calls pass deterministica false.
void Registrar(sqlite3* db, Conexao* c, const char* nome, int n, Corpo corpo, bool nuloDaNulo = true,
               bool deterministica = true) {
  // SQLite owns the function's data from here and hands it back to the destructor.
  auto f = std::make_unique<Funcao>(Funcao{c, std::move(corpo), nuloDaNulo});
  // The subtype flags let values marked by ResultarValor reach the next function with their marks.
  sqlite3_create_function_v2(db, nome, n, SQLITE_UTF8 | kMarcas | (deterministica ? SQLITE_DETERMINISTIC : 0), f.release(),
                             Chamar, nullptr, nullptr,
                             [](void* p) { std::unique_ptr<Funcao> dono(static_cast<Funcao*>(p)); });
}

// Converts with the platform's CStr, so numbers, dates and truth values take the platform's text
// form.
std::string Texto(const Variant& v) { return plataforma::CStr(v); }

// A pattern that shows parts of a date (d, m, y, h, n, s, w, q) and no digit
// placeholders: Format reads a number given to it as a date, as the original did when
// a date column arrived as its number.
bool PadraoDeData(std::string_view p) {
  // The named formats are matched on the whole pattern. Examples: "dd/mm/yyyy" is a date pattern;
  // "0.00" and "#,##0" are not, because any 0 or # (quoted or not) rules the pattern out;
  // "\"Day\"" is not, because letters inside double quotes are skipped.
  std::string u = plataforma::UCase(p);
  static const char* kNomeados[] = {"GENERAL DATE", "LONG DATE", "MEDIUM DATE", "SHORT DATE",
                                    "LONG TIME", "MEDIUM TIME", "SHORT TIME"};
  for (auto n : kNomeados)
    if (u == n) return true;
  if (u.find_first_of("0#") != std::string::npos) return false;
  bool dentroAspas = false;
  for (char c : u) {
    if (c == '"') dentroAspas = !dentroAspas;
    if (!dentroAspas && std::string_view("DMYHNSWQ").find(c) != std::string_view::npos) return true;
  }
  return false;
}

// With one argument, the value's text, and Null as an empty text. Registered with nuloDaNulo
// false, so a Null value still reaches Format with its pattern, and a Null pattern is used as an
// empty one.
Variant Formatar(const Args& a) {
  if (a.size() == 1) return Variant(a[0].IsNull() ? std::string() : Texto(a[0]));
  const std::string padrao = a[1].IsNull() ? std::string() : Texto(a[1]);
  Variant valor = a[0];
  // A number shown with a date pattern is first turned into a date, so Format(2.5, "hh:nn") reads
  // 2.5 as a date and time.
  if ((valor.ComoDouble() || valor.ComoLong()) && PadraoDeData(padrao)) valor = Variant(plataforma::CDate(valor));
  else if (auto s = valor.ComoString(); s && PadraoDeData(padrao)) {
    double d;
    // A text in ISO form is read as a date first; other text becomes a date only when IsDate
    // accepts it, and stays a text otherwise.
    if (LerDataIso(*s, d)) valor = Variant(plataforma::Data{d});
    else if (plataforma::IsDate(valor)) valor = Variant(plataforma::CDate(valor));
  }
  return Variant(plataforma::Format(valor, padrao));
}

// Jet's LIKE: * ? # [list] [!list], without letter case.
bool Como(const std::u32string& t, const std::u32string& p) {
  size_t ti = 0, pi = 0, estrelaP = std::u32string::npos, estrelaT = 0;
  // Tests one pattern element against character c and moves pj past the element, whether or not it
  // matched.
  auto casa = [&](size_t& pj, char32_t c) -> bool {
    const char32_t x = p[pj];
    if (x == U'?') { ++pj; return true; }
    if (x == U'#') { ++pj; return c >= U'0' && c <= U'9'; }
    if (x == U'[') {
      size_t k = pj + 1;
      bool negado = false;
      if (k < p.size() && p[k] == U'!') { negado = true; ++k; }
      bool achou = false;
      const size_t inicio = k;
      // A "]" right after "[" or "[!" belongs to the list, so "[]]" matches "]".
      while (k < p.size() && (p[k] != U']' || k == inicio)) {
        // "a-z" is a range only when its upper end is not the closing "]"; "[a-]" holds "a" and
        // "-".
        if (k + 2 < p.size() && p[k + 1] == U'-' && p[k + 2] != U']') {
          if (c >= p[k] && c <= p[k + 2]) achou = true;
          k += 3;
        } else {
          if (c == p[k]) achou = true;
          ++k;
        }
      }
      // An unclosed list runs to the end of the pattern.
      pj = k < p.size() ? k + 1 : k;
      return achou != negado;
    }
    ++pj;
    return x == c;
  };
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == U'*') {
      estrelaP = pi++;
      estrelaT = ti;
      continue;
    }
    size_t pj = pi;
    if (pi < p.size() && casa(pj, t[ti])) {
      pi = pj;
      ++ti;
      continue;
    }
    if (estrelaP == std::u32string::npos) return false;
    pi = estrelaP + 1;
    ti = ++estrelaT;
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

// Maps an interval name to its index: yyyy 0, q 1, m 2, y 3, d 4, w 5, ww 6, h 7, n 8, s 9,
// upper-cased first so "YyYy" is accepted. Any other name fails with ChamadaInvalida.
int Intervalo(const std::string& i) {
  const std::string u = plataforma::UCase(i);
  static const char* kNomes[] = {"YYYY", "Q", "M", "Y", "D", "W", "WW", "H", "N", "S"};
  for (int k = 0; k < 10; ++k)
    if (u == kNomes[k]) return k;
  throw plataforma::ErroNumerado(plataforma::erro::ChamadaInvalida);
}

double DiaInteiro(double d) { return std::floor(d); }

// Counts boundaries crossed from the second argument to the third, so the result is negative when
// the second date is later. Years, quarters and months come from the calendar parts alone: 31 Dec
// to 1 Jan gives one year, one quarter and one month.
Variant DiferencaDatas(const Args& a) {
  const int intervalo = Intervalo(Texto(a[0]));
  const plataforma::Data d1 = DataDeValor(a[1]), d2 = DataDeValor(a[2]);
  const auto p1 = plataforma::DecomporData(d1), p2 = plataforma::DecomporData(d2);
  // Whole seconds since day 0: the day part by floor and the time fraction, taken by its absolute
  // value, rounded to a second. Example: 1.5 gives 86400 + 43200 = 129600.
  auto segundos = [](const plataforma::Data& d) {
    const double dia = std::floor(d.valor);
    const double fracao = std::fabs(d.valor - std::trunc(d.valor));
    return dia * 86400.0 + std::round(fracao * 86400.0);
  };
  switch (intervalo) {
    case 0: return Variant(p2.ano - p1.ano);
    case 1: return Variant((p2.ano - p1.ano) * 4 + (p2.mes - 1) / 3 - (p1.mes - 1) / 3);
    case 2: return Variant((p2.ano - p1.ano) * 12 + p2.mes - p1.mes);
    case 3:
    case 4: return Variant(static_cast<long>(DiaInteiro(d2.valor) - DiaInteiro(d1.valor)));
    // Whole weeks of seven days; the cast truncates toward zero, so 13 days give 1 and -13 give
    // -1.
    case 5: return Variant(static_cast<long>((DiaInteiro(d2.valor) - DiaInteiro(d1.valor)) / 7));
    case 6: {
      // Sundays crossed.
      const double s1 = DiaInteiro(d1.valor) - (plataforma::Weekday(d1) - 1);
      const double s2 = DiaInteiro(d2.valor) - (plataforma::Weekday(d2) - 1);
      return Variant(static_cast<long>((s2 - s1) / 7));
    }
    case 7: return Variant(static_cast<long>(std::floor(segundos(d2) / 3600) - std::floor(segundos(d1) / 3600)));
    case 8: return Variant(static_cast<long>(std::floor(segundos(d2) / 60) - std::floor(segundos(d1) / 60)));
    default: return Variant(static_cast<double>(segundos(d2) - segundos(d1)));
  }
}

// The amount is truncated toward zero with Fix before use, so 1.9 months adds one month.
Variant SomarData(const Args& a) {
  const int intervalo = Intervalo(Texto(a[0]));
  const double n = plataforma::Fix(plataforma::CDbl(a[1]));
  const plataforma::Data d = DataDeValor(a[2]);
  // Adds m months by counting months from year 0, then lowers the day until it exists in the
  // target month: 31 January plus one month gives 29 February in a leap year, else 28. The time of
  // day is kept, added on the side of the base's sign.
  auto meses = [&](long m) {
    auto p = plataforma::DecomporData(d);
    long total = p.ano * 12L + (p.mes - 1) + m;
    const int ano = static_cast<int>(total / 12), mes = static_cast<int>(total % 12) + 1;
    int dia = p.dia;
    while (dia > 28 && plataforma::Day(plataforma::DateSerial(ano, mes, dia)) != dia) --dia;
    const double base = plataforma::DateSerial(ano, mes, dia).valor;
    const double fracao = std::fabs(d.valor - std::trunc(d.valor));
    return Variant(plataforma::Data{base >= 0 ? base + fracao : base - fracao});
  };
  switch (intervalo) {
    case 0: return meses(static_cast<long>(n) * 12);
    case 1: return meses(static_cast<long>(n) * 3);
    case 2: return meses(static_cast<long>(n));
    case 3:
    case 4:
    // Day of year, day and weekday intervals all add whole days.
    case 5: return Variant(plataforma::Data{d.valor + n});
    case 6: return Variant(plataforma::Data{d.valor + 7 * n});
    case 7: return Variant(plataforma::Data{d.valor + n / 24});
    case 8: return Variant(plataforma::Data{d.valor + n / 1440});
    default: return Variant(plataforma::Data{d.valor + n / 86400});
  }
}

// Gives one part of the date; the interval indices are those of Intervalo.
Variant ParteData(const Args& a) {
  const int intervalo = Intervalo(Texto(a[0]));
  const plataforma::Data d = DataDeValor(a[1]);
  const auto p = plataforma::DecomporData(d);
  switch (intervalo) {
    case 0: return Variant(p.ano);
    case 1: return Variant((p.mes - 1) / 3 + 1);
    case 2: return Variant(p.mes);
    // Day of the year: 1 January gives 1.
    case 3: return Variant(static_cast<long>(DiaInteiro(d.valor) - plataforma::DateSerial(p.ano, 1, 1).valor) + 1);
    case 4: return Variant(p.dia);
    case 5: return Variant(plataforma::Weekday(d));
    case 6: {
      const double primeiro = plataforma::DateSerial(p.ano, 1, 1).valor;
      const int semanaPrimeiro = plataforma::Weekday(plataforma::Data{primeiro});
      // Week of the year counted from the week holding 1 January. Example: if 1 January has
      // Weekday 7, it is in week 1 and 2 January is in week 2, as (1 + 7 - 1) / 7 + 1 = 2.
      return Variant(static_cast<long>((DiaInteiro(d.valor) - primeiro + semanaPrimeiro - 1) / 7) + 1);
    }
    case 7: return Variant(p.hora);
    case 8: return Variant(p.minuto);
    default: return Variant(p.segundo);
  }
}

// Rounds halves to the even neighbour, as the platform's Round does.
double ArredondarPar(double x, int casas) {
  // The half is judged on x times 10^casas, itself a rounded double: 2.5 gives 2 and 3.5 gives 4.
  const double f = std::pow(10.0, casas);
  const double v = x * f;
  // The default rounding mode (to nearest, halves to even) is never changed.
  return std::nearbyint(v) / f;
}

// State of jet_first and jet_last; SQLite zeroes it when it is first made, so tem starts false and
// valor null.
struct Acumulado {
  sqlite3_value* valor;
  bool tem;
};

// Keeps a copy of the first row's value, Null included, and ignores every later row.
void PassoPrimeiro(sqlite3_context* ctx, int, sqlite3_value** v) {
  auto* a = static_cast<Acumulado*>(sqlite3_aggregate_context(ctx, sizeof(Acumulado)));
  if (!a || a->tem) return;
  a->valor = sqlite3_value_dup(v[0]);
  a->tem = true;
}

// Replaces the kept copy at every row, so the last row's value remains.
void PassoUltimo(sqlite3_context* ctx, int, sqlite3_value** v) {
  auto* a = static_cast<Acumulado*>(sqlite3_aggregate_context(ctx, sizeof(Acumulado)));
  if (!a) return;
  sqlite3_value_free(a->valor);
  a->valor = sqlite3_value_dup(v[0]);
  a->tem = true;
}

// With a size of 0 no state is made; it is null when no row was stepped, and the result is Null.
void FinalAcumulado(sqlite3_context* ctx) {
  auto* a = static_cast<Acumulado*>(sqlite3_aggregate_context(ctx, 0));
  if (!a || !a->tem || !a->valor) {
    sqlite3_result_null(ctx);
  } else {
    // The result is set before the kept copy is freed just below.
    sqlite3_result_value(ctx, a->valor);
  }
  if (a) sqlite3_value_free(a->valor);
}

// SUM and AVG of Currency: ten-thousandths added exactly, as Jet adds them.
struct SomaMoeda {
  // Sum in ten-thousandths of the unit; 128 bits hold sums of many rows near the Currency limits.
  __int128 soma;
  // Rows counted, Null rows left out.
  int64_t quantos;
};

// Fails the statement from a function registered with its connection as user data.
void FalharComando(sqlite3_context* ctx, const plataforma::ErroNumerado& e) {
  // Only for functions registered with a Conexao as their user data, as jet_cabe and the two
  // Currency aggregates are.
  static_cast<Conexao*>(sqlite3_user_data(ctx))->erroFuncao = e;
  sqlite3_result_error(ctx, e.Descricao().c_str(), -1);
}

// Adds one row to the sum shared by jet_soma_moeda and jet_media_moeda. Null rows change nothing
// and are not counted.
void PassoSomaMoeda(sqlite3_context* ctx, int, sqlite3_value** v) {
  // SQLite aligns an aggregate's memory for 8 bytes, less than the 128-bit sum needs:
  // the state is copied in and out.
  void* memoria = sqlite3_aggregate_context(ctx, sizeof(SomaMoeda));
  if (!memoria) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  SomaMoeda a;
  // On the first row SQLite's zeroed memory gives a sum and count of 0.
  std::memcpy(&a, memoria, sizeof a);
  try {
    switch (sqlite3_value_type(v[0])) {
      case SQLITE_NULL: return;
      // Integers are whole units: 3 adds 30000.
      case SQLITE_INTEGER: a.soma += static_cast<__int128>(sqlite3_value_int64(v[0])) * 10000; break;
      case SQLITE_FLOAT: a.soma += plataforma::Moeda::DeDouble(sqlite3_value_double(v[0])).Dezmilesimos(); break;
      // Text and other values go through CCur, which fails the statement when they do not convert.
      default: a.soma += plataforma::CCur(LerValor(v[0])).Dezmilesimos(); break;
    }
    ++a.quantos;
    // The state is written back only after a row was added, so a failing row leaves it as it was.
    std::memcpy(memoria, &a, sizeof a);
  } catch (const plataforma::ErroNumerado& e) {
    FalharComando(ctx, e);
  }
}

// Gives the sum, or with media the average, as Currency; no counted rows gives Null.
void FinalMoeda(sqlite3_context* ctx, bool media) {
  void* memoria = sqlite3_aggregate_context(ctx, 0);
  SomaMoeda a{};
  if (memoria) std::memcpy(&a, memoria, sizeof a);
  if (!memoria || a.quantos == 0) {
    sqlite3_result_null(ctx);
    return;
  }
  __int128 v = a.soma;
  if (media) {
    // Halves to the even neighbour, as Currency rounds.
    const __int128 q = v / a.quantos, r = v % a.quantos;
    const __int128 dobro = 2 * (r < 0 ? -r : r);
    v = q;
    if (dobro > a.quantos || (dobro == a.quantos && q % 2 != 0)) v += a.soma < 0 ? -1 : 1;
  }
  // A result outside Currency's 64-bit range fails with Estouro.
  if (v > INT64_MAX || v < INT64_MIN) {
    FalharComando(ctx, plataforma::ErroNumerado(plataforma::erro::Estouro));
    return;
  }
  ResultarValor(ctx, plataforma::Variant(plataforma::Moeda::DeDezmilesimos(static_cast<int64_t>(v))));
}

// jet_cabe(value, size): the value unchanged when its text (a number as the text column
// would keep it) has at most `size` characters; else the statement fails with 3163, as a
// text field too small for the data fails in Jet.
void CaberNoCampo(sqlite3_context* ctx, int, sqlite3_value** v) {
  // Null and blob values are passed on unchecked.
  const int tipo = sqlite3_value_type(v[0]);
  if (tipo == SQLITE_TEXT || tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT) {
    // Read from a copy: reading a number as text would change the value handed on.
    sqlite3_value* copia = sqlite3_value_dup(v[0]);
    if (!copia) {
      sqlite3_result_error_nomem(ctx);
      return;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(copia));
    const std::string_view texto(p ? p : "", p ? static_cast<size_t>(sqlite3_value_bytes(copia)) : 0);
    // Len counts characters, not bytes. Example: 12345 with size 4 gives "12345", five characters,
    // and fails.
    const long caracteres = static_cast<long>(plataforma::Len(texto));
    sqlite3_value_free(copia);
    if (caracteres > sqlite3_value_int64(v[1])) {
      FalharComando(ctx, ErroJet(jet::CampoPequeno));
      return;
    }
  }
  sqlite3_result_value(ctx, v[0]);
}

// The length asked of SPACE and STRING: a text longer than SQLite keeps is refused
// before it is built.
long Comprimento(long n) {
  // Limit of 100,000,000 characters; only the upper side is checked.
  constexpr long kMaximo = 100L * 1000 * 1000;
  if (n > kMaximo) throw plataforma::ErroNumerado(plataforma::erro::Estouro);
  return n;
}

// True when the Variant holds a number type; a text of digits is not numeric here.
bool EhNumerico(const Variant& v) { return v.ComoLong() || v.ComoDouble() || v.ComoInteger(); }

}  // namespace

// Registers every jet_ function on db, with c as the connection that takes their errors. R
// captures db and c by reference and is used only during this call.
void RegistrarFuncoesJet(sqlite3* db, Conexao* c) {
  using namespace plataforma;
  auto R = [&](const char* nome, int n, Corpo corpo, bool nuloDaNulo = true, bool det = true) {
    Registrar(db, c, nome, n, std::move(corpo), nuloDaNulo, det);
  };
  // Operators.
  R("jet_concat", 2, [](const Args& a) {
    // A Null side is taken as empty text; only two Nulls give Null.
    if (a[0].IsNull() && a[1].IsNull()) return Variant::Null();
    return Variant((a[0].IsNull() ? std::string() : Texto(a[0])) + (a[1].IsNull() ? std::string() : Texto(a[1])));
  }, false);
  // A text holding a number, as a number (for comparisons with a number); anything else
  // unchanged.
  R("jet_anum", 1, [](const Args& a) {
    // "12" becomes 12.0; a text that is not numeric, like "12a", is returned as it is.
    if (a[0].IsString() && IsNumeric(a[0])) return Variant(CDbl(a[0]));
    return a[0];
  });
  // Not deterministic, so SQLite reads the connection's counter at each call.
  R("jet_identidade", 0, [c](const Args&) { return Variant(static_cast<long>(c->identidade)); }, false, false);
  R("jet_soma", 2, [](const Args& a) {
    // Two texts are joined; two integers are added as doubles, so a sum over the long range does
    // not wrap.
    if (a[0].IsString() && a[1].IsString()) return Variant(*a[0].ComoString() + *a[1].ComoString());
    if (auto x = a[0].ComoLong(), y = a[1].ComoLong(); x && y) return Variant(static_cast<double>(*x) + *y);
    return Variant(CDbl(a[0]) + CDbl(a[1]));
  });
  R("jet_divint", 2, [](const Args& a) {
    const long d = CLng(a[1]);
    if (d == 0) throw ErroNumerado(erro::DivisaoPorZero);
    return Variant(static_cast<long>(CLng(a[0]) / d));
  });
  R("jet_mod", 2, [](const Args& a) {
    const long d = CLng(a[1]);
    if (d == 0) throw ErroNumerado(erro::DivisaoPorZero);
    // The remainder takes the sign of the dividend: -7 Mod 2 gives -1.
    return Variant(static_cast<long>(CLng(a[0]) % d));
  });
  // Currency arithmetic, exact in ten-thousandths; * rounds to four places, halves even.
  R("jet_moeda_soma", 2, [](const Args& a) { return Variant(CCur(a[0]) + CCur(a[1])); });
  R("jet_moeda_sub", 2, [](const Args& a) { return Variant(CCur(a[0]) - CCur(a[1])); });
  R("jet_moeda_mult", 2, [](const Args& a) { return Variant(CCur(a[0]) * CCur(a[1])); });
  // A value the statement knows the type of (a column, a #date#, a comparison), given that
  // type for the function that receives it: 'D' date, 'C' Currency, 'B' truth value. A
  // value that does not convert goes on as it is.
  R("jet_tipado", 2, [](const Args& a) {
    // A conversion failure is swallowed and the value goes on unmarked.
    const std::string marca = Texto(a[1]);
    try {
      if (marca == "D") return Variant(DataDeValor(a[0]));
      if (marca == "C") return Variant(CCur(a[0]));
      if (marca == "B") return Variant(CBool(a[0]));
    } catch (const ErroNumerado&) {
    }
    return a[0];
  });
  R("jet_pot", 2, [](const Args& a) { return Variant(std::pow(CDbl(a[0]), CDbl(a[1]))); });
  R("jet_like", 2, [](const Args& a) {
    // Both sides are decoded to code points, so each ? matches one character, not one byte.
    return Variant(Como(DecodificarUtf8(UCase(Texto(a[0]))), DecodificarUtf8(UCase(Texto(a[1])))) ? 1 : 0);
  });
  // Conversions.
  R("jet_cdbl", 1, [](const Args& a) { return Variant(CDbl(a[0])); });
  R("jet_cdate", 1, [](const Args& a) { return Variant(DataDeValor(a[0])); });
  R("jet_clng", 1, [](const Args& a) { return Variant(static_cast<int>(CLng(a[0]))); });
  R("jet_cint", 1, [](const Args& a) { return Variant::Inteiro(CInt(a[0])); });
  // Values outside 0 to 255 fail with Estouro after the conversion to integer.
  R("jet_cbyte", 1, [](const Args& a) {
    const int i = CInt(a[0]);
    if (i < 0 || i > 255) throw ErroNumerado(erro::Estouro);
    return Variant(i);
  });
  R("jet_cstr", 1, [](const Args& a) { return Variant(Texto(a[0])); });
  R("jet_ccur", 1, [](const Args& a) { return Variant(CCur(a[0])); });
  R("jet_cbool", 1, [](const Args& a) { return Variant(CBool(a[0])); });
  R("jet_cvar", 1, [](const Args& a) { return a[0]; });
  // Two registrations, for one and two arguments, share Formatar.
  R("jet_format", 1, Formatar, false);
  R("jet_format", 2, Formatar, false);
  // Text.
  R("jet_mid", 2, [](const Args& a) { return Variant(Mid(Texto(a[0]), CLng(a[1]))); });
  R("jet_mid", 3, [](const Args& a) { return Variant(Mid(Texto(a[0]), CLng(a[1]), CLng(a[2]))); });
  R("jet_left", 2, [](const Args& a) { return Variant(Left(Texto(a[0]), CLng(a[1]))); });
  R("jet_right", 2, [](const Args& a) { return Variant(Right(Texto(a[0]), CLng(a[1]))); });
  R("jet_len", 1, [](const Args& a) { return Variant(static_cast<int>(Len(Texto(a[0])))); });
  // Compares upper-cased copies, so the search ignores letter case.
  R("jet_instr", 2, [](const Args& a) { return Variant(static_cast<int>(InStr(UCase(Texto(a[0])), UCase(Texto(a[1]))))); });
  R("jet_instr", 3, [](const Args& a) {
    return Variant(static_cast<int>(InStr(CLng(a[0]), UCase(Texto(a[1])), UCase(Texto(a[2])))));
  });
  R("jet_instr", 4, [](const Args& a) {
    // A compare mode of 0 compares the texts as they are; any other mode upper-cases both.
    const bool binario = CLng(a[3]) == 0;
    auto f = [&](const Variant& v) { return binario ? Texto(v) : UCase(Texto(v)); };
    return Variant(static_cast<int>(InStr(CLng(a[0]), f(a[1]), f(a[2]))));
  });
  R("jet_ucase", 1, [](const Args& a) { return Variant(UCase(Texto(a[0]))); });
  R("jet_lcase", 1, [](const Args& a) { return Variant(LCase(Texto(a[0]))); });
  R("jet_trim", 1, [](const Args& a) { return Variant(Trim(Texto(a[0]))); });
  R("jet_ltrim", 1, [](const Args& a) { return Variant(LTrim(Texto(a[0]))); });
  R("jet_rtrim", 1, [](const Args& a) { return Variant(RTrim(Texto(a[0]))); });
  R("jet_val", 1, [](const Args& a) { return Variant(Val(Texto(a[0]))); });
  R("jet_int", 1, [](const Args& a) {
    // An integer is returned unchanged, keeping its type.
    if (a[0].ComoLong()) return a[0];
    return Variant(Int(CDbl(a[0])));
  });
  R("jet_fix", 1, [](const Args& a) {
    if (a[0].ComoLong()) return a[0];
    return Variant(Fix(CDbl(a[0])));
  });
  R("jet_asc", 1, [](const Args& a) { return Variant(Asc(Texto(a[0]))); });
  R("jet_chr", 1, [](const Args& a) { return Variant(Chr(CLng(a[0]))); });
  R("jet_space", 1, [](const Args& a) { return Variant(Space(Comprimento(CLng(a[0])))); });
  R("jet_string", 2, [](const Args& a) {
    const std::string c = EhNumerico(a[1]) ? Chr(CLng(a[1])) : Texto(a[1]);
    return Variant(Repetir(Comprimento(CLng(a[0])), c));
  });
  R("jet_replace", 3, [](const Args& a) { return Variant(Replace(Texto(a[0]), Texto(a[1]), Texto(a[2]))); });
  R("jet_str", 1, [](const Args& a) {
    // The number's text has any comma turned into a dot, and a non-negative number gets a leading
    // blank for its sign: 3.5 gives " 3.5".
    std::string s = Texto(Variant(CDbl(a[0])));
    for (char& ch : s)
      if (ch == ',') ch = '.';
    return Variant(CDbl(a[0]) >= 0 ? " " + s : s);
  });
  // Numbers.
  R("jet_abs", 1, [](const Args& a) { return Variant(std::fabs(CDbl(a[0]))); });
  R("jet_sgn", 1, [](const Args& a) {
    const double d = CDbl(a[0]);
    // Compares as a double, so any value above zero, however small, gives 1.
    return Variant(d > 0 ? 1 : (d < 0 ? -1 : 0));
  });
  R("jet_sqr", 1, [](const Args& a) {
    const double d = CDbl(a[0]);
    // Negative numbers fail with ChamadaInvalida.
    if (d < 0) throw ErroNumerado(erro::ChamadaInvalida);
    return Variant(std::sqrt(d));
  });
  R("jet_round", 1, [](const Args& a) { return Variant(ArredondarPar(CDbl(a[0]), 0)); });
  R("jet_round", 2, [](const Args& a) { return Variant(ArredondarPar(CDbl(a[0]), CInt(a[1]))); });
  // Dates.
  R("jet_now", 0, [](const Args&) { return Variant(Now()); }, true, false);
  R("jet_date", 0, [](const Args&) { return Variant(Date()); }, true, false);
  R("jet_time", 0, [](const Args&) {
    const double n = Now().valor;
    // Keeps only the time of day.
    return Variant(Data{std::fabs(n - std::trunc(n))});
  }, true, false);
  R("jet_year", 1, [](const Args& a) { return Variant(Year(DataDeValor(a[0]))); });
  R("jet_month", 1, [](const Args& a) { return Variant(Month(DataDeValor(a[0]))); });
  R("jet_day", 1, [](const Args& a) { return Variant(Day(DataDeValor(a[0]))); });
  R("jet_hour", 1, [](const Args& a) { return Variant(Hour(DataDeValor(a[0]))); });
  R("jet_minute", 1, [](const Args& a) { return Variant(Minute(DataDeValor(a[0]))); });
  R("jet_second", 1, [](const Args& a) { return Variant(Second(DataDeValor(a[0]))); });
  R("jet_weekday", 1, [](const Args& a) { return Variant(Weekday(DataDeValor(a[0]))); });
  R("jet_weekday", 2, [](const Args& a) {
    // A first day of 0 is taken as 1. Example: Weekday 1 with first day 2 gives (1 - 2 + 7) % 7 +
    // 1 = 7.
    const int primeiro = CInt(a[1]) == 0 ? 1 : CInt(a[1]);
    return Variant((Weekday(DataDeValor(a[0])) - primeiro + 7) % 7 + 1);
  });
  R("jet_dateserial", 3, [](const Args& a) { return Variant(DateSerial(CInt(a[0]), CInt(a[1]), CInt(a[2]))); });
  R("jet_timeserial", 3, [](const Args& a) { return Variant(TimeSerial(CInt(a[0]), CInt(a[1]), CInt(a[2]))); });
  // Drops the time, truncating toward zero.
  R("jet_datevalue", 1, [](const Args& a) { return Variant(Data{std::trunc(DataDeValor(a[0]).valor)}); });
  R("jet_timevalue", 1, [](const Args& a) {
    const double d = DataDeValor(a[0]).valor;
    return Variant(Data{std::fabs(d - std::trunc(d))});
  });
  R("jet_datediff", 3, DiferencaDatas);
  R("jet_datediff", 4, DiferencaDatas);
  R("jet_datediff", 5, DiferencaDatas);
  R("jet_dateadd", 3, SomarData);
  R("jet_datepart", 2, ParteData);
  R("jet_datepart", 3, ParteData);
  R("jet_datepart", 4, ParteData);
  R("jet_isdate", 1, [](const Args& a) {
    if (auto s = a[0].ComoString()) {
      double d;
      // ISO dates are accepted before IsDate is asked; with nuloDaNulo false, a Null reaches
      // IsDate too.
      if (LerDataIso(*s, d)) return Variant(true);
    }
    return Variant(IsDate(a[0]));
  }, false);
  // Null gives false, not Null.
  R("jet_isnumeric", 1, [](const Args& a) { return Variant(!a[0].IsNull() && IsNumeric(a[0])); }, false);
  // Takes any number of arguments; the first is the index and is truncated with Fix.
  R("jet_choose", -1, [](const Args& a) {
    if (a.empty() || a[0].IsNull()) return Variant::Null();
    const long i = static_cast<long>(Fix(CDbl(a[0])));
    // Index 1 picks the first choice, a[1]; an index below 1 or past the last choice gives Null.
    if (i < 1 || i >= static_cast<long>(a.size())) return Variant::Null();
    return a[i];
  }, false);
  // jet_first and jet_last have no user data and are not marked deterministic; they share
  // FinalAcumulado.
  sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, PassoPrimeiro, FinalAcumulado, nullptr);
  sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, PassoUltimo, FinalAcumulado, nullptr);
  // Registered with c as user data, which FalharComando reads when the value is too long.
  sqlite3_create_function_v2(db, "jet_cabe", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, c, CaberNoCampo, nullptr, nullptr,
                             nullptr);
  // Sum and average share one step and differ only in the final call.
  sqlite3_create_function_v2(db, "jet_soma_moeda", 1, SQLITE_UTF8 | kMarcas, c, nullptr, PassoSomaMoeda,
                             [](sqlite3_context* ctx) { FinalMoeda(ctx, false); }, nullptr);
  sqlite3_create_function_v2(db, "jet_media_moeda", 1, SQLITE_UTF8 | kMarcas, c, nullptr, PassoSomaMoeda,
                             [](sqlite3_context* ctx) { FinalMoeda(ctx, true); }, nullptr);
}

}  // namespace motor::interno
