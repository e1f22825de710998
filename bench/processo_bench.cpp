// A receipt as a store waits for it: the whole imprime-orcamento process, from exec to
// exit, on the demo store (console, file printer), against its floor, piso_recibo, a C
// program that reads the same rows through the SQLite C API and writes the same bytes.
// Each iteration runs both, one after the other, and the time measured is the CPU time
// (user and system) the kernel counted for each child. Reported: the medians of both and
// their ratio, for the demo's quote 1001 and a quote of 10,000 items.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/ScriptJet.h"
#include "db/motor/Motor.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr long kOrcamentoDemo = 1001;
constexpr long kOrcamentoLongo = 9000;
constexpr long kItensLongo = 10000;

std::string Ler(const fs::path& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) throw std::runtime_error("sem " + caminho.string());
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Starts the program with its output to /dev/null, from `pasta`.
pid_t Iniciar(const std::vector<std::string>& argumentos, const std::vector<std::string>& ambiente,
              const fs::path& pasta) {
  std::vector<char*> argv, envp;
  for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  for (const auto& a : ambiente) envp.push_back(const_cast<char*>(a.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&acoes, pasta.c_str());
  pid_t pid = 0;
  const int r = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&acoes);
  if (r != 0) throw std::runtime_error("posix_spawn " + argumentos[0]);
  return pid;
}

// Runs the program and gives the CPU seconds it took (user and system), or throws when
// it did not end with status 0.
double CpuDoProcesso(const std::vector<std::string>& argumentos, const std::vector<std::string>& ambiente,
                     const fs::path& pasta) {
  const pid_t pid = Iniciar(argumentos, ambiente, pasta);
  int estado = 0;
  rusage uso{};
  if (wait4(pid, &estado, 0, &uso) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
    throw std::runtime_error(argumentos[0] + " não terminou com 0");
  const auto segundos = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return segundos(uso.ru_utime) + segundos(uso.ru_stime);
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The demo store built through the engine, with a quote of 10,000 items made of the
// demo's products added; a station whose first printer is a file; the receipt of each
// quote printed once (which also makes the store's settings rows).
class Loja {
 public:
  static Loja& Instancia() {
    static Loja l;
    return l;
  }

  const fs::path& Pasta() const { return pasta_; }
  std::string Base() const { return (pasta_ / "ZARVO.MDB").string(); }
  fs::path Recibo(long link) const { return pasta_ / ("esperado-" + std::to_string(link) + ".prn"); }
  std::vector<std::string> Ambiente() const {
    return {"ZARVO_PASTA_WINDOWS=" + pasta_.string(), "ZARVO_PASTA_CACHE=" + (pasta_ / "cache").string(),
            "ZARVO_INTERFACE=console",
            "ZARVO_AGORA=13/12/2026 10:20:30"};
  }

 private:
  Loja() {
    std::string modelo = (fs::temp_directory_path() / "zarvo-processo-XXXXXX").string();
    if (!::mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp");
    pasta_ = modelo;
    {
      auto base = motor::CreateDatabase(Base());
      const fs::path exemplos(ZARVO_PASTA_EXEMPLOS);
      db::ExecutarScriptJet(*base, Ler(exemplos / "esquema.sql"), "esquema.sql");
      db::ExecutarScriptJet(*base, Ler(exemplos / "loja-demo.sql"), "loja-demo.sql");
      base->Execute("CREATE TABLE NUMEROS (N LONG)");
      base->Execute("INSERT INTO NUMEROS (N) VALUES (1)");
      for (long n = 1; n < kItensLongo; n *= 2)
        base->Execute("INSERT INTO NUMEROS (N) SELECT N + " + std::to_string(n) + " FROM NUMEROS WHERE N + " +
                      std::to_string(n) + " <= " + std::to_string(kItensLongo));
      base->Execute("INSERT INTO TABELA_NOTA1 (LINK, Numero, Dia, StatusPDO, CLIENTE, Funcionario, Formapgto, FRETE) "
                    "SELECT " + std::to_string(kOrcamentoLongo) +
                    ", 9000, Dia, StatusPDO, CLIENTE, Funcionario, Formapgto, FRETE FROM TABELA_NOTA1 WHERE LINK = " +
                    std::to_string(kOrcamentoDemo));
      // Each item one of the demo quote's own items, in turn.
      base->Execute("CREATE TABLE MODELO (K LONG, CODIGO TEXT(20), QUANTIDADE DOUBLE, VALOR CURRENCY, "
                    "DESCONTO CURRENCY, COR TEXT(10), TAMANHO TEXT(10))");
      base->Execute("INSERT INTO MODELO SELECT ITEM, CODIGO, QUANTIDADE, VALOR, DESCONTO, COR, TAMANHO FROM "
                    "TABELA_NOTA2 WHERE LINK = " + std::to_string(kOrcamentoDemo));
      base->Execute("INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, QUANTIDADE, VALOR, DESCONTO, COR, TAMANHO, "
                    "SITUACAO) SELECT " + std::to_string(kOrcamentoLongo) +
                    ", N, CODIGO, QUANTIDADE, VALOR, DESCONTO, COR, TAMANHO, FALSE FROM NUMEROS, MODELO "
                    "WHERE K = ((N - 1) Mod (SELECT COUNT(*) FROM MODELO)) + 1");
      base->Execute("DROP TABLE NUMEROS");
      base->Execute("DROP TABLE MODELO");
      base->Close();
    }
    std::ofstream(pasta_ / "ZARVO.INI", std::ios::binary)
        << "[Imprime Bobina]\r\nImpressora1=arquivo:" << (pasta_ / "recibo.prn").string() << "\r\n";
    for (long link : {kOrcamentoDemo, kOrcamentoLongo}) {
      CpuDoProcesso({ZARVO_PROGRAMA, Base() + ";" + std::to_string(link) + ";1;"}, Ambiente(), pasta_);
      fs::copy_file(pasta_ / "recibo.prn", Recibo(link), fs::copy_options::overwrite_existing);
    }
  }
  ~Loja() {
    std::error_code ec;
    fs::remove_all(pasta_, ec);
  }

  fs::path pasta_;
};

// The demo store, built once; nothing, with the benchmark skipped, when it cannot be.
Loja* LojaOuPular(benchmark::State& state) {
  try {
    return &Loja::Instancia();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

// range(1) 1: against the floor reading in one transaction.
void BM_ProcessoInteiro(benchmark::State& state) {
  const long link = state.range(0);
  const bool umaTransacao = state.range(1) != 0;
  Loja* loja = LojaOuPular(state);
  if (!loja) return;
  const std::vector<std::string> trabalho = {ZARVO_PROGRAMA, loja->Base() + ";" + std::to_string(link) + ";1;"};
  std::vector<std::string> piso = {ZARVO_PISO, loja->Base(), std::to_string(link), loja->Recibo(link).string(),
                                   (loja->Pasta() / "piso.prn").string()};
  if (umaTransacao) piso.insert(piso.begin() + 1, "--uma-transacao");
  std::vector<double> tempos, pisos;
  for (auto _ : state) {
    try {
      pisos.push_back(CpuDoProcesso(piso, {}, loja->Pasta()));
      tempos.push_back(CpuDoProcesso(trabalho, loja->Ambiente(), loja->Pasta()));
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    state.SetIterationTime(tempos.back());
  }
  const double medianaTrabalho = Mediana(tempos), medianaPiso = Mediana(pisos);
  state.counters["trabalho_ms"] = medianaTrabalho * 1000;
  state.counters["piso_ms"] = medianaPiso * 1000;
  state.counters["razao"] = medianaPiso > 0 ? medianaTrabalho / medianaPiso : 0;
}

// Another program of the store committing sales in a tight loop on the same file, each
// in a transaction of its own, until `parar` is set.
void GravarSemParar(const std::string& base, const std::atomic<bool>& parar) {
  sqlite3* db = nullptr;
  if (sqlite3_open(base.c_str(), &db) != SQLITE_OK) return;
  sqlite3_busy_timeout(db, 60000);
  sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS VENDAS_SEM_PARAR (N INTEGER)", nullptr, nullptr, nullptr);
  while (!parar.load())
    sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO VENDAS_SEM_PARAR VALUES (1); COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Twenty receipts started together while another program commits in a tight loop: how
// long the slowest and the middle one take from start to exit (the wall clock: most of
// it is waiting for the file), and how many failed (the wait for other stations is the
// default, ten seconds).
void BM_RecibosAtrasDeEscritor(benchmark::State& state) {
  constexpr int kRecibos = 20;
  Loja* loja = LojaOuPular(state);
  if (!loja) return;
  const std::vector<std::string> trabalho = {ZARVO_PROGRAMA, loja->Base() + ";" + std::to_string(kOrcamentoDemo) + ";1;"};
  std::atomic<bool> parar{false};
  std::thread escritor(GravarSemParar, loja->Base(), std::cref(parar));
  std::vector<double> tempos;
  long falhas = 0;
  for (auto _ : state) {
    using Relogio = std::chrono::steady_clock;
    const auto inicio = Relogio::now();
    std::set<pid_t> vivos;
    for (int i = 0; i < kRecibos; ++i) vivos.insert(Iniciar(trabalho, loja->Ambiente(), loja->Pasta()));
    double pior = 0;
    while (!vivos.empty()) {
      int estado = 0;
      const pid_t pid = ::waitpid(-1, &estado, 0);
      if (pid < 0) break;
      if (!vivos.erase(pid)) continue;
      const double segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
      tempos.push_back(segundos);
      pior = std::max(pior, segundos);
      if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) ++falhas;
    }
    state.SetIterationTime(pior);
  }
  parar = true;
  escritor.join();
  state.counters["pior_s"] = tempos.empty() ? 0 : *std::max_element(tempos.begin(), tempos.end());
  state.counters["mediana_s"] = Mediana(tempos);
  state.counters["falhas"] = static_cast<double>(falhas);
}

// How many file operations reach the store file and its journal (and PDO.MDB) in one
// receipt, against the floor doing the same reads in one transaction: on a shared folder
// each one is a round trip to the file server. A store folder of its own, with the
// station warm (the store's rows made, SQLite's descriptions kept); with range(0) 1, a
// PDO.MDB beside the store holds the quote.
long OperacoesNaLoja(const std::vector<std::string>& argumentos, const std::vector<std::string>& ambiente,
                     const fs::path& pasta, const fs::path& prefixo) {
  const fs::path contagem = pasta / "operacoes.txt";
  fs::remove(contagem);
  std::vector<std::string> env = ambiente;
  env.push_back(std::string("LD_PRELOAD=") + ZARVO_CONTAR_OPERACOES_SO);
  env.push_back("ZARVO_CONTAR_CAMINHO=" + prefixo.string());
  env.push_back("ZARVO_CONTAR_OPERACOES=" + contagem.string());
  CpuDoProcesso(argumentos, env, pasta);
  const std::string linhas = fs::exists(contagem) ? Ler(contagem) : std::string();
  return static_cast<long>(std::count(linhas.begin(), linhas.end(), '\n'));
}

void BM_OperacoesNaLoja(benchmark::State& state) {
  const bool comPdo = state.range(0) != 0;
  Loja* loja = LojaOuPular(state);
  if (!loja) return;
  const fs::path pasta = loja->Pasta() / (comPdo ? "loja-com-pdo" : "loja");
  fs::create_directories(pasta);
  fs::copy_file(loja->Base(), pasta / "ZARVO.MDB", fs::copy_options::overwrite_existing);
  std::vector<std::string> piso = {ZARVO_PISO, "--uma-transacao", (pasta / "ZARVO.MDB").string(),
                                   std::to_string(kOrcamentoDemo),
                                   loja->Recibo(kOrcamentoDemo).string(), (loja->Pasta() / "piso.prn").string()};
  if (comPdo) {
    fs::copy_file(loja->Base(), pasta / "PDO.MDB", fs::copy_options::overwrite_existing);
    piso.push_back((pasta / "PDO.MDB").string());
  }
  const std::vector<std::string> trabalho = {ZARVO_PROGRAMA,
                                             (pasta / "ZARVO.MDB").string() + ";" + std::to_string(kOrcamentoDemo) + ";1;"};
  long noTrabalho = 0, noPiso = 0;
  try {
    CpuDoProcesso(trabalho, loja->Ambiente(), loja->Pasta());  // the station warm for this store
    for (auto _ : state) {
      noTrabalho = OperacoesNaLoja(trabalho, loja->Ambiente(), loja->Pasta(), pasta / "");
      noPiso = OperacoesNaLoja(piso, {}, loja->Pasta(), pasta / "");
      state.SetIterationTime(static_cast<double>(noTrabalho) / 1000.0);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  state.counters["trabalho"] = static_cast<double>(noTrabalho);
  state.counters["piso"] = static_cast<double>(noPiso);
  state.counters["razao"] = noPiso > 0 ? static_cast<double>(noTrabalho) / static_cast<double>(noPiso) : 0;
}

BENCHMARK(BM_OperacoesNaLoja)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3);

BENCHMARK(BM_RecibosAtrasDeEscritor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK(BM_ProcessoInteiro)
    ->Args({kOrcamentoDemo, 0})
    ->Args({kOrcamentoLongo, 0})
    ->Args({kOrcamentoDemo, 1})
    ->Args({kOrcamentoLongo, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
