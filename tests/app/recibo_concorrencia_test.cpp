// Several stations on one store file, as a shop runs them: print jobs started while other
// stations save sales (with key allocation) all print their exact receipts; a file held
// for less than the wait only delays a receipt, one held for longer gives the documented
// message and status with nothing printed; a writer killed half-way leaves a whole store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ReciboTeste.h"
#include "db/Camada_BaseDados.h"
#include "fixtures/LojaTeste.h"
#include "fixtures/PastaTemporaria.h"
#include "plataforma/Valor.h"

namespace {

namespace fs = std::filesystem;
using testes::Execucao;
using testes::PastaTemporaria;

const std::string kAgora = "13/12/2026 10:20:30";
const std::string kSenha = ";pwd=vestribo";
constexpr int kUnidade = 7;

// Runs SQL on the file through SQLite itself, as another program of the store would.
void Sqlite(const std::string& arquivo, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(arquivo.c_str(), &db), SQLITE_OK);
  char* erro = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &erro);
  EXPECT_EQ(rc, SQLITE_OK) << (erro ? erro : "") << "\n" << sql;
  sqlite3_free(erro);
  sqlite3_close(db);
}

std::string Integridade(const std::string& arquivo) {
  sqlite3* db = nullptr;
  if (sqlite3_open(arquivo.c_str(), &db) != SQLITE_OK) return "não abriu";
  std::string r;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* p, int, char** v, char**) {
        *static_cast<std::string*>(p) += v[0] ? v[0] : "";
        return 0;
      },
      &r, nullptr);
  sqlite3_close(db);
  return r;
}

// The demo store with five more quotes per demo quote under other keys (20 in all), a
// movement table whose rows get their keys from the layer, and the store's unit 7.
// Only the switch row the demo ships is there: the first jobs make the others.
class LojaComVariasEstacoes : public ::testing::Test {
 protected:
  void SetUp() override {
    const Execucao e =
        testes::ExecutarComando(ZARVO_BASE_SQL,
                                {"--criar", Base(), (testes::PastaExemplos() / "esquema.sql").string(),
                                 (testes::PastaExemplos() / "loja-demo.sql").string()},
                                pasta.Caminho());
    ASSERT_EQ(e.status, 0) << e.erros;
    std::string sql =
        "CREATE TEMP TABLE N1 AS SELECT * FROM TABELA_NOTA1 WHERE LINK BETWEEN 1001 AND 1005;"
        "CREATE TEMP TABLE N2 AS SELECT * FROM TABELA_NOTA2 WHERE LINK BETWEEN 1001 AND 1005;";
    for (int copia = 1; copia <= 3; ++copia)
      sql += "UPDATE N1 SET LINK = LINK + 1000; INSERT INTO TABELA_NOTA1 SELECT * FROM N1;"
             "UPDATE N2 SET LINK = LINK + 1000; INSERT INTO TABELA_NOTA2 SELECT * FROM N2;";
    sql += "UPDATE TABELA_CONFIG SET MINHA_UN = " + std::to_string(kUnidade) + ";";
    Sqlite(Base(), sql);
    auto base = motor::OpenDatabase(Base());
    base->Execute("CREATE TABLE TABELA_MOV (CONTADOR COUNTER, CODIGO_CONTADOR LONG, DATA_INCLUSAO DATETIME, "
                  "HISTORICO TEXT(30))");
    base->Close();
    for (int link : Links()) ASSERT_FALSE(Itens(link) == 0) << link;
    fs::copy_file(testes::PastaExemplos() / "MENSAGEMPDO.TXT", pasta / "MENSAGEMPDO.TXT");
  }

  std::string Base() const { return (pasta / "ZARVO.MDB").string(); }

  static std::vector<int> Links() {
    std::vector<int> links;
    for (int copia = 0; copia <= 3; ++copia)
      for (int link = 1001; link <= 1005; ++link) links.push_back(link + copia * 1000);
    return links;
  }

  long Itens(int link) const {
    auto base = motor::OpenDatabase(Base());
    auto rs = base->OpenRecordset("SELECT COUNT(*) FROM TABELA_NOTA2 WHERE LINK = " + std::to_string(link),
                                  motor::TipoRecordset::Snapshot);
    return plataforma::CLng(rs->Fields(0).Value());
  }

  // A station of its own (its folder and ZARVO.INI) whose first printer is a file.
  fs::path Estacao(const std::string& nome) const {
    const fs::path estacao = pasta / nome;
    fs::create_directories(estacao);
    testes::GravarBytes(estacao / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" +
                                                  testes::ImpressoraArquivo(estacao / "recibo.prn") + "\r\n");
    return estacao;
  }

  testes::Processo IniciarImpressao(const std::string& base, int link, const fs::path& estacao,
                                    const std::string& espera = "") const {
    std::map<std::string, std::optional<std::string>> ambiente = {{"ZARVO_PASTA_WINDOWS", estacao.string()},
                                                                  {"ZARVO_AGORA", kAgora}};
    if (!espera.empty()) ambiente["ZARVO_ESPERA_BASE"] = espera;
    return testes::IniciarComando(ZARVO_PROGRAMA, {base + ";" + std::to_string(link) + ";1;"}, pasta.Caminho(),
                                  ambiente, estacao.filename().string());
  }

  PastaTemporaria pasta;
};

// One station saving sales: each row inserted under a provisional key and given its final
// key by the layer. 0 when every row got its key; the child never returns to the tests.
[[noreturn]] void VenderComoEstacao(const std::string& base, int estacao, int vendas) {
  int status = 3;
  try {
    Camada_BaseDados c;
    c.BASE_Definir(base, kSenha, true);
    status = 0;
    for (int i = 0; i < vendas && status == 0; ++i) {
      c.EDITAR_CampoValor("CODIGO_CONTADOR", plataforma::Variant(c.Editar_Buscar_CodigoMov()), 1);
      c.EDITAR_CampoValor("HISTORICO", plataforma::Variant("ESTACAO " + std::to_string(estacao)), 0);
      c.EDITAR_Executar_INSERT("TABELA_MOV", true, false);
      if (c.CodigoMovTemp.empty() || c.CodigoMovTemp.front() == '-') status = 2;
    }
  } catch (...) {
    status = 1;
  }
  _exit(status);
}

TEST_F(LojaComVariasEstacoes, VinteRecibosEnquantoOitoEstacoesGravamVendas) {
  constexpr int kEscritores = 8;
  constexpr int kVendas = 25;
  // The receipts each quote gives on a quiet copy of the store.
  const std::string copia = (pasta / "COPIA.MDB").string();
  fs::copy_file(Base(), copia);
  std::map<int, std::string> esperados;
  for (int link : Links()) {
    const fs::path estacao = Estacao("referencia");
    fs::remove(estacao / "recibo.prn");
    const Execucao e = testes::Aguardar(IniciarImpressao(copia, link, estacao));
    ASSERT_EQ(e.status, 0) << link << ": " << e.erros;
    esperados[link] = testes::LerBytes(estacao / "recibo.prn");
    ASSERT_FALSE(esperados[link].empty());
  }

  std::vector<pid_t> escritores;
  for (int i = 0; i < kEscritores; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) VenderComoEstacao(Base(), i, kVendas);
    escritores.push_back(pid);
  }
  std::vector<std::pair<int, testes::Processo>> trabalhos;
  int n = 0;
  for (int link : Links()) trabalhos.emplace_back(link, IniciarImpressao(Base(), link, Estacao("estacao" + std::to_string(++n))));

  n = 0;
  for (const auto& [link, processo] : trabalhos) {
    const Execucao e = testes::Aguardar(processo);
    EXPECT_EQ(e.status, 0) << link << ": " << e.erros;
    EXPECT_EQ(e.erros, "Imprimindo comprovante de orçamento ...\n") << link;  // the status window, nothing else
    EXPECT_TRUE(testes::LerBytes(pasta / ("estacao" + std::to_string(++n)) / "recibo.prn") == esperados[link])
        << "o recibo do orçamento " << link << " saiu diferente";
  }
  for (pid_t pid : escritores) {
    int estado = 0;
    waitpid(pid, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
  }

  EXPECT_EQ(Integridade(Base()), "ok");
  auto base = motor::OpenDatabase(Base());
  auto rs = base->OpenRecordset("SELECT CONTADOR, CODIGO_CONTADOR FROM TABELA_MOV", motor::TipoRecordset::Snapshot);
  std::set<long> chaves;
  long linhas = 0;
  for (; !rs->Eof(); rs->MoveNext(), ++linhas) {
    const long contador = plataforma::CLng(rs->Fields(0).Value());
    const long chave = plataforma::CLng(rs->Fields(1).Value());
    EXPECT_EQ(chave, contador * 100 + kUnidade);
    chaves.insert(chave);
  }
  EXPECT_EQ(linhas, kEscritores * kVendas);
  EXPECT_EQ(chaves.size(), static_cast<size_t>(linhas));
  // Every switch has its one row, made by whichever job came first.
  auto habilitacoes = base->OpenRecordset("SELECT COUNT(*), COUNT(Codigo) FROM Tabela_Habilita WHERE Funcionario = 0",
                                          motor::TipoRecordset::Snapshot);
  EXPECT_EQ(plataforma::CLng(habilitacoes->Fields(0).Value()), 124);
}

// Another program of the store saving sales as fast as it can, each in a transaction of
// its own, until the parent closes `fim`. Never returns to the tests.
[[noreturn]] void GravarSemParar(const std::string& base, int fim) {
  sqlite3* db = nullptr;
  if (sqlite3_open(base.c_str(), &db) != SQLITE_OK) _exit(3);
  sqlite3_busy_timeout(db, 30000);
  fcntl(fim, F_SETFL, O_NONBLOCK);
  int vendas = 0;
  for (char c; read(fim, &c, 1) < 0 && errno == EAGAIN;) {
    if (sqlite3_exec(db,
                     "BEGIN IMMEDIATE; INSERT INTO TABELA_MOV (CODIGO_CONTADOR, HISTORICO) VALUES (1, 'SEM PARAR');"
                     "COMMIT",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      _exit(2);
    }
    ++vendas;
  }
  sqlite3_close(db);
  _exit(vendas > 0 ? 0 : 1);
}

// A print that meets a station committing sale after sale gets its turn at the file in
// well under two seconds: with the wait set to two seconds, the first receipt of a new
// store (it makes the switch rows) and then 20 receipts started together all print.
TEST_F(LojaComVariasEstacoes, RecibosAtrasDeUmaEstacaoQueGravaSemParar) {
  const std::string copia = (pasta / "COPIA.MDB").string();
  fs::copy_file(Base(), copia);
  const fs::path referencia = Estacao("referencia");
  ASSERT_EQ(testes::Aguardar(IniciarImpressao(copia, 1001, referencia)).status, 0);
  const std::string esperado = testes::LerBytes(referencia / "recibo.prn");

  int canal[2];
  ASSERT_EQ(pipe(canal), 0);
  const pid_t escritor = fork();
  ASSERT_GE(escritor, 0);
  if (escritor == 0) {
    close(canal[1]);
    GravarSemParar(Base(), canal[0]);
  }
  close(canal[0]);
  // The writer is under way before the first print starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  const fs::path primeira = Estacao("primeira");
  const Execucao e = testes::Aguardar(IniciarImpressao(Base(), 1001, primeira));
  EXPECT_EQ(e.status, 0) << "primeiro recibo: " << e.erros;
  EXPECT_TRUE(testes::LerBytes(primeira / "recibo.prn") == esperado);

  constexpr int kRecibos = 20;
  std::vector<testes::Processo> trabalhos;
  for (int n = 1; n <= kRecibos; ++n)
    trabalhos.push_back(IniciarImpressao(Base(), 1001, Estacao("estacao" + std::to_string(n))));
  int impressos = 0;
  for (int n = 1; n <= kRecibos; ++n) {
    const Execucao e = testes::Aguardar(trabalhos[n - 1]);
    EXPECT_EQ(e.status, 0) << "recibo " << n << ": " << e.erros;
    if (e.status == 0 && testes::LerBytes(pasta / ("estacao" + std::to_string(n)) / "recibo.prn") == esperado)
      ++impressos;
  }
  close(canal[1]);
  int estado = 0;
  waitpid(escritor, &estado, 0);
  EXPECT_EQ(impressos, kRecibos);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "o escritor parou: " << estado;
  EXPECT_EQ(Integridade(Base()), "ok");
}

// Another program holds the file whole (an exclusive transaction) while a receipt is
// printed: for less than the station's wait the receipt only comes later; for longer the
// job ends with the open's message and status 3, and nothing is printed.
TEST_F(LojaComVariasEstacoes, ArquivoPresoPorOutroProgramaAteOFimDaEspera) {
  const fs::path estacao = Estacao("caixa");
  ASSERT_EQ(testes::Aguardar(IniciarImpressao(Base(), 1001, estacao)).status, 0);
  const std::string esperado = testes::LerBytes(estacao / "recibo.prn");

  struct Caso {
    int segurarMs;  // 0: until the program has ended by itself
    int status;
  };
  for (const Caso caso : {Caso{500, 0}, Caso{0, 3}}) {
    fs::remove(estacao / "recibo.prn");
    sqlite3* outra = nullptr;
    ASSERT_EQ(sqlite3_open(Base().c_str(), &outra), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(outra, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const testes::Processo p = IniciarImpressao(Base(), 1001, estacao, "2");
    if (caso.segurarMs > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(caso.segurarMs));
    } else {
      // The wait counts from the program's first meeting with the lock, not from its
      // start, which a loaded machine may make slow: the file stays held until the
      // program gives up (a minute at most, for one that never would).
      const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(1);
      for (;;) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(p.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0) break;
        if (std::chrono::steady_clock::now() > limite) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    sqlite3_exec(outra, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(outra);
    const Execucao e = testes::Aguardar(p);
    EXPECT_EQ(e.status, caso.status) << caso.segurarMs << " ms: " << e.erros;
    if (caso.status == 0) {
      EXPECT_EQ(testes::LerBytes(estacao / "recibo.prn"), esperado);
    } else {
      EXPECT_FALSE(fs::exists(estacao / "recibo.prn"));
      EXPECT_NE(e.erros.find("Ocorreu o erro 3045"), std::string::npos) << e.erros;
      EXPECT_NE(e.erros.find("não pôde ser aberta"), std::string::npos) << e.erros;
    }
  }
}

// A station killed in the middle of saving (its transaction half-written in the file's
// journal): the next job rolls the half back, prints, and the file is whole.
TEST_F(LojaComVariasEstacoes, EstacaoMortaNoMeioDaGravacaoDeixaALojaInteira) {
  int canal[2];
  ASSERT_EQ(pipe(canal), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A small page cache makes SQLite write the changed pages into the file itself before
    // the commit, with the old ones kept in the journal: a truly half-written store.
    sqlite3* db = nullptr;
    sqlite3_open(Base().c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA cache_size = 8; BEGIN IMMEDIATE;"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
                 " INSERT INTO TABELA_MOV (CODIGO_CONTADOR, HISTORICO) SELECT -i, 'VENDA PELA METADE' FROM n;"
                 "UPDATE TABELA_NOTA2 SET QUANTIDADE = 999;",
                 nullptr, nullptr, nullptr);
    (void)!write(canal[1], "x", 1);
    for (;;) pause();
  }
  char c = 0;
  ASSERT_EQ(read(canal[0], &c, 1), 1);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(canal[0]);
  close(canal[1]);

  ASSERT_TRUE(fs::exists(Base() + "-journal"));

  const fs::path estacao = Estacao("caixa");
  const Execucao e = testes::Aguardar(IniciarImpressao(Base(), 1001, estacao));
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(Integridade(Base()), "ok");
  auto base = motor::OpenDatabase(Base());
  auto rs = base->OpenRecordset("SELECT COUNT(*) FROM TABELA_MOV", motor::TipoRecordset::Snapshot);
  EXPECT_EQ(plataforma::CLng(rs->Fields(0).Value()), 0);
  const std::string recibo = testes::LerBytes(estacao / "recibo.prn");
  EXPECT_EQ(recibo.find("999"), std::string::npos);
}

}  // namespace
