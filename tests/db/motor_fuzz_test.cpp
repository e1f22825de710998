// Hostile SQL: mutations of the system's own statements, malformed text, unknown names,
// huge and deeply nested statements and bytes that are not UTF-8. Each one either runs
// or fails with a numbered failure carrying a Jet number, recorded last in Errors; none
// crashes, hangs or throws anything else.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"

namespace {


// Seed statements in the shapes the system sends. The fuzz test picks one with i % 15 (there are
// 15), so each seed is mutated about 267 times over 4000 rounds. The one "@PDO@" marker is
// replaced by the auxiliary file's path before mutation.
const std::vector<std::string> kSementes = {
    "SELECT * FROM TABELA_NOTA1 WHERE LINK = 77",
    "SELECT QUANTIDADE, VALOR, DESCONTO, DESCRICAO, TABELA_NOTA2.CODIGO AS CODPRO, TABELA_NOTA2.COR FROM "
    "TABELA_NOTA2, TABELA_PRO WHERE LINK = 77 AND TABELA_NOTA2.SITUACAO = FALSE AND TABELA_NOTA2.CODIGO = "
    "TABELA_PRO.CODIGO ORDER BY ITEM",
    "SELECT * FROM [MS Access;DATABASE=@PDO@;pwd=vestribo].TABELA_NOTA1 WHERE LINK = 77",
    "SELECT SUM(TABELA_FLUXO.PRAZO) AS PRAZO, TABELA_PGTO.ESPECIE, TABELA_PGTO.DESCRICAO FROM TABELA_FLUXO "
    "LEFT JOIN TABELA_PGTO ON TABELA_FLUXO.FORMAPGTO = TABELA_PGTO.CODIGO WHERE (TABELA_FLUXO.LINK = 77) "
    "GROUP BY TABELA_PGTO.ESPECIE, TABELA_PGTO.DESCRICAO ORDER BY TABELA_PGTO.ESPECIE DESC",
    "SELECT TABELA_NOTA2.FUNCIONARIO, TABELA_FUN.NOME FROM TABELA_NOTA2 INNER JOIN TABELA_FUN ON "
    "TABELA_NOTA2.FUNCIONARIO = TABELA_FUN.CODIGO WHERE TABELA_NOTA2.LINK = 77 GROUP BY "
    "TABELA_NOTA2.FUNCIONARIO, TABELA_FUN.NOME ORDER BY FIRST(TABELA_NOTA2.ITEM)",
    "SELECT * FROM TABELA_NOTA1 WHERE DIA BETWEEN CDBL(CVDATE('25/12/2020 14:29:58')) AND "
    "CDBL(CVDATE('25/12/2020 14:30:00')) AND TIPO = 45 ",
    "SELECT IIF(ISNULL(COR), 'x', UCASE(MID(COR, 2, 3))) & FORMAT(VALOR, 'CURRENCY') AS R, #12/25/2020# - 1, "
    "DATEDIFF('D', #1/1/2020#, NOW()), CHOOSE(2, 'a', 'b') FROM TABELA_NOTA2 WHERE COR LIKE '[!A-C]*?' "
    "OR CODIGO IN (SELECT CODIGO FROM TABELA_PRO) OR NOT EXISTS (SELECT * FROM TABELA_FUN)",
    "SELECT TOP 2 DISTINCT NUMERO AS RESULTADO FROM TABELA_NOTA1 WHERE LINK IN (77, 78) UNION SELECT 1 FROM "
    "TABELA_FUN",
    "INSERT INTO TABELA_FLUXO (CODIGO_FLUXO, LINK, PRAZO) VALUES (-143005042,  77 ,  12.5 )",
    "UPDATE TABELA_CONFIG SET SENHA = 'KoT[T' WHERE ISNULL(SENHA) AND MINHA_UN <> 0",
    "DELETE FROM TABELA_GRADE WHERE CODIGO = 2",
    "CREATE TABLE TABELA_X(CODIGO COUNTER,NOME TEXT(40),VALOR CURRENCY)",
    "CREATE UNIQUE INDEX PrimaryKey ON TABELA_GRADE (CODIGO) WITH PRIMARY",
    "ALTER TABLE TABELA_FUN ADD COLUMN APELIDO TEXT(20)",
    "DROP INDEX ID_FUN ON TABELA_FUN",
};

// Bytes that mean something to the lexer or that are not UTF-8.
const std::string kBytes = std::string("[]#'\"();,.*?!&<>=-+/\\^ \t\r\n0aZ_") + "\xff\xfe\xc3\xa9\xc0\xed\x80" +
                           std::string(1, '\0');

// Deterministic mutator: a given seed always yields the same sequence of mutants, so a failing
// mutant can be reproduced from its index.
class Mutador {
 public:
  explicit Mutador(uint32_t semente) : gerador_(semente) {}

  // Applies one to three random edits to the text. Every edit uses a position p inside the current
  // string, and editing stops early once the text is empty.
  std::string Mutar(std::string s) {
    // Numero(3) yields 0..2, so there are 1..3 edits.
    const int vezes = 1 + Numero(3);
    for (int k = 0; k < vezes && !s.empty(); ++k) {
      // p < s.size() whenever the loop runs, so the direct writes s[p] in cases 2 and 5 stay in
      // bounds.
      const size_t p = Numero(static_cast<int>(s.size()));
      // Numero(7) yields 0..6. Cases 0 to 5 are the byte-level edits; 6 falls to default and
      // inserts a keyword fragment.
      switch (Numero(7)) {
        // Removes 1..8 characters; erase clamps the count to what is left after p.
        case 0: s.erase(p, 1 + Numero(8)); break;
        // Inserts one lexer-significant or non-UTF-8 byte, which may be the NUL at the end of
        // kBytes.
        case 1: s.insert(p, 1, kBytes[Numero(static_cast<int>(kBytes.size()))]); break;
        case 2: s[p] = kBytes[Numero(static_cast<int>(kBytes.size()))]; break;
        // Duplicates a run of up to 20 characters taken from a random spot (substr clamps the
        // length) and inserts it at p.
        case 3: s.insert(p, s.substr(Numero(static_cast<int>(s.size())), 1 + Numero(20))); break;
        // Truncates at p. When p is 0 the text becomes empty and the loop ends.
        case 4: s.resize(p); break;
        // Overwrites with any byte 0..255, which can produce NUL or invalid UTF-8 sequences.
        case 5: s[p] = static_cast<char>(Numero(256)); break;
        default: {
          // Fragments that keep mutants close to valid Jet syntax, including a half-open
          // external-database prefix and a date literal.
          static const char* kPalavras[] = {" SELECT ", " FROM ", " WHERE ", " AND ", " ( ", " ) ", " NULL ",
                                            " TRUE ", " JOIN ", " ON ", " [MS Access;DATABASE=", ";pwd=x].",
                                            " #1/2/2020# ", " LIKE ", " IN (", " BETWEEN ", " GROUP BY "};
          s.insert(p, kPalavras[Numero(static_cast<int>(std::size(kPalavras)))]);
        }
      }
    }
    return s;
  }

 private:
  // Uniform-ish index in [0, limite), with 0 for a non-positive limit. For example, a generator
  // output of 20 with limite 7 gives 20 % 7 = 6, the keyword case.
  int Numero(int limite) { return limite <= 0 ? 0 : static_cast<int>(gerador_() % static_cast<uint32_t>(limite)); }
  std::mt19937 gerador_;
};

// Fixture with two files: PDO.MDB holds only the quote tables and is reached through external
// references; ZARVO.MDB holds the full store and is what the statements run against.
class FuzzJet : public testes::TesteMotor {
 protected:
  // The auxiliary file is made first so pdo_ is valid for ComPdo and for the external-reference
  // cases. Its handle is destroyed at the inner block's end, and only base_ stays held.
  void SetUp() override {
    pdo_ = pasta_.Caminho("PDO.MDB");
    {
      auto aux = motor::CreateDatabase(pdo_);
      testes::PreencherLoja(*aux, true);
    }
    base_ = motor::CreateDatabase(pasta_.Caminho("ZARVO.MDB"));
    testes::PreencherLoja(*base_);
  }

  // Runs the text as a query or a command; answers the failure number (0 on success).
  long Rodar(const std::string& sql, bool comoConsulta) {
    // Only plataforma::ErroNumerado is caught. Any other exception escapes the fixture and fails
    // the test.
    try {
      if (comoConsulta) {
        auto rs = base_->OpenRecordset(sql, motor::TipoRecordset::Snapshot);
        // Reads at most three rows and touches every field's Value, so failures that arise while
        // values are fetched are also routed through the checks below.
        for (int i = 0; i < 3 && !rs->Eof(); ++i) {
          for (int c = 0; c < rs->FieldsCount(); ++c) rs->Fields(c).Value();
          rs->MoveNext();
        }
      } else {
        base_->Execute(sql);
      }
    } catch (const plataforma::ErroNumerado& e) {
      // The failure must carry a Jet-range number, 3000..3999.
      EXPECT_GE(e.Numero(), 3000) << e.Descricao();
      EXPECT_LE(e.Numero(), 3999) << e.Descricao();
      // The same failure must be recorded in Errors, and its newest entry must carry the thrown
      // number.
      EXPECT_GE(motor::Errors().Count(), 1u);
      // The guard keeps Count() - 1 from wrapping around when the check above has already failed
      // with an empty collection.
      if (motor::Errors().Count() > 0) {
        EXPECT_EQ(motor::Errors()[motor::Errors().Count() - 1].Number, e.Numero());
      }
      return e.Numero();
    }
    return 0;
  }

  // Replaces only the first "@PDO@" (5 characters) with the auxiliary path; text without the
  // marker is returned unchanged.
  std::string ComPdo(std::string s) const {
    const size_t p = s.find("@PDO@");
    if (p != std::string::npos) s.replace(p, 5, pdo_);
    return s;
  }

  std::string pdo_;
};

// 4000 mutants. Whether a mutant runs as a query depends on i, not on its text: i = 9 takes seed
// 9, the UPDATE, and runs it through Execute since 9 % 3 == 0, while i = 8 opens the INSERT seed
// as a recordset.
TEST_F(FuzzJet, MutacoesDosComandosDoSistemaDaoFalhasNumeradasDoJet) {
  // A fixed seed gives the same mutants on every run.
  Mutador mutador(20240611);
  int falhas = 0, sucessos = 0;
  for (int i = 0; i < 4000; ++i) {
    // The path is substituted before mutating, so edits can also damage the external-database
    // path.
    const std::string& semente = kSementes[i % kSementes.size()];
    const std::string sql = mutador.Mutar(ComPdo(semente));
    SCOPED_TRACE(testing::Message() << "mutante " << i << ": " << sql);
    (Rodar(sql, i % 3 != 0) == 0 ? sucessos : falhas)++;
  }
  // Both outcomes must occur, so the run covers statements that are rejected and statements that
  // still execute.
  EXPECT_GT(falhas, 0);
  EXPECT_GT(sucessos, 0);
  // The database is still usable afterwards.
  EXPECT_EQ(Rodar("SELECT COUNT(*) FROM TABELA_NOTA2", true), 0);
}

// Hand-picked malformed, foreign or extreme texts, each with the exact Jet number expected, or 0
// when any Jet failure or a success is accepted.
TEST_F(FuzzJet, TextosMalFormadosEspecificos) {
  struct Caso {
    std::string sql;
    long numero;  // 0: any Jet number
  };
  const std::vector<Caso> casos = {
      {"", 3129},
      {"   ", 3129},
      {";", 3129},
      {"SELECT", 3075},
      {"SELECT * FROM TABELA_NOTA1 WHERE NOME = 'sem fim", 3075},
      {"SELECT [sem fim FROM TABELA_NOTA1", 3075},
      {"SELECT #12/25/2020 FROM TABELA_NOTA1", 3075},
      {"SELECT #99/99/2020# FROM TABELA_NOTA1", 3075},
      {"SELECT #31/02/2020# FROM TABELA_NOTA1", 3075},
      {"SELECT [] FROM TABELA_NOTA1", 3075},
      {"SELECT 1a FROM TABELA_NOTA1", 3075},
      {"SELECT * FROM TABELA_NOTA1 WHERE LINK = 77 extra", 3075},
      {"SELECT * FROM TABELA_NOTA1; SELECT * FROM TABELA_PRO", 3075},
      {"SELECT * FROM TABELA_NOTA1; DROP TABLE TABELA_PRO", 3075},
      {"SELECT * FROM TABELA_NOTA1 -- comentário", 3075},
      {"SELECT * FROM TABELA_NOTA1 /* x */", 3075},
      {"SELECT \xff\xfe FROM TABELA_NOTA1", 3075},
      {"SELECT '\xc3' FROM TABELA_NOTA1", 3075},
      {"SELECT '\xc0\xaf' FROM TABELA_NOTA1", 3075},
      {"SELECT '\xed\xa0\x80' FROM TABELA_NOTA1", 3075},
      {std::string("SELECT 'a\0b' FROM TABELA_NOTA1", 31), 3075},
      {"SELECT sqlite_version()", 3085},
      {"SELECT load_extension('x')", 3085},
      {"SELECT * FROM sqlite_master", 3078},
      {"SELECT * FROM main.sqlite_master", 0},
      {"ATTACH DATABASE 'x' AS y", 3129},
      {"PRAGMA writable_schema=1", 3129},
      {"SELECT * FROM [MS Access;DATABASE=/nao/existe;pwd=x].TABELA_NOTA1", 3024},
      {"SELECT * FROM [MS Access;DATABASE=", 3075},
      {"SELECT * FROM [MS Access;pwd=x].T", 3075},
      {"SELECT TOP 99999999999999999999999 * FROM TABELA_NOTA1", 0},
      {"SELECT TOP 10 PERCENT * FROM TABELA_NOTA1", 0},
      {"SELECT 1e999999 FROM TABELA_NOTA1", 0},
      {"SELECT SPACE(2000000000) FROM TABELA_NOTA1", 0},
      {"SELECT STRING(2000000000, 'x') FROM TABELA_NOTA1", 0},
      {"SELECT CHR(-1), CHR(99999999) FROM TABELA_NOTA1", 0},
      {"SELECT MID('abc', -1) FROM TABELA_NOTA1", 0},
      {"SELECT LEFT('abc', -5) FROM TABELA_NOTA1", 0},
      {"SELECT FORMAT(1, '0000000000000000000000000000000000000000') FROM TABELA_NOTA1", 0},
      {"SELECT DATEADD('YYYY', 99999, #1/1/2020#) FROM TABELA_NOTA1", 0},
      {"SELECT CDATE(1e300) FROM TABELA_NOTA1", 0},
      {"SELECT COUNT(*, 1) FROM TABELA_NOTA1", 0},
      {"SELECT FIRST(*) FROM TABELA_NOTA1", 0},
      {"INSERT INTO TABELA_NOTA1 SELECT * FROM TABELA_PRO", 0},
      {"UPDATE TABELA_NOTA1 SET LINK.X = 1", 0},
      {"UPDATE TABELA_NOTA1 SET TABELA_NOTA1.* = 1", 0},
      {"DELETE FROM", 3130},
      {"CREATE TABLE T (A TEXT(99999999999999999999))", 0},
      {"CREATE TABLE T (A COUNTER(1, 2), B DECIMAL(10, 2))", 0},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.sql);
    // A prefix test: only texts beginning with SELECT are opened as recordsets, so "", "   " and
    // ";" go through Execute.
    const bool consulta = caso.sql.rfind("SELECT", 0) == 0;
    const long numero = Rodar(caso.sql, consulta);
    // For numero 0, Rodar has already checked that any failure was a numbered Jet failure.
    if (caso.numero != 0) {
      EXPECT_EQ(numero, caso.numero);
    }
  }
}

// Very long or deeply nested statements must end in success or a numbered failure, and the
// database must still answer a query afterwards.
TEST_F(FuzzJet, ComandosEnormesOuProfundosNaoDerrubamOMotor) {
  std::vector<std::string> casos;
  // 2 << 20 = 2,097,152 characters inside one string literal.
  casos.push_back("SELECT '" + std::string(2 << 20, 'x') + "' FROM TABELA_NOTA1");
  // 100000 levels of parentheses around a single constant.
  casos.push_back("SELECT " + std::string(100000, '(') + "1" + std::string(100000, ')') + " FROM TABELA_NOTA1");
  casos.push_back("SELECT " + std::string(100000, '-') + "1 FROM TABELA_NOTA1");
  casos.push_back("SELECT " + std::string(50000, 'N') + " FROM TABELA_NOTA1");  // a name of 50k letters
  std::string cadeia = "SELECT * FROM TABELA_NOTA1 WHERE LINK = 1";
  // One WHERE with 60001 OR terms.
  for (int i = 0; i < 60000; ++i) cadeia += " OR LINK = " + std::to_string(i);
  casos.push_back(cadeia);
  std::string soma = "SELECT 1";
  for (int i = 0; i < 100000; ++i) soma += "+1";
  casos.push_back(soma + " FROM TABELA_NOTA1");
  std::string concat = "SELECT 'a'";
  for (int i = 0; i < 100000; ++i) concat += "&'a'";
  casos.push_back(concat + " FROM TABELA_NOTA1");
  std::string lista = "SELECT * FROM TABELA_NOTA1 WHERE LINK IN (0";
  for (int i = 1; i < 50000; ++i) lista += "," + std::to_string(i);
  casos.push_back(lista + ")");
  std::string juncoes = "SELECT * FROM TABELA_NOTA1 AS T0";
  // 1999 self-joins of TABELA_NOTA1, each with its own alias T1..T1999.
  for (int i = 1; i < 2000; ++i)
    juncoes += " INNER JOIN TABELA_NOTA1 AS T" + std::to_string(i) + " ON T" + std::to_string(i) + ".LINK = T0.LINK";
  casos.push_back(juncoes);
  std::string virgulas = "SELECT * FROM TABELA_NOTA1";
  for (int i = 0; i < 5000; ++i) virgulas += ", TABELA_NOTA1 AS A" + std::to_string(i);
  casos.push_back(virgulas);
  std::string externos = "SELECT * FROM ";
  // 30000 external references to the same auxiliary file, each under a distinct alias.
  for (int i = 0; i < 30000; ++i)
    externos += (i ? ", " : "") + std::string("[MS Access;DATABASE=") + pdo_ + ";pwd=vestribo].TABELA_NOTA1 AS E" +
                std::to_string(i);
  casos.push_back(externos);
  std::string varios = "SELECT * FROM ";
  // Twenty external paths formed by appending a digit to pdo_, files that SetUp did not create.
  for (int i = 0; i < 20; ++i)
    varios += (i ? ", " : "") + std::string("[MS Access;DATABASE=") + pdo_ + std::to_string(i) +
              ";pwd=vestribo].TABELA_NOTA1";
  casos.push_back(varios);
  std::string subconsultas = "SELECT * FROM TABELA_NOTA1 WHERE LINK IN ";
  // 5000 nested IN subqueries, closed by 5000 parentheses after the innermost (1).
  for (int i = 0; i < 5000; ++i) subconsultas += "(SELECT LINK FROM TABELA_NOTA1 WHERE LINK IN ";
  casos.push_back(subconsultas + "(1)" + std::string(5000, ')'));
  std::string funcoes;
  for (int i = 0; i < 20000; ++i) funcoes += "UCASE(";
  casos.push_back("SELECT " + funcoes + "'a'" + std::string(20000, ')') + " FROM TABELA_NOTA1");
  std::string nots = "SELECT * FROM TABELA_NOTA1 WHERE ";
  for (int i = 0; i < 100000; ++i) nots += "NOT ";
  casos.push_back(nots + "LINK = 1");
  // 3 << 20 = 3,145,728 spaces between SELECT and the constant, with no FROM clause.
  casos.push_back("SELECT " + std::string(3 << 20, ' ') + "1");
  // A command rather than a query: a single VALUES expression of 100001 added ones.
  std::string insert = "INSERT INTO TABELA_GRADE (CODIGO) VALUES (1";
  for (int i = 0; i < 100000; ++i) insert += "+1";
  casos.push_back(insert + ")");

  for (const auto& sql : casos) {
    SCOPED_TRACE(sql.substr(0, 80));
    // The same prefix rule decides query or command. On failure, the newest Errors entry must have
    // a non-empty description.
    const long numero = Rodar(sql, sql.rfind("SELECT", 0) == 0);
    if (numero != 0) {
      EXPECT_NE(motor::Errors()[motor::Errors().Count() - 1].Description, "");
    }
  }
  // After all the huge statements, a plain count still succeeds on the same handle.
  EXPECT_EQ(Rodar("SELECT COUNT(*) FROM TABELA_NOTA2", true), 0);
}

}  // namespace
