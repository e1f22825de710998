// The store's standing message ("MENSAGEMPDO.TXT"), printed at the end of the receipt:
// its lines joined with CR LF, so that the line breaks reach the printer inside the text.
#pragma once

#include <string>
#include <string_view>

namespace recibo {

// The file's lines joined with CR LF; empty lines at the start add nothing. A file that
// is valid UTF-8 is read as such, any other as Windows-1252 (the suite's own files).
// An unreadable file is error 53.
std::string LerMensagemPdo(std::string_view caminho);

}  // namespace recibo
