// Jobs on "arquivo:" printers: a file appears whole or not at all, a device gets the
// bytes straight away, and names that cannot be printers fail the open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/PastaTemporaria.h"
#include "plataforma/Spooler.h"

namespace {

namespace fs = std::filesystem;
using plataforma::AbrirImpressao;
using testes::ImpressoraArquivo;
using testes::LerBytes;
using testes::PastaTemporaria;


const std::string kBytes("\r\x1b" "C" "B\0\x80\xff\r\n\f", 10);

TEST(SpoolerArquivo, ArquivoSoApareceQuandoOTrabalhoEConcluido) {
  PastaTemporaria pasta;
  const fs::path destino = pasta / "recibo.prn";
  auto abertura = AbrirImpressao(ImpressoraArquivo(destino), "Zarvo");
  ASSERT_TRUE(abertura) << abertura.motivo;

  EXPECT_TRUE(abertura.trabalho->Escrever(kBytes.substr(0, 4)));
  EXPECT_TRUE(abertura.trabalho->Escrever(kBytes.substr(4)));
  EXPECT_TRUE(pasta.Conteudo().empty()) << "nothing may be visible before the end";

  EXPECT_TRUE(abertura.trabalho->Concluir());
  EXPECT_EQ(LerBytes(destino), kBytes);
  EXPECT_EQ(pasta.Conteudo(), std::vector<std::string>{"recibo.prn"});
  EXPECT_FALSE(abertura.trabalho->Escrever("x")) << "a concluded job takes no more bytes";
}

TEST(SpoolerArquivo, TrabalhoAbandonadoNaoDeixaNadaEPreservaOArquivoAnterior) {
  PastaTemporaria pasta;
  const fs::path novo = pasta / "novo.prn";
  const fs::path antigo = pasta / "antigo.prn";
  testes::GravarBytes(antigo, "recibo anterior");
  {
    auto a = AbrirImpressao(ImpressoraArquivo(novo), "Zarvo");
    auto b = AbrirImpressao(ImpressoraArquivo(antigo), "Zarvo");
    ASSERT_TRUE(a && b);
    a.trabalho->Escrever("meio trabalho");
    b.trabalho->Escrever("meio trabalho");
  }
  EXPECT_EQ(pasta.Conteudo(), std::vector<std::string>{"antigo.prn"});
  EXPECT_EQ(LerBytes(antigo), "recibo anterior");
}

TEST(SpoolerArquivo, ArquivoExistenteESubstituidoPorInteiro) {
  PastaTemporaria pasta;
  const fs::path destino = pasta / "recibo.prn";
  testes::GravarBytes(destino, std::string(5000, 'x'));
  ::chmod(destino.c_str(), 0640);

  auto abertura = AbrirImpressao(ImpressoraArquivo(destino), "Zarvo");
  ASSERT_TRUE(abertura) << abertura.motivo;
  abertura.trabalho->Escrever("curto");
  ASSERT_TRUE(abertura.trabalho->Concluir());
  EXPECT_EQ(LerBytes(destino), "curto");
  EXPECT_EQ(fs::status(destino).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SpoolerArquivo, DispositivoRecebeCadaEscritaNaHora) {
  PastaTemporaria pasta;
  const fs::path fifo = pasta / "lp0";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  // Without anyone reading, the "device" is not there and the open fails at once.
  auto semLeitor = AbrirImpressao(ImpressoraArquivo(fifo), "Zarvo");
  EXPECT_FALSE(semLeitor);
  EXPECT_FALSE(semLeitor.motivo.empty());

  const int leitor = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(leitor, 0);
  auto abertura = AbrirImpressao(ImpressoraArquivo(fifo), "Zarvo");
  ASSERT_TRUE(abertura) << abertura.motivo;

  ASSERT_TRUE(abertura.trabalho->Escrever(kBytes));
  std::string recebido(64, '\0');
  const ssize_t n = ::read(leitor, recebido.data(), recebido.size());
  ASSERT_GE(n, 0);
  recebido.resize(static_cast<size_t>(n));
  EXPECT_EQ(recebido, kBytes) << "the bytes reach the device before the job ends";
  EXPECT_TRUE(abertura.trabalho->Concluir());
  ::close(leitor);
}

TEST(SpoolerArquivo, NomesQueNaoSaoImpressorasFalhamNaAbertura) {
  PastaTemporaria pasta;
  const fs::path arquivoComum = pasta / "comum.txt";
  testes::GravarBytes(arquivoComum, "x");
  const fs::path somenteLeitura = pasta / "protegido.prn";
  testes::GravarBytes(somenteLeitura, "original");
  ::chmod(somenteLeitura.c_str(), 0444);

  const std::vector<std::string> nomes = {
      "arquivo:",
      ImpressoraArquivo(pasta.Caminho()),                 // a folder
      ImpressoraArquivo(pasta / "nao-existe" / "x.prn"),  // missing folder
      ImpressoraArquivo(arquivoComum / "x.prn"),          // a file used as a folder
      ImpressoraArquivo(somenteLeitura),                  // read-only file
  };
  for (const auto& nome : nomes) {
    auto abertura = AbrirImpressao(nome, "Zarvo");
    EXPECT_FALSE(abertura) << nome;
    EXPECT_FALSE(abertura.motivo.empty()) << nome;
  }
  EXPECT_EQ(LerBytes(somenteLeitura), "original");
  EXPECT_EQ(pasta.Conteudo().size(), 2u);
}

}  // namespace
