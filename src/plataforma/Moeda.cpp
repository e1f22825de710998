/*
 * Money as a whole count of ten-thousandths in a 64-bit integer: each operation works in 128 bits
 * and goes through Verificada, which throws Estouro rather than wrap when the result leaves the
 * int64 range. Products are brought back to scale with half-even rounding, decimals read from
 * digits or from doubles round the digits past the fourth place the same way, and a quotient of
 * two amounts is a plain double.
 */
#include <cmath>
#include <limits>

#include "plataforma/Erro.h"
#include "plataforma/Valor.h"

namespace plataforma {
namespace {

Moeda Verificada(__int128 v) {
  if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
    Lancar(erro::Estouro);
  return Moeda::DeDezmilesimos(static_cast<int64_t>(v));
}

// Divides rounding halves to the even neighbour (divisor > 0).
__int128 DividirParaPar(__int128 n, __int128 d) {
  __int128 q = n / d;
  __int128 r = n % d;
  if (r < 0) {
    r = -r;
  }
  const __int128 dobro = 2 * r;
  // Example: 35/10 gives q 3 and remainder 5, exactly half with q odd, so 4; -25/10 gives q -2,
  // which stays -2 since it is even.
  if (dobro > d || (dobro == d && (q % 2 != 0))) q += (n < 0 ? -1 : 1);
  return q;
}

}  // namespace

Moeda Moeda::DeDouble(double d) {
  if (!std::isfinite(d)) Lancar(erro::Estouro);
  // Through the decimal form the platform shows, so 2.675 stays 2.675 and not 2.67499...
  return MoedaDeDecimal(DecimalDeDouble(d));
}

Moeda Moeda::DeInteiro(int64_t n) { return Verificada(static_cast<__int128>(n) * 10000); }

Moeda Moeda::operator+(Moeda o) const { return Verificada(static_cast<__int128>(v_) + o.v_); }
Moeda Moeda::operator-(Moeda o) const { return Verificada(static_cast<__int128>(v_) - o.v_); }
Moeda Moeda::operator-() const { return Verificada(-static_cast<__int128>(v_)); }

Moeda Moeda::operator*(Moeda o) const {
  // Both operands are scaled by 10000, so the product is scaled by 10^8 and divided once: 1.5 ×
  // 1.5 is 15000 × 15000 = 225000000, then 22500, that is 2.25.
  return Verificada(DividirParaPar(static_cast<__int128>(v_) * o.v_, 10000));
}

Moeda Moeda::operator*(double o) const { return DeDouble(ParaDouble() * o); }

double Moeda::operator/(Moeda o) const {
  if (o.v_ == 0) Lancar(erro::DivisaoPorZero);
  return static_cast<double>(v_) / static_cast<double>(o.v_);
}

Moeda MoedaDeDecimal(const NumeroLido& n) {
  const bool negativo = n.negativo;
  const std::string& digitos = n.digitos;
  const int64_t escala = n.expoente + 4;  // value in ten-thousandths = digitos × 10^escala
  __int128 v = 0;
  const __int128 limite = static_cast<__int128>(std::numeric_limits<int64_t>::max()) + 1;
  if (digitos.empty()) return Moeda();
  if (escala >= 0) {
    // At most 19 digits before the final range test, so the 128-bit value cannot overflow while it
    // is being built.
    if (static_cast<long>(digitos.size()) + escala > 19) Lancar(erro::Estouro);
    for (char c : digitos) v = v * 10 + (c - '0');
    for (int i = 0; i < escala; ++i) v *= 10;
  } else {
    const long inteiros = static_cast<long>(digitos.size()) + escala;
    if (inteiros > 19) Lancar(erro::Estouro);
    for (long i = 0; i < inteiros; ++i) v = v * 10 + (digitos[i] - '0');
    // Half-even on the dropped digits.
    const size_t primeiro = static_cast<size_t>(inteiros < 0 ? 0 : inteiros);
    int decisivo = 0;  // 0 below half, 1 exactly half, 2 above
    if (inteiros >= 0 && primeiro < digitos.size()) {
      const char c = digitos[primeiro];
      bool restoNaoZero = digitos.find_first_not_of('0', primeiro + 1) != std::string::npos;
      if (c > '5' || (c == '5' && restoNaoZero)) decisivo = 2;
      else if (c == '5') decisivo = 1;
    }
    if (decisivo == 2 || (decisivo == 1 && (v % 2 != 0))) v += 1;
  }
  if (v > limite || (!negativo && v == limite)) Lancar(erro::Estouro);
  return Moeda::DeDezmilesimos(static_cast<int64_t>(negativo ? -v : v));
}

}  // namespace plataforma
