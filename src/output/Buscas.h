// The shared lookups of the printed documents: one row of a code table found by its
// key through the table's index. Each leaves its module-level record set open on the
// row it found, for the routines that print from it; the caller closes it.
#pragma once

#include <cstdint>
#include <memory>

namespace motor {
class Recordset;
}

namespace ModuloIntegrado {

// Module-level record sets (null until their lookup first runs).
std::unique_ptr<motor::Recordset>& RsCliente();
std::unique_ptr<motor::Recordset>& RsFuncionario();
std::unique_ptr<motor::Recordset>& RsFormaPgto();
std::unique_ptr<motor::Recordset>& RsTransportadora();
std::unique_ptr<motor::Recordset>& RsCategoria();

// True when the key's row was found (TABELA_CLI by ID_CLI, TABELA_FUN by ID_FUN).
bool Func_Buscar_Cliente(int32_t& vCodigo);
bool Func_Buscar_Funcionario(int32_t& vCodigo);
// A key of zero or less answers True without seeking: no payment form, no carrier.
bool Func_Buscar_FormaPgto(int32_t& vCodigo);
bool Func_Buscar_Transportadora(int32_t& vCodigo);
// The discount percentage of the current customer's category as a whole number; 0
// without a category, for a category not found or an empty discount.
int32_t Func_Buscar_Categoria();

// A code table of the main database opened as a table record set on its index; the
// lookups open theirs with the default options, the receipt's own read-only.
std::unique_ptr<motor::Recordset> AbrirTabelaIndexada(const char* tabela, const char* indice,
                                                      bool somenteLeitura = false);

// Closes a record set and forgets it; failures are ignored.
void FecharRegistros(std::unique_ptr<motor::Recordset>& rs) noexcept;

}  // namespace ModuloIntegrado
