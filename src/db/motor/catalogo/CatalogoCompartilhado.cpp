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
};

Registro& Global() { return plataforma::Permanente<Registro>(); }

}  // namespace

std::shared_ptr<const InfoTabela> TabelaCompartilhada(ArquivoBase arquivo, long long versao,
                                                      const std::string& nomeMinusculo) {
  if (!arquivo) return nullptr;
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
  const auto it = r.arquivos.find({arquivo.dispositivo, arquivo.inode});
  if (it == r.arquivos.end() || it->second.first != versao) return nullptr;
  const auto tabela = it->second.second.find(nomeMinusculo);
  return tabela == it->second.second.end() ? nullptr : tabela->second;
}

void CompartilharTabela(ArquivoBase arquivo, long long versao, const std::string& nomeMinusculo,
                        std::shared_ptr<const InfoTabela> tabela) {
  if (!arquivo) return;
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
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

}  // namespace motor::interno
