#include "app/Impressao.h"

#include <iostream>
#include <optional>

#include "app/ComprovanteOrcamento.h"
#include "app/DadosEmpresa.h"
#include "app/ExecutorPassos.h"
#include "app/LinhaComando.h"
#include "config/Arquivos.h"
#include "config/GlobaisModulo.h"
#include "config/Senhas.h"
#include "config/configBASE.h"
#include "db/Camada_BaseDados.h"
#include "db/motor/Database.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"
#include "plataforma/Interface.h"
#include "plataforma/Texto.h"

namespace recibo {
namespace {

using plataforma::Icone;

constexpr const char* kRotuloStatus = "Imprimindo comprovante de orçamento ...";
constexpr const char* kFormaDaLinha = "CAMINHO;ORCAMENTO;IMPRESSORA;[REIMPRESSAO;]";

void LerParametros(const std::string& linhaComando) {
  std::optional<ParametrosLinhaComando> p;
  try {
    p = LerLinhaComando(linhaComando);
  } catch (const plataforma::ErroNumerado& e) {
    plataforma::MsgBox(TextoDaFalha(e) + "\nA linha de comando deve ter a forma " + kFormaDaLinha + ".", Icone::Critico);
    plataforma::EncerrarPrograma(saida::LinhaRejeitada);
  }
  if (!p) {
    // The suite's programs expect no message box here; a technician running the
    // program by hand still learns why nothing happened.
    std::cerr << "imprime-orcamento: linha de comando rejeitada (forma: " << kFormaDaLinha
              << "; veja --help)\n";
    plataforma::EncerrarPrograma(saida::LinhaRejeitada);
  }
  ModuloIntegrado::CaminhoBase() = p->caminho;
  ModuloIntegrado::LinkOrcamento() = p->link;
  ModuloIntegrado::NumeroImpressora() = p->impressora;
  ModuloIntegrado::Reimpressao() = p->reimpressao;
}

void AbrirBasePrincipal() {
  try {
    ModuloIntegrado::BasePrincipal() =
        motor::OpenDatabase(ModuloIntegrado::CaminhoBase(), false, false, ModuloIntegrado::Func_Conexao_Senha_Base());
  } catch (const plataforma::ErroNumerado& e) {
    plataforma::MsgBox(TextoDaFalha(e) + "\nA base de dados " + ModuloIntegrado::CaminhoBase() + " não pôde ser aberta.",
                       Icone::Critico);
    plataforma::EncerrarPrograma(saida::FalhaBase);
  }
}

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
    // The path is written into the queries' external reference, where "]" would end it.
    if (plataforma::InStr(CaminhoBasePDO(), "]") != 0) plataforma::Lancar(52);
    motor::OpenDatabase(CaminhoBasePDO(), false, false, Func_Conexao_Senha_Base())->Close();
    BasePDOAtiva() = true;
  } catch (const plataforma::ErroNumerado& e) {
    plataforma::MsgBox("Ocorreu o erro" + NumeroComSinal(e.Numero()) + " e a base de dados " + CaminhoBasePDO() +
                           " não poderá ser utilizada.",
                       Icone::Critico);
    plataforma::EncerrarPrograma(saida::FalhaBase);
  }
}

int Form_Activate(const std::string& linhaComando) {
  auto& ui = plataforma::InterfaceAtual();
  ui.AoFecharJanelaStatus(Form_Unload);
  ui.MostrarJanelaStatus(kRotuloStatus);
  LerParametros(linhaComando);
  ModuloIntegrado::NomeArquivoINI() = "ZARVO.INI";
  // The job's reads share one read lock of the file per connection, let go of before
  // every message box, write and printer open or close.
  const motor::LeituraAgrupada leitura;
  // The job's connection and the layer's are one: the file's schema and catalogue are
  // read once.
  const motor::ConexoesCompartilhadas umaConexao;
  AbrirBasePrincipal();
  plataforma::Globais::Obter<Camada_BaseDados>().BASE_Definir(ModuloIntegrado::CaminhoBase(),
                                                              ModuloIntegrado::Func_Conexao_Senha_Base(), false);
  Func_Abrir_Base_PDO();
  CarregarDadosEmpresa();
  ui.TrazerJanelaStatusAFrente();
  const ResultadoImpressao r = pImpressaoComprovanteOrcamento();
  return r == ResultadoImpressao::Impresso ? saida::Impresso : saida::NaoImpresso;
}

void Form_Unload() {
  plataforma::PularSeFalhar([] {
    auto& base = ModuloIntegrado::BasePrincipal();
    if (base) base->Close();
  });
  plataforma::PularSeFalhar([] { plataforma::Globais::Liberar<Camada_BaseDados>(); });
  plataforma::PularSeFalhar([] { plataforma::Globais::Liberar<ModuloIntegrado::configBASE>(); });
  plataforma::PedirEncerramento(saida::NaoImpresso);
}

}  // namespace recibo
