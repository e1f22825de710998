// The suite's small text files (messages, templates) read line by line: UTF-8 when the
// bytes are valid UTF-8 (without the byte-order mark some editors put first), else
// Windows-1252, as the suite's own files are written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ModuloIntegrado {

// The file's lines without their CR LF or LF; none when the file cannot be read.
std::optional<std::vector<std::string>> LerLinhasArquivo(std::string_view caminho);

}  // namespace ModuloIntegrado
