/*
 * Each setting comes from its environment variable whenever that is set, even to an empty string,
 * and otherwise from the built-in default.
 */
#include "config/Senhas.h"

#include <cstdlib>

namespace ModuloIntegrado {
namespace {

std::string Ajuste(const char* variavel, const char* padrao) {
  const char* v = std::getenv(variavel);
  return v ? std::string(v) : std::string(padrao);
}

}  // namespace

std::string Func_Conexao_Senha_Base() { return ";pwd=" + Ajuste("ZARVO_SENHA_BASE", "vestribo"); }
std::string Func_Senha_Config() { return Ajuste("ZARVO_SENHA_CONFIG", "KoT[T"); }

}  // namespace ModuloIntegrado
