/*
 * Keeps a process-wide registry, guarded by one mutex, of table descriptions keyed by a file's
 * device and inode, plus a count of open connections per file. Each file holds the tables of a
 * single schema version. Storing under a new version discards the old one's tables. Closing the
 * last connection, or forgetting the file, drops its tables.
 */
#include "db/motor/catalogo/CatalogoCompartilhado.h"

#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "plataforma/Permanente.h"

namespace motor::interno {
namespace {

struct Registro {
  std::mutex trava;
  // By file; each file keeps only the schema version read last.
  std::map<std::pair<unsigned long long, unsigned long long>,
           std::pair<long long, std::map<std::string, std::shared_ptr<const InfoTabela>>>>
      arquivos;
  std::map<std::pair<unsigned long long, unsigned long long>, int> conexoes;  // open, by file
};

Registro& Global() { return plataforma::Permanente<Registro>(); }

}  // namespace

std::shared_ptr<const InfoTabela> TabelaCompartilhada(ArquivoBase arquivo, long long versao,
                                                      const std::string& nomeMinusculo) {
  // A file with inode 0 tests false, so it is neither looked up nor stored.
  if (!arquivo) return nullptr;
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
  const auto it = r.arquivos.find({arquivo.dispositivo, arquivo.inode});
  // A version mismatch only answers null. The old tables stay until CompartilharTabela stores at
  // the new version.
  if (it == r.arquivos.end() || it->second.first != versao) return nullptr;
  const auto tabela = it->second.second.find(nomeMinusculo);
  return tabela == it->second.second.end() ? nullptr : tabela->second;
}

void CompartilharTabela(ArquivoBase arquivo, long long versao, const std::string& nomeMinusculo,
                        std::shared_ptr<const InfoTabela> tabela) {
  if (!arquivo) return;
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
  // A file seen for the first time gets version 0 and no tables.
  auto& [versaoGuardada, tabelas] = r.arquivos[{arquivo.dispositivo, arquivo.inode}];
  if (versaoGuardada != versao) {
    tabelas.clear();
    versaoGuardada = versao;
  }
  tabelas[nomeMinusculo] = std::move(tabela);
}

void EsquecerTabelasCompartilhadas(ArquivoBase arquivo) {
  if (!arquivo) return;
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
  r.arquivos.erase({arquivo.dispositivo, arquivo.inode});
}

void ArquivoAberto(ArquivoBase arquivo) {
  if (!arquivo) return;
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
  ++r.conexoes[{arquivo.dispositivo, arquivo.inode}];
}

void ArquivoFechado(ArquivoBase arquivo) {
  if (!arquivo) return;
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
  const auto chave = std::make_pair(arquivo.dispositivo, arquivo.inode);
  const auto it = r.conexoes.find(chave);
  // With two opens, the first close takes the count from 2 to 1 and returns. The second close
  // takes it to 0 and drops the file's tables too. A file never counted as open also loses its
  // tables.
  if (it != r.conexoes.end() && --it->second > 0) return;
  if (it != r.conexoes.end()) r.conexoes.erase(it);
  r.arquivos.erase(chave);
}

}  // namespace motor::interno
