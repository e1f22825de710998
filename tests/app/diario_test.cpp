// Every run of a command leaves one record for the technician: to the system journal's
// socket with fields of its own, else to syslog's, else to a file of the user's state
// folder that many processes share without mixing their lines; zarvo-config registro
// shows them. The sockets here are the test's own, never the machine's.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ReciboTeste.h"
#include "plataforma/Diario.h"

namespace testes {
namespace {

namespace fs = std::filesystem;

// A datagram socket of the test's own at `caminho`, as journald's or syslog's.
class SocketDoTeste {
 public:
  explicit SocketDoTeste(const fs::path& caminho) {
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    caminho.string().copy(endereco.sun_path, sizeof endereco.sun_path - 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
  }
  ~SocketDoTeste() { ::close(fd_); }
  // The datagrams received so far.
  std::vector<std::string> Recebidos() {
    std::vector<std::string> r;
    char bloco[65536];
    for (ssize_t n; (n = ::recv(fd_, bloco, sizeof bloco, MSG_DONTWAIT)) > 0;) r.emplace_back(bloco, static_cast<size_t>(n));
    return r;
  }

 private:
  int fd_ = -1;
};

// The fields of a datagram of journald's native protocol (no binary values here).
std::map<std::string, std::string> Campos(const std::string& datagrama) {
  std::map<std::string, std::string> r;
  size_t inicio = 0;
  while (inicio < datagrama.size()) {
    size_t fim = datagrama.find('\n', inicio);
    if (fim == std::string::npos) fim = datagrama.size();
    const std::string linha = datagrama.substr(inicio, fim - inicio);
    if (const size_t igual = linha.find('='); igual != std::string::npos) r[linha.substr(0, igual)] = linha.substr(igual + 1);
    inicio = fim + 1;
  }
  return r;
}

class Diario : public ReciboTeste {
 protected:
  std::map<std::string, std::optional<std::string>> Ambiente(bool journal, bool syslog) const {
    return {{"ZARVO_SOCKET_JOURNAL", (journal ? pasta / "journal" : pasta / "sem-journal").string()},
            {"ZARVO_SOCKET_SYSLOG", (syslog ? pasta / "syslog" : pasta / "sem-syslog").string()},
            {"XDG_STATE_HOME", (pasta / "estado").string()}};
  }
  fs::path ArquivoDeEstado() const { return pasta / "estado" / "zarvo" / "registro"; }
};

TEST_F(Diario, OJournalRecebeUmRegistroComCamposPorTrabalho) {
  SocketDoTeste journal(pasta / "journal");
  ASSERT_EQ(Imprimir("", Ambiente(true, true)).status, 0);
  const Execucao falha = Imprimir((pasta / "NAO.MDB").string() + ";1;1;", Ambiente(true, true));
  ASSERT_EQ(falha.status, 3);

  const auto recebidos = journal.Recebidos();
  ASSERT_EQ(recebidos.size(), 2u);
  auto c = Campos(recebidos[0]);
  EXPECT_EQ(c["SYSLOG_IDENTIFIER"], "imprime-orcamento");
  EXPECT_EQ(c["ZARVO_TRABALHO"], "1");
  EXPECT_EQ(c["ZARVO_COMANDO"], "imprime-orcamento");
  EXPECT_EQ(c["ZARVO_BASE"], Base());
  EXPECT_EQ(c["ZARVO_DOCUMENTO"], "orçamento 1");
  EXPECT_EQ(c["ZARVO_IMPRESSORA"], ImpressoraArquivo(pasta / "recibo.prn"));
  EXPECT_EQ(c["ZARVO_TIPO_IMPRESSORA"], "arquivo");
  EXPECT_EQ(c["ZARVO_STATUS"], "0");
  EXPECT_EQ(c["PRIORITY"], "6");
  EXPECT_FALSE(c["ZARVO_DURACAO_MS"].empty());
  EXPECT_EQ(c["ZARVO_ESPERA_MS"], "0");
  EXPECT_EQ(c.count("ZARVO_MENSAGEM"), 0u);
  // No customer data, no password: the customer's name and the store's password are
  // nowhere in the record.
  EXPECT_EQ(recebidos[0].find("CONSUMIDOR"), std::string::npos);
  EXPECT_EQ(recebidos[0].find("vestribo"), std::string::npos);

  c = Campos(recebidos[1]);
  EXPECT_EQ(c["ZARVO_STATUS"], "3");
  EXPECT_EQ(c["PRIORITY"], "3");
  EXPECT_NE(c["ZARVO_MENSAGEM"].find("Ocorreu o erro 3024"), std::string::npos) << c["ZARVO_MENSAGEM"];
  EXPECT_NE(c["MESSAGE"].find("falha na base de dados"), std::string::npos) << c["MESSAGE"];
  EXPECT_FALSE(fs::exists(ArquivoDeEstado()));
}

TEST_F(Diario, SemJournalOSyslogRecebeALinha) {
  SocketDoTeste syslog(pasta / "syslog");
  ASSERT_EQ(Imprimir("", Ambiente(false, true)).status, 0);
  const auto recebidos = syslog.Recebidos();
  ASSERT_EQ(recebidos.size(), 1u);
  EXPECT_EQ(recebidos[0].rfind("<14>", 0), 0u) << recebidos[0];
  EXPECT_NE(recebidos[0].find(" imprime-orcamento["), std::string::npos) << recebidos[0];
  EXPECT_NE(recebidos[0].find("status=0 base=" + Base()), std::string::npos) << recebidos[0];
  EXPECT_FALSE(fs::exists(ArquivoDeEstado()));
}

// Without a journal or syslog the records go to the state folder's file: twenty jobs at
// once leave twenty whole lines, the file keeps a bounded tail (the oldest go first), and
// zarvo-config registro shows the last ones.
TEST_F(Diario, SemJournalNemSyslogOArquivoGuardaLinhasInteirasLimitadas) {
  const auto ambiente = Ambiente(false, false);
  std::vector<Processo> processos;
  for (int i = 0; i < 20; ++i)
    processos.push_back(IniciarComando(ZARVO_PROGRAMA, {Base() + ";1;1;"}, pasta.Caminho(), ambiente, "p" + std::to_string(i)));
  for (const Processo& p : processos) EXPECT_EQ(Aguardar(p).status, 0);
  const std::string texto = LerBytes(ArquivoDeEstado());
  EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 20);
  size_t inicio = 0;
  for (int i = 0; i < 20; ++i) {
    const size_t fim = texto.find('\n', inicio);
    ASSERT_NE(fim, std::string::npos);
    const auto r = plataforma::LerLinhaDoDiario(std::string_view(texto).substr(inicio, fim - inicio));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->comando, "imprime-orcamento");
    EXPECT_EQ(r->status, 0);
    inicio = fim + 1;
  }
  struct stat st {};
  ASSERT_EQ(::stat(ArquivoDeEstado().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A full file loses its older half before the next line.
  std::string cheio;
  plataforma::RegistroDiario velho;
  velho.quando = "2020-01-01 00:00:00";
  velho.comando = "velho";
  while (cheio.size() < 300 * 1024) cheio += plataforma::LinhaDoDiario(velho) + "\n";
  GravarBytes(ArquivoDeEstado(), cheio);
  const Execucao falha = Imprimir((pasta / "NAO.MDB").string() + ";1;1;", ambiente);
  EXPECT_EQ(falha.status, 3);
  const std::string depois = LerBytes(ArquivoDeEstado());
  EXPECT_LE(depois.size(), 300u * 1024 / 2 + 1024);
  const std::string ultima = depois.substr(depois.rfind('\n', depois.size() - 2) + 1);
  EXPECT_NE(ultima.find("imprime-orcamento\t" + (pasta / "NAO.MDB").string()), std::string::npos) << ultima;

  const Execucao registro = ExecutarComando(ZARVO_CONFIG, {"registro", "3"}, pasta.Caminho(), ambiente);
  ASSERT_EQ(registro.status, 0) << registro.erros;
  EXPECT_NE(registro.saida.find("Quando"), std::string::npos) << registro.saida;
  EXPECT_NE(registro.saida.find("3 falha na base"), std::string::npos) << registro.saida;
  EXPECT_NE(registro.saida.find("Ocorreu o erro 3024"), std::string::npos) << registro.saida;
  EXPECT_EQ(std::count(registro.saida.begin(), registro.saida.end(), '\n'), 4) << registro.saida;
}

// Where journalctl answers, zarvo-config registro shows the journal's records with the
// file's, by time (here a journalctl of the test's own, printing the journal's JSON).
TEST_F(Diario, RegistroMostraOJournalPeloJournalctl) {
  const fs::path bin = pasta / "bin";
  fs::create_directory(bin);
  GravarBytes(bin / "journalctl",
              "#!/bin/sh\n"
              "echo '{\"__REALTIME_TIMESTAMP\":\"1765000000000000\",\"ZARVO_TRABALHO\":\"1\","
              "\"ZARVO_COMANDO\":\"imprime-bobina\",\"ZARVO_BASE\":\"/srv/loja/ZARVO.MDB\","
              "\"ZARVO_DOCUMENTO\":\"carne 12\",\"ZARVO_STATUS\":\"1\",\"ZARVO_MENSAGEM\":\"Impressora desligada \\u00e9\","
              "\"ZARVO_DURACAO_MS\":\"80\",\"ZARVO_ESPERA_MS\":\"20\"}'\n");
  fs::permissions(bin / "journalctl", fs::perms::owner_all);
  auto ambiente = Ambiente(false, false);
  ambiente["PATH"] = bin.string() + ":" + std::getenv("PATH");
  const Execucao e = ExecutarComando(ZARVO_CONFIG, {"registro"}, pasta.Caminho(), ambiente);
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_NE(e.saida.find("imprime-bobina"), std::string::npos) << e.saida;
  EXPECT_NE(e.saida.find("carne 12"), std::string::npos) << e.saida;
  EXPECT_NE(e.saida.find("Impressora desligada é (80 ms, esperou 20 ms)"), std::string::npos) << e.saida;
}

}  // namespace
}  // namespace testes
