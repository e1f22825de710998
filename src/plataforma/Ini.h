// Private-profile (INI) files as the platform's profile functions read and write
// them: names compared without letter case, values cut to the buffer size, bare file
// names resolved in the folder that stands for the Windows folder, Windows-1252 on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace plataforma {

// The folder that stands for the Windows folder: $ZARVO_PASTA_WINDOWS, else
// $XDG_CONFIG_HOME/zarvo, else ~/.config/zarvo.
std::filesystem::path PastaWindows();

// A name without a folder lives in PastaWindows(); any other path is used as given.
std::filesystem::path CaminhoPerfil(std::string_view arquivo);

// GetPrivateProfileString: copies into `valor` the value of the key, or `padrao` when
// the file, the section or the key is missing, cut to tamanho - 1 characters; returns
// the number of characters copied. Section and key names compare without letter case,
// with surrounding blanks ignored; the value has surrounding blanks removed and one
// pair of enclosing quotes dropped, as the platform does.
long LerPerfil(std::string_view secao, std::string_view chave, std::string_view padrao,
               std::string& valor, long tamanho, std::string_view arquivo);

// WritePrivateProfileString: sets the value of the key, adding the key at the end of
// its section, or the section at the end of the file, when missing. Every other byte
// of the file stays as it was; the file is replaced atomically. Returns false when the
// file cannot be written (nothing is then changed).
bool GravarPerfil(std::string_view secao, std::string_view chave, std::string_view valor,
                  std::string_view arquivo);

}  // namespace plataforma
