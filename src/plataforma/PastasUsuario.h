// The folders of the user that runs a program: the personal folder, and the one where a
// program keeps what it can always make again (caches), as the XDG rules place them.
#pragma once

#include <filesystem>
#include <optional>

namespace plataforma {

// $HOME, else the user's folder in the password database, else ".".
std::filesystem::path PastaPessoal();

// $ZARVO_PASTA_CACHE when set (set and empty: no cache folder at all), else
// $XDG_CACHE_HOME/zarvo (an absolute XDG_CACHE_HOME only), else ~/.cache/zarvo. The
// folder is not created here.
std::optional<std::filesystem::path> PastaCache();

}  // namespace plataforma
