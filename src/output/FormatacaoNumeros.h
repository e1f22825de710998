// Numbers as the printed documents show them: CPF/CNPJ in their masks, money rounded
// or truncated to cents as the station is set, quantities with or without decimals,
// and a value spread over a volume given as three measures.
#pragma once

#include <string>
#include <string_view>

#include "plataforma/Valor.h"

namespace ModuloIntegrado {

// A value of up to 11 characters (as passed, blanks included) in the CPF mask
// ddd.ddd.ddd-dd, a longer one (its first 14 characters) in the CNPJ mask
// dd.ddd.ddd/dddd-dd, both zero-filled on the left; "" for Null or blank. A value
// holding other characters than digits is masked by its digits when they are 11 or
// 14, and otherwise comes back trimmed as it was.
std::string Func_Formatar_CIC_CNPJ(const plataforma::Variant& valor);

// The value to cents: rounded (halves away from zero) when the station's
// configINI.ECF_Arredonda is True, truncated toward zero after rounding at the eighth
// decimal when it is False.
plataforma::Moeda Func_Arredondar_Valor(double valor);

// "######0" for a value whose three-decimal form is whole and equals its integer
// part, else the "##0.000" form: 3 gives "3", 2.5 gives "2,500", 12.9996 "13,000".
std::string Func_Formatar_Quantidade(double valor);

// `medidas` holds three measures joined by "X", each a one-letter label and a number
// ("A10XL20XP30"); it is upper-cased in place (first form). The result is the value
// divided by their product, rounded to three decimals and then to one. Fewer than three
// measures is error 9, a measure that is not a number error 13, a product of zero
// error 11 (error 6 for zero divided by zero).
double Func_Dividir_Por_Dimensoes(double valor, std::string& medidas);
double Func_Dividir_Por_Dimensoes(double valor, std::string_view medidas);

}  // namespace ModuloIntegrado
