// Converts an Access file into a store database of the engine: each table recreated
// with Jet DDL (Access types kept in the engine's catalogue), its rows copied through a
// table recordset in one transaction, its indexes built, its row count checked against
// the file's. The new store takes DESTINO's name only when every table is done.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/importar_mdb/LeitorIsolado.h"

namespace importar_mdb {

struct PedidoImportacao {
  std::string origem;
  std::string destino;
  bool substituir = false;  // replace an existing DESTINO
  LimitesLeitor limites;    // of the child process that reads the Access file
};

struct TabelaImportada {
  std::string nome;
  unsigned long linhas = 0;
  std::size_t indices = 0;
};

struct Progresso {
  std::string tabela;
  std::size_t posicao = 0;  // 1 for the first table
  std::size_t total = 0;
  unsigned long linhas = 0;        // copied so far
  unsigned long linhasTabela = 0;  // as the file counts them
  bool concluida = false;
};

struct ResultadoImportacao {
  std::string versao;  // of the Access file: "Jet 3", "Jet 4", "ACE"
  std::vector<TabelaImportada> tabelas;
  unsigned long avisos = 0;  // lines of warnings the Access library wrote, and the first
  std::string primeiroAviso;
};

// FalhaImportacao on any failure; DESTINO is then as it was (absent, or the old file).
// `progresso` is called as each table starts, every few thousand rows, and at its end.
ResultadoImportacao Importar(const PedidoImportacao& pedido,
                             const std::function<void(const Progresso&)>& progresso = {});

}  // namespace importar_mdb
