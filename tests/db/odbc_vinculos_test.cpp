// Linked tables read and written from Jet SQL and recordsets exactly like local tables,
// joins with local tables included, through the real driver manager and Debian's SQLite
// ODBC driver standing in for SQL Server.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"
#include "plataforma/Valor.h"
#include "fixtures/ServidorSqliteOdbc.h"

namespace {

using plataforma::CStr;
using plataforma::Variant;

// Fixture that links the server's CLIENTES into a local store that also holds CATEGORIAS. Tests
// can then mix linked and local tables in one query.
struct LojaVinculada {
  testes::PastaMotor pasta;
  std::string servidorArquivo, connect, loja;
  // Default-constructed, the shim wraps a real unixODBC server.
  std::shared_ptr<testes::ServidorComRegistro> servidor = std::make_shared<testes::ServidorComRegistro>();
  std::unique_ptr<motor::Database> base;

  LojaVinculada() {
    // Three rows cover the edge cases. Row 3 has NULL LIMITE and DESDE and category 99, which no
    // local category matches. Row 2's name is lower case. NOME is NOCASE on the server.
    servidorArquivo = pasta.Sqlite3(
        "SERVIDOR.db",
        "CREATE TABLE CLIENTES (CODIGO INT NOT NULL PRIMARY KEY, NOME NVARCHAR(40) COLLATE NOCASE, LIMITE MONEY, DESDE DATETIME,"
        " ATIVO BIT, CATEGORIA INT);"
        "CREATE INDEX ID_NOME ON CLIENTES (NOME);"
        "INSERT INTO CLIENTES VALUES (1, 'JOÃO', 150.25, '2020-12-25 14:30:00', 1, 10);"
        "INSERT INTO CLIENTES VALUES (2, 'maria', 0.1, '2021-01-02 00:00:00', 0, 20);"
        "INSERT INTO CLIENTES VALUES (3, 'ANA', NULL, NULL, 1, 99)");
    // No password here, unlike the other fixture's connect string.
    connect = "ODBC;DRIVER={SQLite3};Database=" + servidorArquivo + ";NoCreat=1";
    motor::DefinirServidorOdbc(servidor);
    // Categories 10 and 20 match rows 1 and 2 only.
    loja = pasta.Criar("LOJA.MDB", {"CREATE TABLE CATEGORIAS (CODIGO LONG, NOME TEXT(20))",
                                    "INSERT INTO CATEGORIAS VALUES (10, 'Varejo')",
                                    "INSERT INTO CATEGORIAS VALUES (20, 'Atacado')"});
    base = motor::OpenDatabase(loja);
    // Linked as the schema engine links a new server table: without fields, which the
    // server describes.
    motor::TableDef vinculo = base->CreateTableDef("CLIENTES", 131072, "CLIENTES", connect);
    base->TableDefs().Append(vinculo);
  }
  ~LojaVinculada() { motor::DefinirServidorOdbc(nullptr); }

  // Direct read of the server file. It is not recorded in `recebidos`.
  std::string NoServidor(const std::string& sql) const { return testes::LerNoArquivoSqlite(servidorArquivo, sql); }

  // Collects the first column of each row as text, from a snapshot.
  std::vector<std::string> Coluna(const std::string& sql) {
    std::vector<std::string> r;
    auto rs = base->OpenRecordset(sql, motor::TipoRecordset::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) r.push_back(CStr(rs->Fields(0).Value()));
    return r;
  }
};

TEST(Vinculos, VinculoTomaCamposEIndicesDoServidor) {
  LojaVinculada l;
  const motor::TableDef t = l.base->TableDefs("CLIENTES");
  ASSERT_EQ(t.Fields().size(), 6u);
  EXPECT_EQ(t.Fields("NOME").Type(), motor::TipoCampo::Text);
  EXPECT_EQ(t.Fields("DESDE").Type(), motor::TipoCampo::Date);
  // LIMITE is declared MONEY. The shim turns the SQLite driver's text description into Currency.
  // NOME is declared NVARCHAR(40), which does not equal "NVARCHAR", so the shim's Memo rule skips
  // it and it stays Text.
  EXPECT_EQ(t.Fields("LIMITE").Type(), motor::TipoCampo::Currency);
  // The primary key from `PRIMARY KEY` on CODIGO, plus the non-unique ID_NOME.
  ASSERT_EQ(t.Indexes().size(), 2u);
  bool primario = false, porNome = false;
  for (const auto& i : t.Indexes()) {
    if (i.Primary()) primario = i.Fields() == std::vector<std::string>{"CODIGO"};
    if (i.Name() == "ID_NOME") porNome = !i.Unique() && i.Fields() == std::vector<std::string>{"NOME"};
  }
  EXPECT_TRUE(primario);
  EXPECT_TRUE(porNome);
}

TEST(Vinculos, ConsultasJetLeemOServidorComTiposEFuncoes) {
  LojaVinculada l;
  // Letter case does not matter to a condition, as on a local text field.
  EXPECT_EQ(l.Coluna("SELECT NOME FROM CLIENTES WHERE NOME = 'MARIA'"), std::vector<std::string>{"maria"});
  // Rows 1 and 3 are active, but row 3 has no DESDE, so only JOÃO remains. UCASE leaves it
  // unchanged.
  EXPECT_EQ(l.Coluna("SELECT UCASE(NOME) & '/' & FORMAT(DESDE, 'dd/mm/yyyy') FROM CLIENTES WHERE ATIVO = TRUE "
                     "AND DESDE IS NOT NULL"),
            std::vector<std::string>{"JOÃO/25/12/2020"});
  // Row 2's date (2021-01-02) is after the cutoff, and row 3's LIMITE is NULL. Descending order
  // gives 3 then 2.
  EXPECT_EQ(l.Coluna("SELECT CODIGO FROM CLIENTES WHERE DESDE > #2020-12-31# OR LIMITE IS NULL ORDER BY CODIGO DESC"),
            (std::vector<std::string>{"3", "2"}));
  auto rs = l.base->OpenRecordset("SELECT SUM(LIMITE) AS T, COUNT(*) AS N FROM CLIENTES", motor::TipoRecordset::Snapshot);
  EXPECT_NE(rs->Fields("T").Value().ComoMoeda(), nullptr);
  // 150.25 + 0.1 = 150.35, with row 3's NULL skipped. The result is typed as currency and shown
  // with a decimal comma. COUNT(*) still counts row 3, giving 3.
  EXPECT_EQ(CStr(rs->Fields("T").Value()), "150,35");
  EXPECT_EQ(plataforma::CLng(rs->Fields("N").Value()), 3);
  auto um = l.base->OpenRecordset("SELECT * FROM CLIENTES WHERE CODIGO = 1", motor::TipoRecordset::Snapshot);
  EXPECT_TRUE(plataforma::CBool(um->Fields("ATIVO").Value()));
  EXPECT_EQ(CStr(um->Fields("DESDE").Value()), "25/12/2020 14:30:00");
  // Only the condition on the key reached the server, as a parameter.
  ASSERT_FALSE(l.servidor->recebidos.empty());
  // The engine asked the server for every column but sent only the key test as a `?` placeholder.
  // The literal 1 went separately as the first parameter.
  EXPECT_EQ(l.servidor->recebidos.back(),
            "SELECT [CODIGO], [NOME], [LIMITE], [DESDE], [ATIVO], [CATEGORIA] FROM [CLIENTES] WHERE [CODIGO] = ?");
  EXPECT_EQ(plataforma::CLng(l.servidor->parametros.back().at(0)), 1);
}

TEST(Vinculos, JuncaoComTabelaLocal) {
  LojaVinculada l;
  // The inner join drops ANA, whose category 99 has no local match.
  EXPECT_EQ(l.Coluna("SELECT CLIENTES.NOME & ':' & CATEGORIAS.NOME FROM CLIENTES INNER JOIN CATEGORIAS "
                     "ON CLIENTES.CATEGORIA = CATEGORIAS.CODIGO ORDER BY CLIENTES.CODIGO"),
            (std::vector<std::string>{"JOÃO:Varejo", "maria:Atacado"}));
  // Starts from the local table, so the filter on K.NOME picks Atacado (20), whose only client is
  // maria.
  EXPECT_EQ(l.Coluna("SELECT C.NOME FROM CATEGORIAS AS K LEFT JOIN CLIENTES AS C ON K.CODIGO = C.CATEGORIA "
                     "WHERE K.NOME = 'Atacado'"),
            std::vector<std::string>{"maria"});
}

TEST(Vinculos, ComandosJetEscrevemNoServidorComParametros) {
  LojaVinculada l;
  // The doubled quote is Jet's escape. The server stores D'ÁVILA.
  l.base->Execute("INSERT INTO CLIENTES (CODIGO, NOME, LIMITE, DESDE, ATIVO) VALUES (4, 'D''ÁVILA', 10.5, #2022-03-04#, FALSE)");
  EXPECT_EQ(l.base->RecordsAffected(), 1);
  // The value went apart from the statement's text.
  EXPECT_EQ(l.servidor->recebidos.back().find("ÁVILA"), std::string::npos) << l.servidor->recebidos.back();
  EXPECT_EQ(l.NoServidor("SELECT NOME || '|' || LIMITE || '|' || substr(DESDE, 1, 10) || '|' || ATIVO "
                                           "FROM CLIENTES WHERE CODIGO = 4"),
            "D'ÁVILA|10.5|2022-03-04|0");

  // Active rows are 1 and 3. Row 4 was inserted with FALSE. Row 3's NULL LIMITE stays NULL, and
  // row 1 becomes 150.25 × 2 = 300.5.
  l.base->Execute("UPDATE CLIENTES SET LIMITE = LIMITE * 2 WHERE ATIVO = TRUE");
  EXPECT_EQ(l.base->RecordsAffected(), 2);
  EXPECT_EQ(l.Coluna("SELECT LIMITE FROM CLIENTES WHERE CODIGO = 1"), std::vector<std::string>{"300,5"});

  // Row 3 matches on category 99. Row 4, with no category, matches on its code. That is 2 rows,
  // leaving 1 and 2.
  l.base->Execute("DELETE FROM CLIENTES WHERE CATEGORIA = 99 OR CODIGO = 4");
  EXPECT_EQ(l.base->RecordsAffected(), 2);
  EXPECT_EQ(l.NoServidor("SELECT group_concat(CODIGO) FROM CLIENTES"), "1,2");

  // Rows of a local table copied into the link.
  l.base->Execute("INSERT INTO CLIENTES (CODIGO, NOME) SELECT CODIGO + 100, NOME FROM CATEGORIAS");
  EXPECT_EQ(l.base->RecordsAffected(), 2);
  EXPECT_EQ(l.Coluna("SELECT NOME FROM CLIENTES WHERE CODIGO > 100 ORDER BY CODIGO"),
            (std::vector<std::string>{"Varejo", "Atacado"}));
}

TEST(Vinculos, RecordsetDeTabelaComIndiceSeekEEdicao) {
  LojaVinculada l;
  auto rs = l.base->OpenRecordset("CLIENTES");
  // Walks in ID_NOME order over the server's rows: ANA, JOÃO, maria.
  rs->Index("ID_NOME");
  std::vector<std::string> ordem;
  for (; !rs->Eof(); rs->MoveNext()) ordem.push_back(CStr(rs->Fields("NOME").Value()));
  EXPECT_EQ(ordem, (std::vector<std::string>{"ANA", "JOÃO", "maria"}));

  std::string primario;
  // The primary index's name comes from the server, so the test looks it up instead of assuming
  // it.
  const motor::TableDef definicao = l.base->TableDefs("CLIENTES");
  for (const auto& i : definicao.Indexes())
    if (i.Primary()) primario = i.Name();
  rs->Index(primario);
  rs->Seek("=", {Variant(2)});
  ASSERT_FALSE(rs->NoMatch());
  EXPECT_EQ(CStr(rs->Fields("NOME").Value()), "maria");
  rs->Edit();
  rs->Fields("NOME").Value(Variant(std::string("MARIA CLARA")));
  rs->Update();
  EXPECT_EQ(CStr(rs->Fields("NOME").Value()), "MARIA CLARA");
  // Code 7 does not exist, so `NoMatch` is set.
  rs->Seek("=", {Variant(7)});
  EXPECT_TRUE(rs->NoMatch());

  // Row 5 is added and then deleted through the same index, which leaves the server with the
  // original three codes.
  rs->AddNew();
  rs->Fields("CODIGO").Value(Variant(5));
  rs->Fields("NOME").Value(Variant(std::string("NOVO")));
  rs->Update();
  rs->Seek("=", {Variant(5)});
  ASSERT_FALSE(rs->NoMatch());
  rs->Delete();
  // Closed before the direct read below checks the server.
  rs->Close();
  EXPECT_EQ(l.NoServidor("SELECT group_concat(NOME, ',') FROM CLIENTES ORDER BY CODIGO"),
            "JOÃO,MARIA CLARA,ANA");
}

TEST(Vinculos, DynasetDoVinculoEditaOServidor) {
  LojaVinculada l;
  auto rs = l.base->OpenRecordset("SELECT * FROM CLIENTES WHERE CODIGO = 3", motor::TipoRecordset::Dynaset);
  ASSERT_TRUE(rs->Updatable());
  rs->Edit();
  // 12345 in this unit is the 1.2345 the server then holds.
  rs->Fields("LIMITE").Value(Variant(plataforma::Moeda::DeDezmilesimos(12345)));
  rs->Update();
  EXPECT_EQ(l.NoServidor("SELECT LIMITE FROM CLIENTES WHERE CODIGO = 3"), "1.2345");
}

TEST(Vinculos, FalhaDoServidorNumaLeituraTrazOsDiagnosticos) {
  LojaVinculada l;
  // Drops the table behind the link, straight in the server file.
  l.pasta.Sqlite3("SERVIDOR.db", "DROP TABLE CLIENTES;");
  try {
    l.base->OpenRecordset("SELECT * FROM CLIENTES", motor::TipoRecordset::Snapshot);
    FAIL() << "deveria falhar";
  } catch (const plataforma::ErroNumerado& e) {
    EXPECT_EQ(e.Numero(), 3146);
  }
  const motor::ColecaoErros& erros = motor::Errors();
  ASSERT_GE(erros.Count(), 2u);
  EXPECT_NE(erros[0].Description.find("no such table"), std::string::npos) << erros[0].Description;
  EXPECT_EQ(erros[erros.Count() - 1].Number, 3146);

  // Without a transport the link fails as before, naming the table.
  motor::DefinirServidorOdbc(nullptr);
  try {
    l.base->Execute("DELETE FROM CLIENTES");
    FAIL() << "deveria falhar";
  } catch (const plataforma::ErroNumerado& e) {
    EXPECT_EQ(e.Numero(), 3146);
    ASSERT_GE(motor::Errors().Count(), 2u);
    EXPECT_NE(motor::Errors()[0].Description.find("CLIENTES"), std::string::npos) << motor::Errors()[0].Description;
  }
}

}  // namespace
