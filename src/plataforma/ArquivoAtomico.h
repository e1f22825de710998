// Whole-file reads and replacements for small files that other programs read at any
// moment (settings files): a replacement is seen whole or not at all, and a crash in the
// middle leaves the old file in place.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace plataforma {

// Reads every byte of a regular file; false when it is missing, is not a regular file
// or cannot be read.
bool LerArquivoInteiro(const std::filesystem::path& caminho, std::string& conteudo);

// True when the file exists and may not be written: no write permission bit at all (the
// platform's read-only attribute) or no write access for this process.
bool ArquivoSomenteLeitura(const std::filesystem::path& caminho);

// The file that a replacement of `destino` writes (the target of a symbolic link, else
// `destino` itself) and the folder that receives it ("." for a bare name). False when a
// link cannot be resolved; `alvo` is then empty and `pasta` ".".
bool ResolverDestino(const std::filesystem::path& destino, std::filesystem::path& alvo,
                     std::filesystem::path& pasta);

// Writes `conteudo` to a new file in the same folder, flushes it to disk and renames it
// over `destino` (over the target of a symbolic link). An existing file keeps its
// permissions and, where allowed, its owner; a new one gets 0666 less the umask. A
// read-only or non-regular destination is refused. On any failure `destino` is as it
// was, the temporary file is gone, and the result is false.
bool SubstituirArquivo(const std::filesystem::path& destino, std::string_view conteudo);

}  // namespace plataforma
