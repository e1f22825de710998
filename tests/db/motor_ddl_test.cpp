// Access DDL and the catalogue changes that the schema engine makes: each statement's
// effect, and for work that is already done the failure number that the schema engine
// passes over (3010, 3376, 3380, 3265, 3375, 3283, 3372, 3191, 3284); a failed
// statement leaves nothing behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"

namespace {

using testes::NumeroDoErro;

// Each test starts from a new file holding CLIENTES (a counter, NOME TEXT(40) and Currency VALOR)
// with one row, 'ANA', whose VALOR is Null; several checks below count on that single row.
class DdlJet : public testes::TesteMotor {
 protected:
  void SetUp() override {
    caminho_ = pasta_.Caminho("ZARVO.MDB");
    base_ = motor::CreateDatabase(caminho_);
    base_->Execute("CREATE TABLE CLIENTES(CODIGO COUNTER,NOME TEXT(40),VALOR CURRENCY)");
    base_->Execute("INSERT INTO CLIENTES (NOME) VALUES ('ANA')");
  }

  // A lookup is treated as a presence probe: any nonzero error number, not only "item not found",
  // reads as absent, so these helpers never throw.
  bool ExisteTabela(const std::string& t) { return NumeroDoErro([&] { base_->TableDefs(t); }) == 0; }
  bool ExisteCampo(const std::string& t, const std::string& c) {
    return NumeroDoErro([&] { base_->TableDefs(t).Fields(c); }) == 0;
  }
  bool ExisteIndice(const std::string& t, const std::string& i) {
    return NumeroDoErro([&] { base_->TableDefs(t).Indexes(i); }) == 0;
  }
};

// The statements of the schema engine on Access, in its exact spacing, run twice: the
// first time they change the file, the second they fail with the number that says the
// work is done.
TEST_F(DdlJet, ComandosDoMotorDeEstruturaERepeticaoComONumeroTolerado) {
  // sql runs twice; segundaVez is the number the repeat must fail with; efeito must hold after the
  // first run and still hold after the failed second.
  struct Caso {
    std::string sql;
    long segundaVez;
    std::function<bool()> efeito;
  };
  // The order is load-bearing: TABELA_X exists before its primary key is added and is dropped
  // last, and APELIDO and ID_NOME are created before they are dropped. Reordering would change the
  // first-run results.
  const std::vector<Caso> casos = {
      {"CREATE TABLE TABELA_X(CODIGO COUNTER,NOME TEXT(40),VALOR CURRENCY)", 3010,
       [&] { return ExisteTabela("TABELA_X") && base_->TableDefs("TABELA_X").Fields("NOME").Size() == 40; }},
      {"ALTER TABLE CLIENTES ADD COLUMN ATIVO YESNO", 3380, [&] { return ExisteCampo("CLIENTES", "ATIVO"); }},
      {"ALTER TABLE CLIENTES ADD COLUMN APELIDO TEXT(50)", 3380,
       [&] { return base_->TableDefs("CLIENTES").Fields("APELIDO").Size() == 50; }},
      {"CREATE UNIQUE INDEX PrimaryKey ON CLIENTES (CODIGO) WITH PRIMARY", 3375,
       [&] { return base_->TableDefs("CLIENTES").Indexes("PrimaryKey").Primary(); }},
      {"CREATE  INDEX ID_NOME ON CLIENTES (NOME)", 3375,
       [&] { return ExisteIndice("CLIENTES", "ID_NOME") && !base_->TableDefs("CLIENTES").Indexes("ID_NOME").Unique(); }},
      {"CREATE UNIQUE INDEX ID_NOME_VALOR ON CLIENTES (NOME, VALOR)", 3375,
       [&] { return base_->TableDefs("CLIENTES").Indexes("ID_NOME_VALOR").Fields().size() == 2; }},
      {"CREATE  INDEX PrimaryKey ON TABELA_X (CODIGO) WITH PRIMARY", 3375,
       [&] { return base_->TableDefs("TABELA_X").Indexes("PrimaryKey").Primary(); }},
      {"DROP INDEX ID_NOME ON CLIENTES", 3372, [&] { return !ExisteIndice("CLIENTES", "ID_NOME"); }},
      {"ALTER TABLE CLIENTES DROP COLUMN APELIDO", 3265, [&] { return !ExisteCampo("CLIENTES", "APELIDO"); }},
      {"DROP TABLE TABELA_X", 3376, [&] { return !ExisteTabela("TABELA_X"); }},
  };
  // Checking efeito again after the expected failure shows that a repeat which fails changes
  // nothing. A first run that failed would also make the repeat's number meaningless.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.sql);
    EXPECT_EQ(NumeroDoErro([&] { base_->Execute(caso.sql); }), 0);
    EXPECT_TRUE(caso.efeito());
    EXPECT_EQ(NumeroDoErro([&] { base_->Execute(caso.sql); }), caso.segundaVez);
    EXPECT_TRUE(caso.efeito());
  }
  // The same index name on another table is another index.
  base_->Execute("CREATE TABLE OUTRA (CODIGO LONG, NOME TEXT(10))");
  // PrimaryKey still exists on CLIENTES here, so this succeeding shows that index names clash only
  // within one table.
  base_->Execute("CREATE UNIQUE INDEX PrimaryKey ON OUTRA (CODIGO) WITH PRIMARY");
  base_->Execute("CREATE  INDEX ID_NOME ON OUTRA (NOME)");
  EXPECT_TRUE(ExisteIndice("OUTRA", "ID_NOME"));
}

// A table keeps one primary index: a second WITH PRIMARY fails with 3283 even under a new name on
// another column, and the failed index is not kept.
TEST_F(DdlJet, UmaSegundaChavePrimariaDa3283) {
  base_->Execute("CREATE UNIQUE INDEX PrimaryKey ON CLIENTES (CODIGO) WITH PRIMARY");
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("CREATE UNIQUE INDEX Outra ON CLIENTES (NOME) WITH PRIMARY"); }),
            3283);
  EXPECT_FALSE(ExisteIndice("CLIENTES", "Outra"));
}

// Each statement must fail before changing anything. NADA is a missing table or column. 3371 means
// a missing table; 3265 a missing column; 3292 a bad field list (unknown type, TEXT over its
// limit, empty list); 3191 two columns differing only in case; 3290 and 3291 a missing table or
// index name; 3295 and 3293 unknown words.
TEST_F(DdlJet, OutrasFalhasDeDdl) {
  struct Caso {
    const char* sql;
    long numero;
  };
  const Caso casos[] = {
      {"ALTER TABLE NADA ADD COLUMN X LONG", 3371},
      {"ALTER TABLE NADA DROP COLUMN X", 3371},
      {"DROP INDEX X ON NADA", 3371},
      {"CREATE INDEX X ON NADA (A)", 3371},
      {"CREATE INDEX X ON CLIENTES (NADA)", 3265},
      {"CREATE TABLE T (A TIPO_NENHUM)", 3292},
      {"CREATE TABLE T (A TEXT(300))", 3292},
      {"CREATE TABLE T (A LONG, a TEXT)", 3191},
      {"CREATE TABLE T ()", 3292},
      {"CREATE TABLE (A LONG)", 3290},
      {"CREATE INDEX ON CLIENTES (NOME)", 3291},
      {"DROP TABELA CLIENTES", 3295},
      {"ALTER TABLE CLIENTES MUDE COLUMN X", 3293},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.sql);
    EXPECT_EQ(NumeroDoErro([&] { base_->Execute(caso.sql); }), caso.numero);
  }
  // None of the four CREATE TABLE T attempts leaves a table behind, not even one that failed after
  // its first column parsed.
  EXPECT_FALSE(ExisteTabela("T"));
}

// A column used by an index cannot be dropped: the statement fails with 3280 and the column stays.
TEST_F(DdlJet, CampoQueFazParteDeIndiceNaoSaiDaTabela) {
  base_->Execute("CREATE  INDEX ID_NOME ON CLIENTES (NOME)");
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("ALTER TABLE CLIENTES DROP COLUMN NOME"); }), 3280);
  EXPECT_TRUE(ExisteCampo("CLIENTES", "NOME"));
}

// With the setup row there are now two 'ANA' rows, so the unique index on NOME fails with 3022 and
// is not left half built. CODIGO is unique, so that index succeeds. The insert then supplies 1,
// the counter value the first row already holds.
TEST_F(DdlJet, ChaveUnicaRecusaDuplicataE3022NaoDeixaIndice) {
  base_->Execute("INSERT INTO CLIENTES (NOME) VALUES ('ANA')");
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("CREATE UNIQUE INDEX ID_NOME ON CLIENTES (NOME)"); }), 3022);
  EXPECT_FALSE(ExisteIndice("CLIENTES", "ID_NOME"));
  base_->Execute("CREATE UNIQUE INDEX ID_VALOR ON CLIENTES (CODIGO)");
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (1, 'X')"); }), 3022);
}

// Renames and default values are catalogue changes in the schema engine.
TEST_F(DdlJet, RenomearPeloCatalogoETolerados) {
  base_->Execute("CREATE  INDEX ID_NOME ON CLIENTES (NOME)");
  base_->Execute("CREATE TABLE OUTRA (A LONG)");

  // The handle is taken before the rename. Renaming onto an existing table gives 3010, as CREATE
  // TABLE does, and afterwards the old name is gone (3265).
  motor::TableDef t = base_->TableDefs("CLIENTES");
  EXPECT_EQ(NumeroDoErro([&] { t.Name("OUTRA"); }), 3010);
  t.Name("CLIENTES2");
  EXPECT_FALSE(ExisteTabela("CLIENTES"));
  EXPECT_EQ(NumeroDoErro([&] { base_->TableDefs("CLIENTES"); }), 3265);

  motor::Field f = base_->TableDefs("CLIENTES2").Fields("NOME");
  EXPECT_EQ(NumeroDoErro([&] { f.Name("VALOR"); }), 3191);
  f.Name("RAZAO");
  EXPECT_TRUE(ExisteCampo("CLIENTES2", "RAZAO"));
  EXPECT_EQ(NumeroDoErro([&] { base_->TableDefs("CLIENTES2").Fields("NOME"); }), 3265);
  EXPECT_EQ(base_->TableDefs("CLIENTES2").Fields("RAZAO").Size(), 40);

  // The handle is taken before ID_VALOR exists, so the clash at the next rename is with an index
  // created after the handle was obtained (3284).
  motor::Index i = base_->TableDefs("CLIENTES2").Indexes("ID_NOME");
  base_->Execute("CREATE  INDEX ID_VALOR ON CLIENTES2 (VALOR)");
  EXPECT_EQ(NumeroDoErro([&] { i.Name("ID_VALOR"); }), 3284);
  i.Name("ID_RAZAO");
  EXPECT_TRUE(ExisteIndice("CLIENTES2", "ID_RAZAO"));
  EXPECT_FALSE(ExisteIndice("CLIENTES2", "ID_NOME"));

  // The renamed field keeps its row and the renamed index stays usable. The Seek with 'ana' finds
  // 'ANA', so comparisons through this index ignore case.
  auto rs = base_->OpenRecordset("SELECT RAZAO FROM CLIENTES2");
  EXPECT_EQ(rs->Fields("RAZAO").Value(), plataforma::Variant("ANA"));
  auto tabela = base_->OpenRecordset("CLIENTES2");
  tabela->Index("ID_RAZAO");
  tabela->Seek("=", {plataforma::Variant("ana")});
  EXPECT_FALSE(tabela->NoMatch());
}

// A default value applies only to later inserts; existing Nulls need the UPDATE. Only the 'ANA'
// row has a Null VALOR (1 affected) and no NOME is Null (0). The row with CODIGO 100 then gets
// both defaults, the text one given quoted.
TEST_F(DdlJet, ValorPadraoEDepoisUpdateDosNulos) {
  base_->Execute("INSERT INTO CLIENTES (NOME, VALOR) VALUES ('BIA', 5)");
  motor::TableDef t = base_->TableDefs("CLIENTES");
  t.Fields("VALOR").DefaultValue("0");
  base_->Execute("UPDATE CLIENTES SET VALOR = 0 WHERE ISNULL(VALOR)");
  EXPECT_EQ(base_->RecordsAffected(), 1);
  t.Fields("NOME").DefaultValue("'SEM NOME'");
  base_->Execute("UPDATE CLIENTES SET NOME = 'SEM NOME' WHERE ISNULL(NOME)");
  EXPECT_EQ(base_->RecordsAffected(), 0);
  base_->Execute("INSERT INTO CLIENTES (CODIGO) VALUES (100)");
  auto rs = base_->OpenRecordset("SELECT NOME, VALOR FROM CLIENTES WHERE CODIGO = 100");
  EXPECT_EQ(rs->Fields("NOME").Value(), plataforma::Variant("SEM NOME"));
  EXPECT_EQ(rs->Fields("VALOR").Value(), plataforma::Variant(plataforma::Moeda::DeInteiro(0)));
  EXPECT_EQ(base_->TableDefs("CLIENTES").Fields("VALOR").DefaultValue(), "0");
}

// The make-table copies the single setup row, and a second run fails with 3010 because COPIA now
// exists.
TEST_F(DdlJet, SelectIntoCriaATabela) {
  base_->Execute("SELECT NOME INTO COPIA FROM CLIENTES");
  EXPECT_EQ(base_->RecordsAffected(), 1);
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("SELECT NOME INTO COPIA FROM CLIENTES"); }), 3010);
}

TEST_F(DdlJet, TabelaComRestricoesNaDefinicao) {
  // The inline constraints create named indexes: PK_Y is primary and UQ_NOME is unique.
  base_->Execute("CREATE TABLE TABELA_Y (CODIGO LONG CONSTRAINT PK_Y PRIMARY KEY, NOME TEXT(10) NOT NULL,"
                 " CONSTRAINT UQ_NOME UNIQUE (NOME))");
  const motor::TableDef t = base_->TableDefs("TABELA_Y");
  EXPECT_TRUE(t.Indexes("PK_Y").Primary());
  EXPECT_TRUE(t.Indexes("UQ_NOME").Unique());
  base_->Execute("INSERT INTO TABELA_Y VALUES (1, 'a')");
  // 'A' clashes with 'a' under UQ_NOME, so uniqueness ignores case. Leaving out the NOT NULL NOME
  // gives 3314. Once UQ_NOME is dropped, the same row is accepted.
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("INSERT INTO TABELA_Y VALUES (2, 'A')"); }), 3022);
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("INSERT INTO TABELA_Y (CODIGO) VALUES (3)"); }), 3314);
  base_->Execute("ALTER TABLE TABELA_Y DROP CONSTRAINT UQ_NOME");
  base_->Execute("INSERT INTO TABELA_Y VALUES (2, 'A')");
}

}  // namespace
