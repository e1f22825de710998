/*
 * Converts between the platform's Variant values and text, reading and writing numbers and dates
 * in the Brazilian style (comma decimals, dd/mm/yyyy). Decimal values travel as NumeroLido (a
 * digit string, a sign and a power of ten), which DecimalDeDouble, DecimalDeInteiro,
 * LerNumeroRegional, Val and the &H/&O reader produce and ParaDouble, MoedaDeDecimal and
 * TextoDeDouble consume; NormalizarDigitos keeps that form canonical. The C* conversions dispatch
 * on Variant::Tipo and raise platform errors (overflow, type mismatch, invalid use of Null)
 * through Lancar instead of returning codes. Currency values are handled on their integer
 * ten-thousandths so rounding stays exact.
 */
#include "plataforma/Valor.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "plataforma/Erro.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"

namespace plataforma {

namespace {

bool EhDigito(char c) { return c >= '0' && c <= '9'; }

bool ConsumirPrefixo(std::string_view& s, std::string_view p) {
  if (s.substr(0, p.size()) != p) return false;
  s.remove_prefix(p.size());
  return true;
}

// Keeps NumeroLido canonical: no leading or trailing zeros, with the trailing ones moved into the
// exponent. E.g. "01200" with exponent -1 becomes "12" with exponent 1 (still 120). All zeros, or
// no digits, becomes an empty digit string with exponent 0, which is how zero is represented.
void NormalizarDigitos(NumeroLido& n) {
  const size_t a = n.digitos.find_first_not_of('0');
  if (a == std::string::npos) {
    n.digitos.clear();
    n.expoente = 0;
    return;
  }
  n.digitos.erase(0, a);
  const size_t b = n.digitos.find_last_not_of('0');
  n.expoente += static_cast<int64_t>(n.digitos.size() - b - 1);
  n.digitos.erase(b + 1);
}

// &H / &O literals, read as the platform does: up to 4 hex digits are a 16-bit value.
bool LerLiteralBase(std::string_view s, NumeroLido& saida) {
  int base;
  if (ConsumirPrefixo(s, "&H") || ConsumirPrefixo(s, "&h")) base = 16;
  else if (ConsumirPrefixo(s, "&O") || ConsumirPrefixo(s, "&o")) base = 8;
  else return false;
  // At most 8 hex or 11 octal digits; anything longer, or a bare prefix, is not a literal.
  if (s.empty() || s.size() > (base == 16 ? 8u : 11u)) return false;
  uint64_t v = 0;
  for (char c : s) {
    int dig;
    if (EhDigito(c)) dig = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') dig = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') dig = c - 'A' + 10;
    else return false;
    if (dig >= base) return false;
    v = v * base + dig;
  }
  int64_t com_sinal;
  // Hex with 1-4 digits, or octal up to 0177777, is read as a signed 16-bit value: "&HFFFF" is -1
  // and "&H8000" is -32768. Longer values are signed 32-bit ("&HFFFFFFFF" is -1, "&H10000" is
  // 65536); octal beyond 32 bits is rejected.
  const bool curto = base == 16 ? s.size() <= 4 : v <= 0177777;
  if (curto) com_sinal = static_cast<int16_t>(static_cast<uint16_t>(v));
  else if (v <= 0xFFFFFFFFu) com_sinal = static_cast<int32_t>(static_cast<uint32_t>(v));
  else return false;
  saida = DecimalDeInteiro(com_sinal);
  return true;
}

}  // namespace

NumeroLido DecimalDeDouble(double d) {
  NumeroLido n;
  if (!std::isfinite(d)) return n;
  char buf[64];
  // Scientific form with 14 decimals gives exactly 15 significant digits, e.g. 0.1 as
  // "1.00000000000000e-01"; the digits are read as an integer, hence the exponent minus 14, and
  // normalization then leaves "1" with exponent -1. Non-finite input yields zero.
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 14);
  std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
  if (!s.empty() && s.front() == '-') {
    n.negativo = true;
    s.remove_prefix(1);
  }
  const size_t e = s.find('e');
  for (char c : s.substr(0, e))
    if (EhDigito(c)) n.digitos.push_back(c);
  int exp10 = 0;
  std::string_view es = s.substr(e + 1);
  if (!es.empty() && es.front() == '+') es.remove_prefix(1);
  std::from_chars(es.data(), es.data() + es.size(), exp10);
  n.expoente = exp10 - 14;
  NormalizarDigitos(n);
  // A negative zero is stored as plain zero.
  if (n.digitos.empty()) n.negativo = false;
  return n;
}

NumeroLido DecimalDeInteiro(int64_t n) {
  NumeroLido r;
  // Magnitude taken as -(n+1)+1 so INT64_MIN does not overflow when negated.
  const uint64_t a = n < 0 ? static_cast<uint64_t>(-(n + 1)) + 1 : static_cast<uint64_t>(n);
  r.digitos = std::to_string(a);
  r.negativo = n < 0;
  NormalizarDigitos(r);
  return r;
}

namespace {

std::string Preenchido(int v, int largura) {
  std::string s = std::to_string(v);
  while (static_cast<int>(s.size()) < largura) s.insert(s.begin(), '0');
  return s;
}

int16_t ParaInteger(double d) {
  if (std::isnan(d)) Lancar(erro::Estouro);
  const double r = std::nearbyint(d);
  if (r < -32768.0 || r > 32767.0) Lancar(erro::Estouro);
  return static_cast<int16_t>(r);
}

int32_t ParaLong(double d) {
  if (std::isnan(d)) Lancar(erro::Estouro);
  const double r = std::nearbyint(d);
  if (r < -2147483648.0 || r > 2147483647.0) Lancar(erro::Estouro);
  return static_cast<int32_t>(r);
}

// Two-digit years: 0-29 are 2000-2029, 30-99 are 1930-1999.
int AnoCompleto(int ano, size_t digitos) {
  if (digitos <= 2) return ano < 30 ? 2000 + ano : 1900 + ano;
  return ano;
}

// Gregorian leap rule; mes must be 1..12, which callers check first through the && order of their
// range tests.
int DiasNoMes(int ano, int mes) {
  static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mes == 2 && ((ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0)) return 29;
  return dias[mes - 1];
}

// Splits text into runs of 1 to 4 digits, each pair separated by exactly one character from
// separadores. Empty text, an empty run ("12//3", "12/") or a run of 5 digits fails.
bool LerInteiros(std::string_view s, std::string_view separadores, std::vector<std::string_view>& partes) {
  partes.clear();
  size_t i = 0;
  while (true) {
    size_t j = i;
    while (j < s.size() && EhDigito(s[j])) ++j;
    if (j == i || j - i > 4) return false;
    partes.push_back(s.substr(i, j - i));
    if (j == s.size()) return true;
    if (separadores.find(s[j]) == std::string_view::npos) return false;
    i = j + 1;
  }
}

// Parts come from LerInteiros, so they are at most 4 digits and cannot overflow int.
int ParaInt(std::string_view s) {
  int v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

// Accepts yyyy-mm-dd (three parts, first of four digits) or dd/mm[/yy[yy]]; without a year the
// current year is used. Valid years are 100..9999.
bool LerParteData(std::string_view s, int& ano, int& mes, int& dia) {
  std::vector<std::string_view> p;
  if (!LerInteiros(s, "/-.", p) || p.size() < 2 || p.size() > 3) return false;
  if (p.size() == 3 && p[0].size() == 4) {  // yyyy-mm-dd
    ano = ParaInt(p[0]);
    mes = ParaInt(p[1]);
    dia = ParaInt(p[2]);
  } else {
    dia = ParaInt(p[0]);
    mes = ParaInt(p[1]);
    ano = p.size() == 3 ? AnoCompleto(ParaInt(p[2]), p[2].size()) : Year(Now());
    // E.g. "12/25/2024" reads day 12, month 25, then swaps to 25 December; "13/14/2024" stays
    // invalid.
    if (mes > 12 && dia <= 12) std::swap(dia, mes);  // month/day text, as the platform accepts
  }
  return ano >= 100 && ano <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 && dia <= DiasNoMes(ano, mes);
}

// Reads h:mm[:ss]; a suffix, matched without case, makes it a 12-hour time whose hour must be
// 1..12: 12 AM is 0, 12 PM stays 12, 3 PM becomes 15.
bool LerParteHora(std::string_view s, std::string_view sufixo, int& hora, int& minuto, int& segundo) {
  std::vector<std::string_view> p;
  if (!LerInteiros(s, ":", p) || p.size() < 2 || p.size() > 3) return false;
  hora = ParaInt(p[0]);
  minuto = ParaInt(p[1]);
  segundo = p.size() == 3 ? ParaInt(p[2]) : 0;
  if (!sufixo.empty()) {
    const std::string u = UCase(sufixo);
    if (hora < 1 || hora > 12) return false;
    if (u == "AM" || u == "A") hora = hora == 12 ? 0 : hora;
    else if (u == "PM" || u == "P") hora = hora == 12 ? 12 : hora + 12;
    else return false;
  }
  return hora >= 0 && hora <= 23 && minuto >= 0 && minuto <= 59 && segundo >= 0 && segundo <= 59;
}

}  // namespace

Variant::Variant(long i) {
  // Values outside the 32-bit range raise overflow instead of being truncated.
  if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
    Lancar(erro::Estouro);
  v_ = static_cast<int32_t>(i);
}

TipoValor Variant::Tipo() const {
  // Relies on the order of alternatives in v_: index 0 is Empty through 7 Date, and any later
  // index is reported as String.
  switch (v_.index()) {
    case 0: return TipoValor::Empty;
    case 1: return TipoValor::Null;
    case 2: return TipoValor::Boolean;
    case 3: return TipoValor::Integer;
    case 4: return TipoValor::Long;
    case 5: return TipoValor::Double;
    case 6: return TipoValor::Currency;
    case 7: return TipoValor::Date;
    default: return TipoValor::String;
  }
}

bool Variant::IsNumeroNativo() const {
  switch (Tipo()) {
    case TipoValor::Empty: case TipoValor::Boolean: case TipoValor::Integer:
    case TipoValor::Long: case TipoValor::Single: case TipoValor::Double:
    case TipoValor::Currency:
      return true;
    default:
      return false;
  }
}

// Rebuilds the number as text ("125" with exponent -2 gives "125e-2", i.e. 1.25) and lets
// from_chars do the correctly rounded decimal-to-binary conversion.
double NumeroLido::ParaDouble() const {
  if (digitos.empty()) return negativo ? -0.0 : 0.0;
  const std::string texto = digitos + "e" + std::to_string(expoente);
  double d = 0;
  const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), d);
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is the platform's error 6.
    if (expoente < 0) return 0.0;
    Lancar(erro::Estouro);
  }
  return negativo ? -d : d;
}

// Reads Brazilian number text: '.' groups thousands and is skipped wherever it appears in the
// integer part, ',' starts the decimals. E.g. "(R$ 1.234,50)" gives digits "123450" with exponent
// -2, negative, normalized to -1234.5. Literal &H/&O forms are tried first, and the whole text
// must be consumed.
bool LerNumeroRegional(std::string_view texto, NumeroLido& saida) {
  std::string_view s = SemBrancos(texto);
  if (LerLiteralBase(s, saida)) return true;
  NumeroLido n;
  bool sinal = false, parenteses = false;
  // Leading currency symbol, sign and parenthesis in any order, each at most once.
  for (bool mudou = true; mudou;) {
    mudou = false;
    s = SemBrancos(s);
    if (ConsumirPrefixo(s, "R$")) mudou = true;
    else if (!sinal && !s.empty() && (s.front() == '-' || s.front() == '+')) {
      n.negativo = s.front() == '-';
      sinal = true;
      s.remove_prefix(1);
      mudou = true;
    } else if (!parenteses && !sinal && !s.empty() && s.front() == '(') {
      parenteses = true;
      n.negativo = true;
      s.remove_prefix(1);
      mudou = true;
    }
  }
  s = SemBrancos(s);
  // Trailing currency symbol, parenthesis, or sign.
  for (bool mudou = true; mudou;) {
    mudou = false;
    s = SemBrancos(s);
    if (s.size() >= 2 && s.substr(s.size() - 2) == "R$") {
      s.remove_suffix(2);
      mudou = true;
    } else if (parenteses && !s.empty() && s.back() == ')') {
      parenteses = false;
      s.remove_suffix(1);
      mudou = true;
    } else if (!sinal && !parenteses && !s.empty() && (s.back() == '-' || s.back() == '+')) {
      n.negativo = s.back() == '-';
      sinal = true;
      s.remove_suffix(1);
      mudou = true;
    }
  }
  // An opening parenthesis without its closing one fails.
  if (parenteses) return false;
  size_t i = 0;
  bool algumDigito = false;
  while (i < s.size() && (EhDigito(s[i]) || s[i] == '.')) {
    if (s[i] != '.') {
      n.digitos.push_back(s[i]);
      algumDigito = true;
    }
    ++i;
  }
  if (i < s.size() && s[i] == ',') {
    ++i;
    while (i < s.size() && EhDigito(s[i])) {
      n.digitos.push_back(s[i]);
      --n.expoente;
      algumDigito = true;
      ++i;
    }
  }
  if (!algumDigito) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    bool negExp = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negExp = s[i++] == '-';
    const size_t inicio = i;
    long e = 0;
    while (i < s.size() && EhDigito(s[i])) {
      // Exponent digits stop accumulating past 100000, so a huge exponent cannot overflow long;
      // ParaDouble later turns it into zero or overflow.
      if (e < 100000) e = e * 10 + (s[i] - '0');
      ++i;
    }
    if (i == inicio) return false;
    n.expoente += static_cast<int>(negExp ? -e : e);
  }
  if (i != s.size()) return false;
  NormalizarDigitos(n);
  if (n.digitos.empty()) n.negativo = false;
  saida = n;
  return true;
}

// Reads a date, a time, or both, in either order, as up to three blank-separated words; text with
// only a time gets the day 1899-12-30.
bool LerDataRegional(std::string_view texto, Data& saida) {
  std::string s(SemBrancos(texto));
  // ISO form with a "T" between date and time.
  const size_t t = s.find_first_of("Tt");
  // A 'T' only counts as the ISO separator between two digits: "2024-03-05T14:30" becomes
  // "2024-03-05 14:30".
  if (t != std::string::npos && t > 0 && t + 1 < s.size() && EhDigito(s[t - 1]) && EhDigito(s[t + 1]))
    s[t] = ' ';
  std::vector<std::string_view> palavras;
  std::string_view resto(s);
  while (!resto.empty()) {
    resto = SemBrancos(resto);
    size_t fim = resto.find_first_of(" \t");
    if (fim == std::string_view::npos) fim = resto.size();
    if (fim > 0) palavras.push_back(resto.substr(0, fim));
    resto.remove_prefix(fim);
  }
  if (palavras.empty() || palavras.size() > 3) return false;
  bool temData = false, temHora = false;
  PartesData p;
  for (size_t k = 0; k < palavras.size(); ++k) {
    std::string_view w = palavras[k];
    if (w.find(':') != std::string_view::npos) {
      if (temHora) return false;
      std::string_view sufixo;
      size_t fimNum = w.find_last_of("0123456789");
      // The AM/PM marker may be attached ("2:30PM") or be the next word ("2:30 PM") when that word
      // does not start with a digit.
      if (fimNum + 1 < w.size()) {
        sufixo = w.substr(fimNum + 1);
        w = w.substr(0, fimNum + 1);
      } else if (k + 1 < palavras.size() && !EhDigito(palavras[k + 1].front())) {
        sufixo = palavras[++k];
      }
      if (!LerParteHora(w, sufixo, p.hora, p.minuto, p.segundo)) return false;
      temHora = true;
    } else {
      if (temData) return false;
      if (!LerParteData(w, p.ano, p.mes, p.dia)) return false;
      temData = true;
    }
  }
  if (!temData) {
    p.ano = 1899;
    p.mes = 12;
    p.dia = 30;
  }
  saida = MontarData(p);
  return true;
}

// Native numbers (Empty and Boolean included) are numeric; text is numeric when LerNumeroRegional
// accepts it; Null and Date are not.
bool IsNumeric(const Variant& v) {
  if (v.IsNumeroNativo()) return true;
  if (const std::string* s = v.ComoString()) {
    NumeroLido n;
    return LerNumeroRegional(*s, n);
  }
  return false;
}

bool IsDate(const Variant& v) {
  if (v.IsDate()) return true;
  if (const std::string* s = v.ComoString()) {
    Data d;
    return LerDataRegional(*s, d);
  }
  return false;
}

// Null raises invalid use of Null; unreadable text raises type mismatch; the default case is the
// Double value.
double CDbl(const Variant& v) {
  switch (v.Tipo()) {
    case TipoValor::Empty: return 0;
    case TipoValor::Null: Lancar(erro::UsoInvalidoDeNull);
    case TipoValor::Boolean: return ParaBooleano16(*v.ComoBoolean());
    case TipoValor::Integer: return *v.ComoInteger();
    case TipoValor::Long: return *v.ComoLong();
    case TipoValor::Currency: return v.ComoMoeda()->ParaDouble();
    case TipoValor::Date: return v.ComoData()->valor;
    case TipoValor::String: {
      NumeroLido n;
      if (!LerNumeroRegional(*v.ComoString(), n)) Lancar(erro::TiposIncompativeis);
      return n.ParaDouble();
    }
    default: return *v.ComoDouble();
  }
}

int16_t CInt(const Variant& v) {
  if (const int16_t* i = v.ComoInteger()) return *i;
  // Rounds through nearbyint, so under the default rounding mode halves go to the even neighbour:
  // "32767,5" becomes 32768 and raises overflow.
  return ParaInteger(CDbl(v));
}

int32_t CLng(const Variant& v) {
  if (const int32_t* i = v.ComoLong()) return *i;
  if (const Moeda* m = v.ComoMoeda()) {
    // Exact half-even on the ten-thousandths.
    const int64_t q = m->Dezmilesimos() / 10000, r = m->Dezmilesimos() % 10000;
    int64_t res = q;
    if (r > 5000 || (r == 5000 && q % 2 != 0)) ++res;
    if (r < -5000 || (r == -5000 && q % 2 != 0)) --res;
    if (res < std::numeric_limits<int32_t>::min() || res > std::numeric_limits<int32_t>::max())
      Lancar(erro::Estouro);
    return static_cast<int32_t>(res);
  }
  return ParaLong(CDbl(v));
}

// Currency text goes straight from decimal digits to MoedaDeDecimal, without passing through
// double.
Moeda CCur(const Variant& v) {
  if (const Moeda* m = v.ComoMoeda()) return *m;
  if (const std::string* s = v.ComoString()) {
    NumeroLido n;
    if (!LerNumeroRegional(*s, n)) Lancar(erro::TiposIncompativeis);
    return MoedaDeDecimal(n);
  }
  return Moeda::DeDouble(CDbl(v));
}

Data CDate(const Variant& v) {
  if (const Data* d = v.ComoData()) return *d;
  if (const std::string* s = v.ComoString()) {
    Data d;
    if (LerDataRegional(*s, d)) return d;
    // Any other text may still be a number of days.
  }
  // Non-date text goes through CDbl, so it must read as a number or it raises type mismatch.
  const double valor = CDbl(v);
  // Written as a negated test so NaN also raises overflow; the upper bound admits any time within
  // the last day.
  if (!(valor >= kMenorData && valor < kMaiorData + 1.0)) Lancar(erro::Estouro);
  return Data{valor};
}

bool CBool(const Variant& v) {
  if (const bool* b = v.ComoBoolean()) return *b;
  if (const std::string* s = v.ComoString()) {
    // The words are matched after trimming blanks and ignoring case; any other text must be a
    // number, and it is true unless it normalizes to zero.
    const std::string u = UCase(Trim(*s));
    if (u == "TRUE" || u == "VERDADEIRO") return true;
    if (u == "FALSE" || u == "FALSO") return false;
    NumeroLido n;
    if (!LerNumeroRegional(*s, n)) Lancar(erro::TiposIncompativeis);
    return !n.digitos.empty();
  }
  return CDbl(v) != 0;
}

// Writes at most 15 significant digits with a comma decimal. E.g. 123,45 gives digits "12345" with
// exponent -2, so 3 integer digits; 0,0001 (first digit at -4) gives "0,0001"; 0,00001 gives
// "1E-05" and 1e15 gives "1E+15".
std::string TextoDeDouble(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d < 0 ? "-1,#INF" : "1,#INF";
  const NumeroLido n = DecimalDeDouble(d);
  if (n.digitos.empty()) return "0";
  std::string r = n.negativo ? "-" : "";
  const int nd = static_cast<int>(n.digitos.size());
  const int exp10 = static_cast<int>(n.expoente) + nd - 1;  // exponent of the first digit
  if (exp10 >= 15 || exp10 < -4) {
    r += n.digitos.substr(0, 1);
    if (nd > 1) r += "," + n.digitos.substr(1);
    r += exp10 < 0 ? "E-" : "E+";
    r += Preenchido(exp10 < 0 ? -exp10 : exp10, 2);
    return r;
  }
  if (n.expoente >= 0) return r + n.digitos + std::string(static_cast<size_t>(n.expoente), '0');
  const int inteiros = nd + static_cast<int>(n.expoente);
  if (inteiros > 0) return r + n.digitos.substr(0, inteiros) + "," + n.digitos.substr(inteiros);
  return r + "0," + std::string(static_cast<size_t>(-inteiros), '0') + n.digitos;
}

std::string TextoDeMoeda(Moeda m) {
  const int64_t v = m.Dezmilesimos();
  // Magnitude computed so the most negative value does not overflow; the four decimals lose
  // trailing zeros: 12500 ten-thousandths is "1,25", -500 is "-0,05".
  const uint64_t a = v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
  std::string r = v < 0 ? "-" : "";
  r += std::to_string(a / 10000);
  std::string dec = Preenchido(static_cast<int>(a % 10000), 4);
  while (!dec.empty() && dec.back() == '0') dec.pop_back();
  if (!dec.empty()) r += "," + dec;
  return r;
}

std::string TextoDeData(Data d) {
  const PartesData p = DecomporData(d);
  const std::string data = Preenchido(p.dia, 2) + "/" + Preenchido(p.mes, 2) + "/" + Preenchido(p.ano, 4);
  const std::string hora =
      Preenchido(p.hora, 2) + ":" + Preenchido(p.minuto, 2) + ":" + Preenchido(p.segundo, 2);
  // The zero day 1899-12-30 means time only and midnight means date only; a zero value therefore
  // prints "00:00:00".
  const bool semDia = p.ano == 1899 && p.mes == 12 && p.dia == 30;
  const bool semHora = p.hora == 0 && p.minuto == 0 && p.segundo == 0;
  if (semDia) return hora;
  if (semHora) return data;
  return data + " " + hora;
}

std::string CStr(const Variant& v) {
  switch (v.Tipo()) {
    case TipoValor::Empty: return "";
    case TipoValor::Null: Lancar(erro::UsoInvalidoDeNull);
    // Boolean text is "True"/"False" in English, which CBool reads back.
    case TipoValor::Boolean: return *v.ComoBoolean() ? "True" : "False";
    case TipoValor::Integer: return std::to_string(*v.ComoInteger());
    case TipoValor::Long: return std::to_string(*v.ComoLong());
    case TipoValor::Currency: return TextoDeMoeda(*v.ComoMoeda());
    case TipoValor::Date: return TextoDeData(*v.ComoData());
    case TipoValor::String: return *v.ComoString();
    default: return TextoDeDouble(*v.ComoDouble());
  }
}

// Unlike the regional reader, Val uses '.' as the decimal point and stops at the first character
// it cannot use, returning 0 when nothing is read. Blanks, tabs and line breaks are dropped
// anywhere first, so "1 2 3" is 123.
double Val(std::string_view texto) {
  std::string s;
  s.reserve(texto.size());
  for (char c : texto)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s.push_back(c);
  if (s.size() >= 2 && s[0] == '&') {
    size_t fim = 2;
    const bool hex = s[1] == 'H' || s[1] == 'h';
    if (!hex && s[1] != 'O' && s[1] != 'o') return 0;
    // Takes the longest run of valid digits after &H/&O and ignores what follows; a run too long
    // for LerLiteralBase gives 0.
    while (fim < s.size() && (hex ? std::isxdigit(static_cast<unsigned char>(s[fim])) != 0
                                  : (s[fim] >= '0' && s[fim] <= '7')))
      ++fim;
    NumeroLido n;
    if (fim > 2 && LerLiteralBase(std::string_view(s).substr(0, fim), n)) return n.ParaDouble();
    return 0;
  }
  NumeroLido n;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) n.negativo = s[i++] == '-';
  while (i < s.size() && EhDigito(s[i])) n.digitos.push_back(s[i++]);
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && EhDigito(s[i])) {
      n.digitos.push_back(s[i++]);
      --n.expoente;
    }
  }
  // An exponent only follows digits; "1e" without exponent digits is just 1.
  if (!n.digitos.empty() && i < s.size() &&
      (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    bool negExp = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) negExp = s[j++] == '-';
    long e = 0;
    const size_t inicio = j;
    while (j < s.size() && EhDigito(s[j])) {
      if (e < 100000) e = e * 10 + (s[j] - '0');
      ++j;
    }
    if (j > inicio) n.expoente += static_cast<int>(negExp ? -e : e);
  }
  NormalizarDigitos(n);
  return n.ParaDouble();
}

// Int rounds down and Fix toward zero: Int(-2,5) is -3, Fix(-2,5) is -2.
double Int(double d) { return std::floor(d); }
double Fix(double d) { return std::trunc(d); }

namespace {
template <typename F>
Variant Arredondar(const Variant& v, F f) {
  switch (v.Tipo()) {
    case TipoValor::Null: return v;
    case TipoValor::Empty: return Variant::Inteiro(0);
    case TipoValor::Boolean: return Variant::Inteiro(ParaBooleano16(*v.ComoBoolean()));
    case TipoValor::Integer: case TipoValor::Long: return v;
    case TipoValor::Currency: {
      // Exact on the ten-thousandths: the fraction alone decides, through f.
      const int64_t d = v.ComoMoeda()->Dezmilesimos();
      const int64_t inteiro = d / 10000;
      const double fracao = static_cast<double>(d % 10000) / 10000.0;
      // E.g. -1,5 is -15000: inteiro -1 and fraction -0,5, so floor gives -2 and trunc gives -1.
      return Moeda::DeDezmilesimos((inteiro + static_cast<int64_t>(f(fracao))) * 10000);
    }
    case TipoValor::Date: return Data{f(v.ComoData()->valor)};
    default: return f(CDbl(v));
  }
}
}  // namespace

Variant Int(const Variant& v) { return Arredondar(v, [](double d) { return std::floor(d); }); }
Variant Fix(const Variant& v) { return Arredondar(v, [](double d) { return std::trunc(d); }); }

}  // namespace plataforma
