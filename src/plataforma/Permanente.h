// Process-wide registries that must outlive every other static: the globals of the
// program are destroyed during exit, after the statics of the files they call, and
// their destructors (a database layer closing its connections) must still find them.
#pragma once

namespace plataforma {

// The T of the process, built on first use and never destroyed.
template <typename T>
T& Permanente() {
  union Guarda {
    T valor;
    Guarda() : valor() {}
    ~Guarda() {}
  };
  static Guarda g;
  return g.valor;
}

}  // namespace plataforma
