// What the Access reader, running in a child process of its own, tells the import over a
// pipe: the file's version and tables, each table's description, its rows one by one,
// and a failure. Each message is a type byte, a 32-bit length and its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/importar_mdb/LeitorMdb.h"
#include "plataforma/Valor.h"

namespace importar_mdb::canal {

enum class Tipo : char {
  Abertura = 'V',   // version, then the table names
  Tabela = 'D',     // one table's description
  Linha = 'L',      // one row's values
  FimLinhas = 'F',  // the rows read
  Falha = 'E',      // the reader's failure message
  Fim = 'Z',        // every table has been sent
};

// Bytes of a message under construction.
class Escrita {
 public:
  void Byte(uint8_t b) { dados_.push_back(static_cast<char>(b)); }
  void Numero(uint64_t n);
  void Texto(std::string_view t);
  void Valor(const plataforma::Variant& v);
  void Tabela(const TabelaMdb& t);
  // The message: type, length and bytes.
  std::string Mensagem(Tipo tipo) const;

 private:
  std::string dados_;
};

// Reads a message's bytes back; FalhaImportacao when they run out or make no sense.
class Leitura {
 public:
  explicit Leitura(std::string_view dados) : dados_(dados) {}
  uint8_t Byte();
  uint64_t Numero();
  std::string Texto();
  plataforma::Variant Valor();
  TabelaMdb Tabela();

 private:
  std::string_view Tomar(size_t n);
  std::string_view dados_;
};

constexpr size_t kCabecalho = 5;  // type and length
// The largest message: a row of memos of up to the reader's largest text.
constexpr uint32_t kMaiorMensagem = (uint32_t{1} << 31) - 1;

}  // namespace importar_mdb::canal
