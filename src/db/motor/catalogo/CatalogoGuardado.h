// The descriptions SQLite gives of tables (EsquemaSqlite), kept on the station between
// processes in one file of the user's cache folder, by the fingerprint of each table's
// rows in sqlite_master. A program that prints one receipt per process then asks SQLite
// for a table's columns and indexes only the first time that table's text is seen.
// Nothing here is ever needed: a missing, unreadable or damaged file is an empty one.
#pragma once

#include <memory>

#include "db/motor/catalogo/EsquemaSqlite.h"

namespace motor::interno {

// The description kept under `chave`, loading the station's file on first use; null
// when there is none.
std::shared_ptr<const EsquemaSqlite> EsquemaGuardado(const ImpressaoDigital& chave);

// Keeps the description for this process and for GravarCatalogoGuardado.
void GuardarEsquema(const ImpressaoDigital& chave, std::shared_ptr<const EsquemaSqlite> esquema);

// Writes the station's file when this process added to it: the file's entries as they
// are now, with this process's added (the oldest dropped beyond a bound), replaced whole.
// Failures are ignored.
void GravarCatalogoGuardado() noexcept;

// Forgets what this process loaded and added, so that the next use reads the file again.
void EsquecerCatalogoGuardado();

}  // namespace motor::interno
