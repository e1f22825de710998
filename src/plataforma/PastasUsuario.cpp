/*
 * Finds the user's personal and cache folders from the environment first, falling back to the
 * password database and then to the current folder.
 */
#include "plataforma/PastasUsuario.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace plataforma {

std::filesystem::path PastaPessoal() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // A fixed 16 KiB buffer for getpwuid_r; if the entry does not fit, the call fails and the
  // current folder is used.
  std::string buffer(16384, '\0');
  passwd pw{};
  passwd* achado = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &achado) == 0 && achado &&
      achado->pw_dir)
    return achado->pw_dir;
  return ".";
}

std::optional<std::filesystem::path> PastaCache() {
  if (const char* p = std::getenv("ZARVO_PASTA_CACHE")) {
    if (!*p) return std::nullopt;
    return std::filesystem::path(p);
  }
  // A relative XDG_CACHE_HOME is invalid and ignored, as the XDG rules say.
  if (const char* p = std::getenv("XDG_CACHE_HOME"); p && *p == '/') return std::filesystem::path(p) / "zarvo";
  return PastaPessoal() / ".cache" / "zarvo";
}

}  // namespace plataforma
