// The passwords the suite has always used, as settings: the database password of the
// connect string and the default of TABELA_CONFIG.Senha. Each comes from its environment
// variable, with the suite's value as the default. Never show them in a message.
#pragma once

#include <string>

namespace ModuloIntegrado {

// ";pwd=" followed by ZARVO_SENHA_BASE (default the suite's database password).
std::string Func_Conexao_Senha_Base();
// ZARVO_SENHA_CONFIG (default the suite's fill for TABELA_CONFIG.Senha).
std::string Func_Senha_Config();

}  // namespace ModuloIntegrado
