// A job's reads share one read transaction, which no other station may write through and
// which is let go of before anything waits (a message box, a printer); and while a job
// runs, the same file opened twice is one connection.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "db/motor/Motor.h"
#include "fixtures/EsperaCurta.h"
#include "motor_pasta_temporaria.h"
#include "plataforma/AntesDeEsperar.h"

namespace {

using plataforma::Variant;
using testes::OutraConexao;

class LeiturasDoTrabalho : public testes::TesteMotor {
 protected:
  const testes::EsperaCurta espera_;
  void SetUp() override {
    caminho_ = pasta_.Criar("ZARVO.MDB", {"CREATE TABLE TABELA_FUN (CODIGO COUNTER, NOME TEXT(30))",
                                          "INSERT INTO TABELA_FUN (NOME) VALUES ('ANA')"});
    base_ = motor::OpenDatabase(caminho_);
  }

  long Contar(motor::Database& base) {
    auto rs = base.OpenRecordset("SELECT COUNT(*) AS N FROM TABELA_FUN", motor::TipoRecordset::Snapshot);
    return plataforma::CLng(rs->Fields("N").Value());
  }

  static long Identidade(motor::Database& base) {
    auto rs = base.OpenRecordset("SELECT @@IDENTITY AS N", motor::TipoRecordset::Snapshot);
    return plataforma::CLng(rs->Fields("N").Value());
  }
};

TEST_F(LeiturasDoTrabalho, AsLeiturasSeguramOArquivoAteAlguemEsperar) {
  OutraConexao outra(caminho_);
  {
    const motor::LeituraAgrupada leitura;
    EXPECT_EQ(Contar(*base_), 1);
    // Another station may prepare its write, but not commit it while the job reads.
    ASSERT_EQ(outra.Executar("BEGIN IMMEDIATE; INSERT INTO TABELA_FUN (NOME) VALUES ('BIA')"), SQLITE_OK);
    EXPECT_EQ(outra.Executar("COMMIT"), SQLITE_BUSY);
    EXPECT_EQ(Contar(*base_), 1);  // the same read transaction: the same rows

    plataforma::AntesDeEsperar();  // what a message box or the printer does first
    EXPECT_EQ(outra.Executar("COMMIT"), SQLITE_OK);
    EXPECT_EQ(Contar(*base_), 2);  // a new read transaction sees the other's rows

    // The job's own write lets go of its read first, and is not blocked by it.
    ASSERT_EQ(outra.Executar("BEGIN IMMEDIATE; INSERT INTO TABELA_FUN (NOME) VALUES ('CAIO')"), SQLITE_OK);
    EXPECT_EQ(outra.Executar("COMMIT"), SQLITE_BUSY);
    motor::LiberarLeituras();
    ASSERT_EQ(outra.Executar("COMMIT"), SQLITE_OK);
    EXPECT_EQ(Contar(*base_), 3);
    base_->Execute("INSERT INTO TABELA_FUN (NOME) VALUES ('DEBORA')");
    EXPECT_EQ(Contar(*base_), 4);
  }
  // With the job over, nothing holds the file between reads.
  EXPECT_EQ(Contar(*base_), 4);
  ASSERT_EQ(outra.Executar("BEGIN IMMEDIATE; INSERT INTO TABELA_FUN (NOME) VALUES ('EVA')"), SQLITE_OK);
  EXPECT_EQ(outra.Executar("COMMIT"), SQLITE_OK);
  EXPECT_EQ(Contar(*base_), 5);
}

TEST_F(LeiturasDoTrabalho, OMesmoArquivoAbertoDuasVezesNoTrabalhoEhUmaConexao) {
  {
    const motor::ConexoesCompartilhadas umaConexao;
    auto a = motor::OpenDatabase(caminho_);
    auto b = motor::OpenDatabase(caminho_);
    a->Execute("INSERT INTO TABELA_FUN (NOME) VALUES ('BIA')");
    EXPECT_EQ(Identidade(*a), 2);
    EXPECT_EQ(Identidade(*b), 2);  // one connection: the insert of one handle is the other's

    auto linhas = a->OpenRecordset("SELECT NOME FROM TABELA_FUN ORDER BY CODIGO", motor::TipoRecordset::Snapshot);
    a->Close();  // only that handle: the other and the rows already read stay usable
    EXPECT_EQ(Contar(*b), 2);
    linhas->MoveLast();
    EXPECT_EQ(plataforma::CStr(linhas->Fields("NOME").Value()), "BIA");
    b->Execute("INSERT INTO TABELA_FUN (NOME) VALUES ('CAIO')");
    b->Close();
  }
  // Outside a job each opening is a connection of its own.
  auto a = motor::OpenDatabase(caminho_);
  auto b = motor::OpenDatabase(caminho_);
  a->Execute("INSERT INTO TABELA_FUN (NOME) VALUES ('DEBORA')");
  EXPECT_EQ(Identidade(*a), 4);
  EXPECT_EQ(Identidade(*b), 0);
  EXPECT_EQ(Contar(*b), 4);
}

}  // namespace
