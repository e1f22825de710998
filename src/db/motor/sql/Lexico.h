// Tokenizer of Jet SQL: names (bare or in [brackets]), the external database reference
// "[MS Access;DATABASE=...;pwd=...]", numbers, 'texts' and "texts", #dates# and the
// operators. Input that is not valid UTF-8 is refused before any token is made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plataforma/Texto.h"

namespace motor::sql {

enum class TipoToken {
  Nome,        // bare name or keyword
  NomeColchetes,  // [name]: never a keyword
  Externo,     // [MS Access;DATABASE=...]: texto holds the file path
  Numero,
  Texto,
  Data,        // #...#: texto holds what stood between the marks
  Simbolo,     // operators and punctuation
  Fim,
};

struct Token {
  TipoToken tipo = TipoToken::Fim;
  std::string texto;
  size_t posicao = 0;  // byte offset in the statement

  bool Eh(std::string_view palavra) const;  // a bare name equal to `palavra`, any case
  bool EhSimbolo(std::string_view s) const { return tipo == TipoToken::Simbolo && texto == s; }
};

// Throws the Jet syntax failure (3075) for unterminated texts, names and dates, for
// bytes that are not UTF-8 and for characters that Jet SQL has no use for.
std::vector<Token> Tokenizar(std::string_view sql);

using plataforma::Utf8Reparado;
using plataforma::Utf8Valido;

}  // namespace motor::sql
