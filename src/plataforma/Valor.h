// The platform's value types: Currency (exact ten-thousandths), Date (OLE date), and
// the variant that may hold Empty, Null, a Boolean, a number, a date or a text, with
// the conversions CInt, CLng, CDbl, CCur, CDate, CBool, CStr, Val, Int and Fix under the
// fixed Brazilian regional settings (decimal comma, thousands point).
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace plataforma {

// Currency: a 64-bit integer of ten-thousandths. Arithmetic is exact; leaving the
// range raises error 6.
class Moeda {
 public:
  constexpr Moeda() = default;
  static constexpr Moeda DeDezmilesimos(int64_t v) { Moeda m; m.v_ = v; return m; }
  // Rounds to four decimals, halves to the even neighbour; error 6 out of range.
  static Moeda DeDouble(double d);
  static Moeda DeInteiro(int64_t n);
  constexpr int64_t Dezmilesimos() const { return v_; }
  double ParaDouble() const { return static_cast<double>(v_) / 10000.0; }

  Moeda operator+(Moeda o) const;
  Moeda operator-(Moeda o) const;
  Moeda operator-() const;
  Moeda operator*(Moeda o) const;  // rounded to four decimals, halves to even
  Moeda operator*(double o) const;
  double operator/(Moeda o) const;
  Moeda& operator+=(Moeda o) { return *this = *this + o; }
  Moeda& operator-=(Moeda o) { return *this = *this - o; }
  constexpr auto operator<=>(const Moeda&) const = default;

 private:
  int64_t v_ = 0;
};

// Date: the OLE date, days since 30 December 1899, the fraction being the time of day
// (for days before the epoch the fraction still counts forward from midnight).
struct Data {
  double valor = 0;
  constexpr auto operator<=>(const Data&) const = default;
};

struct PartesData {
  int ano = 1899, mes = 12, dia = 30;
  int hora = 0, minuto = 0, segundo = 0;
};

// The first and the last day a date may fall on: 1 January 100 and 31 December 9999.
inline constexpr double kMenorData = -657434.0;
inline constexpr double kMaiorData = 2958465.0;

// Valid for 1 January 100 to 31 December 9999; error 6 outside, 5 for bad parts.
Data DateSerial(int ano, int mes, int dia);  // month and day may overflow as in the platform
Data TimeSerial(int hora, int minuto, int segundo);
Data MontarData(const PartesData& p);
PartesData DecomporData(Data d);  // rounded to the second
int Year(Data d);
int Month(Data d);
int Day(Data d);
int Hour(Data d);
int Minute(Data d);
int Second(Data d);
int Weekday(Data d);  // 1 = Sunday

enum class TipoValor {
  Empty = 0, Null = 1, Integer = 2, Long = 3, Single = 4, Double = 5,
  Currency = 6, Date = 7, String = 8, Boolean = 11
};

struct ValorNulo {
  bool operator==(const ValorNulo&) const = default;
};

class Variant {
 public:
  Variant() = default;
  static Variant Null() { Variant v; v.v_ = ValorNulo{}; return v; }
  static Variant Inteiro(int16_t i) { Variant v; v.v_ = i; return v; }
  Variant(bool b) : v_(b) {}
  Variant(int i) : v_(static_cast<int32_t>(i)) {}
  Variant(long i);  // error 6 outside the 32-bit range
  Variant(double d) : v_(d) {}
  Variant(Moeda m) : v_(m) {}
  Variant(Data d) : v_(d) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(std::string_view s) : v_(std::string(s)) {}
  Variant(const char* s) : v_(std::string(s)) {}

  TipoValor Tipo() const;
  bool IsEmpty() const { return v_.index() == 0; }
  bool IsNull() const { return std::holds_alternative<ValorNulo>(v_); }
  bool IsString() const { return std::holds_alternative<std::string>(v_); }
  bool IsDate() const { return std::holds_alternative<Data>(v_); }
  // Numbers and Booleans; Empty counts as numeric, as IsNumeric says of it.
  bool IsNumeroNativo() const;

  const bool* ComoBoolean() const { return std::get_if<bool>(&v_); }
  const int16_t* ComoInteger() const { return std::get_if<int16_t>(&v_); }
  const int32_t* ComoLong() const { return std::get_if<int32_t>(&v_); }
  const double* ComoDouble() const { return std::get_if<double>(&v_); }
  const Moeda* ComoMoeda() const { return std::get_if<Moeda>(&v_); }
  const Data* ComoData() const { return std::get_if<Data>(&v_); }
  const std::string* ComoString() const { return std::get_if<std::string>(&v_); }

  bool operator==(const Variant& o) const { return v_ == o.v_; }

 private:
  std::variant<std::monostate, ValorNulo, bool, int16_t, int32_t, double, Moeda, Data, std::string> v_;
};

// Number text read with the regional settings: blanks around, "R$", a sign (or
// parentheses), "." thousands points anywhere in the integer part, "," decimal comma,
// an exponent E/D, or &H/&O literals. Returns false for anything else.
struct NumeroLido {
  bool negativo = false;
  std::string digitos;   // significant digits, no leading or trailing zeros ("" for zero)
  int64_t expoente = 0;  // value = digitos × 10^expoente
  bool Zero() const { return digitos.empty(); }
  double ParaDouble() const;
};
bool LerNumeroRegional(std::string_view texto, NumeroLido& saida);
// The 15 significant digits the platform shows of a finite double (zero for others).
NumeroLido DecimalDeDouble(double d);
// The exact decimal of a whole number.
NumeroLido DecimalDeInteiro(int64_t n);
// Ten-thousandths of an exact decimal, halves to even; error 6 out of range.
Moeda MoedaDeDecimal(const NumeroLido& n);
// Date and time text: dd/mm/yyyy, dd/mm/yy, dd/mm (this year), yyyy-mm-dd, with "/",
// "-" or "." between parts, an optional time hh:nn[:ss] [AM|PM]; or a time alone.
bool LerDataRegional(std::string_view texto, Data& saida);

bool IsNumeric(const Variant& v);
bool IsDate(const Variant& v);

int16_t CInt(const Variant& v);
int32_t CLng(const Variant& v);
double CDbl(const Variant& v);
Moeda CCur(const Variant& v);
Data CDate(const Variant& v);
bool CBool(const Variant& v);
std::string CStr(const Variant& v);

// Platform text forms used by CStr: numbers with up to 15 significant digits and the
// decimal comma; dates as dd/mm/yyyy, hh:nn:ss or both.
std::string TextoDeDouble(double d);
std::string TextoDeMoeda(Moeda m);
std::string TextoDeData(Data d);

// Val: reads a number with "." as decimal point, skipping blanks, tabs and line feeds,
// up to the first character that does not fit; only a number too large for a double
// fails (error 6).
double Val(std::string_view texto);
double Int(double d);  // largest whole number not above d
double Fix(double d);  // whole part, toward zero
Variant Int(const Variant& v);  // Null stays Null
Variant Fix(const Variant& v);

// The Boolean of the platform as a 16-bit number: True = -1, False = 0.
constexpr int16_t ParaBooleano16(bool b) { return b ? -1 : 0; }

}  // namespace plataforma
