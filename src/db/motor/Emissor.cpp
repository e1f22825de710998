/*
 * Turns a parsed Jet statement into SQLite SQL text by walking its syntax tree recursively.
 * Instrucao dispatches on the statement kind, Select and Nucleo build queries, Fonte builds FROM
 * items, and Expressao builds expressions, handing comparisons to Comparacao and calls to Funcao.
 * Two fields steer the output: selecao_ decides whether truth values come out as Jet's -1/0 or as
 * SQLite's own, and nivel_ tracks nesting so that only the outermost SELECT records a single
 * editable table and may gain a rowid column. Table names are resolved through the connection's
 * catalogue, which attaches external databases when needed. Unknown tables, links, unsupported
 * forms and wrong argument counts throw Jet errors built by RegistrarFalha.
 */
#include "db/motor/Emissor.h"

#include <cctype>

#include "db/motor/Analisador.h"
#include "db/motor/ErrosJet.h"
#include "db/motor/RecordsetImpl.h"

namespace motor::sql {

using interno::Apostrofos;
using interno::Aspas;
using interno::TextoDouble;

// The detail text is registered under the same number as the error itself, and the result of
// RegistrarFalha is what gets thrown.
void FalharOdbc(const std::string& detalhe) {
  throw RegistrarFalha(ErroJet(jet::FalhaOdbc), {{jet::FalhaOdbc, detalhe}});
}

namespace {

using interno::Maiusculas;

// Only a text literal or a concatenation is surely text here; a column of text type is not
// detected. Comparisons, BETWEEN and IN add COLLATE NOCASE when one of these shapes takes part.
bool EhTextual(const Expr& e) {
  if (e.tipo == Expr::Tipo::Texto) return true;
  if (e.tipo == Expr::Tipo::Binario && e.texto == "&") return true;
  return false;
}

// A number, a #date# (emitted as a number) or any chain of unary minus over one counts, so -(-3)
// qualifies.
bool EhNumeroLiteral(const Expr& e) {
  return e.tipo == Expr::Tipo::Numero || e.tipo == Expr::Tipo::Data ||
         (e.tipo == Expr::Tipo::Unario && e.texto == "-" && EhNumeroLiteral(*e.filhos[0]));
}

// A value computed by a function or by "&" carries no type for SQLite, which then
// compares a text holding "4" as greater than any number; Jet compares it as a number.
bool EhTextoCalculado(const Expr& e) {
  // A scalar subquery is treated the same way as a function call or "&".
  return e.tipo == Expr::Tipo::Funcao || e.tipo == Expr::Tipo::Subconsulta ||
         (e.tipo == Expr::Tipo::Binario && e.texto == "&");
}

// One entry of the function table: the Jet name, matched against the upper-cased call, then the
// SQLite name and the allowed argument counts.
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
    {"CHOOSE", "jet_choose", 2, -1},
};

}  // namespace

// Returns "main" for a local reference. For an external one, the connection attaches the database
// and returns the alias to put before the quoted table name.
std::string Emissor::Esquema(bool temExterno, const std::string& externo) {
  if (!temExterno) return "main";
  return conexao_.Anexar(externo);
}

// The check runs before SQLite sees the statement. An unknown name fails with TabelaDesconhecida
// and carries the name; a linked table fails through FalharOdbc.
void Emissor::VerificarTabela(const std::string& esquema, const std::string& nome) {
  const interno::InfoTabela* info = conexao_.Tabela(esquema, nome);
  if (!info) throw RegistrarFalha(ErroJet(jet::TabelaDesconhecida, {nome}));
  if (info->vinculo)
    FalharOdbc("A tabela vinculada '" + nome + "' depende de uma conexão ODBC, que não está disponível.");
}

// SQLite's true is 1, so negating it gives Jet's -1: "(a = b)" becomes "(-(a = b))", which is -1
// or 0. Outside the select list the bare form is kept.
std::string Emissor::Logico(std::string sqlite) const {
  if (!selecao_) return sqlite;
  return "(-" + sqlite + ")";
}

// The caller's mode is put back afterwards, so a select item or ORDER BY term inside a nested
// context does not change how the rest of that context is emitted.
std::string Emissor::ExpressaoNaSelecao(const Expr& e) {
  const bool antes = selecao_;
  selecao_ = true;
  std::string r = Expressao(e);
  selecao_ = antes;
  return r;
}

// Builds one FROM item. Tables are checked and, when external, schema-qualified. Joins recurse on
// both sides and keep Jet's join word (INNER, LEFT, …) and the parentheses Jet needs around nested
// joins.
std::string Emissor::Fonte(const sql::Fonte& f) {
  switch (f.tipo) {
    case sql::Fonte::Tipo::Tabela: {
      const std::string esquema = Esquema(f.temExterno, f.externo);
      VerificarTabela(esquema, f.nome);
      std::string r = (f.temExterno ? Aspas(esquema) + "." : std::string()) + Aspas(f.nome);
      if (!f.alias.empty()) r += " AS " + Aspas(f.alias);
      return r;
    }
    // This is reached from Nucleo inside Select, so nivel_ is already at least 1 and the nested
    // Select does not reset the single-table information.
    case sql::Fonte::Tipo::Subconsulta: {
      std::string r = "(" + Select(*f.sub) + ")";
      if (!f.alias.empty()) r += " AS " + Aspas(f.alias);
      return r;
    }
    case sql::Fonte::Tipo::Juncao: {
      std::string r = Fonte(*f.esquerda) + " " + f.juncao + " JOIN " + Fonte(*f.direita) + " ON " +
                      Expressao(*f.condicao);
      if (f.parenteses) r = "(" + r + ")";
      return r;
    }
  }
  // Returned only for a source kind other than the three handled above.
  return {};
}

// Emits one SELECT block without ORDER BY or LIMIT. Select appends those once, after any UNION
// parts, because they apply to the whole union.
std::string Emissor::Nucleo(const sql::Select& s) {
  // Subqueries and clauses below the select list emit truth values SQLite's way.
  const bool selecaoAntes = selecao_;
  selecao_ = false;
  // Puts selecao_ back on every exit, including a throw from any nested emission.
  struct Restaurar {
    bool& alvo;
    bool valor;
    ~Restaurar() { alvo = valor; }
  } restaurar{selecao_, selecaoAntes};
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
    r += ExpressaoNaSelecao(*item.expr);
    if (!item.alias.empty()) {
      r += " AS " + Aspas(item.alias);
    } else if (item.expr->tipo != Expr::Tipo::Coluna) {
      // An unnamed computed item gets Jet's default name: the first is Expr1000, the next
      // Expr1001. The counter belongs to the Emissor, so names stay distinct across unions and
      // subqueries emitted by the same instance. A plain column keeps its own name.
      r += " AS " + Aspas("Expr" + std::to_string(1000 + expressoes_++));
    }
  }
  if (!s.de.empty()) {
    r += " FROM ";
    for (size_t i = 0; i < s.de.size(); ++i) {
      if (i) r += ", ";
      r += Fonte(*s.de[i]);
    }
  }
  // WHERE, GROUP BY and HAVING are emitted with selecao_ false, so their truth values stay in
  // SQLite's form.
  if (s.onde) r += " WHERE " + Expressao(*s.onde);
  if (!s.agrupar.empty()) {
    r += " GROUP BY ";
    for (size_t i = 0; i < s.agrupar.size(); ++i) {
      if (i) r += ", ";
      r += Expressao(*s.agrupar[i]);
    }
  }
  if (s.tendo) r += " HAVING " + Expressao(*s.tendo);
  return r;
}

// nivel_ counts nesting, so only the outermost call clears and recomputes tabelaUnica_ and
// esquemaUnico_. The rowid column, UNION parts, ORDER BY and LIMIT follow the core block.
std::string Emissor::Select(const sql::Select& s) {
  ++nivel_;
  if (s.topPorcento) throw RegistrarFalha(ErroJet(jet::OperacaoNaoSuportada));
  if (nivel_ == 1) {
    tabelaUnica_.clear();
    esquemaUnico_.clear();
    // Grouping, DISTINCT, a union, HAVING, INTO or any function call in the select list means
    // result rows no longer match table rows one to one, so no single table is recorded.
    bool agregado = !s.agrupar.empty() || s.distinto || !s.unioes.empty() || s.tendo || !s.into.empty();
    for (const auto& item : s.itens)
      if (item.expr && item.expr->tipo == Expr::Tipo::Funcao) agregado = true;
    if (!agregado && s.de.size() == 1 && s.de[0]->tipo == sql::Fonte::Tipo::Tabela) {
      const std::string esquema = Esquema(s.de[0]->temExterno, s.de[0]->externo);
      const interno::InfoTabela* info = conexao_.Tabela(esquema, s.de[0]->nome);
      // The rowid column added below needs a table whose catalogue entry is not flagged visao,
      // vinculo or semRowid.
      if (info && !info->visao && !info->vinculo && !info->semRowid) {
        // When the table has an alias, the emitted SQL must use the alias to qualify rowid, so the
        // alias is stored instead of the name.
        tabelaUnica_ = s.de[0]->alias.empty() ? s.de[0]->nome : s.de[0]->alias;
        esquemaUnico_ = esquema;
      }
    }
  }
  std::string r = Nucleo(s);
  if (nivel_ == 1 && incluirRowid_ && !tabelaUnica_.empty())
    r = "SELECT " + Aspas(tabelaUnica_) + ".rowid AS \"motor_rowid\", " + r.substr(7);
  for (const auto& [todos, outro] : s.unioes) r += (todos ? " UNION ALL " : " UNION ") + Nucleo(*outro);
  if (!s.ordem.empty()) {
    r += " ORDER BY ";
    for (size_t i = 0; i < s.ordem.size(); ++i) {
      if (i) r += ", ";
      r += ExpressaoNaSelecao(*s.ordem[i].expr);
      if (s.ordem[i].desc) r += " DESC";
    }
  }
  // TOP n becomes LIMIT n; TOP … PERCENT was already rejected above.
  if (s.top) r += " LIMIT " + std::to_string(*s.top);
  --nivel_;
  return r;
}

std::string Emissor::Comparacao(const Expr& e) {
  const Expr& a = *e.filhos[0];
  const Expr& b = *e.filhos[1];
  // Jet's true is -1, so a comparison with a TRUE/FALSE literal is rewritten against zero. X =
  // TRUE and X <> FALSE become (X <> 0); X = FALSE and X <> TRUE become (X = 0).
  if (e.texto == "=" || e.texto == "<>") {
    const Expr* booleano = b.tipo == Expr::Tipo::Booleano ? &b : (a.tipo == Expr::Tipo::Booleano ? &a : nullptr);
    const Expr* outro = booleano == &b ? &a : &b;
    if (booleano && outro->tipo != Expr::Tipo::Booleano) {
      const bool verdadeiro = booleano->numero != 0;
      const bool igual = e.texto == "=";
      return Logico("(" + Expressao(*outro) + (verdadeiro == igual ? " <> 0)" : " = 0)"));
    }
  }
  std::string ea = Expressao(a), eb = Expressao(b);
  // With a numeric literal on the other side, the untyped computed value is wrapped in jet_anum.
  // For example, UCASE(x) > 3 emits jet_anum(jet_ucase("x")) > 3.
  if (EhNumeroLiteral(b) && EhTextoCalculado(a)) ea = "jet_anum(" + ea + ")";
  if (EhNumeroLiteral(a) && EhTextoCalculado(b)) eb = "jet_anum(" + eb + ")";
  std::string r = "(" + ea + " " + e.texto + " " + eb;
  if (EhTextual(a) || EhTextual(b)) r += " COLLATE NOCASE";
  return Logico(r + ")");
}

// IIF, ISNULL and NZ are rewritten into SQLite constructs. Any other name is looked up in
// kFuncoes, checked for argument count and renamed; a name not found fails with
// FuncaoDesconhecida.
std::string Emissor::Funcao(const Expr& e) {
  const std::string nome = Maiusculas(e.texto);
  auto args = [&](size_t de = 0) {
    std::string r;
    for (size_t i = de; i < e.filhos.size(); ++i) {
      if (i > de) r += ", ";
      r += Expressao(*e.filhos[i]);
    }
    return r;
  };
  const int n = static_cast<int>(e.filhos.size());
  // A wrong argument count fails with SintaxeExpressao, naming the function as it was written.
  auto aridade = [&](int minimo, int maximo) {
    if (n < minimo || (maximo >= 0 && n > maximo))
      throw RegistrarFalha(ErroJet(jet::SintaxeExpressao, {e.texto}));
  };
  if (nome == "IIF") {
    aridade(3, 3);
    return "(CASE WHEN " + Expressao(*e.filhos[0]) + " THEN " + Expressao(*e.filhos[1]) + " ELSE " +
           Expressao(*e.filhos[2]) + " END)";
  }
  if (nome == "ISNULL") {
    aridade(1, 1);
    // This gives -1 or 0 in every context, whatever selecao_ is.
    return "(-(" + Expressao(*e.filhos[0]) + " IS NULL))";
  }
  if (nome == "NZ") {
    aridade(1, 2);
    // With one argument, a NULL is replaced by empty text.
    return "IFNULL(" + Expressao(*e.filhos[0]) + ", " + (n == 2 ? Expressao(*e.filhos[1]) : std::string("''")) + ")";
  }
  for (const auto& f : kFuncoes) {
    if (nome != f.jet) continue;
    // Only COUNT accepts "*", and it becomes count(*) whatever other flags the call carries.
    if (e.estrela) {
      if (nome != "COUNT") throw RegistrarFalha(ErroJet(jet::SintaxeExpressao, {e.texto}));
      return "count(*)";
    }
    // COUNT's table minimum of 0 serves only the starred form. Without "*", exactly one argument
    // is required, so COUNT() fails.
    aridade(nome == "COUNT" ? 1 : f.minimo, f.maximo);
    return std::string(f.sqlite) + "(" + (e.distinto ? "DISTINCT " : "") + args() + ")";
  }
  throw RegistrarFalha(ErroJet(jet::FuncaoDesconhecida, {e.texto}));
}

std::string Emissor::Expressao(const Expr& e) {
  switch (e.tipo) {
    case Expr::Tipo::Numero: return e.texto;
    case Expr::Tipo::Texto: return Apostrofos(e.texto);
    // A #date# becomes its OLE day number written as text by TextoDouble.
    case Expr::Tipo::Data: return TextoDouble(e.numero);
    case Expr::Tipo::Booleano: return e.numero != 0 ? "-1" : "0";
    case Expr::Tipo::Nulo: return "NULL";
    case Expr::Tipo::Coluna: {
      std::string r;
      for (size_t i = 0; i < e.nomes.size(); ++i) {
        if (i) r += ".";
        // A "*" part stays unquoted, so T.* becomes "T".*.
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
      if (op == "&") return "jet_concat(" + Expressao(a) + ", " + Expressao(b) + ")";
      if (op == "+") {
        // Only when one side is a numeric literal is the sum surely numeric, so SQLite's + is
        // used. Otherwise both values go to jet_soma.
        if (EhNumeroLiteral(a) || EhNumeroLiteral(b)) return "(" + Expressao(a) + " + " + Expressao(b) + ")";
        return "jet_soma(" + Expressao(a) + ", " + Expressao(b) + ")";
      }
      if (op == "-" || op == "*") return "(" + Expressao(a) + " " + op + " " + Expressao(b) + ")";
      // Multiplying by 1.0 forces floating division: 7 / 2 gives 3.5, not SQLite's integer 3.
      if (op == "/") return "(" + Expressao(a) + " * 1.0 / " + Expressao(b) + ")";
      if (op == "\\") return "jet_divint(" + Expressao(a) + ", " + Expressao(b) + ")";
      if (op == "MOD") return "jet_mod(" + Expressao(a) + ", " + Expressao(b) + ")";
      if (op == "^") return "jet_pot(" + Expressao(a) + ", " + Expressao(b) + ")";
      if (op == "AND" || op == "OR") return Logico("(" + Expressao(a) + " " + op + " " + Expressao(b) + ")");
      // Each operand is first compared with zero, so -1 and 1 are both true: -1 XOR 1 compares (1)
      // <> (1) and is false.
      const std::string va = "(" + Expressao(a) + " <> 0)", vb = "(" + Expressao(b) + " <> 0)";
      if (op == "XOR") return Logico("(" + va + " <> " + vb + ")");
      if (op == "EQV") return Logico("(" + va + " = " + vb + ")");
      if (op == "IMP") return Logico("((NOT " + va + ") OR " + vb + ")");
      throw RegistrarFalha(ErroJet(jet::SintaxeExpressao, {op}));
    }
    case Expr::Tipo::Unario:
      if (e.texto == "NOT") return Logico("(NOT " + Expressao(*e.filhos[0]) + ")");
      if (e.texto == "-") return "(- " + Expressao(*e.filhos[0]) + ")";
      // Any other unary operator emits only its operand.
      return Expressao(*e.filhos[0]);
    case Expr::Tipo::Entre: {
      // The collation follows the bounds. A computed value tested between two numeric literals is
      // wrapped in jet_anum, as in Comparacao.
      const bool textual = EhTextual(*e.filhos[1]) || EhTextual(*e.filhos[2]);
      std::string valor = Expressao(*e.filhos[0]);
      if (EhTextoCalculado(*e.filhos[0]) && EhNumeroLiteral(*e.filhos[1]) && EhNumeroLiteral(*e.filhos[2]))
        valor = "jet_anum(" + valor + ")";
      return Logico("(" + valor + (textual ? " COLLATE NOCASE" : "") + (e.negado ? " NOT" : "") + " BETWEEN " +
                    Expressao(*e.filhos[1]) + " AND " + Expressao(*e.filhos[2]) + ")");
    }
    case Expr::Tipo::Em: {
      bool textual = false;
      std::string lista;
      // One textual item anywhere in the list is enough to make the whole IN test ignore letter
      // case.
      for (size_t i = 1; i < e.filhos.size(); ++i) {
        if (i > 1) lista += ", ";
        lista += Expressao(*e.filhos[i]);
        textual = textual || EhTextual(*e.filhos[i]);
      }
      return Logico("(" + Expressao(*e.filhos[0]) + (textual ? " COLLATE NOCASE" : "") + (e.negado ? " NOT" : "") +
                    " IN (" + lista + "))");
    }
    case Expr::Tipo::EmSelect: {
      // The extra level keeps the nested Select at depth 2 or more, even when Expressao is called
      // outside any Select (for example, an UPDATE's WHERE). Without it, such a subquery would run
      // at depth 1, overwrite tabelaUnica_ and could receive the rowid column.
      ++nivel_;
      std::string sub = Select(*e.sub);
      --nivel_;
      return Logico("(" + Expressao(*e.filhos[0]) + (e.negado ? " NOT" : "") + " IN (" + sub + "))");
    }
    case Expr::Tipo::Existe: {
      ++nivel_;
      std::string sub = Select(*e.sub);
      --nivel_;
      return Logico("(EXISTS (" + sub + "))");
    }
    case Expr::Tipo::EhNulo:
      return Logico("(" + Expressao(*e.filhos[0]) + (e.negado ? " IS NOT NULL)" : " IS NULL)"));
    case Expr::Tipo::Como:
      // NOT wraps the jet_like call rather than going inside it.
      return Logico(std::string("(") + (e.negado ? "NOT " : "") + "jet_like(" + Expressao(*e.filhos[0]) + ", " +
                    Expressao(*e.filhos[1]) + "))");
    case Expr::Tipo::Subconsulta: {
      ++nivel_;
      std::string sub = Select(*e.sub);
      --nivel_;
      return "(" + sub + ")";
    }
  }
  return "NULL";
}

// The stored Jet default is parsed as a one-item SELECT without FROM and emitted as an expression.
// A numbered error while parsing or emitting, or a different shape, gives "" and the caller skips
// that column.
std::string Emissor::Padrao(const std::string& textoJet) {
  try {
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
      const interno::InfoTabela* info = conexao_.Tabela(esquema, i.tabela);
      std::string alvo = (i.temExterno ? Aspas(esquema) + "." : std::string()) + Aspas(i.tabela);
      std::vector<std::string> colunas;
      for (const auto& c : i.colunas) colunas.push_back(Aspas(c));
      // Defaults the engine keeps in its catalogue apply to the columns left out.
      std::vector<std::string> padroes;
      // Defaults are added only when the INSERT names its columns, and only for fields whose
      // default SQLite does not apply itself (padraoSqlite). INSERT INTO T (A) VALUES (1), with B
      // defaulted in the catalogue, becomes INSERT INTO "T" ("A", "B") VALUES (1, <default>).
      if (!i.colunas.empty() && info) {
        for (const auto& campo : info->campos) {
          if (campo.padrao.empty() || campo.padraoSqlite) continue;
          bool presente = false;
          // Column names are matched without letter case, as Jet does.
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
        if (padroes.empty()) return r + " " + sub;
        // The SELECT's own columns come first, and the defaults are appended after them: INSERT
        // INTO "T" ("A", "B") SELECT *, 0 FROM (SELECT …).
        r += " SELECT *";
        for (const auto& p : padroes) r += ", " + p;
        return r + " FROM (" + sub + ")";
      }
      r += " VALUES (";
      const auto& linha = i.valores.at(0);
      for (size_t k = 0; k < linha.size(); ++k) r += (k ? ", " : "") + Expressao(*linha[k]);
      for (const auto& p : padroes) r += ", " + p;
      return r + ")";
    }
    case T::Update: {
      std::string r = "UPDATE ";
      std::string de, condicaoJuncao;
      // An INNER JOIN target becomes SQLite's UPDATE … FROM. UPDATE A INNER JOIN B ON A.k = B.k
      // SET A.x = B.y WHERE B.z = 1 gives UPDATE "A" SET "x" = "B"."y" FROM "B" WHERE ("A"."k" =
      // "B"."k") AND ("B"."z" = 1). Any other join, or a left side that is not a table, fails with
      // ConsultaNaoAtualizavel.
      if (i.alvo && i.alvo->tipo == sql::Fonte::Tipo::Juncao) {
        const sql::Fonte& j = *i.alvo;
        if (j.juncao != "INNER" || j.esquerda->tipo != sql::Fonte::Tipo::Tabela)
          throw RegistrarFalha(ErroJet(jet::ConsultaNaoAtualizavel));
        const std::string esquema = Esquema(j.esquerda->temExterno, j.esquerda->externo);
        VerificarTabela(esquema, j.esquerda->nome);
        r += (j.esquerda->temExterno ? Aspas(esquema) + "." : std::string()) + Aspas(j.esquerda->nome);
        if (!j.esquerda->alias.empty()) r += " AS " + Aspas(j.esquerda->alias);
        de = Fonte(*j.direita);
        condicaoJuncao = Expressao(*j.condicao);
      } else if (i.alvo) {
        const std::string esquema = Esquema(i.alvo->temExterno, i.alvo->externo);
        VerificarTabela(esquema, i.alvo->nome);
        r += Aspas(i.alvo->nome);
        if (!i.alvo->alias.empty()) r += " AS " + Aspas(i.alvo->alias);
      } else {
        const std::string esquema = Esquema(i.temExterno, i.externo);
        VerificarTabela(esquema, i.tabela);
        r += (i.temExterno ? Aspas(esquema) + "." : std::string()) + Aspas(i.tabela);
      }
      r += " SET ";
      for (size_t k = 0; k < i.atribuicoes.size(); ++k) {
        if (k) r += ", ";
        // SQLite's SET takes a bare column name, so A.x is written as "x".
        r += Aspas(i.atribuicoes[k].first->nomes.back()) + " = " + Expressao(*i.atribuicoes[k].second);
      }
      if (!de.empty()) r += " FROM " + de;
      std::string onde = i.onde ? Expressao(*i.onde) : std::string();
      if (!condicaoJuncao.empty()) onde = onde.empty() ? condicaoJuncao : condicaoJuncao + " AND " + onde;
      if (!onde.empty()) r += " WHERE " + onde;
      return r;
    }
    case T::Delete: {
      const std::string esquema = Esquema(i.temExterno, i.externo);
      VerificarTabela(esquema, i.tabela);
      std::string r = "DELETE FROM " + (i.temExterno ? Aspas(esquema) + "." : std::string()) + Aspas(i.tabela);
      if (i.onde) r += " WHERE " + Expressao(*i.onde);
      return r;
    }
    default: break;
  }
  // Statement kinds other than SELECT, INSERT, UPDATE and DELETE fail with InstrucaoInvalida.
  throw RegistrarFalha(ErroJet(jet::InstrucaoInvalida));
}

}  // namespace motor::sql
