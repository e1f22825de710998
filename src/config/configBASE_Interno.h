// What the files of configBASE share among themselves and nobody else needs: the
// settings row of TABELA_CONFIG as its steps reach it.
#pragma once

#include "db/motor/Recordset.h"
#include "plataforma/Erro.h"

namespace ModuloIntegrado::config_base {

// The open settings row. When TABELA_CONFIG could not be opened every step that
// touches the row fails with "object not set" and is skipped like any other failure.
inline motor::Recordset& LinhaConfig(motor::Recordset* rs) {
  if (rs == nullptr) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  return *rs;
}

}  // namespace ModuloIntegrado::config_base
