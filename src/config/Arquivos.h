// The shared module's test for a file that can be read, used before the optional
// files of the suite ("Propag.ini", "PDO.MDB", "MENSAGEMPDO.TXT") are opened.
#pragma once

#include <string_view>

namespace ModuloIntegrado {

// True when a file of that name can be opened for reading. Pending window events run
// first; a relative name is resolved against the current folder. A folder is not a
// file, and any failure gives False.
bool Func_Arquivo_Existe(std::string_view caminho);

}  // namespace ModuloIntegrado
