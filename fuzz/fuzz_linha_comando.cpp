// The program's command line from outside: LerLinhaComando gives nothing, the job's
// parameters, or a numbered failure 5 (a field without its ";"), 6 (out of range) or 13
// (not a number); never another failure or a crash.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "Comum.h"
#include "app/imprime_orcamento/LinhaComando.h"
#include "plataforma/Erro.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  const std::string linha = fuzz::Texto(dados, tamanho);
  try {
    const auto parametros = recibo::LerLinhaComando(linha);
    // The path is the text before the first ";", so it never holds one.
    if (parametros && parametros->caminho.find(';') != std::string::npos)
      fuzz::Falhar("caminho com \";\": \"%s\"", fuzz::Visivel(linha).c_str());
  } catch (const plataforma::ErroNumerado& e) {
    if (e.Numero() != 5 && e.Numero() != 6 && e.Numero() != 13)
      fuzz::Falhar("falha %ld (%s) na linha \"%s\"", e.Numero(), e.Descricao().c_str(), fuzz::Visivel(linha).c_str());
  } catch (const std::exception& e) {
    fuzz::Falhar("exceção sem número (%s) na linha \"%s\"", e.what(), fuzz::Visivel(linha).c_str());
  }
  return 0;
}
