/*
 * Turns a statement's text into a vector of tokens for the parser: names, bracketed names,
 * numbers, quoted texts, #dates#, symbols, the @@IDENTITY variable and "[MS Access;...]" external
 * references. Tokenizar walks the text once, choosing the token kind by its first byte, and fails
 * with Jet's expression syntax error on any text it cannot split. The upper-case copy of the
 * statement is made only when the first external reference appears, and FimExterno searches that
 * copy. The list always ends with an extra token placed at the statement's length.
 */
#include "db/motor/sql/Lexico.h"

#include <cctype>

#include "db/motor/ErrosJet.h"
#include "db/motor/Sqlite.h"
#include "db/motor/TextoSql.h"

namespace motor::sql {
namespace {

using interno::IgualSemCaixa;

// Bytes from 0x80 up count as letters, so a UTF-8 letter may start or continue a name.
bool InicioNome(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool ParteNome(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80 || c == '$'; }
constexpr std::string_view kIdentidade = "@@IDENTITY";

[[noreturn]] void FalhaSintaxe(std::string_view sql) {
  // The message shows at most 200 bytes of the statement, repaired as UTF-8 since the cut may
  // split a character.
  throw ErroJet(jet::SintaxeExpressao, {Utf8Reparado(sql.substr(0, 200))});
}

// Finds the end of "[MS Access;...]": the path runs from "DATABASE=" to ";pwd=" when
// the password clause is there (paths may hold ";", "]", "]." and blanks, even ";pwd="
// itself: the clause is the one that no other stands between and its closing "]."),
// else to the first "]" followed by ".". Returns the position of the closing "]" or npos.
// `maiusc` is the whole statement in upper case, made once per statement so that many
// references do not cost the statement's length each.
size_t FimExterno(std::string_view sql, const std::string& maiusc, size_t abre, std::string& caminho) {
  const size_t db = maiusc.find("DATABASE=", abre);
  // The DATABASE= clause must come before the next reference opens, or this reference has no path.
  if (db == std::string::npos || db > maiusc.find("[MS ACCESS;", abre + 1)) return std::string::npos;
  const size_t inicio = db + 9;
  const size_t proximoExterno = maiusc.find("[MS ACCESS;", inicio);
  for (size_t pwd = maiusc.find(";PWD=", inicio); pwd != std::string::npos && pwd < proximoExterno;) {
    const size_t fecha = sql.find("].", pwd);
    const size_t outro = maiusc.find(";PWD=", pwd + 1);
    // A ;PWD= ends the path when a "]." follows it with no later ;PWD= in between; otherwise the
    // search moves to the next ;PWD=.
    if (fecha != std::string::npos && (outro == std::string::npos || outro > fecha)) {
      caminho = std::string(sql.substr(inicio, pwd - inicio));
      return fecha;
    }
    pwd = outro;
  }
  const size_t fecha = sql.find("].", inicio);
  if (fecha == std::string::npos) return std::string::npos;
  caminho = std::string(sql.substr(inicio, fecha - inicio));
  return fecha;
}

}  // namespace

bool Token::Eh(std::string_view palavra) const {
  return tipo == TipoToken::Nome && IgualSemCaixa(texto, palavra);
}

std::vector<Token> Tokenizar(std::string_view sql) {
  // Invalid UTF-8 or an embedded zero byte fails the whole statement.
  if (!Utf8Valido(sql) || sql.find('\0') != std::string_view::npos) FalhaSintaxe(sql);
  std::vector<Token> tokens;
  std::string maiusculas;
  size_t i = 0;
  const size_t n = sql.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(sql[i]);
    if (std::isspace(c)) {
      ++i;
      continue;
    }
    Token t;
    t.posicao = i;
    // A name runs over letters, digits, underscores, "$" and bytes from 0x80 up.
    if (InicioNome(c)) {
      size_t j = i + 1;
      while (j < n && ParteNome(static_cast<unsigned char>(sql[j]))) ++j;
      t.tipo = TipoToken::Nome;
      t.texto = std::string(sql.substr(i, j - i));
      i = j;
    } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
      size_t j = i;
      while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
      if (j < n && sql[j] == '.') {
        ++j;
        while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
      }
      // The exponent is taken only when digits follow it, with an optional sign.
      if (j < n && (sql[j] == 'e' || sql[j] == 'E')) {
        size_t k = j + 1;
        if (k < n && (sql[k] == '+' || sql[k] == '-')) ++k;
        if (k < n && std::isdigit(static_cast<unsigned char>(sql[k]))) {
          while (k < n && std::isdigit(static_cast<unsigned char>(sql[k]))) ++k;
          j = k;
        }
      }
      // A number followed straight by a letter, like "12abc" or "1e", is a syntax error.
      if (j < n && InicioNome(static_cast<unsigned char>(sql[j]))) FalhaSintaxe(sql);
      t.tipo = TipoToken::Numero;
      t.texto = std::string(sql.substr(i, j - i));
      i = j;
    } else if (c == '\'' || c == '"') {
      const char aspa = static_cast<char>(c);
      std::string valor;
      size_t j = i + 1;
      for (;;) {
        if (j >= n) FalhaSintaxe(sql);
        if (sql[j] == aspa) {
          // A doubled quote inside the text stands for one quote: 'it''s' gives it's.
          if (j + 1 < n && sql[j + 1] == aspa) {
            valor += aspa;
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        valor += sql[j++];
      }
      t.tipo = TipoToken::Texto;
      t.texto = std::move(valor);
      i = j;
    } else if (c == '[') {
      static constexpr std::string_view kExterno = "[MS ACCESS;";
      if (IgualSemCaixa(sql.substr(i, kExterno.size()), kExterno)) {
        std::string caminho;
        // The upper-case copy is made once, at the first external reference.
        if (maiusculas.empty()) maiusculas = interno::Maiusculas(sql);
        const size_t fecha = FimExterno(sql, maiusculas, i, caminho);
        if (fecha == std::string::npos) FalhaSintaxe(sql);
        t.tipo = TipoToken::Externo;
        t.texto = std::move(caminho);
        i = fecha + 1;
      } else {
        // A bracketed name ends at the first "]" and may not be empty, so "[]" fails.
        const size_t fecha = sql.find(']', i + 1);
        if (fecha == std::string::npos || fecha == i + 1) FalhaSintaxe(sql);
        t.tipo = TipoToken::NomeColchetes;
        t.texto = std::string(sql.substr(i + 1, fecha - i - 1));
        i = fecha + 1;
      }
    } else if (c == '@' && IgualSemCaixa(sql.substr(i, kIdentidade.size()), kIdentidade) &&
               (i + kIdentidade.size() >= n || !ParteNome(static_cast<unsigned char>(sql[i + kIdentidade.size()])))) {
      // Jet's only system variable: the counter of the last row this connection added.
      t.tipo = TipoToken::Nome;
      t.texto = std::string(kIdentidade);
      i += kIdentidade.size();
    } else if (c == '#') {
      const size_t fecha = sql.find('#', i + 1);
      // A date may span at most 39 characters between its two marks; no closing # fails.
      if (fecha == std::string::npos || fecha - i > 40) FalhaSintaxe(sql);
      t.tipo = TipoToken::Data;
      t.texto = std::string(sql.substr(i + 1, fecha - i - 1));
      i = fecha + 1;
    } else {
      // Two-character symbols are tried first, so "<=" is one token, not "<" and "=".
      static constexpr std::string_view kDuplos[] = {"<>", "<=", ">=", "!="};
      t.tipo = TipoToken::Simbolo;
      bool achou = false;
      for (auto d : kDuplos) {
        if (sql.substr(i, 2) == d) {
          t.texto = std::string(d);
          i += 2;
          achou = true;
          break;
        }
      }
      if (!achou) {
        static constexpr std::string_view kSimples = "=<>+-*/\\^&(),.;!?";
        if (kSimples.find(static_cast<char>(c)) == std::string_view::npos) FalhaSintaxe(sql);
        t.texto = std::string(1, static_cast<char>(c));
        ++i;
      }
    }
    tokens.push_back(std::move(t));
  }
  // Closing token at the statement's length, so the parser can always look one token ahead.
  Token fim;
  fim.posicao = n;
  tokens.push_back(fim);
  return tokens;
}

}  // namespace motor::sql
