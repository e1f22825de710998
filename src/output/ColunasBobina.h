// The table headers and column widths of the roll documents for each of the four roll
// widths: items, items of pre-sales, quotes and orders, instalments and paid
// instalments. A width other than 40, 48, 56 or 64 leaves the last layout in place.
#pragma once

namespace ModuloIntegrado {

// CabecalhoItens and ColunasItens: one-line items when BOBINAS_Pro_1Linha, else the
// four-column table.
void Func_Definir_Colunas_Itens();
// CabecalhoItensPDO and ColunasItensPDO: one-line, expanded grid, gross value or
// location family, chosen by the station's settings.
void Func_Definir_Colunas_Itens_PDO();
// CabecalhoParcelas and ColunasParcelas: due date, instalment, bill, value.
void Func_Definir_Colunas_Parcelas();
// CabecalhoParcelasPagas and ColunasParcelasPagas: bill, paid value, interest, total.
void Func_Definir_Colunas_Parcelas_Pagas();

}  // namespace ModuloIntegrado
