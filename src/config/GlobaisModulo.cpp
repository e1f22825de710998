#include "config/GlobaisModulo.h"

#include "plataforma/Globais.h"

namespace ModuloIntegrado {
namespace {

struct EstadoModulo {
  std::string nomeArquivoINI;
  std::string caminhoPrograma;
  std::vector<std::string> propagandas;
};

// Kept apart from the rest so that it can be released on its own.
struct ColecaoLinhasBloqueto {
  std::vector<linhasBLOQUETOS> linhas;
};

EstadoModulo& Estado() { return plataforma::Globais::Obter<EstadoModulo>(); }

}  // namespace

std::string& NomeArquivoINI() { return Estado().nomeArquivoINI; }
std::string& CaminhoPrograma() { return Estado().caminhoPrograma; }
std::vector<std::string>& Propagandas() { return Estado().propagandas; }

std::vector<linhasBLOQUETOS>& LinhasBloqueto() {
  return plataforma::Globais::Obter<ColecaoLinhasBloqueto>().linhas;
}

void LiberarLinhasBloqueto() { plataforma::Globais::Liberar<ColecaoLinhasBloqueto>(); }

}  // namespace ModuloIntegrado
