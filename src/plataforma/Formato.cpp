#include "plataforma/Formato.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "plataforma/Erro.h"
#include "plataforma/FormatoInterno.h"
#include "plataforma/Texto.h"

namespace plataforma {
namespace formato {

size_t TamanhoCaractere(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t n = 1;
  if ((b & 0xE0) == 0xC0) n = 2;
  else if ((b & 0xF0) == 0xE0) n = 3;
  else if ((b & 0xF8) == 0xF0) n = 4;
  for (size_t k = 1; k < n; ++k)
    if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

std::vector<std::string_view> DividirSecoes(std::string_view padrao) {
  std::vector<std::string_view> secoes;
  size_t inicio = 0, i = 0;
  while (i < padrao.size() && secoes.size() < 4) {
    const char c = padrao[i];
    if (c == '"') {
      const size_t fim = padrao.find('"', i + 1);
      i = fim == std::string_view::npos ? padrao.size() : fim + 1;
    } else if (c == '\\') {
      i += 2;
    } else if (c == ';') {
      secoes.push_back(padrao.substr(inicio, i - inicio));
      inicio = ++i;
    } else {
      ++i;
    }
  }
  if (secoes.size() < 4) secoes.push_back(padrao.substr(std::min(inicio, padrao.size())));
  return secoes;
}

std::vector<Unidade> LerUnidades(std::string_view s) {
  std::vector<Unidade> r;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"') {
      // An unclosed quote runs to the end of the section.
      size_t fim = s.find('"', i + 1);
      if (fim == std::string_view::npos) fim = s.size();
      r.push_back({0, std::string(s.substr(i + 1, fim - i - 1)), true});
      i = fim + 1;
    } else if (c == '\\') {
      // A backslash at the very end escapes nothing and shows nothing.
      if (i + 1 < s.size()) {
        const size_t n = TamanhoCaractere(s, i + 1);
        r.push_back({0, std::string(s.substr(i + 1, n)), true});
        i += n;
      }
      ++i;
    } else {
      const size_t n = TamanhoCaractere(s, i);
      const bool ascii = static_cast<unsigned char>(c) < 0x80;
      r.push_back({ascii ? c : '\0', std::string(s.substr(i, n)), !ascii});
      i += n;
    }
  }
  return r;
}

}  // namespace formato

namespace {

using formato::Decimal;

enum class Especie { Numero, DataHora, Texto };

// The kind of a user pattern: digit placeholders make a number pattern; otherwise "@"
// or "&" a text pattern; otherwise any date code a date pattern; otherwise "<", ">" or
// "!" a text pattern; a pattern of literals only is a number pattern that shows them.
Especie Classificar(const std::vector<std::string_view>& secoes) {
  bool numero = false, texto = false, marcador = false, data = false;
  for (std::string_view s : secoes) {
    const auto un = formato::LerUnidades(s);
    for (const formato::Unidade& u : un) {
      if (u.literal) continue;
      numero |= u.c == '0' || u.c == '#';
      texto |= u.c == '@' || u.c == '&';
      marcador |= u.c == '<' || u.c == '>' || u.c == '!';
    }
    data |= formato::TemCodigoDeData(un);
  }
  if (numero) return Especie::Numero;
  if (texto) return Especie::Texto;
  if (data) return Especie::DataHora;
  if (marcador) return Especie::Texto;
  return Especie::Numero;
}

// The kind of each pattern is worked out once per thread: reports use the same few
// patterns on every line. Bounded, since a pattern may come from data.
Especie EspecieDoPadrao(std::string_view padrao, const std::vector<std::string_view>& secoes) {
  constexpr size_t kMaxPadroes = 64;
  thread_local std::map<std::string, Especie, std::less<>> especies;
  if (auto it = especies.find(padrao); it != especies.end()) return it->second;
  const Especie e = Classificar(secoes);
  if (especies.size() >= kMaxPadroes) especies.clear();
  especies.emplace(std::string(padrao), e);
  return e;
}

// The value as an exact decimal with its plain text. False for a text that is not a
// number (or one too large for a Double), which the number patterns leave unchanged.
bool ComoNumero(const Variant& v, Decimal& d, std::string& geral) {
  double x = 0;
  switch (v.Tipo()) {
    case TipoValor::Empty:
      d = Decimal{};
      geral = std::string(1, '0');
      return true;
    case TipoValor::Boolean:
    case TipoValor::Integer:
    case TipoValor::Long: {
      const int32_t n = CLng(v);
      d = DecimalDeInteiro(n);
      geral = std::to_string(n);
      return true;
    }
    case TipoValor::Currency:
      d = formato::DecimalDeMoeda(*v.ComoMoeda());
      geral = TextoDeMoeda(*v.ComoMoeda());
      return true;
    case TipoValor::Date:
      x = v.ComoData()->valor;
      break;
    case TipoValor::String: {
      NumeroLido lido;
      if (!LerNumeroRegional(*v.ComoString(), lido)) return false;
      try {
        x = lido.ParaDouble();
      } catch (const ErroNumerado&) {
        return false;
      }
      break;
    }
    default:
      x = *v.ComoDouble();
  }
  if (!std::isfinite(x)) Lancar(erro::Estouro);
  d = DecimalDeDouble(x);
  geral = TextoDeDouble(x);
  return true;
}

std::string FormatarComoNumero(const Variant& v, const std::vector<std::string_view>& secoes) {
  if (v.IsNull()) return formato::FormatarNuloNumero(secoes);
  Decimal d;
  std::string geral;
  if (!ComoNumero(v, d, geral)) return *v.ComoString();
  return formato::FormatarNumero(d, secoes, geral);
}

// Dates: a text is one only when it reads as a date; a number is an OLE date (error 6
// outside the years 100 to 9999).
std::string FormatarComoData(const Variant& v, std::string_view secao) {
  if (v.IsNull()) return {};
  Data d;
  if (const std::string* s = v.ComoString()) {
    if (!LerDataRegional(*s, d)) return *s;
  } else {
    d = CDate(v);
  }
  return formato::FormatarData(d, secao);
}

// Text patterns: the second section, when there is one, is for Null and empty text.
std::string FormatarComoTexto(const Variant& v, const std::vector<std::string_view>& secoes) {
  const bool vazio = v.IsNull() || v.IsEmpty() || (v.IsString() && v.ComoString()->empty());
  if (vazio && secoes.size() >= 2) return formato::FormatarTexto("", secoes[1]);
  if (v.IsNull()) return {};
  return formato::FormatarTexto(CStr(v), secoes[0]);
}

std::string FormatarPadraoFixo(const Variant& v, std::string_view padrao) {
  return FormatarComoNumero(v, formato::DividirSecoes(padrao));
}

// "Yes/No", "True/False", "On/Off": the first word for any value but zero.
std::string FormatarPalavras(const Variant& v, const char* sim, const char* nao) {
  if (v.IsNull()) return {};
  Decimal d;
  std::string geral;
  if (!ComoNumero(v, d, geral)) return *v.ComoString();
  return d.Zero() ? nao : sim;
}

std::optional<std::string> FormatarNomeado(const Variant& v, std::string_view nome) {
  struct Nomeado {
    const char* nome;
    enum { Numero, Geral, Palavras, DataHora } tipo;
    const char* padrao;  // the pattern, or for Palavras the two words
    const char* outro;
  };
  // Currency: "R$" before the number, "R$-1.234,50" for negatives, two decimals.
  static constexpr std::array<Nomeado, 16> kNomeados = {{
      {"General Number", Nomeado::Geral, "", ""},
      {"Currency", Nomeado::Numero, "R$#,##0.00;R$-#,##0.00", ""},
      {"Fixed", Nomeado::Numero, "0.00", ""},
      {"Standard", Nomeado::Numero, "#,##0.00", ""},
      {"Percent", Nomeado::Numero, "0.00%", ""},
      {"Scientific", Nomeado::Numero, "0.00E+00", ""},
      {"Yes/No", Nomeado::Palavras, "Yes", "No"},
      {"True/False", Nomeado::Palavras, "True", "False"},
      {"On/Off", Nomeado::Palavras, "On", "Off"},
      {"General Date", Nomeado::DataHora, "c", ""},
      {"Long Date", Nomeado::DataHora, "dddddd", ""},
      {"Medium Date", Nomeado::DataHora, "dd-mmm-yy", ""},
      {"Short Date", Nomeado::DataHora, "ddddd", ""},
      {"Long Time", Nomeado::DataHora, "ttttt", ""},
      {"Medium Time", Nomeado::DataHora, "hh:nn AM/PM", ""},
      {"Short Time", Nomeado::DataHora, "hh:nn", ""},
  }};
  for (const Nomeado& n : kNomeados) {
    if (!IgualSemCaixaAscii(nome, n.nome)) continue;
    switch (n.tipo) {
      case Nomeado::Numero: return FormatarPadraoFixo(v, n.padrao);
      case Nomeado::Palavras: return FormatarPalavras(v, n.padrao, n.outro);
      case Nomeado::DataHora: return FormatarComoData(v, n.padrao);
      case Nomeado::Geral: {
        if (v.IsNull()) return std::string();
        Decimal d;
        std::string geral;
        if (!ComoNumero(v, d, geral)) return *v.ComoString();
        return geral;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::string Format(const Variant& valor, std::string_view padrao) {
  if (padrao.empty()) return valor.IsNull() ? std::string() : CStr(valor);
  if (auto r = FormatarNomeado(valor, padrao)) return *r;
  const std::vector<std::string_view> secoes = formato::DividirSecoes(padrao);
  switch (EspecieDoPadrao(padrao, secoes)) {
    case Especie::DataHora: return FormatarComoData(valor, secoes[0]);
    case Especie::Texto: return FormatarComoTexto(valor, secoes);
    case Especie::Numero: break;
  }
  return FormatarComoNumero(valor, secoes);
}

}  // namespace plataforma
