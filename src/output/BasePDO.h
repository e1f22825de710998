// Where the quote tables are read from: the prefix that names the auxiliary database in
// front of a quote table in a query, when start-up found one beside the main database.
#pragma once

#include <string>

namespace ModuloIntegrado {

// "[MS Access;DATABASE=<CaminhoBasePDO>;pwd=…]." when BasePDOAtiva, else "".
std::string Func_Prefixo_Base_PDO();

}  // namespace ModuloIntegrado
