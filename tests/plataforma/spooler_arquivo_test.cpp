// Jobs on "arquivo:" printers: a file appears whole or not at all, a device gets the
// bytes straight away, and names that cannot be printers fail the open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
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

// A shared folder where someone else may plant links, next to a private folder of the
// printing user whose file such a link would reach.
class LigacoesPlantadas : public ::testing::Test {
 protected:
  static constexpr uid_t kOutroUsuario = 65534;  // "nobody"

  void SetUp() override {
    fs::create_directory(compartilhada);
    fs::create_directory(privada);
    testes::GravarBytes(segredo, "dados privados");
  }

  // Only root can give a link away (lchown), which is how another user's link is made here.
  static bool PodePlantar() { return ::geteuid() == 0; }

  static void Plantar(const fs::path& alvo, const fs::path& ligacao) {
    fs::create_symlink(alvo, ligacao);
    ASSERT_EQ(::lchown(ligacao.c_str(), kOutroUsuario, kOutroUsuario), 0) << ligacao;
  }

  void EsperarPrivadaIntacta() const {
    EXPECT_EQ(LerBytes(segredo), "dados privados");
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(privada)) nomes.push_back(e.path().filename().string());
    EXPECT_EQ(nomes, std::vector<std::string>{"segredo"}) << "nothing may be created next to the target";
  }

  PastaTemporaria pasta;
  fs::path compartilhada = pasta / "compartilhada";
  fs::path privada = pasta / "privada";
  fs::path segredo = privada / "segredo";
  fs::path recibo = compartilhada / "recibo.prn";
};

TEST_F(LigacoesPlantadas, LigacaoDeOutroUsuarioRecusaAAbertura) {
  if (!PodePlantar()) GTEST_SKIP() << "needs root to give a link to another user (lchown)";
  // The device is the user's own, kept apart from the private folder.
  const fs::path fifo = pasta / "lp0";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int leitor = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(leitor, 0);

  const struct {
    const char* nome;
    std::function<void()> plantar;  // leaves the printer's name at `recibo`
  } casos[] = {
      {"arquivo existente", [&] { Plantar(segredo, recibo); }},
      {"arquivo ainda por criar", [&] { Plantar(privada / "novo.prn", recibo); }},
      {"dispositivo", [&] { Plantar(fifo, recibo); }},
      {"ligacao relativa", [&] { Plantar("../privada/segredo", recibo); }},
      {"atras de uma ligacao propria", [&] {
         Plantar(segredo, compartilhada / "plantada");
         fs::create_symlink("plantada", recibo);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(compartilhada);
    fs::create_directory(compartilhada);
    testes::GravarBytes(segredo, "dados privados");
    c.plantar();

    auto abertura = AbrirImpressao(ImpressoraArquivo(recibo), "Zarvo");
    EXPECT_FALSE(abertura);
    EXPECT_NE(abertura.motivo.find("ligação simbólica"), std::string::npos) << abertura.motivo;
    EXPECT_NE(abertura.motivo.find(recibo.string()), std::string::npos) << abertura.motivo;
    if (abertura) {
      abertura.trabalho->Escrever(kBytes);
      abertura.trabalho->Concluir();
    }
    char lido[64];
    EXPECT_LE(::read(leitor, lido, sizeof lido), 0) << "the device got bytes";
    EsperarPrivadaIntacta();
    fs::remove(privada / "novo.prn");
  }
  ::close(leitor);
}

// The file receives the job only at the end: a link planted while the job was being
// written is refused then, and the job fails.
TEST_F(LigacoesPlantadas, LigacaoPlantadaDuranteOTrabalhoRecusaOFim) {
  if (!PodePlantar()) GTEST_SKIP() << "needs root to give a link to another user (lchown)";
  auto abertura = AbrirImpressao(ImpressoraArquivo(recibo), "Zarvo");
  ASSERT_TRUE(abertura) << abertura.motivo;
  EXPECT_TRUE(abertura.trabalho->Escrever(kBytes));
  Plantar(segredo, recibo);
  EXPECT_FALSE(abertura.trabalho->Concluir());
  EsperarPrivadaIntacta();
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(recibo)));
  EXPECT_EQ(std::distance(fs::directory_iterator(compartilhada), fs::directory_iterator()), 1)
      << "no temporary file is left";
}

// Links of the printing user itself still lead to files and devices elsewhere.
TEST_F(LigacoesPlantadas, LigacaoDoProprioUsuarioContinuaValendo) {
  fs::create_symlink(segredo, recibo);
  auto arquivo = AbrirImpressao(ImpressoraArquivo(recibo), "Zarvo");
  ASSERT_TRUE(arquivo) << arquivo.motivo;
  arquivo.trabalho->Escrever(kBytes);
  ASSERT_TRUE(arquivo.trabalho->Concluir());
  EXPECT_EQ(LerBytes(segredo), kBytes);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(recibo))) << "the link stays a link";

  const fs::path fifo = pasta / "lp0";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path lp = compartilhada / "lp";
  fs::create_symlink(fifo, lp);
  const int leitor = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(leitor, 0);
  auto dispositivo = AbrirImpressao(ImpressoraArquivo(lp), "Zarvo");
  ASSERT_TRUE(dispositivo) << dispositivo.motivo;
  ASSERT_TRUE(dispositivo.trabalho->Escrever(kBytes));
  std::string recebido(64, '\0');
  const ssize_t n = ::read(leitor, recebido.data(), recebido.size());
  ASSERT_GE(n, 0);
  recebido.resize(static_cast<size_t>(n));
  EXPECT_EQ(recebido, kBytes);
  EXPECT_TRUE(dispositivo.trabalho->Concluir());
  ::close(leitor);
}

// A folder anyone may write, with the sticky bit (as /tmp): another user plants a FIFO, a
// socket or a file under the printer's name, or a link to a folder of its own in the
// path. The job is refused at the open, nothing reaches what was planted; the same names
// made by the printing user itself still print, and so do devices under /dev.
TEST_F(LigacoesPlantadas, PastaCompartilhadaRecusaOQueOutroUsuarioPlantou) {
  if (!PodePlantar()) GTEST_SKIP() << "needs root to make files of another user (chown)";
  const fs::path publica = pasta / "publica";
  fs::create_directory(publica);
  fs::permissions(publica, fs::perms::all | fs::perms::sticky_bit);
  const fs::path nome = publica / "r.prn";
  const auto deOutro = [](const fs::path& p) { ASSERT_EQ(::lchown(p.c_str(), kOutroUsuario, kOutroUsuario), 0); };

  // Another user's FIFO, with a reader of that user waiting.
  ASSERT_EQ(::mkfifo(nome.c_str(), 0666), 0);
  deOutro(nome);
  const int leitor = ::open(nome.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(leitor, 0);
  auto abertura = AbrirImpressao(ImpressoraArquivo(nome), "Zarvo");
  EXPECT_FALSE(abertura);
  EXPECT_NE(abertura.motivo.find("pertence a outro usuário"), std::string::npos) << abertura.motivo;
  char lido[64];
  EXPECT_LE(::read(leitor, lido, sizeof lido), 0) << "the planted FIFO got bytes";
  ::close(leitor);
  fs::remove(nome);

  // Another user's file that anyone may write: refused too, and left as it was.
  testes::GravarBytes(nome, "do outro");
  fs::permissions(nome, fs::perms::all);
  deOutro(nome);
  abertura = AbrirImpressao(ImpressoraArquivo(nome), "Zarvo");
  EXPECT_FALSE(abertura);
  EXPECT_EQ(LerBytes(nome), "do outro");
  fs::remove(nome);

  // A link to a folder of the other user's, among the folders of the path.
  const fs::path dele = pasta / "dele";
  fs::create_directory(dele);
  fs::permissions(dele, fs::perms::all);
  Plantar(dele, publica / "fila");
  abertura = AbrirImpressao(ImpressoraArquivo(publica / "fila" / "r.prn"), "Zarvo");
  EXPECT_FALSE(abertura);
  EXPECT_NE(abertura.motivo.find("é uma ligação simbólica de outro usuário numa pasta compartilhada"),
            std::string::npos)
      << abertura.motivo;
  EXPECT_TRUE(fs::is_empty(dele));

  // The printing user's own FIFO and folder link in the same folder still print.
  ASSERT_EQ(::mkfifo(nome.c_str(), 0600), 0);
  const int proprio = ::open(nome.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(proprio, 0);
  abertura = AbrirImpressao(ImpressoraArquivo(nome), "Zarvo");
  ASSERT_TRUE(abertura) << abertura.motivo;
  EXPECT_TRUE(abertura.trabalho->Escrever(kBytes));
  EXPECT_TRUE(abertura.trabalho->Concluir());
  ::close(proprio);
  fs::create_symlink(privada, publica / "minha");
  abertura = AbrirImpressao(ImpressoraArquivo(publica / "minha" / "novo.prn"), "Zarvo");
  ASSERT_TRUE(abertura) << abertura.motivo;
  abertura.trabalho->Escrever(kBytes);
  EXPECT_TRUE(abertura.trabalho->Concluir());
  EXPECT_EQ(LerBytes(privada / "novo.prn"), kBytes);

  // A device of the system is no planted name.
  if (fs::exists("/dev/null")) {
    abertura = AbrirImpressao(ImpressoraArquivo("/dev/null"), "Zarvo");
    EXPECT_TRUE(abertura) << abertura.motivo;
  }
}

}  // namespace

namespace {

// A preview printer draws at most kMaximoPaginasVisualizacao pages: a job of thousands
// of form feeds fails at its end with the reason, and no file is made.
TEST(SpoolerVisualizacao, TrabalhoComPaginasDemaisFalhaSemDesenhar) {
  PastaTemporaria pasta;
  const auto destino = pasta / "previa.pdf";
  auto abertura = plataforma::AbrirImpressao("visualizar:" + destino.string(), "Zarvo");
  ASSERT_TRUE(abertura) << abertura.motivo;
  std::string paginas;
  for (std::size_t i = 0; i <= plataforma::kMaximoPaginasVisualizacao; ++i) paginas += "PAGINA\f";
  ASSERT_TRUE(abertura.trabalho->Escrever(paginas));
  EXPECT_FALSE(abertura.trabalho->Concluir());
  EXPECT_EQ(abertura.trabalho->MotivoFalha(), "A visualização vai até 1000 páginas e o trabalho tem 1001.");
  EXPECT_FALSE(std::filesystem::exists(destino));
}

}  // namespace
