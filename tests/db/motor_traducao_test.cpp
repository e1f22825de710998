// Jet SQL translated to SQLite: every statement form the system sends runs on a real
// file and gives Jet's rows; expressions give Jet's values (TRUE is -1, #dates# are
// month/day/year, text compares without letter case); the external database reference
// works with any path and the path never becomes part of the SQL text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"
#include "plataforma/Valor.h"

namespace {

using testes::NumeroDoErro;
using testes::PastaMotor;

std::string Texto(const plataforma::Variant& v) {
  if (v.IsNull()) return "Null";
  if (auto b = v.ComoBoolean()) return *b ? "-1" : "0";
  return plataforma::CStr(v);
}

// Every row of a query as "field=value|field=value" lines.
std::vector<std::string> Linhas(motor::Database& base, const std::string& sql,
                                const std::vector<std::string>& campos) {
  auto rs = base.OpenRecordset(sql, motor::TipoRecordset::Dynaset, motor::opcao::SomenteLeitura);
  std::vector<std::string> linhas;
  while (!rs->Eof()) {
    std::string linha;
    for (const auto& c : campos) linha += (linha.empty() ? "" : "|") + Texto(rs->Fields(c).Value());
    linhas.push_back(linha);
    rs->MoveNext();
  }
  rs->Close();
  return linhas;
}

class TraducaoJet : public testes::TesteMotor {
 protected:
  void SetUp() override {
    caminho_ = pasta_.Caminho("ZARVO.MDB");
    base_ = motor::CreateDatabase(caminho_);
    testes::PreencherLoja(*base_);
    base_->Execute(
        "CREATE TABLE TABELA_UM (N1 LONG, D1 DATETIME, D2 DATETIME, T1 TEXT(20), T2 TEXT(20), T3 TEXT(20),"
        " V1 CURRENCY, B1 YESNO, S1 TEXT(20), S2 TEXT(20), A1 DOUBLE)");
    base_->Execute(
        "INSERT INTO TABELA_UM VALUES (5, #12/25/2020 14:30:00#, #02/10/2021#, 'Maria', NULL, '  x  ',"
        " 1234.5, TRUE, '123abc', '123456', 2)");
  }

  std::string Valor(const std::string& expressao) {
    auto rs = base_->OpenRecordset("SELECT " + expressao + " AS R FROM TABELA_UM", motor::TipoRecordset::Snapshot);
    return Texto(rs->Fields("R").Value());
  }
};

// The statements of the quote receipt, the roll documents and the shared document
// queries, with LinkOrcamento 77, and the rows Jet gives for them.
TEST_F(TraducaoJet, OsComandosDoSistemaDaoAsLinhasDoJet) {
  struct Caso {
    std::string sql;
    std::vector<std::string> campos;
    std::vector<std::string> linhas;
  };
  const std::vector<Caso> casos = {
      {"SELECT * FROM TABELA_NOTA1 WHERE LINK = 77", {"NUMERO", "TIPO"}, {"1001|45"}},
      {"SELECT QUANTIDADE, VALOR, DESCONTO, DESCRICAO, TABELA_NOTA2.CODIGO AS CODPRO, TABELA_NOTA2.COR, "
       "TABELA_NOTA2.TAMANHO, TABELA_NOTA2.NUMERO_SERIE FROM TABELA_NOTA2, TABELA_PRO WHERE LINK = 77 AND "
       "TABELA_NOTA2.SITUACAO = FALSE AND TABELA_NOTA2.CODIGO = TABELA_PRO.CODIGO ORDER BY ITEM",
       {"CODPRO", "DESCRICAO", "VALOR", "DESCONTO", "COR", "NUMERO_SERIE"},
       {"p1|CANETA AZUL|4,25|0,25|Null|SN1", "P2|CADERNO|10,5|0|AZUL|Null"}},
      {"SELECT * FROM TABELA_COMPOSICAO WHERE ORIGEM = 'p2'", {"CODIGO", "QUANTIDADE"}, {"P1|2", "P3|1"}},
      {"SELECT * FROM TABELA_CADERNO WHERE LINK = 77 ORDER BY VENCIMENTO", {"DUPLICATA"}, {"D1", "D2"}},
      {"SELECT * FROM TABELA_CADERNO WHERE DUPLICATA IN ('d3','D1') ORDER BY VENCIMENTO", {"DUPLICATA"},
       {"D1", "D3"}},
      {"SELECT SUM(TABELA_FLUXO.PRAZO) AS PRAZO, TABELA_PGTO.ESPECIE, TABELA_PGTO.DESCRICAO FROM TABELA_FLUXO "
       "LEFT JOIN TABELA_PGTO ON TABELA_FLUXO.FORMAPGTO = TABELA_PGTO.CODIGO WHERE (TABELA_FLUXO.NUMERO = 1001 "
       "AND TABELA_FLUXO.TIPO = 56) GROUP BY TABELA_PGTO.ESPECIE, TABELA_PGTO.DESCRICAO ORDER BY "
       "TABELA_PGTO.ESPECIE DESC",
       {"PRAZO", "ESPECIE", "DESCRICAO"},
       {"20|3|CARTAO", "15,5|0|DINHEIRO"}},
      {"SELECT SUM(TABELA_FLUXO.PRAZO) AS PRAZO, TABELA_PGTO.ESPECIE, TABELA_PGTO.DESCRICAO FROM TABELA_FLUXO "
       "LEFT JOIN TABELA_PGTO ON TABELA_FLUXO.FORMAPGTO = TABELA_PGTO.CODIGO WHERE (TABELA_FLUXO.NUMERO = 1001 "
       " AND TABELA_FLUXO.TIPO = 21) GROUP BY TABELA_PGTO.ESPECIE, TABELA_PGTO.DESCRICAO ORDER BY "
       "TABELA_PGTO.ESPECIE DESC",
       {"PRAZO", "ESPECIE", "DESCRICAO"},
       {"7|Null|Null"}},
      {"SELECT SUM(TABELA_FLUXO.PRAZO) AS PRAZO, TABELA_PGTO.ESPECIE, TABELA_PGTO.DESCRICAO FROM TABELA_FLUXO "
       "LEFT JOIN TABELA_PGTO ON TABELA_FLUXO.FORMAPGTO = TABELA_PGTO.CODIGO WHERE (TABELA_FLUXO.LINK = 77) "
       "GROUP BY TABELA_PGTO.ESPECIE, TABELA_PGTO.DESCRICAO ORDER BY TABELA_PGTO.ESPECIE DESC",
       {"PRAZO"},
       {"20", "15,5", "7"}},
      {"SELECT TABELA_NOTA2.FUNCIONARIO, TABELA_FUN.NOME FROM TABELA_NOTA2 INNER JOIN TABELA_FUN ON "
       "TABELA_NOTA2.FUNCIONARIO = TABELA_FUN.CODIGO WHERE TABELA_NOTA2.LINK = 77 GROUP BY "
       "TABELA_NOTA2.FUNCIONARIO, TABELA_FUN.NOME ORDER BY FIRST(TABELA_NOTA2.ITEM)",
       {"FUNCIONARIO", "NOME"},
       {"4|BRUNO", "3|ANA"}},  // BRUNO sold the first item in the order the items were written
      {"SELECT LINK_ORIGEM AS RESULTADO FROM TABELA_JUNTAR_NOTAS WHERE LINK = 77", {"RESULTADO"}, {"78"}},
      {"SELECT NUMERO AS RESULTADO FROM TABELA_NOTA1 WHERE LINK IN (78)", {"Resultado"}, {"1002"}},
      {"SELECT * FROM TABELA_NOTA1 WHERE DIA BETWEEN CDBL(CVDATE('25/12/2020 14:29:58')) AND "
       "CDBL(CVDATE('25/12/2020 14:30:00')) AND TIPO = 45 ",
       {"LINK"},
       {"77"}},
      {"SELECT * FROM TABELA_NOTA1 WHERE DIA BETWEEN CDBL(CVDATE('25/12/2020 14:30:01')) AND "
       "CDBL(CVDATE('25/12/2020 14:30:03')) AND TIPO = 45 ",
       {"LINK"},
       {}},
      {"SELECT COUNT(CODIGO) FROM TABELA_GRADE", {"Expr1000"}, {"2"}},
      {"SELECT VERSAO FROM TABELA_CONFIG", {"VERSAO"}, {"12"}},
      {"TABELA_CONFIG", {"MINHA_UN", "SENHA"}, {"1|Null"}},
      {"SELECT * FROM TABELA_NOTA2 WHERE LINK = 77 AND SITUACAO = TRUE", {"ITEM"}, {"3"}},
      {"SELECT [CODIGO], [Descricao] FROM [TABELA_PRO] WHERE [DESCRICAO] LIKE 'ca*' ORDER BY [CODIGO]",
       {"CODIGO"},
       {"P1", "P2"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.sql);
    EXPECT_EQ(Linhas(*base_, caso.sql, caso.campos), caso.linhas);
  }
}

// The layer's commands: the settings' password, key allocation's insert, read and
// update, and the layer's own statements on a key table.
TEST_F(TraducaoJet, OsComandosDaCamadaAlteramAsLinhas) {
  base_->Execute("UPDATE TABELA_CONFIG SET SENHA = 'KoT[T'");
  EXPECT_EQ(base_->RecordsAffected(), 1);
  EXPECT_EQ(Linhas(*base_, "SELECT SENHA FROM TABELA_CONFIG", {"SENHA"}), std::vector<std::string>{"KoT[T"});

  base_->Execute("INSERT INTO TABELA_FLUXO (CODIGO_FLUXO, LINK, PRAZO) VALUES (-143005042,  77 ,  12.5 )");
  EXPECT_EQ(base_->RecordsAffected(), 1);
  const auto codigo =
      Linhas(*base_, "SELECT CODIGO FROM TABELA_FLUXO WHERE CODIGO_FLUXO = -143005042", {"CODIGO"});
  ASSERT_EQ(codigo.size(), 1u);
  base_->Execute("UPDATE TABELA_FLUXO SET CODIGO_FLUXO = " + codigo[0] +
                 "01, DATA_INCLUSAO =  CDBL(CVDATE('25/12/2020'))  WHERE CODIGO_FLUXO = -143005042");
  EXPECT_EQ(Linhas(*base_, "SELECT FORMAT(DATA_INCLUSAO, 'DD/MM/YYYY') AS D FROM TABELA_FLUXO WHERE CODIGO_FLUXO = " +
                               codigo[0] + "01",
                   {"D"}),
            std::vector<std::string>{"25/12/2020"});

  base_->Execute("UPDATE TABELA_CONFIG SET SENHA = NULL");
  base_->Execute("UPDATE TABELA_CONFIG SET SENHA = 'padrao' WHERE ISNULL(SENHA)");
  EXPECT_EQ(base_->RecordsAffected(), 1);
  base_->Execute("DELETE FROM TABELA_GRADE WHERE CODIGO = 2");
  EXPECT_EQ(base_->RecordsAffected(), 1);
  base_->Execute("DELETE * FROM TABELA_GRADE");
  EXPECT_EQ(base_->RecordsAffected(), 1);
}

// The Access pieces of the dialect builders inside a statement, and the rest of the
// dialect, evaluated on one row: N1 5, D1 25/12/2020 14:30:00, D2 10/02/2021, T1 Maria,
// T2 Null, T3 "  x  ", V1 1234,5, B1 True, S1 "123abc", S2 "123456", A1 2.
TEST_F(TraducaoJet, AsExpressoesDaoOsValoresDoJet) {
  struct Caso {
    const char* expressao;
    const char* esperado;
  };
  const Caso casos[] = {
      {" ISNULL(T2) ", "-1"},
      {" NOT  ISNULL(T2) ", "0"},
      {" ISNULL(T1) ", "0"},
      {" IIF(N1>1,1,0) ", "1"},
      {" IIF(N1>1,1,0", nullptr},  // left open by the builder: the caller must close it
      {" CDBL(CVDATE('25/12/2020')) ", "44190"},
      {" CDBL(CVDATE('25/12/2020 12:00:00')) ", "44190,5"},
      {" ISDATE('25/12/2020') ", "-1"},
      {" ISDATE('31/02/2020') ", "0"},
      {" 'D''AVILA' ", "D'AVILA"},
      {" Int(V1) ", "1234"},
      {" Int(-2.5) ", "-3"},
      {" FIX(-2.5) ", "-2"},
      {" VAL(S1) ", "123"},
      {" MID(T1,2,3) ", "ari"},
      {" INSTR(T1,'RI') ", "3"},
      {" INSTR(3,T1,'a') ", "5"},
      {" ISNUMERIC(S1) = FALSE", "-1"},
      {" ISNUMERIC(S2) = TRUE", "-1"},
      {" ASC(T1) ", "77"},
      {" DATEDIFF('D',D1,#01/05/2021#) ", "11"},
      {" DATEDIFF('M',D1,D2) ", "2"},
      {" DATEDIFF('YYYY',D1,#01/01/2022#) ", "2"},
      {" FORMAT( DATEADD('D',10,D1) ,'DD/MM/YYYY') ", "04/01/2021"},
      {" FORMAT( DATEADD('M',1,#01/31/2021#) ,'DD/MM/YYYY') ", "28/02/2021"},
      {" FORMAT( DATEADD('YYYY',1,#02/29/2020#) ,'DD/MM/YYYY') ", "28/02/2021"},
      {" NOW() > #01/01/2020#", "-1"},
      {" FORMAT(D1,'DD') ", "25"},
      {" FORMAT(D1,'W') ", "6"},
      {" FORMAT(D1,'MM/DD') ", "12/25"},
      {" FORMAT(D1,'MMDD') ", "1225"},
      {" FORMAT(D1,'MM') ", "12"},
      {" FORMAT(D1,'MM/YYYY') ", "12/2020"},
      {" FORMAT(D1,'YYYY') ", "2020"},
      {" FORMAT(D1,'YYYY/MM') ", "2020/12"},
      {" FORMAT(D1,'YYYYMM') ", "202012"},
      {" FORMAT(D1,'YYYY/') & CHOOSE(FORMAT(D1,'M'),1,1,2,2,3,3,4,4,5,5,6,6) ", "2020/6"},
      {" FORMAT(D2,'YYYY/') & CHOOSE(FORMAT(D2,'M'),1,1,2,2,3,3,4,4,5,5,6,6) ", "2021/1"},
      {" FORMAT(D1,'YYYY/Q') ", "2020/4"},
      {" FORMAT(D1,'YYYY/') & IIF(FORMAT(D1,'Q') <= 2, 1, 2) ", "2020/2"},
      {" FORMAT(D2,'YYYY/') & IIF(FORMAT(D2,'Q') <= 2, 1, 2) ", "2021/1"},
      {" FORMAT(D1,'Q') ", "4"},
      {" FORMAT(D1,'Q/YYYY') ", "4/2020"},
      {" FORMAT(D1,'DD/MM/YYYY') ", "25/12/2020"},
      {" FORMAT(D1,'YYYY/MM/DD') ", "2020/12/25"},
      {" FORMAT(D1,'DD/MM/YYYY HH:MM:SS') ", "25/12/2020 14:30:00"},
      {" FORMAT(D1,'YYYY/MM/DD HH:MM:SS') ", "2020/12/25 14:30:00"},
      {" FORMAT(D1,'HH') ", "14"},
      {" FORMAT(D1,'HH:MM:SS') ", "14:30:00"},
      {" FORMAT(V1,'STANDARD') ", "1.234,50"},
      {" FORMAT(N1,'000000') ", "000005"},
      {" FORMAT(A1,'0.00') ", "2,00"},
      {" FORMAT(S2/100,'STANDARD') ", "1.234,56"},
      {" Trim(T3) ", "x"},
      {" UCASE(T1) ", "MARIA"},
      {" NOT B1 ", "0"},
      {" B1 = TRUE", "-1"},
      {"TRUE", "-1"},
      {"FALSE", "0"},
      {"YES", "-1"},
      {"N1 > 1 AND T1 = 'maria'", "-1"},
      {"N1 > 1 OR T1 = 'x'", "-1"},
      {"NOT (N1 > 1)", "0"},
      {"T1 & T2", "Maria"},
      {"T2 & T2", "Null"},
      {"'a' & 1", "a1"},
      {"T1 = 'MARIA'", "-1"},
      {"T1 <> 'maria'", "0"},
      {"T1 LIKE 'ma*'", "-1"},
      {"T1 LIKE 'M?RIA'", "-1"},
      {"T1 LIKE '[!x]aria'", "-1"},
      {"T1 NOT LIKE 'jo*'", "-1"},
      {"T1 IN ('maria', 'jose')", "-1"},
      {"T1 BETWEEN 'ma' AND 'MB'", "-1"},
      {"T2 IS NULL", "-1"},
      {"T1 IS NOT NULL", "-1"},
      {"FORMAT(#1/2/2021#,'DD/MM/YYYY')", "02/01/2021"},
      {"FORMAT(#2021-01-02#,'DD/MM/YYYY')", "02/01/2021"},
      {"FORMAT(#1/2/2021 3:04:05 PM#,'DD/MM/YYYY HH:NN:SS')", "02/01/2021 15:04:05"},
      {"#12/25/2020# = CDATE('25/12/2020')", "-1"},
      {"NZ(T2,'vazio')", "vazio"},
      {"CLNG(2.5)", "2"},
      {"CINT(3.5)", "4"},
      {"CSTR(N1)", "5"},
      {"CCUR(V1)", "1234,5"},
      {"LEFT(T1,2)", "Ma"},
      {"RIGHT(T1,2)", "ia"},
      {"LEN(T1)", "5"},
      {"LCASE(T1)", "maria"},
      {"CHR(65)", "A"},
      {"CHOOSE(2,'a','b','c')", "b"},
      {"N1 + 1", "6"},
      {"N1 \\ 2", "2"},
      {"N1 MOD 3", "2"},
      {"2 ^ 3", "8"},
      {"7 / 2", "3,5"},
      {"N1 BETWEEN 1 AND 10", "-1"},
      {"N1 IN (1, 5)", "-1"},
      {"[N1] * 2", "10"},
      {"TABELA_UM.N1", "5"},
      {"TABELA_UM!N1", "5"},
      {"(SELECT COUNT(*) FROM TABELA_GRADE)", "2"},
      {"EXISTS (SELECT * FROM TABELA_GRADE WHERE CODIGO = 2)", "-1"},
      {"N1 IN (SELECT CODIGO FROM TABELA_GRADE)", "0"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.expressao);
    if (caso.esperado == nullptr) {
      const long numero = NumeroDoErro([&] { Valor(caso.expressao); });
      EXPECT_GE(numero, 3000);
      EXPECT_LT(numero, 4000);
      continue;
    }
    EXPECT_EQ(Valor(caso.expressao), caso.esperado);
  }
}

TEST_F(TraducaoJet, ATraducaoUsaNomesEntreAspasDatasComoNumeroEVerdadeiroMenosUm) {
  const std::string sql = base_->TraduzirSql(
      "SELECT [CODIGO], DESCRICAO FROM TABELA_PRO WHERE COMPOSICAO = TRUE AND #12/25/2020# > 0");
  EXPECT_NE(sql.find("\"CODIGO\""), std::string::npos) << sql;
  EXPECT_NE(sql.find("\"TABELA_PRO\""), std::string::npos) << sql;
  EXPECT_NE(sql.find("44190"), std::string::npos) << sql;
  EXPECT_EQ(sql.find('#'), std::string::npos) << sql;
  EXPECT_EQ(sql.find('['), std::string::npos) << sql;
}

TEST_F(TraducaoJet, TabelasECamposDesconhecidosDaoAsFalhasDoJet) {
  struct Caso {
    const char* sql;
    long numero;
  };
  const Caso casos[] = {
      {"SELECT * FROM TABELA_NADA", 3078},
      {"SELECT NADA FROM TABELA_PRO", 3061},
      {"SELECT CODIGO FROM TABELA_PRO, TABELA_FUN", 3079},
      {"SELECT XYZ(CODIGO) FROM TABELA_PRO", 3085},
      {"SELECT CODIGO FROM TABELA_PRO WHERE", 3075},
      {"SELEC * FROM TABELA_PRO", 3129},
      {"SELECT * FROM", 3131},
      {"SELECT * FROM TABELA_PRO INNER JOIN TABELA_FUN", 3135},
      {"INSERT INTO TABELA_GRADE (NADA) VALUES (1)", 3127},
      {"INSERT INTO TABELA_GRADE VALUES (1, 2)", 3346},
      {"INSERT INTO TABELA_GRADE VALUES", 3134},
      {"UPDATE TABELA_GRADE SET", 3144},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.sql);
    const bool consulta = std::string(caso.sql).rfind("SELEC", 0) == 0;
    EXPECT_EQ(NumeroDoErro([&] {
                if (consulta) base_->OpenRecordset(caso.sql);
                else base_->Execute(caso.sql);
              }),
              caso.numero);
  }
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("SELECT * FROM TABELA_PRO"); }), 3065);
  EXPECT_EQ(NumeroDoErro([&] { base_->Execute("DELETE FROM TABELA_NADA"); }), 3078);
}

// The quote tables in the auxiliary database beside the main one, reached through the
// external reference, in folders whose names hold blanks, quotes, brackets, semicolons
// and SQL; the path is bound, never spliced into the statement.
TEST(ReferenciaExterna, CaminhosComCaracteresEspeciaisFuncionamENaoAlteramOComando) {
  const std::vector<std::string> pastas = {
      "com espaço",
      "aspas'simples\"duplas",
      "colchete]s[e.ponto",
      "ponto;e;vírgula",
      "tudo ] ; ' \" [ ].x",
      "%3F?#&mode=ro",
      "x'; DROP TABLE TABELA_PRO; --",
      "]. TABELA_PRO; DELETE FROM TABELA_PRO",
  };
  for (const auto& nome : pastas) {
    SCOPED_TRACE(nome);
    PastaMotor pasta(nome);
    const std::string pdo = pasta.Caminho("PDO.MDB");
    {
      auto aux = motor::CreateDatabase(pdo);
      testes::PreencherLoja(*aux, true);
      aux->Execute("UPDATE TABELA_NOTA1 SET NUMERO = 5001 WHERE LINK = 77");
    }
    auto base = motor::CreateDatabase(pasta.Caminho("ZARVO.MDB"));
    testes::PreencherLoja(*base);
    const std::string prefixo = "[MS Access;DATABASE=" + pdo + ";pwd=vestribo].";

    EXPECT_EQ(Linhas(*base, "SELECT * FROM " + prefixo + "TABELA_NOTA1 WHERE LINK = 77", {"NUMERO"}),
              std::vector<std::string>{"5001"});
    EXPECT_EQ(Linhas(*base,
                     "SELECT QUANTIDADE, VALOR, DESCONTO, DESCRICAO, TABELA_NOTA2.CODIGO AS CODPRO, "
                     "TABELA_NOTA2.COR, TABELA_NOTA2.TAMANHO, TABELA_NOTA2.NUMERO_SERIE FROM " +
                         prefixo +
                         "TABELA_NOTA2, TABELA_PRO WHERE LINK = 77 AND TABELA_NOTA2.SITUACAO = FALSE AND "
                         "TABELA_NOTA2.CODIGO = TABELA_PRO.CODIGO ORDER BY ITEM",
                     {"CODPRO", "DESCRICAO"}),
              (std::vector<std::string>{"p1|CANETA AZUL", "P2|CADERNO"}));
    EXPECT_EQ(Linhas(*base,
                     "SELECT TABELA_NOTA2.FUNCIONARIO, TABELA_FUN.NOME FROM " + prefixo +
                         "TABELA_NOTA2 INNER JOIN TABELA_FUN ON TABELA_NOTA2.FUNCIONARIO = TABELA_FUN.CODIGO "
                         "WHERE TABELA_NOTA2.LINK = 77 GROUP BY TABELA_NOTA2.FUNCIONARIO, TABELA_FUN.NOME "
                         "ORDER BY FIRST(TABELA_NOTA2.ITEM)",
                     {"NOME"}),
              (std::vector<std::string>{"BRUNO", "ANA"}));
    EXPECT_EQ(Linhas(*base, "SELECT NUMERO AS RESULTADO FROM " + prefixo + "TABELA_NOTA1 WHERE LINK IN (77, 78)",
                     {"RESULTADO"}),
              (std::vector<std::string>{"5001", "1002"}));

    const std::string traduzido = base->TraduzirSql("SELECT * FROM " + prefixo + "TABELA_NOTA1");
    EXPECT_EQ(traduzido.find("PDO.MDB"), std::string::npos) << traduzido;
    EXPECT_EQ(traduzido.find("vestribo"), std::string::npos) << traduzido;

    // Nothing else ran: the main database still has its products and the auxiliary
    // one was not changed.
    EXPECT_EQ(Linhas(*base, "SELECT COUNT(*) AS N FROM TABELA_PRO", {"N"}), std::vector<std::string>{"3"});
    base->Close();
    auto aux = motor::OpenDatabase(pdo);
    EXPECT_EQ(Linhas(*aux, "SELECT COUNT(*) AS N FROM TABELA_NOTA2", {"N"}), std::vector<std::string>{"5"});
  }
}

TEST(ReferenciaExterna, ArquivoAusenteOuQueNaoEhBaseDaFalhaSemCriarNada) {
  PastaMotor pasta;
  auto base = motor::CreateDatabase(pasta.Caminho("ZARVO.MDB"));
  testes::PreencherLoja(*base);
  const std::string ausente = pasta.Caminho("PDO.MDB");
  EXPECT_EQ(NumeroDoErro([&] {
              base->OpenRecordset("SELECT * FROM [MS Access;DATABASE=" + ausente + ";pwd=vestribo].TABELA_NOTA1");
            }),
            3024);
  EXPECT_FALSE(std::filesystem::exists(ausente));
  const std::string texto = pasta.GravarBytes("TEXTO.MDB", "isto não é uma base de dados, só texto comum.\n");
  EXPECT_EQ(NumeroDoErro([&] {
              base->OpenRecordset("SELECT * FROM [MS Access;DATABASE=" + texto + ";pwd=vestribo].TABELA_NOTA1");
            }),
            3343);
  EXPECT_EQ(NumeroDoErro([&] {
              base->OpenRecordset("SELECT * FROM [MS Access;DATABASE=" + pasta.Caminho("") +
                                  ";pwd=vestribo].TABELA_NOTA1");
            }),
            3044);
}

TEST(ReferenciaExterna, InsertEUpdateNaBaseAuxiliar) {
  PastaMotor pasta("a b;c]'d");
  const std::string pdo = pasta.Caminho("PDO.MDB");
  {
    auto aux = motor::CreateDatabase(pdo);
    testes::PreencherLoja(*aux, true);
  }
  auto base = motor::CreateDatabase(pasta.Caminho("ZARVO.MDB"));
  const std::string prefixo = "[MS Access;DATABASE=" + pdo + ";pwd=vestribo].";
  base->Execute("INSERT INTO " + prefixo + "TABELA_NOTA1 (LINK, NUMERO) VALUES (90, 9000)");
  EXPECT_EQ(base->RecordsAffected(), 1);
  base->Execute("UPDATE " + prefixo + "TABELA_NOTA1 SET NUMERO = 9001 WHERE LINK = 90");
  EXPECT_EQ(base->RecordsAffected(), 1);
  base->Execute("DELETE FROM " + prefixo + "TABELA_NOTA1 WHERE LINK = 78");
  EXPECT_EQ(base->RecordsAffected(), 1);
  base->Close();
  auto aux = motor::OpenDatabase(pdo);
  EXPECT_EQ(Linhas(*aux, "SELECT NUMERO FROM TABELA_NOTA1 ORDER BY LINK", {"NUMERO"}),
            (std::vector<std::string>{"1001", "9001"}));
}

}  // namespace
