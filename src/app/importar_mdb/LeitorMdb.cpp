/*
 * Reads an Access file with libmdb inside the current process. It turns the catalogue into table
 * names, each table's definition into a TabelaMdb, and each row into a vector of Variant. The
 * constructor checks the file's header before handing the file to libmdb and reads the catalogue
 * once. Descrever and LerLinhas each reopen the table by name, so either may come first.
 * TiposDaColuna maps column types to the engine's field types, and Valor decodes a field's bytes
 * from libmdb's page buffer, least significant byte first, checking bounds so that a damaged value
 * becomes a FalhaImportacao. libmdb and GLib allocations are held by unique_ptr deleters, so a
 * throw frees them.
 */
#include "app/importar_mdb/LeitorMdb.h"

#include <mdbtools.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/importar_mdb/FalhaImportacao.h"

namespace importar_mdb {

using plataforma::Variant;

namespace detalhe {

// Deleters for the library's kinds of allocation: the handle, a table definition, GLib strings and
// C heap blocks.
struct FecharMdb {
  void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct LiberarTabela {
  void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
struct LiberarGlib {
  void operator()(void* p) const { g_free(p); }
};
struct LiberarC {
  void operator()(void* p) const { std::free(p); }
};

struct ArquivoAberto {
  std::unique_ptr<MdbHandle, FecharMdb> mdb;
};

}  // namespace detalhe

namespace {

using TabelaAberta = std::unique_ptr<MdbTableDef, detalhe::LiberarTabela>;
using TextoGlib = std::unique_ptr<char, detalhe::LiberarGlib>;

// Text and memo values start in a buffer of this size; a value that fills it is read
// again with a larger one, so that no memo is ever cut.
constexpr size_t kTamanhoTextoInicial = 64 * 1024;
// The doubling stops here: 64 KiB doubled 14 times reaches 1 GiB, and a value that still fills
// that buffer fails.
constexpr size_t kTamanhoTextoMaximo = size_t{1} << 30;
// libmdb copies an OLE value's header and then each of its pages through the column's
// bound buffer: one page at most.
constexpr size_t kTamanhoBufferOle = 2 * MDB_PGSIZE;
constexpr int kMascaraDeslocamento = 0x1fff;

constexpr long kTamanhoGuid = 38;  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"

MdbColumn* Coluna(MdbTableDef* t, unsigned i) { return static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i)); }

// Sets tipo, tamanho for text and binary, and contador for an AutoNumber; an unknown type code
// fails the table instead of dropping the column.
void TiposDaColuna(const MdbColumn& c, bool unicode, ColunaMdb& saida) {
  using motor::TipoCampo;
  switch (c.col_type) {
    case MDB_BOOL: saida.tipo = TipoCampo::Boolean; break;
    case MDB_BYTE: saida.tipo = TipoCampo::Byte; break;
    case MDB_INT: saida.tipo = TipoCampo::Integer; break;
    case MDB_LONGINT:
    case MDB_COMPLEX:  // an attachment or multi-value field: the key of its hidden rows
      saida.tipo = TipoCampo::Long;
      // Only a plain long with the auto flag is a counter; a complex field keeps its key without
      // becoming an AutoNumber.
      saida.contador = c.col_type == MDB_LONGINT && c.is_long_auto;
      break;
    case MDB_MONEY: saida.tipo = TipoCampo::Currency; break;
    case MDB_FLOAT: saida.tipo = TipoCampo::Single; break;
    // The engine keeps Decimal fields as Double, as its DDL does with DECIMAL.
    case MDB_NUMERIC:
    case MDB_DOUBLE: saida.tipo = TipoCampo::Double; break;
    case MDB_DATETIME: saida.tipo = TipoCampo::Date; break;
    case MDB_BINARY:
      saida.tipo = TipoCampo::Binary;
      saida.tamanho = c.col_size > 0 ? c.col_size : 255;
      break;
    case MDB_TEXT:
      saida.tipo = TipoCampo::Text;
      // Jet 4 and ACE give the size in bytes of UCS-2, two to a character.
      saida.tamanho = c.col_size > 0 ? (unicode ? c.col_size / 2 : c.col_size) : 255;
      break;
    // The engine has no GUID type: the value is kept as Access shows it.
    case MDB_REPID:
      saida.tipo = TipoCampo::Text;
      saida.tamanho = kTamanhoGuid;
      break;
    case MDB_OLE: saida.tipo = TipoCampo::LongBinary; break;
    case MDB_MEMO: saida.tipo = TipoCampo::Memo; break;
    default:
      throw FalhaImportacao("o campo '" + std::string(c.name) + "' é de um tipo que o importador não conhece (código " +
                            std::to_string(c.col_type) + ")");
  }
}

// Eight bytes, least significant first: 01 00 00 00 00 00 00 00 gives 1.
int64_t Inteiro64(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int64_t>(v);
}

// The same eight bytes are reinterpreted as a double through memcpy, which avoids aliasing the
// byte pointer.
double Double(const unsigned char* p) {
  const uint64_t bits = static_cast<uint64_t>(Inteiro64(p));
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

float Single(const unsigned char* p) {
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) bits = (bits << 8) | p[i];
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// A text or memo value decoded by libmdb into the charset set at opening (UTF-8).
std::string Texto(MdbHandle* mdb, int inicio, int tamanho, int tipo, const std::string& campo) {
  // Each pass doubles the bind size, 64 KiB, 128 KiB and so on, until the string ends well short
  // of it.
  for (size_t buffer = kTamanhoTextoInicial;; buffer *= 2) {
    mdb_set_bind_size(mdb, buffer);
    TextoGlib texto(mdb_col_to_string(mdb, mdb->pg_buf, inicio, tipo, tamanho));
    if (!texto) throw FalhaImportacao("não foi possível ler o texto do campo '" + campo + "'");
    const size_t n = std::strlen(texto.get());
    // A character that does not fit ends the conversion a few bytes before the end.
    if (n + 8 < buffer) return std::string(texto.get(), n);
    if (buffer >= kTamanhoTextoMaximo)
      throw FalhaImportacao("o texto do campo '" + campo + "' passa de " + std::to_string(kTamanhoTextoMaximo) +
                            " bytes");
  }
}

Variant Valor(MdbHandle* mdb, MdbColumn* c, const MdbField& f) {
  // No data bytes are read for a Yes/No column, so such a column never yields Null.
  if (c->col_type == MDB_BOOL) return Variant(!f.is_null);  // the null bit is the value
  if (f.is_null) return Variant::Null();
  const unsigned char* p = mdb->pg_buf + f.start;
  // Requires at least `bytes` bytes starting inside pg_buf; exigir(0) checks only that the start
  // is not negative.
  auto exigir = [&](int bytes) {
    if (f.siz < bytes || f.start < 0 || f.start + bytes > static_cast<int>(sizeof mdb->pg_buf))
      throw FalhaImportacao("o valor do campo '" + std::string(c->name) + "' está danificado no arquivo");
  };
  switch (c->col_type) {
    case MDB_BYTE: exigir(1); return Variant::Inteiro(p[0]);
    // The int16_t cast keeps the sign: bytes FF FF give -1, not 65535.
    case MDB_INT: exigir(2); return Variant::Inteiro(static_cast<int16_t>(p[0] | (p[1] << 8)));
    case MDB_LONGINT:
    case MDB_COMPLEX:
      exigir(4);
      return Variant(static_cast<int>(static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                                           (static_cast<uint32_t>(p[3]) << 24))));
    // A signed 64-bit count of ten-thousandths: 12345 stands for 1.2345.
    case MDB_MONEY: exigir(8); return Variant(plataforma::Moeda::DeDezmilesimos(Inteiro64(p)));
    case MDB_FLOAT: exigir(4); return Variant(static_cast<double>(Single(p)));
    case MDB_DOUBLE: exigir(8); return Variant(Double(p));
    case MDB_DATETIME: exigir(8); return Variant(plataforma::Data{Double(p)});
    case MDB_NUMERIC: {
      // At least 17 bytes are required; libmdb renders the value as text with the column's scale
      // and precision, and the whole text must parse as a double.
      exigir(17);
      TextoGlib texto(mdb_numeric_to_string(mdb, f.start, c->col_scale, c->col_prec));
      const std::string s = texto ? texto.get() : "";
      double d = 0;
      const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
      if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw FalhaImportacao("o valor decimal '" + s + "' do campo '" + std::string(c->name) + "' não pôde ser lido");
      return Variant(d);
    }
    case MDB_REPID: {
      exigir(16);
      TextoGlib texto(mdb_col_to_string(mdb, mdb->pg_buf, f.start, MDB_REPID, f.siz));
      return Variant(std::string(texto ? texto.get() : ""));
    }
    // The raw bytes, f.siz of them, become the string value.
    case MDB_BINARY: exigir(0); return Variant(std::string(reinterpret_cast<const char*>(p), f.siz));
    case MDB_TEXT: exigir(0); return Variant(Texto(mdb, f.start, f.siz, MDB_TEXT, c->name));
    case MDB_MEMO: exigir(0); return Variant(Texto(mdb, f.start, f.siz, MDB_MEMO, c->name));
    case MDB_OLE: {
      size_t tamanho = 0;
      // libmdb reads the whole OLE value through the column buffer bound in LerLinhas; the block
      // it returns is freed with free().
      std::unique_ptr<char, detalhe::LiberarC> dados(static_cast<char*>(mdb_ole_read_full(mdb, c, &tamanho)));
      if (!dados) throw FalhaImportacao("o objeto OLE do campo '" + std::string(c->name) + "' não pôde ser lido");
      // The engine keeps binary values as the bytes of a string.
      return Variant(std::string(dados.get(), tamanho));
    }
    default: break;
  }
  throw FalhaImportacao("o campo '" + std::string(c->name) + "' é de um tipo que o importador não conhece");
}

}  // namespace

bool CabecalhoAccess(const std::string& b) {
  // Bytes 0 to 3 must be 00 01 00 00 and bytes 4 to 18 one of the two signatures; fewer than 19
  // bytes is never taken as Access.
  if (b.size() < 19 || b[0] != '\0' || b[1] != '\1' || b[2] != '\0' || b[3] != '\0') return false;
  const std::string marca = b.substr(4, 15);
  return marca == "Standard Jet DB" || marca == "Standard ACE DB";
}

LeitorMdb::LeitorMdb(const std::string& caminho) : caminho_(caminho), arquivo_(new detalhe::ArquivoAberto) {
  std::error_code erro;
  if (!std::filesystem::exists(caminho, erro))
    throw FalhaImportacao("o arquivo de origem '" + caminho + "' não existe");
  if (!std::filesystem::is_regular_file(caminho, erro))
    throw FalhaImportacao("a origem '" + caminho + "' não é um arquivo");
  std::ifstream entrada(caminho, std::ios::binary);
  if (!entrada.is_open()) throw FalhaImportacao("não foi possível ler o arquivo de origem '" + caminho + "'");
  std::string cabecalho(32, '\0');
  entrada.read(cabecalho.data(), static_cast<std::streamsize>(cabecalho.size()));
  // A file shorter than 32 bytes keeps only what was read, so the header check sees the real
  // length and not padding zeros.
  cabecalho.resize(static_cast<size_t>(entrada.gcount()));
  if (!CabecalhoAccess(cabecalho))
    throw FalhaImportacao("'" + caminho + "' não é um arquivo do Access (.mdb ou .accdb)");

  // Text leaves libmdb in UTF-8, whatever the process's environment says.
  setenv("MDB_ICONV", "UTF-8", 1);
  arquivo_->mdb.reset(mdb_open(caminho.c_str(), MDB_NOFLAGS));
  MdbHandle* mdb = arquivo_->mdb.get();
  if (!mdb) throw FalhaImportacao("não foi possível abrir o arquivo do Access '" + caminho + "'");
  // MDB_ANY reads every kind of catalogue entry; only user tables are kept below.
  if (!mdb_read_catalog(mdb, MDB_ANY))
    throw FalhaImportacao("não foi possível ler o catálogo de '" + caminho +
                          "': o arquivo está danificado ou criptografado com senha (Access 2007 ou posterior)");
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    auto* entrada = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    // Tables keep the catalogue's order, which the child then uses for everything it sends.
    if (entrada->object_type == MDB_TABLE && mdb_is_user_table(entrada)) tabelas_.emplace_back(entrada->object_name);
  }
}

LeitorMdb::~LeitorMdb() = default;

std::string LeitorMdb::Versao() const {
  // Every version other than Jet 3 and Jet 4 is reported as ACE.
  switch (arquivo_->mdb->f->jet_version) {
    case MDB_VER_JET3: return "Jet 3";
    case MDB_VER_JET4: return "Jet 4";
    default: return "ACE";
  }
}

namespace {

TabelaAberta AbrirTabela(MdbHandle* mdb, const std::string& nome) {
  MdbCatalogEntry* entrada = mdb_get_catalogentry_by_name(mdb, nome.c_str());
  // An unknown name and unreadable columns both end in the same message.
  TabelaAberta t(entrada ? mdb_read_table(entrada) : nullptr);
  if (!t || !mdb_read_columns(t.get()))
    throw FalhaImportacao("não foi possível ler a definição da tabela '" + nome + "'");
  return t;
}

}  // namespace

TabelaMdb LeitorMdb::Descrever(const std::string& nome) {
  MdbHandle* mdb = arquivo_->mdb.get();
  TabelaAberta t = AbrirTabela(mdb, nome);
  TabelaMdb tabela;
  tabela.nome = t->name;
  // The count the file declares; Importar compares it with the rows read and with the rows in the
  // new database.
  tabela.linhas = t->num_rows;
  for (unsigned i = 0; i < t->num_cols; ++i) {
    MdbColumn* c = Coluna(t.get(), i);
    ColunaMdb coluna;
    coluna.nome = c->name;
    coluna.tipoMdb = c->col_type;
    // Every version after Jet 3 is treated as UCS-2 when text sizes are converted.
    TiposDaColuna(*c, mdb->f->jet_version != MDB_VER_JET3, coluna);
    const char* obrigatorio = mdb_col_get_prop(c, "Required");
    // Only a Required property equal to "yes", in any letter case, makes the column required.
    coluna.obrigatorio = obrigatorio && g_ascii_strcasecmp(obrigatorio, "yes") == 0;
    tabela.colunas.push_back(std::move(coluna));
  }
  // libmdb answers null here for a table it read fine, so the indices array tells.
  mdb_read_indices(t.get());
  for (unsigned i = 0; t->indices && i < t->indices->len; ++i) {
    auto* x = static_cast<MdbIndex*>(g_ptr_array_index(t->indices, i));
    // Type 2 is the hidden side of a relationship, not an index of the table's own.
    if (x->index_type == 2) continue;
    IndiceMdb indice;
    indice.nome = x->name;
    indice.primario = x->index_type == 1;
    // A primary index is unique whatever its flags say.
    indice.unico = indice.primario || (x->flags & MDB_IDX_UNIQUE);
    // At most MDB_MAX_IDX_COLS keys are read even if num_keys says more; key_col_num counts from
    // 1, so 1 is the first column.
    for (unsigned k = 0; k < x->num_keys && k < MDB_MAX_IDX_COLS; ++k) {
      const int n = x->key_col_num[k];
      if (n < 1 || n > static_cast<int>(t->num_cols))
        throw FalhaImportacao("o índice '" + indice.nome + "' da tabela '" + nome + "' está danificado");
      indice.colunas.emplace_back(Coluna(t.get(), static_cast<unsigned>(n - 1))->name);
      indice.descendente.push_back(x->key_col_order[k] == MDB_DESC);
    }
    // An index left with no columns is not kept.
    if (!indice.colunas.empty()) tabela.indices.push_back(std::move(indice));
  }
  return tabela;
}

unsigned long LeitorMdb::LerLinhas(const std::string& nome,
                                   const std::function<void(const std::vector<Variant>&)>& linha) {
  MdbHandle* mdb = arquivo_->mdb.get();
  TabelaAberta t = AbrirTabela(mdb, nome);
  const unsigned n = t->num_cols;
  // OLE values are reached through the bound buffer's copy of their header.
  std::vector<std::vector<char>> buffersOle;
  // Only OLE columns are bound, each to its own buffer of two pages that lives for the whole scan.
  for (unsigned i = 0; i < n; ++i) {
    if (Coluna(t.get(), i)->col_type != MDB_OLE) continue;
    buffersOle.emplace_back(kTamanhoBufferOle);
    mdb_bind_column(t.get(), static_cast<int>(i + 1), buffersOle.back().data(), nullptr);
  }
  std::vector<MdbField> campos(n);
  std::vector<Variant> valores(n);
  unsigned long lidas = 0;
  // The scan starts from the first row on every call.
  mdb_rewind_table(t.get());
  while (mdb_fetch_row(t.get())) {
    // The row just read is cracked again to learn which columns are null, which the
    // bound values cannot tell (an empty text and a Null look alike there).
    int inicio = 0;
    size_t tamanho = 0;
    // The row just fetched is cur_row - 1; a cur_row of 0 means no row was fetched and is treated
    // as damage.
    if (t->cur_row == 0 || mdb_find_row(mdb, static_cast<int>(t->cur_row - 1), &inicio, &tamanho) != 0 ||
        mdb_crack_row(t.get(), inicio & kMascaraDeslocamento, tamanho, campos.data()) < 0)
      throw FalhaImportacao("a linha " + std::to_string(lidas + 1) + " da tabela '" + nome +
                            "' está danificada no arquivo");
    // Reset to Null for each row, so a column that mdb_crack_row did not report stays Null.
    valores.assign(n, Variant::Null());
    for (unsigned i = 0; i < n; ++i) {
      const MdbField& f = campos[i];
      // A field whose column number is out of range is skipped, and its value stays Null.
      if (f.colnum < 0 || f.colnum >= static_cast<int>(n)) continue;
      try {
        valores[static_cast<size_t>(f.colnum)] = Valor(mdb, Coluna(t.get(), static_cast<unsigned>(f.colnum)), f);
      } catch (const FalhaImportacao& e) {
        // Rows are numbered from 1: the first row is "linha 1".
        throw FalhaImportacao("tabela '" + nome + "', linha " + std::to_string(lidas + 1) + ": " + e.what());
      }
    }
    ++lidas;
    linha(valores);
  }
  return lidas;
}

}  // namespace importar_mdb
