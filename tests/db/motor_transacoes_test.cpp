// Transactions of the caller (BeginTrans, CommitTrans, Rollback): rows and structure
// written inside one reach the file together or not at all, levels nest, and a database
// closed with one open keeps nothing of it.
#include <gtest/gtest.h>

#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"

namespace {

using testes::NumeroDoErro;

class TransacoesMotor : public testes::TesteMotor {
 protected:
  void SetUp() override {
    caminho_ = pasta_.Criar("ZARVO.MDB", {"CREATE TABLE T (ID LONG, NOME TEXT(20))"});
    base_ = motor::OpenDatabase(caminho_);
  }

  void Incluir(long id) {
    auto rs = base_->OpenRecordset("T");
    rs->AddNew();
    rs->Fields("ID").Value(plataforma::Variant(id));
    rs->Fields("NOME").Value(plataforma::Variant("x"));
    rs->Update();
  }

  long Linhas(motor::Database& base) {
    auto rs = base.OpenRecordset("SELECT COUNT(*) AS N FROM T");
    return plataforma::CLng(rs->Fields("N").Value());
  }
};

TEST_F(TransacoesMotor, ConfirmadaFicaNoArquivoRevertidaNao) {
  base_->BeginTrans();
  Incluir(1);
  Incluir(2);
  base_->CommitTrans();
  base_->BeginTrans();
  Incluir(3);
  base_->Execute("CREATE TABLE U (A LONG)");
  EXPECT_EQ(Linhas(*base_), 3);
  base_->Rollback();
  EXPECT_EQ(Linhas(*base_), 2);
  EXPECT_EQ(NumeroDoErro([&] { base_->TableDefs("U"); }), motor::jet::ItemNaoEncontrado);
  base_.reset();
  auto outra = motor::OpenDatabase(caminho_);
  EXPECT_EQ(Linhas(*outra), 2);
}

TEST_F(TransacoesMotor, NiveisAninhados) {
  base_->BeginTrans();
  Incluir(1);
  base_->BeginTrans();
  Incluir(2);
  base_->Rollback();  // only the inner level
  base_->CommitTrans();
  EXPECT_EQ(Linhas(*base_), 1);
}

TEST_F(TransacoesMotor, SemTransacaoAbertaFalha3034) {
  EXPECT_EQ(NumeroDoErro([&] { base_->CommitTrans(); }), motor::jet::SemTransacao);
  EXPECT_EQ(NumeroDoErro([&] { base_->Rollback(); }), motor::jet::SemTransacao);
  base_->BeginTrans();
  base_->CommitTrans();
  EXPECT_EQ(NumeroDoErro([&] { base_->CommitTrans(); }), motor::jet::SemTransacao);
}

TEST_F(TransacoesMotor, FecharComTransacaoAbertaDescartaOQueElaTinha) {
  base_->BeginTrans();
  Incluir(1);
  base_->Close();
  base_ = motor::OpenDatabase(caminho_);
  EXPECT_EQ(Linhas(*base_), 0);
}

}  // namespace
