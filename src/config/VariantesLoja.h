// The site variants: layouts and defaults that belong to particular stores. Each is
// switched on when the store's key (DadosEmpresa.Usuario) or its installation number
// (DadosEmpresa.NumeroSerie) is in the variant's built-in list. Every list lives here,
// so that one file tells which store gets which layout.
#pragma once

#include <string_view>

#include "config/GlobaisModulo.h"

namespace ModuloIntegrado {

enum class Variante {
  // Quote receipt.
  NomeCentralizadoUN,       // store name centred; columns Quant., UN, Descricao, Codigo
  ClienteRodapeContato,     // customer in the footer with contact, telephone and carrier
  ClienteRodapeDocumentos,  // customer in the footer with the documents line
  SemDescontoComVolumes,    // no gross price and discount columns; carrier and volumes boxes
  // Defaults of the database settings.
  ComposicaoSemExplosao,
  CaixaCego,
  IPI,
  IPIValor,
  ImportaPromocao,
  NFe,
  DescontoPDO,
  TrocoValePrazo,
  AcrescentaItensPDO,
  ClientesDaUnidade,
  ClientesDaUnidadeFilial,
};

// Exact, case-sensitive comparison with the variant's store keys and installation
// numbers.
bool LojaNaVariante(Variante variante, std::string_view usuario, std::string_view numeroSerie);
// The same for the store of this run (DadosEmpresa).
bool LojaNaVariante(Variante variante);

}  // namespace ModuloIntegrado
