// The top of every roll document: the wide-font switch and the store header (name in
// wide print, address, telephone and CNPJ/IE as the station asks), laid out for the
// roll's width.
#pragma once

#include <string>

namespace ModuloIntegrado {

// Sends StringFonteDestacar (on) or StringFonteNormal (off) without ending the line.
void Func_Fonte_Destacada(bool ligar);

// A document's title: centred in the wide width, in wide print.
void ImprimirTituloBobina(const std::string& titulo);

// Prints the line, then an empty line unless the station saves lines
// (BOBINAS_EconomiaDeLinhas).
void ImprimirEEspacar(const std::string& texto);

// The store header from DadosEmpresa; only the name line when CabecalhoReduzido.
void Func_Imprimir_Cabecalho_Bobina();

}  // namespace ModuloIntegrado
