// What SQLite itself says of a table: its columns (PRAGMA table_xinfo), its indexes
// (index_list) and their columns (index_xinfo). It follows from the text of the table's
// rows in sqlite_master alone, so a fingerprint of those rows identifies it in any file;
// the station keeps these descriptions between processes under that fingerprint.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace motor::interno {

struct ColunaSqlite {
  std::string nome, declarado;
  std::optional<std::string> padrao;  // the default's text, as SQLite keeps it
  bool naoNulo = false;
  int chave = 0;   // position in the primary key, 0 outside it
  int oculta = 0;  // 0 ordinary; hidden or generated otherwise
};

struct ColunaIndiceSqlite {
  int coluna = 0;  // the table's column number; -1 rowid, -2 an expression
  std::string nome, colacao;
  bool desc = false;
  bool chave = false;  // a key column, not one the index carries along
};

struct IndiceSqlite {
  std::string nome, origem;  // origem: "c" CREATE INDEX, "u" UNIQUE, "pk" PRIMARY KEY
  bool unico = false;
  std::vector<ColunaIndiceSqlite> colunas;
};

struct EsquemaSqlite {
  std::vector<ColunaSqlite> colunas;
  std::vector<IndiceSqlite> indices;
};

// What SQLite's description of a table follows from: the fields of the table's rows in
// sqlite_master, added one by one, kept exactly (`texto`, each field with its length) and
// summed into a 128-bit fingerprint that finds a kept entry fast. The fingerprint is no
// proof that two texts are the same (a crafted schema can be made to share another's):
// an entry answers only for the exact text it was made from.
struct ImpressaoDigital {
  uint64_t a = 0x9E3779B97F4A7C15ULL, b = 0xC2B2AE3D27D4EB4FULL;
  std::string texto;
  void Somar(std::string_view campo);
  void SomarNulo();
  bool operator==(const ImpressaoDigital&) const = default;
};

// The description as bytes and back. Ler gives false (and leaves `esquema` unusable) on
// anything that is not exactly what Gravar writes.
void GravarEsquema(const EsquemaSqlite& esquema, std::string& saida);
bool LerEsquema(std::string_view& entrada, EsquemaSqlite& esquema);

// Plain little readers and writers of the fixed-size fields the stored forms use.
void GravarU32(std::string& s, uint32_t v);
void GravarU64(std::string& s, uint64_t v);
void GravarTexto(std::string& s, std::string_view t);
bool LerU32(std::string_view& e, uint32_t& v);
bool LerU64(std::string_view& e, uint64_t& v);
bool LerTexto(std::string_view& e, std::string& t);

}  // namespace motor::interno
