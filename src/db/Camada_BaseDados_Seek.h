// The two forms of the layer's key lookup: the key parts of an Access seek on a table
// index, and the SELECT that stands for the seek on SQL Server. Values come from
// outside, so a text value is quoted with its apostrophes doubled and any other value
// must be a plain number: no value can change the statement.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plataforma/Valor.h"

namespace camada_bd {

// Items of a "|"-separated list, as the platform's Split gives them: an empty text has
// no items, "15|" has two.
std::vector<std::string> DividirLista(std::string_view lista);

// One key part per value: the text as given, or Null for "NULL" in any letter case.
// Fails with 3001 unless there are one to five values.
std::vector<plataforma::Variant> ChaveSeekAccess(std::string_view vValores);

// "SELECT * FROM " + table + " WHERE " + the parts joined with " AND ": a null test
// " FIELD IS  NULL " for "NULL", else "FIELD = value" with format code 1 quoting a text.
// Fails with 3001 without values, with 9 when fields or formats are fewer than values,
// with 3464 for a value without format 1 that is not a number, TRUE, FALSE or a
// #date# literal.
std::string SelecaoSeekSqlServer(std::string_view vTabela, std::string_view vCampos,
                                 std::string_view vValores, std::string_view vFormato);

// A text as an SQL string literal: in apostrophes, each apostrophe doubled.
std::string LiteralTexto(std::string_view valor);

}  // namespace camada_bd
