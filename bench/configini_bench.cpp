// Creating the station settings from a complete settings file, against reading that file
// once. Creation makes one profile read per key (about two hundred, in one LoteDePerfil:
// the file is looked at by the first and the rest search what was taken apart then),
// ten regional-settings writes that find their values already there, and the
// advertisement-file test; the baselines read the same file once, whole into memory,
// and once more with one pass that splits it into sections and keys. The counter
// "vezes_ler_uma_vez" is a benchmark's time over that of reading and splitting the file
// once.
//
// Outside a LoteDePerfil each profile read asks the system for the file's state, to see
// every change: BM_OlharOArquivoACadaChave is that cost alone, one stat per key, which
// the scope saves.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/configINI.h"
#include "fixtures/EstacaoTemporaria.h"
#include "fixtures/PastaTemporaria.h"
#include "fixtures/ZarvoIniCompleto.h"
#include "plataforma/Ini.h"
#include "plataforma/Texto.h"

namespace {

// A scratch station holding the complete settings file and a "win.ini" that already has
// the Brazilian formats, as it has on a station after its first run.
class Estacao {
 public:
  Estacao() {
    estacao_.Gravar("ZARVO.INI", testes::kZarvoIniCompleto);
    { ModuloIntegrado::configINI primeiro; }  // writes the regional settings once
    // Files written a moment ago are not kept between reads; a station's are older.
    for (const char* nome : {"ZARVO.INI", "win.ini"})
      std::filesystem::last_write_time(estacao_.Pasta() / nome,
                                       std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }

  std::filesystem::path Arquivo() const { return estacao_.Pasta() / "ZARVO.INI"; }

 private:
  testes::EstacaoTemporaria estacao_;
};

// One pass over the file: every key of every section into a map, names in upper case.
std::map<std::string, std::string> LerEDividir(const std::filesystem::path& caminho) {
  const std::string bytes = testes::LerBytes(caminho);
  std::map<std::string, std::string> valores;
  std::string secao;
  std::string_view resto(bytes);
  while (!resto.empty()) {
    const size_t fim = std::min(resto.find('\n'), resto.size());
    std::string_view linha = resto.substr(0, fim);
    resto.remove_prefix(std::min(fim + 1, resto.size()));
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    if (linha.starts_with('[')) {
      secao = plataforma::UCase(linha.substr(1, linha.find(']') - 1));
    } else if (const size_t igual = linha.find('='); igual != std::string_view::npos) {
      valores.try_emplace(secao + '\x1f' + plataforma::UCase(linha.substr(0, igual)),
                          linha.substr(igual + 1));
    }
  }
  return valores;
}

// Mean seconds of reading and splitting the file once, from many runs.
double SegundosDeLerUmaVez(const std::filesystem::path& caminho) {
  constexpr int kVezes = 2000;
  const auto inicio = std::chrono::steady_clock::now();
  for (int i = 0; i < kVezes; ++i) benchmark::DoNotOptimize(LerEDividir(caminho));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() / kVezes;
}

void BM_CriarConfigINI(benchmark::State& state) {
  Estacao estacao;
  const double lerUmaVez = SegundosDeLerUmaVez(estacao.Arquivo());
  double total = 0;
  for (auto _ : state) {
    const auto inicio = std::chrono::steady_clock::now();
    {
      ModuloIntegrado::configINI c;
      benchmark::DoNotOptimize(c.BOBINAS_Impressora1);
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  }
  state.counters["vezes_ler_uma_vez"] = total / static_cast<double>(state.iterations()) / lerUmaVez;
}
BENCHMARK(BM_CriarConfigINI)->Unit(benchmark::kMicrosecond);

void BM_OlharOArquivoACadaChave(benchmark::State& state) {
  Estacao estacao;
  const double lerUmaVez = SegundosDeLerUmaVez(estacao.Arquivo());
  const size_t chaves = LerEDividir(estacao.Arquivo()).size();
  const std::string caminho = estacao.Arquivo().string();
  double total = 0;
  for (auto _ : state) {
    const auto inicio = std::chrono::steady_clock::now();
    for (size_t i = 0; i < chaves; ++i) {
      struct stat st {};
      benchmark::DoNotOptimize(::stat(caminho.c_str(), &st));
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  }
  state.counters["vezes_ler_uma_vez"] = total / static_cast<double>(state.iterations()) / lerUmaVez;
  state.counters["chaves"] = static_cast<double>(chaves);
}
BENCHMARK(BM_OlharOArquivoACadaChave)->Unit(benchmark::kMicrosecond);

void BM_LerArquivoInteiroUmaVez(benchmark::State& state) {
  Estacao estacao;
  for (auto _ : state) benchmark::DoNotOptimize(testes::LerBytes(estacao.Arquivo()));
}
BENCHMARK(BM_LerArquivoInteiroUmaVez)->Unit(benchmark::kMicrosecond);

void BM_LerEDividirArquivoUmaVez(benchmark::State& state) {
  Estacao estacao;
  for (auto _ : state) benchmark::DoNotOptimize(LerEDividir(estacao.Arquivo()));
}
BENCHMARK(BM_LerEDividirArquivoUmaVez)->Unit(benchmark::kMicrosecond);

// One of the two hundred reads that creation makes (the last key of the file).
void BM_LerPerfilUmaChave(benchmark::State& state) {
  Estacao estacao;
  std::string valor;
  for (auto _ : state) {
    plataforma::LerPerfil("TEF", "UltNota_1_TipoTransacao", "0", valor, 3, "ZARVO.INI");
    benchmark::DoNotOptimize(valor);
  }
}
BENCHMARK(BM_LerPerfilUmaChave)->Unit(benchmark::kMicrosecond);

// The same read inside a LoteDePerfil, where the file was already looked at: what is
// left of a read once the stat is saved.
void BM_LerPerfilUmaChaveNoLote(benchmark::State& state) {
  Estacao estacao;
  const plataforma::LoteDePerfil lote;
  std::string valor;
  for (auto _ : state) {
    plataforma::LerPerfil("TEF", "UltNota_1_TipoTransacao", "0", valor, 3, "ZARVO.INI");
    benchmark::DoNotOptimize(valor);
  }
}
BENCHMARK(BM_LerPerfilUmaChaveNoLote)->Unit(benchmark::kMicrosecond);

// One regional-settings write that finds its value already there, ten of which creation
// makes.
void BM_GravarPerfilValorQueJaEsta(benchmark::State& state) {
  Estacao estacao;
  for (auto _ : state) benchmark::DoNotOptimize(plataforma::GravarPerfil("intl", "sDecimal", ",", "win.ini"));
}
BENCHMARK(BM_GravarPerfilValorQueJaEsta)->Unit(benchmark::kMicrosecond);

}  // namespace
