// The Access reader run in a child process of its own: the third-party library that
// reads Access files may loop, eat memory or crash on a damaged file, so it reads there,
// under a memory limit, and sends what it read through a pipe. A child that stops sending
// for a while, dies or runs out of memory makes the file a damaged one, within seconds,
// and the library's own warnings never reach the user's terminal.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "app/importar_mdb/ContagemAvisos.h"
#include "app/importar_mdb/LeitorMdb.h"
#include "plataforma/Descritor.h"

namespace importar_mdb {

struct LimitesLeitor {
  // The longest the reader may go without sending anything.
  double esperaSegundos = 10;
  // Address space the reader may take (not applied under the sanitizers, whose shadow
  // memory needs far more address space than it uses).
  unsigned long long memoriaBytes = 2ull << 30;
};

// The same reading as LeitorMdb, table after table in the file's order: Descrever and
// LerLinhas are called for each table in Tabelas() in turn. FalhaImportacao on any
// failure, the reader's own or "o arquivo ... está danificado".
class LeitorIsolado {
 public:
  explicit LeitorIsolado(const std::string& caminho, const LimitesLeitor& limites = {});
  ~LeitorIsolado();
  LeitorIsolado(const LeitorIsolado&) = delete;
  LeitorIsolado& operator=(const LeitorIsolado&) = delete;

  const std::string& Versao() const { return versao_; }
  const std::vector<std::string>& Tabelas() const { return tabelas_; }
  TabelaMdb Descrever(const std::string& tabela);
  unsigned long LerLinhas(const std::string& tabela,
                          const std::function<void(const std::vector<plataforma::Variant>&)>& linha);
  // Waits for the reader's end once every table has been read; FalhaImportacao when it
  // did not end well.
  void Concluir();
  // How many lines of warnings the library wrote, and the first of them.
  unsigned long Avisos() const { return avisos_.Quantos(); }
  const std::string& PrimeiroAviso() const { return avisos_.Primeiro(); }

 private:
  // The next message from the child: its type and bytes.
  char Receber(std::string& dados);
  // Fills the buffer with at least `n` bytes, draining the warnings meanwhile.
  void Esperar(size_t n);
  [[noreturn]] void Danificado();
  void Encerrar() noexcept;

  std::string caminho_;
  LimitesLeitor limites_;
  pid_t filho_ = -1;
  plataforma::Descritor dados_;
  plataforma::Descritor erros_;
  std::string buffer_;  // bytes from the child; those before inicio_ are read
  size_t inicio_ = 0;
  bool fimDosDados_ = false;  // the child closed its end of the data pipe
  ContagemAvisos avisos_;
  std::string versao_;
  std::vector<std::string> tabelas_;
};

}  // namespace importar_mdb
