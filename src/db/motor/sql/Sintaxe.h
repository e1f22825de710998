// The syntax tree of a Jet SQL statement, as the parser builds it and the emitter
// writes it out as SQLite SQL.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace motor::sql {

struct Select;

struct Expr {
  enum class Tipo {
    Numero,      // texto: the literal
    Texto,       // texto: the value
    Data,        // numero: the OLE date
    Booleano,    // numero: -1 or 0
    Nulo,
    Coluna,      // nomes: [qualifier..., column]; "*" as the last for t.*
    Funcao,      // texto: name as written; filhos: arguments; estrela: COUNT(*)
    Binario,     // texto: operator (upper case for words); filhos: 2
    Unario,      // texto: "-", "+", "NOT"
    Entre,       // filhos: value, low, high; negado
    Em,          // filhos: value, items...; negado
    EmSelect,    // filhos: value; sub; negado
    Existe,      // sub
    EhNulo,      // filhos: value; negado
    Como,        // filhos: value, pattern; negado
    Subconsulta, // sub
  };
  Tipo tipo;
  std::string texto;
  double numero = 0;
  std::vector<std::string> nomes;
  std::vector<std::unique_ptr<Expr>> filhos;
  std::unique_ptr<Select> sub;
  bool negado = false;
  bool estrela = false;
  bool distinto = false;
  size_t posicao = 0;  // where it starts in the statement, for messages
  int altura = 1;      // levels of operators below and including this one
};
using PExpr = std::unique_ptr<Expr>;

struct Fonte {
  enum class Tipo { Tabela, Juncao, Subconsulta };
  Tipo tipo = Tipo::Tabela;
  std::string externo;   // path of the external database, "" for this one
  bool temExterno = false;
  std::string nome;      // table name
  std::string alias;
  std::string juncao;    // "INNER", "LEFT", "RIGHT"
  std::unique_ptr<Fonte> esquerda, direita;
  PExpr condicao;
  std::unique_ptr<Select> sub;
  bool parenteses = false;
};
using PFonte = std::unique_ptr<Fonte>;

struct ItemSelecao {
  PExpr expr;  // a Coluna with "*" for t.*; null for a bare *
  std::string alias;
};

struct Ordem {
  PExpr expr;
  bool desc = false;
};

struct Select {
  bool distinto = false;
  std::optional<long long> top;
  bool topPorcento = false;
  std::vector<ItemSelecao> itens;
  std::string into;  // SELECT ... INTO table
  std::vector<PFonte> de;
  PExpr onde;
  std::vector<PExpr> agrupar;
  PExpr tendo;
  std::vector<std::pair<bool, std::unique_ptr<Select>>> unioes;  // (ALL, select)
  std::vector<Ordem> ordem;
};

struct DefCampo {
  std::string nome;
  std::string tipo;      // Access type word, upper case: TEXT, LONG, ...
  long tamanho = 0;      // TEXT(n)
  bool naoNulo = false;
  bool chavePrimaria = false;
  bool unico = false;
  std::string restricao;  // CONSTRAINT name on the column
};

struct Restricao {
  std::string nome;
  bool primaria = false;
  std::vector<std::string> campos;
};

struct Instrucao {
  enum class Tipo {
    Select, Insert, Update, Delete,
    CriarTabela, CriarIndice, ExcluirTabela, ExcluirIndice,
    IncluirColuna, ExcluirColuna, AlterarColuna, IncluirRestricao, ExcluirRestricao,
  };
  Tipo tipo = Tipo::Select;
  std::unique_ptr<Select> select;  // SELECT, INSERT ... SELECT

  // INSERT / UPDATE / DELETE / DDL target
  PFonte alvo;  // UPDATE may have a join here
  std::string tabela;
  std::string externo;
  bool temExterno = false;
  std::vector<std::string> colunas;     // INSERT column list
  std::vector<std::vector<PExpr>> valores;  // INSERT VALUES rows
  std::vector<std::pair<PExpr, PExpr>> atribuicoes;  // UPDATE SET (column, value)
  PExpr onde;  // UPDATE / DELETE

  // DDL
  std::vector<DefCampo> campos;
  std::vector<Restricao> restricoes;
  std::string indice;
  std::vector<std::pair<std::string, bool>> camposIndice;  // (name, desc)
  bool unico = false, primario = false, semNulos = false;
};

}  // namespace motor::sql
