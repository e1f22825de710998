// Globals of the shared module that the station settings use: the settings file's
// name, the suite's program folder, the bloqueto message lines and the advertisement
// lines. They belong to the program's owner of global instances, so that
// plataforma::Globais::Reiniciar() gives every test a fresh module.
#pragma once

#include <string>
#include <vector>

#include "config/linhasBLOQUETOS.h"

namespace ModuloIntegrado {

// Name of the station settings file ("ZARVO.INI" once start-up has run; empty before).
std::string& NomeArquivoINI();

// The suite's program folder: prefix of "Propag.ini" and default of the server key.
// The print job never sets it, so there it is empty.
std::string& CaminhoPrograma();

// The bloqueto message lines, in the order they were added. Created empty on first
// use; every configINI appends its six lines and, when it ends, releases the
// collection, so the next use finds a new empty one.
std::vector<linhasBLOQUETOS>& LinhasBloqueto();
void LiberarLinhasBloqueto();

// The advertisement lines: elements 0 to n-1 hold the n lines and one empty spare
// element follows (so the last index equals n). Empty until first loaded.
std::vector<std::string>& Propagandas();

}  // namespace ModuloIntegrado
