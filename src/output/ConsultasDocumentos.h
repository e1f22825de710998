// What the roll documents print beside a sale's items, gathered from the store
// database: the salespeople of the sale with a letter each, the documents merged into
// a document, whether a query runs on a database, and the value of the type-45
// document recorded just before a moment.
#pragma once

#include <cstdint>
#include <string>

#include "plataforma/Valor.h"

namespace ModuloIntegrado {

// Fills Bobina().ListaVendedores with the salespeople of the items of LinkOrcamento,
// in the order of the first item each sold, lettered from "A" (the 27th gets "[").
// The list ends with one empty entry. A failing query reaches the caller, the entries
// loaded so far kept.
void Func_Carregar_Vendedores();

// Mode 0 the letter, 1 the name, 2 "letter-name" of the salesperson with that code
// ("" when not listed); 3 every salesperson as "letter-name" joined with ", "; any
// other mode "".
std::string Func_Get_Vendedor(int32_t modo, int32_t codigo);

// The keys (LINK_ORIGEM) of the documents merged into the document `chave`, or with
// `numeros` their numbers, joined with ", "; "" when there are none.
std::string Func_Get_Notas_Juntadas(int32_t chave, bool numeros);

// True when the query opens on the database at `caminho` (CaminhoBase when blank, and
// then the caller's variable receives it); any failure gives False, with everything it
// opened closed.
bool Func_Testar_Consulta(const std::string& consulta, std::string& caminho);

// Bobina().ValorNotaTipo45 becomes the absolute Valor of the first TABELA_NOTA1 row of
// TIPO 45 whose DIA lies in the two seconds up to `momento`, else 0.
void Func_Buscar_Nota_Tipo45(plataforma::Data momento);

}  // namespace ModuloIntegrado
