// The catalogue: table definitions with their fields (type, size, default) and indexes,
// links to server tables, new tables through CreateTableDef and Append, and stored
// queries that live in the database file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"

namespace {

using motor::TipoCampo;
using testes::NumeroDoErro;

const std::string kOdbc = "ODBC;DRIVER={SQL Server};SERVER=loja;UID=zarvo;PWD=segredo;DATABASE=ZARVO";

class CatalogoJet : public testes::TesteMotor {
 protected:
  void SetUp() override {
    // The file is made fresh in the scratch folder, so every test starts from these two tables and
    // nothing else.
    caminho_ = pasta_.Caminho("ZARVO.MDB");
    base_ = motor::CreateDatabase(caminho_);
    base_->Execute(
        "CREATE TABLE TABELA_CLI (CODIGO COUNTER, NOME TEXT(50) NOT NULL, APELIDO TEXT, OBS MEMO, IDADE BYTE,"
        " FILHOS INTEGER, DEPENDENTES SMALLINT, LIMITE CURRENCY, PESO SINGLE, ALTURA DOUBLE, NASCIMENTO DATETIME, ATIVO YESNO,"
        " PONTOS LONG)");
    // Both tables get an index called PrimaryKey; this only works because index names are looked
    // up per table, which the index test relies on.
    base_->Execute("CREATE UNIQUE INDEX PrimaryKey ON TABELA_CLI (CODIGO) WITH PRIMARY");
    // APELIDO is descending here, yet the index test expects Fields() to give just the names NOME
    // and APELIDO, so direction is not part of that list.
    base_->Execute("CREATE INDEX ID_NOME ON TABELA_CLI (NOME, APELIDO DESC)");
    base_->Execute("CREATE TABLE TABELA_FUN (CODIGO LONG, NOME TEXT(30))");
    base_->Execute("CREATE UNIQUE INDEX PrimaryKey ON TABELA_FUN (CODIGO) WITH PRIMARY");
  }

  // Closing and opening again makes the checks read what reached the file, not what this
  // connection still holds in memory.
  void Reabrir() {
    base_->Close();
    base_ = motor::OpenDatabase(caminho_, false, false, ";pwd=vestribo");
  }
};

// Each declared type maps to an Access type and size: COUNTER gives Long 4 with the AutoIncremento
// attribute, INTEGER gives Long 4 while SMALLINT gives Integer 2, and TEXT without a size gives
// 255.
TEST_F(CatalogoJet, CamposTemOTipoETamanhoDoAccess) {
  Reabrir();
  const motor::TableDef t = base_->TableDefs("tabela_cli");
  // The lookup ignores case but the name comes back as it was created.
  EXPECT_EQ(t.Name(), "TABELA_CLI");
  EXPECT_EQ(t.Connect(), "");
  struct Caso {
    const char* campo;
    TipoCampo tipo;
    long tamanho;
  };
  const Caso casos[] = {
      {"CODIGO", TipoCampo::Long, 4},       {"NOME", TipoCampo::Text, 50},     {"APELIDO", TipoCampo::Text, 255},
      {"OBS", TipoCampo::Memo, 0},          {"IDADE", TipoCampo::Byte, 1},     {"FILHOS", TipoCampo::Long, 4},
      {"LIMITE", TipoCampo::Currency, 8},   {"PESO", TipoCampo::Single, 4},    {"ALTURA", TipoCampo::Double, 8},
      {"NASCIMENTO", TipoCampo::Date, 8},   {"ATIVO", TipoCampo::Boolean, 1},  {"PONTOS", TipoCampo::Long, 4},
      {"DEPENDENTES", TipoCampo::Integer, 2},
  };
  // The thirteen declared columns are all there is, so the table shows no field beyond those
  // created.
  ASSERT_EQ(t.Fields().size(), std::size(casos));
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.campo);
    const motor::Field f = t.Fields(caso.campo);
    EXPECT_EQ(f.Type(), caso.tipo);
    EXPECT_EQ(f.Size(), caso.tamanho);
    EXPECT_EQ(f.DefaultValue(), "");
  }
  EXPECT_TRUE(t.Fields("NOME").Required());
  EXPECT_EQ(t.Fields("CODIGO").Attributes() & motor::atributo_campo::AutoIncremento,
            motor::atributo_campo::AutoIncremento);
  // A missing field and a missing table both give 3265.
  EXPECT_EQ(NumeroDoErro([&] { t.Fields("NADA"); }), 3265);
  EXPECT_EQ(NumeroDoErro([&] { base_->TableDefs("TABELA_NADA"); }), 3265);
}

TEST_F(CatalogoJet, IndicesTemNomePorTabelaCamposEChavePrimaria) {
  Reabrir();
  const motor::Index chaveCli = base_->TableDefs("TABELA_CLI").Indexes("PrimaryKey");
  EXPECT_TRUE(chaveCli.Primary());
  EXPECT_TRUE(chaveCli.Unique());
  EXPECT_EQ(chaveCli.Fields(), std::vector<std::string>{"CODIGO"});
  const motor::Index chaveFun = base_->TableDefs("TABELA_FUN").Indexes("primarykey");
  EXPECT_TRUE(chaveFun.Primary());
  const motor::Index nome = base_->TableDefs("TABELA_CLI").Indexes("ID_NOME");
  EXPECT_FALSE(nome.Unique());
  EXPECT_FALSE(nome.Primary());
  EXPECT_EQ(nome.Fields(), (std::vector<std::string>{"NOME", "APELIDO"}));
  EXPECT_EQ(NumeroDoErro([&] { base_->TableDefs("TABELA_CLI").Indexes("NADA"); }), 3265);
  // Only the two indexes of TABELA_CLI count here; TABELA_FUN's PrimaryKey is not among them.
  EXPECT_EQ(base_->TableDefs("TABELA_CLI").Indexes().size(), 2u);
}

// Setting DefaultValue on a field taken from TableDefs writes it to the catalogue at once, with no
// Append. The quotes stay in the stored text ('NOVO'), while an insert that leaves the column out
// gets the bare value NOVO.
TEST_F(CatalogoJet, ValorPadraoFicaNoCatalogoEValeParaInsertsSemACOluna) {
  motor::TableDef t = base_->TableDefs("TABELA_FUN");
  t.Fields("NOME").DefaultValue("'NOVO'");
  Reabrir();
  EXPECT_EQ(base_->TableDefs("TABELA_FUN").Fields("NOME").DefaultValue(), "'NOVO'");
  base_->Execute("INSERT INTO TABELA_FUN (CODIGO) VALUES (1)");
  auto rs = base_->OpenRecordset("SELECT NOME FROM TABELA_FUN WHERE CODIGO = 1");
  EXPECT_EQ(rs->Fields("NOME").Value(), plataforma::Variant("NOVO"));
}

// CreateTableDef builds the table in memory and only Append writes it. Failures are checked at
// each step: a field name repeated in another case gives 3191 at once, a table name already in the
// file gives 3010, and a table with no fields gives 3264.
TEST_F(CatalogoJet, TabelaNovaPorCreateTableDefEAppend) {
  motor::TableDef nova = base_->CreateTableDef("TABELA_NOVA");
  nova.AppendField(motor::Field("CODIGO", TipoCampo::Long));
  nova.AppendField(motor::Field("DESCRICAO", TipoCampo::Text, 40));
  motor::Field ativo("ATIVO", TipoCampo::Boolean);
  // The default TRUE comes back as a true Boolean when an insert leaves ATIVO out.
  ativo.DefaultValue("TRUE");
  nova.AppendField(ativo);
  EXPECT_EQ(NumeroDoErro([&] { nova.AppendField(motor::Field("codigo", TipoCampo::Long)); }), 3191);
  base_->TableDefs().Append(nova);
  EXPECT_EQ(NumeroDoErro([&] {
              motor::TableDef outra = base_->CreateTableDef("TABELA_NOVA");
              outra.AppendField(motor::Field("X", TipoCampo::Long));
              base_->TableDefs().Append(outra);
            }),
            3010);
  EXPECT_EQ(NumeroDoErro([&] {
              motor::TableDef vazia = base_->CreateTableDef("TABELA_VAZIA");
              base_->TableDefs().Append(vazia);
            }),
            3264);
  Reabrir();
  const motor::TableDef lida = base_->TableDefs("TABELA_NOVA");
  EXPECT_EQ(lida.Fields("DESCRICAO").Size(), 40);
  EXPECT_EQ(lida.Fields("ATIVO").Type(), TipoCampo::Boolean);
  base_->Execute("INSERT INTO TABELA_NOVA (CODIGO) VALUES (1)");
  auto rs = base_->OpenRecordset("TABELA_NOVA");
  EXPECT_EQ(rs->Fields("ATIVO").Value(), plataforma::Variant(true));
  // Three tables means the two from SetUp plus TABELA_NOVA, so neither failed Append left a table
  // behind.
  EXPECT_EQ(base_->TableDefs().Count(), 3u);
}

// A link keeps its connect string, source table name and attributes through a reopen. Reaching the
// server through it fails with 3146, both from RefreshLink and when opening a recordset on it.
// RefreshLink on a local table gives 3251 instead.
TEST_F(CatalogoJet, VinculoGuardaOConnectERefreshLinkDaFalhaOdbc) {
  motor::TableDef vinculo =
      base_->CreateTableDef("TABELA_CONFIG", motor::atributo_tabela::SalvarSenhaVinculo, "dbo.TABELA_CONFIG", kOdbc);
  vinculo.AppendField(motor::Field("VERSAO", TipoCampo::Text, 10));
  base_->TableDefs().Append(vinculo);
  Reabrir();
  const motor::TableDef t = base_->TableDefs("TABELA_CONFIG");
  EXPECT_EQ(t.Connect(), kOdbc);
  EXPECT_EQ(t.SourceTableName(), "dbo.TABELA_CONFIG");
  EXPECT_NE(t.Attributes() & motor::atributo_tabela::SalvarSenhaVinculo, 0);
  EXPECT_EQ(t.Fields("VERSAO").Size(), 10);
  motor::TableDef copia = t;
  EXPECT_EQ(NumeroDoErro([&] { copia.RefreshLink(); }), 3146);
  // The failure leaves two entries in Errors, with 3146 second; the other test of a pass-through
  // query shows that the first entry holds a different description.
  EXPECT_EQ(motor::Errors().Count(), 2u);
  EXPECT_EQ(motor::Errors()[1].Number, 3146);
  EXPECT_EQ(NumeroDoErro([&] { base_->OpenRecordset("SELECT * FROM TABELA_CONFIG"); }), 3146);
  EXPECT_EQ(NumeroDoErro([&] { base_->OpenRecordset("TABELA_CONFIG"); }), 3146);
  motor::TableDef local = base_->TableDefs("TABELA_FUN");
  EXPECT_EQ(NumeroDoErro([&] { local.RefreshLink(); }), 3251);
}

// Stored queries live in the file. A name already used, in any case, by a query or by a table
// gives 3012. Connect, ODBCTimeout and SQL set after creation all survive the reopen, and SQL
// comes back byte for byte, leading space and CRLF included.
TEST_F(CatalogoJet, ConsultasGuardadasFicamNoArquivo) {
  motor::QueryDef q = base_->CreateQueryDef("ConsultaPadrao", "SELECT VERSAO FROM TABELA_CONFIG");
  EXPECT_EQ(q.Name(), "ConsultaPadrao");
  EXPECT_TRUE(q.ReturnsRecords());
  EXPECT_EQ(NumeroDoErro([&] { base_->CreateQueryDef("consultapadrao", "SELECT 1"); }), 3012);
  EXPECT_EQ(motor::Errors()[0].Number, 3012);
  EXPECT_EQ(NumeroDoErro([&] { base_->CreateQueryDef("TABELA_FUN", "SELECT 1"); }), 3012);
  q.Connect(kOdbc);
  q.ODBCTimeout(270);
  q.SQL(" SET LANGUAGE 'English' \r\nSELECT * FROM TABELA_CONFIG");
  motor::QueryDef exec = base_->CreateQueryDef("ConsultaExecutar", "SELECT VERSAO FROM TABELA_CONFIG");
  exec.Connect(kOdbc);
  exec.ReturnsRecords(false);
  Reabrir();
  const motor::QueryDef lida = base_->QueryDefs("CONSULTAPADRAO");
  EXPECT_EQ(lida.SQL(), " SET LANGUAGE 'English' \r\nSELECT * FROM TABELA_CONFIG");
  EXPECT_EQ(lida.Connect(), kOdbc);
  EXPECT_EQ(lida.ODBCTimeout(), 270);
  EXPECT_TRUE(lida.ReturnsRecords());
  // A query with a connect string is taken as a pass-through query.
  EXPECT_TRUE(lida.PassagemOdbc());
  EXPECT_FALSE(base_->QueryDefs("ConsultaExecutar").ReturnsRecords());
  EXPECT_EQ(base_->QueryDefs().Count(), 2u);
  EXPECT_EQ(NumeroDoErro([&] { base_->QueryDefs("NaoExiste"); }), 3265);
  // Stored queries are not tables.
  EXPECT_EQ(base_->TableDefs().Count(), 2u);
}

// Executing a pass-through query fails with 3146, and so do opening its recordset and opening it
// by name from the database. Errors then holds two entries with different descriptions, the detail
// first and 3146 second.
TEST_F(CatalogoJet, ConsultaDePassagemDaFalhaOdbcComODetalheAntes) {
  motor::QueryDef q = base_->CreateQueryDef("ConsultaExecutar", "SELECT VERSAO FROM TABELA_CONFIG");
  q.Connect(kOdbc);
  q.SQL("UPDATE TABELA_CONFIG SET VERSAO = '2'");
  EXPECT_EQ(NumeroDoErro([&] { q.Execute(); }), 3146);
  ASSERT_EQ(motor::Errors().Count(), 2u);
  EXPECT_NE(motor::Errors()[0].Description, motor::Errors()[1].Description);
  EXPECT_EQ(motor::Errors()[1].Number, 3146);
  EXPECT_EQ(NumeroDoErro([&] { q.OpenRecordset(); }), 3146);
  EXPECT_EQ(NumeroDoErro([&] { base_->OpenRecordset("ConsultaExecutar"); }), 3146);
}

// Running a stored update sets RecordsAffected both on the query and on the database: here both
// rows have CODIGO > 0, so 2. Execute on a stored SELECT gives 3065, and a deleted query is no
// longer found (3265).
TEST_F(CatalogoJet, ConsultaJetGuardadaExecutaEContaAsLinhas) {
  base_->Execute("INSERT INTO TABELA_FUN VALUES (1, 'ANA')");
  base_->Execute("INSERT INTO TABELA_FUN VALUES (2, 'BIA')");
  motor::QueryDef q = base_->CreateQueryDef("Renomear", "UPDATE TABELA_FUN SET NOME = 'X' WHERE CODIGO > 0");
  q.Execute();
  EXPECT_EQ(q.RecordsAffected(), 2);
  EXPECT_EQ(base_->RecordsAffected(), 2);
  motor::QueryDef s = base_->CreateQueryDef("Todos", "SELECT * FROM TABELA_FUN");
  EXPECT_EQ(s.OpenRecordset()->Fields("NOME").Value(), plataforma::Variant("X"));
  EXPECT_EQ(NumeroDoErro([&] { s.Execute(); }), 3065);
  base_->QueryDefs().Delete("Todos");
  EXPECT_EQ(NumeroDoErro([&] { base_->QueryDefs("Todos"); }), 3265);
}

// A process that described a file's tables and closed it must not lend that description
// to another file later found at the same place: here a file with the same tables and
// schema version, whose default was set on the connection that created it, copied over
// the first (same inode). Each test of a suite run in one process meets the same thing
// when a new scratch file reuses a deleted one's inode.
TEST_F(CatalogoJet, OutroArquivoNoMesmoLugarNaoHerdaADescricaoDeUmArquivoFechado) {
  // Reading the table here gives this process a description of the first file, made under its
  // place on disk.
  Reabrir();
  EXPECT_EQ(base_->TableDefs("TABELA_FUN").Fields("NOME").DefaultValue(), "");
  base_->Close();
  const std::string outro = pasta_.Caminho("OUTRO.MDB");
  {
    auto nova = motor::CreateDatabase(outro);
    nova->Execute(
        "CREATE TABLE TABELA_CLI (CODIGO COUNTER, NOME TEXT(50) NOT NULL, APELIDO TEXT, OBS MEMO, IDADE BYTE,"
        " FILHOS INTEGER, DEPENDENTES SMALLINT, LIMITE CURRENCY, PESO SINGLE, ALTURA DOUBLE, NASCIMENTO DATETIME, ATIVO YESNO,"
        " PONTOS LONG)");
    nova->Execute("CREATE UNIQUE INDEX PrimaryKey ON TABELA_CLI (CODIGO) WITH PRIMARY");
    nova->Execute("CREATE INDEX ID_NOME ON TABELA_CLI (NOME, APELIDO DESC)");
    nova->Execute("CREATE TABLE TABELA_FUN (CODIGO LONG, NOME TEXT(30))");
    nova->Execute("CREATE UNIQUE INDEX PrimaryKey ON TABELA_FUN (CODIGO) WITH PRIMARY");
    // The default is set on the connection that created the file, so the copy carries it even
    // though its CREATE statements match the first file's.
    nova->TableDefs("TABELA_FUN").Fields("NOME").DefaultValue("'NOVO'");
    nova->Close();
  }
  // Overwriting in place keeps the inode of caminho_, so only the file's contents tell the two
  // files apart.
  std::filesystem::copy_file(outro, caminho_, std::filesystem::copy_options::overwrite_existing);
  base_ = motor::OpenDatabase(caminho_);
  // The default must come from the copied file, not from the description of the file that was
  // closed.
  EXPECT_EQ(base_->TableDefs("TABELA_FUN").Fields("NOME").DefaultValue(), "'NOVO'");
}

}  // namespace
