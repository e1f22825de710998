// Table recordsets keep their compiled lookups on the connection and read their first
// row only when it is looked at. Neither may show: recordsets sharing a statement see
// their own rows, a lookup after a change of the table (by this or another connection)
// sees the table as it is, a kept statement holds no lock on the file, closing things
// leaves nothing usable behind, and the row a recordset stands on after opening or
// Index is the first row as it was then, for reading, moving and editing alike.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"
#include "plataforma/Valor.h"

namespace {

using plataforma::Variant;
using testes::NumeroDoErro;
using testes::OutraConexao;

class ReusoJet : public testes::TesteMotor {
 protected:
  void SetUp() override {
    caminho_ = pasta_.Criar("ZARVO.MDB", {"CREATE TABLE TABELA_FUN (CODIGO LONG, NOME TEXT(30), SETOR TEXT(10))",
                                          "CREATE UNIQUE INDEX ID_FUN ON TABELA_FUN (CODIGO)",
                                          "CREATE INDEX ID_NOME ON TABELA_FUN (NOME)",
                                          "INSERT INTO TABELA_FUN VALUES (1, 'CARLA', 'LOJA')",
                                          "INSERT INTO TABELA_FUN VALUES (2, 'ANA', 'CAIXA')",
                                          "INSERT INTO TABELA_FUN VALUES (3, 'BIA', 'LOJA')"});
    base_ = motor::OpenDatabase(caminho_);
  }

  std::unique_ptr<motor::Recordset> Indexada(const char* indice) {
    auto rs = base_->OpenRecordset("TABELA_FUN");
    rs->Index(indice);
    return rs;
  }

  static std::string Nome(motor::Recordset& rs) { return plataforma::CStr(rs.Fields("NOME").Value()); }

  long Contar(const std::string& onde) {
    auto rs = base_->OpenRecordset("SELECT COUNT(*) AS N FROM TABELA_FUN WHERE " + onde, motor::TipoRecordset::Snapshot);
    return plataforma::CLng(rs->Fields("N").Value());
  }
};

TEST_F(ReusoJet, RecordsetsNaMesmaTabelaBuscamAlternadamenteCadaUmComSuaLinha) {
  auto a = Indexada("ID_FUN"), b = Indexada("ID_FUN"), c = Indexada("ID_NOME");
  struct Caso {
    motor::Recordset* rs;
    const char* comparacao;
    Variant chave;
    const char* esperado;  // nullptr: no match
  };
  const std::vector<Caso> casos = {
      {a.get(), "=", Variant(2), "ANA"},    {b.get(), "=", Variant(3), "BIA"},
      {a.get(), "=", Variant(1), "CARLA"},  {c.get(), "=", Variant("BIA"), "BIA"},
      {b.get(), "=", Variant(9), nullptr},  {a.get(), ">=", Variant(2), "ANA"},
      {b.get(), ">", Variant(2), "BIA"},    {c.get(), "<", Variant("BIA"), "ANA"},
      {a.get(), "<=", Variant(9), "BIA"},   {c.get(), ">", Variant("BIA"), "CARLA"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.comparacao) + " " + plataforma::CStr(k.chave));
    k.rs->Seek(k.comparacao, {k.chave});
    ASSERT_EQ(k.rs->NoMatch(), k.esperado == nullptr);
    if (k.esperado) {
      EXPECT_EQ(Nome(*k.rs), k.esperado);
    }
  }
  // Each kept its own row through the others' lookups.
  EXPECT_EQ(Nome(*a), "BIA");
  EXPECT_EQ(Nome(*b), "BIA");
  EXPECT_EQ(Nome(*c), "CARLA");
  b->MoveNext();
  EXPECT_TRUE(b->Eof());
  a->MovePrevious();
  EXPECT_EQ(Nome(*a), "ANA");
  c->MovePrevious();
  EXPECT_EQ(Nome(*c), "BIA");
}

TEST_F(ReusoJet, BuscaDepoisDeOutraConexaoMudarATabelaVeATabelaComoEsta) {
  auto rs = Indexada("ID_FUN");
  rs->Seek("=", {Variant(2)});
  ASSERT_EQ(Nome(*rs), "ANA");

  OutraConexao outra(caminho_);
  ASSERT_EQ(outra.Executar("ALTER TABLE TABELA_FUN ADD COLUMN APELIDO TEXT; UPDATE TABELA_FUN SET NOME = 'ANA LUCIA'"
                           " WHERE CODIGO = 2"),
            SQLITE_OK);
  rs->Seek("=", {Variant(2)});
  ASSERT_FALSE(rs->NoMatch());
  EXPECT_EQ(Nome(*rs), "ANA LUCIA");
  EXPECT_EQ(rs->Fields("SETOR").Value(), Variant("CAIXA"));

  // The table made again under the same name, with other rows.
  ASSERT_EQ(outra.Executar("DROP TABLE TABELA_FUN; CREATE TABLE TABELA_FUN (CODIGO INTEGER, NOME TEXT, SETOR TEXT);"
                           "CREATE UNIQUE INDEX ID_FUN ON TABELA_FUN (CODIGO);"
                           "INSERT INTO TABELA_FUN VALUES (2, 'OUTRA', 'X')"),
            SQLITE_OK);
  rs->Seek("=", {Variant(2)});
  ASSERT_FALSE(rs->NoMatch());
  EXPECT_EQ(Nome(*rs), "OUTRA");
  rs->Seek("=", {Variant(1)});
  EXPECT_TRUE(rs->NoMatch());
  EXPECT_EQ(rs->RecordCount(), 1);

  // Gone altogether: the lookup fails as a missing table, and works again once it is back.
  ASSERT_EQ(outra.Executar("DROP TABLE TABELA_FUN"), SQLITE_OK);
  EXPECT_EQ(NumeroDoErro([&] { rs->Seek("=", {Variant(2)}); }), 3078);
  ASSERT_EQ(outra.Executar("CREATE TABLE TABELA_FUN (CODIGO INTEGER, NOME TEXT, SETOR TEXT);"
                           "INSERT INTO TABELA_FUN VALUES (2, 'VOLTOU', 'Y')"),
            SQLITE_OK);
  rs->Seek("=", {Variant(2)});
  EXPECT_EQ(Nome(*rs), "VOLTOU");
}

TEST_F(ReusoJet, BuscaDepoisDeMudarATabelaPelaPropriaBase) {
  auto rs = Indexada("ID_FUN");
  rs->Seek("=", {Variant(3)});
  base_->Execute("ALTER TABLE TABELA_FUN ADD COLUMN APELIDO TEXT(10)");
  base_->Execute("UPDATE TABELA_FUN SET NOME = 'BEATRIZ' WHERE CODIGO = 3");
  rs->Seek("=", {Variant(3)});
  EXPECT_EQ(Nome(*rs), "BEATRIZ");
  // A new recordset sees the new column and shares nothing stale with the old one.
  auto nova = Indexada("ID_FUN");
  nova->Seek("=", {Variant(3)});
  EXPECT_EQ(nova->FieldsCount(), 4);
  EXPECT_TRUE(nova->Fields("APELIDO").Value().IsNull());
}

TEST_F(ReusoJet, ConsultaDepoisDeOutraConexaoMudarOsCamposTemOsCamposNovos) {
  EXPECT_EQ(base_->OpenRecordset("SELECT * FROM TABELA_FUN")->FieldsCount(), 3);
  OutraConexao outra(caminho_);
  ASSERT_EQ(outra.Executar("ALTER TABLE TABELA_FUN ADD COLUMN APELIDO TEXT"), SQLITE_OK);
  auto rs = base_->OpenRecordset("SELECT * FROM TABELA_FUN");
  EXPECT_EQ(rs->FieldsCount(), 4);
  EXPECT_EQ(rs->Fields(3).Name(), "APELIDO");
}

// A query's compiled statement goes back to the connection when its rows are read: the
// same text opened again runs it again, on the rows as they are now, and the kept
// statement holds no lock that would stop another station's write.
TEST_F(ReusoJet, ConsultaRepetidaLeAsLinhasDeAgoraENaoPrendeOArquivo) {
  const std::string sql = "SELECT NOME FROM TABELA_FUN WHERE SETOR = 'LOJA' ORDER BY CODIGO";
  const auto nomes = [](motor::Recordset& rs) {
    std::vector<std::string> r;
    for (; !rs.Eof(); rs.MoveNext()) r.push_back(Nome(rs));
    return r;
  };
  auto primeira = base_->OpenRecordset(sql, motor::TipoRecordset::Snapshot);
  OutraConexao outra(caminho_);
  ASSERT_EQ(outra.Executar("INSERT INTO TABELA_FUN VALUES (4, 'DORA', 'LOJA')"), SQLITE_OK);
  base_->Execute("UPDATE TABELA_FUN SET NOME = 'CARLOTA' WHERE CODIGO = 1");
  auto segunda = base_->OpenRecordset(sql, motor::TipoRecordset::Snapshot);
  EXPECT_EQ(nomes(*segunda), (std::vector<std::string>{"CARLOTA", "BIA", "DORA"}));
  EXPECT_EQ(nomes(*primeira), (std::vector<std::string>{"CARLA", "BIA"}));
  ASSERT_EQ(outra.Executar("DELETE FROM TABELA_FUN WHERE CODIGO = 3"), SQLITE_OK);
  EXPECT_EQ(nomes(*base_->OpenRecordset(sql, motor::TipoRecordset::Snapshot)),
            (std::vector<std::string>{"CARLOTA", "DORA"}));
}

TEST_F(ReusoJet, BuscaGuardadaNaoPrendeOArquivo) {
  auto rs = Indexada("ID_FUN");
  rs->Seek("=", {Variant(2)});
  EXPECT_EQ(rs->RecordCount(), 3);
  rs->MoveNext();
  // Another program can take the whole file and write to it at once.
  OutraConexao outra(caminho_);
  EXPECT_EQ(outra.Executar("BEGIN EXCLUSIVE; UPDATE TABELA_FUN SET NOME = 'ANA PAULA' WHERE CODIGO = 2; COMMIT"),
            SQLITE_OK);
  rs->Seek("=", {Variant(2)});
  EXPECT_EQ(Nome(*rs), "ANA PAULA");
}

TEST_F(ReusoJet, RecordsetFechadoNaoAtrapalhaOsOutrosNemVoltaAFuncionar) {
  auto a = Indexada("ID_FUN");
  a->Seek("=", {Variant(1)});
  a->Close();
  EXPECT_EQ(NumeroDoErro([&] { a->Seek("=", {Variant(1)}); }), 3420);
  auto b = Indexada("ID_FUN");
  b->Seek("=", {Variant(1)});
  EXPECT_EQ(Nome(*b), "CARLA");
  a.reset();
  b->Seek("=", {Variant(3)});
  EXPECT_EQ(Nome(*b), "BIA");
}

TEST_F(ReusoJet, BaseFechadaComBuscasGuardadas) {
  auto rs = Indexada("ID_FUN");
  rs->Seek("=", {Variant(1)});
  auto campo = rs->Fields("NOME");
  base_->Close();
  EXPECT_EQ(NumeroDoErro([&] { rs->Seek("=", {Variant(1)}); }), 3420);
  EXPECT_EQ(NumeroDoErro([&] { campo.Value(); }), 3420);
  EXPECT_EQ(NumeroDoErro([&] { rs->RecordCount(); }), 3420);
  // Nothing of the closed one holds the file: another takes it whole and changes it.
  OutraConexao outra(caminho_);
  EXPECT_EQ(outra.Executar("BEGIN EXCLUSIVE; UPDATE TABELA_FUN SET NOME = 'CARLOTA' WHERE CODIGO = 1; COMMIT"),
            SQLITE_OK);
  base_ = motor::OpenDatabase(caminho_);
  auto nova = Indexada("ID_FUN");
  nova->Seek("=", {Variant(1)});
  EXPECT_EQ(Nome(*nova), "CARLOTA");
}

// What the recordset stands on after opening or Index is the first row of the order as
// it was then, whatever is done with it.
TEST_F(ReusoJet, PrimeiraLinhaDepoisDeAbrirOuDeIndex) {
  {
    auto rs = base_->OpenRecordset("TABELA_FUN");
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(Nome(*rs), "CARLA");  // table order
    rs->MoveNext();
    EXPECT_EQ(Nome(*rs), "ANA");
  }
  {
    auto rs = Indexada("ID_NOME");
    rs->MoveNext();  // from the first in the index order
    EXPECT_EQ(Nome(*rs), "BIA");
    rs->MovePrevious();
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
  }
  {
    auto rs = Indexada("ID_NOME");
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
  }
  {
    // A failed Seek leaves the order's first row where it stood.
    auto rs = Indexada("ID_NOME");
    EXPECT_EQ(NumeroDoErro([&] { rs->Seek("~", {Variant("ANA")}); }), 3001);
    EXPECT_EQ(Nome(*rs), "ANA");
  }
}

TEST_F(ReusoJet, EdicaoDepoisDeIndexMudaAPrimeiraLinhaDaNovaOrdem) {
  auto rs = base_->OpenRecordset("TABELA_FUN");
  rs->Index("ID_NOME");
  rs->Edit();
  rs->Fields("SETOR").Value(Variant("GERENCIA"));
  rs->Update();
  EXPECT_EQ(Contar("SETOR = 'GERENCIA'"), 1);
  EXPECT_EQ(Contar("SETOR = 'GERENCIA' AND NOME = 'ANA'"), 1);

  // Editing already under way when the index changes: the row written is the new order's first.
  auto outro = base_->OpenRecordset("TABELA_FUN");
  outro->Index("ID_FUN");
  outro->Seek("=", {Variant(3)});
  outro->Edit();
  outro->Fields("SETOR").Value(Variant("RH"));
  outro->Index("ID_NOME");
  outro->Update();
  EXPECT_EQ(Contar("SETOR = 'RH' AND NOME = 'ANA'"), 1);
  EXPECT_EQ(Contar("SETOR = 'LOJA' AND NOME = 'BIA'"), 1);
}

TEST_F(ReusoJet, LinhaAcrescentadaOuExcluidaDepoisDeAbrirNaoMudaALinhaAtual) {
  auto rs = Indexada("ID_NOME");
  rs->AddNew();
  rs->Fields("CODIGO").Value(Variant(4));
  rs->Fields("NOME").Value(Variant("AAA"));  // would be the first in the index
  rs->Update();
  EXPECT_EQ(Nome(*rs), "ANA");
  rs->MoveFirst();
  EXPECT_EQ(Nome(*rs), "AAA");

  auto outro = Indexada("ID_FUN");
  outro->Delete();
  EXPECT_EQ(Contar("CODIGO = 1"), 0);
  EXPECT_EQ(NumeroDoErro([&] { outro->Fields("NOME").Value(); }), 3167);
  outro->Index("ID_FUN");
  EXPECT_EQ(Nome(*outro), "ANA");
}

TEST_F(ReusoJet, TabelaVaziaFicaEmEofEBof) {
  base_->Execute("DELETE FROM TABELA_FUN");
  auto rs = Indexada("ID_FUN");
  EXPECT_TRUE(rs->Eof());
  EXPECT_TRUE(rs->Bof());
  EXPECT_EQ(NumeroDoErro([&] { rs->MoveNext(); }), 3021);
  EXPECT_EQ(NumeroDoErro([&] { rs->Edit(); }), 3021);
  EXPECT_EQ(NumeroDoErro([&] { rs->Fields("NOME").Value(); }), 3021);
  rs->Seek("=", {Variant(1)});
  EXPECT_TRUE(rs->NoMatch());
}

}  // namespace
