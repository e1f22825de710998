/*
 * Turns one Jet SQL statement into the syntax tree declared in Sintaxe.h, by recursive descent
 * over the token list that Tokenizar produces. Analisar checks the text's size, builds an
 * Analisador and calls Instrucao_. That method picks the statement kind from the first token, sets
 * the matching default error in erroPadrao_, and hands off to the SELECT, DML or DDL routines. All
 * the routines share the cursor pos_, the nesting counter profundidade_ and the table counter
 * tabelas_. Expressions climb a precedence ladder from IMP down to primaries, with each binary
 * level looping left-associatively through Binario, which bounds tree height. LerDataJet reads
 * #date# literals into OLE date numbers.
 */
#include "db/motor/sql/Analisador.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>

#include "db/motor/ErrosJet.h"
#include "db/motor/Sqlite.h"
#include "db/motor/TextoSql.h"
#include "db/motor/sql/Lexico.h"
#include "plataforma/Valor.h"

namespace motor::sql {
namespace {

// Bound on the nesting counted by the Profundidade guards, that is, on how deep the descent
// recurses through queries, sources and expressions; passing it throws ConsultaComplexa.
constexpr int kProfundidadeMaxima = 150;
constexpr size_t kTamanhoMaximo = 1 << 20;  // 1 MiB of statement text
// Chains such as a+b+c+... are parsed in a loop, not by recursion; their height is
// bounded apart so that writing the tree out (and freeing it) stays within the stack.
constexpr int kAlturaMaxima = 600;
// Tables of one FROM clause, joined or listed.
constexpr int kTabelasMaximas = 64;

// Only bare Nome tokens can be reserved. A bracketed [SELECT] has type NomeColchetes and returns
// false, which is what lets reserved words serve as names inside brackets. TRUE, YES, FALSE and NO
// are absent from the list and are handled as literals in Primaria.
bool EhPalavraReservada(const Token& t) {
  static constexpr std::string_view kReservadas[] = {
      "SELECT", "FROM", "WHERE", "GROUP", "BY", "HAVING", "ORDER", "UNION", "INNER", "LEFT",
      "RIGHT", "OUTER", "JOIN", "ON", "AS", "AND", "OR", "NOT", "IN", "IS", "LIKE", "BETWEEN",
      "NULL", "INTO", "VALUES", "SET", "DISTINCT", "DISTINCTROW", "TOP", "ALL", "ASC", "DESC",
      "EXISTS", "MOD", "XOR", "EQV", "IMP", "INSERT", "UPDATE", "DELETE", "CREATE", "DROP",
      "ALTER", "TABLE", "INDEX", "WITH", "PERCENT"};
  if (t.tipo != TipoToken::Nome) return false;
  for (auto p : kReservadas)
    if (t.Eh(p)) return true;
  return false;
}

using interno::Maiusculas;

// Holds the tokens of one statement and a cursor into them; Analisar makes one per statement and
// calls Instrucao_ once.
class Analisador {
 public:
  // sql_ only views the caller's text and is used to quote a stretch of it in SintaxeExpressao
  // errors. The last token acts as a sentinel, because Avancar never moves past it.
  explicit Analisador(std::string_view sql) : sql_(sql), tokens_(Tokenizar(sql)) {}

  Instrucao Instrucao_() {
    Instrucao r;
    const Token& t = Atual();
    // A statement that opens with a parenthesised SELECT is also a query, as in (SELECT a FROM t)
    // UNION SELECT b FROM u. A lone '(' with no SELECT after it falls through to
    // InstrucaoInvalida.
    if (t.Eh("SELECT") || (t.EhSimbolo("(") && Espiar(1).Eh("SELECT"))) {
      // Set before parsing so that any plain Falhar() inside reports the syntax error for this
      // statement kind.
      erroPadrao_ = jet::SintaxeSelect;
      r.tipo = Instrucao::Tipo::Select;
      r.select = SelectComUnioes();
    } else if (t.Eh("INSERT")) {
      erroPadrao_ = jet::SintaxeInsert;
      Insert(r);
    } else if (t.Eh("UPDATE")) {
      erroPadrao_ = jet::SintaxeUpdate;
      Update(r);
    } else if (t.Eh("DELETE")) {
      erroPadrao_ = jet::SintaxeDelete;
      Delete(r);
    } else if (t.Eh("CREATE")) {
      // CREATE sets its own default only once it knows whether TABLE or INDEX follows.
      Create(r);
    } else if (t.Eh("DROP")) {
      erroPadrao_ = jet::SintaxeDrop;
      Drop(r);
    } else if (t.Eh("ALTER")) {
      erroPadrao_ = jet::SintaxeAlterTable;
      Alter(r);
    } else {
      throw ErroJet(jet::InstrucaoInvalida);
    }
    // One trailing semicolon is allowed; anything after the statement, even after that semicolon,
    // is an error.
    if (Atual().EhSimbolo(";")) Avancar();
    if (Atual().tipo != TipoToken::Fim) {
      // For SELECT, UPDATE and DELETE, leftover text is reported as SintaxeExpressao quoting from
      // the stray token on. For example, in SELECT a b FROM t the item a takes no alias, nothing
      // matches b, and the quote is "b FROM t". Other kinds fail with their default error.
      if (r.tipo == Instrucao::Tipo::Select || r.tipo == Instrucao::Tipo::Update ||
          r.tipo == Instrucao::Tipo::Delete)
        FalharExpressao(Atual().posicao);
      Falhar();
    }
    return r;
  }

 private:
  // ---- tokens
  const Token& Atual() const { return tokens_[pos_]; }
  // The look-ahead is clamped to the last token, so peeking past the end sees the sentinel instead
  // of reading out of range.
  const Token& Espiar(size_t k) const { return tokens_[std::min(pos_ + k, tokens_.size() - 1)]; }
  void Avancar() {
    // Stays on the last token once it is reached, so Atual stays valid however often the end is
    // consumed.
    if (pos_ + 1 < tokens_.size()) ++pos_;
  }
  // Consumes the current token only on a match. Aceitar, AceitarSimbolo and their Exigir forms are
  // the only ways the cursor moves, and the Exigir forms fail with erroPadrao_.
  bool Aceitar(std::string_view palavra) {
    if (Atual().Eh(palavra)) {
      Avancar();
      return true;
    }
    return false;
  }
  bool AceitarSimbolo(std::string_view s) {
    if (Atual().EhSimbolo(s)) {
      Avancar();
      return true;
    }
    return false;
  }
  void Exigir(std::string_view palavra) {
    if (!Aceitar(palavra)) Falhar();
  }
  void ExigirSimbolo(std::string_view s) {
    if (!AceitarSimbolo(s)) Falhar();
  }
  // Throws the current statement kind's default error.
  [[noreturn]] void Falhar() const { Falhar(erroPadrao_); }
  // A SintaxeExpressao failure is rerouted so that it quotes the statement from the current token
  // on; every expression syntax error therefore carries its stretch of SQL.
  [[noreturn]] void Falhar(long numero) const {
    if (numero == jet::SintaxeExpressao) FalharExpressao(Atual().posicao);
    throw ErroJet(numero);
  }
  [[noreturn]] void FalharExpressao(size_t inicio) const {
    // Quotes at most 200 bytes starting at inicio, which is clamped to the text's end. A cut at
    // 200 bytes can fall inside a multibyte UTF-8 character, and the quote goes through
    // Utf8Reparado before it enters the error.
    std::string trecho(sql_.substr(std::min(inicio, sql_.size()), 200));
    throw ErroJet(jet::SintaxeExpressao, {Utf8Reparado(trecho)});
  }

  // Scope guard counting nesting. The constructor increments the counter and throws
  // ConsultaComplexa past kProfundidadeMaxima; the destructor of a fully built guard decrements
  // it, also while an exception unwinds.
  struct Profundidade {
    explicit Profundidade(int& p) : p_(p) {
      if (++p_ > kProfundidadeMaxima) throw ErroJet(jet::ConsultaComplexa);
    }
    ~Profundidade() { --p_; }
    int& p_;
  };

  // A bracketed name is always a name; a bare word is a name only when it is not reserved.
  bool EhNome(const Token& t) const {
    return t.tipo == TipoToken::NomeColchetes || (t.tipo == TipoToken::Nome && !EhPalavraReservada(t));
  }
  // A name: reserved words are names only in brackets (DDL included).
  std::string Nome() {
    if (!EhNome(Atual())) Falhar();
    std::string n = Atual().texto;
    Avancar();
    return n;
  }

  // ---- SELECT
  std::unique_ptr<Select> SelectComUnioes() {
    // Parses a query with its UNION arms and a trailing ORDER BY. SelectNucleo stops before ORDER,
    // so the ORDER BY attaches to the whole union and not to its last arm. Each arm is stored with
    // its own ALL flag.
    Profundidade prof(profundidade_);
    auto s = SelectNucleo();
    while (Aceitar("UNION")) {
      const bool todos = Aceitar("ALL");
      s->unioes.emplace_back(todos, SelectNucleo());
    }
    if (Aceitar("ORDER")) {
      Exigir("BY");
      // ASC is accepted and dropped, because desc already defaults to ascending.
      do {
        Ordem o;
        o.expr = Expressao();
        if (Aceitar("DESC")) o.desc = true;
        else Aceitar("ASC");
        s->ordem.push_back(std::move(o));
      } while (AceitarSimbolo(","));
    }
    return s;
  }

  std::unique_ptr<Select> SelectNucleo() {
    // A parenthesised core recurses into a full query, so the unions and ORDER BY inside the
    // parentheses stay on the inner Select.
    if (AceitarSimbolo("(")) {
      auto s = SelectComUnioes();
      ExigirSimbolo(")");
      return s;
    }
    Exigir("SELECT");
    auto s = std::make_unique<Select>();
    // DISTINCT and DISTINCTROW both set distinto; ALL is accepted and ignored.
    if (Aceitar("DISTINCT") || Aceitar("DISTINCTROW")) s->distinto = true;
    else Aceitar("ALL");
    if (Aceitar("TOP")) {
      if (Atual().tipo != TipoToken::Numero) Falhar();
      // errno is cleared so that ERANGE can be told apart. strtoll stops at the first non-digit,
      // so a Numero token of 5.5 gives TOP 5.
      errno = 0;
      s->top = std::strtoll(Atual().texto.c_str(), nullptr, 10);
      if (errno == ERANGE || *s->top < 0) Falhar();
      Avancar();
      if (Aceitar("PERCENT")) s->topPorcento = true;
    }
    do {
      ItemSelecao item;
      // A bare * leaves item.expr empty. The continue still evaluates the while condition, so "*,
      // a" is read as two items.
      if (AceitarSimbolo("*")) {
        s->itens.push_back(std::move(item));
        continue;
      }
      item.expr = Expressao();
      if (Aceitar("AS")) item.alias = Nome();
      s->itens.push_back(std::move(item));
    } while (AceitarSimbolo(","));
    // SELECT ... INTO names a target table and requires a FROM clause; without one it fails with
    // SintaxeFrom.
    if (Aceitar("INTO")) s->into = Nome();
    if (Aceitar("FROM")) {
      do {
        // Each comma-separated FROM entry is parsed on its own by FonteJuncao, so "a, b INNER JOIN
        // c ON x" gives two sources, the second a join.
        s->de.push_back(FonteJuncao());
      } while (AceitarSimbolo(","));
    } else if (!s->into.empty()) {
      Falhar(jet::SintaxeFrom);
    }
    if (Aceitar("WHERE")) s->onde = Expressao();
    if (Aceitar("GROUP")) {
      Exigir("BY");
      do {
        s->agrupar.push_back(Expressao());
      } while (AceitarSimbolo(","));
    }
    if (Aceitar("HAVING")) s->tendo = Expressao();
    return s;
  }

  // Counts every named table in the whole statement, subqueries included, because tabelas_ is
  // never reset. Past kTabelasMaximas the statement fails with ConsultaComplexa.
  void ContarTabela() {
    if (++tabelas_ > kTabelasMaximas) throw ErroJet(jet::ConsultaComplexa);
  }

  // Builds joins left-deep. "a INNER JOIN b ON x LEFT JOIN c ON y" becomes Juncao(LEFT,
  // Juncao(INNER, a, b), c), and every join needs its own ON.
  PFonte FonteJuncao() {
    Profundidade prof(profundidade_);
    auto esquerda = FontePrimaria();
    for (;;) {
      std::string tipo;
      if (Aceitar("INNER")) tipo = "INNER";
      else if (Aceitar("LEFT")) tipo = "LEFT";
      else if (Aceitar("RIGHT")) tipo = "RIGHT";
      else break;
      // OUTER is optional after LEFT or RIGHT only. In "INNER OUTER JOIN" the OUTER stays unread,
      // and the JOIN check then fails with SintaxeJoin.
      if (tipo != "INNER") Aceitar("OUTER");
      if (!Aceitar("JOIN")) Falhar(jet::SintaxeJoin);
      auto j = std::make_unique<Fonte>();
      j->tipo = Fonte::Tipo::Juncao;
      j->juncao = tipo;
      j->esquerda = std::move(esquerda);
      j->direita = FontePrimaria();
      if (!Aceitar("ON")) Falhar(jet::SintaxeJoin);
      j->condicao = Expressao();
      esquerda = std::move(j);
    }
    return esquerda;
  }

  PFonte FontePrimaria() {
    auto f = std::make_unique<Fonte>();
    // After '(' a SELECT makes a derived table, with an optional AS and alias. Anything else is a
    // parenthesised join, whose node is marked with parenteses so that it can be written with its
    // parentheses again.
    if (AceitarSimbolo("(")) {
      if (Atual().Eh("SELECT")) {
        f->tipo = Fonte::Tipo::Subconsulta;
        f->sub = SelectComUnioes();
        ExigirSimbolo(")");
        Aceitar("AS");
        if (EhNome(Atual())) f->alias = Nome();
        return f;
      }
      auto dentro = FonteJuncao();
      if (!AceitarSimbolo(")")) Falhar(jet::SintaxeFrom);
      dentro->parenteses = true;
      return dentro;
    }
    // An Externo token prefixes the table name and must be followed by '.', otherwise SintaxeFrom.
    if (Atual().tipo == TipoToken::Externo) {
      f->temExterno = true;
      f->externo = Atual().texto;
      Avancar();
      if (!AceitarSimbolo(".")) Falhar(jet::SintaxeFrom);
    }
    if (!EhNome(Atual())) Falhar(jet::SintaxeFrom);
    // The table is counted before Nome consumes it.
    ContarTabela();
    f->nome = Nome();
    if (Aceitar("AS")) f->alias = Nome();
    else if (EhNome(Atual())) f->alias = Nome();
    return f;
  }

  // ---- expressions
  PExpr Novo(Expr::Tipo tipo, size_t posicao) {
    auto e = std::make_unique<Expr>();
    e->tipo = tipo;
    e->posicao = posicao;
    return e;
  }
  // A node's height is one more than its taller child; children of heights 2 and 0 give 3. The
  // node takes the left operand's position, so a quoted error starts at the beginning of the whole
  // operation.
  PExpr Binario(std::string op, PExpr a, PExpr b) {
    const int altura = std::max(a->altura, b->altura) + 1;
    if (altura > kAlturaMaxima) throw ErroJet(jet::ConsultaComplexa);
    auto e = Novo(Expr::Tipo::Binario, a->posicao);
    e->altura = altura;
    e->texto = std::move(op);
    e->filhos.push_back(std::move(a));
    e->filhos.push_back(std::move(b));
    return e;
  }

  // Entry to the expression grammar, also used for every nested expression. A failure carrying the
  // statement's default error is rethrown as SintaxeExpressao, quoting from where this expression
  // began. The innermost Expressao catches first and changes the number, so outer ones let it
  // pass. Other numbers, such as ConsultaComplexa, pass through unchanged.
  PExpr Expressao() {
    Profundidade prof(profundidade_);
    const size_t inicio = Atual().posicao;
    try {
      return Imp();
    } catch (const plataforma::ErroNumerado& e) {
      if (e.Numero() == erroPadrao_ && erroPadrao_ != jet::SintaxeExpressao) FalharExpressao(inicio);
      throw;
    }
  }
  // Precedence runs from loosest to tightest: IMP, EQV, XOR, OR, AND, NOT, comparison, &, + and -,
  // MOD, \, * and /, sign, then ^. Each binary level loops, so equal operators group to the left:
  // a - b - c is (a - b) - c.
  PExpr Imp() {
    auto e = Eqv();
    while (Aceitar("IMP")) e = Binario("IMP", std::move(e), Eqv());
    return e;
  }
  PExpr Eqv() {
    auto e = Xor();
    while (Aceitar("EQV")) e = Binario("EQV", std::move(e), Xor());
    return e;
  }
  PExpr Xor() {
    auto e = Ou();
    while (Aceitar("XOR")) e = Binario("XOR", std::move(e), Ou());
    return e;
  }
  PExpr Ou() {
    auto e = E();
    while (Aceitar("OR")) e = Binario("OR", std::move(e), E());
    return e;
  }
  PExpr E() {
    auto e = Nao();
    while (Aceitar("AND")) e = Binario("AND", std::move(e), Nao());
    return e;
  }
  // NOT covers a whole comparison, so NOT a = b is NOT (a = b). Stacked NOTs recurse and count
  // toward the nesting bound.
  PExpr Nao() {
    Profundidade prof(profundidade_);
    const size_t p = Atual().posicao;
    if (Aceitar("NOT")) {
      auto e = Novo(Expr::Tipo::Unario, p);
      e->texto = "NOT";
      e->filhos.push_back(Nao());
      return e;
    }
    return Comparacao();
  }
  PExpr Comparacao() {
    auto e = Concatenacao();
    // Only one comparison is taken per operand. In a = b = c the second = is left over and fails
    // later as stray text. != is stored as <>.
    static constexpr std::string_view kOps[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
    for (auto op : kOps) {
      if (Atual().EhSimbolo(op)) {
        Avancar();
        return Binario(op == "!=" ? "<>" : std::string(op), std::move(e), Concatenacao());
      }
    }
    // A NOT here can only prefix LIKE, BETWEEN or IN; "a NOT = b" and "a NOT IS NULL" both fail
    // with SintaxeExpressao below.
    const bool negado = Aceitar("NOT");
    if (Aceitar("LIKE")) {
      auto c = Novo(Expr::Tipo::Como, e->posicao);
      c->negado = negado;
      c->filhos.push_back(std::move(e));
      c->filhos.push_back(Concatenacao());
      return c;
    }
    // The bounds are parsed at the concatenation level, so the AND between them is not read as a
    // logical AND.
    if (Aceitar("BETWEEN")) {
      auto c = Novo(Expr::Tipo::Entre, e->posicao);
      c->negado = negado;
      c->filhos.push_back(std::move(e));
      c->filhos.push_back(Concatenacao());
      Exigir("AND");
      c->filhos.push_back(Concatenacao());
      return c;
    }
    if (Aceitar("IN")) {
      // IN takes either a subquery or a non-empty list of expressions; the tested value is always
      // the first child.
      ExigirSimbolo("(");
      if (Atual().Eh("SELECT")) {
        auto c = Novo(Expr::Tipo::EmSelect, e->posicao);
        c->negado = negado;
        c->filhos.push_back(std::move(e));
        c->sub = SelectComUnioes();
        ExigirSimbolo(")");
        return c;
      }
      auto c = Novo(Expr::Tipo::Em, e->posicao);
      c->negado = negado;
      c->filhos.push_back(std::move(e));
      do {
        c->filhos.push_back(Expressao());
      } while (AceitarSimbolo(","));
      ExigirSimbolo(")");
      return c;
    }
    if (negado) Falhar(jet::SintaxeExpressao);
    // The NOT of IS NOT NULL is read here, after IS, so it never reaches the negado path above.
    if (Aceitar("IS")) {
      auto c = Novo(Expr::Tipo::EhNulo, e->posicao);
      c->negado = Aceitar("NOT");
      Exigir("NULL");
      c->filhos.push_back(std::move(e));
      return c;
    }
    return e;
  }
  PExpr Concatenacao() {
    auto e = Aditiva();
    while (AceitarSimbolo("&")) e = Binario("&", std::move(e), Aditiva());
    return e;
  }
  PExpr Aditiva() {
    auto e = Modulo();
    for (;;) {
      if (AceitarSimbolo("+")) e = Binario("+", std::move(e), Modulo());
      else if (AceitarSimbolo("-")) e = Binario("-", std::move(e), Modulo());
      else return e;
    }
  }
  PExpr Modulo() {
    auto e = DivisaoInteira();
    while (Aceitar("MOD")) e = Binario("MOD", std::move(e), DivisaoInteira());
    return e;
  }
  PExpr DivisaoInteira() {
    auto e = Multiplicativa();
    while (AceitarSimbolo("\\")) e = Binario("\\", std::move(e), Multiplicativa());
    return e;
  }
  PExpr Multiplicativa() {
    auto e = Unaria();
    for (;;) {
      if (AceitarSimbolo("*")) e = Binario("*", std::move(e), Unaria());
      else if (AceitarSimbolo("/")) e = Binario("/", std::move(e), Unaria());
      else return e;
    }
  }
  // The sign binds looser than ^, so -2^2 is -(2^2). ^ loops to the left, so 2^3^2 is (2^3)^2. The
  // exponent is a Primaria, so 2^-1 fails at the '-'.
  PExpr Unaria() {
    Profundidade prof(profundidade_);
    const size_t p = Atual().posicao;
    if (Atual().EhSimbolo("-") || Atual().EhSimbolo("+")) {
      auto e = Novo(Expr::Tipo::Unario, p);
      e->texto = Atual().texto;
      Avancar();
      e->filhos.push_back(Unaria());
      return e;
    }
    auto e = Primaria();
    while (AceitarSimbolo("^")) e = Binario("^", std::move(e), Primaria());
    return e;
  }

  PExpr Primaria() {
    Profundidade prof(profundidade_);
    const Token& t = Atual();
    const size_t p = t.posicao;
    // Each literal consumes one token. A Data token is converted right here, so an unreadable
    // #date# fails at its own position.
    switch (t.tipo) {
      case TipoToken::Numero: {
        auto e = Novo(Expr::Tipo::Numero, p);
        e->texto = t.texto;
        Avancar();
        return e;
      }
      case TipoToken::Texto: {
        auto e = Novo(Expr::Tipo::Texto, p);
        e->texto = t.texto;
        Avancar();
        return e;
      }
      case TipoToken::Data: {
        auto e = Novo(Expr::Tipo::Data, p);
        if (!LerDataJet(t.texto, e->numero)) FalharExpressao(p);
        Avancar();
        return e;
      }
      case TipoToken::Simbolo:
        // The only symbol that can start an operand is '(', which opens either a scalar subquery
        // or a parenthesised expression.
        if (t.texto == "(") {
          Avancar();
          if (Atual().Eh("SELECT")) {
            auto e = Novo(Expr::Tipo::Subconsulta, p);
            e->sub = SelectComUnioes();
            ExigirSimbolo(")");
            return e;
          }
          auto e = Expressao();
          if (!AceitarSimbolo(")")) FalharExpressao(p);
          return e;
        }
        FalharExpressao(p);
      // Externo and Fim can never start an operand.
      case TipoToken::Externo:
      case TipoToken::Fim:
        FalharExpressao(p);
      case TipoToken::Nome:
      case TipoToken::NomeColchetes:
        break;
    }
    if (t.tipo == TipoToken::Nome) {
      if (t.Eh("NULL")) {
        Avancar();
        return Novo(Expr::Tipo::Nulo, p);
      }
      if (t.Eh("TRUE") || t.Eh("YES") || t.Eh("FALSE") || t.Eh("NO")) {
        auto e = Novo(Expr::Tipo::Booleano, p);
        // Truth values are stored as Jet's -1 and 0.
        e->numero = (t.Eh("TRUE") || t.Eh("YES")) ? -1 : 0;
        Avancar();
        return e;
      }
      if (t.Eh("EXISTS")) {
        Avancar();
        ExigirSimbolo("(");
        auto e = Novo(Expr::Tipo::Existe, p);
        e->sub = SelectComUnioes();
        ExigirSimbolo(")");
        return e;
      }
      // A bare word followed by '(' is a function call. LEFT, RIGHT and ASC are reserved but are
      // also function names, so they are let through here. A bracketed name never reaches this
      // branch and is read as a column.
      if (Espiar(1).EhSimbolo("(") && (!EhPalavraReservada(t) || t.Eh("LEFT") || t.Eh("RIGHT") || t.Eh("ASC"))) {
        auto e = Novo(Expr::Tipo::Funcao, p);
        e->texto = t.texto;
        Avancar();
        Avancar();
        // An empty argument list, as in NOW(), leaves filhos empty; (*) sets estrela instead.
        if (AceitarSimbolo(")")) return e;
        if (AceitarSimbolo("*")) {
          e->estrela = true;
          ExigirSimbolo(")");
          return e;
        }
        if (Aceitar("DISTINCT")) e->distinto = true;
        do {
          e->filhos.push_back(Expressao());
        } while (AceitarSimbolo(","));
        if (!AceitarSimbolo(")")) FalharExpressao(p);
        return e;
      }
      // Any other reserved word cannot be a column.
      if (EhPalavraReservada(t)) FalharExpressao(p);
    }
    // A column reference has up to three names joined by . or !, such as t!c or x.t.c; the tree
    // does not tell the two separators apart. A trailing .* ends the chain as "*", and a fourth
    // name fails.
    auto e = Novo(Expr::Tipo::Coluna, p);
    e->nomes.push_back(t.texto);
    Avancar();
    while (Atual().EhSimbolo(".") || Atual().EhSimbolo("!")) {
      Avancar();
      if (AceitarSimbolo("*")) {
        e->nomes.push_back("*");
        break;
      }
      if (!EhNome(Atual())) FalharExpressao(p);
      e->nomes.push_back(Atual().texto);
      Avancar();
    }
    if (e->nomes.size() > 3) FalharExpressao(p);
    return e;
  }

  // ---- INSERT / UPDATE / DELETE
  void Alvo(Instrucao& r) {
    if (Atual().tipo == TipoToken::Externo) {
      r.temExterno = true;
      r.externo = Atual().texto;
      Avancar();
      ExigirSimbolo(".");
    }
    r.tabela = Nome();
  }

  void Insert(Instrucao& r) {
    r.tipo = Instrucao::Tipo::Insert;
    Exigir("INSERT");
    Exigir("INTO");
    Alvo(r);
    if (AceitarSimbolo("(")) {
      do {
        std::string c = Nome();
        while (AceitarSimbolo(".")) c = Nome();  // t.c: the table is the target
        r.colunas.push_back(std::move(c));
      } while (AceitarSimbolo(","));
      ExigirSimbolo(")");
    }
    // VALUES takes exactly one row, stored as the only entry of valores.
    if (Aceitar("VALUES")) {
      ExigirSimbolo("(");
      std::vector<PExpr> linha;
      do {
        linha.push_back(Expressao());
      } while (AceitarSimbolo(","));
      ExigirSimbolo(")");
      r.valores.push_back(std::move(linha));
    } else if (Atual().Eh("SELECT") || Atual().EhSimbolo("(")) {
      r.select = SelectComUnioes();
    } else {
      Falhar();
    }
  }

  void Update(Instrucao& r) {
    r.tipo = Instrucao::Tipo::Update;
    Exigir("UPDATE");
    // With an Externo prefix only a plain table is allowed. Otherwise the target is parsed as a
    // FROM source, which admits UPDATE a INNER JOIN b ON ... SET.
    if (Atual().tipo == TipoToken::Externo) {
      Alvo(r);
    } else {
      r.alvo = FonteJuncao();
      // A plain table without an alias keeps only its name and drops alvo, so alvo stays set only
      // for aliased tables and joins.
      if (r.alvo->tipo == Fonte::Tipo::Tabela) {
        r.tabela = r.alvo->nome;
        if (r.alvo->alias.empty()) r.alvo.reset();
      }
    }
    Exigir("SET");
    do {
      // Each SET target must start with a name and parse as a column reference, so t.c is allowed.
      // A name followed by '(' parses as a function and fails with the UPDATE error.
      if (!EhNome(Atual())) Falhar();
      auto coluna = Primaria();
      if (coluna->tipo != Expr::Tipo::Coluna) Falhar();
      ExigirSimbolo("=");
      r.atribuicoes.emplace_back(std::move(coluna), Expressao());
    } while (AceitarSimbolo(","));
    if (Aceitar("WHERE")) r.onde = Expressao();
  }

  void Delete(Instrucao& r) {
    r.tipo = Instrucao::Tipo::Delete;
    Exigir("DELETE");
    // Jet's DELETE * FROM t, DELETE t.* FROM t and DELETE t FROM t are accepted; whatever comes
    // before FROM is read and dropped.
    if (!Atual().Eh("FROM")) {
      if (AceitarSimbolo("*")) {
      } else {
        Nome();
        if (AceitarSimbolo(".")) ExigirSimbolo("*");
      }
    }
    Exigir("FROM");
    Alvo(r);
    // An alias after the table, with or without AS, is read and discarded.
    if (Aceitar("AS") || (EhNome(Atual()))) Nome();
    if (Aceitar("WHERE")) r.onde = Expressao();
  }

  // ---- DDL
  void Create(Instrucao& r) {
    Exigir("CREATE");
    if (Aceitar("TABLE")) {
      erroPadrao_ = jet::SintaxeCreateTable;
      r.tipo = Instrucao::Tipo::CriarTabela;
      r.tabela = Nome();
      ExigirSimbolo("(");
      // Column definitions and CONSTRAINT clauses may be mixed in any order, separated by commas.
      do {
        if (Atual().Eh("CONSTRAINT")) {
          r.restricoes.push_back(RestricaoTabela());
        } else {
          r.campos.push_back(Campo());
        }
      } while (AceitarSimbolo(","));
      ExigirSimbolo(")");
      return;
    }
    // Any word other than TABLE after CREATE is treated as an index, so CREATE VIEW fails at INDEX
    // with SintaxeCreateIndex.
    erroPadrao_ = jet::SintaxeCreateIndex;
    r.tipo = Instrucao::Tipo::CriarIndice;
    if (Aceitar("UNIQUE")) r.unico = true;
    Exigir("INDEX");
    r.indice = Nome();
    Exigir("ON");
    r.tabela = Nome();
    ExigirSimbolo("(");
    do {
      std::string c = Nome();
      bool desc = false;
      if (Aceitar("DESC")) desc = true;
      else Aceitar("ASC");
      r.camposIndice.emplace_back(std::move(c), desc);
    } while (AceitarSimbolo(","));
    ExigirSimbolo(")");
    // WITH options are read until ';' or the end, with no commas between them, as in WITH PRIMARY
    // DISALLOW NULL. IGNORE NULL is accepted and sets no flag.
    if (Aceitar("WITH")) {
      do {
        if (Aceitar("PRIMARY")) {
          r.primario = true;
        } else if (Aceitar("DISALLOW")) {
          Exigir("NULL");
          r.semNulos = true;
        } else if (Aceitar("IGNORE")) {
          Exigir("NULL");
        } else {
          Falhar();
        }
      } while (!Atual().EhSimbolo(";") && Atual().tipo != TipoToken::Fim);
    }
  }

  Restricao RestricaoTabela() {
    // Switches the default error to SintaxeConstraint while the clause is parsed, and puts the
    // previous default back before returning.
    const long anterior = erroPadrao_;
    erroPadrao_ = jet::SintaxeConstraint;
    Exigir("CONSTRAINT");
    Restricao c;
    c.nome = Nome();
    if (Aceitar("PRIMARY")) {
      Exigir("KEY");
      c.primaria = true;
    } else {
      Exigir("UNIQUE");
    }
    ExigirSimbolo("(");
    do {
      c.campos.push_back(Nome());
    } while (AceitarSimbolo(","));
    ExigirSimbolo(")");
    erroPadrao_ = anterior;
    return c;
  }

  DefCampo Campo() {
    const long anterior = erroPadrao_;
    erroPadrao_ = jet::SintaxeCampo;
    DefCampo c;
    c.nome = Nome();
    // The type must be a bare word, so a bracketed type name fails; it is stored upper-cased.
    if (Atual().tipo != TipoToken::Nome) Falhar();
    c.tipo = Maiusculas(Atual().texto);
    Avancar();
    if (AceitarSimbolo("(")) {
      if (Atual().tipo != TipoToken::Numero) Falhar();
      c.tamanho = std::strtol(Atual().texto.c_str(), nullptr, 10);
      if (c.tamanho < 0 || c.tamanho > 1000000) c.tamanho = 1000000;  // refused by the type mapping
      Avancar();
      if (AceitarSimbolo(",")) {  // COUNTER(seed, step), DECIMAL(p, s)
        if (Atual().tipo != TipoToken::Numero) Falhar();
        Avancar();
      }
      ExigirSimbolo(")");
    }
    // Attributes may come in any order and may repeat, and a bare NULL is accepted with no effect.
    // CONSTRAINT takes a name and then one of PRIMARY KEY, UNIQUE or NOT NULL.
    for (;;) {
      if (Aceitar("NOT")) {
        Exigir("NULL");
        c.naoNulo = true;
      } else if (Aceitar("NULL")) {
      } else if (Aceitar("PRIMARY")) {
        Exigir("KEY");
        c.chavePrimaria = true;
      } else if (Aceitar("UNIQUE")) {
        c.unico = true;
      } else if (Aceitar("CONSTRAINT")) {
        c.restricao = Nome();
        if (Aceitar("PRIMARY")) {
          Exigir("KEY");
          c.chavePrimaria = true;
        } else if (Aceitar("UNIQUE")) {
          c.unico = true;
        } else if (Aceitar("NOT")) {
          Exigir("NULL");
          c.naoNulo = true;
        } else {
          Falhar(jet::SintaxeConstraint);
        }
      } else {
        break;
      }
    }
    erroPadrao_ = anterior;
    return c;
  }

  void Drop(Instrucao& r) {
    Exigir("DROP");
    if (Aceitar("TABLE")) {
      r.tipo = Instrucao::Tipo::ExcluirTabela;
      r.tabela = Nome();
      return;
    }
    // DROP INDEX needs the table name after ON.
    Exigir("INDEX");
    r.tipo = Instrucao::Tipo::ExcluirIndice;
    r.indice = Nome();
    Exigir("ON");
    r.tabela = Nome();
  }

  void Alter(Instrucao& r) {
    Exigir("ALTER");
    Exigir("TABLE");
    r.tabela = Nome();
    // ADD CONSTRAINT adds a table constraint; otherwise an optional COLUMN keyword precedes a full
    // field definition.
    if (Aceitar("ADD")) {
      if (Atual().Eh("CONSTRAINT")) {
        r.tipo = Instrucao::Tipo::IncluirRestricao;
        r.restricoes.push_back(RestricaoTabela());
        return;
      }
      Aceitar("COLUMN");
      r.tipo = Instrucao::Tipo::IncluirColuna;
      r.campos.push_back(Campo());
      return;
    }
    // DROP CONSTRAINT stores the constraint's name in indice. DROP COLUMN stores a DefCampo that
    // holds only the name.
    if (Aceitar("DROP")) {
      if (Aceitar("CONSTRAINT")) {
        r.tipo = Instrucao::Tipo::ExcluirRestricao;
        r.indice = Nome();
        return;
      }
      Aceitar("COLUMN");
      r.tipo = Instrucao::Tipo::ExcluirColuna;
      DefCampo c;
      c.nome = Nome();
      r.campos.push_back(std::move(c));
      return;
    }
    if (Aceitar("ALTER")) {
      Aceitar("COLUMN");
      r.tipo = Instrucao::Tipo::AlterarColuna;
      r.campos.push_back(Campo());
      return;
    }
    Falhar();
  }

  // Only views the caller's text, so that text must outlive the parser.
  std::string_view sql_;
  std::vector<Token> tokens_;
  // Index into tokens_; it never goes past the last token.
  size_t pos_ = 0;
  // Shared by every Profundidade guard.
  int profundidade_ = 0;
  int tabelas_ = 0;
  // The error that Falhar throws. It starts as SintaxeExpressao and is replaced by Instrucao_ and
  // the DDL routines.
  long erroPadrao_ = jet::SintaxeExpressao;
};

// Reads at most maxDigitos decimal digits at i into v and advances i. With a limit of 4, "2024-"
// gives 2024 and stops before the '-'. Returns false when there is no digit at i.
bool LerInteiro(std::string_view s, size_t& i, int& v, int maxDigitos) {
  const size_t inicio = i;
  v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - inicio < static_cast<size_t>(maxDigitos))
    v = v * 10 + (s[i++] - '0');
  return i > inicio;
}

// Skips spaces only; tabs are not skipped.
void PularBrancos(std::string_view s, size_t& i) {
  while (i < s.size() && s[i] == ' ') ++i;
}

}  // namespace

// Reads an optional date part and an optional time part, and at least one of them must be present.
// Without a date the day stays 1899-12-30, the OLE date zero, so a time alone yields just a
// fraction of a day.
bool LerDataJet(std::string_view texto, double& saida) {
  size_t i = 0;
  PularBrancos(texto, i);
  int a = 0, b = 0, c = 0;
  bool temData = false;
  int ano = 1899, mes = 12, dia = 30;
  const size_t inicio = i;
  // A leading number is a date only when / or - follows it. Otherwise i goes back, so that in
  // "10:30" the number is read as the hour.
  if (LerInteiro(texto, i, a, 4)) {
    if (i < texto.size() && (texto[i] == '/' || texto[i] == '-')) {
      const char sep = texto[i++];
      if (!LerInteiro(texto, i, b, 2)) return false;
      // The second separator must equal the first, so 1/2-2000 fails.
      if (i < texto.size() && texto[i] == sep) {
        ++i;
        if (!LerInteiro(texto, i, c, 4)) return false;
      } else {
        return false;
      }
      temData = true;
      // The year comes first only when the date spans at least 8 characters and the first number
      // is at least 100, so 2024-03-05 is read as year, month, day. In 3/5/24 the parts are month
      // 3 and day 5, and the year 24 becomes 2024. Years below 30 get 2000 added and 30 to 99 get
      // 1900.
      if (i - inicio >= 8 && a >= 100) {  // year-month-day
        ano = a;
        mes = b;
        dia = c;
      } else {  // month/day/year
        mes = a;
        dia = b;
        ano = c;
        if (ano < 30) ano += 2000;
        else if (ano < 100) ano += 1900;
      }
      PularBrancos(texto, i);
    } else {
      i = inicio;
    }
  }
  int hora = 0, minuto = 0, segundo = 0;
  bool temHora = false;
  // Whatever remains must be a time: hours and minutes are required, seconds are optional. AM, PM,
  // A or P may follow, with trailing spaces allowed; 12:15 AM gives hour 0 and 1:00 PM gives 13.
  if (i < texto.size()) {
    if (!LerInteiro(texto, i, hora, 2)) return false;
    if (i >= texto.size() || texto[i] != ':') return false;
    ++i;
    if (!LerInteiro(texto, i, minuto, 2)) return false;
    if (i < texto.size() && texto[i] == ':') {
      ++i;
      if (!LerInteiro(texto, i, segundo, 2)) return false;
    }
    PularBrancos(texto, i);
    if (i < texto.size()) {
      std::string resto = Maiusculas(texto.substr(i));
      while (!resto.empty() && resto.back() == ' ') resto.pop_back();
      if (resto == "PM" || resto == "P") {
        if (hora < 12) hora += 12;
      } else if (resto == "AM" || resto == "A") {
        if (hora == 12) hora = 0;
      } else {
        return false;
      }
    }
    temHora = true;
  }
  if (!temData && !temHora) return false;
  // These are range checks only; whether the day exists in its month is checked after the date is
  // built.
  if (mes < 1 || mes > 12 || dia < 1 || dia > 31 || hora > 23 || minuto > 59 || segundo > 59) return false;
  try {
    const plataforma::Data d = plataforma::MontarData({ano, mes, dia, hora, minuto, segundo});
    if (plataforma::Day(d) != dia) return false;  // 31 April would roll into May
    saida = d.valor;
    return true;
  } catch (const plataforma::ErroNumerado&) {
    return false;
  }
}

Instrucao Analisar(std::string_view sql) {
  // Rejects text over kTamanhoMaximo before any tokenizing.
  if (sql.size() > kTamanhoMaximo) throw ErroJet(jet::ConsultaComplexa);
  Analisador a(sql);
  return a.Instrucao_();
}

}  // namespace motor::sql
