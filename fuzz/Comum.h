// What the fuzz targets share: a scratch folder that lives as long as the process, and
// the way a broken rule ends the run (abort, so that libFuzzer keeps the input).
#pragma once

#include <stdlib.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Falhar(const char* formato, ...) {
  std::va_list args;
  va_start(args, formato);
  std::fputs("fuzz: regra quebrada: ", stderr);
  std::vfprintf(stderr, formato, args);
  std::fputc('\n', stderr);
  va_end(args);
  std::abort();
}

// The input as text, byte for byte (NULs included).
inline std::string Texto(const uint8_t* dados, size_t tamanho) {
  return std::string(reinterpret_cast<const char*>(dados), tamanho);
}

// Text for a message: control bytes and bytes above 0x7E as \xNN, cut to 300 bytes.
inline std::string Visivel(std::string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size() && i < 300; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7f) {
      r.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      r += buf;
    }
  }
  if (s.size() > 300) r += "...";
  return r;
}

// A folder of its own under the system's temporary folder, removed with everything in
// it when the process ends normally.
class PastaDeRascunho {
 public:
  PastaDeRascunho() {
    std::string modelo = (std::filesystem::temp_directory_path() / "zarvo-fuzz-XXXXXX").string();
    if (!::mkdtemp(modelo.data())) Falhar("mkdtemp falhou em %s", modelo.c_str());
    caminho_ = modelo;
  }
  ~PastaDeRascunho() {
    std::error_code ec;
    std::filesystem::remove_all(caminho_, ec);
  }
  PastaDeRascunho(const PastaDeRascunho&) = delete;
  PastaDeRascunho& operator=(const PastaDeRascunho&) = delete;

  std::string Caminho(std::string_view nome) const { return (caminho_ / nome).string(); }

 private:
  std::filesystem::path caminho_;
};

inline std::string LerArquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) Falhar("não foi possível ler %s", caminho.c_str());
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void GravarArquivo(const std::string& caminho, std::string_view conteudo) {
  std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
  f.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
  if (!f) Falhar("não foi possível gravar %s", caminho.c_str());
}

}  // namespace fuzz
