// Keeps passwords out of what the database layer shows: failure texts of the engine may
// quote a connect string (an external database reference, an ODBC link), and its
// password must never reach a message box or the error record.
#pragma once

#include <string>
#include <string_view>

namespace camada_bd {

// The text with the value of every "pwd" or "password" clause (any letter case, blanks
// allowed around the key and the "=") replaced by "***". A plain value runs to the next
// ";", line break or the end, and to "]" inside the brackets of a Jet reference; a value
// in braces runs to its single closing brace, "}}" being a brace inside it.
std::string OcultarSenhas(std::string_view texto);

}  // namespace camada_bd
