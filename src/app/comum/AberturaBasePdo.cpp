#include "app/comum/AberturaBasePdo.h"

#include <string>

#include "app/comum/CodigosSaida.h"
#include "config/Arquivos.h"
#include "config/GlobaisModulo.h"
#include "config/Senhas.h"
#include "db/motor/Database.h"
#include "plataforma/Erro.h"
#include "plataforma/Interface.h"
#include "plataforma/Texto.h"

namespace recibo {
namespace {

using plataforma::Icone;

// Str() of the platform: a leading blank for a number that is not negative.
std::string NumeroComSinal(long n) { return (n >= 0 ? " " : "") + std::to_string(n); }

}  // namespace

void Func_Abrir_Base_PDO() {
  using namespace ModuloIntegrado;
  BasePDOAtiva() = false;
  const std::string& base = CaminhoBase();
  // A path shorter than the name it would replace has no auxiliary database.
  if (plataforma::Len(base) < 9) {
    CaminhoBasePDO().clear();
    return;
  }
  CaminhoBasePDO() = plataforma::Left(base, plataforma::Len(base) - 9) + "PDO.MDB";
  if (!Func_Arquivo_Existe(CaminhoBasePDO())) return;
  try {
    // Opened where the quote's queries reach it, so that it is opened once.
    if (!BasePrincipal()) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
    BasePrincipal()->AnexarExterna(CaminhoBasePDO());
    BasePDOAtiva() = true;
  } catch (const plataforma::ErroNumerado& e) {
    plataforma::MsgBox("Ocorreu o erro" + NumeroComSinal(e.Numero()) + " e a base de dados " + CaminhoBasePDO() +
                           " não poderá ser utilizada.",
                       Icone::Critico);
    plataforma::EncerrarPrograma(saida::FalhaBase);
  }
}

}  // namespace recibo
