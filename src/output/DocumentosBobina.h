// The complete short documents of the roll printer: change or credit-return voucher,
// the stub of a pre-sale, quote or order, the debt confession with its open
// instalments and the customer's declaration, the paid instalments, a message file
// with placeholders, and the breakdown of a credit sale by kind of payment. Each prints
// on the shared MPrinter, which the caller opened on the roll printer and closes.
#pragma once

#include <cstdint>
#include <string>

#include "plataforma/Valor.h"

namespace ModuloIntegrado {

// Header, "VALE TROCO" (TipoVale 1) or "RETORNO EM CRÉDITO" with ValorVale, the
// 18-digit voucher code (number, DDMMYY, HHNNSS) and the footer.
void Func_Imprimir_Vale_Troco(int32_t numero, plataforma::Data momento);

// Header, the title of the kind (0 pre-sale, 1 quote, 2 order; none for another), the
// number and moment, the total in wide print, the cash discount of
// BOBINAS_CanhotoDescAVista_PDO and the footer.
void Func_Imprimir_Canhoto_PDO(plataforma::Moeda total, int32_t numero, plataforma::Data momento, int16_t tipo);

// Header, customer, purchase data and, when the store sells on credit (Crediario), the
// open instalments of LinkOrcamento in the layout of Func_Definir_Colunas_Parcelas
// (the caller sets it), then the declaration.
void Func_Imprimir_Confissao_Divida(plataforma::Moeda totalCompra);

// The customer's declaration of debt, the place and date, the signature line with the
// customer's name, and the footer.
void Func_Imprimir_Declaracao_Debito();

// A section of the caller's document: the bills of ListaDuplicatas with paid value,
// interest and total. ListaDuplicatas must be whole numbers separated by commas
// (error 13 otherwise, before anything prints).
void Func_Imprimir_Parcelas_Pagas();

// A rule and the text of the file, its placeholders #NOMECLI#, #NUMORCA#,
// #DATAEMISSAO#, #HORAEMISSAO# and #FUNCIONARIO# filled in (in any letter case), wrapped
// to the roll; nothing when the file cannot be read.
void Func_Imprimir_Mensagem_Arquivo(const std::string& caminho, const std::string& numeroOrcamento,
                                    plataforma::Data emissao);

// One total line per kind of payment of a sale's credit rows (TABELA_FLUXO). False,
// with nothing printed, when there are none or they do not add up to TotalAPrazo.
bool Func_Imprimir_Prazos_Especie(bool porNumero, int32_t numero, bool tipo56);

}  // namespace ModuloIntegrado
