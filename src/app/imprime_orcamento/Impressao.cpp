/*
 * Runs one print job in a fixed order: the status window, the command line into the module's
 * globals, the INI name, the grouped read lock and shared connection, the main database, the data
 * layer on the same file, the auxiliary database, the store identity, then the quote procedure
 * whose result becomes the exit status. Start-up failures show a message box or a stderr line and
 * end the program through EncerrarPrograma with their own exit status; closing the status window
 * runs Form_Unload.
 */
#include "app/imprime_orcamento/Impressao.h"

#include <iostream>
#include <optional>

#include "app/comum/AberturaBasePdo.h"
#include "app/comum/DadosEmpresa.h"
#include "app/comum/ExecutorPassos.h"
#include "app/imprime_orcamento/ComprovanteOrcamento.h"
#include "app/imprime_orcamento/LinhaComando.h"
#include "config/Arquivos.h"
#include "config/GlobaisModulo.h"
#include "config/Senhas.h"
#include "config/configBASE.h"
#include "db/Camada_BaseDados.h"
#include "db/motor/Database.h"
#include "plataforma/Diario.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"
#include "plataforma/Interface.h"
#include "plataforma/Texto.h"

namespace recibo {
namespace {

using plataforma::Icone;

constexpr const char* kRotuloStatus = "Imprimindo comprovante de orçamento ...";
constexpr const char* kFormaDaLinha = "CAMINHO;ORCAMENTO;IMPRESSORA;[REIMPRESSAO;]";

// A malformed field raises a numbered error: the box adds which field failed and the line's
// expected form. A line rejected without error (empty, no ";", extra text) only writes to stderr
// and the journal. Both end with LinhaRejeitada.
void LerParametros(const std::string& linhaComando) {
  std::optional<ParametrosLinhaComando> p;
  std::string recusado;
  try {
    p = LerLinhaComando(linhaComando, &recusado);
  } catch (const plataforma::ErroNumerado& e) {
    plataforma::MsgBox(TextoDaFalha(e) + (recusado.empty() ? "" : "\n" + recusado) +
                           "\nA linha de comando deve ter a forma " + kFormaDaLinha + ".",
                       Icone::Critico);
    plataforma::EncerrarPrograma(saida::LinhaRejeitada);
  }
  if (!p) {
    // The suite's programs expect no message box here; a technician running the
    // program by hand still learns why nothing happened.
    std::cerr << "imprime-orcamento: linha de comando rejeitada (forma: " << kFormaDaLinha
              << "; veja --help)\n";
    plataforma::AnotarMensagem("linha de comando rejeitada");
    plataforma::EncerrarPrograma(saida::LinhaRejeitada);
  }
  // These globals must be set before AbrirBasePrincipal, which opens CaminhoBase.
  ModuloIntegrado::CaminhoBase() = p->caminho;
  plataforma::TrabalhoAtual().base = p->caminho;
  plataforma::TrabalhoAtual().documento = "orçamento " + std::to_string(p->link);
  ModuloIntegrado::LinkOrcamento() = p->link;
  ModuloIntegrado::NumeroImpressora() = p->impressora;
  ModuloIntegrado::Reimpressao() = p->reimpressao;
}

void AbrirBasePrincipal() {
  try {
    ModuloIntegrado::BasePrincipal() =
        motor::OpenDatabase(ModuloIntegrado::CaminhoBase(), false, false, ModuloIntegrado::Func_Conexao_Senha_Base());
  } catch (const plataforma::ErroNumerado& e) {
    const long n = e.Numero();
    // File in use or locked means another station holds it; not-found and any other failure send
    // the user to the technician.
    const char* conselho =
        n == motor::jet::ArquivoEmUso || n == motor::jet::Bloqueado || n == motor::jet::BloqueadoPorUsuario
            ? "Outra estação está usando a base de dados: espere um instante e imprima de novo."
        : n == motor::jet::ArquivoNaoEncontrado ? "Chame o técnico: a base de dados da loja não foi encontrada."
                                                : "Chame o técnico: a base de dados da loja não pôde ser aberta.";
    plataforma::MsgBox(std::string(conselho) + "\n" + TextoDaFalha(e) + "\nA base de dados " +
                           ModuloIntegrado::CaminhoBase() + " não pôde ser aberta.",
                       Icone::Critico);
    plataforma::EncerrarPrograma(saida::FalhaBase);
  }
}

}  // namespace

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
  // Opened only after the two guards are in place; both stay in place until Form_Activate returns.
  AbrirBasePrincipal();
  // The data layer gets the same path and password as the main database.
  plataforma::Globais::Obter<Camada_BaseDados>().BASE_Definir(ModuloIntegrado::CaminhoBase(),
                                                              ModuloIntegrado::Func_Conexao_Senha_Base(), false);
  Func_Abrir_Base_PDO();
  CarregarDadosEmpresa();
  ui.TrazerJanelaStatusAFrente();
  const ResultadoImpressao r = pImpressaoComprovanteOrcamento();
  return r == ResultadoImpressao::Impresso ? saida::Impresso : saida::NaoImpresso;
}

// Each release runs in its own PularSeFalhar, so a failure in one does not skip the rest; the
// requested exit is NaoImpresso.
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
