// The program's modules: small shared objects of ours, each linked to one heavy library
// (GTK for the windows, cairo and pango for drawing, CUPS for queues, unixODBC for
// stores on SQL Server), loaded the first time a job needs them, so that a console job
// to a file loads none of those libraries. They are looked for beside the command that
// runs: lib/zarvo-imprime/ of its installation, or the build folder.
#pragma once

#include <string>
#include <string_view>

namespace plataforma {

// The entry point `simbolo` of module `nome` ("zarvo-cups" is libzarvo-cups.so), loaded
// on first use and kept for the life of the process; null with `erro` saying why (in
// Portuguese, naming the module and where it was looked for) when it cannot be loaded.
const void* EntradaDoModulo(std::string_view nome, const char* simbolo, std::string& erro);

// The same, typed: each module's entry point is a table of its functions.
template <typename T>
const T* Modulo(std::string_view nome, const char* simbolo, std::string& erro) {
  return static_cast<const T*>(EntradaDoModulo(nome, simbolo, erro));
}

}  // namespace plataforma

// Marks a module's entry point: the one symbol a module makes visible.
#define ZARVO_ENTRADA_MODULO extern "C" __attribute__((visibility("default")))
