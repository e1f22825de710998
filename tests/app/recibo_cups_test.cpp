// The receipt through a real CUPS queue: a private cupsd with a raw queue whose device is
// a file receives exactly the bytes that a file printer gets, and a cancelled job never
// completes there.
#include <memory>
#include <string>

#include "ReciboTeste.h"
#include "fixtures/CupsPrivado.h"

namespace testes {
namespace {

constexpr char kFila[] = "ZarvoOrcamento";
constexpr int kConcluido = 9;  // IPP job state "completed"

class ReciboCups : public ReciboTeste {
 protected:
  void SetUp() override {
    try {
      cups_ = std::make_unique<CupsPrivado>();
      saida_ = cups_->AdicionarFilaArquivo(kFila);
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
    GravarBytes(pasta / "ZARVO.INI", std::string("[Imprime Bobina]\r\nImpressora1=") + kFila +
                                         "\r\nImpressora2=" + ImpressoraArquivo(pasta / "recibo2.prn") + "\r\n");
  }

  std::unique_ptr<CupsPrivado> cups_;
  std::filesystem::path saida_;
};

TEST_F(ReciboCups, TheQueueReceivesTheSameBytesAsAFilePrinter) {
  Sql({"UPDATE TABELA_NOTA2 SET CODIGO = 'KIT'"});
  Execucao e = Imprimir(Base() + ";1;1;");
  ASSERT_EQ(e.status, 0) << e.erros;
  ASSERT_TRUE(cups_->EsperarTrabalhos(kFila)) << cups_->Log();
  const auto trabalhos = cups_->Trabalhos(kFila);
  ASSERT_EQ(trabalhos.size(), 1u);
  EXPECT_EQ(trabalhos[0].estado, kConcluido);
  EXPECT_EQ(trabalhos[0].titulo, "Zarvo");

  e = Imprimir(Base() + ";1;2;");
  ASSERT_EQ(e.status, 0) << e.erros;
  const std::string arquivo = Bytes("recibo2.prn");
  ASSERT_GT(arquivo.size(), 1000u);
  EXPECT_EQ(LerBytes(saida_), arquivo);
}

TEST_F(ReciboCups, ACancelledJobNeverCompletesOnTheQueue) {
  Sql({"UPDATE TABELA_NOTA2 SET QUANTIDADE = 0"});
  const Execucao e = Imprimir(Base() + ";1;1;");
  EXPECT_EQ(e.status, 1);
  ASSERT_TRUE(cups_->EsperarTrabalhos(kFila)) << cups_->Log();
  for (const auto& t : cups_->Trabalhos(kFila)) EXPECT_NE(t.estado, kConcluido);
  EXPECT_FALSE(std::filesystem::exists(saida_) && std::filesystem::file_size(saida_) > 0);
}

// A stopped queue (cupsdisable, a printer out of paper) still takes the job: the job
// ends with status 0, as the spooler keeps the receipt, and the clerk learns that it
// waits in the queue and why.
TEST_F(ReciboCups, AStoppedQueueKeepsTheJobAndTheClerkIsTold) {
  cups_->PararFila(kFila, "sem papel na bandeja");
  const Execucao e = Imprimir(Base() + ";1;1;");
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_NE(e.erros.find("[imprime-orcamento] Atenção: Verifique se a impressora está ligada e tem papel: o "
                         "comprovante sai quando ela voltar a imprimir.\n  O comprovante foi entregue à impressora \"" +
                         std::string(kFila) +
                         "\", mas ainda não vai sair: a fila foi parada (cupsenable a libera): sem papel na bandeja.\n"
                         "  Ele fica guardado na fila e sai quando a impressora voltar a imprimir."),
            std::string::npos)
      << e.erros;
  const auto trabalhos = cups_->Trabalhos(kFila);
  ASSERT_EQ(trabalhos.size(), 1u);
  EXPECT_EQ(trabalhos[0].estado, 3);  // pending: it prints when the queue is enabled again
}

// A queue that refuses jobs, one that does not exist and a print server that is not
// running: status 1, nothing queued, and the reason in Portuguese.
TEST_F(ReciboCups, AQueueThatCannotTakeTheJobSaysWhy) {
  cups_->RecusarTrabalhos(kFila);
  Execucao e = Imprimir(Base() + ";1;1;");
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.erros.find("A impressora \"" + std::string(kFila) + "\" não pôde ser aberta: a fila \"" + kFila +
                         "\" recusou o trabalho: a fila não está aceitando trabalhos (cupsaccept a libera)."),
            std::string::npos)
      << e.erros;
  EXPECT_TRUE(cups_->Trabalhos(kFila).empty());

  GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=OutraFila\r\n");
  e = Imprimir(Base() + ";1;1;");
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.erros.find("Chame o técnico: a impressora definida nesta estação não existe.\nA impressora "
                         "\"OutraFila\" não pôde ser aberta: a fila \"OutraFila\" não existe no servidor de impressão " +
                         cups_->Servidor() + "."),
            std::string::npos)
      << e.erros;

  const std::string semServidor = (pasta / "nenhum.sock").string();
  e = Imprimir(Base() + ";1;1;", {{"CUPS_SERVER", semServidor}, {"LANG", "C"}});
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.erros.find("Chame o técnico: o serviço de impressão (CUPS) desta estação não está funcionando.\nA "
                         "impressora \"OutraFila\" não pôde ser aberta: não foi possível conectar ao "
                         "servidor de impressão " + semServidor + ": o arquivo ou a pasta não existe. Inicie o CUPS "
                         "(sudo systemctl start cups) ou confira a variável CUPS_SERVER."),
            std::string::npos)
      << e.erros;
}

}  // namespace
}  // namespace testes
