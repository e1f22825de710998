/*
 * Renders a date by one date section of a Format pattern under Brazilian names. LerUnidades splits
 * the section into units, and Tokenizar groups runs of the same code letter into tokens. A second
 * pass in Tokenizar turns m and mm into minutes where they sit next to hours or seconds.
 * FormatarData then fills each token from the date's parts. TemCodigoDeData reuses Tokenizar, so
 * Format's choice of a date pattern agrees with what gets rendered.
 */
#include <algorithm>
#include <array>

#include "plataforma/FormatoInterno.h"

namespace plataforma::formato {
namespace {

// Names as the Brazilian regional settings give them.
constexpr std::array<const char*, 12> kMeses = {
    "janeiro", "fevereiro", "março", "abril", "maio", "junho",
    "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
constexpr std::array<const char*, 12> kMesesAbrev = {
    "jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
constexpr std::array<const char*, 7> kDias = {
    "domingo", "segunda-feira", "terça-feira", "quarta-feira",
    "quinta-feira", "sexta-feira", "sábado"};
constexpr std::array<const char*, 7> kDiasAbrev = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};

enum class Codigo {
  Literal, Dia, Dia2, DiaAbrev, DiaNome, DataCurta, DataLonga, DiaSemana, Semana,
  Mes, Mes2, MesAbrev, MesNome, Trimestre, DiaDoAno, Ano2, Ano4,
  Hora, Hora2, Minuto, Minuto2, Segundo, Segundo2, AmPm, Geral, HoraLonga
};

struct Token {
  Codigo codigo;
  std::string texto;  // the literal, or for AM/PM the pattern's own "AM/PM" text
};

// Only ASCII letters change; other bytes pass through unchanged.
char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether the plain units from `i` spell `alvo` (lower case), letter case ignored.
bool Soletra(const std::vector<Unidade>& un, size_t i, std::string_view alvo) {
  // Without this bounds check, a code near the end of the section would read past the units.
  if (i + alvo.size() > un.size()) return false;
  for (size_t k = 0; k < alvo.size(); ++k)
    if (un[i + k].literal || Minuscula(un[i + k].c) != alvo[k]) return false;
  return true;
}

std::string TextoDasUnidades(const std::vector<Unidade>& un, size_t i, size_t n) {
  std::string r;
  for (size_t k = 0; k < n; ++k) r += un[i + k].texto;
  return r;
}

// Each run of one letter, case ignored, takes as many letters as its longest code allows; the rest
// of the run starts a new token. "ddddddd" gives DataLonga then Dia, and "yyy" gives Ano2 then
// DiaDoAno.
std::vector<Token> Tokenizar(const std::vector<Unidade>& un) {
  std::vector<Token> t;
  size_t i = 0;
  while (i < un.size()) {
    const Unidade& u = un[i];
    if (u.literal) {
      t.push_back({Codigo::Literal, u.texto});
      ++i;
      continue;
    }
    const char l = Minuscula(u.c);
    size_t seq = 1;
    while (i + seq < un.size() && !un[i + seq].literal && Minuscula(un[i + seq].c) == l) ++seq;
    size_t n = 1;
    Codigo c = Codigo::Literal;
    switch (l) {
      case 'd': {
        n = std::min<size_t>(seq, 6);
        constexpr std::array<Codigo, 6> dias = {Codigo::Dia, Codigo::Dia2, Codigo::DiaAbrev,
                                                Codigo::DiaNome, Codigo::DataCurta, Codigo::DataLonga};
        c = dias[n - 1];
        break;
      }
      case 'w':
        n = std::min<size_t>(seq, 2);
        c = n == 1 ? Codigo::DiaSemana : Codigo::Semana;
        break;
      case 'm': {
        n = std::min<size_t>(seq, 4);
        constexpr std::array<Codigo, 4> meses = {Codigo::Mes, Codigo::Mes2, Codigo::MesAbrev,
                                                 Codigo::MesNome};
        c = meses[n - 1];
        break;
      }
      // Each q is its own token, so "qq" prints the quarter twice.
      case 'q': c = Codigo::Trimestre; break;
      case 'y':
        n = seq >= 4 ? 4 : (seq >= 2 ? 2 : 1);
        c = n == 4 ? Codigo::Ano4 : (n == 2 ? Codigo::Ano2 : Codigo::DiaDoAno);
        break;
      case 'h':
        n = std::min<size_t>(seq, 2);
        c = n == 1 ? Codigo::Hora : Codigo::Hora2;
        break;
      case 'n':
        n = std::min<size_t>(seq, 2);
        c = n == 1 ? Codigo::Minuto : Codigo::Minuto2;
        break;
      case 's':
        n = std::min<size_t>(seq, 2);
        c = n == 1 ? Codigo::Segundo : Codigo::Segundo2;
        break;
      case 'c': c = Codigo::Geral; break;
      case 't':
        // Fewer than five t's stay literal, one letter per token, so "tttt" prints as "tttt".
        if (seq >= 5) {
          n = 5;
          c = Codigo::HoraLonga;
        }
        break;
      case 'a':
        // A lone a, or any other spelling, stays a literal one letter long.
        if (Soletra(un, i, "am/pm")) n = 5;
        else if (Soletra(un, i, "ampm")) n = 4;
        else if (Soletra(un, i, "a/p")) n = 3;
        if (n > 1) {
          // The pattern's own case is kept for the two halves, except "ampm", which always shows
          // "AM" or "PM".
          t.push_back({Codigo::AmPm, n == 4 ? std::string("AM/PM") : TextoDasUnidades(un, i, n)});
          i += n;
          continue;
        }
        break;
      default: break;
    }
    // Unknown letters, digits and punctuation print as they are written.
    t.push_back({c, c == Codigo::Literal ? u.texto : std::string()});
    i += n;
  }
  // "m" and "mm" are minutes right after an hour, and right before seconds while the
  // pattern has shown no month yet: after a month, an "m" before seconds is the month
  // again ("mm :mm:ss" gives "01 :01:00"), as the platform prints it.
  bool mesMostrado = false;
  for (size_t k = 0; k < t.size(); ++k) {
    if (t[k].codigo != Codigo::Mes && t[k].codigo != Codigo::Mes2) continue;
    // Finds the nearest non-literal token in the given direction, skipping literals. Tokens
    // already rewritten to minutes count as minutes.
    auto vizinho = [&](long passo) {
      for (long j = static_cast<long>(k) + passo; j >= 0 && j < static_cast<long>(t.size()); j += passo)
        if (t[static_cast<size_t>(j)].codigo != Codigo::Literal) return t[static_cast<size_t>(j)].codigo;
      return Codigo::Literal;
    };
    const Codigo antes = vizinho(-1), depois = vizinho(1);
    const bool aposHora = antes == Codigo::Hora || antes == Codigo::Hora2;
    const bool antesDeSegundos = depois == Codigo::Segundo || depois == Codigo::Segundo2;
    // "hh:mm" and "mm:ss" give minutes, while "dd/mm/yy" gives the month. Only m or mm left as a
    // month sets mesMostrado; "mmm" does not.
    if (aposHora || (antesDeSegundos && !mesMostrado))
      t[k].codigo = t[k].codigo == Codigo::Mes ? Codigo::Minuto : Codigo::Minuto2;
    else
      mesMostrado = true;
  }
  return t;
}

// Values with two or more digits are left as they are.
std::string Dois(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

// Year 5 becomes "0005".
std::string Quatro(int v) {
  std::string s = std::to_string(v);
  return s.size() < 4 ? std::string(4 - s.size(), '0') + s : s;
}

bool Bissexto(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }

// Cumulative days before each month of a common year, plus one past February in leap years. For
// example, 1 March 2024 is 59 + 1 + 1 = 61. The month must be between 1 and 12.
int DiaDoAno(const PartesData& p) {
  static constexpr std::array<int, 12> antes = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  return antes[static_cast<size_t>(p.mes - 1)] + p.dia + (p.mes > 2 && Bissexto(p.ano) ? 1 : 0);
}

}  // namespace

bool TemCodigoDeData(const std::vector<Unidade>& unidades) {
  for (const Token& t : Tokenizar(unidades))
    if (t.codigo != Codigo::Literal) return true;
  return false;
}

std::string FormatarData(Data d, std::string_view secao) {
  const std::vector<Token> tokens = Tokenizar(LerUnidades(secao));
  const PartesData p = DecomporData(d);
  // With 1 for Sunday, the index semana - 1 matches kDias, which starts at domingo.
  const int semana = Weekday(d);  // 1 = Sunday
  const int diaDoAno = DiaDoAno(p);
  // A single AM/PM token anywhere switches every hour code to the 12-hour clock, including hour
  // codes before it.
  const bool doze = std::any_of(tokens.begin(), tokens.end(),
                                [](const Token& t) { return t.codigo == Codigo::AmPm; });
  // Hour 0 gives 12, hour 12 gives 12 and hour 13 gives 1.
  const int hora12 = p.hora % 12 == 0 ? 12 : p.hora % 12;
  const int hora = doze ? hora12 : p.hora;
  const auto mes = static_cast<size_t>(p.mes - 1);
  const auto dia = static_cast<size_t>(semana - 1);
  // "ddddd" is always dd/mm/yyyy, whatever the rest of the pattern says.
  const std::string curta = Dois(p.dia) + "/" + Dois(p.mes) + "/" + Quatro(p.ano);
  std::string out;
  for (const Token& t : tokens) {
    switch (t.codigo) {
      case Codigo::Literal: out += t.texto; break;
      case Codigo::Dia: out += std::to_string(p.dia); break;
      case Codigo::Dia2: out += Dois(p.dia); break;
      case Codigo::DiaAbrev: out += kDiasAbrev[dia]; break;
      case Codigo::DiaNome: out += kDias[dia]; break;
      case Codigo::DataCurta: out += curta; break;
      case Codigo::DataLonga:
        out += std::string(kDias[dia]) + ", " + Dois(p.dia) + " " + kMeses[mes] + ", " + Quatro(p.ano);
        break;
      case Codigo::DiaSemana: out += std::to_string(semana); break;
      case Codigo::Semana: {
        // Weeks start on Sunday; the first week is the one holding 1 January.
        const int semanaPrimeiro = ((semana - 1 - (diaDoAno - 1)) % 7 + 7) % 7;
        out += std::to_string((diaDoAno - 1 + semanaPrimeiro) / 7 + 1);
        break;
      }
      case Codigo::Mes: out += std::to_string(p.mes); break;
      case Codigo::Mes2: out += Dois(p.mes); break;
      case Codigo::MesAbrev: out += kMesesAbrev[mes]; break;
      case Codigo::MesNome: out += kMeses[mes]; break;
      // May gives (5 - 1) / 3 + 1 = 2.
      case Codigo::Trimestre: out += std::to_string((p.mes - 1) / 3 + 1); break;
      case Codigo::DiaDoAno: out += std::to_string(diaDoAno); break;
      case Codigo::Ano2: out += Dois(p.ano % 100); break;
      case Codigo::Ano4: out += Quatro(p.ano); break;
      case Codigo::Hora: out += std::to_string(hora); break;
      case Codigo::Hora2: out += Dois(hora); break;
      case Codigo::Minuto: out += std::to_string(p.minuto); break;
      case Codigo::Minuto2: out += Dois(p.minuto); break;
      case Codigo::Segundo: out += std::to_string(p.segundo); break;
      case Codigo::Segundo2: out += Dois(p.segundo); break;
      case Codigo::AmPm: {
        // "AM/PM", "am/pm", "A/P", "a/p": the half before or after the slash, as written.
        const size_t barra = t.texto.find('/');
        // This uses the 24-hour p.hora, and every AM/PM text holds a slash. At 15h, "a/p" gives
        // "p".
        out += p.hora < 12 ? t.texto.substr(0, barra) : t.texto.substr(barra + 1);
        break;
      }
      case Codigo::Geral: out += TextoDeData(d); break;
      case Codigo::HoraLonga:
        // This is always the 24-hour clock, even when the pattern also has AM/PM.
        out += Dois(p.hora) + ":" + Dois(p.minuto) + ":" + Dois(p.segundo);
        break;
    }
  }
  return out;
}

}  // namespace plataforma::formato
