// The platform's Format(value, pattern) under the fixed Brazilian regional settings:
// number patterns (0 # . , % E literals and sections), named formats ("STANDARD",
// "CURRENCY", ...), date/time patterns (DD/MM/YY, hh:nn:ss, MMMM, ...) and text patterns.
#pragma once

#include <string>
#include <string_view>

#include "plataforma/Valor.h"

namespace plataforma {

// Halves round away from zero on the value's decimal form (the 15 significant digits
// the platform shows), so Format(2.675, "0.00") is "2,68". A Null value gives the
// fourth section of a number pattern when there is one, else "". An empty pattern
// gives CStr of the value.
std::string Format(const Variant& valor, std::string_view padrao = {});

}  // namespace plataforma
