// The stub of a pre-sale, quote or order: number, moment, total and the cash price.
#include <string>

#include "config/configINI.h"
#include "output/CabecalhoBobina.h"
#include "output/DocumentosBobina.h"
#include "output/EstadoBobina.h"
#include "output/MPrinter.h"
#include "output/TotaisBobina.h"
#include "plataforma/Erro.h"
#include "plataforma/Formato.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {

void Func_Imprimir_Canhoto_PDO(plataforma::Moeda total, int32_t numero, plataforma::Data momento, int16_t tipo) {
  const EstadoBobina& b = Bobina();
  const configINI& ini = ConfiguracaoEstacao();
  MPrinter& impressora = ImpressoraBobina();
  Func_Imprimir_Cabecalho_Bobina();

  std::string titulo;
  // Only types 0, 1 and 2 have a title. Any other type, or a configured title that is blank,
  // prints no title.
  if (tipo == 0) titulo = ini.BOBINAS_Titulo_PDO_PreVenda;
  else if (tipo == 1) titulo = ini.BOBINAS_Titulo_PDO_Orcamento;
  else if (tipo == 2) titulo = ini.BOBINAS_Titulo_PDO_Pedido;
  titulo = plataforma::Trim(titulo);
  if (!titulo.empty()) ImprimirTituloBobina(titulo);

  // Checked before the indent is computed, so a zero factor raises the division error instead of
  // dividing.
  if (b.FatorFonteDestacada == 0) plataforma::Lancar(plataforma::erro::DivisaoPorZero);
  // The indent is (LarguraBobina − 39) normal spaces divided by the wide-font factor. For example,
  // width 48 and factor 3 give 3 spaces.
  const int16_t recuo =
      plataforma::CInt(plataforma::Variant(static_cast<double>(b.LarguraBobina - 39) / b.FatorFonteDestacada));
  impressora.PrintLine(plataforma::Space(recuo), false, true);
  Func_Fonte_Destacada(true);
  // The number prints in wide font on the same line as the indent, e.g. 123 as "N.000123". The
  // moment line then ends that line.
  impressora.PrintLine("N." + plataforma::Format(plataforma::Variant(numero), "000000"), false, true);
  Func_Fonte_Destacada(false);
  impressora.PrintLine(" " + plataforma::Format(plataforma::Variant(momento), "DD/MM/YYYY HH:NN:SS"), true, true);
  ImprimirRegua('=');

  Func_Imprimir_Linha_Total_Destacada("TOTAL", total, false, false);
  ImprimirRegua('-');
  // The cash price is kept to one decimal, rounded as the platform's Format rounds.
  const plataforma::Moeda aVista = plataforma::CCur(plataforma::Variant(plataforma::Format(
      plataforma::Variant(total.ParaDouble() * (1.0 - ini.BOBINAS_CanhotoDescAVista_PDO / 100.0)), "#,###,##0.0")));
  Func_Imprimir_Linha_Total("DESCONTO", total - aVista, false);
  Func_Imprimir_Linha_Total("PARA PGTO A VISTA", aVista, false);
  Func_Imprimir_Rodape_Bobina();
}

}  // namespace ModuloIntegrado
