// A store and a station for one end-to-end test of the print job: a scratch folder with
// the store database (the store tables plus a small base of rows that each test
// changes), a ZARVO.INI whose receipt printers are files of the folder, and the real
// imprime-orcamento run on them as a separate process, its receipt read back by line.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/PastaTemporaria.h"

namespace testes {

struct Execucao {
  int status = -1;
  std::string saida;  // standard output
  std::string erros;  // standard error: the console's message boxes
};

// Runs the program with the arguments, from `pasta`, with the environment changes
// (an empty optional removes the variable) and no standard input.
Execucao ExecutarPrograma(const std::vector<std::string>& argumentos, const std::filesystem::path& pasta,
                          const std::map<std::string, std::optional<std::string>>& ambiente = {});
// A program started and not yet waited for: its standard output and error go to files
// of the folder named after `nome`, so that several may run there at once.
struct Processo {
  pid_t pid = -1;
  std::filesystem::path saida, erros;
};
Processo IniciarComando(const std::string& programa, const std::vector<std::string>& argumentos,
                        const std::filesystem::path& pasta,
                        const std::map<std::string, std::optional<std::string>>& ambiente = {},
                        const std::string& nome = "programa");
// Waits for it to end; its output files are read and removed.
Execucao Aguardar(const Processo& p);
// The same for another of the project's programs, given by its path.
Execucao ExecutarComando(const std::string& programa, const std::vector<std::string>& argumentos,
                         const std::filesystem::path& pasta,
                         const std::map<std::string, std::optional<std::string>>& ambiente = {});

// The rows every test store starts with: the store "LOJA", customer 1 (address,
// telephone, CIC and IE, a delivery address), customer 2 "CONSUMIDOR FINAL" with nothing
// else, employee 1, payment forms 1 (interest 2) and 2 (none), categories 1 (10 %) and
// 2 (12,5 %), colour "AZ", carrier 1, products P1, KIT (components C1 and C2, C2 asking
// for the unit number), and quote 1: number 57 of 5 March 2024 14:07:09, a quote
// (StatusPDO 1) for customer 1 by employee 1, no payment form, no freight, one item P1
// of 2 × 50,00 less 10,00.
extern const std::vector<std::string> kLojaBase;

class ReciboTeste : public ::testing::Test {
 protected:
  ReciboTeste();

  std::string Base() const { return (pasta / "ZARVO.MDB").string(); }
  // Runs Jet statements on the store database.
  void Sql(std::initializer_list<std::string> comandos) const;
  // Runs the program with one argument (the command line).
  Execucao Imprimir(const std::string& linha = "", const std::map<std::string, std::optional<std::string>>& ambiente = {});
  Execucao ImprimirLink(int link) { return Imprimir(Base() + ";" + std::to_string(link) + ";1;"); }

  // The bytes the first receipt printer received ("" when nothing was printed).
  std::string Bytes(const std::string& arquivo = "recibo.prn") const;
  // The receipt's lines as UTF-8 text, split at CR LF, the leading CR of the job and
  // the set-up codes of the first line kept.
  std::vector<std::string> Linhas(const std::string& arquivo = "recibo.prn") const;
  // The line that starts with `inicio` (at its column 1); fails the test when none.
  std::string LinhaQueComeca(const std::string& inicio) const;
  // Index of the first line holding `trecho`, or -1.
  int Indice(const std::string& trecho) const;

  PastaTemporaria pasta;
};

// The text of `linha` from the 1-based column `coluna` on, `n` characters.
std::string Em(const std::string& linha, long coluna, long n);
// True when `texto` stands in `linha` at the 1-based column.
::testing::AssertionResult NaColuna(const std::string& linha, long coluna, const std::string& texto);
// The 1-based column where `texto` ends in `linha` (0 when absent).
long TerminaEm(const std::string& linha, const std::string& texto);

}  // namespace testes
