// Recordsets: the kinds and options, navigation and counts as DAO gives them, field
// values with Null, key lookups through an index (up to five key parts) on table
// recordsets, and row insertion and change.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"
#include "plataforma/Valor.h"

namespace {

using plataforma::Variant;
using testes::NumeroDoErro;

// Fixture for the recordset tests. Each test gets a new database, created by SetUp in the
// fixture's temporary folder and filled by PreencherLoja, so changes made by one test never reach
// another.
class RecordsetJet : public testes::TesteMotor {
 protected:
  // The expected counts and values below rely on the rows PreencherLoja puts in, such as the five
  // rows of TABELA_NOTA2.
  void SetUp() override {
    base_ = motor::CreateDatabase(pasta_.Caminho("ZARVO.MDB"));
    testes::PreencherLoja(*base_);
  }

  // Reads one field from the current row onward, calling MoveNext until Eof, so it leaves the
  // recordset at Eof. Null becomes the text "Null" and any other value goes through CStr. Rows
  // before the current one are not included.
  std::vector<std::string> Coluna(motor::Recordset& rs, const std::string& campo) {
    std::vector<std::string> r;
    // On an empty recordset Eof is already true, so no field is read and the result is an empty
    // vector.
    while (!rs.Eof()) {
      const Variant v = rs.Fields(campo).Value();
      r.push_back(v.IsNull() ? "Null" : plataforma::CStr(v));
      rs.MoveNext();
    }
    return r;
  }
};

TEST_F(RecordsetJet, NomeDeTabelaDaRecordsetDeTabelaComContagemExata) {
  auto rs = base_->OpenRecordset("TABELA_NOTA2");
  EXPECT_EQ(rs->Type(), motor::TipoRecordset::Tabela);
  EXPECT_TRUE(rs->Updatable());
  // A table-type recordset knows its exact count right after opening. The dynaset in the next test
  // only counts the rows it has visited.
  EXPECT_EQ(rs->RecordCount(), 5);
  EXPECT_FALSE(rs->Eof());
  EXPECT_EQ(rs->FieldsCount(), 11);
  EXPECT_EQ(rs->Fields(0).Name(), "LINK");
  // The name still resolves to the same table when it is written in brackets and in lower case.
  auto porNome = base_->OpenRecordset("[tabela_nota2]");
  EXPECT_EQ(porNome->Type(), motor::TipoRecordset::Tabela);
  auto dynaset = base_->OpenRecordset("TABELA_NOTA2", motor::TipoRecordset::Dynaset);
  EXPECT_EQ(dynaset->Type(), motor::TipoRecordset::Dynaset);
  auto snapshot = base_->OpenRecordset("TABELA_NOTA2", motor::TipoRecordset::Snapshot);
  EXPECT_EQ(snapshot->Type(), motor::TipoRecordset::Snapshot);
  EXPECT_FALSE(snapshot->Updatable());
  // SQL text cannot be opened as a table-type recordset.
  EXPECT_EQ(NumeroDoErro([&] { base_->OpenRecordset("SELECT * FROM TABELA_NOTA2", motor::TipoRecordset::Tabela); }),
            3219);
}

TEST_F(RecordsetJet, ResultadoVazioTemEofEBofENenhumRegistroAtual) {
  for (auto tipo : {motor::TipoRecordset::Dynaset, motor::TipoRecordset::Snapshot}) {
    auto rs = base_->OpenRecordset("SELECT * FROM TABELA_NOTA1 WHERE LINK = -1", tipo);
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->RecordCount(), 0);
    // With no current row, reading a field, MoveNext and MoveLast all fail with the same error.
    EXPECT_EQ(NumeroDoErro([&] { rs->Fields("LINK").Value(); }), 3021);
    EXPECT_EQ(NumeroDoErro([&] { rs->MoveNext(); }), 3021);
    EXPECT_EQ(NumeroDoErro([&] { rs->MoveLast(); }), 3021);
  }
  // A table-type recordset over a table with no rows is empty in the same way.
  base_->Execute("CREATE TABLE TABELA_VAZIA (CODIGO LONG)");
  auto tabela = base_->OpenRecordset("TABELA_VAZIA");
  EXPECT_TRUE(tabela->Eof());
  EXPECT_TRUE(tabela->Bof());
  EXPECT_EQ(tabela->RecordCount(), 0);
}

TEST_F(RecordsetJet, RecordCountContaOsVisitadosEFicaExatoDepoisDoMoveLast) {
  // Options are combined with bitwise OR.
  auto rs = base_->OpenRecordset("SELECT * FROM TABELA_NOTA2 ORDER BY LINK, ITEM", motor::TipoRecordset::Dynaset,
                                 motor::opcao::SomenteLeitura | motor::opcao::VerAlteracoes);
  // The count starts at 1 on opening and grows as rows are visited. It becomes exact at 5 after
  // MoveLast and stays 5 after MoveFirst.
  EXPECT_EQ(rs->RecordCount(), 1);
  rs->MoveNext();
  EXPECT_EQ(rs->RecordCount(), 2);
  rs->MoveLast();
  EXPECT_EQ(rs->RecordCount(), 5);
  EXPECT_EQ(rs->Fields("LINK").Value(), Variant(78));
  rs->MoveFirst();
  EXPECT_EQ(rs->RecordCount(), 5);
  EXPECT_EQ(rs->Fields("ITEM").Value(), Variant(1));  // Jet DDL INTEGER is a Long
  // MovePrevious from the first row reaches Bof. The next MoveNext returns to the first row, so
  // Coluna lists all five items.
  rs->MovePrevious();
  EXPECT_TRUE(rs->Bof());
  rs->MoveNext();
  EXPECT_EQ(Coluna(*rs, "ITEM"), (std::vector<std::string>{"1", "2", "3", "4", "1"}));
  EXPECT_TRUE(rs->Eof());
  // MoveNext fails once the recordset is past the last row.
  EXPECT_EQ(NumeroDoErro([&] { rs->MoveNext(); }), 3021);
}

TEST_F(RecordsetJet, ValoresVemComOTipoDoCampoENuloComoNull) {
  auto rs = base_->OpenRecordset("SELECT * FROM TABELA_NOTA2 WHERE LINK = 77 AND ITEM = 2",
                                 motor::TipoRecordset::Snapshot);
  EXPECT_EQ(rs->Fields("LINK").Value(), Variant(77));
  EXPECT_EQ(rs->Fields("ITEM").Value(), Variant(2));
  // Field names are matched without regard to case.
  EXPECT_EQ(rs->Fields("codigo").Value(), Variant("P2"));
  EXPECT_EQ(rs->Fields("QUANTIDADE").Value(), Variant(1.0));
  // A Currency field compares equal to a Moeda value, not to a Double.
  EXPECT_EQ(rs->Fields("VALOR").Value(), Variant(plataforma::Moeda::DeDezmilesimos(105000)));
  EXPECT_EQ(rs->Fields("SITUACAO").Value(), Variant(false));
  EXPECT_TRUE(rs->Fields("NUMERO_SERIE").Value().IsNull());
  EXPECT_EQ(rs->Fields("VALOR").Type(), motor::TipoCampo::Currency);
  // A missing name fails inside Fields itself, before Value is called. So does an index past the
  // last field.
  EXPECT_EQ(NumeroDoErro([&] { rs->Fields("NADA"); }), 3265);
  EXPECT_EQ(NumeroDoErro([&] { rs->Fields(99); }), 3265);

  auto nota = base_->OpenRecordset("TABELA_NOTA1");
  // Date values keep their fraction of a day; here 14.5/24 ≈ 0.6042 is added to the whole number.
  EXPECT_EQ(nota->Fields("DIA").Value(), Variant(plataforma::Data{44190.0 + 14.5 / 24}));
  EXPECT_EQ(nota->Fields("OBS").Value(), Variant("entregar à tarde"));
}

TEST_F(RecordsetJet, CampoGuardadoDepoisDoFimDaRecordsetFalhaComoObjetoFechado) {
  // Held in an optional so the field can outlive the scopes below and be replaced by emplace.
  std::optional<motor::CampoRecordset> campo;
  {
    auto rs = base_->OpenRecordset("TABELA_NOTA2", motor::TipoRecordset::Dynaset);
    campo.emplace(rs->Fields("LINK"));
    EXPECT_FALSE(campo->Value().IsNull());
    rs->Close();
    // After Close, a field taken from the recordset fails with 3420.
    EXPECT_EQ(NumeroDoErro([&] { campo->Value(); }), 3420);
  }
  // It keeps failing the same way after the recordset object itself has been destroyed.
  EXPECT_EQ(NumeroDoErro([&] { campo->Value(); }), 3420);
  {
    auto rs = base_->OpenRecordset("TABELA_NOTA2", motor::TipoRecordset::Dynaset);
    // This recordset is destroyed without Close; its field still fails afterwards.
    campo.emplace(rs->Fields("LINK"));
  }
  EXPECT_EQ(NumeroDoErro([&] { campo->Value(); }), 3420);
  // Name stays readable after the recordset is gone.
  EXPECT_EQ(campo->Name(), "LINK");
}

TEST_F(RecordsetJet, CamposRepetidosDeUmaJuncaoTemONomeDaTabela) {
  auto rs = base_->OpenRecordset(
      "SELECT * FROM TABELA_NOTA2 INNER JOIN TABELA_PRO ON TABELA_NOTA2.CODIGO = TABELA_PRO.CODIGO "
      "WHERE LINK = 77 ORDER BY ITEM");
  // Both tables have a CODIGO column, so each is reached as TABELA.CAMPO. The values "p1" and "P1"
  // show that the join matched them without regard to case.
  EXPECT_EQ(rs->Fields("TABELA_NOTA2.CODIGO").Value(), Variant("p1"));
  EXPECT_EQ(rs->Fields("TABELA_PRO.CODIGO").Value(), Variant("P1"));
  EXPECT_FALSE(rs->Updatable());
  EXPECT_EQ(NumeroDoErro([&] { rs->Edit(); }), 3027);
}

TEST_F(RecordsetJet, SeekNoIndiceEncontraAPrimeiraLinhaOuDaNoMatch) {
  auto rs = base_->OpenRecordset("TABELA_FUN");
  // Seek needs an index set first. Index rejects a name the table does not have.
  EXPECT_EQ(NumeroDoErro([&] { rs->Seek("=", {Variant(4)}); }), 3019);
  EXPECT_EQ(NumeroDoErro([&] { rs->Index("NAO_EXISTE"); }), 3015);
  rs->Index("ID_FUN");
  EXPECT_EQ(rs->Index(), "ID_FUN");
  rs->Seek("=", {Variant(4)});
  EXPECT_FALSE(rs->NoMatch());
  EXPECT_EQ(rs->Fields("NOME").Value(), Variant("BRUNO"));
  rs->Seek("=", {Variant("3")});  // the key as the layer passes it: text
  EXPECT_FALSE(rs->NoMatch());
  EXPECT_EQ(rs->Fields("NOME").Value(), Variant("ANA"));
  rs->Seek("=", {Variant(99)});
  EXPECT_TRUE(rs->NoMatch());
  // A key that cannot become the index's numeric type fails instead of giving NoMatch.
  EXPECT_EQ(NumeroDoErro([&] { rs->Seek("=", {Variant("abc")}); }), 3464);

  auto pro = base_->OpenRecordset("TABELA_PRO");
  // The index name is found without regard to case.
  pro->Index("id_pro");
  pro->Seek("=", {Variant("p2")});
  ASSERT_FALSE(pro->NoMatch());
  EXPECT_EQ(pro->Fields("DESCRICAO").Value(), Variant("CADERNO"));

  auto consulta = base_->OpenRecordset("SELECT * FROM TABELA_FUN");
  // Index and Seek work only on table-type recordsets. SQL text opens as another type by default,
  // so both fail with 3251.
  EXPECT_EQ(NumeroDoErro([&] { consulta->Index("ID_FUN"); }), 3251);
  EXPECT_EQ(NumeroDoErro([&] { consulta->Seek("=", {Variant(4)}); }), 3251);
}

TEST_F(RecordsetJet, SeekComAteCincoPartesDeChaveENull) {
  base_->Execute("CREATE TABLE TABELA_ESTOQUE (CODIGO TEXT(10), COR TEXT(10), TAMANHO TEXT(5), LOJA LONG,"
                 " LOTE LONG, QTD DOUBLE)");
  base_->Execute("CREATE INDEX ID_ESTOQUE ON TABELA_ESTOQUE (CODIGO, COR, TAMANHO, LOJA, LOTE)");
  struct Linha {
    const char* sql;
  };
  // Six rows over the five-part index. One of them has a NULL COR, to check that a Null key part
  // can be matched.
  for (const char* valores : {"'P1', 'AZUL', 'M', 1, 10, 5", "'P1', 'AZUL', 'M', 1, 11, 6",
                              "'P1', 'AZUL', 'G', 1, 10, 7", "'P1', NULL, 'M', 2, 10, 8",
                              "'P1', 'AZUL', 'M', 2, 10, 9", "'P2', 'AZUL', 'M', 1, 10, 10"})
    base_->Execute(std::string("INSERT INTO TABELA_ESTOQUE VALUES (") + valores + ")");
  auto rs = base_->OpenRecordset("TABELA_ESTOQUE");
  rs->Index("ID_ESTOQUE");
  // A key of one to five parts, whether a row should match, and the QTD expected on that row.
  struct Caso {
    std::vector<Variant> chave;
    bool achou;
    double qtd;
  };
  // A shorter key stands on the first row in index order with that prefix. For example,
  // P1/AZUL/M/1 has LOTE 10 and 11 and lands on 10, so QTD is 5. Lower-case text and numbers given
  // as text also match.
  const std::vector<Caso> casos = {
      {{Variant("P1"), Variant("AZUL"), Variant("M"), Variant(1), Variant(11)}, true, 6},
      {{Variant("p1"), Variant("azul"), Variant("m"), Variant("2"), Variant("10")}, true, 9},
      {{Variant("P1"), Variant("AZUL"), Variant("M"), Variant(1)}, true, 5},
      {{Variant("P1"), Variant("AZUL"), Variant("G")}, true, 7},
      {{Variant("P1"), Variant::Null(), Variant("M"), Variant(2), Variant(10)}, true, 8},
      {{Variant("P2")}, true, 10},
      {{Variant("P1"), Variant("AZUL"), Variant("M"), Variant(3), Variant(10)}, false, 0},
      {{Variant("P9")}, false, 0},
  };
  for (const auto& caso : casos) {
    rs->Seek("=", caso.chave);
    EXPECT_EQ(!rs->NoMatch(), caso.achou) << caso.chave.size();
    // The field is read only when a row was found, so an unexpected NoMatch gives one failure and
    // not a second error from reading with no current row.
    if (caso.achou && !rs->NoMatch()) {
      EXPECT_EQ(rs->Fields("QTD").Value(), Variant(caso.qtd));
    }
  }
  // After a match the recordset moves on in index order.
  rs->Seek("=", {Variant("P1"), Variant("AZUL"), Variant("M")});
  // In index order the rows after P1/AZUL/M are LOTE 10 and 11 of LOJA 1, then LOJA 2, then P2.
  // The G row and the Null-colour row sort before them and are not visited.
  EXPECT_EQ(Coluna(*rs, "QTD"), (std::vector<std::string>{"5", "6", "9", "10"}));
  // An empty key and a key of six parts both fail with 3001.
  EXPECT_EQ(NumeroDoErro([&] { rs->Seek("=", {}); }), 3001);
  EXPECT_EQ(NumeroDoErro([&] {
              rs->Seek("=", {Variant(1), Variant(2), Variant(3), Variant(4), Variant(5), Variant(6)});
            }),
            3001);
}

TEST_F(RecordsetJet, AddNewEUpdateGravamNaTabelaComOPadraoDoCatalogo) {
  // The default is kept in the catalogue as a quoted literal. AddNew fills the field with the text
  // without the quotes.
  base_->TableDefs("TABELA_FUN").Fields("NOME").DefaultValue("'SEM NOME'");
  auto rs = base_->OpenRecordset("TABELA_FUN");
  // Outside AddNew or Edit, both Update and assigning a field fail with 3020.
  EXPECT_EQ(NumeroDoErro([&] { rs->Update(); }), 3020);
  EXPECT_EQ(NumeroDoErro([&] { rs->Fields("NOME").Value(Variant("X")); }), 3020);
  rs->AddNew();
  // EditMode is 2 while an AddNew is pending and 0 after Update.
  EXPECT_EQ(rs->EditMode(), 2);
  EXPECT_EQ(rs->Fields("NOME").Value(), Variant("SEM NOME"));
  // The text "7" is converted to CODIGO's type, which is why Seek with the number 7 finds the row.
  rs->Fields("CODIGO").Value(Variant("7"));
  rs->Update();
  EXPECT_EQ(rs->EditMode(), 0);
  rs->Index("ID_FUN");
  rs->Seek("=", {Variant(7)});
  ASSERT_FALSE(rs->NoMatch());
  EXPECT_EQ(rs->Fields("NOME").Value(), Variant("SEM NOME"));
  rs->Edit();
  rs->Fields("NOME").Value(Variant("CARLA"));
  rs->Update();
  // After Update the recordset stays on the row it edited.
  EXPECT_EQ(rs->Fields("NOME").Value(), Variant("CARLA"));
  rs->Edit();
  rs->Fields("NOME").Value(Variant("DESISTIU"));
  // CancelUpdate drops the edit buffer, so the field reads back the stored value.
  rs->CancelUpdate();
  EXPECT_EQ(rs->Fields("NOME").Value(), Variant("CARLA"));
  // The lambda begins an Edit and leaves it open. The next assignment and the CancelUpdate that
  // follows act on that same edit.
  EXPECT_EQ(NumeroDoErro([&] {
              rs->Edit();
              rs->Fields("NOME").Value(Variant(std::string(51, 'x')));
            }),
            3163);
  EXPECT_EQ(NumeroDoErro([&] { rs->Fields("CODIGO").Value(Variant("abc")); }), 3464);
  rs->CancelUpdate();
  rs->Close();
  // A closed recordset refuses navigation with the same 3420 that its fields give.
  EXPECT_EQ(NumeroDoErro([&] { rs->MoveFirst(); }), 3420);

  // A separate snapshot confirms that the edit reached the table.
  auto leitura = base_->OpenRecordset("SELECT NOME FROM TABELA_FUN WHERE CODIGO = 7", motor::TipoRecordset::Snapshot);
  EXPECT_EQ(leitura->Fields("NOME").Value(), Variant("CARLA"));
}

TEST_F(RecordsetJet, DynasetDeUmaTabelaEditaEAcrescentaLinhas) {
  auto rs = base_->OpenRecordset("SELECT * FROM TABELA_CONFIG", motor::TipoRecordset::Dynaset,
                                 motor::opcao::VerAlteracoes);
  // A dynaset over SQL on one table can be edited.
  EXPECT_TRUE(rs->Updatable());
  rs->Edit();
  rs->Fields("SENHA").Value(Variant("abc"));
  rs->Update();
  EXPECT_EQ(rs->Fields("SENHA").Value(), Variant("abc"));
  rs->AddNew();
  rs->Fields("MINHA_UN").Value(Variant(2));
  rs->Update();
  rs->MoveLast();
  // After AddNew and Update, MoveLast counts both rows.
  EXPECT_EQ(rs->RecordCount(), 2);

  auto somenteLeitura =
      base_->OpenRecordset("SELECT * FROM TABELA_CONFIG", motor::TipoRecordset::Dynaset, motor::opcao::SomenteLeitura);
  // The SomenteLeitura option makes the dynaset refuse both Edit and AddNew, as a snapshot does.
  EXPECT_FALSE(somenteLeitura->Updatable());
  EXPECT_EQ(NumeroDoErro([&] { somenteLeitura->Edit(); }), 3027);
  EXPECT_EQ(NumeroDoErro([&] { somenteLeitura->AddNew(); }), 3027);
  auto snapshot = base_->OpenRecordset("SELECT * FROM TABELA_CONFIG", motor::TipoRecordset::Snapshot);
  EXPECT_EQ(NumeroDoErro([&] { snapshot->Edit(); }), 3027);
  // The SQL comparison ignores case: 'ABC' matches the stored "abc".
  EXPECT_EQ(base_->OpenRecordset("SELECT COUNT(*) AS N FROM TABELA_CONFIG WHERE SENHA = 'ABC'")
                ->Fields("N")
                .Value(),
            Variant(1));
}

TEST_F(RecordsetJet, DeleteTiraALinhaAtual) {
  auto rs = base_->OpenRecordset("TABELA_GRADE");
  // After Delete there is no current row until the next move.
  rs->Delete();
  EXPECT_EQ(NumeroDoErro([&] { rs->Fields("CODIGO").Value(); }), 3167);
  rs->MoveNext();
  EXPECT_EQ(rs->Fields("CODIGO").Value(), Variant(2));
  // Only one row is left after the delete.
  EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_F(RecordsetJet, ConsultaGuardadaAbrePeloNome) {
  base_->CreateQueryDef("Itens77", "SELECT ITEM FROM TABELA_NOTA2 WHERE LINK = 77 ORDER BY ITEM");
  auto rs = base_->OpenRecordset("Itens77");
  EXPECT_EQ(Coluna(*rs, "ITEM"), (std::vector<std::string>{"1", "2", "3", "4"}));
  // A name that is neither a table nor a stored query fails with 3078.
  EXPECT_EQ(NumeroDoErro([&] { base_->OpenRecordset("NaoExiste"); }), 3078);
}

}  // namespace
