// The tables of a database file's main schema as a connection read them, shared with the
// other connections of the process to the same file: the print job and the database
// layer each hold one, and reading the catalogue once serves both. An entry belongs to
// one schema version of the file; the engine's own catalogue rows changing (which does
// not change the version) forgets the file's entries, and so does the last connection
// to the file closing: a file made later at the same place (the same inode, perhaps the
// same version) is read afresh.
#pragma once

#include <memory>
#include <string>

namespace motor::interno {

struct InfoTabela;

struct ArquivoBase {
  unsigned long long dispositivo = 0, inode = 0;
  explicit operator bool() const { return inode != 0; }
};

// The table `nomeMinusculo` of the file at schema version `versao`, when a connection
// has read it; null otherwise.
std::shared_ptr<const InfoTabela> TabelaCompartilhada(ArquivoBase arquivo, long long versao,
                                                      const std::string& nomeMinusculo);
void CompartilharTabela(ArquivoBase arquivo, long long versao, const std::string& nomeMinusculo,
                        std::shared_ptr<const InfoTabela> tabela);
void EsquecerTabelasCompartilhadas(ArquivoBase arquivo);

// A connection to the file opened / closed.
void ArquivoAberto(ArquivoBase arquivo);
void ArquivoFechado(ArquivoBase arquivo);

}  // namespace motor::interno
