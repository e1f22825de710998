// The total of a quote or sale as its receipt prints it: each item line after the
// customer's category discount, rounded as printed, then freight and the payment form's
// interest. The roll documents that print a document's total take it from here.
#pragma once

#include "plataforma/Valor.h"

namespace motor {
class Recordset;
}

namespace ModuloIntegrado {

// An item's line total: VALOR less the category discount (percent), rounded to two
// decimals as the station rounds (configINI.ECF_Arredonda).
plataforma::Moeda Func_Total_Linha_Item(plataforma::Moeda valor, double descontoCategoria);

// The interest of a payment form: (freight + subtotal) x juros / 100.
plataforma::Moeda Func_Acrescimo_Forma(plataforma::Moeda subtotal, plataforma::Moeda frete, double juros);

// The total the receipt prints for the document of `cabecalho` (its TABELA_NOTA1 row):
// the items not cancelled whose product exists, plus freight and, with a payment form,
// its interest; two decimals. RsCliente and RsFormaPgto must stand on the document's
// customer and payment form, as the receipt leaves them. An empty freight or interest
// counts as 0, as the receipt prints it.
plataforma::Moeda Func_Total_Documento(motor::Recordset& cabecalho);

}  // namespace ModuloIntegrado
