/*
 * Translates a parsed Jet statement into SQLite SQL text, rewriting Jet semantics into SQLite
 * expressions and jet_* helper functions. Instrucao dispatches on the statement kind: Select and
 * Nucleo write queries, Fonte writes FROM sources, and Emitir walks expression trees. The
 * condicao_ flag, set through Valor and Condicao, makes truth values come out as Jet's -1/0 or as
 * bare SQLite conditions. Tipo infers expression types lazily and caches them by node address in
 * tipos_, resolving column names through the scope stack escopos_ that Escopo pushes and pops.
 * nivel_ tracks query nesting, so that only the statement's own SELECT records tabelaUnica_ and
 * tiposCalculados_.
 */
#include "db/motor/sql/Emissor.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "db/motor/ErrosJet.h"
#include "db/motor/TextoSql.h"
#include "db/motor/recordset/RecordsetImpl.h"
#include "db/motor/sql/Analisador.h"

namespace motor::sql {

using interno::Apostrofos;
using interno::Aspas;
using interno::TextoDouble;

// Passes a FalhaOdbc error together with the detail text to RegistrarFalha and throws what that
// returns.
void FalharOdbc(const std::string& detalhe) {
  throw RegistrarFalha(ErroJet(jet::FalhaOdbc), {{jet::FalhaOdbc, detalhe}});
}

namespace {

using interno::Maiusculas;

// Jet's @@IDENTITY: the counter of the last row this connection's statements and
// recordsets added (the engine's own catalogue rows do not count).
bool EhIdentidade(const Expr& e) {
  // Matches only an unqualified name equal to @@IDENTITY exactly as written, since the comparison
  // is case-sensitive.
  return e.tipo == Expr::Tipo::Coluna && e.nomes.size() == 1 && e.nomes[0] == "@@IDENTITY";
}

// Decides which operands make a comparison case-insensitive: text literals and & concatenations.
// Columns holding text do not count.
bool EhTextual(const Expr& e) {
  if (e.tipo == Expr::Tipo::Texto) return true;
  if (e.tipo == Expr::Tipo::Binario && e.texto == "&") return true;
  return false;
}

// Number literals include date literals and negated literals, such as -5 or -#1/1/2000#.
bool EhNumeroLiteral(const Expr& e) {
  return e.tipo == Expr::Tipo::Numero || e.tipo == Expr::Tipo::Data ||
         (e.tipo == Expr::Tipo::Unario && e.texto == "-" && EhNumeroLiteral(*e.filhos[0]));
}

// A value computed by a function or by "&" carries no type for SQLite, which then
// compares a text holding "4" as greater than any number; Jet compares it as a number.
bool EhTextoCalculado(const Expr& e) {
  return e.tipo == Expr::Tipo::Funcao || e.tipo == Expr::Tipo::Subconsulta ||
         (e.tipo == Expr::Tipo::Binario && e.texto == "&");
}

struct DefFuncao {
  const char* jet;
  const char* sqlite;
  int minimo, maximo;  // -1: any number
};

// Jet functions and the name they have in SQLite.
constexpr DefFuncao kFuncoes[] = {
    {"COUNT", "count", 0, 1},        {"SUM", "sum", 1, 1},
    {"AVG", "avg", 1, 1},            {"MIN", "min", 1, 1},
    {"MAX", "max", 1, 1},            {"FIRST", "jet_first", 1, 1},
    {"LAST", "jet_last", 1, 1},      {"CDBL", "jet_cdbl", 1, 1},
    {"CVDATE", "jet_cdate", 1, 1},   {"CDATE", "jet_cdate", 1, 1},
    {"CLNG", "jet_clng", 1, 1},      {"CINT", "jet_cint", 1, 1},
    {"CSTR", "jet_cstr", 1, 1},      {"CCUR", "jet_ccur", 1, 1},
    {"CBOOL", "jet_cbool", 1, 1},    {"CSNG", "jet_cdbl", 1, 1},
    {"CBYTE", "jet_cbyte", 1, 1},    {"CVAR", "jet_cvar", 1, 1},
    {"FORMAT", "jet_format", 1, 2},  {"MID", "jet_mid", 2, 3},
    {"LEFT", "jet_left", 2, 2},      {"RIGHT", "jet_right", 2, 2},
    {"LEN", "jet_len", 1, 1},        {"INSTR", "jet_instr", 2, 4},
    {"UCASE", "jet_ucase", 1, 1},    {"LCASE", "jet_lcase", 1, 1},
    {"TRIM", "jet_trim", 1, 1},      {"LTRIM", "jet_ltrim", 1, 1},
    {"RTRIM", "jet_rtrim", 1, 1},    {"VAL", "jet_val", 1, 1},
    {"INT", "jet_int", 1, 1},        {"FIX", "jet_fix", 1, 1},
    {"ASC", "jet_asc", 1, 1},        {"CHR", "jet_chr", 1, 1},
    {"SPACE", "jet_space", 1, 1},    {"STRING", "jet_string", 2, 2},
    {"REPLACE", "jet_replace", 3, 3}, {"STR", "jet_str", 1, 1},
    {"ABS", "jet_abs", 1, 1},        {"SGN", "jet_sgn", 1, 1},
    {"SQR", "jet_sqr", 1, 1},        {"ROUND", "jet_round", 1, 2},
    {"NOW", "jet_now", 0, 0},        {"DATE", "jet_date", 0, 0},
    {"TIME", "jet_time", 0, 0},      {"YEAR", "jet_year", 1, 1},
    {"MONTH", "jet_month", 1, 1},    {"DAY", "jet_day", 1, 1},
    {"HOUR", "jet_hour", 1, 1},      {"MINUTE", "jet_minute", 1, 1},
    {"SECOND", "jet_second", 1, 1},  {"WEEKDAY", "jet_weekday", 1, 2},
    {"DATESERIAL", "jet_dateserial", 3, 3}, {"TIMESERIAL", "jet_timeserial", 3, 3},
    {"DATEVALUE", "jet_datevalue", 1, 1},   {"DATEDIFF", "jet_datediff", 3, 5},
    {"DATEADD", "jet_dateadd", 3, 3},       {"DATEPART", "jet_datepart", 2, 4},
    {"ISDATE", "jet_isdate", 1, 1},         {"ISNUMERIC", "jet_isnumeric", 1, 1},
    {"CHOOSE", "jet_choose", 2, -1},          {"TIMEVALUE", "jet_timevalue", 1, 1},
};

// What a Jet function gives, when it does not depend on its arguments.
struct RetornoFuncao {
  // The upper-case Jet name, compared with the upper-cased name of the call.
  const char* jet;
  TipoExpr tipo;
};
// TipoFuncao checks this table first. A function absent from it takes its type from its arguments,
// or is unknown.
constexpr RetornoFuncao kRetornos[] = {
    {"ISNULL", TipoExpr::Booleano},    {"ISDATE", TipoExpr::Booleano},    {"ISNUMERIC", TipoExpr::Booleano},
    {"CBOOL", TipoExpr::Booleano},     {"CCUR", TipoExpr::Moeda},         {"CDATE", TipoExpr::Data},
    {"CVDATE", TipoExpr::Data},        {"NOW", TipoExpr::Data},           {"DATE", TipoExpr::Data},
    {"TIME", TipoExpr::Data},          {"DATEADD", TipoExpr::Data},       {"DATESERIAL", TipoExpr::Data},
    {"TIMESERIAL", TipoExpr::Data},    {"DATEVALUE", TipoExpr::Data},     {"TIMEVALUE", TipoExpr::Data},
    {"CDBL", TipoExpr::Duplo},         {"CSNG", TipoExpr::Duplo},         {"VAL", TipoExpr::Duplo},
    {"SQR", TipoExpr::Duplo},          {"CLNG", TipoExpr::Inteiro},       {"CINT", TipoExpr::Inteiro},
    {"CBYTE", TipoExpr::Inteiro},      {"LEN", TipoExpr::Inteiro},        {"INSTR", TipoExpr::Inteiro},
    {"ASC", TipoExpr::Inteiro},        {"YEAR", TipoExpr::Inteiro},       {"MONTH", TipoExpr::Inteiro},
    {"DAY", TipoExpr::Inteiro},        {"HOUR", TipoExpr::Inteiro},       {"MINUTE", TipoExpr::Inteiro},
    {"SECOND", TipoExpr::Inteiro},     {"WEEKDAY", TipoExpr::Inteiro},    {"DATEDIFF", TipoExpr::Inteiro},
    {"DATEPART", TipoExpr::Inteiro},   {"SGN", TipoExpr::Inteiro},        {"COUNT", TipoExpr::Inteiro},
    {"CSTR", TipoExpr::Texto},         {"FORMAT", TipoExpr::Texto},       {"MID", TipoExpr::Texto},
    {"LEFT", TipoExpr::Texto},         {"RIGHT", TipoExpr::Texto},        {"UCASE", TipoExpr::Texto},
    {"LCASE", TipoExpr::Texto},        {"TRIM", TipoExpr::Texto},         {"LTRIM", TipoExpr::Texto},
    {"RTRIM", TipoExpr::Texto},        {"CHR", TipoExpr::Texto},          {"SPACE", TipoExpr::Texto},
    {"STRING", TipoExpr::Texto},       {"REPLACE", TipoExpr::Texto},      {"STR", TipoExpr::Texto},
};

// Functions whose SQLite side hands back dates, Currency and truth values as such; any
// other typed value is marked for the function that receives it.
bool DaOProprioTipo(const std::string& nome) {
  for (const char* n : {"ISDATE", "ISNUMERIC", "CBOOL", "CCUR", "CDATE", "CVDATE", "NOW", "DATE", "TIME", "DATEADD",
                        "DATESERIAL", "TIMESERIAL", "DATEVALUE", "TIMEVALUE"})
    if (nome == n) return true;
  return false;
}

// Truth values count as numeric, because Jet's True is -1.
bool EhNumerico(TipoExpr t) {
  return t == TipoExpr::Booleano || t == TipoExpr::Inteiro || t == TipoExpr::Moeda || t == TipoExpr::Duplo;
}

// +, - and * as Jet types them: a Double makes a Double; Currency with Currency, whole
// numbers or truth values stays Currency; whole numbers stay whole.
TipoExpr TipoAritmetico(TipoExpr a, TipoExpr b) {
  // Text with Long gives Desconhecido, Long with Currency gives Currency, Currency with Double
  // gives Double, and Boolean with Long gives Long.
  if (!EhNumerico(a) || !EhNumerico(b)) return TipoExpr::Desconhecido;
  if (a == TipoExpr::Duplo || b == TipoExpr::Duplo) return TipoExpr::Duplo;
  if (a == TipoExpr::Moeda || b == TipoExpr::Moeda) return TipoExpr::Moeda;
  return TipoExpr::Inteiro;
}

// The type of a value that is one of two (IIF's branches, NZ's value and replacement);
// a Null branch takes the other's type.
TipoExpr TipoDeUmDeDois(const Expr& a, TipoExpr ta, const Expr& b, TipoExpr tb) {
  // IIF(c, Null, 2.5) gives Double, but IIF(c, 1, 2.5) pairs Long with Double and gives
  // Desconhecido.
  if (a.tipo == Expr::Tipo::Nulo) return tb;
  if (b.tipo == Expr::Tipo::Nulo || ta == tb) return ta;
  if ((ta == TipoExpr::Moeda && tb == TipoExpr::Inteiro) || (ta == TipoExpr::Inteiro && tb == TipoExpr::Moeda))
    return TipoExpr::Moeda;
  return TipoExpr::Desconhecido;
}

// Fields not known to the catalogue, and types outside this list, give Desconhecido.
TipoExpr TipoDoCampo(const interno::InfoCampo& c) {
  if (!c.conhecido) return TipoExpr::Desconhecido;
  switch (c.tipo) {
    case TipoCampo::Boolean: return TipoExpr::Booleano;
    case TipoCampo::Byte:
    case TipoCampo::Integer:
    case TipoCampo::Long: return TipoExpr::Inteiro;
    case TipoCampo::Currency: return TipoExpr::Moeda;
    case TipoCampo::Single:
    case TipoCampo::Double: return TipoExpr::Duplo;
    case TipoCampo::Date: return TipoExpr::Data;
    case TipoCampo::Text:
    case TipoCampo::Memo: return TipoExpr::Texto;
    default: return TipoExpr::Desconhecido;
  }
}

// The characters a sized text field holds; 0 for any other field.
long TamanhoDoTexto(const interno::InfoCampo* campo) {
  if (!campo || !campo->conhecido || campo->tipo != TipoCampo::Text) return 0;
  return campo->tamanho;
}

// The mark a typed value carries into a function (see jet_tipado), or 0.
char MarcaDoTipo(TipoExpr t) {
  switch (t) {
    case TipoExpr::Booleano: return 'B';
    case TipoExpr::Moeda: return 'C';
    case TipoExpr::Data: return 'D';
    default: return 0;
  }
}

}  // namespace

// Scope guard for name lookup. It pushes the tables of a SELECT's FROM, or a given list, onto
// escopos_ and pops them on destruction, so lookups made while it lives see those tables first.
// Copying is disabled because a copy would pop a second time.
class Emissor::Escopo {
 public:
  Escopo(Emissor& e, const sql::Select& s) : e_(e) {
    std::vector<TabelaEscopo> tabelas;
    for (const auto& f : s.de) e_.ColetarTabelas(*f, tabelas);
    e_.escopos_.push_back(std::move(tabelas));
  }
  Escopo(Emissor& e, std::vector<TabelaEscopo> tabelas) : e_(e) { e_.escopos_.push_back(std::move(tabelas)); }
  ~Escopo() { e_.escopos_.pop_back(); }
  Escopo(const Escopo&) = delete;
  Escopo& operator=(const Escopo&) = delete;

 private:
  Emissor& e_;
};

// Flattens joins into their leaf tables and subqueries. A table is listed under its alias, or
// under its name when it has none. A subquery entry carries the Select to look into and no table
// info. A table that conexao_.Tabela does not find gets a null info and matches no column later.
void Emissor::ColetarTabelas(const sql::Fonte& f, std::vector<TabelaEscopo>& tabelas) {
  switch (f.tipo) {
    case sql::Fonte::Tipo::Tabela:
      tabelas.push_back({f.alias.empty() ? f.nome : f.alias, conexao_.Tabela(Esquema(f.temExterno, f.externo), f.nome),
                         nullptr});
      break;
    case sql::Fonte::Tipo::Subconsulta: tabelas.push_back({f.alias, nullptr, f.sub.get()}); break;
    case sql::Fonte::Tipo::Juncao:
      ColetarTabelas(*f.esquerda, tabelas);
      ColetarTabelas(*f.direita, tabelas);
      break;
  }
}

// The last name is the column. When a name stands before it, that name must equal the table's
// alias or name, ignoring case; in x.t.c only t is compared. The first match wins, and nullopt
// means nothing matched. A t.* reference is Desconhecido.
std::optional<TipoExpr> Emissor::TipoDoNome(const std::vector<std::string>& nomes) {
  if (nomes.empty() || nomes.back() == "*") return TipoExpr::Desconhecido;
  const std::string& coluna = nomes.back();
  // The innermost SELECT first: a subquery's own tables hide the outer ones.
  for (auto escopo = escopos_.rbegin(); escopo != escopos_.rend(); ++escopo) {
    for (const auto& t : *escopo) {
      if (nomes.size() >= 2 && !interno::IgualSemCaixa(t.nome, nomes[nomes.size() - 2])) continue;
      if (t.info) {
        if (const interno::InfoCampo* c = t.info->Campo(coluna)) return TipoDoCampo(*c);
      } else if (t.sub) {
        // A subquery that does not expose the column gives nullopt, and the search continues with
        // the next table.
        if (auto tipo = TipoNaSubconsulta(*t.sub, coluna)) return tipo;
      }
    }
  }
  return std::nullopt;
}

// Pushes the subquery's own tables so that its items resolve against them. An item matches by its
// alias, or by its column name when it has no alias. If nothing matches but the list had a *, the
// column is looked up through every scope, innermost first.
std::optional<TipoExpr> Emissor::TipoNaSubconsulta(const sql::Select& sub, const std::string& coluna) {
  Escopo escopo(*this, sub);
  bool estrela = false;
  for (const auto& item : sub.itens) {
    if (!item.expr || (item.expr->tipo == Expr::Tipo::Coluna && item.expr->nomes.back() == "*")) {
      estrela = true;
      continue;
    }
    const bool nomeado = !item.alias.empty() ? interno::IgualSemCaixa(item.alias, coluna)
                                             : item.expr->tipo == Expr::Tipo::Coluna &&
                                                   interno::IgualSemCaixa(item.expr->nomes.back(), coluna);
    if (nomeado) return Tipo(*item.expr);
  }
  if (estrela) return TipoDoNome({coluna});
  return std::nullopt;
}

// Memoized by node address. A cached entry is valid only while its tree is alive, which is why
// Padrao swaps the cache out around a tree it frees.
TipoExpr Emissor::Tipo(const Expr& e) {
  if (auto it = tipos_.find(&e); it != tipos_.end()) return it->second;
  const TipoExpr t = CalcularTipo(e);
  tipos_.emplace(&e, t);
  return t;
}

TipoExpr Emissor::CalcularTipo(const Expr& e) {
  switch (e.tipo) {
    case Expr::Tipo::Numero: {
      // A whole literal is a Long while it fits one, as Jet reads it; any other a Double.
      if (e.texto.find_first_of(".eE") != std::string::npos || e.texto.size() > 10 ||
          std::strtoll(e.texto.c_str(), nullptr, 10) > INT32_MAX)
        return TipoExpr::Duplo;
      return TipoExpr::Inteiro;
    }
    case Expr::Tipo::Texto: return TipoExpr::Texto;
    case Expr::Tipo::Data: return TipoExpr::Data;
    case Expr::Tipo::Booleano: return TipoExpr::Booleano;
    case Expr::Tipo::Nulo: return TipoExpr::Desconhecido;
    case Expr::Tipo::Coluna:
      if (EhIdentidade(e)) return TipoExpr::Inteiro;
      return TipoDoNome(e.nomes).value_or(TipoExpr::Desconhecido);
    case Expr::Tipo::Funcao: return TipoFuncao(e);
    case Expr::Tipo::Binario: {
      const std::string& op = e.texto;
      if (op == "&") return TipoExpr::Texto;
      if (op == "+" || op == "-") {
        // A date moved by a number of days stays a date; two dates apart are a Double.
        const TipoExpr ta = Tipo(*e.filhos[0]), tb = Tipo(*e.filhos[1]);
        // #1/1/2000# + 1 and 1 + #1/1/2000# are Dates. 1 - #1/1/2000# goes on to TipoAritmetico
        // and gives Desconhecido, because Data is not numeric.
        if ((ta == TipoExpr::Data && EhNumerico(tb)) || (op == "+" && EhNumerico(ta) && tb == TipoExpr::Data))
          return TipoExpr::Data;
        if (op == "-" && ta == TipoExpr::Data && tb == TipoExpr::Data) return TipoExpr::Duplo;
      }
      if (op == "+" || op == "-" || op == "*") return TipoAritmetico(Tipo(*e.filhos[0]), Tipo(*e.filhos[1]));
      if (op == "/" || op == "^") {
        return EhNumerico(Tipo(*e.filhos[0])) && EhNumerico(Tipo(*e.filhos[1])) ? TipoExpr::Duplo
                                                                                 : TipoExpr::Desconhecido;
      }
      // Integer division and MOD are always typed as whole numbers.
      if (op == "\\" || op == "MOD") return TipoExpr::Inteiro;
      return TipoExpr::Booleano;  // comparisons, AND, OR, XOR, EQV, IMP
    }
    case Expr::Tipo::Unario: {
      if (e.texto == "NOT") return TipoExpr::Booleano;
      const TipoExpr t = Tipo(*e.filhos[0]);
      // Negating True yields 1, a whole number, so -Boolean is typed Long.
      if (e.texto == "-" && t == TipoExpr::Booleano) return TipoExpr::Inteiro;
      return EhNumerico(t) ? t : TipoExpr::Desconhecido;
    }
    case Expr::Tipo::Entre:
    case Expr::Tipo::Em:
    case Expr::Tipo::EmSelect:
    case Expr::Tipo::Existe:
    case Expr::Tipo::EhNulo:
    case Expr::Tipo::Como: return TipoExpr::Booleano;
    // A scalar subquery takes the type of its first item, resolved with the subquery's own tables
    // in scope.
    case Expr::Tipo::Subconsulta: {
      const auto& itens = e.sub->itens;
      if (itens.empty() || !itens[0].expr) return TipoExpr::Desconhecido;
      Escopo escopo(*this, *e.sub);
      return Tipo(*itens[0].expr);
    }
  }
  return TipoExpr::Desconhecido;
}

// Fixed return types come first, then functions whose type follows their arguments. Everything
// else, unknown names included, is Desconhecido.
TipoExpr Emissor::TipoFuncao(const Expr& e) {
  const std::string nome = Maiusculas(e.texto);
  const size_t n = e.filhos.size();
  for (const auto& r : kRetornos)
    if (nome == r.jet) return r.tipo;
  if (n == 0) return TipoExpr::Desconhecido;
  const TipoExpr primeiro = Tipo(*e.filhos[0]);
  if (nome == "IIF" && n == 3) return TipoDeUmDeDois(*e.filhos[1], Tipo(*e.filhos[1]), *e.filhos[2], Tipo(*e.filhos[2]));
  if (nome == "NZ") return n == 2 ? TipoDeUmDeDois(*e.filhos[0], primeiro, *e.filhos[1], Tipo(*e.filhos[1])) : primeiro;
  if (nome == "MIN" || nome == "MAX" || nome == "FIRST" || nome == "LAST" || nome == "CVAR") return primeiro;
  // SUM of truth values counts them as whole numbers. AVG keeps Currency and is Double for
  // anything else.
  if (nome == "SUM") return primeiro == TipoExpr::Booleano ? TipoExpr::Inteiro : (EhNumerico(primeiro) ? primeiro : TipoExpr::Desconhecido);
  if (nome == "AVG") return primeiro == TipoExpr::Moeda ? TipoExpr::Moeda : TipoExpr::Duplo;
  return TipoExpr::Desconhecido;
}

// The connection's own file is schema main. An external database goes through conexao_.Anexar,
// which returns the alias it is reached under and a handle. Each distinct handle is kept once in
// usosAnexos_.
std::string Emissor::Esquema(bool temExterno, const std::string& externo) {
  if (!temExterno) return "main";
  std::shared_ptr<void> uso;
  std::string alias = conexao_.Anexar(externo, uso);
  if (std::find(usosAnexos_.begin(), usosAnexos_.end(), uso) == usosAnexos_.end()) usosAnexos_.push_back(std::move(uso));
  return alias;
}

void Emissor::VerificarTabela(const std::string& esquema, const std::string& nome) {
  // An unknown table fails with TabelaDesconhecida; a table that is not a link needs nothing more.
  const interno::InfoTabela* info = conexao_.Tabela(esquema, nome);
  if (!info) throw RegistrarFalha(ErroJet(jet::TabelaDesconhecida, {nome}));
  if (!info->vinculo) return;
  // A link of the file itself is read through its virtual table; a link inside an
  // external database file is out of reach.
  if (esquema != "main")
    FalharOdbc("A tabela vinculada '" + nome + "' de outro arquivo não pode ser lida por esta conexão.");
  conexao_.GarantirVinculo(*info);
}

// In value context, SQLite's 1/0 truth is negated into Jet's -1/0, so (a = b) becomes (-(a = b)).
// In condition context the text is kept as it is.
std::string Emissor::Logico(std::string sqlite) const {
  if (condicao_) return sqlite;
  return "(-" + sqlite + ")";
}

// Emits e in value context and restores the caller's context afterwards, so nested emissions can
// switch freely.
std::string Emissor::Valor(const Expr& e) {
  const bool antes = condicao_;
  condicao_ = false;
  std::string r = Emitir(e);
  condicao_ = antes;
  return r;
}

std::string Emissor::Condicao(const Expr& e) {
  const bool antes = condicao_;
  condicao_ = true;
  std::string r = Emitir(e);
  condicao_ = antes;
  return r;
}

std::string Emissor::Expressao(const Expr& e) { return Valor(e); }

// A Boolean column is normalised as -(x <> 0), so any nonzero stored value reads as -1 in
// arithmetic and comparisons.
std::string Emissor::Operando(const Expr& e) {
  std::string r = Valor(e);
  if (e.tipo == Expr::Tipo::Coluna && Tipo(e) == TipoExpr::Booleano) return "(-(" + r + " <> 0))";
  return r;
}

// A Currency column passed to a function becomes jet_tipado("col", 'C'). Calls listed in
// DaOProprioTipo, such as CCUR(...), and untyped values are passed unwrapped.
std::string Emissor::Argumento(const Expr& e) {
  const char marca = MarcaDoTipo(Tipo(e));
  if (marca == 0 || (e.tipo == Expr::Tipo::Funcao && DaOProprioTipo(Maiusculas(e.texto))))
    return Valor(e);
  return "jet_tipado(" + Valor(e) + ", '" + marca + "')";
}

// Every table is checked, and a link prepared, before its name is written. A table in the main
// file is written unqualified; an external one is prefixed with its attach alias.
std::string Emissor::Fonte(const sql::Fonte& f) {
  switch (f.tipo) {
    case sql::Fonte::Tipo::Tabela: {
      const std::string esquema = Esquema(f.temExterno, f.externo);
      VerificarTabela(esquema, f.nome);
      std::string r = (f.temExterno ? Aspas(esquema) + "." : std::string()) + Aspas(f.nome);
      if (!f.alias.empty()) r += " AS " + Aspas(f.alias);
      return r;
    }
    case sql::Fonte::Tipo::Subconsulta: {
      std::string r = "(" + Select(*f.sub) + ")";
      if (!f.alias.empty()) r += " AS " + Aspas(f.alias);
      return r;
    }
    case sql::Fonte::Tipo::Juncao: {
      // A join is written left to right, with its ON condition in condition context.
      std::string r = Fonte(*f.esquerda) + " " + f.juncao + " JOIN " + Fonte(*f.direita) + " ON " +
                      Condicao(*f.condicao);
      if (f.parenteses) r = "(" + r + ")";
      return r;
    }
  }
  return {};
}

// Writes one SELECT without its unions, ORDER BY or TOP. For the statement's own query
// (principal), items typed Currency, Date or Boolean are recorded in tiposCalculados_ under their
// upper-cased output names.
std::string Emissor::Nucleo(const sql::Select& s, bool principal) {
  std::string r = "SELECT ";
  if (s.distinto) r += "DISTINCT ";
  bool primeiro = true;
  for (const auto& item : s.itens) {
    if (!primeiro) r += ", ";
    primeiro = false;
    if (!item.expr) {
      r += "*";
      continue;
    }
    r += Valor(*item.expr);
    std::string nome = item.alias;
    if (!item.alias.empty()) {
      r += " AS " + Aspas(item.alias);
    } else if (item.expr->tipo != Expr::Tipo::Coluna) {
      // Unnamed non-column items are named Expr1000, Expr1001 and so on. The counter expressoes_
      // continues across every Nucleo this emitter writes.
      nome = "Expr" + std::to_string(1000 + expressoes_++);
      r += " AS " + Aspas(nome);
    } else {
      nome = item.expr->nomes.back();
    }
    if (!principal) continue;
    switch (Tipo(*item.expr)) {
      case TipoExpr::Moeda: tiposCalculados_[Maiusculas(nome)] = TipoCampo::Currency; break;
      case TipoExpr::Data: tiposCalculados_[Maiusculas(nome)] = TipoCampo::Date; break;
      case TipoExpr::Booleano: tiposCalculados_[Maiusculas(nome)] = TipoCampo::Boolean; break;
      default: break;
    }
  }
  if (!s.de.empty()) {
    r += " FROM ";
    for (size_t i = 0; i < s.de.size(); ++i) {
      if (i) r += ", ";
      r += Fonte(*s.de[i]);
    }
  }
  if (s.onde) r += " WHERE " + Condicao(*s.onde);
  if (!s.agrupar.empty()) {
    r += " GROUP BY ";
    for (size_t i = 0; i < s.agrupar.size(); ++i) {
      if (i) r += ", ";
      r += Valor(*s.agrupar[i]);
    }
  }
  if (s.tendo) r += " HAVING " + Condicao(*s.tendo);
  return r;
}

std::string Emissor::Select(const sql::Select& s) {
  // nivel_ 1 means the statement's own query; subqueries run at higher levels.
  ++nivel_;
  if (s.topPorcento) throw RegistrarFalha(ErroJet(jet::OperacaoNaoSuportada));
  if (nivel_ == 1) {
    tabelaUnica_.clear();
    esquemaUnico_.clear();
    // Only a query that reads one plain table, with no grouping, DISTINCT, union, HAVING, INTO or
    // function item, can have its rows tracked by rowid. Views, tables without rowid and links
    // outside the main file are excluded.
    bool agregado = !s.agrupar.empty() || s.distinto || !s.unioes.empty() || s.tendo || !s.into.empty();
    for (const auto& item : s.itens)
      if (item.expr && item.expr->tipo == Expr::Tipo::Funcao) agregado = true;
    if (!agregado && s.de.size() == 1 && s.de[0]->tipo == sql::Fonte::Tipo::Tabela) {
      const std::string esquema = Esquema(s.de[0]->temExterno, s.de[0]->externo);
      const interno::InfoTabela* info = conexao_.Tabela(esquema, s.de[0]->nome);
      if (info && !info->visao && !info->semRowid && (!info->vinculo || esquema == "main")) {
        tabelaUnica_ = s.de[0]->alias.empty() ? s.de[0]->nome : s.de[0]->alias;
        // A link's rows are written through its virtual table.
        esquemaUnico_ = info->vinculo ? "temp" : esquema;
      }
    }
  }
  if (nivel_ == 1) tiposCalculados_.clear();
  // ORDER BY sees the tables of the first SELECT, as the select list does.
  Escopo escopo(*this, s);
  std::string r = Nucleo(s, nivel_ == 1);
  // Replaces the leading "SELECT " (seven characters) with a list that starts with the table's
  // rowid as motor_rowid. DISTINCT cannot be present, since a distinct query never sets
  // tabelaUnica_.
  if (nivel_ == 1 && incluirRowid_ && !tabelaUnica_.empty())
    r = "SELECT " + Aspas(tabelaUnica_) + ".rowid AS \"motor_rowid\", " + r.substr(7);
  for (const auto& [todos, outro] : s.unioes) {
    // Each union arm resolves its names against its own tables, pushed over those of the first
    // arm.
    Escopo escopoUniao(*this, *outro);
    r += (todos ? " UNION ALL " : " UNION ") + Nucleo(*outro, false);
  }
  if (!s.ordem.empty()) {
    r += " ORDER BY ";
    for (size_t i = 0; i < s.ordem.size(); ++i) {
      if (i) r += ", ";
      r += Valor(*s.ordem[i].expr);
      if (s.ordem[i].desc) r += " DESC";
    }
  }
  // TOP becomes LIMIT after the ORDER BY.
  if (s.top) r += " LIMIT " + std::to_string(*s.top);
  --nivel_;
  return r;
}

// A comparison with a True or False literal tests for nonzero. x = True becomes (x <> 0), x <>
// True becomes (x = 0), x = False becomes (x = 0), and x <> False becomes (x <> 0).
std::string Emissor::Comparacao(const Expr& e) {
  const Expr& a = *e.filhos[0];
  const Expr& b = *e.filhos[1];
  if (e.texto == "=" || e.texto == "<>") {
    const Expr* booleano = b.tipo == Expr::Tipo::Booleano ? &b : (a.tipo == Expr::Tipo::Booleano ? &a : nullptr);
    const Expr* outro = booleano == &b ? &a : &b;
    if (booleano && outro->tipo != Expr::Tipo::Booleano) {
      const bool verdadeiro = booleano->numero != 0;
      const bool igual = e.texto == "=";
      return Logico("(" + Valor(*outro) + (verdadeiro == igual ? " <> 0)" : " = 0)"));
    }
  }
  std::string ea = Operando(a), eb = Operando(b);
  // For example, Mid(s, 1, 1) > 4 compares jet_anum(...) with 4 rather than comparing text with a
  // number.
  if (EhNumeroLiteral(b) && EhTextoCalculado(a)) ea = "jet_anum(" + ea + ")";
  if (EhNumeroLiteral(a) && EhTextoCalculado(b)) eb = "jet_anum(" + eb + ")";
  std::string r = "(" + ea + " " + e.texto + " " + eb;
  // A text literal or & on either side makes the whole comparison case-insensitive.
  if (EhTextual(a) || EhTextual(b)) r += " COLLATE NOCASE";
  return Logico(r + ")");
}

// IIF, ISNULL and NZ are written as SQLite expressions. Other names go through kFuncoes with their
// argument count checked, and unknown names fail with FuncaoDesconhecida. A wrong count fails with
// SintaxeExpressao, naming the function as written.
std::string Emissor::Funcao(const Expr& e) {
  const std::string nome = Maiusculas(e.texto);
  const int n = static_cast<int>(e.filhos.size());
  auto aridade = [&](int minimo, int maximo) {
    if (n < minimo || (maximo >= 0 && n > maximo))
      throw RegistrarFalha(ErroJet(jet::SintaxeExpressao, {e.texto}));
  };
  if (nome == "IIF") {
    aridade(3, 3);
    return "(CASE WHEN " + Condicao(*e.filhos[0]) + " THEN " + Valor(*e.filhos[1]) + " ELSE " + Valor(*e.filhos[2]) +
           " END)";
  }
  if (nome == "ISNULL") {
    aridade(1, 1);
    return Logico("(" + Valor(*e.filhos[0]) + " IS NULL)");
  }
  if (nome == "NZ") {
    aridade(1, 2);
    // NZ with one argument replaces Null with an empty text.
    return "IFNULL(" + Valor(*e.filhos[0]) + ", " + (n == 2 ? Valor(*e.filhos[1]) : std::string("''")) + ")";
  }
  for (const auto& f : kFuncoes) {
    if (nome != f.jet) continue;
    if (e.estrela) {
      if (nome != "COUNT") throw RegistrarFalha(ErroJet(jet::SintaxeExpressao, {e.texto}));
      return "count(*)";
    }
    // COUNT needs exactly one argument here, since COUNT(*) has already returned above.
    aridade(nome == "COUNT" ? 1 : f.minimo, f.maximo);
    const bool agregado = nome == "COUNT" || nome == "SUM" || nome == "AVG" || nome == "MIN" || nome == "MAX" ||
                          nome == "FIRST" || nome == "LAST";
    std::string funcao = f.sqlite;
    // Currency is summed and averaged in ten-thousandths, as Jet does, not in doubles.
    if ((nome == "SUM" || nome == "AVG") && Tipo(*e.filhos[0]) == TipoExpr::Moeda)
      funcao = nome == "SUM" ? "jet_soma_moeda" : "jet_media_moeda";
    std::string r = funcao + "(" + (e.distinto ? "DISTINCT " : "");
    for (int i = 0; i < n; ++i) {
      if (i) r += ", ";
      // Aggregates receive plain values; other functions receive typed arguments through
      // Argumento.
      r += agregado ? Valor(*e.filhos[i]) : Argumento(*e.filhos[i]);
    }
    return r + ")";
  }
  throw RegistrarFalha(ErroJet(jet::FuncaoDesconhecida, {e.texto}));
}

std::string Emissor::Emitir(const Expr& e) {
  switch (e.tipo) {
    case Expr::Tipo::Numero: return e.texto;
    case Expr::Tipo::Texto: return Apostrofos(e.texto);
    case Expr::Tipo::Data: return TextoDouble(e.numero);
    case Expr::Tipo::Booleano: return e.numero != 0 ? "-1" : "0";
    case Expr::Tipo::Nulo: return "NULL";
    case Expr::Tipo::Coluna: {
      if (EhIdentidade(e)) return "jet_identidade()";
      std::string r;
      for (size_t i = 0; i < e.nomes.size(); ++i) {
        if (i) r += ".";
        // Each part is quoted separately through Aspas and joined with '.', so t!c comes out
        // dotted; the star of t.* stays unquoted.
        r += e.nomes[i] == "*" ? std::string("*") : Aspas(e.nomes[i]);
      }
      return r;
    }
    case Expr::Tipo::Funcao: return Funcao(e);
    case Expr::Tipo::Binario: {
      const std::string& op = e.texto;
      const Expr& a = *e.filhos[0];
      const Expr& b = *e.filhos[1];
      if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") return Comparacao(e);
      if (op == "&") return "jet_concat(" + Argumento(a) + ", " + Argumento(b) + ")";
      // Arithmetic typed Currency goes to the jet_moeda_* helpers instead of SQLite's own
      // operators.
      if ((op == "+" || op == "-" || op == "*") && Tipo(e) == TipoExpr::Moeda) {
        const char* funcao = op == "+" ? "jet_moeda_soma" : (op == "-" ? "jet_moeda_sub" : "jet_moeda_mult");
        return std::string(funcao) + "(" + Operando(a) + ", " + Operando(b) + ")";
      }
      if (op == "+") {
        // + is left to SQLite's + when either side is a number literal; otherwise it is emitted as
        // jet_soma.
        if (EhNumeroLiteral(a) || EhNumeroLiteral(b)) return "(" + Operando(a) + " + " + Operando(b) + ")";
        return "jet_soma(" + Operando(a) + ", " + Operando(b) + ")";
      }
      if (op == "-" || op == "*") return "(" + Operando(a) + " " + op + " " + Operando(b) + ")";
      // Multiplying by 1.0 forces real division, so 7 / 2 gives 3.5 and not SQLite's integer 3.
      if (op == "/") return "(" + Operando(a) + " * 1.0 / " + Operando(b) + ")";
      if (op == "\\") return "jet_divint(" + Operando(a) + ", " + Operando(b) + ")";
      if (op == "MOD") return "jet_mod(" + Operando(a) + ", " + Operando(b) + ")";
      if (op == "^") return "jet_pot(" + Operando(a) + ", " + Operando(b) + ")";
      // The operands of AND and OR are emitted as conditions; Logico then turns the result into
      // -1/0 if a value is wanted.
      if (op == "AND" || op == "OR") return Logico("(" + Condicao(a) + " " + op + " " + Condicao(b) + ")");
      // XOR, EQV and IMP compare the operands' nonzero tests, so -1 and 5 are both true.
      const std::string va = "(" + Valor(a) + " <> 0)", vb = "(" + Valor(b) + " <> 0)";
      if (op == "XOR") return Logico("(" + va + " <> " + vb + ")");
      if (op == "EQV") return Logico("(" + va + " = " + vb + ")");
      if (op == "IMP") return Logico("((NOT " + va + ") OR " + vb + ")");
      throw RegistrarFalha(ErroJet(jet::SintaxeExpressao, {op}));
    }
    case Expr::Tipo::Unario:
      if (e.texto == "NOT") return Logico("(NOT " + Condicao(*e.filhos[0]) + ")");
      if (e.texto == "-") {
        if (Tipo(e) == TipoExpr::Moeda) return "jet_moeda_sub(0, " + Operando(*e.filhos[0]) + ")";
        return "(- " + Operando(*e.filhos[0]) + ")";
      }
      // A unary plus emits only its operand.
      return Emitir(*e.filhos[0]);
    case Expr::Tipo::Entre: {
      // BETWEEN compares case-insensitively when either bound is textual.
      const bool textual = EhTextual(*e.filhos[1]) || EhTextual(*e.filhos[2]);
      std::string valor = Operando(*e.filhos[0]);
      if (EhTextoCalculado(*e.filhos[0]) && EhNumeroLiteral(*e.filhos[1]) && EhNumeroLiteral(*e.filhos[2]))
        valor = "jet_anum(" + valor + ")";
      return Logico("(" + valor + (textual ? " COLLATE NOCASE" : "") + (e.negado ? " NOT" : "") + " BETWEEN " +
                    Operando(*e.filhos[1]) + " AND " + Operando(*e.filhos[2]) + ")");
    }
    case Expr::Tipo::Em: {
      bool textual = false;
      std::string lista;
      for (size_t i = 1; i < e.filhos.size(); ++i) {
        if (i > 1) lista += ", ";
        lista += Operando(*e.filhos[i]);
        textual = textual || EhTextual(*e.filhos[i]);
      }
      return Logico("(" + Operando(*e.filhos[0]) + (textual ? " COLLATE NOCASE" : "") + (e.negado ? " NOT" : "") +
                    " IN (" + lista + "))");
    }
    case Expr::Tipo::EmSelect: {
      // The extra level keeps a subquery inside an UPDATE or DELETE condition from running at
      // level 1. At that level it would reset tabelaUnica_ and tiposCalculados_.
      ++nivel_;
      std::string sub = Select(*e.sub);
      --nivel_;
      return Logico("(" + Operando(*e.filhos[0]) + (e.negado ? " NOT" : "") + " IN (" + sub + "))");
    }
    case Expr::Tipo::Existe: {
      ++nivel_;
      std::string sub = Select(*e.sub);
      --nivel_;
      return Logico("(EXISTS (" + sub + "))");
    }
    case Expr::Tipo::EhNulo:
      return Logico("(" + Valor(*e.filhos[0]) + (e.negado ? " IS NOT NULL)" : " IS NULL)"));
    case Expr::Tipo::Como:
      return Logico(std::string("(") + (e.negado ? "NOT " : "") + "jet_like(" + Valor(*e.filhos[0]) + ", " +
                    Valor(*e.filhos[1]) + "))");
    case Expr::Tipo::Subconsulta: {
      ++nivel_;
      std::string sub = Select(*e.sub);
      --nivel_;
      return "(" + sub + ")";
    }
  }
  return "NULL";
}

// A Text(50) target wraps the value as jet_cabe(v, 50); any other target gets the value unchanged.
std::string Emissor::Cabe(const std::string& valor, const interno::InfoCampo* campo) {
  const long tamanho = TamanhoDoTexto(campo);
  if (tamanho <= 0) return valor;
  return "jet_cabe(" + valor + ", " + std::to_string(tamanho) + ")";
}

std::string Emissor::Padrao(const std::string& textoJet) {
  // The default's tree is freed on return: the types noted for its nodes go with it, so
  // that nodes made later at the same addresses are not taken for them.
  std::unordered_map<const Expr*, TipoExpr> tipos;
  tipos_.swap(tipos);
  // Swaps the caller's cache back on every way out of the function, return or exception.
  struct Devolver {
    std::unordered_map<const Expr*, TipoExpr>& a;
    std::unordered_map<const Expr*, TipoExpr>& b;
    ~Devolver() { a.swap(b); }
  } devolver{tipos_, tipos};
  try {
    // The default is parsed as the single item of a SELECT with no FROM. Any other shape, or any
    // parse failure, yields an empty string, which the INSERT code treats as no default.
    sql::Instrucao i = Analisar("SELECT " + interno::ExpressaoDoPadrao(textoJet));
    if (i.select && i.select->itens.size() == 1 && i.select->itens[0].expr && i.select->de.empty())
      return Expressao(*i.select->itens[0].expr);
  } catch (const plataforma::ErroNumerado&) {
  }
  return {};
}

std::string Emissor::Instrucao(const sql::Instrucao& i) {
  using T = sql::Instrucao::Tipo;
  switch (i.tipo) {
    case T::Select: return Select(*i.select);
    case T::Insert: {
      const std::string esquema = Esquema(i.temExterno, i.externo);
      VerificarTabela(esquema, i.tabela);
      // The rows' values go to the fields named in i.colunas, in order, or to every field of the
      // table when no list is given.
      const interno::InfoTabela* info = conexao_.Tabela(esquema, i.tabela);
      std::string alvo = (i.temExterno ? Aspas(esquema) + "." : std::string()) + Aspas(i.tabela);
      std::vector<std::string> colunas;
      for (const auto& c : i.colunas) colunas.push_back(Aspas(c));
      // The fields the values go to, in order: the list given, else every field.
      std::vector<const interno::InfoCampo*> destinos;
      if (!i.colunas.empty()) {
        for (const auto& c : i.colunas) destinos.push_back(info ? info->Campo(c) : nullptr);
      } else if (info) {
        for (const auto& campo : info->campos) destinos.push_back(&campo);
      }
      bool limitado = false;
      for (const auto* campo : destinos) limitado = limitado || TamanhoDoTexto(campo) > 0;
      // Defaults the engine keeps in its catalogue apply to the columns left out.
      std::vector<std::string> padroes;
      // Defaults are added only for an explicit column list, since without a list every field gets
      // a value. Defaults marked padraoSqlite are left to SQLite.
      if (!i.colunas.empty() && info) {
        for (const auto& campo : info->campos) {
          if (campo.padrao.empty() || campo.padraoSqlite) continue;
          bool presente = false;
          for (const auto& c : i.colunas) presente = presente || interno::IgualSemCaixa(c, campo.nome);
          if (presente) continue;
          std::string valor = Padrao(campo.padrao);
          if (valor.empty()) continue;
          colunas.push_back(Aspas(campo.nome));
          padroes.push_back(valor);
        }
      }
      std::string r = "INSERT INTO " + alvo;
      if (!colunas.empty()) {
        r += " (";
        for (size_t k = 0; k < colunas.size(); ++k) r += (k ? ", " : "") + colunas[k];
        r += ")";
      }
      if (i.select) {
        std::string sub = Select(*i.select);
        // There are three forms. A plain INSERT ... SELECT is used when nothing needs adding. With
        // defaults only, the query's columns are followed by the default values. With sized text
        // fields, a CTE names the query's columns motor_c1, motor_c2 and so on, so that Cabe can
        // wrap each one.
        if (padroes.empty() && !limitado) return r + " " + sub;
        if (!limitado) {
          r += " SELECT *";
          for (const auto& p : padroes) r += ", " + p;
          return r + " FROM (" + sub + ")";
        }
        // The query's columns get names by position, so that each can be held to the size
        // of the field it goes to.
        std::string nomes, valores;
        for (size_t k = 0; k < destinos.size(); ++k) {
          const std::string nome = "motor_c" + std::to_string(k + 1);
          nomes += (k ? ", " : "") + nome;
          valores += (k ? ", " : "") + Cabe(nome, destinos[k]);
        }
        for (const auto& p : padroes) valores += ", " + p;
        return "WITH motor_origem_insert(" + nomes + ") AS (" + sub + ") " + r + " SELECT " + valores +
               " FROM motor_origem_insert";
      }
      r += " VALUES (";
      // Only the first VALUES row exists; values past the known fields get no size check.
      const auto& linha = i.valores.at(0);
      for (size_t k = 0; k < linha.size(); ++k)
        r += (k ? ", " : "") + Cabe(Valor(*linha[k]), k < destinos.size() ? destinos[k] : nullptr);
      for (const auto& p : padroes) r += ", " + p;
      return r + ")";
    }
    case T::Update: {
      std::string r = "UPDATE ";
      std::string de, condicaoJuncao;
      const interno::InfoTabela* alvo = nullptr;  // the table written
      // An UPDATE over a join is allowed only as INNER with a table on the left. That table is
      // written, the right side becomes UPDATE ... FROM, and the ON condition is joined to the
      // WHERE by AND.
      if (i.alvo && i.alvo->tipo == sql::Fonte::Tipo::Juncao) {
        const sql::Fonte& j = *i.alvo;
        if (j.juncao != "INNER" || j.esquerda->tipo != sql::Fonte::Tipo::Tabela)
          throw RegistrarFalha(ErroJet(jet::ConsultaNaoAtualizavel));
        const std::string esquema = Esquema(j.esquerda->temExterno, j.esquerda->externo);
        VerificarTabela(esquema, j.esquerda->nome);
        alvo = conexao_.Tabela(esquema, j.esquerda->nome);
        r += (j.esquerda->temExterno ? Aspas(esquema) + "." : std::string()) + Aspas(j.esquerda->nome);
        if (!j.esquerda->alias.empty()) r += " AS " + Aspas(j.esquerda->alias);
        de = Fonte(*j.direita);
      } else if (i.alvo) {
        const std::string esquema = Esquema(i.alvo->temExterno, i.alvo->externo);
        VerificarTabela(esquema, i.alvo->nome);
        alvo = conexao_.Tabela(esquema, i.alvo->nome);
        r += Aspas(i.alvo->nome);
        if (!i.alvo->alias.empty()) r += " AS " + Aspas(i.alvo->alias);
      } else {
        const std::string esquema = Esquema(i.temExterno, i.externo);
        VerificarTabela(esquema, i.tabela);
        alvo = conexao_.Tabela(esquema, i.tabela);
        r += (i.temExterno ? Aspas(esquema) + "." : std::string()) + Aspas(i.tabela);
      }
      // The values and conditions see the columns of the table written (and of the join).
      std::vector<TabelaEscopo> tabelas;
      if (i.alvo) ColetarTabelas(*i.alvo, tabelas);
      else tabelas.push_back({i.tabela, conexao_.Tabela(Esquema(i.temExterno, i.externo), i.tabela), nullptr});
      Escopo escopo(*this, std::move(tabelas));
      if (i.alvo && i.alvo->tipo == sql::Fonte::Tipo::Juncao) condicaoJuncao = Condicao(*i.alvo->condicao);
      r += " SET ";
      for (size_t k = 0; k < i.atribuicoes.size(); ++k) {
        if (k) r += ", ";
        // Only the column's last name is written, so SET t.x = 1 sets "x".
        const std::string& coluna = i.atribuicoes[k].first->nomes.back();
        r += Aspas(coluna) + " = " + Cabe(Valor(*i.atribuicoes[k].second), alvo ? alvo->Campo(coluna) : nullptr);
      }
      if (!de.empty()) r += " FROM " + de;
      std::string onde = i.onde ? Condicao(*i.onde) : std::string();
      if (!condicaoJuncao.empty()) onde = onde.empty() ? condicaoJuncao : condicaoJuncao + " AND " + onde;
      if (!onde.empty()) r += " WHERE " + onde;
      return r;
    }
    case T::Delete: {
      const std::string esquema = Esquema(i.temExterno, i.externo);
      VerificarTabela(esquema, i.tabela);
      std::string r = "DELETE FROM " + (i.temExterno ? Aspas(esquema) + "." : std::string()) + Aspas(i.tabela);
      // Names in the WHERE resolve against the table being deleted from.
      Escopo escopo(*this, {{i.tabela, conexao_.Tabela(esquema, i.tabela), nullptr}});
      if (i.onde) r += " WHERE " + Condicao(*i.onde);
      return r;
    }
    default: break;
  }
  // DDL kinds and any other kind are not emitted here and fail with InstrucaoInvalida.
  throw RegistrarFalha(ErroJet(jet::InstrucaoInvalida));
}

}  // namespace motor::sql
