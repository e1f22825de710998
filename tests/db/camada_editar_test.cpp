// Record editing of the database layer: value renderings on both engines, the INSERT
// and UPDATE texts with the guard, the previews, copying a row, and the keys of the six
// movement tables, drawn, replaced from the row's counter, out of range, and drawn by
// several processes at once on one file.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "camada_base_temporaria.h"
#include "db/Camada_BaseDados.h"
#include "plataforma/Interface.h"
#include "plataforma/Relogio.h"
#include "plataforma/Valor.h"
#include "servidor_gravador.h"

namespace {

using plataforma::Variant;
using testes::BaseTemporaria;

// The six key tables as a store has them: the counter filled by the database, the key
// the layer gives, the date the replacement sets.
struct TabelaChave {
  // Name of the movement table, used both in the DDL that CriarLoja builds and in the statements
  // the tests send.
  const char* tabela;
  // Column that receives the key: the drawn provisional key on insert, then the final key the
  // layer writes in its place.
  const char* chave;
  // Counter column the database fills. The final key the tests expect is this counter times 100
  // plus the store's MINHA_UN, so 1234 gives 123401 when MINHA_UN is 1.
  const char* contador;
  // Date column the replacement is expected to set. TABELA_CREDITOS uses DATA_ATUALIZADO here
  // instead of DATA_INCLUSAO.
  const char* data;
  // Layer method that draws this table's provisional key and returns it. The tests call it through
  // this pointer so that one loop covers all six tables.
  std::string (Camada_BaseDados::*buscar)();
  // Layer member that holds this table's current key: the drawn provisional key, which a
  // successful insert replaces with the final one.
  std::string Camada_BaseDados::*titular;
};

// Column names differ per table: TABELA_CHEQUE keeps its key in CODIGO, and TABELA_FLUXO,
// TABELA_MOV_BANCARIA and TABELA_CREDITOS count in CODIGO. The tests therefore read the names from
// here rather than spelling them out.
const TabelaChave kTabelas[] = {
    {"TABELA_FLUXO", "CODIGO_FLUXO", "CODIGO", "DATA_INCLUSAO", &Camada_BaseDados::Editar_Buscar_CodigoFluxo,
     &Camada_BaseDados::CodigoFluxoTemp},
    {"TABELA_MOV", "CODIGO_CONTADOR", "CONTADOR", "DATA_INCLUSAO", &Camada_BaseDados::Editar_Buscar_CodigoMov,
     &Camada_BaseDados::CodigoMovTemp},
    {"TABELA_MOV_BANCARIA", "CODIGO_MOV_BANCARIA", "CODIGO", "DATA_INCLUSAO",
     &Camada_BaseDados::Editar_Buscar_CodigoMovBancaria, &Camada_BaseDados::CodigoMovBancariaTemp},
    {"TABELA_CHEQUE", "CODIGO", "CONTADOR", "DATA_INCLUSAO", &Camada_BaseDados::Editar_Buscar_CodigoCheque,
     &Camada_BaseDados::CodigoChequeTemp},
    {"TABELA_CREDITOS", "CODIGO_CONTADOR", "CODIGO", "DATA_ATUALIZADO", &Camada_BaseDados::Editar_Buscar_CodigoCredito,
     &Camada_BaseDados::CodigoCreditoTemp},
    {"TABELA_USO_SENHA", "CODIGO_CONTADOR", "CONTADOR", "DATA_INCLUSAO", &Camada_BaseDados::Editar_Buscar_CodigoSenha,
     &Camada_BaseDados::CodigoSenhaTemp},
};

// Builds a store file and returns its path. The file holds TABELA_CONFIG with one row whose
// MINHA_UN is 1, plus one table per kTabelas entry.
std::string CriarLoja(BaseTemporaria& t, const std::string& nome = "ZARVO.MDB") {
  std::vector<std::string> ddl = {"CREATE TABLE TABELA_CONFIG (MINHA_UN INTEGER, VERSAO TEXT(10), SENHA TEXT(20))",
                                  "INSERT INTO TABELA_CONFIG VALUES (1, '5', 'X')"};
  // For TABELA_FLUXO this gives "CREATE TABLE TABELA_FLUXO (CODIGO COUNTER, CODIGO_FLUXO LONG,
  // DATA_INCLUSAO DATETIME, HISTORICO TEXT(30))".
  for (const TabelaChave& k : kTabelas)
    ddl.push_back(std::string("CREATE TABLE ") + k.tabela + " (" + k.contador + " COUNTER, " + k.chave + " LONG, " +
                  k.data + " DATETIME, HISTORICO TEXT(30))");
  const std::string caminho = t.Criar(nome);
  // The schema goes in through the engine directly. The file is closed before returning so that a
  // layer can open it afresh with BASE_Definir.
  auto base = motor::OpenDatabase(caminho);
  for (const std::string& s : ddl) base->Execute(s);
  base->Close();
  return caminho;
}

// Returns the first column of the first row, or Null when the query gives no recordset or no rows,
// so a missing row compares as Null.
Variant Ler(Camada_BaseDados& c, const std::string& sql) {
  auto rs = c.CONSULTA_Carregar(sql, false, true);
  if (!rs || rs->Eof()) return Variant::Null();
  return rs->Fields(0).Value();
}

// --- Renderings ---

TEST(CamadaEditar, CadaTipoDeValorNosDoisMotores) {
  // tipo is the layer's type code. The cases show 0 as quoted, trimmed text; 1 and 6 as plain
  // numbers; 2 as a decimal with a dot; 3 as a date; 4 as a date and time; 5 as a boolean; and 7
  // or -1 as an empty rendering.
  struct Caso {
    Variant valor;
    int32_t tipo;
    const char* access;
    const char* sqlServer;
  };
  // Null renders as NULL under every type code listed. "1.234,56" loses its thousands dot and
  // swaps the comma for a dot, giving 1234.56. Dates differ per engine: CDBL(CVDATE(...)) on
  // Access, a year-first text on SQL Server.
  const Caso casos[] = {
      {Variant::Null(), 0, "NULL", "NULL"},
      {Variant::Null(), 3, "NULL", "NULL"},
      {Variant::Null(), 7, "NULL", "NULL"},
      {Variant("D'AVILA"), 0, " 'D''AVILA' ", " 'D''AVILA' "},
      {Variant("  JOAO  "), 0, " 'JOAO' ", " 'JOAO' "},
      {Variant(" 15 "), 1, "15", "15"},
      {Variant(42), 6, "42", "42"},
      {Variant("1234,5"), 2, "1234.5", "1234.5"},
      {Variant("1.234,56"), 2, "1234.56", "1234.56"},
      {Variant(12.5), 2, "12.5", "12.5"},
      {Variant("25/12/2020"), 3, " CDBL(CVDATE('25/12/2020')) ", " '2020/12/25' "},
      {Variant("25/12/2020 14:30:00"), 4, " CDBL(CVDATE('25/12/2020 14:30:00')) ", " '2020/12/25 14:30:00' "},
      {Variant(true), 5, " TRUE ", " 1 "},
      {Variant(false), 5, " FALSE ", " 0 "},
      {Variant("x"), 7, "", ""},
      {Variant("x"), -1, "", ""},
  };
  // TipoBancoDados 0 is Access and 1 is SQL Server. Each engine gets a fresh layer so that the two
  // pair lists do not mix.
  for (int tipoBanco : {0, 1}) {
    Camada_BaseDados c;
    c.TipoBancoDados = tipoBanco;
    // Each call appends one field/value pair, so after the loop there is one pair per case, in the
    // same order as the cases.
    for (const Caso& caso : casos) c.EDITAR_CampoValor("F", caso.valor, caso.tipo);
    ASSERT_EQ(c.EditarCampoValor.size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
      EXPECT_EQ(c.EditarCampoValor[i].comCampo, "F");
      EXPECT_EQ(c.EditarCampoValor[i].comValor, tipoBanco == 0 ? casos[i].access : casos[i].sqlServer)
          << "engine " << tipoBanco << " case " << i;
    }
    // EDITAR_Limpar drops every pair.
    c.EDITAR_Limpar();
    EXPECT_TRUE(c.EditarCampoValor.empty());
  }
}

TEST(CamadaEditar, PrevisoesDoInsertEDoUpdate) {
  Camada_BaseDados c;
  c.EDITAR_CampoValor("CODIGO", Variant(15), 1);
  EXPECT_EQ(c.Func_Get_SQL_Insert(), "INSERT INTO Tabela_???  (CODIGO\r\n               ) VALUES (15    )");
  c.EDITAR_CampoValor("NOME", Variant("D'AVILA"), 0);
  // Each column is padded to the longer of its name and its value. NOME (4 letters) widens to the
  // 12 characters of " 'D''AVILA' ", while 15 stays at CODIGO's 6.
  EXPECT_EQ(c.Func_Get_SQL_Insert(),
            "INSERT INTO Tabela_???  (CODIGO, NOME        \r\n               ) VALUES (15    ,  'D''AVILA' )");
  // The UPDATE preview ends with the fixed condition codigo = -1 and pads nothing.
  EXPECT_EQ(c.Func_Get_SQL_Update(), "UPDATE Tabela_??? SET CODIGO = 15, NOME =  'D''AVILA'  WHERE  codigo = -1 ");
  EXPECT_EQ(c.EditarCampoValor.size(), 2u);  // previews keep the pairs
}

// --- Statements ---

TEST(CamadaEditar, InsertEUpdateNoAccessGravamALinha) {
  BaseTemporaria t;
  Camada_BaseDados c;
  // A local Access file with one column for each type code used below.
  c.BASE_Definir(t.Criar("ZARVO.MDB", {"CREATE TABLE T (A LONG, B TEXT(20), V CURRENCY, D DATETIME, OK YESNO)"}),
                 testes::kSenhaBase, false);
  c.EDITAR_CampoValor("A", Variant(1), 1);
  c.EDITAR_CampoValor("B", Variant("D'AVILA"), 0);
  c.EDITAR_CampoValor("V", Variant("1.234,56"), 2);
  c.EDITAR_CampoValor("D", Variant("25/12/2020"), 3);
  c.EDITAR_CampoValor("OK", Variant(true), 5);
  // A second argument of true hands a failure to the caller as an exception. With false, the layer
  // shows the failure and records it (see FalhaTratadaPelaCamadaEsvaziaOsPares).
  c.EDITAR_Executar_INSERT("T", true, false);
  // A successful statement empties the pairs, so the UPDATE below starts from an empty list.
  EXPECT_TRUE(c.EditarCampoValor.empty());
  EXPECT_EQ(c.RegistrosAfetados, 1);
  EXPECT_EQ(plataforma::CStr(Ler(c, "SELECT B FROM T")), "D'AVILA");
  // The value sent as 1234.56 reads back through CStr with a comma, as 1234,56.
  EXPECT_EQ(plataforma::CStr(Ler(c, "SELECT V FROM T")), "1234,56");
  // Read as a number, the date gives its day serial: 25/12/2020 is 44190.
  EXPECT_EQ(plataforma::CLng(Ler(c, "SELECT D FROM T")), 44190);
  EXPECT_TRUE(plataforma::CBool(Ler(c, "SELECT OK FROM T")));

  c.EDITAR_CampoValor("B", Variant("NOVO"), 0);
  c.EDITAR_CampoValor("OK", Variant(false), 5);
  // "A = 1" becomes the WHERE clause. Only B and OK are set; A keeps 1.
  c.EDITAR_Executar_UPDATE("T", "A = 1", true, false);
  EXPECT_TRUE(c.EditarCampoValor.empty());
  EXPECT_EQ(plataforma::CStr(Ler(c, "SELECT B FROM T")), "NOVO");
  EXPECT_FALSE(plataforma::CBool(Ler(c, "SELECT OK FROM T")));
}

TEST(CamadaEditar, TextosEnviadosAoSqlServer) {
  BaseTemporaria t;
  testes::ServidorInstalado servidor;
  Camada_BaseDados c;
  // The file links to SQL Server, so statements go to the installed server, which records in
  // enviados each text it receives.
  c.BASE_Definir(t.CriarSqlServer("ODBC.MDB"), testes::kSenhaBase, false);
  c.EDITAR_CampoValor("A", Variant(1), 1);
  c.EDITAR_CampoValor("B", Variant("x"), 0);
  c.EDITAR_Executar_INSERT("T", true, false);
  c.EDITAR_CampoValor("A", Variant(2), 1);
  c.EDITAR_Executar_UPDATE("T", "B = 'x'", true, false);
  ASSERT_EQ(servidor->enviados.size(), 2u);
  // Each text sent to the server starts with SET LANGUAGE 'English' and a CRLF. The INSERT has
  // none of the preview's padding.
  EXPECT_EQ(servidor->enviados[0], " SET LANGUAGE 'English' \r\nINSERT INTO T (A, B) VALUES (1,  'x' )");
  EXPECT_EQ(servidor->enviados[1], " SET LANGUAGE 'English' \r\nUPDATE T SET A = 2 WHERE B = 'x'");
}

TEST(CamadaEditar, UpdateSemCondicaoERecusadoForaDasTabelasDeUmaLinha) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(t.Criar("ZARVO.MDB", {"CREATE TABLE TABELA_MOV (A LONG)", "INSERT INTO TABELA_MOV VALUES (1)",
                                       "CREATE TABLE TABELA_CONFIG (A LONG)", "INSERT INTO TABELA_CONFIG VALUES (1)",
                                       "INSERT INTO TABELA_CONFIG VALUES (2)"}),
                 testes::kSenhaBase, false);
  c.EDITAR_CampoValor("A", Variant(9), 1);
  // The guard matches tabela_mov regardless of letter case and treats a condition of only blanks
  // as no condition, so the UPDATE is refused.
  c.EDITAR_Executar_UPDATE("tabela_mov", "  ", true, false);
  ASSERT_EQ(t.Mensagens().size(), 1u);
  EXPECT_EQ(t.Mensagens()[0].texto, "Erro catastrófico: UPDATE SEM TABELA!\r\nO comando não foi executado!");
  EXPECT_EQ(t.Mensagens()[0].icone, plataforma::Icone::Critico);
  EXPECT_EQ(t.Mensagens()[0].titulo, "ATENÇÃO!");
  // A refused UPDATE keeps its pair, and the table's single row still sums to 1.
  EXPECT_EQ(c.EditarCampoValor.size(), 1u);
  EXPECT_EQ(plataforma::CLng(Ler(c, "SELECT SUM(A) FROM TABELA_MOV")), 1);

  // TABELA_CONFIG may be updated without a condition. Both rows become 9, so 2 rows are affected
  // and the sum is 9 + 9 = 18.
  c.EDITAR_Executar_UPDATE("TABELA_CONFIG", "", true, false);
  EXPECT_EQ(c.RegistrosAfetados, 2);
  EXPECT_EQ(plataforma::CLng(Ler(c, "SELECT SUM(A) FROM TABELA_CONFIG")), 18);
}

TEST(CamadaEditar, FalhaTratadaPelaCamadaEsvaziaOsPares) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(t.Criar("ZARVO.MDB", {"CREATE TABLE T (A LONG)"}), testes::kSenhaBase, false);
  c.EDITAR_CampoValor("NAO_EXISTE", Variant(1), 1);
  // With false, the layer shows one message, sets ErroNumero and empties the pairs.
  c.EDITAR_Executar_INSERT("T", false, false);
  EXPECT_NE(c.ErroNumero, 0);
  EXPECT_EQ(t.Mensagens().size(), 1u);
  EXPECT_TRUE(c.EditarCampoValor.empty());

  // Passed to the caller, the pairs stay for it to look at.
  c.EDITAR_CampoValor("NAO_EXISTE", Variant(1), 1);
  // With true, the layer throws ErroNumerado instead and leaves the pair in place.
  EXPECT_THROW(c.EDITAR_Executar_INSERT("T", true, false), plataforma::ErroNumerado);
  EXPECT_EQ(c.EditarCampoValor.size(), 1u);
}

// --- Copying a row ---

TEST(CamadaEditar, CopiarRegistroEscolheOTipoPeloCampo) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(
      t.Criar("ZARVO.MDB",
              {"CREATE TABLE ORIGEM (CODIGO LONG, NOME TEXT(20), OBS MEMO, V CURRENCY, P DOUBLE, B BYTE, OK YESNO, "
               "D DATETIME, DH DATETIME, VAZIO DATETIME, DATA_INCLUSAO DATETIME)",
               "INSERT INTO ORIGEM VALUES (7, 'D''AVILA', 'linha', 12.5, 0.25, 3, TRUE, #2020-12-25#, "
               "#2020-12-25 14:30:00#, NULL, #2020-01-01#)"}),
      testes::kSenhaBase, false);
  // Opens ORIGEM as the source row for the copy.
  auto rs = c.CONSULTA_Carregar("ORIGEM", true, true);
  // Both lists are delimited by commas on each side. With these lists, DATA_INCLUSAO is left out
  // and CODIGO is copied as 0, while every other field keeps its value.
  ASSERT_TRUE(c.EDITAR_CopiarRegistros(*rs, ",CODIGO,DATA_INCLUSAO,", ",CODIGO,"));
  std::vector<std::pair<std::string, std::string>> pares;
  for (const auto& p : c.EditarCampoValor) pares.emplace_back(p.comCampo, p.comValor);
  // Each value is rendered by its field's type. MEMO becomes text; CURRENCY and DOUBLE take a dot;
  // YESNO becomes TRUE; a midnight DATETIME becomes a date only, one with a time becomes date and
  // time, and an empty one becomes NULL.
  EXPECT_EQ(pares, (std::vector<std::pair<std::string, std::string>>{
                       {"CODIGO", "0"},
                       {"NOME", " 'D''AVILA' "},
                       {"OBS", " 'linha' "},
                       {"V", "12.5"},
                       {"P", "0.25"},
                       {"B", "3"},
                       {"OK", " TRUE "},
                       {"D", " CDBL(CVDATE('25/12/2020')) "},
                       {"DH", " CDBL(CVDATE('25/12/2020 14:30:00')) "},
                       {"VAZIO", "NULL"},
                   }));
  // Closed before BASE_Definir opens another file below.
  rs->Close();

  // Copied into a key table, the row keeps the key it was given.
  c.BASE_Definir(CriarLoja(t, "LOJA.MDB"), testes::kSenhaBase, false);
  // Clears the copied pairs so that only the two below go into TABELA_FLUXO.
  c.EDITAR_Limpar();
  c.EDITAR_CampoValor("CODIGO_FLUXO", Variant(555501), 1);
  c.EDITAR_CampoValor("HISTORICO", Variant("COPIA"), 0);
  // A third argument of true skips the key replacement, so CODIGO_FLUXO keeps 555501 instead of
  // being set from the counter.
  c.EDITAR_Executar_INSERT("TABELA_FLUXO", true, true);
  EXPECT_EQ(plataforma::CLng(Ler(c, "SELECT CODIGO_FLUXO FROM TABELA_FLUXO")), 555501);
}

// --- Keys ---

// A clock fixed at 14:30:05 that moves on as it is read, so that waits still end.
struct RelogioAndando {
  // Number of reads so far. Each read adds one millisecond, 1/86400000 of a day, to the fixed
  // time.
  double passos = 0;
  RelogioAndando(int hora) {
    // 44190 is 25/12/2020. An hora of 14 adds (14*3600 + 1805)/86400 of a day, which is 14:30:05.
    const double base = 44190 + (hora * 3600.0 + 30 * 60 + 5) / 86400.0;
    // The callback captures this, so the object must outlive its installation. The destructor
    // removes the callback by passing nullptr.
    plataforma::FixarRelogio([this, base] {
      passos += 1;
      return plataforma::Data(base + passos / 86400000.0);
    });
  }
  ~RelogioAndando() { plataforma::FixarRelogio(nullptr); }
};

TEST(CamadaEditar, ChaveProvisoriaEAHoraEUmNumeroNegativo) {
  RelogioAndando relogio(14);
  Camada_BaseDados c;
  std::set<std::string> vistas;
  for (int i = 0; i < 50; ++i) {
    const std::string chave = c.Editar_Buscar_CodigoFluxo();
    EXPECT_EQ(chave, c.CodigoFluxoTemp);
    // A provisional key is a minus sign, the time as HHMMSS and three digits: "-143005" plus a
    // number from 1 to 987, ten characters in all.
    ASSERT_EQ(chave.size(), 10u) << chave;
    EXPECT_EQ(chave.substr(0, 7), "-143005");
    const int r = std::stoi(chave.substr(7));
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 987);
    vistas.insert(chave);
  }
  // Over 50 draws, at least two keys must differ, so the last three digits are not fixed.
  EXPECT_GT(vistas.size(), 1u);

  // A second clock replaces the first callback. At 9 h the hour is not zero-padded, which gives
  // "-93005" and nine characters.
  RelogioAndando cedo(9);
  const std::string chave = c.Editar_Buscar_CodigoCredito();
  EXPECT_EQ(chave.substr(0, 6), "-93005");
  EXPECT_EQ(chave.size(), 9u);
  EXPECT_EQ(c.CodigoCreditoTemp, chave);
  // Each table keeps its own provisional key, so drawing a credit key leaves CodigoFluxoTemp as
  // the earlier draws set it.
  EXPECT_EQ(c.CodigoFluxoTemp.substr(0, 7), "-143005");
}

TEST(CamadaEditar, CadaTabelaDeChaveTrocaAChaveProvisoriaPelaFinal) {
  RelogioAndando relogio(14);
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(CriarLoja(t), testes::kSenhaBase, false);
  // MinhaUN comes out as 1, the MINHA_UN that CriarLoja stored, and is the +1 in every final key
  // below.
  ASSERT_EQ(c.MinhaUN, 1);
  for (const TabelaChave& k : kTabelas) {
    // Inserting a row with counter 1233 makes the next counter 1234, so the final key is 1234 *
    // 100 + 1 = 123401.
    c.COMANDO_Executar(std::string("INSERT INTO ") + k.tabela + " (" + k.contador + ", " + k.chave +
                           ") VALUES (1233, 1)",
                       true, false, false);
    const std::string provisoria = (c.*k.buscar)();
    c.EDITAR_CampoValor(k.chave, Variant(provisoria), 1);
    c.EDITAR_CampoValor("HISTORICO", Variant("VENDA"), 0);
    // A third argument of false lets the layer replace the provisional key with the final one
    // after the insert.
    c.EDITAR_Executar_INSERT(k.tabela, false, false);
    EXPECT_EQ(c.ErroNumero, 0) << k.tabela;
    EXPECT_EQ(c.*k.titular, "123401") << k.tabela;
    const std::string linha = std::string(" FROM ") + k.tabela + " WHERE HISTORICO = 'VENDA'";
    EXPECT_EQ(plataforma::CLng(Ler(c, std::string("SELECT ") + k.contador + linha)), 1234) << k.tabela;
    EXPECT_EQ(plataforma::CLng(Ler(c, std::string("SELECT ") + k.chave + linha)), 123401) << k.tabela;
    // The replacement also sets the table's date column, which reads back as day 44190 from the
    // fixed clock.
    EXPECT_EQ(plataforma::CLng(Ler(c, std::string("SELECT ") + k.data + linha)), 44190) << k.tabela;
  }
  // The credit table sets its own date column, not DATA_INCLUSAO.
  EXPECT_FALSE(c.Existe_Campo("TABELA_CREDITOS", "DATA_INCLUSAO"));
}

TEST(CamadaEditar, ChaveFinalForaDoIntervaloEFalhaParaQuemChamou) {
  RelogioAndando relogio(14);
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(CriarLoja(t), testes::kSenhaBase, false);

  // 21474836 still fits: 2147483601.
  c.COMANDO_Executar("INSERT INTO TABELA_FLUXO (CODIGO, CODIGO_FLUXO) VALUES (21474835, 1)", true, false, false);
  // The next counter is 21474836, and 21474836 * 100 + 1 = 2147483601 stays under 2147483647, the
  // largest 32-bit value.
  c.EDITAR_CampoValor("CODIGO_FLUXO", Variant(c.Editar_Buscar_CodigoFluxo()), 1);
  c.EDITAR_Executar_INSERT("TABELA_FLUXO", true, false);
  EXPECT_EQ(c.CodigoFluxoTemp, "2147483601");

  // 21474837 does not: the caller is told, with the layer's switch either way.
  const std::string provisoria = c.Editar_Buscar_CodigoFluxo();
  // This row's counter is 21474837, which gives 2147483701, and that does not fit.
  c.EDITAR_CampoValor("CODIGO_FLUXO", Variant(provisoria), 1);
  try {
    c.EDITAR_Executar_INSERT("TABELA_FLUXO", true, false);
    ADD_FAILURE() << "no failure";
  } catch (const plataforma::ErroNumerado& falha) {
    // The failure carries number 6 and names the key that would not fit.
    EXPECT_EQ(falha.Numero(), 6);
    EXPECT_NE(falha.Descricao().find("2147483701"), std::string::npos) << falha.Descricao();
  }
  // When the replacement fails, the provisional key stays in CodigoFluxoTemp.
  EXPECT_EQ(c.CodigoFluxoTemp, provisoria);

  c.EDITAR_CampoValor("CODIGO_FLUXO", Variant(c.Editar_Buscar_CodigoFluxo()), 1);
  // Handled by the layer, the same overflow on the next row sets ErroNumero to 6 and shows one
  // message naming the method. The earlier thrown failure showed none.
  c.EDITAR_Executar_INSERT("TABELA_FLUXO", false, false);
  EXPECT_EQ(c.ErroNumero, 6);
  ASSERT_EQ(t.Mensagens().size(), 1u);
  EXPECT_NE(t.Mensagens()[0].texto.find("Camada_BaseDados.EDITAR_Executar_INSERT"), std::string::npos);
}

TEST(CamadaEditar, LeituraQueFalhaNaTrocaEFalhaParaQuemChamou) {
  BaseTemporaria t;
  Camada_BaseDados c;
  // A movement table without its counter: the row goes in, the key cannot be replaced.
  c.BASE_Definir(t.Criar("ZARVO.MDB", {"CREATE TABLE TABELA_MOV (CODIGO_CONTADOR LONG)"}), testes::kSenhaBase, false);
  // The insert itself succeeds. The replacement then reads the missing counter and fails, and this
  // reaches the caller as ErroNumerado.
  c.EDITAR_CampoValor("CODIGO_CONTADOR", Variant(c.Editar_Buscar_CodigoMov()), 1);
  EXPECT_THROW(c.EDITAR_Executar_INSERT("TABELA_MOV", true, false), plataforma::ErroNumerado);

  c.EDITAR_CampoValor("CODIGO_CONTADOR", Variant(c.Editar_Buscar_CodigoMov()), 1);
  // With false, the same read failure sets ErroNumero and shows one message.
  c.EDITAR_Executar_INSERT("TABELA_MOV", false, false);
  EXPECT_NE(c.ErroNumero, 0);
  EXPECT_EQ(t.Mensagens().size(), 1u);
}

TEST(CamadaEditar, InsertQueFalhouDesisteDaTrocaComORegistroLimpo) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(CriarLoja(t), testes::kSenhaBase, false);
  const std::string provisoria = c.Editar_Buscar_CodigoFluxo();
  c.EDITAR_CampoValor("CODIGO_FLUXO", Variant(provisoria), 1);
  c.EDITAR_CampoValor("NAO_EXISTE", Variant(1), 1);
  // The unknown field makes the insert fail, so no replacement is tried: one message, ErroNumero
  // reading 0 afterwards, and the provisional key kept.
  c.EDITAR_Executar_INSERT("TABELA_FLUXO", false, false);
  EXPECT_EQ(t.Mensagens().size(), 1u);  // the insert's own message, nothing more
  EXPECT_EQ(c.ErroNumero, 0);
  EXPECT_EQ(c.CodigoFluxoTemp, provisoria);
}

// One station's work: opens the store and inserts its rows. Other stations' writes are
// waited for, never a failure. 0 when every row has its final key.
int InserirComoEstacao(const std::string& caminho, int estacao, int linhas) {
  Camada_BaseDados c;
  // Each station opens the file through its own layer, just as each forked process does in the
  // test below.
  c.BASE_Definir(caminho, testes::kSenhaBase, true);
  for (int i = 0; i < linhas; ++i) {
    // Clears whatever the previous row left.
    c.EDITAR_Limpar();
    c.EDITAR_CampoValor("CODIGO_FLUXO", Variant(c.Editar_Buscar_CodigoFluxo()), 1);
    c.EDITAR_CampoValor("HISTORICO", Variant("P" + std::to_string(estacao)), 0);
    c.EDITAR_Executar_INSERT("TABELA_FLUXO", true, false);
    // A key still starting with '-' is provisional, so this row was not given its final key and
    // the station reports 2.
    if (c.CodigoFluxoTemp.front() == '-') return 2;
  }
  return 0;
}

// Two stations that drew the same provisional key in the same second, both rows in the
// table before either is given its key: each station finds the row its own insert made,
// and each row takes the key of its own counter.
TEST(CamadaEditar, MesmaChaveProvisoriaEmDuasEstacoesCadaUmaComSuaLinha) {
  BaseTemporaria t;
  const std::string caminho = CriarLoja(t);
  Camada_BaseDados a, b;
  a.BASE_Definir(caminho, testes::kSenhaBase, true);
  b.BASE_Definir(caminho, testes::kSenhaBase, true);
  const std::string provisoria = a.Editar_Buscar_CodigoFluxo();
  // B takes A's provisional key, so both rows will hold the same CODIGO_FLUXO value.
  b.CodigoFluxoTemp = provisoria;

  // B's row goes in first and waits for its key while A inserts and replaces.
  b.EDITAR_CampoValor("CODIGO_FLUXO", Variant(provisoria), 1);
  b.EDITAR_CampoValor("HISTORICO", Variant("B"), 0);
  // A third argument of true leaves B's row with the provisional key.
  b.EDITAR_Executar_INSERT("TABELA_FLUXO", true, true);
  a.EDITAR_CampoValor("CODIGO_FLUXO", Variant(provisoria), 1);
  a.EDITAR_CampoValor("HISTORICO", Variant("A"), 0);
  // A's replacement has to pick the row its own insert made, not B's row with the same key.
  a.EDITAR_Executar_INSERT("TABELA_FLUXO", true, false);

  // The counters tell the two rows apart; each final key is counter * 100 + 1.
  const int32_t contadorA = plataforma::CLng(Ler(a, "SELECT CODIGO FROM TABELA_FLUXO WHERE HISTORICO = 'A'"));
  const int32_t contadorB = plataforma::CLng(Ler(a, "SELECT CODIGO FROM TABELA_FLUXO WHERE HISTORICO = 'B'"));
  EXPECT_EQ(a.CodigoFluxoTemp, std::to_string(contadorA * 100 + 1));
  EXPECT_EQ(plataforma::CLng(Ler(a, "SELECT CODIGO_FLUXO FROM TABELA_FLUXO WHERE HISTORICO = 'A'")),
            contadorA * 100 + 1);
  // B's row still holds the provisional key after A's replacement.
  EXPECT_EQ(plataforma::CStr(Ler(a, "SELECT CODIGO_FLUXO FROM TABELA_FLUXO WHERE HISTORICO = 'B'")), provisoria);

  // Replaces B's key on demand, using the counter of B's own row.
  b.Editar_Trocar_CodigoFluxo();
  EXPECT_EQ(b.CodigoFluxoTemp, std::to_string(contadorB * 100 + 1));
  EXPECT_EQ(plataforma::CLng(Ler(a, "SELECT CODIGO_FLUXO FROM TABELA_FLUXO WHERE HISTORICO = 'B'")),
            contadorB * 100 + 1);
}

// Several stations insert into the same table at once: each row ends with the key made
// of its own counter, none keeps a provisional one.
TEST(CamadaEditar, VariosProcessosAoMesmoTempoRecebemCadaUmSuaChave) {
  BaseTemporaria t;
  const std::string caminho = CriarLoja(t);
  // 8 processes of 15 rows each, so 120 rows are expected at the end.
  constexpr int kProcessos = 8;
  constexpr int kLinhas = 15;
  std::vector<pid_t> filhos;
  for (int p = 0; p < kProcessos; ++p) {
    // Each child works on the same file through its own layer.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child never returns into the test runner, whatever happens.
      int status = 3;
      try {
        status = InserirComoEstacao(caminho, p, kLinhas);
      } catch (...) {
      }
      // _exit skips atexit handlers and stdio flushing, so the child does not run the test
      // runner's exit-time work.
      _exit(status);
    }
    filhos.push_back(pid);
  }
  for (pid_t pid : filhos) {
    int status = 0;
    // Waits for every child before reading the table, so all rows are in place.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    // Status 0 means every row of that child got its final key. Status 2 means a provisional key
    // was left, and 3 means an exception.
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  Camada_BaseDados c;
  c.BASE_Definir(caminho, testes::kSenhaBase, true);
  auto rs = c.CONSULTA_Carregar("SELECT CODIGO, CODIGO_FLUXO FROM TABELA_FLUXO", false, true);
  int linhas = 0;
  // Every row must hold its own counter * 100 + 1.
  for (; !rs->Eof(); rs->MoveNext(), ++linhas) {
    const int32_t contador = plataforma::CLng(rs->Fields(0).Value());
    EXPECT_EQ(plataforma::CLng(rs->Fields(1).Value()), contador * 100 + 1);
  }
  // 8 * 15 = 120 rows.
  EXPECT_EQ(linhas, kProcessos * kLinhas);
}

}  // namespace
