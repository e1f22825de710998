// Values the engine must give exactly as Jet gives them: Yes/No fields that are never
// Null, exact Currency sums and arithmetic, dates and truth values typed as such, text
// sizes kept by every statement, and external files released when no longer in use.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"
#include "plataforma/Valor.h"

namespace {

using plataforma::TipoValor;
using plataforma::Variant;
using testes::NumeroDoErro;

// A value as "type text", so that a failing comparison shows both.
std::string Descrever(const Variant& v) {
  switch (v.Tipo()) {
    case TipoValor::Empty: return "Empty";
    case TipoValor::Null: return "Null";
    case TipoValor::Boolean: return std::string("Boolean ") + plataforma::CStr(v);
    case TipoValor::Integer:
    case TipoValor::Long: return "Long " + plataforma::CStr(v);
    case TipoValor::Single:
    case TipoValor::Double: return "Double " + plataforma::CStr(v);
    case TipoValor::Currency: return "Currency " + plataforma::CStr(v);
    case TipoValor::Date: return "Date " + plataforma::CStr(v);
    case TipoValor::String: return "String " + plataforma::CStr(v);
  }
  return "?";
}

class FidelidadeJet : public testes::TesteMotor {
 protected:
  void SetUp() override {
    caminho_ = pasta_.Caminho("ZARVO.MDB");
    base_ = motor::CreateDatabase(caminho_);
    base_->Execute("CREATE TABLE CONTAS (ID LONG, NOME TEXT(10), V CURRENCY, Q LONG, D DOUBLE, B YESNO)");
  }

  // The IDs of CONTAS that a condition selects, in order.
  std::vector<int> Ids(const std::string& onde) {
    auto rs = base_->OpenRecordset("SELECT ID FROM CONTAS WHERE " + onde + " ORDER BY ID",
                                   motor::TipoRecordset::Snapshot);
    std::vector<int> ids;
    for (; !rs->Eof(); rs->MoveNext()) ids.push_back(plataforma::CLng(rs->Fields("ID").Value()));
    return ids;
  }

  // The value of an expression, read from a query column.
  Variant Valor(const std::string& expressao, const std::string& resto = "FROM CONTAS WHERE ID = 1") {
    auto rs = base_->OpenRecordset("SELECT " + expressao + " AS R " + resto, motor::TipoRecordset::Snapshot);
    if (rs->Eof()) return Variant();
    return rs->Fields("R").Value();
  }
};

// ---- Yes/No fields

TEST_F(FidelidadeJet, SimNaoNuncaFicaNuloPorNenhumCaminhoDeEscrita) {
  struct Caso {
    const char* como;
    std::function<void(motor::Database&)> escrever;
  };
  auto porRecordset = [](motor::TipoRecordset tipo, bool nuloExplicito) {
    return [tipo, nuloExplicito](motor::Database& base) {
      auto rs = base.OpenRecordset(tipo == motor::TipoRecordset::Tabela ? "CONTAS" : "SELECT * FROM CONTAS", tipo);
      rs->AddNew();
      rs->Fields("ID").Value(Variant(1));
      EXPECT_EQ(Descrever(rs->Fields("B").Value()), "Boolean False");  // the new row shows the value it will get
      if (nuloExplicito) rs->Fields("B").Value(Variant::Null());
      rs->Update();
    };
  };
  const Caso casos[] = {
      {"INSERT sem a coluna", [](motor::Database& b) { b.Execute("INSERT INTO CONTAS (ID) VALUES (1)"); }},
      {"INSERT com NULL", [](motor::Database& b) { b.Execute("INSERT INTO CONTAS (ID, B) VALUES (1, NULL)"); }},
      {"INSERT de todas as colunas com NULL",
       [](motor::Database& b) { b.Execute("INSERT INTO CONTAS VALUES (1, 'A', 1, 1, 1, NULL)"); }},
      {"INSERT SELECT com NULL",
       [](motor::Database& b) { b.Execute("INSERT INTO CONTAS (ID, B) SELECT 1, NULL FROM CONTAS_ORIGEM"); }},
      {"UPDATE para NULL",
       [](motor::Database& b) {
         b.Execute("INSERT INTO CONTAS (ID, B) VALUES (1, TRUE)");
         b.Execute("UPDATE CONTAS SET B = NULL WHERE ID = 1");
       }},
      {"AddNew de tabela sem o campo", porRecordset(motor::TipoRecordset::Tabela, false)},
      {"AddNew de tabela com Null", porRecordset(motor::TipoRecordset::Tabela, true)},
      {"AddNew de dynaset com Null", porRecordset(motor::TipoRecordset::Dynaset, true)},
      {"Edit para Null",
       [](motor::Database& b) {
         b.Execute("INSERT INTO CONTAS (ID, B) VALUES (1, TRUE)");
         auto rs = b.OpenRecordset("CONTAS");
         rs->Edit();
         rs->Fields("B").Value(Variant::Null());
         EXPECT_EQ(Descrever(rs->Fields("B").Value()), "Boolean False");
         rs->Update();
       }},
  };
  base_->Execute("CREATE TABLE CONTAS_ORIGEM (X LONG)");
  base_->Execute("INSERT INTO CONTAS_ORIGEM VALUES (1)");
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.como);
    base_->Execute("DELETE FROM CONTAS");
    caso.escrever(*base_);
    EXPECT_EQ(Descrever(Valor("B")), "Boolean False");
    EXPECT_EQ(Ids("B = FALSE"), std::vector<int>{1});
    EXPECT_EQ(Ids("NOT B"), std::vector<int>{1});
    EXPECT_EQ(Ids("B IS NULL"), std::vector<int>{});
  }
}

TEST_F(FidelidadeJet, SimNaoIncluidoPorAlterTableValeFalsoNasLinhasQueJaExistiam) {
  base_->Execute("CREATE TABLE ITENS (ID LONG)");
  base_->Execute("INSERT INTO ITENS VALUES (1)");
  base_->Execute("ALTER TABLE ITENS ADD COLUMN ENTREGUE BIT");
  base_->Execute("INSERT INTO ITENS (ID) VALUES (2)");
  base_->Execute("INSERT INTO ITENS (ID, ENTREGUE) VALUES (3, NULL)");
  auto rs = base_->OpenRecordset("SELECT COUNT(*) AS N FROM ITENS WHERE ENTREGUE = FALSE");
  EXPECT_EQ(Descrever(rs->Fields("N").Value()), "Long 3");
}

// Jet's own Yes/No field is not Required and has no default value of its own: it is
// simply never Null.
TEST_F(FidelidadeJet, SimNaoNaoApareceComoObrigatorioNemComValorPadrao) {
  const motor::Field b = base_->TableDefs("CONTAS").Fields("B");
  EXPECT_EQ(b.Type(), motor::TipoCampo::Boolean);
  EXPECT_FALSE(b.Required());
  EXPECT_EQ(b.DefaultValue(), "");
}

}  // namespace
