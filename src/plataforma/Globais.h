// The owner of the program's single global instances (settings, printer, database
// layer): each is created on first use and lives until the program ends, or until a
// test resets them all. The classes themselves stay ordinary, constructible classes.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace plataforma {

class Globais {
 public:
  // The instance of T, created with T() on first use.
  template <typename T>
  static T& Obter() {
    auto& g = Estado();
    auto it = g.porTipo.find(std::type_index(typeid(T)));
    if (it != g.porTipo.end()) return *static_cast<T*>(it->second);
    auto dono = std::make_shared<T>();
    T* p = dono.get();
    g.porTipo.emplace(std::type_index(typeid(T)), p);
    g.donos.push_back(std::move(dono));
    return *p;
  }

  template <typename T>
  static bool Existe() {
    return Estado().porTipo.count(std::type_index(typeid(T))) != 0;
  }

  // Releases one instance (the next use creates a new one).
  template <typename T>
  static void Liberar() {
    auto& g = Estado();
    auto it = g.porTipo.find(std::type_index(typeid(T)));
    if (it == g.porTipo.end()) return;
    void* p = it->second;
    g.porTipo.erase(it);
    for (auto d = g.donos.begin(); d != g.donos.end(); ++d) {
      if (d->get() == p) {
        auto dono = std::move(*d);
        g.donos.erase(d);
        return;  // destroyed here, after the registry is consistent again
      }
    }
  }

  // Destroys every instance, newest first.
  static void Reiniciar() { Estado().DestruirTodos(); }

 private:
  struct Registro {
    std::unordered_map<std::type_index, void*> porTipo;
    std::vector<std::shared_ptr<void>> donos;

    // An instance's destructor may release or use another one (the settings release
    // their bloqueto lines): the map is emptied first, so that such calls never reach an
    // instance already destroyed, and the newest go first, as they may use the older.
    void DestruirTodos() {
      porTipo.clear();
      while (!donos.empty()) {
        auto dono = std::move(donos.back());
        donos.pop_back();
      }
    }
    // At the end of the program as in a test's reset, not in the members' own order.
    ~Registro() { DestruirTodos(); }
  };
  static Registro& Estado() {
    static Registro r;
    return r;
  }
};

}  // namespace plataforma
