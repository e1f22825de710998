/*
 * Builds the external-database prefix from the PDO path and the password suffix, or returns empty
 * while inactive.
 */
#include "output/BasePDO.h"

#include "config/GlobaisModulo.h"
#include "config/Senhas.h"

namespace ModuloIntegrado {

std::string Func_Prefixo_Base_PDO() {
  if (!BasePDOAtiva()) return {};
  return "[MS Access;DATABASE=" + CaminhoBasePDO() + Func_Conexao_Senha_Base() + "].";
}

}  // namespace ModuloIntegrado
