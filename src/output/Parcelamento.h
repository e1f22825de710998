// The instalment plan of a credit sale: how much each instalment is (rounding lands on
// the first) and when it falls due (a fixed day of the month, the customer's or
// today's, or a fixed interval in days), printed as a table or in two compact lines, on
// the roll or on the page printer.
#pragma once

#include <string>
#include <vector>

#include "plataforma/Valor.h"

namespace ModuloIntegrado {

// What the plan is computed from: the payment form's and the customer's fields as the
// lookups leave them in RsFormaPgto and RsCliente, and the store's grace days.
struct DadosParcelamento {
  plataforma::Variant Parcelas, Dias, Entrada, DIAS_ENTRADA, Especie, DIAS_FIXOS, Descricao;
  plataforma::Variant USA_DIA_PGTO, DIA_PGTO;
  int32_t DiasFolga = 0;
};

struct tpParcela {
  std::string Vencimento;  // "DD/MM/YYYY", or "ENTRADA" for a down payment
  std::string Valor;       // "STANDARD"
};

// The plan for `total` as of `hoje`. Parcelas of 0 is error 11, Null error 94.
std::vector<tpParcela> Func_Calcular_Parcelamento(plataforma::Moeda total, const DadosParcelamento& dados,
                                                  plataforma::Data hoje);

// Computes the plan from RsFormaPgto, RsCliente and configBASE.DiasFolga for today and
// prints it: the title unless `semTitulo`, then the table or the compact lines. Nothing
// at all when RsFormaPgto has no current row. With `naBobina` the lines go to the roll
// printer; otherwise the plan is a document of its own on the page printer that
// Bobina().NomeImpressoraPagina names, sent when it is whole. A page printer that cannot
// be opened, or a document it does not take, is error 482 and prints nothing.
void Func_Imprimir_Parcelamento(plataforma::Moeda total, bool semTitulo, bool compacto, bool naBobina);

}  // namespace ModuloIntegrado
