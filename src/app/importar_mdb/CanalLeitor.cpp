/*
 * Turns the import's data into message bodies and back. Escrita appends single bytes, 64-bit
 * numbers with the least significant byte first, length-prefixed texts, tagged values and whole
 * table descriptions, and Mensagem puts the type byte and a 32-bit length in front. Leitura
 * consumes a body from front to back through Tomar, so its calls must come in exactly the order
 * the writer used. A read past the end or an unknown value tag throws FalhaImportacao.
 */
#include "app/importar_mdb/CanalLeitor.h"

#include <bit>
#include <cstring>

#include "app/importar_mdb/FalhaImportacao.h"

namespace importar_mdb::canal {
namespace {

// The tag byte written before each value; the order of the enumerators fixes each tag's number,
// and Escrita::Valor and Leitura::Valor both rely on it.
enum Marca : uint8_t { Nulo, Booleano, Inteiro, Longo, Duplo, Dinheiro, DataHora, Cadeia, Vazio };

// A reader that says nothing sensible is no better than a damaged file.
[[noreturn]] void Malformada() { throw FalhaImportacao("o leitor do Access mandou dados incompletos"); }

}  // namespace

void Escrita::Numero(uint64_t n) {
  // Least significant byte first: 0x0102 is written as 02 01 00 00 00 00 00 00.
  for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(n >> (8 * i)));
}

void Escrita::Texto(std::string_view t) {
  // An 8-byte length and then the raw bytes, with no terminator; an empty text is eight zero
  // bytes.
  Numero(t.size());
  dados_.append(t);
}

void Escrita::Valor(const plataforma::Variant& v) {
  using plataforma::TipoValor;
  switch (v.Tipo()) {
    case TipoValor::Empty: Byte(Vazio); return;
    case TipoValor::Null: Byte(Nulo); return;
    case TipoValor::Boolean: Byte(Booleano); Byte(*v.ComoBoolean() ? 1 : 0); return;
    // Integer and Long pass through unsigned casts so the bit pattern survives, and Leitura::Valor
    // casts them back to the signed width.
    case TipoValor::Integer: Byte(Inteiro); Numero(static_cast<uint16_t>(*v.ComoInteger())); return;
    case TipoValor::Long: Byte(Longo); Numero(static_cast<uint32_t>(*v.ComoLong())); return;
    case TipoValor::Currency: Byte(Dinheiro); Numero(static_cast<uint64_t>(v.ComoMoeda()->Dezmilesimos())); return;
    case TipoValor::Date: Byte(DataHora); Numero(std::bit_cast<uint64_t>(v.ComoData()->valor)); return;
    case TipoValor::String: Byte(Cadeia); Texto(*v.ComoString()); return;
    default: break;
  }
  // Every other type is converted with CDbl and sent as Duplo, so it comes back as a Double.
  Byte(Duplo);
  Numero(std::bit_cast<uint64_t>(plataforma::CDbl(v)));
}

// Counts come before each list, and the order of the fields must match Leitura::Tabela exactly.
void Escrita::Tabela(const TabelaMdb& t) {
  Texto(t.nome);
  Numero(t.linhas);
  Numero(t.colunas.size());
  for (const ColunaMdb& c : t.colunas) {
    Texto(c.nome);
    Byte(static_cast<uint8_t>(c.tipo));
    Numero(static_cast<uint64_t>(c.tamanho));
    Byte(c.contador ? 1 : 0);
    Byte(c.obrigatorio ? 1 : 0);
    Numero(static_cast<uint32_t>(c.tipoMdb));
  }
  Numero(t.indices.size());
  for (const IndiceMdb& i : t.indices) {
    Texto(i.nome);
    Numero(i.colunas.size());
    for (size_t k = 0; k < i.colunas.size(); ++k) {
      Texto(i.colunas[k]);
      // A missing descending flag is written as 0, so each column still gets its byte even when
      // descendente is shorter than colunas.
      Byte(k < i.descendente.size() && i.descendente[k] ? 1 : 0);
    }
    Byte(i.unico ? 1 : 0);
    Byte(i.primario ? 1 : 0);
  }
}

std::string Escrita::Mensagem(Tipo tipo) const {
  std::string m;
  m.reserve(kCabecalho + dados_.size());
  // The header is kCabecalho bytes: the type character, then the body length, least significant
  // byte first.
  m.push_back(static_cast<char>(tipo));
  const auto n = static_cast<uint32_t>(dados_.size());
  for (int i = 0; i < 4; ++i) m.push_back(static_cast<char>(n >> (8 * i)));
  return m + dados_;
}

std::string_view Leitura::Tomar(size_t n) {
  // Running past the end throws instead of returning a short view; the returned view points into
  // the buffer given to the constructor, which must outlive it.
  if (n > dados_.size()) Malformada();
  const std::string_view r = dados_.substr(0, n);
  dados_.remove_prefix(n);
  return r;
}

uint8_t Leitura::Byte() { return static_cast<uint8_t>(Tomar(1)[0]); }

uint64_t Leitura::Numero() {
  const std::string_view b = Tomar(8);
  uint64_t n = 0;
  // Walks from the last byte to the first, undoing the byte order of Escrita::Numero.
  for (int i = 7; i >= 0; --i) n = (n << 8) | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
  return n;
}

std::string Leitura::Texto() { return std::string(Tomar(Numero())); }

plataforma::Variant Leitura::Valor() {
  using plataforma::Variant;
  switch (Byte()) {
    case Vazio: return Variant();
    case Nulo: return Variant::Null();
    case Booleano: return Variant(Byte() != 0);
    // Undoes the writer's casts: 0x000000000000FFFF comes back as -1.
    case Inteiro: return Variant::Inteiro(static_cast<int16_t>(static_cast<uint16_t>(Numero())));
    case Longo: return Variant(static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(Numero()))));
    case Duplo: return Variant(std::bit_cast<double>(Numero()));
    case Dinheiro: return Variant(plataforma::Moeda::DeDezmilesimos(static_cast<int64_t>(Numero())));
    case DataHora: return Variant(plataforma::Data{std::bit_cast<double>(Numero())});
    case Cadeia: return Variant(Texto());
    // Malformada never returns, so an unknown tag ends here without a return value.
    default: Malformada();
  }
}

TabelaMdb Leitura::Tabela() {
  TabelaMdb t;
  t.nome = Texto();
  t.linhas = static_cast<unsigned long>(Numero());
  // Every column and index takes more than a byte: a count past what is left is a lie.
  const uint64_t colunas = Numero();
  if (colunas > dados_.size()) Malformada();
  for (uint64_t i = 0; i < colunas; ++i) {
    ColunaMdb c;
    c.nome = Texto();
    c.tipo = static_cast<motor::TipoCampo>(Byte());
    c.tamanho = static_cast<long>(Numero());
    c.contador = Byte() != 0;
    c.obrigatorio = Byte() != 0;
    c.tipoMdb = static_cast<int>(static_cast<uint32_t>(Numero()));
    t.colunas.push_back(std::move(c));
  }
  const uint64_t indices = Numero();
  if (indices > dados_.size()) Malformada();
  for (uint64_t i = 0; i < indices; ++i) {
    IndiceMdb x;
    x.nome = Texto();
    const uint64_t n = Numero();
    // The same bound applies to an index's column count, so a false count fails before the loop
    // starts.
    if (n > dados_.size()) Malformada();
    for (uint64_t k = 0; k < n; ++k) {
      x.colunas.push_back(Texto());
      x.descendente.push_back(Byte() != 0);
    }
    x.unico = Byte() != 0;
    x.primario = Byte() != 0;
    t.indices.push_back(std::move(x));
  }
  return t;
}

}  // namespace importar_mdb::canal
