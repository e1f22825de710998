// The conversions of text under the regional settings agree with the tests that
// announce them. From Valor.h/Valor.cpp:
// - IsNumeric(text) is LerNumeroRegional; CDbl and CCur of text it refuses raise 13.
//   A number it takes converts, except past the range of the result: 6 (CDbl only for a
//   magnitude beyond a double's, CCur beyond ±922337203685477.5807).
// - IsDate(text) is LerDataRegional; CDate of such text gives that date. Any other text
//   is read as a number of days: 13 when it is not numeric, 6 outside 100-9999.
// - Val never fails on what it cannot read (it stops there). Valor.h says it never
//   fails at all, but a number beyond a double's range ("1E400") raises 6 as the
//   platform's Val does; that one failure is allowed here.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "Comum.h"
#include "plataforma/Erro.h"
#include "plataforma/Valor.h"

namespace {

using plataforma::ErroNumerado;

// The number of the failure `f` raises, or nothing when it works.
template <typename F>
std::optional<long> Falha(F&& f) {
  try {
    f();
  } catch (const ErroNumerado& e) {
    return e.Numero();
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::string texto = fuzz::Texto(dados, tamanho);
  const std::string visivel = fuzz::Visivel(texto);
  const plataforma::Variant v(texto);
  try {
    const bool numerico = plataforma::IsNumeric(v);
    const bool data = plataforma::IsDate(v);

    plataforma::NumeroLido lido;
    const bool leu = plataforma::LerNumeroRegional(texto, lido);
    if (leu != numerico) fuzz::Falhar("IsNumeric e LerNumeroRegional discordam em \"%s\"", visivel.c_str());
    // Decimal digits before the point: beyond 309 no double holds the number.
    const int64_t magnitude = static_cast<int64_t>(lido.digitos.size()) + lido.expoente;

    double d = 0;
    const auto falhaDbl = Falha([&] { d = plataforma::CDbl(v); });
    if (!numerico && falhaDbl != 13)
      fuzz::Falhar("CDbl de texto não numérico \"%s\" não deu 13", visivel.c_str());
    if (numerico && falhaDbl && !(falhaDbl == 6 && magnitude > 308))
      fuzz::Falhar("CDbl de \"%s\" (IsNumeric) falhou com %ld", visivel.c_str(), *falhaDbl);
    if (numerico && !falhaDbl && std::isfinite(d) && !plataforma::IsNumeric(plataforma::TextoDeDouble(d)))
      fuzz::Falhar("o texto de CDbl(\"%s\") não é numérico", visivel.c_str());

    plataforma::Moeda m;
    const auto falhaCur = Falha([&] { m = plataforma::CCur(v); });
    if (!numerico && falhaCur != 13)
      fuzz::Falhar("CCur de texto não numérico \"%s\" não deu 13", visivel.c_str());
    if (numerico && falhaCur && falhaCur != 6)
      fuzz::Falhar("CCur de \"%s\" falhou com %ld", visivel.c_str(), *falhaCur);
    if (numerico && falhaCur == 6 && magnitude <= 14)
      fuzz::Falhar("CCur de \"%s\" deu estouro dentro da faixa da moeda", visivel.c_str());
    if (numerico && !falhaCur && !falhaDbl && std::fabs(m.ParaDouble() - d) > 0.00005 + std::fabs(d) * 1e-12)
      fuzz::Falhar("CCur e CDbl de \"%s\" discordam", visivel.c_str());

    plataforma::Data dia;
    const auto falhaData = Falha([&] { dia = plataforma::CDate(v); });
    if (data) {
      plataforma::Data esperado;
      plataforma::LerDataRegional(texto, esperado);
      if (falhaData) fuzz::Falhar("CDate de \"%s\" (IsDate) falhou com %ld", visivel.c_str(), *falhaData);
      if (dia.valor != esperado.valor) fuzz::Falhar("CDate de \"%s\" não é a data lida", visivel.c_str());
    } else if (!numerico) {
      if (falhaData != 13) fuzz::Falhar("CDate de \"%s\" (nem data nem número) não deu 13", visivel.c_str());
    } else if (!falhaDbl) {
      const bool naFaixa = d >= plataforma::kMenorData && d < plataforma::kMaiorData + 1.0;
      if (naFaixa && falhaData) fuzz::Falhar("CDate de %s dias falhou com %ld", visivel.c_str(), *falhaData);
      if (!naFaixa && falhaData != 6) fuzz::Falhar("CDate de \"%s\" fora da faixa não deu 6", visivel.c_str());
    }
    if (!falhaData && !plataforma::IsDate(plataforma::TextoDeData(dia)))
      fuzz::Falhar("o texto de CDate(\"%s\") não é uma data", visivel.c_str());

    if (const auto falhaVal = Falha([&] { plataforma::Val(texto); }); falhaVal && falhaVal != 6)
      fuzz::Falhar("Val de \"%s\" falhou com %ld", visivel.c_str(), *falhaVal);
  } catch (const std::exception& e) {
    fuzz::Falhar("exceção inesperada (%s) em \"%s\"", e.what(), visivel.c_str());
  }
  return 0;
}
