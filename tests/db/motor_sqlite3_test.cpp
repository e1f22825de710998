// A database made with the plain sqlite3 tool, following the storage conventions (UTF-8
// text, Booleans -1/0, REAL OLE dates or ISO text, money as numbers, text columns
// COLLATE NOCASE): the engine opens it, reads its catalogue from SQLite's schema,
// answers Jet queries and seeks through its indexes, and writes rows that the tool
// reads back the same way.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"

namespace {

using motor::TipoCampo;
using plataforma::Variant;
using testes::NumeroDoErro;

// A script run through the sqlite3 tool, not through the engine. It declares types by name
// (BOOLEAN, DATETIME, CURRENCY), stores ATIVO as -1, 0 and 1, stores dates both as REAL and as ISO
// text, uses AUTOINCREMENT and has one WITHOUT ROWID table.
const char* kScript = R"(
CREATE TABLE TABELA_CLI (CODIGO INTEGER NOT NULL, NOME TEXT COLLATE NOCASE, ATIVO BOOLEAN,
  NASCIMENTO DATETIME, CADASTRO DATETIME, LIMITE CURRENCY, PESO REAL, OBS TEXT, UF VARCHAR(2));
CREATE UNIQUE INDEX ID_CLI ON TABELA_CLI (CODIGO);
CREATE INDEX ID_CLI_NOME ON TABELA_CLI (NOME, CODIGO);
INSERT INTO TABELA_CLI VALUES (1, 'José da Silva', -1, 44190.5, '2020-12-25 12:00:00', 1500.75, 70.5, NULL, 'SP');
INSERT INTO TABELA_CLI VALUES (2, 'maria', 0, 44000, '2020-06-18', 0, NULL, 'x', 'RJ');
INSERT INTO TABELA_CLI VALUES (3, 'Pedro', 1, NULL, NULL, 99.99, 1, 'y', 'sp');
CREATE TABLE TABELA_PRO (CODIGO TEXT PRIMARY KEY COLLATE NOCASE, DESCRICAO VARCHAR(40) COLLATE NOCASE,
  PRECO NUMERIC);
INSERT INTO TABELA_PRO VALUES ('P1', 'Caneta', 2.5);
INSERT INTO TABELA_PRO VALUES ('P2', 'Caderno', 12);
CREATE TABLE TABELA_MOV (ID INTEGER PRIMARY KEY AUTOINCREMENT, CLIENTE INTEGER, PRODUTO TEXT COLLATE NOCASE,
  QTD INTEGER);
CREATE INDEX ID_MOV ON TABELA_MOV (CLIENTE, PRODUTO);
INSERT INTO TABELA_MOV (CLIENTE, PRODUTO, QTD) VALUES (1, 'P1', 2);
INSERT INTO TABELA_MOV (CLIENTE, PRODUTO, QTD) VALUES (1, 'P2', 1);
INSERT INTO TABELA_MOV (CLIENTE, PRODUTO, QTD) VALUES (2, 'P1', 5);
CREATE TABLE TABELA_UF (SIGLA TEXT PRIMARY KEY COLLATE NOCASE, NOME TEXT) WITHOUT ROWID;
INSERT INTO TABELA_UF VALUES ('SP', 'São Paulo');
)";

// Fixture that builds LOJA.MDB with the plain sqlite3 script and opens it through the engine with
// a connect string.
class BaseDoSqlite3 : public testes::TesteMotor {
 protected:
  void SetUp() override {
    // Runs kScript to create LOJA.MDB and keeps its path for Armazenado.
    caminho_ = pasta_.Sqlite3("LOJA.MDB", kScript);
    base_ = motor::OpenDatabase(caminho_, false, false, ";pwd=vestribo");
  }

  // A value as the sqlite3 tool stores it: "typeof|value".
  std::string Armazenado(const std::string& sql) {
    sqlite3* db = nullptr;
    // A separate read-only connection through the C API, so the result is the stored value with
    // its storage class, not the engine's conversion of it.
    sqlite3_open_v2(caminho_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("SELECT typeof(x) || '|' || x FROM (" + sql + ")").c_str(), -1, &st, nullptr);
    std::string r = "?";
    // If prepare fails, st is null, no row is read and the result stays "?". sqlite3_finalize
    // accepts null.
    if (st && sqlite3_step(st) == SQLITE_ROW) r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
  }
};

TEST_F(BaseDoSqlite3, CatalogoVemDoEsquemaDoSqlite) {
  EXPECT_EQ(base_->TableDefs().Count(), 4u);
  const motor::TableDef cli = base_->TableDefs("TABELA_CLI");
  EXPECT_EQ(cli.Connect(), "");
  struct Caso {
    const char* campo;
    TipoCampo tipo;
    long tamanho;
  };
  // Field types come from the declared type names. VARCHAR(2) gives size 2, and plain TEXT gets
  // 255.
  const Caso casos[] = {
      {"CODIGO", TipoCampo::Long, 4},     {"NOME", TipoCampo::Text, 255},  {"ATIVO", TipoCampo::Boolean, 1},
      {"NASCIMENTO", TipoCampo::Date, 8}, {"LIMITE", TipoCampo::Currency, 8}, {"PESO", TipoCampo::Double, 8},
      {"UF", TipoCampo::Text, 2},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.campo);
    EXPECT_EQ(cli.Fields(caso.campo).Type(), caso.tipo);
    EXPECT_EQ(cli.Fields(caso.campo).Size(), caso.tamanho);
  }
  EXPECT_TRUE(cli.Indexes("ID_CLI").Unique());
  // The index fields come back in the order they were declared.
  EXPECT_EQ(cli.Indexes("ID_CLI_NOME").Fields(), (std::vector<std::string>{"NOME", "CODIGO"}));
  // TEXT PRIMARY KEY and INTEGER PRIMARY KEY AUTOINCREMENT both appear as a primary index named
  // PrimaryKey.
  EXPECT_TRUE(base_->TableDefs("TABELA_PRO").Indexes("PrimaryKey").Primary());
  EXPECT_TRUE(base_->TableDefs("TABELA_MOV").Indexes("PrimaryKey").Primary());
  EXPECT_EQ(NumeroDoErro([&] { base_->TableDefs("sqlite_sequence"); }), 3265);
}

TEST_F(BaseDoSqlite3, ValoresSeguemAsConvencoes) {
  auto rs = base_->OpenRecordset("SELECT * FROM TABELA_CLI ORDER BY CODIGO", motor::TipoRecordset::Snapshot);
  EXPECT_EQ(rs->Fields("NOME").Value(), Variant("José da Silva"));
  EXPECT_EQ(rs->Fields("ATIVO").Value(), Variant(true));
  // The REAL date and the ISO text date with a time both read as the same Data.
  EXPECT_EQ(rs->Fields("NASCIMENTO").Value(), Variant(plataforma::Data{44190.5}));
  EXPECT_EQ(rs->Fields("CADASTRO").Value(), Variant(plataforma::Data{44190.5}));
  // The stored number 1500.75 becomes 15007500 in the units DeDezmilesimos takes, a factor of
  // 10000.
  EXPECT_EQ(rs->Fields("LIMITE").Value(), Variant(plataforma::Moeda::DeDezmilesimos(15007500)));
  EXPECT_TRUE(rs->Fields("OBS").Value().IsNull());
  rs->MoveNext();
  EXPECT_EQ(rs->Fields("ATIVO").Value(), Variant(false));
  // ISO text with no time reads as a whole number with no fraction.
  EXPECT_EQ(rs->Fields("CADASTRO").Value(), Variant(plataforma::Data{44000.0}));
  rs->MoveNext();
  EXPECT_EQ(rs->Fields("ATIVO").Value(), Variant(true));  // any nonzero is True
  EXPECT_TRUE(rs->Fields("NASCIMENTO").Value().IsNull());
}

TEST_F(BaseDoSqlite3, ConsultasJetRespondem) {
  struct Caso {
    std::string sql;
    long linhas;
  };
  // ATIVO = TRUE matches both the -1 row and the 1 row. NOME = 'MARIA' matches 'maria'. UF = 'SP'
  // also matches 'sp'. The LEFT JOIN gives 4 rows: two for client 1, one for client 2 and client 3
  // with no match.
  const Caso casos[] = {
      {"SELECT * FROM TABELA_CLI WHERE ATIVO = TRUE", 2},
      {"SELECT * FROM TABELA_CLI WHERE ATIVO = FALSE", 1},
      {"SELECT * FROM TABELA_CLI WHERE NOME = 'MARIA'", 1},
      {"SELECT * FROM TABELA_CLI WHERE NOME LIKE 'jos*'", 1},
      {"SELECT * FROM TABELA_CLI WHERE NASCIMENTO > #12/1/2020#", 1},
      {"SELECT * FROM TABELA_CLI WHERE NASCIMENTO BETWEEN CDBL(CVDATE('01/06/2020')) AND CDBL(CVDATE('30/06/2020'))", 1},
      {"SELECT * FROM TABELA_CLI WHERE UF = 'SP'", 2},
      {"SELECT * FROM TABELA_CLI WHERE UCASE(UF) = 'SP'", 2},
      {"SELECT * FROM TABELA_PRO WHERE CODIGO = 'p2'", 1},
      {"SELECT TABELA_MOV.CLIENTE, SUM(QTD * PRECO) AS TOTAL FROM TABELA_MOV INNER JOIN TABELA_PRO ON "
       "TABELA_MOV.PRODUTO = TABELA_PRO.CODIGO GROUP BY TABELA_MOV.CLIENTE ORDER BY FIRST(TABELA_MOV.ID)",
       2},
      {"SELECT * FROM TABELA_CLI LEFT JOIN TABELA_MOV ON TABELA_CLI.CODIGO = TABELA_MOV.CLIENTE", 4},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.sql);
    auto rs = base_->OpenRecordset(caso.sql, motor::TipoRecordset::Snapshot);
    // RecordCount is exact only after MoveLast, so the last row is visited first. An empty result
    // skips the move, since there is no row to move to.
    if (!rs->Eof()) rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), caso.linhas);
  }
  auto total = base_->OpenRecordset(
      "SELECT SUM(QTD * PRECO) AS TOTAL FROM TABELA_MOV INNER JOIN TABELA_PRO ON TABELA_MOV.PRODUTO = "
      "TABELA_PRO.CODIGO WHERE CLIENTE = 1");
  // Client 1 bought 2 at 2.5 and 1 at 12, so 5 + 12 = 17.
  EXPECT_EQ(plataforma::CDbl(total->Fields("TOTAL").Value()), 17.0);
}

TEST_F(BaseDoSqlite3, SeekUsaOsIndicesDoArquivo) {
  auto cli = base_->OpenRecordset("TABELA_CLI");
  cli->Index("ID_CLI");
  // The text "2" is converted to the integer key.
  cli->Seek("=", {Variant("2")});
  ASSERT_FALSE(cli->NoMatch());
  EXPECT_EQ(cli->Fields("NOME").Value(), Variant("maria"));
  cli->Index("ID_CLI_NOME");
  // A one-part key on the two-part index, matched against 'Pedro' without regard to case.
  cli->Seek("=", {Variant("PEDRO")});
  ASSERT_FALSE(cli->NoMatch());
  EXPECT_EQ(cli->Fields("CODIGO").Value(), Variant(3));
  cli->Seek("=", {Variant("Ninguém")});
  EXPECT_TRUE(cli->NoMatch());

  auto pro = base_->OpenRecordset("TABELA_PRO");
  pro->Index("PrimaryKey");
  pro->Seek("=", {Variant("p1")});
  ASSERT_FALSE(pro->NoMatch());
  EXPECT_EQ(pro->Fields("DESCRICAO").Value(), Variant("Caneta"));

  auto mov = base_->OpenRecordset("TABELA_MOV");
  mov->Index("ID_MOV");
  // Two parts of the file's own index, with a number and a text.
  mov->Seek("=", {Variant(1), Variant("P2")});
  ASSERT_FALSE(mov->NoMatch());
  EXPECT_EQ(mov->Fields("QTD").Value(), Variant(1));
  mov->Index("PrimaryKey");
  // Through PrimaryKey, ID 3 is the third row inserted, which has CLIENTE 2.
  mov->Seek("=", {Variant(3)});
  ASSERT_FALSE(mov->NoMatch());
  EXPECT_EQ(mov->Fields("CLIENTE").Value(), Variant(2));
}

// A default value kept in the engine's catalogue does not hide the table's key.
TEST_F(BaseDoSqlite3, ValorPadraoNoCatalogoMantemAChaveDaTabela) {
  // The default is kept in the engine's catalogue. The line after it checks that the table's
  // primary key is still reported.
  base_->TableDefs("TABELA_MOV").Fields("QTD").DefaultValue("1");
  EXPECT_TRUE(base_->TableDefs("TABELA_MOV").Indexes("PrimaryKey").Primary());
  // The INSERT leaves out QTD, so the catalogue default of 1 fills it, and AUTOINCREMENT gives ID
  // 4 after the three rows in the script.
  base_->Execute("INSERT INTO TABELA_MOV (CLIENTE, PRODUTO) VALUES (3, 'P2')");
  auto mov = base_->OpenRecordset("TABELA_MOV");
  mov->Index("PrimaryKey");
  mov->Seek("=", {Variant(4)});
  ASSERT_FALSE(mov->NoMatch());
  EXPECT_EQ(mov->Fields("QTD").Value(), Variant(1));
}

// A table without rowid is read through a dynaset that cannot be changed.
TEST_F(BaseDoSqlite3, TabelaSemRowidSeLeSemEdicao) {
  auto rs = base_->OpenRecordset("TABELA_UF");
  // Opened by name, it comes back as a Dynaset that cannot be updated. Asking for Tabela
  // explicitly fails with 3251.
  EXPECT_EQ(rs->Type(), motor::TipoRecordset::Dynaset);
  EXPECT_FALSE(rs->Updatable());
  EXPECT_EQ(rs->Fields("NOME").Value(), Variant("São Paulo"));
  EXPECT_EQ(NumeroDoErro([&] { base_->OpenRecordset("TABELA_UF", motor::TipoRecordset::Tabela); }), 3251);
  auto consulta = base_->OpenRecordset("SELECT * FROM TABELA_UF WHERE SIGLA = 'sp'");
  EXPECT_FALSE(consulta->Eof());
  EXPECT_EQ(NumeroDoErro([&] { consulta->Edit(); }), 3027);
  // SQL UPDATE still changes the table, and RecordsAffected counts the row.
  base_->Execute("UPDATE TABELA_UF SET NOME = 'SAO PAULO' WHERE SIGLA = 'SP'");
  EXPECT_EQ(base_->RecordsAffected(), 1);
}

TEST_F(BaseDoSqlite3, EscritasDoMotorSeguemAsConvencoes) {
  auto cli = base_->OpenRecordset("TABELA_CLI");
  cli->AddNew();
  cli->Fields("CODIGO").Value(Variant(4));
  cli->Fields("NOME").Value(Variant("Ana"));
  cli->Fields("ATIVO").Value(Variant(true));
  // The date is given as text and converted on write.
  cli->Fields("NASCIMENTO").Value(Variant("25/12/2020"));
  cli->Fields("LIMITE").Value(Variant(plataforma::Moeda::DeDezmilesimos(12345)));
  cli->Update();
  // A Jet INSERT with TRUE and a #...# literal. The checks below show it stores the same values as
  // the AddNew above.
  base_->Execute("INSERT INTO TABELA_CLI (CODIGO, ATIVO, NASCIMENTO) VALUES (5, TRUE, #12/25/2020#)");
  base_->Execute("INSERT INTO TABELA_MOV (CLIENTE, PRODUTO, QTD) VALUES (4, 'P2', 3)");

  // True is stored as the integer -1 by both paths.
  EXPECT_EQ(Armazenado("SELECT ATIVO AS x FROM TABELA_CLI WHERE CODIGO = 4"), "integer|-1");
  EXPECT_EQ(Armazenado("SELECT ATIVO AS x FROM TABELA_CLI WHERE CODIGO = 5"), "integer|-1");
  // A whole day is kept as an integer by the column's numeric affinity: the same number.
  EXPECT_EQ(Armazenado("SELECT NASCIMENTO * 1.0 AS x FROM TABELA_CLI WHERE CODIGO = 4"), "real|44190.0");
  EXPECT_EQ(Armazenado("SELECT NASCIMENTO * 1.0 AS x FROM TABELA_CLI WHERE CODIGO = 5"), "real|44190.0");
  // DeDezmilesimos(12345) is stored as the real 1.2345, the reverse of the scaling on read.
  EXPECT_EQ(Armazenado("SELECT LIMITE AS x FROM TABELA_CLI WHERE CODIGO = 4"), "real|1.2345");
  EXPECT_EQ(Armazenado("SELECT NOME AS x FROM TABELA_CLI WHERE CODIGO = 4"), "text|Ana");
  // The engine's insert continues the AUTOINCREMENT sequence, giving ID 4.
  EXPECT_EQ(Armazenado("SELECT max(ID) AS x FROM TABELA_MOV"), "integer|4");
  // The file still passes SQLite's integrity check after the engine's writes.
  EXPECT_EQ(Armazenado("SELECT integrity_check AS x FROM pragma_integrity_check"), "text|ok");
  // The engine added none of its catalogue tables for plain reads and writes.
  EXPECT_EQ(Armazenado("SELECT count(*) AS x FROM sqlite_master WHERE name LIKE 'motor%'"), "integer|0");
}

}  // namespace
