// Reading the station settings as the settings object does on creation: about two
// hundred separate profile reads of one realistic file, each looking at the file and
// searching what was kept of it; and one profile write, which replaces the file
// atomically.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures/PastaTemporaria.h"
#include "fixtures/ZarvoIniCompleto.h"
#include "plataforma/Ini.h"
#include "plataforma/Texto.h"

namespace {

// Values are read into a buffer as large as any of the file's.
constexpr long kTamanho = 255;

// The lines of the complete settings file that hold a section or a key.
std::vector<std::string_view> LinhasDoArquivoCompleto() {
  std::vector<std::string_view> linhas;
  std::string_view resto = testes::kZarvoIniCompleto;
  while (!resto.empty()) {
    const size_t fim = std::min(resto.find('\n'), resto.size());
    if (fim > 0 && resto[0] != ';') linhas.push_back(resto.substr(0, fim));
    resto.remove_prefix(std::min(fim + 1, resto.size()));
  }
  return linhas;
}

struct Chave {
  std::string secao;
  std::string chave;
};

// Every key of the complete settings file, in its order.
const std::vector<Chave>& Chaves() {
  static const std::vector<Chave> chaves = [] {
    std::vector<Chave> r;
    std::string secao;
    for (const std::string_view linha : LinhasDoArquivoCompleto()) {
      if (linha.starts_with('[')) secao = linha.substr(1, linha.find(']') - 1);
      else if (const size_t igual = linha.find('='); igual != std::string_view::npos)
        r.push_back({secao, std::string(linha.substr(0, igual))});
    }
    return r;
  }();
  return chaves;
}

// A station file as the suite leaves it: a comment, the sections in CR LF with a blank
// line between them, one key in five missing (read as the default, empty).
std::string ArquivoDaEstacao() {
  std::string texto = "; Configuração da estação - gerado pelo sistema\r\n\r\n";
  int n = 0;
  bool primeira = true;
  for (const std::string_view linha : LinhasDoArquivoCompleto()) {
    if (linha.starts_with('[')) {
      if (!primeira) texto += "\r\n";
      primeira = false;
    } else if (++n % 5 == 0) {
      continue;
    }
    texto.append(linha).append("\r\n");
  }
  return plataforma::ParaWindows1252(texto);
}

// The settings file in a scratch folder standing for the Windows folder, for the whole run.
struct PastaDoBanco {
  PastaDoBanco() {
    testes::GravarBytes(pasta / "ZARVO.INI", ArquivoDaEstacao());
    // As old as a station's file: one written a moment ago is not kept between reads.
    std::filesystem::last_write_time(pasta / "ZARVO.INI",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }
  testes::PastaTemporaria pasta;
  testes::VariavelDeAmbiente windows{"ZARVO_PASTA_WINDOWS", pasta.Caminho().string()};
};

void Preparar() { static PastaDoBanco pasta; }

void BM_LerConfiguracaoDaEstacao(benchmark::State& estado) {
  Preparar();
  std::string valor;
  for (auto _ : estado) {
    for (const auto& c : Chaves()) {
      plataforma::LerPerfil(c.secao, c.chave, "", valor, kTamanho, "ZARVO.INI");
      benchmark::DoNotOptimize(valor);
    }
  }
  estado.SetItemsProcessed(estado.iterations() * static_cast<int64_t>(Chaves().size()));
}
BENCHMARK(BM_LerConfiguracaoDaEstacao)->Unit(benchmark::kMillisecond);

void BM_GravarUmaChave(benchmark::State& estado) {
  Preparar();
  int i = 0;
  for (auto _ : estado) {
    // A new value each time, so that every call really replaces the file.
    benchmark::DoNotOptimize(plataforma::GravarPerfil("Operação", "PDO_StatusInicial",
                                                      std::to_string(++i % 1000), "ZARVO.INI"));
  }
}
BENCHMARK(BM_GravarUmaChave)->Unit(benchmark::kMicrosecond);

}  // namespace
