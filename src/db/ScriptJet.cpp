#include "db/ScriptJet.h"

#include <algorithm>
#include <regex>

#include "db/Camada_BaseDados.h"
#include "db/motor/Database.h"
#include "db/motor/ErrosJet.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

namespace db {

std::vector<ComandoScript> DividirScriptJet(std::string_view texto) {
  std::vector<ComandoScript> comandos;
  ComandoScript atual;
  int numero = 0;
  size_t inicio = 0;
  while (inicio <= texto.size()) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string_view::npos) fim = texto.size();
    std::string_view linha = texto.substr(inicio, fim - inicio);
    inicio = fim + 1;
    ++numero;
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    const std::string_view limpa = plataforma::SemBrancos(linha);
    if (limpa.empty() || limpa.starts_with("--")) {
      if (fim == texto.size()) break;
      continue;
    }
    if (atual.sql.empty()) atual.linha = numero;
    else atual.sql += '\n';
    atual.sql += limpa;
    if (limpa.back() == ';') {
      atual.sql.pop_back();
      comandos.push_back(std::move(atual));
      atual = {};
    }
    if (fim == texto.size()) break;
  }
  if (!plataforma::SemBrancos(atual.sql).empty()) comandos.push_back(std::move(atual));
  return comandos;
}

void ExecutarScriptJet(motor::Database& base, std::string_view texto, std::string_view nome) {
  for (const ComandoScript& c : DividirScriptJet(texto)) {
    try {
      base.Execute(c.sql);
    } catch (const plataforma::ErroNumerado& e) {
      throw plataforma::ErroNumerado(e.Numero(), std::string(nome) + ":" + std::to_string(c.linha) + ": " +
                                                     e.Descricao());
    }
  }
}

namespace {

plataforma::ErroNumerado NaLinha(long numero, const std::string& descricao, std::string_view nome, int linha) {
  return plataforma::ErroNumerado(numero, std::string(nome) + ":" + std::to_string(linha) + ": " + descricao);
}

// The schema statements queued since the last run, with the script line of each
// request, list by list.
class FilaEstrutura {
 public:
  explicit FilaEstrutura(Camada_BaseDados& camada) : camada_(camada) {}

  // Queues the statement when it is a schema change the layer knows.
  bool Enfileirar(const ComandoScript& c) {
    static const auto kOpcoes = std::regex::icase | std::regex::ECMAScript;
    static const std::regex tabela(R"(^CREATE\s+TABLE\s+([^\s(]+)\s*\(([\s\S]*)\)\s*$)", kOpcoes);
    static const std::regex indice(
        R"(^CREATE\s+(UNIQUE\s+)?INDEX\s+(\S+)\s+ON\s+([^\s(]+)\s*\(([^)]*)\)\s*(WITH\s+PRIMARY)?\s*$)", kOpcoes);
    static const std::regex campo(R"(^ALTER\s+TABLE\s+(\S+)\s+ADD\s+COLUMN\s+([\s\S]+?)\s*$)", kOpcoes);
    std::smatch m;
    if (std::regex_match(c.sql, m, tabela)) {
      camada_.Est_Tabela_Criar(m[1], plataforma::Trim(m[2].str()), false);
      linhasTabela_.push_back(c.linha);
    } else if (std::regex_match(c.sql, m, indice)) {
      camada_.Est_Indice_Criar(m[3], plataforma::Trim(m[4].str()), m[2], m[1].matched, m[5].matched, false);
      linhasIndice_.push_back(c.linha);
    } else if (std::regex_match(c.sql, m, campo)) {
      camada_.Est_Campo_Criar(m[1], m[2], false);
      linhasCampo_.push_back(c.linha);
    } else {
      return false;
    }
    return true;
  }

  // Runs what is queued; a stop is thrown naming the line of the request it stopped on.
  void Executar(std::string_view nome) {
    if (linhasTabela_.empty() && linhasCampo_.empty() && linhasIndice_.empty()) return;
    camada_.Erro_Limpar();
    camada_.ESTRUTURA_Executar(false);
    int linha = LinhaDaParada();
    // A stop after every list ran (refreshing the links of a SQL Server store) leaves no
    // request behind to point at: it belongs to the last statement queued.
    if (linha == 0 && camada_.ErroNumero != 0) linha = UltimaLinha();
    linhasTabela_.clear();
    linhasCampo_.clear();
    linhasIndice_.clear();
    if (linha == 0) return;
    // The engine's own text when its list holds the failure; otherwise the first line
    // of the layer's composed message.
    const motor::ColecaoErros& erros = motor::Errors();
    std::string texto = camada_.ErroDescricao.substr(0, camada_.ErroDescricao.find("\r\n"));
    if (erros.Count() > 0 && erros[erros.Count() - 1].Number == camada_.ErroNumero)
      texto = erros[erros.Count() - 1].Description;
    throw NaLinha(camada_.ErroNumero, texto, nome, linha);
  }

 private:
  int UltimaLinha() const {
    int linha = 0;
    for (const std::vector<int>* l : {&linhasTabela_, &linhasCampo_, &linhasIndice_})
      if (!l->empty()) linha = std::max(linha, l->back());
    return linha;
  }

  int LinhaDaParada() {
    const std::pair<std::vector<Camada_BaseDados_Estrutura>*, std::vector<int>*> listas[] = {
        {&camada_.EstruturaTabela, &linhasTabela_},
        {&camada_.EstruturaCampo, &linhasCampo_},
        {&camada_.EstruturaIndice, &linhasIndice_}};
    for (const auto& [pedidos, linhas] : listas) {
      for (size_t i = 0; i < pedidos->size() && i < linhas->size(); ++i)
        if (!(*pedidos)[i].Criado) {
          const int linha = (*linhas)[i];
          // What stays queued would run again with the next run: it is dropped here.
          camada_.EstruturaTabela.clear();
          camada_.EstruturaCampo.clear();
          camada_.EstruturaIndice.clear();
          return linha;
        }
    }
    return 0;
  }

  Camada_BaseDados& camada_;
  std::vector<int> linhasTabela_, linhasCampo_, linhasIndice_;
};

}  // namespace

void ExecutarScriptLoja(Camada_BaseDados& camada, std::string_view texto, std::string_view nome) {
  FilaEstrutura fila(camada);
  for (const ComandoScript& c : DividirScriptJet(texto)) {
    if (fila.Enfileirar(c)) continue;
    fila.Executar(nome);
    try {
      // The scripts are Jet SQL: on a store kept on SQL Server they run through Jet over
      // the links, never as server statements.
      camada.COMANDO_Executar(c.sql, true, true, false);
    } catch (const plataforma::ErroNumerado& e) {
      throw NaLinha(e.Numero(), e.Descricao(), nome, c.linha);
    }
  }
  fila.Executar(nome);
}

}  // namespace db
