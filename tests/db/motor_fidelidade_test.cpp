// Values the engine must give exactly as Jet gives them: Yes/No fields that are never
// Null, exact Currency sums and arithmetic, dates and truth values typed as such, text
// sizes kept by every statement, and external files released when no longer in use.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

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

// Jet stores No for a Null given to a Yes/No field instead of refusing it; so does the
// engine, whichever way the row is written.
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

  base_->TableDefs("CONTAS").Fields("B").DefaultValue("True");
  base_->Execute("INSERT INTO CONTAS (ID) VALUES (1)");
  EXPECT_EQ(Descrever(Valor("B")), "Boolean True");
  EXPECT_FALSE(base_->TableDefs("CONTAS").Fields("B").Required());
}

// ---- Currency

class MoedaJet : public FidelidadeJet {
 protected:
  void SetUp() override {
    FidelidadeJet::SetUp();
    base_->Execute("INSERT INTO CONTAS (ID, NOME, V, Q, D) VALUES (1, 'A', 0.1, 3, 1.5)");
    base_->Execute("INSERT INTO CONTAS (ID, NOME, V, Q, D) VALUES (2, 'A', 0.2, 2, 0.5)");
    base_->Execute("INSERT INTO CONTAS (ID, NOME, V, Q, D) VALUES (3, 'B', 0.015, 1, 1)");
  }
};

TEST_F(MoedaJet, SomaDeMoedaEhExataEDaMoeda) {
  EXPECT_EQ(Descrever(Valor("SUM(V)", "FROM CONTAS WHERE NOME = 'A'")), "Currency 0,3");
  EXPECT_EQ(Descrever(Valor("X.T", "FROM (SELECT SUM(V) AS T FROM CONTAS WHERE NOME = 'A') AS X")), "Currency 0,3");
  auto rs = base_->OpenRecordset("SELECT NOME, SUM(V) AS TOTAL FROM CONTAS GROUP BY NOME HAVING SUM(V) = 0.3");
  ASSERT_FALSE(rs->Eof());
  EXPECT_EQ(Descrever(rs->Fields("NOME").Value()), "String A");
  EXPECT_EQ(rs->Fields("TOTAL").Type(), motor::TipoCampo::Currency);
  rs->MoveNext();
  EXPECT_TRUE(rs->Eof());

  for (int i = 0; i < 7; ++i) base_->Execute("INSERT INTO CONTAS (ID, NOME, V) VALUES (9, 'A', 0.1)");
  EXPECT_EQ(Descrever(Valor("SUM(V)", "FROM CONTAS WHERE ID IN (1, 9) HAVING SUM(V) = 0.8")), "Currency 0,8");
  EXPECT_EQ(Descrever(Valor("SUM(DISTINCT V)", "FROM CONTAS WHERE NOME = 'A'")), "Currency 0,3");
  EXPECT_EQ(Descrever(Valor("SUM(V)", "FROM CONTAS WHERE ID = 0")), "Null");
}

// Currency with Currency, whole numbers and Yes/No stays Currency, computed in
// ten-thousandths; with a Double or through "/" it is a Double, as in Jet. Rows: ID 1
// V 0,1 Q 3 D 1,5; ID 3 V 0,015.
TEST_F(MoedaJet, ContasComMoedaDaoMoedaExata) {
  struct Caso {
    const char* expressao;
    int id;
    const char* esperado;
  };
  const Caso casos[] = {
      {"V * 3", 1, "Currency 0,3"},
      {"3 * V", 1, "Currency 0,3"},
      {"V * Q", 1, "Currency 0,3"},
      {"V + V + V", 1, "Currency 0,3"},
      {"V + 1", 1, "Currency 1,1"},
      {"V * 2000000000", 1, "Currency 200000000"},
      {"V * 3000000000", 1, "Double 300000000"},  // beyond a Long: a Double literal
      {"V - 0.3", 1, "Double -0,2"},
      {"V * 3 - 0.3", 1, "Double 0"},
      {"-V", 1, "Currency -0,1"},
      {"V * D", 1, "Double 0,15"},
      {"V / 4", 1, "Double 0,025"},
      {"V * V", 3, "Currency 0,0002"},  // 0,000225 to four places
      {"V * 3 = 0.3", 1, "Boolean True"},
      {"NZ(V, 0) * 3", 1, "Currency 0,3"},
      {"CCUR(0.1) * 3", 1, "Currency 0,3"},
      {"CCUR(V * 3)", 1, "Currency 0,3"},
      {"MIN(V)", 3, "Currency 0,015"},
      {"MAX(V * 3)", 1, "Currency 0,3"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.expressao);
    EXPECT_EQ(Descrever(Valor(caso.expressao, "FROM CONTAS WHERE ID = " + std::to_string(caso.id))), caso.esperado);
  }
  EXPECT_EQ(Ids("V * 3 = 0.3"), std::vector<int>{1});
  EXPECT_EQ(Ids("V + V = 0.4"), std::vector<int>{2});
  // What a statement stores is exact too.
  base_->Execute("UPDATE CONTAS SET V = V * 3 + V * Q WHERE ID = 1");
  EXPECT_EQ(Ids("V = 0.6"), std::vector<int>{1});
}

TEST_F(MoedaJet, MediaDeMoedaArredondaMeiosParaOPar) {
  base_->Execute("INSERT INTO CONTAS (ID, NOME, V) VALUES (4, 'C', 0.0001)");
  base_->Execute("INSERT INTO CONTAS (ID, NOME, V) VALUES (5, 'C', 0.0002)");
  base_->Execute("INSERT INTO CONTAS (ID, NOME, V) VALUES (6, 'D', 0.0002)");
  base_->Execute("INSERT INTO CONTAS (ID, NOME, V) VALUES (7, 'D', 0.0003)");
  EXPECT_EQ(Descrever(Valor("AVG(V)", "FROM CONTAS WHERE NOME = 'A'")), "Currency 0,15");
  EXPECT_EQ(Descrever(Valor("AVG(V)", "FROM CONTAS WHERE NOME = 'C'")), "Currency 0,0002");
  EXPECT_EQ(Descrever(Valor("AVG(V)", "FROM CONTAS WHERE NOME = 'D'")), "Currency 0,0002");
}

TEST_F(MoedaJet, MoedaForaDaFaixaFalhaSemGravarNada) {
  base_->Execute("INSERT INTO CONTAS (ID, V) VALUES (8, 900000000000000)");
  EXPECT_NE(NumeroDoErro([&] { Valor("V * 100", "FROM CONTAS WHERE ID = 8"); }), 0);
  base_->Execute("INSERT INTO CONTAS (ID, V) VALUES (8, 900000000000000)");
  EXPECT_NE(NumeroDoErro([&] { Valor("SUM(V)", "FROM CONTAS WHERE ID = 8"); }), 0);
  EXPECT_NE(NumeroDoErro([&] { base_->Execute("UPDATE CONTAS SET V = V * 100"); }), 0);
  EXPECT_EQ(Descrever(Valor("V", "FROM CONTAS WHERE ID = 1")), "Currency 0,1");
}

// ---- Dates and truth values from functions

TEST_F(FidelidadeJet, FuncoesDeDataDaoDataEPredicadosDaoBooleano) {
  base_->Execute("INSERT INTO CONTAS (ID) VALUES (1)");
  struct Caso {
    const char* expressao;
    const char* esperado;
  };
  const Caso casos[] = {
      {"DATESERIAL(2020,12,25)", "Date 25/12/2020"},
      {"CDATE('25/12/2020 14:30')", "Date 25/12/2020 14:30:00"},
      {"CVDATE('25/12/2020')", "Date 25/12/2020"},
      {"DATEADD('d', 1, #12/24/2020#)", "Date 25/12/2020"},
      {"DATEVALUE('25/12/2020 14:30')", "Date 25/12/2020"},
      {"TIMESERIAL(14,30,0)", "Date 14:30:00"},
      {"TIMEVALUE('25/12/2020 14:30')", "Date 14:30:00"},
      {"ISDATE('x')", "Boolean False"},
      {"ISNUMERIC('12')", "Boolean True"},
      {"ISNULL(NULL)", "Boolean True"},
      {"CBOOL(2)", "Boolean True"},
      {"'Natal: ' & DATESERIAL(2020,12,25)", "String Natal: 25/12/2020"},
      {"FORMAT(DATESERIAL(2020,12,25))", "String 25/12/2020"},
      {"CSTR(ISDATE('x'))", "String False"},
      {"IIF(ID = 1, DATESERIAL(2020,12,25), DATESERIAL(2021,1,1))", "Date 25/12/2020"},
      {"MAX(DATESERIAL(2020,12,ID))", "Date 01/12/2020"},
      {"CDBL(DATESERIAL(2020,12,25))", "Double 44190"},
      // Days added to or taken from a date give a date; two dates apart give days.
      {"DATESERIAL(2020,12,25) + 1", "Date 26/12/2020"},
      {"1 + DATESERIAL(2020,12,25)", "Date 26/12/2020"},
      {"DATESERIAL(2020,12,25) - 1", "Date 24/12/2020"},
      {"(#12/25/2020# - 0.5) & ''", "String 24/12/2020 12:00:00"},
      {"DATESERIAL(2020,12,25) - #12/20/2020#", "Double 5"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.expressao);
    EXPECT_EQ(Descrever(Valor(caso.expressao)), caso.esperado);
  }
  for (const char* agora : {"NOW()", "DATE()", "TIME()"}) {
    SCOPED_TRACE(agora);
    EXPECT_EQ(Valor(agora).Tipo(), TipoValor::Date);
  }
  auto rs = base_->OpenRecordset("SELECT DATESERIAL(2020,12,25) AS D, ISDATE(NULL) AS E FROM CONTAS");
  EXPECT_EQ(rs->Fields("D").Type(), motor::TipoCampo::Date);
  EXPECT_EQ(rs->Fields("E").Type(), motor::TipoCampo::Boolean);
  EXPECT_EQ(plataforma::CDbl(rs->Fields("E").Value()), 0);
  EXPECT_EQ(Ids("DATESERIAL(2020,12,25) = #12/25/2020#"), std::vector<int>{1});
  EXPECT_EQ(Ids("ISNUMERIC('1') = -1"), std::vector<int>{1});
}

// ---- Truth values

// Rows 1 to 5; B True on 1 and 3, and on 5 as another tool stored it (1, which reads
// True); NOME 'A' on row 1 only.
class VerdadeJet : public FidelidadeJet {
 protected:
  void SetUp() override {
    FidelidadeJet::SetUp();
    for (const char* linha : {"1, 'A', TRUE", "2, NULL, FALSE", "3, NULL, TRUE", "4, NULL, FALSE", "5, NULL, FALSE"})
      base_->Execute(std::string("INSERT INTO CONTAS (ID, NOME, B) VALUES (") + linha + ")");
    testes::OutraConexao outra(caminho_);
    ASSERT_EQ(outra.Executar("UPDATE CONTAS SET B = 1 WHERE ID = 5"), SQLITE_OK);
  }
};

TEST_F(VerdadeJet, CondicaoUsadaComoValorEhMenosUm) {
  struct Caso {
    const char* onde;
    std::vector<int> ids;
  };
  const Caso casos[] = {
      {"(ID > 2) = -1", {3, 4, 5}},
      {"(ID > 2) = TRUE", {3, 4, 5}},
      {"(ID > 2) = 0", {1, 2}},
      {"(ID > 2) IN (-1)", {3, 4, 5}},
      {"-(ID > 2) = 1", {3, 4, 5}},
      {"(ID > 2) + 1 = 0", {3, 4, 5}},
      {"ABS(ID > 2) = 1", {3, 4, 5}},
      {"IIF(ID > 2, 1, 0) = 1", {3, 4, 5}},
      {"(ID > 2 AND ID < 5) = -1", {3, 4}},
      {"(NOT (ID > 2)) = -1", {1, 2}},
      {"(ID BETWEEN 2 AND 3) = -1", {2, 3}},
      {"(ID IN (1, 2)) = -1", {1, 2}},
      {"(NOME IS NULL) = -1", {2, 3, 4, 5}},
      {"(NOME LIKE 'a*') = -1", {1}},
      {"(EXISTS (SELECT * FROM CONTAS WHERE ID = 9)) = 0", {1, 2, 3, 4, 5}},
      {"B", {1, 3, 5}},
      {"B = TRUE", {1, 3, 5}},
      {"B IN (TRUE)", {1, 3, 5}},
      {"B = -1", {1, 3, 5}},
      {"B IN (-1, 7)", {1, 3, 5}},
      {"B = FALSE", {2, 4}},
      {"B = 0", {2, 4}},
      {"NOT B", {2, 4}},
      {"B = (ID > 2)", {2, 3, 5}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.onde);
    EXPECT_EQ(Ids(caso.onde), caso.ids);
  }
}

TEST_F(VerdadeJet, VerdadeNaListaDeSelecaoEhBooleanoDeMenosUm) {
  EXPECT_EQ(Descrever(Valor("ID > 2", "FROM CONTAS WHERE ID = 1")), "Boolean False");
  EXPECT_EQ(Descrever(Valor("ID < 2", "FROM CONTAS WHERE ID = 1")), "Boolean True");
  EXPECT_EQ(Descrever(Valor("(ID > 2) * 2", "FROM CONTAS WHERE ID = 3")), "Long -2");
  EXPECT_EQ(Descrever(Valor("B + 0", "FROM CONTAS WHERE ID = 5")), "Long -1");
  EXPECT_EQ(Descrever(Valor("B", "FROM CONTAS WHERE ID = 5")), "Boolean True");
  EXPECT_EQ(plataforma::CDbl(Valor("ID < 2", "FROM CONTAS WHERE ID = 1")), -1);
}

// ---- Text sizes

// Every statement keeps TEXT(10) as AddNew keeps it: a text too long fails with 3163 and
// the statement writes nothing, not even the rows that fit.
TEST_F(FidelidadeJet, ComandosRecusamTextoMaiorQueOCampoSemGravarNada) {
  base_->TableDefs("CONTAS").Fields("Q").DefaultValue("5");  // INSERTs with a column list also write Q
  base_->Execute("INSERT INTO CONTAS (ID, NOME) VALUES (1, 'CURTO')");
  base_->Execute("INSERT INTO CONTAS (ID, NOME) VALUES (2, 'ABCDEFGHI')");
  base_->Execute("CREATE TABLE ORIGEM (ID LONG, NOME MEMO)");
  base_->Execute("INSERT INTO ORIGEM VALUES (7, 'CABE')");
  base_->Execute("INSERT INTO ORIGEM VALUES (8, 'NAO CABE EM DEZ')");
  const std::string longo(300, 'x');
  const std::string comandos[] = {
      "INSERT INTO CONTAS (ID, NOME) VALUES (9, '" + longo + "')",
      "INSERT INTO CONTAS VALUES (9, 'ABCDEFGHIJK', 1, 1, 1, TRUE)",
      "INSERT INTO CONTAS (NOME, ID) SELECT NOME, ID FROM ORIGEM ORDER BY ID",
      "INSERT INTO CONTAS SELECT ID, NOME, 1, 1, 1, FALSE FROM ORIGEM ORDER BY ID",
      "INSERT INTO CONTAS (ID, NOME) SELECT ID, NOME FROM ORIGEM UNION ALL SELECT 9, 'Z' FROM ORIGEM",
      "UPDATE CONTAS SET NOME = NOME & 'XX'",  // fits on row 1, not on row 2
      "UPDATE CONTAS SET NOME = '" + longo + "' WHERE ID = 1",
      "UPDATE CONTAS AS C SET C.NOME = 'ABCDEFGHIJK' WHERE C.ID = 2",
      "UPDATE CONTAS INNER JOIN ORIGEM ON CONTAS.ID + 6 = ORIGEM.ID SET CONTAS.NOME = ORIGEM.NOME",
  };
  for (const auto& sql : comandos) {
    SCOPED_TRACE(sql.substr(0, 90));
    EXPECT_EQ(NumeroDoErro([&] { base_->Execute(sql); }), 3163);
    auto rs = base_->OpenRecordset("SELECT ID, NOME FROM CONTAS ORDER BY ID", motor::TipoRecordset::Snapshot);
    std::vector<std::string> linhas;
    for (; !rs->Eof(); rs->MoveNext())
      linhas.push_back(plataforma::CStr(rs->Fields("ID").Value()) + " " + plataforma::CStr(rs->Fields("NOME").Value()));
    EXPECT_EQ(linhas, (std::vector<std::string>{"1 CURTO", "2 ABCDEFGHI"}));
  }
  // Ten characters fit, however many bytes they take.
  base_->Execute("INSERT INTO CONTAS (ID, NOME) VALUES (3, 'ÁÉÍÓÚÀÂÊÔÇ')");
  base_->Execute("UPDATE CONTAS SET NOME = NOME & 'J' WHERE ID = 2");
  base_->Execute("INSERT INTO CONTAS (ID, NOME) SELECT ID, NOME FROM ORIGEM WHERE ID = 7");
  EXPECT_EQ(Ids("LEN(NOME) = 10"), (std::vector<int>{2, 3}));
  EXPECT_EQ(Ids("Q = 5"), (std::vector<int>{1, 2, 3, 7}));
}

TEST_F(FidelidadeJet, TamanhoDoTextoValeNaBaseExterna) {
  const std::string outra = pasta_.Criar("PDO.MDB", {"CREATE TABLE NOTAS (ID LONG, OBS TEXT(5))"});
  const std::string prefixo = "[MS Access;DATABASE=" + outra + ";pwd=x].";
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("INSERT INTO " + prefixo + "NOTAS VALUES (1, 'SEIS..')"); }), 3163);
  base_->Execute("INSERT INTO " + prefixo + "NOTAS VALUES (1, 'CINCO')");
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("UPDATE " + prefixo + "NOTAS SET OBS = OBS & '!'"); }), 3163);
}

// ---- External databases

class ExternosJet : public FidelidadeJet {
 protected:
  // The reference to the external file number `i`, made with one row on first use.
  std::string Externo(int i) {
    const std::string nome = "EXT" + std::to_string(i) + ".MDB";
    if (!std::filesystem::exists(pasta_.Caminho(nome)))
      pasta_.Criar(nome, {"CREATE TABLE T (ID LONG, NOME TEXT(20))", "INSERT INTO T VALUES (" + std::to_string(i) + ", 'N')"});
    return "[MS Access;DATABASE=" + pasta_.Caminho(nome) + ";pwd=vestribo].T";
  }
  std::string NomeEm(int i) {
    auto rs = base_->OpenRecordset("SELECT NOME FROM " + Externo(i), motor::TipoRecordset::Snapshot);
    return plataforma::CStr(rs->Fields("NOME").Value());
  }
};

TEST_F(ExternosJet, MuitosArquivosUmDepoisDoOutroNaoEsgotamOsAnexos) {
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    {
      auto rs = base_->OpenRecordset("SELECT * FROM " + Externo(i), motor::TipoRecordset::Dynaset);
      ASSERT_TRUE(rs->Updatable());
      rs->Edit();
      rs->Fields("NOME").Value(Variant("LIDO"));
      rs->Update();
    }
    base_->Execute("UPDATE " + Externo(i) + " SET NOME = NOME & " + std::to_string(i));
    EXPECT_EQ(NomeEm(i), "LIDO" + std::to_string(i));
  }
  EXPECT_EQ(NomeEm(0), "LIDO0");
}

// Eight files at once: a ninth fails with 3035 while eight recordsets that can still
// write to theirs are open, and works once one of them is closed.
TEST_F(ExternosJet, ArquivosEmUsoContamAteOitoEONonoFalhaCom3035) {
  std::vector<std::unique_ptr<motor::Recordset>> abertos;
  for (int i = 0; i < 8; ++i) abertos.push_back(base_->OpenRecordset("SELECT * FROM " + Externo(i)));
  EXPECT_EQ(NumeroDoErro([&] { base_->OpenRecordset("SELECT * FROM " + Externo(8)); }), 3035);
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("DELETE FROM " + Externo(8)); }), 3035);
  EXPECT_EQ(motor::Errors()[motor::Errors().Count() - 1].Number, 3035);

  abertos[0]->Edit();
  abertos[0]->Fields("NOME").Value(Variant("AINDA"));
  abertos[0]->Update();
  abertos[3]->Close();
  EXPECT_EQ(NomeEm(8), "N");
  EXPECT_EQ(NomeEm(0), "AINDA");  // the files in use stay attached
  abertos[5].reset();
  EXPECT_EQ(NomeEm(9), "N");

  // Read-only recordsets read their rows when opened and hold no file.
  abertos.clear();
  for (int i = 0; i < 12; ++i)
    abertos.push_back(base_->OpenRecordset("SELECT * FROM " + Externo(i), motor::TipoRecordset::Snapshot));
  EXPECT_EQ(abertos.size(), 12u);
}

TEST_F(ExternosJet, UmComandoComNoveArquivosFalhaCom3035) {
  std::string oito = "SELECT COUNT(*) AS N FROM " + Externo(0);
  for (int i = 1; i < 8; ++i) oito += ", " + Externo(i) + " AS E" + std::to_string(i);
  auto rs = base_->OpenRecordset(oito);
  EXPECT_EQ(Descrever(rs->Fields("N").Value()), "Long 1");
  rs->Close();
  EXPECT_EQ(NumeroDoErro([&] { base_->OpenRecordset(oito + ", " + Externo(8) + " AS E8"); }), 3035);
  EXPECT_EQ(NomeEm(8), "N");
}

// ---- Make-table queries

// SELECT ... INTO makes its table as Jet does: each field with the type and size of the
// column it comes from, so the new table keeps every rule of the old one.
TEST_F(FidelidadeJet, SelectIntoCriaATabelaComOsTiposETamanhosDaOrigem) {
  base_->Execute("INSERT INTO CONTAS (ID, NOME, V, Q, D, B) VALUES (1, 'UM', 0.1, 2, 1.5, TRUE)");
  base_->Execute("INSERT INTO CONTAS (ID, NOME, V, Q, D, B) VALUES (2, 'DOIS', 0.2, 3, 2.5, FALSE)");
  base_->Execute("SELECT *, V * Q AS VQ, #12/25/2020# + ID AS DIA, ID * 2 AS DOBRO, "
                 "UCASE(NOME) & '!' AS GRITO INTO COPIA FROM CONTAS");
  EXPECT_EQ(base_->RecordsAffected(), 2);
  const motor::TableDef t = base_->TableDefs("COPIA");
  const struct {
    const char* campo;
    motor::TipoCampo tipo;
    long tamanho;
  } campos[] = {
      {"ID", motor::TipoCampo::Long, 4},         {"NOME", motor::TipoCampo::Text, 10},
      {"V", motor::TipoCampo::Currency, 8},      {"B", motor::TipoCampo::Boolean, 1},
      {"VQ", motor::TipoCampo::Currency, 8},     {"DIA", motor::TipoCampo::Date, 8},
      {"DOBRO", motor::TipoCampo::Long, 4},      {"GRITO", motor::TipoCampo::Memo, 0},
  };
  for (const auto& c : campos) {
    SCOPED_TRACE(c.campo);
    EXPECT_EQ(t.Fields(c.campo).Type(), c.tipo);
    if (c.tamanho) {
      EXPECT_EQ(t.Fields(c.campo).Size(), c.tamanho);
    }
  }
  // A row added without the Yes/No field reads No; Currency sums stay exact; the text
  // size holds.
  base_->Execute("INSERT INTO COPIA (ID) VALUES (3)");
  EXPECT_EQ(Valor("COUNT(*)", "FROM COPIA WHERE B = FALSE").Tipo(), TipoValor::Long);
  EXPECT_EQ(plataforma::CLng(Valor("COUNT(*)", "FROM COPIA WHERE B = FALSE")), 2);
  EXPECT_EQ(Descrever(Valor("SUM(V)", "FROM COPIA HAVING SUM(V) = 0.3")), "Currency 0,3");
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("INSERT INTO COPIA (ID, NOME) VALUES (4, 'ABCDEFGHIJK')"); }), 3163);
  EXPECT_EQ(Descrever(Valor("DIA", "FROM COPIA WHERE ID = 1")), "Date 26/12/2020");

  // The table exists: a second make-table fails and leaves it as it was.
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("SELECT * INTO COPIA FROM CONTAS"); }), 3010);
  EXPECT_EQ(plataforma::CLng(Valor("COUNT(*)", "FROM COPIA")), 3);
}

}  // namespace

namespace {

// Jet's @@IDENTITY: the counter of the last row this connection added, whatever another
// connection added after it; a connection that added none answers 0.
TEST(IdentidadeJet, ContadorDaUltimaLinhaDestaConexao) {
  testes::PastaMotor pasta;
  const std::string caminho = pasta.Caminho("ZARVO.MDB");
  auto base = motor::CreateDatabase(caminho);
  base->Execute("CREATE TABLE FLUXO (CODIGO COUNTER, CHAVE LONG)");
  const auto identidade = [](motor::Database& b, const std::string& sql = "SELECT @@IDENTITY") {
    auto rs = b.OpenRecordset(sql, motor::TipoRecordset::Snapshot);
    return rs->Fields(0).Value();
  };
  EXPECT_EQ(plataforma::CLng(identidade(*base)), 0);
  base->Execute("INSERT INTO FLUXO (CHAVE) VALUES (-1)");
  base->Execute("INSERT INTO FLUXO (CHAVE) VALUES (-2)");
  auto outra = motor::OpenDatabase(caminho);
  outra->Execute("INSERT INTO FLUXO (CHAVE) VALUES (-3)");
  const Variant minha = identidade(*base, "select @@identity AS N");
  EXPECT_EQ(minha.Tipo(), TipoValor::Long);
  EXPECT_EQ(plataforma::CLng(minha), 2);
  EXPECT_EQ(plataforma::CLng(identidade(*outra)), 3);
  auto rs = base->OpenRecordset("SELECT CHAVE FROM FLUXO WHERE CODIGO = @@IDENTITY", motor::TipoRecordset::Snapshot);
  EXPECT_EQ(plataforma::CLng(rs->Fields(0).Value()), -2);
  EXPECT_EQ(NumeroDoErro([&] { base->OpenRecordset("SELECT @@IDENTIDADE"); }), 3075);
}

}  // namespace

namespace {

long Long(motor::Database& b, const std::string& sql) {
  auto rs = b.OpenRecordset(sql, motor::TipoRecordset::Snapshot);
  return rs->Eof() ? -999 : plataforma::CLng(rs->Fields(0).Value());
}

// An insert that generates no counter leaves @@IDENTITY as it was: a table without a
// counter has no number to report, least of all its hidden row number.
TEST(IdentidadeJet, InsertSemContadorNaoMudaAIdentidade) {
  testes::PastaMotor pasta;
  auto base = motor::CreateDatabase(pasta.Caminho("ZARVO.MDB"));
  base->Execute("CREATE TABLE FLUXO (CODIGO COUNTER, CHAVE LONG)");
  base->Execute("CREATE TABLE SIMPLES (NOME TEXT(10))");
  base->Execute("INSERT INTO FLUXO (CHAVE) VALUES (1)");
  base->Execute("INSERT INTO FLUXO (CHAVE) VALUES (2)");
  base->Execute("INSERT INTO SIMPLES (NOME) VALUES ('A')");
  EXPECT_EQ(Long(*base, "SELECT @@IDENTITY"), 2);
  auto rs = base->OpenRecordset("SIMPLES");
  rs->AddNew();
  rs->Fields("NOME").Value(Variant("B"));
  rs->Update();
  EXPECT_EQ(Long(*base, "SELECT @@IDENTITY"), 2);
}

// Jet numbers every COUNTER column, key or not: each row added without a value gets the
// next number, whoever adds it (a statement, a recordset, another program through SQLite
// itself); a value given moves the count past it; a number is never given twice, even
// after its row is gone; @@IDENTITY reports it. A counter added to a table with rows
// numbers them in their order; the catalogue shows the field as a counter.
TEST(ContadorJet, ContadorQueNaoEhAChaveEhNumerado) {
  testes::PastaMotor pasta;
  const std::string caminho = pasta.Caminho("ZARVO.MDB");
  auto base = motor::CreateDatabase(caminho);
  base->Execute("CREATE TABLE T3 (K TEXT(10) CONSTRAINT PK3 PRIMARY KEY, C COUNTER)");
  base->Execute("INSERT INTO T3 (K) VALUES ('a')");
  base->Execute("INSERT INTO T3 (K) VALUES ('b')");
  EXPECT_EQ(Long(*base, "SELECT C FROM T3 WHERE K = 'b'"), 2);
  EXPECT_EQ(Long(*base, "SELECT @@IDENTITY"), 2);

  auto rs = base->OpenRecordset("T3");
  rs->AddNew();
  rs->Fields("K").Value(Variant("c"));
  rs->Update();
  EXPECT_EQ(Long(*base, "SELECT C FROM T3 WHERE K = 'c'"), 3);
  EXPECT_EQ(Long(*base, "SELECT @@IDENTITY"), 3);

  base->Execute("INSERT INTO T3 (K, C) VALUES ('d', 10)");
  base->Execute("DELETE FROM T3 WHERE K = 'd'");
  {
    testes::OutraConexao outra(caminho);
    ASSERT_EQ(outra.Executar("INSERT INTO T3 (K) VALUES ('e')"), SQLITE_OK);
  }
  EXPECT_EQ(Long(*base, "SELECT C FROM T3 WHERE K = 'e'"), 11);
  base->Execute("INSERT INTO T3 (K) VALUES ('f')");
  EXPECT_EQ(Long(*base, "SELECT C FROM T3 WHERE K = 'f'"), 12);
  EXPECT_EQ(Long(*base, "SELECT @@IDENTITY"), 12);

  const motor::TableDef t = base->TableDefs("T3");
  EXPECT_TRUE(t.Fields("C").Attributes() & motor::atributo_campo::AutoIncremento);
  EXPECT_FALSE(t.Fields("K").Attributes() & motor::atributo_campo::AutoIncremento);
  EXPECT_EQ(base->TableDefs().Count(), 1u);  // the engine's own table is not a table of the store

  base->Execute("CREATE TABLE T4 (NOME TEXT(10))");
  for (const char* nome : {"x", "y", "z"}) base->Execute(std::string("INSERT INTO T4 (NOME) VALUES ('") + nome + "')");
  base->Execute("ALTER TABLE T4 ADD COLUMN N COUNTER");
  EXPECT_EQ(Long(*base, "SELECT N FROM T4 WHERE NOME = 'z'"), 3);
  base->Execute("INSERT INTO T4 (NOME) VALUES ('w')");
  EXPECT_EQ(Long(*base, "SELECT N FROM T4 WHERE NOME = 'w'"), 4);
  base->Execute("ALTER TABLE T4 DROP COLUMN N");
  base->Execute("INSERT INTO T4 (NOME) VALUES ('v')");
  EXPECT_EQ(Long(*base, "SELECT COUNT(*) FROM T4"), 5);
}

}  // namespace

namespace {

// The external reference carries any folder name into the statement: brackets,
// semicolons, apostrophes, blanks, accents, "]." inside the path.
TEST(ReferenciaExterna, QualquerNomeDePastaChegaAoArquivo) {
  testes::PastaMotor pasta;
  auto base = motor::CreateDatabase(pasta.Caminho("ZARVO.MDB"));
  int n = 0;
  for (const std::string nome : {"a;b", "a]b", "a[b]", "d'agua", "seção ã", "x]. y", "]", "p;pwd=x"}) {
    SCOPED_TRACE(nome);
    const std::filesystem::path pastaExterna = std::filesystem::path(pasta.Caminho("")) / nome;
    std::filesystem::create_directory(pastaExterna);
    const std::string externo = (pastaExterna / "EXT.MDB").string();
    {
      auto b = motor::CreateDatabase(externo);
      b->Execute("CREATE TABLE T (N LONG)");
      b->Execute("INSERT INTO T (N) VALUES (" + std::to_string(++n) + ")");
    }
    EXPECT_EQ(Long(*base, "SELECT N FROM [MS Access;DATABASE=" + externo + ";pwd=vestribo].T"), n);
  }
}

}  // namespace
