#include "db/ScriptJet.h"

#include "db/motor/Database.h"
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

}  // namespace db
