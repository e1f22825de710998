#include "plataforma/MarcaProcesso.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <ctime>
#include <optional>

#include "plataforma/ArquivoAtomico.h"

namespace plataforma {
namespace {

// Longer than any run of the commands that make provisional files (an import or a
// store's creation takes minutes); a live run keeps changing its file.
constexpr std::time_t kIdadeDeAbandono = 24 * 60 * 60;
constexpr size_t kDigitosMaquina = 12;

std::string Calcular() {
  // FNV-1a over what tells this machine, as booted, and this process namespace apart.
  uint64_t h = 1469598103934665603ull;
  const auto somar = [&](std::string_view texto) {
    for (const unsigned char c : texto) {
      h ^= c;
      h *= 1099511628211ull;
    }
    h ^= 0xFF;
    h *= 1099511628211ull;
  };
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0) somar(host);
  std::string inicio;
  if (LerArquivoInteiro("/proc/sys/kernel/random/boot_id", inicio)) somar(inicio);
  char espaco[128] = {};
  const ssize_t n = ::readlink("/proc/self/ns/pid", espaco, sizeof espaco - 1);
  if (n > 0) somar(std::string_view(espaco, static_cast<size_t>(n)));
  static const char* kHex = "0123456789abcdef";
  std::string r;
  for (size_t i = 0; i < kDigitosMaquina; ++i) r += kHex[(h >> (4 * i)) & 15];
  return r;
}

}  // namespace

std::optional<long long> SoDigitos(std::string_view texto) {
  long long numero = 0;
  const char* fim = texto.data() + texto.size();
  const auto [parou, erro] = std::from_chars(texto.data(), fim, numero);
  if (texto.empty() || texto.front() == '-' || erro != std::errc() || parou != fim) return std::nullopt;
  return numero;
}

const std::string& IdentidadeDaMaquina() {
  static const std::string identidade = Calcular();
  return identidade;
}

std::string MarcaDoProcesso() { return IdentidadeDaMaquina() + "-" + std::to_string(::getpid()); }

bool DeixadoPorExecucaoEncerrada(std::string_view marca, const struct stat& st) {
  std::string_view maquina;
  if (const size_t traco = marca.find('-'); traco != std::string_view::npos) {
    maquina = marca.substr(0, traco);
    marca.remove_prefix(traco + 1);
  }
  const auto pid = SoDigitos(marca);
  if (!pid || *pid <= 0) return false;
  if (maquina == IdentidadeDaMaquina()) {
    if (*pid > INT_MAX || *pid == ::getpid()) return false;
    // Anything but "no such process" (alive, or another user's: EPERM) is a live run.
    return ::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH;
  }
  return std::time(nullptr) - st.st_mtime > kIdadeDeAbandono;
}

}  // namespace plataforma
