// The database layer's SQL pieces: the exact text of each builder on Access, on SQL
// Server and on an unknown engine code; then every Access piece run inside a real query
// through the engine, with the value it gives back.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "camada_base_temporaria.h"
#include "db/Camada_BaseDados.h"
#include "fixtures/NumeroDoErro.h"
#include "plataforma/Erro.h"
#include "plataforma/Relogio.h"
#include "plataforma/Valor.h"

namespace {

using plataforma::Variant;
using testes::NumeroDoErro;
using Camada = const Camada_BaseDados&;

// One builder call and the text it gives on each engine code; `outro` is the text for
// codes other than 0 and 1 (checked with 2 and -1).
struct Peca {
  const char* nome;
  std::function<std::string(Camada)> construir;
  std::string access;
  std::string sqlServer;
  std::string outro;
};

// Every piece goes through one layer object whose only change between calls is TipoBancoDados.
// Each builder therefore runs four times in a fixed order: Access, SQL Server, 2, -1. A builder
// whose text depended on anything else in the layer would make these checks depend on that order.
void Verificar(const std::vector<Peca>& pecas) {
  Camada_BaseDados c;
  for (const Peca& p : pecas) {
    // The piece's name goes on every failure inside this pass, so a wrong text points straight at
    // its row in the table.
    SCOPED_TRACE(p.nome);
    c.TipoBancoDados = Camada_BaseDados::kAccess;
    EXPECT_EQ(p.construir(c), p.access);
    c.TipoBancoDados = Camada_BaseDados::kSqlServer;
    EXPECT_EQ(p.construir(c), p.sqlServer);
    // One code just above the known pair and one below it. Both must give `outro`, which for most
    // pieces is the empty text.
    for (int32_t outro : {2, -1}) {
      c.TipoBancoDados = outro;
      EXPECT_EQ(p.construir(c), p.outro) << "engine code " << outro;
    }
  }
}

// --- The text of each piece ---

TEST(CamadaExpressoes, PecasSimples) {
  // Most pieces pad their text with one blank on each side so callers can join them into a
  // statement without adding spaces. The rows below note the pieces that do not.
  Verificar({
      {"Boolean True", [](Camada c) { return c.Con_Boolean(true); }, " TRUE ", " 1 ", ""},
      {"Boolean False", [](Camada c) { return c.Con_Boolean(false); }, " FALSE ", " 0 ", ""},
      {"Not", [](Camada c) { return c.Con_Not("ATIVO"); }, " NOT ATIVO ", " ~ ATIVO ", ""},
      // Two blanks between IS and NULL on SQL Server, the pieces being joined as they are.
      {"IsNull", [](Camada c) { return c.Con_IsNull("DATA", false); }, " ISNULL(DATA) ", " DATA IS  NULL ", ""},
      {"IsNull Not", [](Camada c) { return c.Con_IsNull("DATA", true); }, " NOT  ISNULL(DATA) ",
       " DATA IS  NOT  NULL ", ""},
      {"IIf", [](Camada c) { return c.Con_IIf("A>1", "1", "0", false); }, " IIF(A>1,1,0) ",
       " (CASE WHEN A>1 THEN 1 ELSE 0 END) ", ""},
      {"IIf left open", [](Camada c) { return c.Con_IIf("A>1", "1", "0", true); }, " IIF(A>1,1,0",
       " (CASE WHEN A>1 THEN 1 ELSE 0", ""},
      // IsDate and Texto do not look at the engine.
      {"IsDate", [](Camada c) { return c.Con_IsDate("VENC"); }, " ISDATE(VENC) ", " ISDATE(VENC) ",
       " ISDATE(VENC) "},
      {"Texto", [](Camada c) { return c.Con_Texto("D'AVILA"); }, " 'D''AVILA' ", " 'D''AVILA' ", " 'D''AVILA' "},
      {"Texto vazio", [](Camada c) { return c.Con_Texto(""); }, " '' ", " '' ", " '' "},
      {"Texto so apostrofos", [](Camada c) { return c.Con_Texto("''"); }, " '''''' ", " '''''' ", " '''''' "},
      {"Inteiro", [](Camada c) { return c.Con_Inteiro("PRECO*2"); }, " Int(PRECO*2) ",
       " CONVERT(INT,(PRECO*2), 1) ", ""},
      {"Val", [](Camada c) { return c.Con_Val("CODIGO"); }, " VAL(CODIGO) ",
       " CONVERT(INT, LEFT(CODIGO,PATINDEX('%[^0-9]%',CODIGO+' ')-1)) ", ""},
      {"Mid", [](Camada c) { return c.Con_Mid("NOME", "2", "5"); }, " MID(NOME,2,5) ", " SUBSTRING(NOME,2,5) ",
       ""},
      {"IsNumeric True", [](Camada c) { return c.Con_IsNumeric("CODIGO", true); }, " ISNUMERIC(CODIGO) = TRUE",
       " ISNUMERIC(CODIGO) = 1", ""},
      {"IsNumeric False", [](Camada c) { return c.Con_IsNumeric("CODIGO", false); }, " ISNUMERIC(CODIGO) = FALSE",
       " ISNUMERIC(CODIGO) = 0", ""},
      {"ASC", [](Camada c) { return c.Con_ASC("NOME"); }, " ASC(NOME) ", " ASCII(NOME) ", ""},
      {"Now", [](Camada c) { return c.Con_Now(); }, " NOW() ", " GETDATE() ", ""},
      {"Trim", [](Camada c) { return c.Con_Trim("NOME"); }, " Trim(NOME) ", " LTrim(RTrim(NOME)) ", ""},
      {"Ucase", [](Camada c) { return c.Con_Ucase("NOME"); }, " UCASE(NOME) ", " UPPER(NOME) ", ""},
      {"Str", [](Camada c) { return c.Con_Str("NUMERO"); }, " NUMERO ", " Str(NUMERO) ", ""},
      // Money and CaracterEspecial add no blanks on Access.
      {"Money", [](Camada c) { return c.Con_Money("VALOR"); }, "VALOR", " CONVERT(MONEY,VALOR) ", ""},
      {"CaracterEspecial", [](Camada c) { return c.Con_CaracterEspecial("A*B?C*?"); }, "A*B?C*?", "A%B_C%_", ""},
  });
}

// Apostrophes are dropped from the searched text, not doubled: "O'K" is sent as 'OK' and "''A''"
// as 'A'. A start of 0 or -2 is left out of the call entirely, while 3 goes first on Access and
// last on SQL Server.
TEST(CamadaExpressoes, InStrTiraApostrofosEPoeOInicioSoQuandoPositivo) {
  Verificar({
      {"sem inicio", [](Camada c) { return c.Con_InStr("NOME", "O'K", 0); }, " INSTR(NOME,'OK') ",
       " CHARINDEX('OK',NOME) ", ""},
      {"inicio 3", [](Camada c) { return c.Con_InStr("NOME", "O'K", 3); }, " INSTR(3,NOME,'OK') ",
       " CHARINDEX('OK',NOME,3) ", ""},
      {"inicio negativo", [](Camada c) { return c.Con_InStr("NOME", "''A''", -2); }, " INSTR(NOME,'A') ",
       " CHARINDEX('A',NOME) ", ""},
  });
}

// The first argument picks the unit: 0 is day, 1 is month and 2 is year. Any other unit, 3 or -1
// here, gives the empty text on every engine, known ones included.
TEST(CamadaExpressoes, DiferencaESomaDeDatasPorUnidade) {
  Verificar({
      {"DateDiff dia", [](Camada c) { return c.Con_DateDiff(0, "D1", "D2"); }, " DATEDIFF('D',D1,D2) ",
       " DATEDIFF(DAY,D1,D2) ", ""},
      {"DateDiff mes", [](Camada c) { return c.Con_DateDiff(1, "D1", "D2"); }, " DATEDIFF('M',D1,D2) ",
       " DATEDIFF(MONTH,D1,D2) ", ""},
      {"DateDiff ano", [](Camada c) { return c.Con_DateDiff(2, "D1", "D2"); }, " DATEDIFF('YYYY',D1,D2) ",
       " DATEDIFF(YEAR,D1,D2) ", ""},
      {"DateDiff unidade 3", [](Camada c) { return c.Con_DateDiff(3, "D1", "D2"); }, "", "", ""},
      {"DateDiff unidade -1", [](Camada c) { return c.Con_DateDiff(-1, "D1", "D2"); }, "", "", ""},
      {"DateAdd dia", [](Camada c) { return c.Con_DateAdd(0, "30", "VENC"); }, " DATEADD('D',30,VENC) ",
       " DATEADD(DAY,30,VENC) ", ""},
      {"DateAdd mes", [](Camada c) { return c.Con_DateAdd(1, "-1", "VENC"); }, " DATEADD('M',-1,VENC) ",
       " DATEADD(MONTH,-1,VENC) ", ""},
      {"DateAdd ano", [](Camada c) { return c.Con_DateAdd(2, "1", "VENC"); }, " DATEADD('YYYY',1,VENC) ",
       " DATEADD(YEAR,1,VENC) ", ""},
      {"DateAdd unidade 3", [](Camada c) { return c.Con_DateAdd(3, "1", "VENC"); }, "", "", ""},
  });
}

// Each Format code is checked on its own, because the table is long and a failure must name the
// code. Codes 24 and -1 fall outside the known range and give empty text on both engines.
TEST(CamadaExpressoes, FormatDeCadaCodigo) {
  // No column for unknown engines: Format gives them the empty text for every code, so it is
  // filled in below.
  struct Codigo {
    int32_t codigo;
    const char* access;
    const char* sqlServer;
  };
  const Codigo codigos[] = {
      {0, " FORMAT(D,'DD') ", " CONVERT(VARCHAR,DATEPART(DAY,D)) "},
      {1, " FORMAT(D,'W') ", " CONVERT(VARCHAR,DATEPART(WEEKDAY,D)) "},
      {2, " FORMAT(D,'WW') ", " CONVERT(VARCHAR,DATEPART(WEEK,D)) "},
      {3, " FORMAT(D,'MM/DD') ", " RIGHT(CONVERT(VARCHAR,D, 111),5) "},
      {4, " FORMAT(D,'MMDD') ", " RIGHT(CONVERT(VARCHAR,D, 112),4) "},
      {5, " FORMAT(D,'MM') ", " CONVERT(VARCHAR,DATEPART(MONTH,D)) "},
      {6, " FORMAT(D,'MM/YYYY') ", " RIGHT(CONVERT(VARCHAR,D, 103),7) "},
      {7, " FORMAT(D,'MMMM/YYYY') ", " CONVERT(VARCHAR,DATENAME(MONTH,D) + '/' + DATENAME(YEAR,D)) "},
      {8, " FORMAT(D,'YYYY') ", " CONVERT(VARCHAR,DATEPART(YEAR,D)) "},
      {9, " FORMAT(D,'YYYY/MM') ", " CONVERT(VARCHAR(7),D, 111) "},
      {10, " FORMAT(D,'YYYYMM') ", " CONVERT(VARCHAR(6),D, 112) "},
      {11, " FORMAT(D,'YYYY/') & CHOOSE(FORMAT(D,'M'),1,1,2,2,3,3,4,4,5,5,6,6) ",
       " CONVERT(VARCHAR,DATEPART(YEAR,D)) + '/' + CONVERT(VARCHAR,(CASE CONVERT(VARCHAR,DATEPART(MONTH,D))"
       " WHEN 1 THEN 1 WHEN 2 THEN 1 WHEN 3 THEN 2 WHEN 4 THEN 2 WHEN 5 THEN 3 WHEN 6 THEN 3 WHEN 7 THEN 4"
       " WHEN 8 THEN 4 WHEN 9 THEN 5 WHEN 10 THEN 5 WHEN 11 THEN 6 WHEN 12 THEN 6 END)) "},
      {12, " FORMAT(D,'YYYY/Q') ",
       " CONVERT(VARCHAR,DATEPART(YEAR,D)) + '/' + CONVERT(VARCHAR,DATEPART(QUARTER,D)) "},
      {13, " FORMAT(D,'YYYY/') & IIF(FORMAT(D,'Q') <= 2, 1, 2) ",
       " CONVERT(VARCHAR,DATEPART(YEAR,D)) + '/' + CONVERT(VARCHAR,(CASE WHEN"
       " CONVERT(VARCHAR,DATEPART(QUARTER,D)) <= 2 THEN '1' ELSE '2' END)) "},
      {14, " FORMAT(D,'Q') ", " CONVERT(VARCHAR,DATEPART(QUARTER,D)) "},
      {15, " FORMAT(D,'Q/YYYY') ",
       " CONVERT(VARCHAR,DATEPART(QUARTER,D)) + '/' + CONVERT(VARCHAR,DATEPART(YEAR,D)) "},
      {16, " FORMAT(D,'DD/MM/YYYY') ", " CONVERT(VARCHAR,D, 103) "},
      {17, " FORMAT(D,'YYYY/MM/DD') ", " CONVERT(VARCHAR,D, 111) "},
      {18, " FORMAT(D,'DD/MM/YYYY HH:MM:SS') ", " CONVERT(VARCHAR,D, 103) + ' ' + CONVERT(VARCHAR,D, 08) "},
      {19, " FORMAT(D,'YYYY/MM/DD HH:MM:SS') ", " CONVERT(VARCHAR,D, 111) + ' ' + CONVERT(VARCHAR,D, 08) "},
      {20, " FORMAT(D,'HH') ", " CONVERT(VARCHAR,DATEPART(HOUR,D)) "},
      {21, " FORMAT(D,'HH:MM:SS') ", " CONVERT(VARCHAR,D, 08) "},
      {22, " FORMAT(D,'STANDARD') ", " CONVERT(VARCHAR,D) "},
      {23, " FORMAT(D,'CURRENCY') ", " 'R$' + CONVERT(VARCHAR,D) "},
      {24, "", ""},
      {-1, "", ""},
  };
  // The name stays empty here because the SCOPED_TRACE further down already carries the code.
  std::vector<Peca> pecas;
  for (const Codigo& k : codigos) {
    // The code is copied into the closure as `n`, so each piece keeps its own code after the loop
    // variable moves on.
    pecas.push_back({"", [n = k.codigo](Camada c) { return c.Con_Format("D", n); }, k.access, k.sqlServer, ""});
  }
  // The index lines up pecas with codigos, since both were filled in the same order.
  for (size_t i = 0; i < pecas.size(); ++i) {
    SCOPED_TRACE("code " + std::to_string(codigos[i].codigo));
    // A vector of one piece keeps the outer code trace around each pass of Verificar.
    Verificar({pecas[i]});
  }
}

// On SQL Server, FormatZero pads by prefixing a '1' and then width zeros and cutting from position
// 2. For width 6 that prefix is '1000000'. TextoEmValor divides by 10 to the power of its last
// argument: 2 gives /100, 3 gives /1000, and 0 or a negative value gives no division. The second
// argument picks CURRENCY, shown on SQL Server as an 'R$' prefix, over STANDARD.
TEST(CamadaExpressoes, FormatosDeNumero) {
  Verificar({
      {"FormatZero 6", [](Camada c) { return c.Con_FormatZero("CODIGO", 6); }, " FORMAT(CODIGO,'000000') ",
       " SUBSTRING(CONVERT(VARCHAR,'1000000' + CODIGO),2,6) ", ""},
      {"FormatZero 1", [](Camada c) { return c.Con_FormatZero("CODIGO", 1); }, " FORMAT(CODIGO,'0') ",
       " SUBSTRING(CONVERT(VARCHAR,'10' + CODIGO),2,1) ", ""},
      {"CasasDecimais 2", [](Camada c) { return c.Con_FormatCasasDecimais("PRECO", 2); }, " FORMAT(PRECO,'0.00') ",
       " CAST (PRECO AS NUMERIC(12,2) ) ", ""},
      {"CasasDecimais 0", [](Camada c) { return c.Con_FormatCasasDecimais("PRECO", 0); }, " FORMAT(PRECO,'0.') ",
       " CAST (PRECO AS NUMERIC(12,0) ) ", ""},
      {"TextoEmValor moeda /100", [](Camada c) { return c.Con_FormatTextoEmValor("TXT", true, 2); },
       " FORMAT(TXT/100,'CURRENCY') ",
       " 'R$' +  REPLACE(CAST( CAST(REPLACE(TXT, '.', '') AS MONEY)/100 AS NUMERIC(10, 2)), '.', ',') ", ""},
      {"TextoEmValor padrao sem divisor", [](Camada c) { return c.Con_FormatTextoEmValor("TXT", false, 0); },
       " FORMAT(TXT,'STANDARD') ",
       " REPLACE(CAST( CAST(REPLACE(TXT, '.', '') AS MONEY) AS NUMERIC(10, 2)), '.', ',') ", ""},
      {"TextoEmValor divisor negativo", [](Camada c) { return c.Con_FormatTextoEmValor("TXT", false, -3); },
       " FORMAT(TXT,'STANDARD') ",
       " REPLACE(CAST( CAST(REPLACE(TXT, '.', '') AS MONEY) AS NUMERIC(10, 2)), '.', ',') ", ""},
      {"TextoEmValor /1000", [](Camada c) { return c.Con_FormatTextoEmValor("TXT", false, 3); },
       " FORMAT(TXT/1000,'STANDARD') ",
       " REPLACE(CAST( CAST(REPLACE(TXT, '.', '') AS MONEY)/1000 AS NUMERIC(10, 2)), '.', ',') ", ""},
  });
}

// The date text is read day before month and written back in each engine's order, with
// the time when asked; without formatting the text goes in as it is.
TEST(CamadaExpressoes, DataHora) {
  // From these rows, the arguments are the text, whether to keep the time, whether to format, and
  // whether to add apostrophes. Day and month are padded ("5/1" gives 05/01) and a two-digit year
  // such as 21 becomes 2021. With time kept, missing seconds or a missing time become :00 and
  // 00:00:00. With the time dropped, 09:05:07 disappears even though the text had it.
  Verificar({
      {"data com apostrofos", [](Camada c) { return c.Con_DataHora("25/12/2020", false, true, true); },
       " CDBL(CVDATE('25/12/2020')) ", " '2020/12/25' ", ""},
      {"data e hora", [](Camada c) { return c.Con_DataHora("25/12/2020 14:30", true, true, true); },
       " CDBL(CVDATE('25/12/2020 14:30:00')) ", " '2020/12/25 14:30:00' ", ""},
      {"dia antes do mes", [](Camada c) { return c.Con_DataHora("01/02/2021", false, true, true); },
       " CDBL(CVDATE('01/02/2021')) ", " '2021/02/01' ", ""},
      {"hora descartada", [](Camada c) { return c.Con_DataHora("5/1/2021 09:05:07", false, true, false); },
       " CDBL(CVDATE(05/01/2021)) ", " 2021/01/05 ", ""},
      {"meia-noite e tarde", [](Camada c) { return c.Con_DataHora("5/1/21 23:59:59", true, true, true); },
       " CDBL(CVDATE('05/01/2021 23:59:59')) ", " '2021/01/05 23:59:59' ", ""},
      {"sem hora no texto", [](Camada c) { return c.Con_DataHora("31/12/1999", true, true, true); },
       " CDBL(CVDATE('31/12/1999 00:00:00')) ", " '1999/12/31 00:00:00' ", ""},
      {"sem formatacao", [](Camada c) { return c.Con_DataHora("VENCIMENTO", true, false, false); },
       " CDBL(CVDATE(VENCIMENTO)) ", " VENCIMENTO ", ""},
      {"sem formatacao com apostrofos", [](Camada c) { return c.Con_DataHora("abc", false, false, true); },
       " CDBL(CVDATE('abc')) ", " 'abc' ", ""},
  });
}

// A text that is no date as the user writes it cannot be formatted: error 13, as the
// platform's conversion of such a text to a date. An unknown engine asks nothing of it.
TEST(CamadaExpressoes, DataHoraDeTextoQueNaoEDataETiposIncompativeis) {
  // The same layer serves every text. The bad texts cover an empty text, letters, a day that does
  // not exist, a bare number and an hour past 23.
  Camada_BaseDados c;
  for (const char* texto : {"abc", "", "31/02/2021", "44190", "25/12/2020 25:00"}) {
    SCOPED_TRACE(texto);
    for (int32_t tipo : {Camada_BaseDados::kAccess, Camada_BaseDados::kSqlServer}) {
      c.TipoBancoDados = tipo;
      // Both known engines must raise the conversion error rather than return some text.
      EXPECT_EQ(NumeroDoErro([&] { c.Con_DataHora(texto, false, true, true); }),
                plataforma::erro::TiposIncompativeis);
    }
    // Code 2 is checked with every flag on, and still must give the empty text without raising.
    c.TipoBancoDados = 2;
    EXPECT_EQ(c.Con_DataHora(texto, true, true, true), "");
  }
}

// Con_Valor writes a value with a point as decimal separator. In a text, a point followed by a
// comma is read as a thousands mark: "1.234,56" gives 1234.56. A lone point stays decimal ("1.234"
// gives 1.234) and a lone comma becomes a point ("7,25" gives 7.25). A Moeda of -12345678
// ten-thousandths is written as -1234.5678.
TEST(CamadaExpressoes, ValorComPontoDecimal) {
  struct Caso {
    const char* nome;
    Variant valor;
    std::string semDivisao;  // every engine code
    // The second argument of Con_Valor only changes SQL Server, which wraps the same digits in
    // apostrophes.
    std::string sqlServerComDivisao;
  };
  const Caso casos[] = {
      {"doze e meio", Variant(12.5), "12.5", "'12.5'"},
      {"texto com milhar", Variant("1.234,56"), "1234.56", "'1234.56'"},
      {"texto so com ponto", Variant("1.234"), "1.234", "'1.234'"},
      {"texto so com virgula", Variant("7,25"), "7.25", "'7.25'"},
      {"moeda", Variant(plataforma::Moeda::DeDezmilesimos(-12345678)), "-1234.5678", "'-1234.5678'"},
      {"inteiro", Variant(42), "42", "'42'"},
      {"negativo", Variant(-0.25), "-0.25", "'-0.25'"},
  };
  Camada_BaseDados c;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    // Without the second argument set, the engine code makes no difference, so 0, 1 and 2 must all
    // agree.
    for (int32_t tipo : {0, 1, 2}) {
      c.TipoBancoDados = tipo;
      EXPECT_EQ(c.Con_Valor(k.valor, false), k.semDivisao) << "engine code " << tipo;
    }
    c.TipoBancoDados = Camada_BaseDados::kAccess;
    EXPECT_EQ(c.Con_Valor(k.valor, true), k.semDivisao);
    c.TipoBancoDados = 2;
    EXPECT_EQ(c.Con_Valor(k.valor, true), k.semDivisao);
    c.TipoBancoDados = Camada_BaseDados::kSqlServer;
    EXPECT_EQ(c.Con_Valor(k.valor, true), k.sqlServerComDivisao);
  }
  // Null raises the invalid-use-of-Null error; here it is checked with the engine left at SQL
  // Server by the last case.
  EXPECT_EQ(NumeroDoErro([&] { c.Con_Valor(Variant::Null(), false); }), plataforma::erro::UsoInvalidoDeNull);
}

// --- Every Access piece inside a real query ---

// A store database with one row of each kind of value, opened by the layer on Access.
class ExpressoesNoMotor : public ::testing::Test {
 protected:
  // Each test gets a new Access file with table T and one row, handed to the layer with the test
  // password. The INSERT uses Jet's #month/day/year# literals, so D2 is 1 March and D3 is 3
  // January. NULO is never filled, so it stays Null for the IsNull cases.
  void SetUp() override {
    camada_.BASE_Definir(
        base_.Criar("ZARVO.MDB",
                    {"CREATE TABLE T (D DATETIME, D2 DATETIME, D3 DATETIME, NULO DATETIME, V CURRENCY, N LONG,"
                     " NOME TEXT(50), TXT TEXT(20), TXTNUM TEXT(20))",
                     "INSERT INTO T (D, D2, D3, V, N, NOME, TXT, TXTNUM) VALUES (#12/25/2020 14:30:05#,"
                     " #03/01/2021#, #01/03/2021#, 1234.5, 42, 'CAIXA DE SOM', '123ABC', '123450')"}),
        testes::kSenhaBase, true);
    // A fatal failure in SetUp keeps the test body from running. Access pieces are therefore never
    // tried on a layer that picked another engine.
    ASSERT_EQ(camada_.TipoBancoDados, Camada_BaseDados::kAccess);
  }
  // Passes an empty clock function so the time fixed by NowDaOMomentoDoRelogio is not left for
  // later tests.
  void TearDown() override { plataforma::FixarRelogio({}); }

  // The value of the piece as the single column of a SELECT on T.
  Variant Valor(const std::string& peca) {
    // T holds one row, so the column of the first record is the piece's value.
    auto rs = camada_.CONSULTA_Carregar("SELECT " + peca + " AS R FROM T", false, true);
    return rs->Fields("R").Value();
  }

  // The case type only needs `peca` and `esperado`. `comparar` receives the value the engine gave
  // back and the expected value, so text and number cases share this loop.
  template <typename Caso, typename Comparar>
  void Rodar(const std::vector<Caso>& casos, Comparar comparar) {
    for (const Caso& k : casos) {
      SCOPED_TRACE(k.peca);
      // A numbered error from the query becomes one failure with its number and description. The
      // loop then goes on with the next case instead of ending the test.
      try {
        comparar(Valor(k.peca), k.esperado);
      } catch (const plataforma::ErroNumerado& e) {
        ADD_FAILURE() << "error " << e.Numero() << ": " << e.Descricao();
      }
    }
  }

  // base_ is declared before camada_, so it is built first and destroyed after the layer that
  // holds its file open.
  testes::BaseTemporaria base_;
  Camada_BaseDados camada_;
};

// Compared as the text CStr gives for the value.
struct CasoTexto {
  std::string peca;
  std::string esperado;
};

// Compared as a double within 1e-6, which also covers dates with a time of day.
struct CasoNumero {
  std::string peca;
  double esperado;
};

// The date number the platform gives for this moment, used as the expected value of date pieces.
double Momento(int ano, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
  return plataforma::MontarData({ano, mes, dia, hora, minuto, segundo}).valor;
}

// D is Friday 25 December 2020 14:30:05, D2 Monday 1 March 2021, D3 Sunday 3 January
// 2021 (the first Sunday of its year, so the start of its second week).
TEST_F(ExpressoesNoMotor, FormatDeCadaCodigoDaOValorDoJet) {
  Camada_BaseDados& c = camada_;
  // Weekday counts from Sunday as 1, so Friday D gives 6 and Sunday D3 gives 1. Code 11 pairs
  // months two by two: December gives 6, March gives 2 and January gives 1. Code 13 splits the
  // year at the second quarter, so 30 June gives 1 and 1 July gives 2. Codes 7, 22 and 23 come
  // back in Portuguese style: month name in lower case, point for thousands, comma for decimals.
  const std::vector<CasoTexto> casos = {
      {c.Con_Format("D", 0), "25"},
      {c.Con_Format("D", 1), "6"},
      {c.Con_Format("D3", 1), "1"},
      {c.Con_Format("D", 2), "52"},
      {c.Con_Format("D2", 2), "10"},
      {c.Con_Format("D3", 2), "2"},
      {c.Con_Format("#01/02/2021#", 2), "1"},
      {c.Con_Format("D", 3), "12/25"},
      {c.Con_Format("D", 4), "1225"},
      {c.Con_Format("D2", 5), "03"},
      {c.Con_Format("D", 6), "12/2020"},
      {c.Con_Format("D", 7), "dezembro/2020"},
      {c.Con_Format("D", 8), "2020"},
      {c.Con_Format("D2", 9), "2021/03"},
      {c.Con_Format("D2", 10), "202103"},
      {c.Con_Format("D", 11), "2020/6"},
      {c.Con_Format("D2", 11), "2021/2"},
      {c.Con_Format("D3", 11), "2021/1"},
      {c.Con_Format("D", 12), "2020/4"},
      {c.Con_Format("D2", 12), "2021/1"},
      {c.Con_Format("D", 13), "2020/2"},
      {c.Con_Format("D2", 13), "2021/1"},
      {c.Con_Format("#06/30/2021#", 13), "2021/1"},
      {c.Con_Format("#07/01/2021#", 13), "2021/2"},
      {c.Con_Format("D", 14), "4"},
      {c.Con_Format("D", 15), "4/2020"},
      {c.Con_Format("D", 16), "25/12/2020"},
      {c.Con_Format("D", 17), "2020/12/25"},
      {c.Con_Format("D", 18), "25/12/2020 14:30:05"},
      {c.Con_Format("D", 19), "2020/12/25 14:30:05"},
      {c.Con_Format("D", 20), "14"},
      {c.Con_Format("D", 21), "14:30:05"},
      {c.Con_Format("V", 22), "1.234,50"},
      {c.Con_Format("V", 23), "R$1.234,50"},
      {c.Con_Format("-V", 23), "R$-1.234,50"},
  };
  // Each value goes through CStr before comparing, so the expected texts are as the platform
  // writes them.
  Rodar(casos, [](const Variant& v, const std::string& e) { EXPECT_EQ(plataforma::CStr(v), e); });
}

TEST_F(ExpressoesNoMotor, PecasDeTextoDaoOValorDoJet) {
  Camada_BaseDados& c = camada_;
  // The third case nests a closed IIf inside one left open and adds the closing parenthesis by
  // hand. V is 1234.5, so the outer test fails and N = 42 picks '42'. Mid past the end of NOME
  // gives the rest, "SOM". Width 1 does not cut 42. Zero decimals round 1234.5 up to "1235," and
  // keep the comma. TXTNUM '123450' divided by 100 gives R$1.234,50 and divided by 1000 gives
  // 123,45.
  const std::vector<CasoTexto> casos = {
      {c.Con_IIf("V > 1000", "'ALTO'", "'BAIXO'", false), "ALTO"},
      {c.Con_IIf("V > 2000", "'ALTO'", "'BAIXO'", false), "BAIXO"},
      {c.Con_IIf("V > 2000", "'ALTO'", c.Con_IIf("N = 42", "'42'", "'OUTRO'", false), true) + ")", "42"},
      {c.Con_Texto("D'AVILA"), "D'AVILA"},
      {c.Con_Mid("NOME", "7", "2"), "DE"},
      {c.Con_Mid("NOME", "10", "50"), "SOM"},
      {c.Con_Trim("'  A B  '"), "A B"},
      {c.Con_Ucase("'ação'"), "AÇÃO"},
      {c.Con_FormatZero("N", 6), "000042"},
      {c.Con_FormatZero("N", 1), "42"},
      {c.Con_FormatCasasDecimais("V", 2), "1234,50"},
      {c.Con_FormatCasasDecimais("V", 3), "1234,500"},
      {c.Con_FormatCasasDecimais("V", 0), "1235,"},
      {c.Con_FormatTextoEmValor("TXTNUM", true, 2), "R$1.234,50"},
      {c.Con_FormatTextoEmValor("TXTNUM", false, 0), "123.450,00"},
      {c.Con_FormatTextoEmValor("TXTNUM", false, 3), "123,45"},
  };
  Rodar(casos, [](const Variant& v, const std::string& e) { EXPECT_EQ(plataforma::CStr(v), e); });
}

// Booleans come back as Jet's True (-1) and False (0); dates as their numbers.
TEST_F(ExpressoesNoMotor, PecasDeNumeroDataELogicoDaoOValorDoJet) {
  // d is the moment stored in D, for the unformatted DataHora case that reads the column itself.
  Camada_BaseDados& c = camada_;
  const double d = Momento(2020, 12, 25, 14, 30, 5);
  // Some derived values, traced. 1234.5 + 12.5 = 1247. Int(-1234.5) is -1235 because Int rounds
  // down. Val('123ABC') stops at the letters, giving 123. From D to D2 is 7 + 31 + 28 = 66 days, 3
  // months and 1 year. One month after 31 January gives 28 February. The LIKE patterns show * and
  // ? as wildcards: CAI?S* fails because the fifth letter of NOME is A, not S.
  const std::vector<CasoNumero> casos = {
      {c.Con_Boolean(true), -1},
      {c.Con_Boolean(false), 0},
      {c.Con_Not("(V > 2000)"), -1},
      {c.Con_Not("(V > 1000)"), 0},
      {c.Con_IsNull("NULO", false), -1},
      {c.Con_IsNull("D", false), 0},
      {c.Con_IsNull("D", true), -1},
      {c.Con_IsNull("NULO", true), 0},
      {c.Con_DataHora("25/12/2020", false, true, true), 44190},
      {c.Con_DataHora("01/02/2021", false, true, true), Momento(2021, 2, 1)},
      {c.Con_DataHora("25/12/2020 14:30", true, true, true), Momento(2020, 12, 25, 14, 30)},
      {c.Con_DataHora("D", true, false, false), d},
      {c.Con_IsDate("'25/12/2020'"), -1},
      {c.Con_IsDate("TXT"), 0},
      {"V + " + c.Con_Valor(Variant(12.5), false), 1247},
      {"V - " + c.Con_Valor(Variant("1.234,50"), false), 0},
      {c.Con_Inteiro("V"), 1234},
      {c.Con_Inteiro("-V"), -1235},
      {c.Con_Val("TXT"), 123},
      {c.Con_Val("TXTNUM"), 123450},
      {c.Con_InStr("NOME", "S'OM", 0), 10},
      {c.Con_InStr("NOME", "A", 0), 2},
      {c.Con_InStr("NOME", "A", 3), 5},
      {c.Con_InStr("NOME", "CAIXA", 2), 0},
      {c.Con_IsNumeric("TXT", false), -1},
      {c.Con_IsNumeric("TXT", true), 0},
      {c.Con_IsNumeric("TXTNUM", true), -1},
      {c.Con_IsNumeric("'12,5'", true), -1},
      {c.Con_ASC("NOME"), 67},
      {c.Con_DateDiff(0, "D", "D2"), 66},
      {c.Con_DateDiff(0, "D2", "D"), -66},
      {c.Con_DateDiff(1, "D", "D2"), 3},
      {c.Con_DateDiff(2, "D", "D2"), 1},
      {c.Con_DateDiff(2, "D2", "D3"), 0},
      {c.Con_DateAdd(0, "5", "D"), Momento(2020, 12, 30, 14, 30, 5)},
      {c.Con_DateAdd(0, "-25", "D"), Momento(2020, 11, 30, 14, 30, 5)},
      {c.Con_DateAdd(1, "2", "D"), Momento(2021, 2, 25, 14, 30, 5)},
      {c.Con_DateAdd(1, "1", "#01/31/2021#"), Momento(2021, 2, 28)},
      {c.Con_DateAdd(2, "-1", "D"), Momento(2019, 12, 25, 14, 30, 5)},
      {c.Con_Str("V"), 1234.5},
      {c.Con_Money("V"), 1234.5},
      {"NOME LIKE '" + c.Con_CaracterEspecial("CAI*S?M") + "'", -1},
      {"NOME LIKE '" + c.Con_CaracterEspecial("CAI?S*") + "'", 0},
  };
  // EXPECT_NEAR absorbs the rounding of date numbers that carry a time of day.
  Rodar(casos, [](const Variant& v, double e) { EXPECT_NEAR(plataforma::CDbl(v), e, 1e-6); });
}

// Fixing the platform clock sets the value of NOW() inside the query, so the engine reads the same
// clock the test controls.
TEST_F(ExpressoesNoMotor, NowDaOMomentoDoRelogio) {
  const double agora = Momento(2021, 7, 14, 9, 15, 0);
  // The closure reads agora by reference, which lives until the test ends; TearDown removes the
  // clock before that.
  plataforma::FixarRelogio([&] { return plataforma::Data{agora}; });
  EXPECT_NEAR(plataforma::CDbl(Valor(camada_.Con_Now())), agora, 1e-6);
  // Format code 16 applied to NOW() gives the fixed day as day/month/year.
  EXPECT_EQ(plataforma::CStr(Valor(camada_.Con_Format(camada_.Con_Now(), 16))), "14/07/2021");
}

}  // namespace
