// What the files of configBASE share among themselves and nobody else needs: the
// settings row of TABELA_CONFIG as its steps reach it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "config/configBASE_Gravacao.h"
#include "db/motor/recordset/Recordset.h"
#include "plataforma/Erro.h"

namespace ModuloIntegrado::config_base {

// The open settings row. When TABELA_CONFIG could not be opened every step that
// touches the row fails with "object not set" and is skipped like any other failure.
inline motor::Recordset& LinhaConfig(motor::Recordset* rs) {
  if (rs == nullptr) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  return *rs;
}

// The columns that creation reads into one property each, in its order.
struct ColunaLida {
  std::string_view nome;
  PropriedadeBASE destino;
};
std::vector<ColunaLida> ColunasLidas();

// The switches that creation obtains, in its order.
struct HabilitacaoLida {
  int32_t codigo;
  bool configBASE::*propriedade;
  std::string_view nome;
};
std::vector<HabilitacaoLida> HabilitacoesLidas();

}  // namespace ModuloIntegrado::config_base
