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

#include <algorithm>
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

// Runs the program and gives the CPU seconds it took (user and system), or throws when
// it did not end with status 0.
double CpuDoProcesso(const std::vector<std::string>& argumentos, const std::vector<std::string>& ambiente,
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

void BM_ProcessoInteiro(benchmark::State& state) {
  const long link = state.range(0);
  Loja* loja = nullptr;
  try {
    loja = &Loja::Instancia();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  const std::vector<std::string> trabalho = {ZARVO_PROGRAMA, loja->Base() + ";" + std::to_string(link) + ";1;"};
  const std::vector<std::string> piso = {ZARVO_PISO, loja->Base(), std::to_string(link), loja->Recibo(link).string(),
                                         (loja->Pasta() / "piso.prn").string()};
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

BENCHMARK(BM_ProcessoInteiro)
    ->Arg(kOrcamentoDemo)
    ->Arg(kOrcamentoLongo)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
