#include <algorithm>
#include <cmath>
#include <map>

#include "plataforma/FormatoInterno.h"

namespace plataforma::formato {
namespace {

// Adds one to a string of decimal digits ("" counts as zero).
void Incrementar(std::string& n) {
  for (size_t i = n.size(); i-- > 0;) {
    if (n[i] != '9') {
      ++n[i];
      return;
    }
    n[i] = '0';
  }
  n.insert(n.begin(), '1');
}

struct Arredondado {
  std::string inteiros;  // no leading zeros, "" when the whole part is zero
  std::string fracao;    // exactly `casas` digits
};

// Rounds the magnitude to `casas` decimals, halves away from zero, on its decimal digits.
Arredondado Arredondar(const Decimal& v, int64_t casas) {
  std::string n;  // digits whose last one stands for 10^-casas
  if (!v.Zero()) {
    const auto len = static_cast<int64_t>(v.digitos.size());
    const int64_t manter = len + v.expoente + casas;
    if (manter >= len) {
      n = v.digitos;
      n.append(static_cast<size_t>(manter - len), '0');
    } else if (manter >= 0) {
      n = v.digitos.substr(0, static_cast<size_t>(manter));
      if (v.digitos[static_cast<size_t>(manter)] >= '5') Incrementar(n);
    }
  }
  const size_t a = n.find_first_not_of('0');
  n.erase(0, a == std::string::npos ? n.size() : a);
  Arredondado r;
  const auto c = static_cast<size_t>(casas);
  if (n.size() > c) {
    r.inteiros = n.substr(0, n.size() - c);
    r.fracao = n.substr(n.size() - c);
  } else {
    r.fracao = std::string(c - n.size(), '0') + n;
  }
  return r;
}

enum class Tipo { Literal, Inteiro, Ponto, Fracao, Expoente, DigitoExpoente, Virgula };

struct Item {
  Tipo tipo;
  std::string texto;
};

// One section of a number pattern, read once into its items and counts.
struct Secao {
  std::vector<Item> itens;
  int64_t inteiros = 0;     // integer placeholders
  int64_t minInteiros = 0;  // those from the first "0" on: always printed
  int64_t fracao = 0;
  int64_t minFracao = 0;    // up to the last "0" of the decimals
  int64_t minExpoente = 0;
  int64_t deslocamento = 0;  // power of ten applied by "%" and scaling commas
  bool ponto = false, agrupar = false, cientifico = false, expoenteComMais = false;
  bool temDigitoExpoente = false;

  // A section that shows no digit at all (only literals) never rounds to zero.
  bool MostraDigitos() const { return inteiros > 0 || ponto || cientifico; }
};

Secao Analisar(std::string_view texto) {
  const std::vector<Unidade> un = LerUnidades(texto);
  Secao s;
  enum { Inteira, Decimais, Expoente } fase = Inteira;
  int64_t primeiroZero = -1;
  for (size_t i = 0; i < un.size(); ++i) {
    const Unidade& u = un[i];
    if (u.literal) {
      s.itens.push_back({Tipo::Literal, u.texto});
      continue;
    }
    switch (u.c) {
      case '0':
      case '#':
        if (fase == Inteira) {
          if (u.c == '0' && primeiroZero < 0) primeiroZero = s.inteiros;
          ++s.inteiros;
          s.itens.push_back({Tipo::Inteiro, {}});
        } else if (fase == Decimais) {
          ++s.fracao;
          if (u.c == '0') s.minFracao = s.fracao;
          s.itens.push_back({Tipo::Fracao, {}});
        } else {
          if (u.c == '0') ++s.minExpoente;
          s.temDigitoExpoente = true;
          s.itens.push_back({Tipo::DigitoExpoente, {}});
        }
        break;
      case '.':
        if (fase == Inteira) {
          s.ponto = true;
          fase = Decimais;
          s.itens.push_back({Tipo::Ponto, {}});
        } else {
          s.itens.push_back({Tipo::Literal, "."});
        }
        break;
      case ',':
        // Only the integer part groups or scales; a comma elsewhere has no meaning.
        if (fase == Inteira) s.itens.push_back({Tipo::Virgula, {}});
        break;
      case '%':
        s.deslocamento += 2;
        s.itens.push_back({Tipo::Literal, "%"});
        break;
      case 'E':
      case 'e':
        if (!s.cientifico && i + 1 < un.size() && !un[i + 1].literal &&
            (un[i + 1].c == '+' || un[i + 1].c == '-')) {
          s.cientifico = true;
          s.expoenteComMais = un[i + 1].c == '+';
          fase = Expoente;
          s.itens.push_back({Tipo::Expoente, u.texto});
          ++i;
          break;
        }
        s.itens.push_back({Tipo::Literal, u.texto});
        break;
      default:
        s.itens.push_back({Tipo::Literal, u.texto});
    }
  }
  s.minInteiros = primeiroZero < 0 ? 0 : s.inteiros - primeiroZero;
  // A comma between integer placeholders turns grouping on; one after the last of
  // them (before the decimal point or the end) divides the value by 1000.
  int64_t vistos = 0;
  for (Item& it : s.itens) {
    if (it.tipo == Tipo::Inteiro) {
      ++vistos;
    } else if (it.tipo == Tipo::Virgula) {
      if (vistos > 0 && vistos < s.inteiros) s.agrupar = true;
      else if (vistos > 0 && !s.cientifico) s.deslocamento -= 3;
      it.tipo = Tipo::Literal;
    }
  }
  return s;
}

std::string Montar(const Secao& s, const std::string& inteiros, const std::string& fracao,
                   const std::string& expoente) {
  std::string out;
  const auto L = static_cast<int64_t>(inteiros.size());
  const int64_t P = s.inteiros;
  const auto digito = [&](int64_t j) {
    out += inteiros[static_cast<size_t>(j)];
    if (s.agrupar && j + 1 < L && (L - 1 - j) % 3 == 0) out += '.';
  };
  int64_t ordem = 0;
  size_t decimal = 0;
  bool expoenteImpresso = false;
  for (const Item& it : s.itens) {
    switch (it.tipo) {
      case Tipo::Literal:
        out += it.texto;
        break;
      case Tipo::Inteiro: {
        // Digits beyond the placeholders all go where the first placeholder stands.
        if (ordem == 0)
          for (int64_t j = 0; j < L - P; ++j) digito(j);
        const int64_t idx = ordem + L - P;
        if (idx >= 0) digito(idx);
        ++ordem;
        break;
      }
      case Tipo::Ponto:
        if (P == 0)
          for (int64_t j = 0; j < L; ++j) digito(j);
        out += ',';
        break;
      case Tipo::Fracao:
        if (decimal < fracao.size()) out += fracao[decimal];
        ++decimal;
        break;
      case Tipo::Expoente:
        out += it.texto;
        out += expoente.front() == '-' ? "-" : (s.expoenteComMais ? "+" : "");
        if (!s.temDigitoExpoente) out += expoente.substr(1);
        break;
      case Tipo::DigitoExpoente:
        if (!expoenteImpresso) out += expoente.substr(1);
        expoenteImpresso = true;
        break;
      case Tipo::Virgula:
        break;
    }
  }
  return out;
}

// Pads the whole part to the required digits and drops the optional trailing decimals.
void Completar(Arredondado& r, const Secao& s) {
  if (static_cast<int64_t>(r.inteiros.size()) < s.minInteiros)
    r.inteiros.insert(0, static_cast<size_t>(s.minInteiros) - r.inteiros.size(), '0');
  while (static_cast<int64_t>(r.fracao.size()) > s.minFracao && r.fracao.back() == '0')
    r.fracao.pop_back();
}

// Formats the magnitude with one section; `zerado` tells that the digits shown are all
// zero although the value was not.
// A report formats every line with the same few patterns: each section is read once per
// thread and kept. The bound keeps patterns built from data from growing it for ever.
const Secao& SecaoAnalisada(std::string_view texto) {
  constexpr size_t kMaxSecoes = 64;
  thread_local std::map<std::string, Secao, std::less<>> lidas;
  if (auto it = lidas.find(texto); it != lidas.end()) return it->second;
  Secao s = Analisar(texto);
  if (lidas.size() >= kMaxSecoes) lidas.clear();
  return lidas.emplace(std::string(texto), std::move(s)).first->second;
}

std::string Renderizar(std::string_view texto, Decimal mag, bool& zerado) {
  const Secao& s = SecaoAnalisada(texto);
  zerado = false;
  if (!mag.Zero()) mag.expoente += s.deslocamento;
  mag.negativo = false;
  std::string expoente = "+";
  Arredondado r;
  if (s.cientifico) {
    // The mantissa has as many whole digits as there are integer placeholders; a
    // pattern that starts at its decimal point shows ",4711E+2", all of it decimals.
    const int64_t k = s.inteiros == 0 && s.ponto ? 0 : std::max<int64_t>(1, s.inteiros);
    int64_t x = 0;
    if (!mag.Zero()) {
      x = static_cast<int64_t>(mag.digitos.size()) + mag.expoente - 1 - (k - 1);
      Decimal m = mag;
      m.expoente -= x;
      r = Arredondar(m, s.fracao);
      if (static_cast<int64_t>(r.inteiros.size()) > k) {  // 9,99 became 10,0
        ++x;
        m.expoente -= 1;
        r = Arredondar(m, s.fracao);
      }
    } else {
      r = Arredondar(mag, s.fracao);
    }
    std::string digitos = std::to_string(x < 0 ? -x : x);
    const int64_t minimo = std::max<int64_t>(1, s.minExpoente);
    if (static_cast<int64_t>(digitos.size()) < minimo)
      digitos.insert(0, static_cast<size_t>(minimo) - digitos.size(), '0');
    expoente = (x < 0 ? "-" : "+") + digitos;
  } else {
    r = Arredondar(mag, s.fracao);
    zerado = s.MostraDigitos() && r.inteiros.empty() &&
             r.fracao.find_first_not_of('0') == std::string::npos;
  }
  Completar(r, s);
  return Montar(s, r.inteiros, r.fracao, expoente);
}

}  // namespace

Decimal DecimalDeMoeda(Moeda m) {
  Decimal r = DecimalDeInteiro(m.Dezmilesimos());
  if (!r.Zero()) r.expoente -= 4;
  return r;
}

std::string FormatarNumero(const Decimal& valor, const std::vector<std::string_view>& secoes,
                           const std::string& geral) {
  Decimal mag = valor;
  mag.negativo = false;
  if (!valor.Zero()) {
    std::string_view secao = secoes[0];
    bool sinal = false;
    if (valor.negativo) {
      if (secoes.size() >= 2 && !secoes[1].empty()) secao = secoes[1];
      else sinal = true;
    }
    if (secao.empty()) return geral;
    bool zerado = false;
    std::string r = Renderizar(secao, mag, zerado);
    // A value that rounds to zero in the pattern shows as zero: no minus sign, and the
    // zero section when there is one.
    if (!zerado) return sinal ? "-" + r : r;
  }
  std::string_view secao = secoes.size() >= 3 && !secoes[2].empty() ? secoes[2] : secoes[0];
  if (secao.empty()) return "0";
  bool zerado = false;
  return Renderizar(secao, Decimal{}, zerado);
}

std::string FormatarNuloNumero(const std::vector<std::string_view>& secoes) {
  if (secoes.size() < 4 || secoes[3].empty()) return {};
  bool zerado = false;
  return Renderizar(secoes[3], Decimal{}, zerado);
}

}  // namespace plataforma::formato
