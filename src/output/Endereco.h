// The one-line address of the printed documents, from the fields the caller passes or,
// when those are all blank, from the current row of the customer's record set.
#pragma once

#include <functional>
#include <string>

#include "plataforma/Valor.h"

namespace motor {
class Recordset;
}

namespace ModuloIntegrado {

// The current row of an open record set, read by field name. It raises the database
// engine's numbered failure for a field the row does not have.
using CampoDoRegistro = std::function<plataforma::Variant(const std::string& nome)>;

// "RUA A" "10" "FUNDOS" give "RUA A, 10/FUNDOS"; "RUA A" "10/2" "APTO 3" give
// "RUA A, 10/2/ APTO 3". With street, number and complement all blank and a record
// set given, they come from its fields Endereco_Logradouro, Endereco_Numero and
// Endereco_Complemento (Null counts as empty). Any failure is shown in a message box
// and gives "".
std::string Func_Get_Endereco_Formatado(std::string logradouro, std::string numero,
                                        std::string complemento,
                                        const CampoDoRegistro& registro = nullptr);

// The same reading the current row of an open record set (the customer's, as the
// lookups leave it); nullptr stands for none.
std::string Func_Get_Endereco_Formatado(std::string logradouro, std::string numero,
                                        std::string complemento, motor::Recordset* registros);

}  // namespace ModuloIntegrado
