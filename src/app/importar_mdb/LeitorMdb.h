// Reads an Access file (Jet 3, Jet 4 or ACE) through libmdb: its local tables with
// their columns and indexes as Access describes them, and their rows as platform values
// taken from the bytes of the file (dates, Currency and numbers exact, text in UTF-8).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/motor/Tipos.h"
#include "plataforma/Valor.h"

namespace importar_mdb {

struct ColunaMdb {
  std::string nome;
  motor::TipoCampo tipo = motor::TipoCampo::Text;
  long tamanho = 0;       // characters of a text field, bytes of a binary one
  bool contador = false;  // AutoNumber
  bool obrigatorio = false;
  int tipoMdb = 0;        // the file's own type code, for the messages
};

struct IndiceMdb {
  std::string nome;
  std::vector<std::string> colunas;
  std::vector<bool> descendente;
  bool unico = false;
  bool primario = false;
};

struct TabelaMdb {
  std::string nome;
  std::vector<ColunaMdb> colunas;
  std::vector<IndiceMdb> indices;
  unsigned long linhas = 0;  // as the table's definition in the file counts them
};

namespace detalhe {
struct ArquivoAberto;
}

class LeitorMdb {
 public:
  // Opens the file read-only. FalhaImportacao when it is missing, unreadable, not an
  // Access file, or its catalogue cannot be read (damaged or encrypted).
  explicit LeitorMdb(const std::string& caminho);
  ~LeitorMdb();
  LeitorMdb(const LeitorMdb&) = delete;
  LeitorMdb& operator=(const LeitorMdb&) = delete;

  // "Jet 3", "Jet 4" or "ACE".
  std::string Versao() const;
  // The user tables, in the catalogue's order (system tables and links left out).
  const std::vector<std::string>& Tabelas() const { return tabelas_; }
  TabelaMdb Descrever(const std::string& tabela);
  // Calls `linha` with each row's values in column order (Null for a null column);
  // returns how many rows it read.
  unsigned long LerLinhas(const std::string& tabela,
                          const std::function<void(const std::vector<plataforma::Variant>&)>& linha);

 private:
  std::string caminho_;
  std::unique_ptr<detalhe::ArquivoAberto> arquivo_;
  std::vector<std::string> tabelas_;
};

// True when the first bytes are those of an Access file (Jet or ACE).
bool CabecalhoAccess(const std::string& primeirosBytes);

}  // namespace importar_mdb
