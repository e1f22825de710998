/*
 * Stores a table's SQLite description as bytes and reads it back, and builds the fingerprint used
 * to find a stored description. Every integer is written little-endian, every text is a 32-bit
 * length followed by its bytes, and flags are single bytes that may only be 0 or 1. LerEsquema
 * takes exactly the layout GravarEsquema writes. It checks each count against the bytes still
 * left, so damaged input fails instead of allocating.
 */
#include "db/motor/catalogo/EsquemaSqlite.h"

#include <cstring>

namespace motor::interno {
namespace {

// Mixes a 64-bit word into a state (the finaliser of SplitMix64 after an xor): every
// input bit reaches every output bit.
uint64_t Misturar(uint64_t estado, uint64_t palavra) {
  uint64_t z = estado ^ palavra;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Each word goes into both lanes, and lane b also takes the already updated a, so the two 64-bit
// halves of the fingerprint never receive the same input.
void Somar8(ImpressaoDigital& d, uint64_t palavra) {
  d.a = Misturar(d.a, palavra);
  d.b = Misturar(d.b + 0x632BE59BD9B4E019ULL, palavra ^ d.a);
}

bool LerByte(std::string_view& e, bool& v) {
  // Any byte other than 0 or 1 is rejected, so a flag Gravar could not have written fails the
  // read.
  if (e.empty() || static_cast<unsigned char>(e[0]) > 1) return false;
  v = e[0] == 1;
  e.remove_prefix(1);
  return true;
}

bool LerInt(std::string_view& e, int& v) {
  uint32_t u = 0;
  if (!LerU32(e, u)) return false;
  // Goes through int32_t so that a stored 0xFFFFFFFF reads back as -1, the value written for a
  // rowid column.
  v = static_cast<int>(static_cast<int32_t>(u));
  return true;
}

void GravarInt(std::string& s, int v) { GravarU32(s, static_cast<uint32_t>(static_cast<int32_t>(v))); }

// A count no larger than what the rest of the input could hold at `minimo` bytes each,
// so that a damaged count cannot make a reader reserve memory it will never fill.
bool LerContagem(std::string_view& e, size_t minimo, uint32_t& n) {
  // For example, with 100 bytes left and 22 bytes per column at least, any count above 4 is
  // refused.
  return LerU32(e, n) && n <= e.size() / minimo;
}

}  // namespace

void ImpressaoDigital::Somar(std::string_view campo) {
  GravarTexto(texto, campo);
  // Adds the length plus one, so an empty field (1) differs from a null field (0 in SomarNulo),
  // and "ab","c" differs from "a","bc".
  Somar8(*this, campo.size() + 1);
  size_t i = 0;
  // An 11-byte field is mixed as one full 8-byte word, then a tail of 3 bytes padded with five
  // zeros; a field whose length is a multiple of 8 still mixes a zero tail.
  for (; i + 8 <= campo.size(); i += 8) {
    uint64_t p;
    std::memcpy(&p, campo.data() + i, 8);
    Somar8(*this, p);
  }
  uint64_t resto = 0;
  std::memcpy(&resto, campo.data() + i, campo.size() - i);
  Somar8(*this, resto);
}

void ImpressaoDigital::SomarNulo() {
  // The marker has no bytes after it, so the exact text still tells a null field from any real
  // one.
  GravarU32(texto, UINT32_MAX);  // no field is that long
  Somar8(*this, 0);
}

namespace {

// Little-endian, whatever the machine: the file is the same bytes everywhere.
template <typename T>
void GravarLe(std::string& s, T v) {
  // For example, 0x01020304 is written as the bytes 04 03 02 01.
  for (size_t i = 0; i < sizeof(T); ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

template <typename T>
bool LerLe(std::string_view& e, T& v) {
  if (e.size() < sizeof(T)) return false;
  v = 0;
  // Each byte goes through unsigned char before widening, so bytes of 0x80 and above do not
  // sign-extend into higher bits.
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<unsigned char>(e[i])) << (8 * i);
  e.remove_prefix(sizeof(T));
  return true;
}

}  // namespace

void GravarU32(std::string& s, uint32_t v) { GravarLe(s, v); }
void GravarU64(std::string& s, uint64_t v) { GravarLe(s, v); }

void GravarTexto(std::string& s, std::string_view t) {
  GravarU32(s, static_cast<uint32_t>(t.size()));
  s.append(t);
}

bool LerU32(std::string_view& e, uint32_t& v) { return LerLe(e, v); }
bool LerU64(std::string_view& e, uint64_t& v) { return LerLe(e, v); }

bool LerTexto(std::string_view& e, std::string& t) {
  uint32_t n = 0;
  // A length that runs past the end of the input fails without consuming anything more, and `t` is
  // left unchanged.
  if (!LerU32(e, n) || n > e.size()) return false;
  t.assign(e.substr(0, n));
  e.remove_prefix(n);
  return true;
}

void GravarEsquema(const EsquemaSqlite& esquema, std::string& s) {
  GravarU32(s, static_cast<uint32_t>(esquema.colunas.size()));
  for (const auto& c : esquema.colunas) {
    GravarTexto(s, c.nome);
    GravarTexto(s, c.declarado);
    s.push_back(c.padrao ? 1 : 0);
    // The default's text is written even when there is none, as an empty text after a 0 flag, so
    // every column has the same layout.
    GravarTexto(s, c.padrao ? *c.padrao : std::string_view());
    s.push_back(c.naoNulo ? 1 : 0);
    GravarInt(s, c.chave);
    GravarInt(s, c.oculta);
  }
  GravarU32(s, static_cast<uint32_t>(esquema.indices.size()));
  for (const auto& ind : esquema.indices) {
    GravarTexto(s, ind.nome);
    GravarTexto(s, ind.origem);
    s.push_back(ind.unico ? 1 : 0);
    GravarU32(s, static_cast<uint32_t>(ind.colunas.size()));
    for (const auto& c : ind.colunas) {
      GravarInt(s, c.coluna);
      GravarTexto(s, c.nome);
      GravarTexto(s, c.colacao);
      s.push_back(c.desc ? 1 : 0);
      s.push_back(c.chave ? 1 : 0);
    }
  }
}

bool LerEsquema(std::string_view& e, EsquemaSqlite& esquema) {
  esquema = {};
  uint32_t n = 0;
  // The minimum size of a column is 22 bytes: two texts (4 + 4), the default flag (1), the
  // default's text (4), the not-null flag (1) and two ints (4 + 4).
  if (!LerContagem(e, 22, n)) return false;
  esquema.colunas.resize(n);
  for (auto& c : esquema.colunas) {
    bool temPadrao = false;
    std::string padrao;
    if (!LerTexto(e, c.nome) || !LerTexto(e, c.declarado) || !LerByte(e, temPadrao) || !LerTexto(e, padrao) ||
        !LerByte(e, c.naoNulo) || !LerInt(e, c.chave) || !LerInt(e, c.oculta))
      return false;
    // A 0 flag followed by a non-empty text is not something Gravar writes, so it is rejected.
    if (temPadrao) c.padrao = std::move(padrao);
    else if (!padrao.empty()) return false;
  }
  // The minimum size of an index is 13 bytes (two texts, the unique flag and the column count);
  // each index column needs at least 14 (int, two texts, two flags).
  if (!LerContagem(e, 13, n)) return false;
  esquema.indices.resize(n);
  for (auto& ind : esquema.indices) {
    uint32_t m = 0;
    if (!LerTexto(e, ind.nome) || !LerTexto(e, ind.origem) || !LerByte(e, ind.unico) || !LerContagem(e, 14, m))
      return false;
    ind.colunas.resize(m);
    for (auto& c : ind.colunas) {
      if (!LerInt(e, c.coluna) || !LerTexto(e, c.nome) || !LerTexto(e, c.colacao) || !LerByte(e, c.desc) ||
          !LerByte(e, c.chave))
        return false;
    }
  }
  return true;
}

}  // namespace motor::interno
