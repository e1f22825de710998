/*
 * Gives access to the roll printer's shared state and instances, kept in plataforma::Globais. It
 * also holds the small helpers the documents print and read fields through.
 */
#include "output/EstadoBobina.h"

#include <algorithm>

#include "config/configBASE.h"
#include "config/configINI.h"
#include "output/MPrinter.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {

EstadoBobina& Bobina() { return plataforma::Globais::Obter<EstadoBobina>(); }

int16_t LarguraDestacada() {
  const EstadoBobina& b = Bobina();
  if (b.FatorFonteDestacada == 0) plataforma::Lancar(plataforma::erro::DivisaoPorZero);
  // Going through Variant and CInt uses the platform's rounding: 48 / 2 gives 24, 45 / 2 = 22.5
  // gives 22.
  return plataforma::CInt(plataforma::Variant(static_cast<double>(b.LarguraBobina) / b.FatorFonteDestacada));
}

MPrinter& ImpressoraBobina() { return plataforma::Globais::Obter<MPrinter>(); }
configINI& ConfiguracaoEstacao() { return plataforma::Globais::Obter<configINI>(); }
configBASE& ConfiguracaoBase() { return plataforma::Globais::Obter<configBASE>(); }

void ImprimirBobina(const std::string& texto) { ImpressoraBobina().PrintLine(texto, true, true); }

// A negative width is clamped to 0, so the rule is empty rather than a huge string size.
void ImprimirRegua(char c) { ImprimirBobina(std::string(static_cast<size_t>(std::max<int16_t>(Bobina().LarguraBobina, 0)), c)); }

std::string TextoDe(const plataforma::Variant& valor) {
  if (valor.IsNull() || valor.IsEmpty()) return {};
  return plataforma::CStr(valor);
}

bool Presente(const plataforma::Variant& valor) { return !plataforma::EmBranco(TextoDe(valor)); }

}  // namespace ModuloIntegrado
