// Damaged Access files through the import: the input is a recipe that cuts one of the
// real Access fixtures short and changes bytes of it (a fixture index, a length, then
// offset and mask pairs). Whatever the file, the import either succeeds or fails with its
// own message, never hangs (the reader's child process is given one second without
// progress), and leaves nothing in the destination folder but the finished store.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "Comum.h"
#include "app/importar_mdb/FalhaImportacao.h"
#include "app/importar_mdb/Importacao.h"

namespace {

const std::vector<std::string>& Fixtures() {
  static const std::vector<std::string> bytes = [] {
    std::vector<std::string> r;
    for (const char* nome : {"jet3-tipos.mdb", "jet4-com-senha.mdb", "jet4-numericos.mdb", "ace-amostra.accdb"})
      r.push_back(fuzz::LerArquivo(std::string(ZARVO_FIXTURES_MDB) + "/" + nome));
    return r;
  }();
  return bytes;
}

std::string Danificar(const uint8_t* dados, size_t tamanho) {
  if (tamanho < 3) return {};
  std::string arquivo = Fixtures()[dados[0] % Fixtures().size()];
  const size_t corte = (static_cast<size_t>(dados[1]) << 8) | dados[2];
  if (corte != 0) arquivo.resize(arquivo.size() * corte / 65536);
  for (size_t i = 3; i + 4 <= tamanho && !arquivo.empty(); i += 4) {
    const size_t posicao = ((static_cast<size_t>(dados[i]) << 16) | (dados[i + 1] << 8) | dados[i + 2]) % arquivo.size();
    arquivo[posicao] = static_cast<char>(arquivo[posicao] ^ dados[i + 3]);
  }
  return arquivo;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  static fuzz::PastaDeRascunho pasta;
  const std::string arquivo = Danificar(dados, tamanho);
  const std::filesystem::path origem = pasta.Caminho("origem.mdb");
  const std::filesystem::path destino = std::filesystem::path(pasta.Caminho("destino")) / "ZARVO.MDB";
  std::filesystem::create_directories(destino.parent_path());
  fuzz::GravarArquivo(origem.string(), arquivo);
  importar_mdb::PedidoImportacao pedido;
  pedido.origem = origem.string();
  pedido.destino = destino.string();
  pedido.limites.esperaSegundos = 1;
  bool importou = false;
  try {
    importar_mdb::Importar(pedido);
    importou = true;
  } catch (const importar_mdb::FalhaImportacao&) {
  } catch (const std::exception& e) {
    fuzz::Falhar("exceção fora das falhas da importação: %s", e.what());
  }
  std::vector<std::string> restos;
  for (const auto& e : std::filesystem::directory_iterator(destino.parent_path()))
    if (!(importou && e.path() == destino)) restos.push_back(e.path().filename().string());
  if (!restos.empty()) fuzz::Falhar("a importação deixou %s na pasta de destino", restos.front().c_str());
  if (importou != std::filesystem::exists(destino)) fuzz::Falhar("a importação terminou bem sem o destino");
  std::filesystem::remove_all(destino.parent_path());
  return 0;
}
