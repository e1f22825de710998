// Keeps passwords out of what the database layer shows: failure texts of the engine may
// quote a connect string (an external database reference, an ODBC link), and its
// password must never reach a message box or the error record.
#pragma once

#include <string>
#include <string_view>

namespace camada_bd {

// The text with the value of every "pwd=" or "password=" clause (any letter case)
// replaced by "***". A value runs to the next ";", "]", line break or the end; a value
// in braces runs to its closing brace.
std::string OcultarSenhas(std::string_view texto);

}  // namespace camada_bd
