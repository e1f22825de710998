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

}  // namespace
}  // namespace testes
