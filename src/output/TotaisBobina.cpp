/*
 * Prints the totals lines and the footer on the roll. A plain total and a highlighted total differ
 * only in their column widths and in the highlight font wrapped around the print. The footer
 * prints a rule, some blank lines and the cutting sequence.
 */
#include "output/TotaisBobina.h"

#include "config/configINI.h"
#include "output/CabecalhoBobina.h"
#include "output/EstadoBobina.h"
#include "output/FormatacaoTexto.h"
#include "output/MPrinter.h"
#include "plataforma/Formato.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

std::string TextoValor(plataforma::Moeda valor, bool negativo) {
  return (negativo ? "-" : "") + plataforma::Format(plataforma::Variant(valor), "STANDARD");
}

}  // namespace

void Func_Imprimir_Linha_Total(const std::string& rotulo, plataforma::Moeda valor, bool negativo) {
  // A zero amount prints no line at all.
  if (valor == plataforma::Moeda()) return;
  // The label takes 18 columns and the value 22, making a 40-character pair that is then pushed to
  // the roll's right edge.
  const std::string linha = Func_Alinhar_Direita(rotulo, 18) + Func_Alinhar_Direita(TextoValor(valor, negativo), 22);
  ImprimirBobina(Func_Alinhar_Direita(linha, Bobina().LarguraBobina));
}

void Func_Imprimir_Linha_Total_Destacada(const std::string& rotulo, plataforma::Moeda valor, bool negativo,
                                         bool sempre) {
  if (valor == plataforma::Moeda() && !sempre) return;
  const std::string linha = Func_Alinhar_Direita(rotulo, 9) + Func_Alinhar_Direita(TextoValor(valor, negativo), 11);
  // The highlight is switched off right after the line, so the lines that follow print in the
  // normal font.
  Func_Fonte_Destacada(true);
  ImprimirBobina(Func_Alinhar_Direita(linha, LarguraDestacada()));
  Func_Fonte_Destacada(false);
}

void Func_Imprimir_Rodape_Bobina() {
  EstadoBobina& b = Bobina();
  ImprimirRegua('=');
  for (int i = 0; i < ConfiguracaoEstacao().BOBINAS_SaltarLinhas; ++i) ImprimirBobina("");
  const std::string& corte = b.UsarGuilhotinaParcial ? b.StringGuilhotinaParcial : b.StringGuilhotina;
  // The cut sequence is sent raw, with no accent folding and no line end added.
  if (!plataforma::EmBranco(corte)) ImpressoraBobina().PrintLine(corte, false, true);
  // The partial cut applies to one footer only and then falls back to the full cut.
  b.UsarGuilhotinaParcial = false;
}

}  // namespace ModuloIntegrado
