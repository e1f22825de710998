/*
 * Gives each module global a reference accessor into one of two structs held by
 * plataforma::Globais, so every caller reads and writes the same instance in place. Most values
 * live together in EstadoModulo. The bloqueto lines sit in their own struct, so
 * LiberarLinhasBloqueto can drop them without touching the connection or the job parameters.
 */
#include "config/GlobaisModulo.h"

#include "db/motor/Database.h"
#include "plataforma/Globais.h"

namespace ModuloIntegrado {
namespace {

struct EstadoModulo {
  std::string nomeArquivoINI;
  std::string caminhoPrograma;
  std::string versaoPrograma;
  std::vector<std::string> propagandas;
  tpDadosEmpresa dadosEmpresa;
  std::string caminhoBase;
  int32_t linkOrcamento = 0;
  int16_t numeroImpressora = 0;
  bool reimpressao = false;
  std::string caminhoBasePDO;
  bool basePDOAtiva = false;
  std::unique_ptr<motor::Database> basePrincipal;
};

// Kept apart from the rest so that it can be released on its own.
struct ColecaoLinhasBloqueto {
  std::vector<linhasBLOQUETOS> linhas;
};

// Every accessor below goes through here, so they all share one EstadoModulo until the owner of
// global instances resets it.
EstadoModulo& Estado() { return plataforma::Globais::Obter<EstadoModulo>(); }

}  // namespace

std::string& NomeArquivoINI() { return Estado().nomeArquivoINI; }
std::string& CaminhoPrograma() { return Estado().caminhoPrograma; }
std::vector<std::string>& Propagandas() { return Estado().propagandas; }
std::string& VersaoPrograma() { return Estado().versaoPrograma; }

tpDadosEmpresa& DadosEmpresa() { return Estado().dadosEmpresa; }
std::string& CaminhoBase() { return Estado().caminhoBase; }
int32_t& LinkOrcamento() { return Estado().linkOrcamento; }
int16_t& NumeroImpressora() { return Estado().numeroImpressora; }
bool& Reimpressao() { return Estado().reimpressao; }
std::string& CaminhoBasePDO() { return Estado().caminhoBasePDO; }
bool& BasePDOAtiva() { return Estado().basePDOAtiva; }
// Returns the owning pointer itself, so start-up can assign or reset the connection through it.
std::unique_ptr<motor::Database>& BasePrincipal() { return Estado().basePrincipal; }

std::vector<linhasBLOQUETOS>& LinhasBloqueto() {
  return plataforma::Globais::Obter<ColecaoLinhasBloqueto>().linhas;
}

void LiberarLinhasBloqueto() { plataforma::Globais::Liberar<ColecaoLinhasBloqueto>(); }

}  // namespace ModuloIntegrado
