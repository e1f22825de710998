// The change voucher and the credit-return voucher.
#include <string>

#include "output/CabecalhoBobina.h"
#include "output/DocumentosBobina.h"
#include "output/EstadoBobina.h"
#include "output/FormatacaoTexto.h"
#include "output/TotaisBobina.h"
#include "plataforma/Formato.h"

namespace ModuloIntegrado {

// The heading, title, rule and footer go out in that order around the two value lines.
void Func_Imprimir_Vale_Troco(int32_t numero, plataforma::Data momento) {
  const EstadoBobina& b = Bobina();
  // Only TipoVale 1 prints the change voucher; any other value prints the credit-return voucher.
  const bool troco = b.TipoVale == 1;
  Func_Imprimir_Cabecalho_Bobina();
  ImprimirTituloBobina(troco ? "VALE TROCO" : "RETORNO EM CRÉDITO");
  ImprimirEEspacar(std::string(static_cast<size_t>(b.LarguraBobina), '='));
  // The label already ends in a space and another is added, so two spaces precede the value, and
  // the whole line is cut to the roll width.
  ImprimirBobina(Func_Cortar_Texto(std::string(troco ? "VALE TROCO: " : "CRÉDITO: ") + " " +
                                       plataforma::Format(plataforma::Variant(b.ValorVale), "CURRENCY"),
                                   b.LarguraBobina));
  const plataforma::Variant m(momento);
  // Six digits of the number, six of the date and six of the time make one 18-character code,
  // right-aligned.
  ImprimirEEspacar(Func_Alinhar_Direita(plataforma::Format(plataforma::Variant(numero), "000000") +
                                            plataforma::Format(m, "DDMMYY") + plataforma::Format(m, "HHNNSS"),
                                        b.LarguraBobina));
  Func_Imprimir_Rodape_Bobina();
}

}  // namespace ModuloIntegrado
