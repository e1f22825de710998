// The program's modules: small shared objects of ours, each linked to one heavy library
// (GTK for the windows, cairo and pango for drawing, CUPS for queues, unixODBC for
// stores on SQL Server), loaded the first time a job needs them, so that a console job
// to a file loads none of those libraries. Only our own files are loaded: those of the
// installation (lib/zarvo-imprime/ beside the command's bin/) or, for a command of the
// build tree, of the folder the build put them in; owned by root or by the user, and
// writable by nobody else; an ELF of this machine, whole, built for this program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plataforma {

// What a module says of itself: the interface it was built for and the size of its
// table, checked before the table is used.
struct VersaoModulo {
  uint32_t marca;
  uint32_t interface;
  uint64_t tamanhoTabela;
};
inline constexpr uint32_t kMarcaModulo = 0x5A41524Du;
// Raised whenever a module's table changes in a way its size may not show.
inline constexpr uint32_t kInterfaceModulos = 3;

// The entry point `simbolo` of module `nome` ("zarvo-cups" is libzarvo-cups.so), a table
// of `tamanho` bytes, loaded on first use and kept for the life of the process; null with
// `erro` saying why (in Portuguese, naming the module and where it was looked for) when it
// is missing, is not ours to load, is damaged, of another machine or of another version.
const void* EntradaDoModulo(std::string_view nome, const char* simbolo, size_t tamanho, std::string& erro);

// The same, typed: each module's entry point is a table of its functions.
template <typename T>
const T* Modulo(std::string_view nome, const char* simbolo, std::string& erro) {
  return static_cast<const T*>(EntradaDoModulo(nome, simbolo, sizeof(T), erro));
}

}  // namespace plataforma

// Marks a module's entry point: the one symbol a module makes visible besides its version.
#define ZARVO_ENTRADA_MODULO extern "C" __attribute__((visibility("default")))
// Declares the version of a module whose table is `Tabela`; once in each module.
#define ZARVO_VERSAO_MODULO(Tabela)                                                               \
  ZARVO_ENTRADA_MODULO const ::plataforma::VersaoModulo zarvo_versao_modulo{                      \
      ::plataforma::kMarcaModulo, ::plataforma::kInterfaceModulos, sizeof(Tabela)}
