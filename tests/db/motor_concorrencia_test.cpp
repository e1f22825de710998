// Another connection holding the file: writes and reads it blocks give the busy failure
// (3218), schema changes the table-in-use failure (3211), opening a file held
// exclusively 3045; and a failed Update, command or DDL statement leaves nothing
// half-written in the file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <string>

#include "fixtures/EsperaCurta.h"
#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"

namespace {

using plataforma::Variant;
using testes::NumeroDoErro;
using testes::OutraConexao;

class ConcorrenciaJet : public testes::TesteMotor {
 protected:
  const testes::EsperaCurta espera_;  // before the connection: it reads the wait when it opens
  void SetUp() override {
    caminho_ = pasta_.Criar("ZARVO.MDB", {"CREATE TABLE TABELA_FUN (CODIGO LONG, NOME TEXT(30))",
                                          "CREATE UNIQUE INDEX ID_FUN ON TABELA_FUN (CODIGO)",
                                          "INSERT INTO TABELA_FUN VALUES (1, 'ANA')",
                                          "INSERT INTO TABELA_FUN VALUES (2, 'BIA')"});
    base_ = motor::OpenDatabase(caminho_, false, false, ";pwd=vestribo");
  }

  long Contar(const std::string& onde = "") {
    auto rs = base_->OpenRecordset("SELECT COUNT(*) AS N FROM TABELA_FUN" + onde, motor::TipoRecordset::Snapshot);
    return plataforma::CLng(rs->Fields("N").Value());
  }
};

TEST_F(ConcorrenciaJet, EscritaBloqueadaPorOutraConexaoDa3218ENaoGravaNada) {
  OutraConexao outra(caminho_);
  ASSERT_EQ(outra.Executar("BEGIN IMMEDIATE; INSERT INTO TABELA_FUN VALUES (9, 'OUTRA')"), SQLITE_OK);

  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("INSERT INTO TABELA_FUN VALUES (3, 'CAIO')"); }), 3218);
  EXPECT_EQ(motor::Errors()[motor::Errors().Count() - 1].Number, 3218);
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("UPDATE TABELA_FUN SET NOME = 'X'"); }), 3218);
  EXPECT_EQ(Contar(), 2);  // reading still works while the other one only writes

  auto rs = base_->OpenRecordset("TABELA_FUN");
  rs->AddNew();
  rs->Fields("CODIGO").Value(Variant(3));
  rs->Fields("NOME").Value(Variant("CAIO"));
  EXPECT_EQ(NumeroDoErro([&] { rs->Update(); }), 3218);
  EXPECT_EQ(rs->EditMode(), 2);  // still adding: the caller may try again

  auto dynaset = base_->OpenRecordset("SELECT * FROM TABELA_FUN WHERE CODIGO = 1", motor::TipoRecordset::Dynaset);
  dynaset->Edit();
  dynaset->Fields("NOME").Value(Variant("ANA MARIA"));
  EXPECT_EQ(NumeroDoErro([&] { dynaset->Update(); }), 3218);

  ASSERT_EQ(outra.Executar("ROLLBACK"), SQLITE_OK);
  EXPECT_EQ(Contar(), 2);
  EXPECT_EQ(Contar(" WHERE NOME = 'ANA'"), 1);
  rs->Update();
  dynaset->Update();
  EXPECT_EQ(Contar(), 3);
  EXPECT_EQ(Contar(" WHERE NOME = 'ANA MARIA'"), 1);
}

// Once a write has waited the whole time in vain the store is taken for busy: the next
// writes try once and give up at once, reads still wait, and a write that gets the file
// makes the later ones wait again.
TEST(EsperaDeEscrita, DepoisDeUmaEscritaEsperarEmVaoAsOutrasNaoEsperamAteUmaConseguir) {
  const testes::EsperaCurta espera("3");
  testes::PastaMotor pasta;
  const std::string caminho = pasta.Criar("ZARVO.MDB", {"CREATE TABLE T (A LONG)", "INSERT INTO T VALUES (1)"});
  auto base = motor::OpenDatabase(caminho);
  const auto segundos = [](const std::function<void()>& f) {
    const auto inicio = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  };
  const auto escrever = [&] { EXPECT_EQ(NumeroDoErro([&] { base->Execute("INSERT INTO T VALUES (2)"); }), 3218); };

  OutraConexao outra(caminho);
  ASSERT_EQ(outra.Executar("BEGIN IMMEDIATE"), SQLITE_OK);
  EXPECT_GE(segundos(escrever), 2.9);  // the whole wait
  EXPECT_LT(segundos(escrever), 1.5);  // not again
  EXPECT_LT(segundos(escrever), 1.5);
  ASSERT_EQ(outra.Executar("ROLLBACK"), SQLITE_OK);

  base->Execute("INSERT INTO T VALUES (3)");
  ASSERT_EQ(outra.Executar("BEGIN IMMEDIATE"), SQLITE_OK);
  EXPECT_GE(segundos(escrever), 2.9);
  ASSERT_EQ(outra.Executar("ROLLBACK"), SQLITE_OK);
}

TEST_F(ConcorrenciaJet, ArquivoTrancadoPorInteiroBloqueiaLeituraEEstrutura) {
  OutraConexao outra(caminho_);
  ASSERT_EQ(outra.Executar("BEGIN EXCLUSIVE"), SQLITE_OK);
  EXPECT_EQ(NumeroDoErro([&] { base_->OpenRecordset("SELECT * FROM TABELA_FUN"); }), 3218);
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("ALTER TABLE TABELA_FUN ADD COLUMN APELIDO TEXT(10)"); }), 3211);
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("CREATE TABLE TABELA_NOVA (A LONG)"); }), 3211);
  EXPECT_EQ(NumeroDoErro([&] { motor::OpenDatabase(caminho_); }), 3045);
  ASSERT_EQ(outra.Executar("COMMIT"), SQLITE_OK);
  base_->Execute("ALTER TABLE TABELA_FUN ADD COLUMN APELIDO TEXT(10)");
  EXPECT_EQ(base_->TableDefs("TABELA_FUN").Fields("APELIDO").Size(), 10);
}

TEST_F(ConcorrenciaJet, UpdateQueFalhaNaoDeixaNadaNoArquivo) {
  auto rs = base_->OpenRecordset("TABELA_FUN");
  rs->AddNew();
  rs->Fields("CODIGO").Value(Variant(1));
  rs->Fields("NOME").Value(Variant("DUPLICADA"));
  EXPECT_EQ(NumeroDoErro([&] { rs->Update(); }), 3022);
  EXPECT_EQ(rs->EditMode(), 2);
  rs->CancelUpdate();
  EXPECT_EQ(Contar(), 2);

  rs->MoveFirst();
  rs->Edit();
  rs->Fields("CODIGO").Value(Variant(2));
  rs->Fields("NOME").Value(Variant("MUDOU"));
  EXPECT_EQ(NumeroDoErro([&] { rs->Update(); }), 3022);
  rs->CancelUpdate();
  EXPECT_EQ(Contar(" WHERE NOME = 'MUDOU'"), 0);
  EXPECT_EQ(Contar(" WHERE CODIGO = 1 AND NOME = 'ANA'"), 1);

  // A command that breaks the key on its second row changes no row at all.
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("UPDATE TABELA_FUN SET CODIGO = 5, NOME = 'X'"); }), 3022);
  EXPECT_EQ(Contar(" WHERE NOME = 'X'"), 0);
  EXPECT_EQ(base_->RecordsAffected(), 0);

  // A DDL statement that fails half-way leaves no table behind.
  EXPECT_EQ(NumeroDoErro([&] {
              base_->Execute("CREATE TABLE TABELA_MEIA (A LONG, CONSTRAINT UQ UNIQUE (NAO_EXISTE))");
            }),
            3265);
  EXPECT_EQ(NumeroDoErro([&] { base_->TableDefs("TABELA_MEIA"); }), 3265);
}

TEST_F(ConcorrenciaJet, AlteracoesDeOutraConexaoAparecemNoCatalogo) {
  auto outra = motor::OpenDatabase(caminho_);
  EXPECT_EQ(base_->TableDefs("TABELA_FUN").Fields().size(), 2u);
  outra->Execute("ALTER TABLE TABELA_FUN ADD COLUMN APELIDO TEXT(10)");
  outra->Execute("UPDATE TABELA_FUN SET APELIDO = 'A1' WHERE CODIGO = 1");
  EXPECT_EQ(base_->TableDefs("TABELA_FUN").Fields().size(), 3u);
  auto rs = base_->OpenRecordset("TABELA_FUN");
  rs->Index("ID_FUN");
  rs->Seek("=", {Variant(1)});
  EXPECT_EQ(rs->Fields("APELIDO").Value(), Variant("A1"));
  outra->Execute("CREATE TABLE TABELA_NOVA (A LONG)");
  outra->Execute("INSERT INTO TABELA_NOVA VALUES (1)");
  EXPECT_EQ(base_->OpenRecordset("TABELA_NOVA")->RecordCount(), 1);
}

}  // namespace
