/*
 * Formats numbers for printed documents: CPF/CNPJ masks, money cut to cents, quantities, and a
 * value divided by a volume. Each result comes from formatting to text with plataforma::Format and
 * converting back, so rounding follows the platform's Format. The mask helpers assume their digit
 * string already has the full length.
 */
#include "output/FormatacaoNumeros.h"

#include <algorithm>
#include <vector>

#include "config/configINI.h"
#include "output/FormatacaoTexto.h"
#include "plataforma/Erro.h"
#include "plataforma/Formato.h"
#include "plataforma/Globais.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

using plataforma::Variant;

bool SoDigitos(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ComZeros(const std::string& digitos, size_t largura) {
  return digitos.size() >= largura ? digitos : std::string(largura - digitos.size(), '0') + digitos;
}

std::string MascaraCPF(const std::string& d) {
  return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

std::string MascaraCNPJ(const std::string& d) {
  return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) +
         "-" + d.substr(12, 2);
}

}  // namespace

std::string Func_Formatar_CIC_CNPJ(const Variant& valor) {
  if (valor.IsNull()) return "";
  const std::string texto = plataforma::CStr(valor);
  if (plataforma::EmBranco(texto)) return "";

  // Length counts characters, blanks included. "123.456.789-01" has 14, takes the CNPJ branch and
  // fails the digit test, then its 11 digits get the CPF mask below.
  const bool cpf = plataforma::Len(texto) <= 11;
  const std::string campo = plataforma::Trim(cpf ? texto : plataforma::Left(texto, 14));
  // Digits only: the zero-filled number, exactly as formatting it as a number would give.
  if (SoDigitos(campo)) return cpf ? MascaraCPF(ComZeros(campo, 11)) : MascaraCNPJ(ComZeros(campo, 14));

  // Already masked, or something else: reuse the digits when they make a whole number.
  const std::string digitos = Func_Somente_Numeros(texto);
  // Digits are taken from the whole text, not from the 14-character cut.
  if (digitos.size() == 11) return MascaraCPF(digitos);
  if (digitos.size() == 14) return MascaraCNPJ(digitos);
  return plataforma::Trim(texto);
}

plataforma::Moeda Func_Arredondar_Valor(double valor) {
  const bool arredonda = plataforma::Globais::Obter<configINI>().ECF_Arredonda;
  if (arredonda) return plataforma::CCur(Variant(plataforma::Format(Variant(valor), "0.00")));
  // Eight decimals, then six characters dropped, truncates toward zero: 2.34567 gives "2.34567000"
  // and then "2.34"; -2.349 gives "-2.34".
  const std::string oitoCasas = plataforma::Format(Variant(valor), "0.00000000");
  return plataforma::CCur(Variant(plataforma::Left(oitoCasas, plataforma::Len(oitoCasas) - 6)));
}

std::string Func_Formatar_Quantidade(double valor) {
  std::string tres = plataforma::Format(Variant(valor), "##0.000");
  // 3.0004 formats as "3.000", which equals Int 3, so it prints "3".
  if (plataforma::CDbl(Variant(tres)) == plataforma::Int(valor))
    return plataforma::Format(Variant(valor), "######0");
  return tres;
}

double Func_Dividir_Por_Dimensoes(double valor, std::string& medidas) {
  medidas = plataforma::UCase(medidas);
  std::vector<std::string> pecas;
  size_t inicio = 0;
  for (;;) {
    const size_t x = medidas.find('X', inicio);
    // When no X is found, npos - inicio takes the rest of the text. "A10XL20XP30" gives three
    // pieces; pieces after the third are ignored.
    pecas.push_back(medidas.substr(inicio, x - inicio));
    if (x == std::string::npos) break;
    inicio = x + 1;
  }
  if (pecas.size() < 3) plataforma::Lancar(plataforma::erro::IndiceForaDoIntervalo);

  double produto = 1;
  // Mid from position 2 skips the one-letter label: "L20" gives 20.
  for (size_t i = 0; i < 3; ++i) produto *= plataforma::CDbl(Variant(plataforma::Mid(pecas[i], 2)));
  if (produto == 0)
    plataforma::Lancar(valor == 0 ? plataforma::erro::Estouro : plataforma::erro::DivisaoPorZero);

  // Rounds in two steps, three decimals and then one: 120 over 10 × 20 × 30 = 6000 gives 0.02,
  // then "0.020", then 0.0.
  const double tres = plataforma::CDbl(Variant(plataforma::Format(Variant(valor / produto), "##0.000")));
  return plataforma::CDbl(Variant(plataforma::Format(Variant(tres), "##0.0")));
}

double Func_Dividir_Por_Dimensoes(double valor, std::string_view medidas) {
  // Copied because the other overload upper-cases its argument in place.
  std::string copia(medidas);
  return Func_Dividir_Por_Dimensoes(valor, copia);
}

}  // namespace ModuloIntegrado
