// Start-up in the program's own process: the status window while the job runs, and a
// user closing that window, which ends the job without printing.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ReciboTeste.h"
#include "app/imprime_orcamento/Impressao.h"
#include "config/GlobaisModulo.h"
#include "db/Camada_BaseDados.h"
#include "fixtures/EstacaoTemporaria.h"
#include "fixtures/LojaTeste.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"

namespace testes {
namespace {

class Inicializacao : public ::testing::Test {
 protected:
  // The base must be created, filled with kLojaBase and closed before any job opens it; the INI is
  // written with CRLF line ends.
  Inicializacao() {
    CriarBaseLoja(Base());
    auto b = motor::OpenDatabase(Base());
    for (const std::string& sql : kLojaBase) b->Execute(sql);
    b->Close();
    estacao.Gravar("ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + ImpressoraArquivo(estacao.Pasta() / "r.prn") + "\r\n");
  }
  std::string Base() const { return (estacao.Pasta() / "ZARVO.MDB").string(); }
  // Runs the job in this process on quote 1 with "base;1;1;". When the program ends itself by
  // throwing ProgramaEncerrado, the result is 100 plus its exit code, so exit code 2 becomes 102
  // and cannot be confused with a plain return.
  int Executar() {
    try {
      return recibo::Form_Activate(Base() + ";1;1;");
    } catch (const plataforma::ProgramaEncerrado& fim) {
      return 100 + fim.codigoSaida;
    }
  }

  EstacaoTemporaria estacao;
};

TEST_F(Inicializacao, TheStatusWindowShowsItsTextAndComesToTheFrontBeforePrinting) {
  EXPECT_EQ(Executar(), recibo::saida::Impresso);
  auto& r = estacao.Registro();
  EXPECT_EQ(r.rotuloStatus, "Imprimindo comprovante de orçamento ...");
  EXPECT_TRUE(r.statusVisivel);
  EXPECT_GE(r.vezesAFrente, 1);
  EXPECT_TRUE(std::filesystem::exists(estacao.Pasta() / "r.prn"));
  EXPECT_EQ(ModuloIntegrado::NomeArquivoINI(), "ZARVO.INI");
  EXPECT_EQ(ModuloIntegrado::LinkOrcamento(), 1);
  EXPECT_EQ(ModuloIntegrado::DadosEmpresa().Usuario, "LOJA");
  EXPECT_EQ(ModuloIntegrado::DadosEmpresa().Filial, 1);
  EXPECT_FALSE(ModuloIntegrado::BasePDOAtiva());
  EXPECT_EQ(ModuloIntegrado::CaminhoBasePDO(), (estacao.Pasta() / "PDO.MDB").string());
}

// A user who closes the status window while the job waits for window events.
class FechaNaPrimeiraEspera : public plataforma::InterfaceRegistro {
 public:
  // The base DoEvents runs first, so on the first wait eventos already reads 1 and the window is
  // closed exactly then.
  void DoEvents() override {
    InterfaceRegistro::DoEvents();
    if (eventos == 1) SimularFechamentoStatus();
  }
};

TEST_F(Inicializacao, ClosingTheStatusWindowEndsTheJobWithoutPrinting) {
  // The previous interface is kept and put back after the run, so later tests see the original
  // one.
  auto antes = plataforma::TrocarInterface(std::make_unique<FechaNaPrimeiraEspera>());
  const int status = Executar();
  plataforma::TrocarInterface(std::move(antes));
  EXPECT_EQ(status, 100 + recibo::saida::NaoImpresso);
  // Ending early must also remove the database layer from the globals.
  EXPECT_FALSE(plataforma::Globais::Existe<Camada_BaseDados>());
  EXPECT_FALSE(std::filesystem::exists(estacao.Pasta() / "r.prn"));
}

}  // namespace
}  // namespace testes
