// The engine's error list: the failures of the last failed operation, most specific
// first and the operation's own failure last, with Jet's numbers and Portuguese texts.
#include <gtest/gtest.h>

#include <string>

#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"

namespace {

using testes::NumeroDoErro;

// Each test starts with TABELA_UM holding one row (N 1, T 'abc'), which the failing expressions
// below read.
class ErrosJet : public testes::TesteMotor {
 protected:
  void SetUp() override {
    base_ = motor::CreateDatabase(pasta_.Caminho("ZARVO.MDB"));
    base_->Execute("CREATE TABLE TABELA_UM (N LONG, T TEXT(10))");
    base_->Execute("INSERT INTO TABELA_UM VALUES (1, 'abc')");
  }
};

// A function of a statement fails with the platform's number; the statement fails with
// Jet's; the list holds both, the specific one first.
TEST_F(ErrosJet, FalhaDeFuncaoVemAntesDaFalhaDoComando) {
  struct Caso {
    const char* expressao;
    long especifico;
  };
  // Each expression fails on that row: text that is not a number, a value beyond the target type,
  // a zero divisor, or a bad interval, each with its platform number.
  const Caso casos[] = {
      {"CINT(T)", 13}, {"CINT(99999)", 6}, {"N \\ 0", 11}, {"N MOD 0", 11},
      {"CDATE('abc')", 13}, {"DATEADD('X', 1, N)", 5}, {"CBYTE(300)", 6},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.expressao);
    const long numero = NumeroDoErro([&] {
      base_->OpenRecordset(std::string("SELECT ") + caso.expressao + " AS R FROM TABELA_UM");
    });
    EXPECT_EQ(numero, 3464);
    // The list holds exactly two entries: the specific failure and then 3464, carrying the text
    // TextoJet gives for it.
    ASSERT_EQ(motor::Errors().Count(), 2u);
    EXPECT_EQ(motor::Errors()[0].Number, caso.especifico);
    EXPECT_FALSE(motor::Errors()[0].Description.empty());
    EXPECT_EQ(motor::Errors()[1].Number, 3464);
    EXPECT_EQ(motor::Errors()[1].Description, motor::TextoJet(3464));
  }
}

TEST_F(ErrosJet, FalhaOdbcTemODetalheAntesDo3146) {
  // This is a linked table definition over an ODBC source. The update fails with 3146, and the
  // entry before it is the detail that names the table.
  motor::TableDef v = base_->CreateTableDef("TABELA_CONFIG", 0, "TABELA_CONFIG", "ODBC;DSN=loja");
  v.AppendField(motor::Field("VERSAO", motor::TipoCampo::Text, 10));
  base_->TableDefs().Append(v);
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("UPDATE TABELA_CONFIG SET VERSAO = '1'"); }), 3146);
  ASSERT_EQ(motor::Errors().Count(), 2u);
  EXPECT_NE(motor::Errors()[0].Description.find("TABELA_CONFIG"), std::string::npos);
  EXPECT_EQ(motor::Errors()[1].Number, 3146);
  EXPECT_EQ(motor::Errors()[1].Description, "Falha na chamada ODBC.");
}

// A success leaves the list as it was; the next failure replaces the whole list rather than adding
// to it. Reading past the end (index 1 of one entry) fails with 3265.
TEST_F(ErrosJet, SucessoNaoLimpaAListaENovaFalhaASubstitui) {
  EXPECT_EQ(NumeroDoErro([&] { base_->OpenRecordset("SELECT * FROM TABELA_NADA"); }), 3078);
  ASSERT_EQ(motor::Errors().Count(), 1u);
  EXPECT_NE(motor::Errors()[0].Description.find("'TABELA_NADA'"), std::string::npos);
  base_->Execute("UPDATE TABELA_UM SET N = 2");
  EXPECT_EQ(motor::Errors().Count(), 1u);
  EXPECT_EQ(motor::Errors()[0].Number, 3078);
  EXPECT_EQ(NumeroDoErro([&] { base_->TableDefs("NADA"); }), 3265);
  ASSERT_EQ(motor::Errors().Count(), 1u);
  EXPECT_EQ(motor::Errors()[0].Number, 3265);
  EXPECT_EQ(motor::Errors()[0].Description, "Item não encontrado nesta coleção.");
  EXPECT_EQ(NumeroDoErro([&] { motor::Errors()[1]; }), 3265);
}

// The thrown exception and the last list entry carry the same text, which includes the missing
// column name.
TEST_F(ErrosJet, CadaFalhaLevaONumeroEOTextoDaExcecao) {
  try {
    base_->Execute("INSERT INTO TABELA_UM (NADA) VALUES (1)");
    FAIL();
  } catch (const plataforma::ErroNumerado& e) {
    EXPECT_EQ(e.Numero(), 3127);
    EXPECT_EQ(e.Descricao(), motor::Errors()[motor::Errors().Count() - 1].Description);
    EXPECT_NE(e.Descricao().find("NADA"), std::string::npos);
  }
}

// TextoJet fills the placeholders from its arguments in order. A number with no text gets the
// reserved-error message with the number in it, and ErroJet builds the exception from the same
// text.
TEST(TextosJet, NumerosConhecidosEDesconhecidos) {
  EXPECT_EQ(motor::TextoJet(3022).rfind("As alterações solicitadas na tabela", 0), 0u);
  EXPECT_EQ(motor::TextoJet(3375, {"CLIENTES", "ID_NOME"}), "A tabela 'CLIENTES' já tem um índice denominado 'ID_NOME'.");
  EXPECT_EQ(motor::TextoJet(3999), "Erro reservado (3999); não há mensagem para este erro.");
  const plataforma::ErroNumerado e = motor::ErroJet(3218);
  EXPECT_EQ(e.Numero(), 3218);
  EXPECT_EQ(e.Descricao(), "Não foi possível atualizar; bloqueado no momento.");
}

}  // namespace
