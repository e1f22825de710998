// The text printer on real CUPS queues: a private cupsd with a raw queue whose device is
// a file, so that the bytes the printer received are compared with what was printed;
// missing queues, odd names and servers that do not answer fail the open cleanly.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include "fixtures/CupsPrivado.h"
#include "fixtures/PastaTemporaria.h"
#include "output/MPrinter.h"

namespace {

namespace fs = std::filesystem;

constexpr char kFila[] = "ZarvoRecibo";
constexpr int kConcluido = 9;  // IPP job state "completed"
constexpr int kCancelado = 7;

class MPrinterCups : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      cups_ = std::make_unique<testes::CupsPrivado>();
      // The default queue too, so that a name that slipped through as "the default
      // printer" would show up as a job here.
      saida_ = cups_->AdicionarFilaArquivo(kFila, true);
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
  }

  std::unique_ptr<testes::CupsPrivado> cups_;
  fs::path saida_;
};

TEST_F(MPrinterCups, OsBytesDoReciboChegamAFilaComoForamEscritos) {
  MPrinter p;
  ASSERT_EQ(p.OpenPrinter(kFila), 1) << p.MotivoFalha();
  p.vMaximoLinhas = 66;
  p.PageLength(66);
  p.PrinterQuality(1);
  p.FontType(MPrinter::CondensadoLigado);
  p.PrintLine("Orçamento nº 123 → São Paulo", true, true);
  p.PrintLine("ação", true, false);
  for (int i = 1; i <= 66; ++i) p.PrintLine("item " + std::to_string(i), true, true);
  p.UltimaLinha();
  p.ClosePrinter();

  std::string esperado = "\r\x1b" "CB" "\x1bx\x01" "\x0f";
  esperado += "Or\xE7" "amento n\xBA 123 ? S\xE3o Paulo\r\n";
  esperado += "ACAO\r\n";
  for (int i = 1; i <= 66; ++i) {
    esperado += "item " + std::to_string(i) + "\r\n";
    if (i == 62) esperado += "Pagina 1\r\n\f";  // the 64th counted line of page 1
  }
  esperado += "Pagina 2\r\n";

  ASSERT_TRUE(cups_->EsperarTrabalhos(kFila)) << cups_->Log();
  const auto trabalhos = cups_->Trabalhos(kFila);
  ASSERT_EQ(trabalhos.size(), 1u);
  EXPECT_EQ(trabalhos[0].estado, kConcluido) << cups_->Log();
  EXPECT_EQ(trabalhos[0].titulo, "Zarvo");
  EXPECT_EQ(trabalhos[0].formato, "application/vnd.cups-raw");
  EXPECT_EQ(testes::LerBytes(saida_), esperado);
}

TEST_F(MPrinterCups, FilaInexistenteNaoAbreENaoMexeNosContadores) {
  MPrinter p;
  p.vContadorLinhas = 7;
  p.vContadorPaginas = 3;
  EXPECT_EQ(p.OpenPrinter("FilaQueNaoExiste"), 0);
  // In Portuguese whatever the environment's language, naming the queue and the server.
  ASSERT_EQ(cupsGetNamedDest(CUPS_HTTP_DEFAULT, "FilaQueNaoExiste", nullptr), nullptr);
  EXPECT_EQ(p.MotivoFalha(),
            std::string("A fila \"FilaQueNaoExiste\" não existe no servidor de impressão ") + cupsServer() + ".");
  EXPECT_EQ(p.vContadorLinhas, 7);
  EXPECT_EQ(p.vContadorPaginas, 3);
  p.PrintLine("perdido", true, true);
  p.ClosePrinter();
  EXPECT_TRUE(cups_->Trabalhos(kFila).empty());
  EXPECT_FALSE(fs::exists(saida_));
}

TEST_F(MPrinterCups, NomesQueNaoSaoFilasFalhamSemImprimir) {
  const std::vector<std::string> nomes = {
      "",                              // would otherwise mean the default queue
      std::string(5000, 'Z'),
      std::string(127, 'Z'),           // a valid name of no queue
      "Zarvo Recibo",
      "ZarvoRecibo@localhost",
      "../ZarvoRecibo",
      "ZarvoRecibo/instancia",
      "Zarvo\nRecibo",
  };
  for (const auto& nome : nomes) {
    MPrinter p;
    EXPECT_EQ(p.OpenPrinter(nome), 0) << nome.substr(0, 40);
    EXPECT_EQ(p.vContadorPaginas, 0);
  }
  EXPECT_TRUE(cups_->Trabalhos(kFila).empty());
}

TEST_F(MPrinterCups, TrabalhoNuncaFechadoECanceladoENadaImprime) {
  {
    MPrinter p;
    ASSERT_EQ(p.OpenPrinter(kFila), 1) << p.MotivoFalha();
    for (int i = 0; i < 10; ++i) p.PrintLine("linha de um recibo interrompido", true, true);
  }
  ASSERT_TRUE(cups_->EsperarTrabalhos(kFila)) << cups_->Log();
  const auto trabalhos = cups_->Trabalhos(kFila);
  ASSERT_EQ(trabalhos.size(), 1u);
  EXPECT_EQ(trabalhos[0].estado, kCancelado);
  EXPECT_FALSE(fs::exists(saida_)) << testes::LerBytes(saida_);
}

// A loopback port that accepts connections (the kernel completes them) and never
// answers, like a print server that hangs.
class PortaMuda {
 public:
  PortaMuda() : s_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in end{};
    end.sin_family = AF_INET;
    end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tam = sizeof end;
    ::bind(s_, reinterpret_cast<sockaddr*>(&end), sizeof end);
    ::listen(s_, 8);
    ::getsockname(s_, reinterpret_cast<sockaddr*>(&end), &tam);
    porta_ = ntohs(end.sin_port);
  }
  ~PortaMuda() { ::close(s_); }
  std::string Servidor() const { return "127.0.0.1:" + std::to_string(porta_); }

 private:
  int s_;
  int porta_ = 0;
};

// Without a time limit of its own the open would hang here until the test runner kills
// the test.
TEST(MPrinterCupsSemServidor, ServidorQueNaoRespondeFalhaAAbertura) {
  PortaMuda muda;
  testes::ServidorCupsApontado apontado(muda.Servidor());
  MPrinter p;
  EXPECT_EQ(p.OpenPrinter(kFila), 0);
  EXPECT_FALSE(p.MotivoFalha().empty());
  EXPECT_EQ(p.vContadorPaginas, 0);
}

TEST(MPrinterCupsSemServidor, ServidorAusenteFalhaAAbertura) {
  std::string servidor;
  {
    PortaMuda livre;  // closed again at once: nothing listens on it
    servidor = livre.Servidor();
  }
  testes::ServidorCupsApontado apontado(servidor);
  MPrinter p;
  EXPECT_EQ(p.OpenPrinter(kFila), 0);
  EXPECT_FALSE(p.MotivoFalha().empty());
}

}  // namespace
