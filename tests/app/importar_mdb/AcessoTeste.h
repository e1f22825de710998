// The Access files of fixtures/mdb/ for the import tests: their paths, copies with some
// bytes of a text value changed (to carry accented letters that the originals lack),
// and the real importar-mdb run as a separate process.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/PastaTemporaria.h"

namespace testes {

inline std::string ArquivoMdb(const std::string& nome) { return std::string(ZARVO_FIXTURES_MDB) + "/" + nome; }

inline std::string LerBytesMdb(const std::filesystem::path& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void GravarBytesMdb(const std::filesystem::path& caminho, const std::string& bytes) {
  std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
  f << bytes;
}

// A copy of a fixture with the one occurrence of `antes` replaced by `depois` (the same
// length): a text value of the file changed in place, in the file's own encoding.
inline std::filesystem::path CopiaAlterada(const PastaTemporaria& pasta, const std::string& fixture,
                                           const std::string& antes, const std::string& depois) {
  std::string bytes = LerBytesMdb(ArquivoMdb(fixture));
  const size_t pos = bytes.find(antes);
  if (pos == std::string::npos || bytes.find(antes, pos + 1) != std::string::npos || antes.size() != depois.size())
    throw std::runtime_error("o texto a trocar não está uma vez só em " + fixture);
  bytes.replace(pos, antes.size(), depois);
  const auto caminho = pasta / ("alterado-" + fixture);
  GravarBytesMdb(caminho, bytes);
  return caminho;
}

struct ExecucaoImportar {
  int status = -1;
  std::string saida;
  std::string erros;
};

// Runs importar-mdb with the arguments (and `antes` in front, e.g. setpriv and its
// options), no standard input, its outputs in files of `rascunho`.
inline ExecucaoImportar ExecutarImportar(const std::vector<std::string>& argumentos, const std::filesystem::path& rascunho,
                                         const std::vector<std::string>& antes = {}) {
  std::vector<std::string> args = antes;
  args.push_back(ZARVO_IMPORTAR_MDB);
  args.insert(args.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto saida = rascunho / "saida.txt", erros = rascunho / "erros.txt";
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 1, saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&acoes, 2, erros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int r = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  if (r != 0) throw std::runtime_error("posix_spawn falhou");
  int estado = 0;
  waitpid(pid, &estado, 0);
  ExecucaoImportar e;
  e.status = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  e.saida = LerBytesMdb(saida);
  e.erros = LerBytesMdb(erros);
  return e;
}

}  // namespace testes
