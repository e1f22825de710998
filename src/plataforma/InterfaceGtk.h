// What the GTK module (libzarvo-gtk.so, linked to GTK 3) offers the interface chooser:
// the GTK form of the interface, made once a display is there.
#pragma once

#include <memory>
#include <string_view>

#include "plataforma/Interface.h"

namespace plataforma {

inline constexpr std::string_view kModuloGtk = "zarvo-gtk";
inline constexpr const char* kEntradaGtk = "zarvo_modulo_gtk";

struct FuncoesGtk {
  // Null when no display can be opened.
  std::unique_ptr<Interface> (*criar)();
};

}  // namespace plataforma
