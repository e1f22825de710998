// A scratch folder per test, and environment variables set for the length of a test,
// for the units that work on real files (profile files, atomic replacement).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testes {

// Creates a fresh, uniquely named directory under the system temp path and deletes it with its
// contents on destruction. Copying is deleted, so only one object ever removes the folder.
class PastaTemporaria {
 public:
  PastaTemporaria() {
    std::string modelo = (std::filesystem::temp_directory_path() / "zarvo-teste-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, which is why the template lives in a mutable
    // string and data() is passed. A failure throws, so no object exists without a folder.
    if (::mkdtemp(modelo.data()) == nullptr) throw std::runtime_error("mkdtemp");
    caminho_ = modelo;
  }
  ~PastaTemporaria() {
    std::error_code ec;
    // Owner permissions are added first so remove_all can enter folders a test made read-only. The
    // error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(caminho_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(caminho_, ec);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  const std::filesystem::path& Caminho() const { return caminho_; }
  // Only builds a path inside the folder; nothing is created on disk.
  std::filesystem::path operator/(std::string_view nome) const { return caminho_ / nome; }

 private:
  std::filesystem::path caminho_;
};

// Sets or unsets one environment variable for the object's lifetime. On destruction it restores
// the earlier value, or unsets the variable again if it had none.
class VariavelDeAmbiente {
 public:
  // An empty optional unsets the variable.
  VariavelDeAmbiente(std::string nome, std::optional<std::string> valor) : nome_(std::move(nome)) {
    // The old value is read before any change. antes_ stays empty when the variable was unset.
    if (const char* v = ::getenv(nome_.c_str())) antes_ = v;
    if (valor) ::setenv(nome_.c_str(), valor->c_str(), 1);
    else ::unsetenv(nome_.c_str());
  }
  ~VariavelDeAmbiente() {
    if (antes_) ::setenv(nome_.c_str(), antes_->c_str(), 1);
    else ::unsetenv(nome_.c_str());
  }
  VariavelDeAmbiente(const VariavelDeAmbiente&) = delete;
  VariavelDeAmbiente& operator=(const VariavelDeAmbiente&) = delete;

 private:
  std::string nome_;
  std::optional<std::string> antes_;
};

// Reads the whole file as raw bytes. If the file cannot be opened, the range is empty and an empty
// string is returned.
inline std::string LerBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void GravarBytes(const std::filesystem::path& p, std::string_view bytes) {
  // trunc makes shorter content fully replace what was there, rather than leaving an old tail.
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testes
