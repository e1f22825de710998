// The database layer's reads, key lookups and commands on both engines, and its common
// error policy: the composed message, the busy Retry/Cancel box, the duplicate-key
// answers, the lost server connection, and the engine's error list as text.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/EsperaCurta.h"
#include "camada_base_temporaria.h"
#include "fixtures/NumeroDoErro.h"
#include "db/Camada_BaseDados.h"
#include "db/Camada_BaseDados_Seek.h"
#include "plataforma/Interface.h"
#include "plataforma/Valor.h"

namespace {

using plataforma::Botoes;
using plataforma::Icone;
using testes::BaseTemporaria;
using testes::StatusDeEncerramento;

// Tests the database layer Camada_BaseDados through its public calls and the fields it leaves
// behind. Most tests build a temporary file with BaseTemporaria and open it with BASE_Definir.
// They then call CONSULTA_Carregar, CONSULTA_Seek, COMANDO_Executar, CONSULTA_Refresh or
// Erro_Tratar and check ErroNumero, ErroDescricao, RegistrosAfetados, the boxes the fixture
// records and the pass-through QueryDefs left in the file. TipoBancoDados picks the path: 0 for
// Access, 1 for SQL Server, and any other value makes the calls do nothing. The busy tests hold a
// second connection inside a transaction and answer the recorded box with a queued button.
// kFimDaMensagem is the tail of every composed failure message and comes just before the routine
// name.
const char* const kFimDaMensagem = "\r\n\r\nA movimentação não foi efetuada. Você deve refazer a operação.";

// A local store database with a customer table keyed by (CODIGO, UN) and by NOME.
std::string CriarLoja(BaseTemporaria& t) {
  // Two rows share CODIGO 15, and one of them has a null UN, so an UPDATE on CODIGO 15 touches 2
  // rows. The pair (17, 2) already exists, so inserting it again breaks the unique PrimaryKey. The
  // doubled apostrophe stores a name holding one apostrophe, and the four rows are the count the
  // RecordCount checks expect.
  return t.Criar("ZARVO.MDB",
                 {"CREATE TABLE TABELA_CLIENTE (CODIGO LONG, UN INTEGER, NOME TEXT(50))",
                  "CREATE UNIQUE INDEX PrimaryKey ON TABELA_CLIENTE (CODIGO, UN) WITH PRIMARY",
                  "CREATE INDEX ID_NOME ON TABELA_CLIENTE (NOME)",
                  "INSERT INTO TABELA_CLIENTE VALUES (15, 1, 'JOAO')",
                  "INSERT INTO TABELA_CLIENTE VALUES (15, NULL, 'SEM UNIDADE')",
                  "INSERT INTO TABELA_CLIENTE VALUES (16, 2, 'D''AVILA')",
                  "INSERT INTO TABELA_CLIENTE VALUES (17, 2, 'MARIA')"});
}

// Reads NOME of the current row as text through CStr, so a test can see which row a read or a seek
// left the recordset on.
std::string Nome(motor::Recordset& rs) { return plataforma::CStr(rs.Fields("NOME").Value()); }

// --- Reads on Access ---

TEST(CamadaConsulta, AccessAbreTabelaParaEditarEInstantaneoParaLer) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  camada.BASE_Definir(CriarLoja(t), testes::kSenhaBase, false);

  // With the second argument true, a bare table name opens a Table-type recordset on Access, which
  // the index lookups below need. The third argument false lets the layer handle failures itself.
  auto tabela = camada.CONSULTA_Carregar("TABELA_CLIENTE", true, false);
  ASSERT_NE(tabela, nullptr);
  EXPECT_EQ(tabela->Type(), motor::TipoRecordset::Tabela);
  EXPECT_TRUE(tabela->Updatable());

  // A read-only request on Access gives a Snapshot, and the stored apostrophe comes back as a
  // single character.
  auto leitura = camada.CONSULTA_Carregar("SELECT NOME FROM TABELA_CLIENTE WHERE CODIGO = 16", false, false);
  ASSERT_NE(leitura, nullptr);
  EXPECT_EQ(leitura->Type(), motor::TipoRecordset::Snapshot);
  EXPECT_FALSE(leitura->Updatable());
  EXPECT_EQ(Nome(*leitura), "D'AVILA");
  // On Access the language prefix is empty; on SQL Server it is the SET LANGUAGE text checked
  // further down.
  EXPECT_EQ(camada.Con_Idioma(), "");
  EXPECT_TRUE(t.Mensagens().empty());
  // A read on Access never makes pass-through queries.
  EXPECT_EQ(camada.BancoDados->QueryDefs().Count(), 0u);
}

TEST(CamadaConsulta, FalhaTratadaMostraAMensagemComposta) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  camada.BASE_Definir(CriarLoja(t), testes::kSenhaBase, false);
  // One dummy entry lets the test see that a handled failure empties EditarCampoValor.
  camada.EditarCampoValor.resize(1);

  EXPECT_EQ(camada.CONSULTA_Carregar("SELECT * FROM TABELA_NENHUMA", false, false), nullptr);
  EXPECT_EQ(camada.ErroNumero, 3078);
  EXPECT_TRUE(camada.EditarCampoValor.empty());
  // The composed text is made of the engine number, the engine label in parentheses, the engine's
  // own text with the missing table's name, the common tail and the routine in parentheses. The
  // same text replaces ErroDescricao.
  const std::string esperado = "Ocorreu o erro 3078 na base de dados (Access). " + motor::TextoJet(3078, {"TABELA_NENHUMA"}) +
                               kFimDaMensagem + "\r\n(Camada_BaseDados.CONSULTA_Carregar)";
  ASSERT_EQ(t.Mensagens().size(), 1u);
  EXPECT_EQ(t.Mensagens()[0].texto, esperado);
  EXPECT_EQ(t.Mensagens()[0].icone, Icone::Critico);
  EXPECT_EQ(t.Mensagens()[0].botoes, Botoes::OK);
  EXPECT_EQ(t.Mensagens()[0].titulo, plataforma::kTituloAplicacao);
  EXPECT_EQ(camada.ErroDescricao, esperado);
}

// Whatever text arrives as SQL, the layer's own handling ends in one message with a Jet
// number; nothing is run half-way and the program goes on.
TEST(CamadaConsulta, TextoQueNaoEhSqlValidoDaUmaMensagemComNumeroDoMotor) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  camada.BASE_Definir(CriarLoja(t), testes::kSenhaBase, false);
  // Covers an empty text, a misspelled keyword, a cut-off statement, an unclosed quote, bytes that
  // are not valid text and two statements in one. It also covers 20000 nested parentheses and a
  // two-million-character literal.
  const std::string casos[] = {
      "",
      "SELEC * FROM TABELA_CLIENTE",
      "SELECT * FROM",
      "SELECT * FROM TABELA_CLIENTE WHERE NOME = 'sem fim",
      "SELECT * FROM TABELA_CLIENTE WHERE NOME = \xFF\xFE\xC3",
      "SELECT * FROM TABELA_CLIENTE; DELETE FROM TABELA_CLIENTE",
      "DELETE FROM TABELA_CLIENTE WHERE CODIGO = (" + std::string(20000, '(') + "1" + std::string(20000, ')'),
      "UPDATE TABELA_CLIENTE SET NOME = '" + std::string(2'000'000, 'X') + "' WHERE CODIGO = 15 AND",
  };
  // Each case adds two boxes, one from the read and one from the command, so the expected count
  // grows by two per turn.
  std::size_t mensagens = 0;
  for (const std::string& sql : casos) {
    // Only the first 60 characters go into failure output, because some cases are millions of
    // characters long.
    const std::string inicio = sql.substr(0, 60);
    EXPECT_EQ(camada.CONSULTA_Carregar(sql, false, false), nullptr) << inicio;
    EXPECT_GE(camada.ErroNumero, 3000) << inicio;
    EXPECT_LT(camada.ErroNumero, 4000) << inicio;
    // Runs the same text as a command with the layer handling the failure, so the number must
    // again fall in the 3000 to 3999 range.
    camada.COMANDO_Executar(sql, false, false, false);
    EXPECT_GE(camada.ErroNumero, 3000) << inicio;
    EXPECT_LT(camada.ErroNumero, 4000) << inicio;
    mensagens += 2;
    ASSERT_EQ(t.Mensagens().size(), mensagens) << inicio;
    EXPECT_EQ(t.Mensagens().back().icone, Icone::Critico);
  }
  // Four rows still there shows that the case with a second DELETE statement removed nothing.
  auto todos = camada.CONSULTA_Carregar("SELECT * FROM TABELA_CLIENTE", false, true);
  // A fresh recordset counts only the rows visited so far, so MoveLast is needed before
  // RecordCount gives all four.
  todos->MoveLast();
  EXPECT_EQ(todos->RecordCount(), 4);
}

TEST(CamadaConsulta, ComTratamentoDoChamadorAFalhaPassaEORegistroFicaLimpo) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  camada.BASE_Definir(CriarLoja(t), testes::kSenhaBase, false);
  // The preset 5 shows that a caller-handled failure clears the record to 0 and does not fill it
  // in.
  camada.ErroNumero = 5;
  // NumeroDoErro runs the call and yields the number of the ErroNumerado it throws; with the third
  // argument true the failure reaches the caller instead of a box.
  ASSERT_EQ(testes::NumeroDoErro([&] { camada.CONSULTA_Carregar("SELECT * FROM TABELA_NENHUMA", false, true); }),
            3078);
  EXPECT_EQ(camada.ErroNumero, 0);
  // With the second argument true, COMANDO_Executar throws to the caller as well.
  EXPECT_THROW(camada.COMANDO_Executar("DELETE FROM TABELA_NENHUMA", true, false, false), plataforma::ErroNumerado);
  std::unique_ptr<motor::Recordset> rs;
  // With the last argument true, a failed lookup also throws, here with an empty table name and a
  // null recordset.
  EXPECT_THROW(camada.CONSULTA_Seek(rs, "", "PrimaryKey", "", "15|1", "", true), plataforma::ErroNumerado);
  // No box at all, because every failure above was left to the caller.
  EXPECT_TRUE(t.Mensagens().empty());
}

TEST(CamadaConsulta, SemBaseAbertaNadaAconteceENadaFalha) {
  BaseTemporaria t;
  // Runs without BASE_Definir on both engines: each call returns before touching the record, so
  // the preset 42 and 9 survive.
  for (int tipo : {0, 1}) {
    Camada_BaseDados camada;
    camada.TipoBancoDados = tipo;
    camada.RegistrosAfetados = 42;
    camada.ErroNumero = 9;
    std::unique_ptr<motor::Recordset> rs;
    EXPECT_EQ(camada.CONSULTA_Carregar("TABELA_CLIENTE", false, false), nullptr);
    EXPECT_FALSE(camada.CONSULTA_Seek(rs, "TABELA_CLIENTE", "PrimaryKey", "CODIGO", "15", "0", false));
    camada.COMANDO_Executar("DELETE FROM TABELA_CLIENTE", false, false, true);
    EXPECT_EQ(camada.RegistrosAfetados, 42);
    EXPECT_EQ(camada.ErroNumero, 9);  // not even cleared
  }
  EXPECT_TRUE(t.Mensagens().empty());
}

TEST(CamadaConsulta, MotorDesconhecidoNaoFazNada) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  camada.BASE_Definir(CriarLoja(t), testes::kSenhaBase, false);
  // Type 2 after a real open: the read returns null, the lookup returns false and the command runs
  // nothing.
  camada.TipoBancoDados = 2;
  std::unique_ptr<motor::Recordset> rs;
  EXPECT_EQ(camada.CONSULTA_Carregar("TABELA_CLIENTE", false, false), nullptr);
  EXPECT_FALSE(camada.CONSULTA_Seek(rs, "TABELA_CLIENTE", "PrimaryKey", "CODIGO", "15", "0", false));
  camada.COMANDO_Executar("DELETE FROM TABELA_CLIENTE", false, false, false);
  EXPECT_EQ(camada.RegistrosAfetados, 0);
  EXPECT_EQ(camada.Con_Idioma(), "");
  // Back on Access, four rows prove the DELETE sent under type 2 never reached the file.
  camada.TipoBancoDados = 0;
  auto todos = camada.CONSULTA_Carregar("SELECT * FROM TABELA_CLIENTE", false, true);
  todos->MoveLast();
  EXPECT_EQ(todos->RecordCount(), 4);
}

TEST(CamadaConsulta, RefreshContaTodasAsLinhasSomenteQuandoPedidoParaOMotor) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  camada.BASE_Definir(CriarLoja(t), testes::kSenhaBase, false);
  struct Caso {
    int tipo;
    bool noAccess, noSqlServer;
    long contagem;
  };
  // Each case gives the engine type, the two flags and the count expected after Refresh. The flag
  // for the current engine (noAccess for 0, noSqlServer for 1) makes Refresh count every row (4).
  // The other flag leaves the count at 1, and type 2 never counts.
  const Caso casos[] = {{0, true, false, 4}, {0, false, true, 1}, {1, false, true, 4}, {1, true, false, 1}, {2, true, true, 1}};
  for (const Caso& c : casos) {
    // The load must run on the Access path, since type 2 returns null and type 1 would go through
    // the server, so the type is set only after loading.
    camada.TipoBancoDados = 0;
    auto rs = camada.CONSULTA_Carregar("SELECT * FROM TABELA_CLIENTE ORDER BY CODIGO, NOME", false, true);
    // Before any move only the first row has been visited, so the count starts at 1.
    ASSERT_EQ(rs->RecordCount(), 1);
    camada.TipoBancoDados = c.tipo;
    camada.CONSULTA_Refresh(*rs, c.noAccess, c.noSqlServer);
    EXPECT_EQ(rs->RecordCount(), c.contagem) << c.tipo << c.noAccess << c.noSqlServer;
    EXPECT_EQ(Nome(*rs), "JOAO");  // still on the first row
  }
  camada.TipoBancoDados = 0;
  auto vazio = camada.CONSULTA_Carregar("SELECT * FROM TABELA_CLIENTE WHERE CODIGO = 0", false, true);
  // On an empty result, Refresh with both flags still reports 0 and does not fail.
  camada.CONSULTA_Refresh(*vazio, true, true);
  EXPECT_EQ(vazio->RecordCount(), 0);
}

// --- Key lookups ---

struct CasoSeek {
  const char* nome;
  const char* indice;
  // Field names of the key, separated by "|", in the same order as the values.
  const char* campos;
  const char* valores;
  // One flag per value: "1" quotes the value as text and "0" puts it in unquoted.
  const char* formatos;
  // The value CONSULTA_Seek should return, true when no row matches the key.
  bool semResultado;
  const char* nomeAchado;
};
void PrintTo(const CasoSeek& c, std::ostream* os) { *os << c.nome; }


// The cases check a key with a null part, a text holding an apostrophe, a search in another letter
// case and a key that is not there. In the last case the apostrophe stays part of the compared
// text, so no row matches.
const CasoSeek kCasosSeek[] = {
    {"ChaveComposta", "PrimaryKey", "CODIGO|UN", "15|1", "0|0", false, "JOAO"},
    {"ParteNula", "PrimaryKey", "CODIGO|UN", "15|null", "0|0", false, "SEM UNIDADE"},
    {"TextoComApostrofo", "ID_NOME", "NOME", "D'AVILA", "1", false, "D'AVILA"},
    {"TextoSemCaixa", "ID_NOME", "NOME", "maria", "1", false, "MARIA"},
    {"Inexistente", "PrimaryKey", "CODIGO|UN", "99|1", "0|0", true, ""},
    {"ApostrofoNaoMudaAInstrucao", "ID_NOME", "NOME", "X' OR NOME <> 'X", "1", true, ""},
};

// Each test runs with engine type 0 or 1 paired with one lookup case.
class CamadaSeek : public ::testing::TestWithParam<std::tuple<int, CasoSeek>> {};

// The same lookups on both paths: on Access by the index of a table recordset, on SQL
// Server by the SELECT that the layer builds, run here through Jet over local tables.
TEST_P(CamadaSeek, AchaALinhaPelaChave) {
  BaseTemporaria t;
  const auto& [tipo, caso] = GetParam();
  Camada_BaseDados camada;
  camada.BASE_Definir(CriarLoja(t), testes::kSenhaBase, false);
  camada.TipoBancoDados = tipo;
  std::unique_ptr<motor::Recordset> rs;
  // On Access the lookup works on an open table recordset and its index, so one is loaded editable
  // first. On SQL Server rs stays null and the lookup fills it.
  if (tipo == 0) rs = camada.CONSULTA_Carregar("TABELA_CLIENTE", true, false);

  const bool semResultado =
      camada.CONSULTA_Seek(rs, "TABELA_CLIENTE", caso.indice, caso.campos, caso.valores, caso.formatos, false);
  // The first box's text is streamed only when the check fails, that is, when the list is not
  // empty.
  EXPECT_TRUE(t.Mensagens().empty()) << t.Mensagens()[0].texto;
  EXPECT_EQ(semResultado, caso.semResultado);
  ASSERT_NE(rs, nullptr);
  if (!caso.semResultado) {
    EXPECT_EQ(Nome(*rs), caso.nomeAchado);
    // Both paths leave a recordset the caller can edit.
    EXPECT_TRUE(rs->Updatable());
  }
  // The SQL Server path opens a Dynaset from the SELECT it builds, and it does so without making a
  // pass-through query.
  if (tipo == 1) {
    EXPECT_EQ(rs->Type(), motor::TipoRecordset::Dynaset);
    EXPECT_EQ(camada.BancoDados->QueryDefs().Count(), 0u);
  }
}

// Names each instance "Access_" or "SqlServer_" followed by the case name.
INSTANTIATE_TEST_SUITE_P(Casos, CamadaSeek, ::testing::Combine(::testing::Values(0, 1), ::testing::ValuesIn(kCasosSeek)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == 0 ? "Access_" : "SqlServer_") +
                                  std::get<1>(info.param).nome;
                         });

// The traced rules: items are joined with " AND "; a NULL value in any letter case becomes "IS
// NULL" whatever its format; field names are trimmed; text values are quoted with their
// apostrophes doubled; an empty text item becomes ''; unquoted TRUE and #...# date literals pass
// as written.
TEST(CamadaSeek, InstrucaoDoSqlServer) {
  struct Caso {
    const char* campos;
    const char* valores;
    const char* formatos;
    const char* instrucao;
  };
  const Caso casos[] = {
      {"CODIGO|UN", "15|NULL", "0|1", "SELECT * FROM TABELA_X WHERE CODIGO = 15 AND  UN IS  NULL "},
      {"CODIGO| UN ", "15|Null", "0|1", "SELECT * FROM TABELA_X WHERE CODIGO = 15 AND  UN IS  NULL "},
      {"NOME", "D'AVILA", "1", "SELECT * FROM TABELA_X WHERE NOME = 'D''AVILA'"},
      {"NOME|CODIGO", "'; DROP TABLE T; --|-2.5", "1|0",
       "SELECT * FROM TABELA_X WHERE NOME = '''; DROP TABLE T; --' AND CODIGO = -2.5"},
      // An empty item among others is an empty text.
      {"NOME|UN", "|2", "1|0", "SELECT * FROM TABELA_X WHERE NOME = '' AND UN = 2"},
      // Jet literals that need no apostrophes.
      {"ATIVO|DATA", "TRUE|#12/31/2024 10:30 PM#", "0|0",
       "SELECT * FROM TABELA_X WHERE ATIVO = TRUE AND DATA = #12/31/2024 10:30 PM#"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(camada_bd::SelecaoSeekSqlServer("TABELA_X", c.campos, c.valores, c.formatos), c.instrucao) << c.valores;
}

TEST(CamadaSeek, ValoresQueNaoCabemNaInstrucaoFalhamComNumero) {
  struct Caso {
    const char* campos;
    const char* valores;
    const char* formatos;
    long numero;
  };
  // An unquoted value must be one literal, or it fails with 3464. An empty value list fails with
  // 3001, and more values than fields or formats fails with 9.
  const Caso casos[] = {
      {"CODIGO", "1 OR 1=1", "0", 3464},  // unquoted values must be literals
      {"ATIVO", "TRUE OR 1=1", "0", 3464},
      {"DATA", "#1/1/2000# OR #1/1/2000#=#1/1/2000#", "0", 3464},
      {"NOME", "D'AVILA", "0", 3464},
      {"CODIGO", "", "0", 3001},  // no key part at all
      {"NOME", "", "1", 3001},
      {"CODIGO", "15|2", "0|0", 9},  // fewer fields than values
      {"CODIGO|UN", "15|2", "0", 9},  // fewer formats than values
  };
  for (const Caso& c : casos) {
    // An earlier entry is placed in the engine's list so the test can tell whether the failure
    // appends its own entry last.
    motor::Errors().Definir({{3078, "uma falha anterior"}});
    try {
      camada_bd::SelecaoSeekSqlServer("TABELA_X", c.campos, c.valores, c.formatos);
      ADD_FAILURE() << c.valores;
    } catch (const plataforma::ErroNumerado& e) {
      EXPECT_EQ(e.Numero(), c.numero) << c.valores;
      // The error list tells this failure, not an earlier one.
      if (c.numero > 3000) {
        ASSERT_GT(motor::Errors().Count(), 0u);
        EXPECT_EQ(motor::Errors()[motor::Errors().Count() - 1].Number, c.numero) << c.valores;
      }
    }
  }
  // The Access key accepts one to five parts: an empty text or six parts fail with 3001.
  for (const char* valores : {"", "1|2|3|4|5|6"})
    EXPECT_EQ(testes::NumeroDoErro([&] { camada_bd::ChaveSeekAccess(valores); }), 3001) << valores;
  EXPECT_EQ(camada_bd::ChaveSeekAccess("1|2|3|4|NULL").size(), 5u);
  // The word NULL in a key part becomes a Null value rather than text.
  EXPECT_TRUE(camada_bd::ChaveSeekAccess("1|2|3|4|NULL")[4].IsNull());
}

TEST(CamadaSeek, FalhaTratadaRespondeFalsoComOErroNoRegistro) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  camada.BASE_Definir(CriarLoja(t), testes::kSenhaBase, false);
  auto rs = camada.CONSULTA_Carregar("TABELA_CLIENTE", true, false);
  // A missing index name on the Access path gives 3015, and the box ends with the common tail and
  // this routine's name.
  EXPECT_FALSE(camada.CONSULTA_Seek(rs, "", "ID_NENHUM", "", "15", "", false));
  EXPECT_EQ(camada.ErroNumero, 3015);
  ASSERT_EQ(t.Mensagens().size(), 1u);
  EXPECT_NE(t.Mensagens()[0].texto.find(std::string(kFimDaMensagem) + "\r\n(Camada_BaseDados.CONSULTA_Seek)"),
            std::string::npos);

  // The same recordset is then looked up on the SQL Server path, where a value that is not a
  // single literal fails with 3464 and a second box.
  camada.TipoBancoDados = 1;
  EXPECT_FALSE(camada.CONSULTA_Seek(rs, "TABELA_CLIENTE", "", "CODIGO", "15 OR 1=1", "0", false));
  EXPECT_EQ(camada.ErroNumero, 3464);
  EXPECT_EQ(t.Mensagens().size(), 2u);
}

// --- Commands ---

TEST(CamadaComando, AccessExecutaEContaAsLinhas) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  camada.BASE_Definir(CriarLoja(t), testes::kSenhaBase, false);
  // The two rows with CODIGO 15 are counted, and the last argument true adds the language prefix,
  // which is empty on Access.
  camada.COMANDO_Executar("UPDATE TABELA_CLIENTE SET NOME = 'X' WHERE CODIGO = 15", false, false, true);
  EXPECT_EQ(camada.RegistrosAfetados, 2);
  EXPECT_EQ(camada.ErroNumero, 0);
  // A failed command leaves 0, not the count of the last one.
  camada.COMANDO_Executar("INSERT INTO TABELA_CLIENTE VALUES (17, 2, 'OUTRA')", false, false, false);
  EXPECT_EQ(camada.RegistrosAfetados, 0);
  EXPECT_EQ(camada.ErroNumero, 3022);
  ASSERT_EQ(t.Mensagens().size(), 1u);
  // The engine text for 3022 takes no argument, unlike the 3078 case, which names the table.
  EXPECT_EQ(t.Mensagens()[0].texto, "Ocorreu o erro 3022 na base de dados (Access). " + motor::TextoJet(3022) +
                                        kFimDaMensagem + "\r\n(Camada_BaseDados.COMANDO_Executar)");
  EXPECT_EQ(camada.BancoDados->QueryDefs().Count(), 0u);
}

// Another program holds a write transaction on the same file.
class BloqueioExterno {
 public:
  // IMMEDIATE keeps others from writing; EXCLUSIVE from reading too.
  explicit BloqueioExterno(const std::string& caminho, const char* inicio = "BEGIN IMMEDIATE")
      : conexao_(caminho) {
    // The transaction starts here and ends with the ROLLBACK in the destructor, so the lock lasts
    // exactly as long as this object.
    EXPECT_EQ(conexao_.Executar(inicio), SQLITE_OK);
  }
  ~BloqueioExterno() { conexao_.Executar("ROLLBACK"); }

 private:
  testes::OutraConexao conexao_;
};

// The box comes once the wait for the other station is over: a short one here.
class CamadaOcupada : public ::testing::TestWithParam<int> {
 protected:
  const testes::EsperaCurta espera_;
};

TEST_P(CamadaOcupada, ComandoMostraRepetirCancelarUmaVezENaoRepete) {
  BaseTemporaria t;
  const std::string caminho = CriarLoja(t);
  Camada_BaseDados camada;
  camada.BASE_Definir(caminho, testes::kSenhaBase, false);
  // Queues the button the recorded box will answer with.
  t.Registro().respostas = {GetParam()};
  {
    // The lock lives only in this block, so the check after it reads the file freely.
    BloqueioExterno bloqueio(caminho);
    camada.COMANDO_Executar("UPDATE TABELA_CLIENTE SET NOME = 'MUDOU' WHERE CODIGO = 17", false, false, false);
  }
  // The busy number stays after the box, whether Retry or Cancel was chosen, and no row was
  // changed. The value of 17 is still the old name, so the command did not run again.
  EXPECT_EQ(camada.ErroNumero, 3218);
  EXPECT_EQ(camada.RegistrosAfetados, 0);
  ASSERT_EQ(t.Mensagens().size(), 1u);
  EXPECT_EQ(t.Mensagens()[0].texto, "A movimentação não pode ser efetuada pois a base de dados está ocupada!");
  EXPECT_EQ(t.Mensagens()[0].icone, Icone::Exclamacao);
  EXPECT_EQ(t.Mensagens()[0].botoes, Botoes::RepetirCancelar);
  EXPECT_EQ(t.Mensagens()[0].titulo, plataforma::kTituloAplicacao);
  auto rs = camada.CONSULTA_Carregar("SELECT NOME FROM TABELA_CLIENTE WHERE CODIGO = 17", false, false);
  EXPECT_EQ(Nome(*rs), "MARIA");
}

TEST_P(CamadaOcupada, ChamadorQueTrataRecebeOBotaoEscolhido) {
  BaseTemporaria t;
  const std::string caminho = CriarLoja(t);
  Camada_BaseDados camada;
  camada.BASE_Definir(caminho, testes::kSenhaBase, false);
  t.Registro().respostas = {GetParam()};
  // Stays 0 unless Erro_Tratar returns, so the check below shows the value came from the box.
  int16_t resposta = 0;
  {
    BloqueioExterno bloqueio(caminho);
    try {
      camada.COMANDO_Executar("DELETE FROM TABELA_CLIENTE", true, false, false);
      FAIL();
    } catch (const plataforma::ErroNumerado& e) {
      // Erro_Carregar fills the record from the thrown error, which Erro_Tratar then reads.
      camada.Erro_Carregar(e);
      // Whatever the caller asks to show, the busy box is shown.
      resposta = camada.Erro_Tratar(false, "Chamador", "", false, false);
    }
  }
  EXPECT_EQ(resposta, GetParam());
  EXPECT_EQ(t.Mensagens().size(), 1u);
}

TEST_P(CamadaOcupada, LeituraDeBaseBloqueadaParaLeituraMostraRepetirCancelar) {
  BaseTemporaria t;
  const std::string caminho = CriarLoja(t);
  Camada_BaseDados camada;
  camada.BASE_Definir(caminho, testes::kSenhaBase, false);
  t.Registro().respostas = {GetParam()};
  {
    // EXCLUSIVE blocks reads as well, so even a plain read fails into the busy box.
    BloqueioExterno bloqueio(caminho, "BEGIN EXCLUSIVE");
    EXPECT_EQ(camada.CONSULTA_Carregar("SELECT * FROM TABELA_CLIENTE", false, false), nullptr);
  }
  ASSERT_EQ(t.Mensagens().size(), 1u);
  EXPECT_EQ(t.Mensagens()[0].botoes, Botoes::RepetirCancelar);
  // Once the lock block ends, the same read succeeds.
  EXPECT_NE(camada.CONSULTA_Carregar("SELECT * FROM TABELA_CLIENTE", false, false), nullptr);
}

// Every busy test runs once answering Retry and once answering Cancel.
INSTANTIATE_TEST_SUITE_P(Botoes, CamadaOcupada, ::testing::Values(plataforma::vbRetry, plataforma::vbCancel));

// --- SQL Server: the pass-through objects and statements left in the file ---

TEST(CamadaSqlServer, LeituraPassaPelaConsultaPadraoComOPrefixoDeIdioma) {
  BaseTemporaria t;
  // The file holds links to a server that cannot be reached, so every read sent through ODBC
  // fails.
  const std::string caminho = t.CriarSqlServer("ZARVO.MDB");
  Camada_BaseDados camada;
  camada.BASE_Definir(caminho, testes::kSenhaBase, false);
  ASSERT_EQ(camada.TipoBancoDados, 1);
  EXPECT_EQ(camada.Con_Idioma(), " SET LANGUAGE 'English' ");

  struct Caso {
    const char* pedido;
    const char* enviado;
  };
  // A bare table name in either letter case is sent as "SELECT * FROM" plus the name, and a SELECT
  // is sent unchanged. The single word TABELA is also sent unchanged.
  const Caso casos[] = {
      {"TABELA_CONFIG", "SELECT * FROM TABELA_CONFIG"},
      {"tabela_mov", "SELECT * FROM tabela_mov"},
      {"SELECT * FROM TABELA_MOV", "SELECT * FROM TABELA_MOV"},
      {"TABELA", "TABELA"},
  };
  std::size_t mensagens = 0;
  for (const Caso& c : casos) {
    EXPECT_EQ(camada.CONSULTA_Carregar(c.pedido, false, false), nullptr);
    // One message per read: the server is out of reach; the query made by the first read
    // is reused by the next ones without a word.
    ASSERT_EQ(t.Mensagens().size(), ++mensagens);
    const std::string& texto = t.Mensagens().back().texto;
    // rfind at position 0 checks that the text starts with the number and the SQL Server label.
    EXPECT_EQ(texto.rfind("Ocorreu o erro " + std::to_string(camada.ErroNumero) + " na base de dados (SQL Server). ", 0), 0u)
        << texto;
    EXPECT_NE(texto.find("\r\n(Camada_BaseDados.CONSULTA_Carregar)"), std::string::npos);
    // The connect text of the link must never appear in the message.
    EXPECT_EQ(texto.find("segredo-odbc"), std::string::npos) << texto;
    // The engine's ODBC failure: its reason, naming the query that could not be sent,
    // comes first in the list, and the general failure second, which is the entry that
    // the record keeps when the list has more than one.
    EXPECT_EQ(camada.ErroNumero, 3146);
    ASSERT_EQ(motor::Errors().Count(), 2u);
    EXPECT_NE(motor::Errors()[0].Description.find("'ConsultaPadrao'"), std::string::npos);
    EXPECT_NE(camada.Func_Get_Erros().find("'ConsultaPadrao'"), std::string::npos);
    EXPECT_NE(texto.find(" " + motor::TextoJet(3146) + kFimDaMensagem), std::string::npos) << texto;

    // The reused query holds the prefix, a line break and the statement sent, and it keeps the
    // link's connect text, a 270-second timeout and the returns-records flag.
    const motor::QueryDef padrao = camada.BancoDados->QueryDefs("ConsultaPadrao");
    EXPECT_EQ(padrao.SQL(), std::string(" SET LANGUAGE 'English' \r\n") + c.enviado);
    EXPECT_EQ(padrao.Connect(), testes::kVinculoOdbc);
    EXPECT_EQ(padrao.ODBCTimeout(), 270);
    EXPECT_TRUE(padrao.ReturnsRecords());
  }
  EXPECT_EQ(camada.cConsultaPadrao, "ConsultaPadrao");
  EXPECT_EQ(camada.cConsultaExecutar, "ConsultaExecutar");
  // Only ConsultaPadrao exists, so the query is created once and reused by the later reads.
  EXPECT_EQ(camada.BancoDados->QueryDefs().Count(), 1u);
  // With the third argument true, the same failure is thrown to the caller instead of shown.
  EXPECT_THROW(camada.CONSULTA_Carregar("TABELA_CONFIG", false, true), plataforma::ErroNumerado);
}

TEST(CamadaSqlServer, LeituraParaEditarVaiPeloJetSemPrefixo) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  camada.BASE_Definir(t.CriarSqlServer("ZARVO.MDB"), testes::kSenhaBase, false);
  // A local table asked for editing opens as a Jet Dynaset, with no prefix and no pass-through
  // query.
  auto rs = camada.CONSULTA_Carregar("TABELA_MOV", true, false);
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(rs->Type(), motor::TipoRecordset::Dynaset);
  EXPECT_TRUE(rs->Updatable());
  EXPECT_EQ(plataforma::CStr(rs->Fields("DESCRICAO").Value()), "PRIMEIRO");
  EXPECT_EQ(camada.BancoDados->QueryDefs().Count(), 0u);
  EXPECT_TRUE(t.Mensagens().empty());

  // The linked table itself is read through Jet over its link, which needs the server:
  // the failure names the link, and no pass-through query is made on the way.
  for (const char* pedido : {"TABELA_CONFIG", "SELECT * FROM TABELA_CONFIG"}) {
    try {
      camada.CONSULTA_Carregar(pedido, true, true);
      ADD_FAILURE() << pedido;
    } catch (const plataforma::ErroNumerado& e) {
      EXPECT_EQ(e.Numero(), 3146);
      ASSERT_GT(motor::Errors().Count(), 0u);
      EXPECT_NE(motor::Errors()[0].Description.find("'TABELA_CONFIG'"), std::string::npos);
    }
  }
  EXPECT_EQ(camada.BancoDados->QueryDefs().Count(), 0u);
}

TEST(CamadaSqlServer, ComandoPassaPelaConsultaExecutarComOuSemIdioma) {
  BaseTemporaria t;
  const std::string caminho = t.CriarSqlServer("ZARVO.MDB");
  Camada_BaseDados camada;
  camada.BASE_Definir(caminho, testes::kSenhaBase, false);
  struct Caso {
    bool idioma;
    const char* enviado;
  };
  // With the last argument true, the command text gets the language prefix and a line break; with
  // false it is sent bare.
  const Caso casos[] = {{true, " SET LANGUAGE 'English' \r\nUPDATE TABELA_CONFIG SET SENHA = 'x'"},
                        {false, "UPDATE TABELA_CONFIG SET SENHA = 'x'"}};
  for (const Caso& c : casos) {
    // The preset 8 shows that a failed command resets the count to 0.
    camada.RegistrosAfetados = 8;
    EXPECT_EQ(testes::NumeroDoErro([&] {
                camada.COMANDO_Executar("UPDATE TABELA_CONFIG SET SENHA = 'x'", true, false, c.idioma);
              }),
              3146)
        << "no server: the command must fail";
    EXPECT_EQ(camada.RegistrosAfetados, 0);
    const motor::QueryDef executar = camada.BancoDados->QueryDefs("ConsultaExecutar");
    EXPECT_EQ(executar.SQL(), c.enviado);
    EXPECT_EQ(executar.Connect(), testes::kVinculoOdbc);
    EXPECT_EQ(executar.ODBCTimeout(), 270);
    // ConsultaExecutar is marked as returning no records, unlike the query used for reads.
    EXPECT_FALSE(executar.ReturnsRecords());
  }
  // Commands never create the reading query, so looking it up throws.
  EXPECT_THROW(camada.BancoDados->QueryDefs("ConsultaPadrao"), plataforma::ErroNumerado);
  EXPECT_TRUE(t.Mensagens().empty());

  // Handled here: one message, with the server's detail chosen from the engine's list.
  camada.COMANDO_Executar("DELETE FROM TABELA_CONFIG", false, false, true);
  ASSERT_EQ(t.Mensagens().size(), 1u);
  const motor::ColecaoErros& lista = motor::Errors();
  ASSERT_GT(lista.Count(), 0u);
  // The record keeps the second entry of the engine's list when there is more than one, otherwise
  // the first.
  EXPECT_EQ(camada.ErroNumero, lista[lista.Count() > 1 ? 1 : 0].Number);
  EXPECT_EQ(t.Mensagens()[0].texto.rfind("Ocorreu o erro " + std::to_string(camada.ErroNumero) +
                                             " na base de dados (SQL Server). ", 0),
            0u);
  EXPECT_NE(t.Mensagens()[0].texto.find("\r\n(Camada_BaseDados.COMANDO_Executar)"), std::string::npos);
  EXPECT_EQ(t.Mensagens()[0].texto.find("segredo-odbc"), std::string::npos);
}

TEST(CamadaSqlServer, ComandoComoAccessVaiPeloJet) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  camada.BASE_Definir(t.CriarSqlServer("ZARVO.MDB"), testes::kSenhaBase, false);
  // The third argument true sends the command through Jet even on SQL Server, so the local table
  // is updated without the server.
  camada.COMANDO_Executar("UPDATE TABELA_MOV SET DESCRICAO = 'SEGUNDO'", false, true, true);
  EXPECT_EQ(camada.RegistrosAfetados, 1);
  EXPECT_TRUE(t.Mensagens().empty());
  EXPECT_EQ(camada.BancoDados->QueryDefs().Count(), 0u);
}

TEST(CamadaSqlServer, ConsultaJaExistenteEhReaproveitadaSemTocarNaConexao) {
  BaseTemporaria t;
  const std::string caminho = t.CriarSqlServer("ZARVO.MDB");
  {
    // The file is opened and closed in this block so that the layer opens it afterwards with the
    // old query already in place.
    auto base = motor::OpenDatabase(caminho);
    motor::QueryDef antiga = base->CreateQueryDef("ConsultaExecutar", "SELECT 1");
    antiga.Connect("ODBC;DSN=ANTIGA");
  }
  Camada_BaseDados camada;
  camada.BASE_Definir(caminho, testes::kSenhaBase, false);
  // The argument true handles ConsultaExecutar and false handles ConsultaPadrao; an existing query
  // keeps its own SQL and connect text.
  camada.CONSULTA_CriarConsultaPassagem(true);
  camada.CONSULTA_CriarConsultaPassagem(false);
  EXPECT_TRUE(t.Mensagens().empty());
  EXPECT_EQ(camada.BancoDados->QueryDefs("ConsultaExecutar").Connect(), "ODBC;DSN=ANTIGA");
  EXPECT_EQ(camada.BancoDados->QueryDefs("ConsultaExecutar").SQL(), "SELECT 1");
  const motor::QueryDef padrao = camada.BancoDados->QueryDefs("ConsultaPadrao");
  // A new ConsultaPadrao starts with this SELECT and takes its connect text from the link.
  EXPECT_EQ(padrao.SQL(), "SELECT VERSAO FROM TABELA_CONFIG");
  EXPECT_EQ(padrao.Connect(), testes::kVinculoOdbc);
}

TEST(CamadaSqlServer, SemTabelaConfigACriacaoFalhaComMensagemENadaFica) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  camada.BASE_Definir(CriarLoja(t), testes::kSenhaBase, false);
  // An Access store forced onto the SQL Server path has no TABELA_CONFIG, so the creation fails
  // with one box and leaves no query behind.
  camada.TipoBancoDados = 1;
  camada.CONSULTA_CriarConsultaPassagem(false);
  ASSERT_EQ(t.Mensagens().size(), 1u);
  EXPECT_NE(t.Mensagens()[0].texto.find("\r\n(Camada_BaseDados.CONSULTA_CriarConsultaPassagem)"), std::string::npos);
  EXPECT_EQ(camada.BancoDados->QueryDefs().Count(), 0u);
}

// --- The error policy ---

struct CasoTratar {
  const char* nome;
  int tipo;
  int32_t numero;
  bool mostrar;
  // Passed as the last argument of Erro_Tratar; it decides whether a duplicate key is answered
  // without a box.
  bool linkDuplicado;
  // The value Erro_Tratar must return: 4 for a duplicate answered silently, 2 for an ordinary
  // failure, 0 for an unknown engine.
  int resposta;
  bool mensagem;
};
void PrintTo(const CasoTratar& c, std::ostream* os) { *os << c.nome; }


class CamadaErroTratar : public ::testing::TestWithParam<CasoTratar> {};

TEST_P(CamadaErroTratar, RespondeEMostraConformeONumeroEOMotor) {
  BaseTemporaria t;
  const CasoTratar& c = GetParam();
  Camada_BaseDados camada;
  camada.TipoBancoDados = c.tipo;
  camada.ErroNumero = c.numero;
  camada.ErroDescricao = "Descrição.";
  // The arguments are: show a box, routine name, detail, whether this was an update, and the
  // duplicate-link flag.
  EXPECT_EQ(camada.Erro_Tratar(c.mostrar, "Rotina", "", false, c.linkDuplicado), c.resposta);
  ASSERT_EQ(t.Mensagens().size(), c.mensagem ? 1u : 0u);
  if (c.mensagem) {
    EXPECT_EQ(t.Mensagens()[0].texto, camada.ErroDescricao);
    EXPECT_EQ(t.Mensagens()[0].icone, Icone::Critico);
    EXPECT_EQ(t.Mensagens()[0].titulo, plataforma::kTituloAplicacao);
  }
}

// On Access only 3022 counts as a duplicate, and only with the link flag. On SQL Server 3022 is
// answered 4 even without the flag, and 2601 only with it. The lost connection 3151 is ordinary on
// Access, and type 2 returns 0 with no box.
INSTANTIATE_TEST_SUITE_P(
    Casos, CamadaErroTratar,
    ::testing::Values(CasoTratar{"AccessDuplicadaComVinculo", 0, 3022, true, true, 4, false},
                      CasoTratar{"AccessDuplicadaSemVinculo", 0, 3022, true, false, 2, true},
                      CasoTratar{"AccessDuplicadaSemMostrar", 0, 3022, false, false, 2, false},
                      CasoTratar{"Access2601NaoEhDuplicada", 0, 2601, true, true, 2, true},
                      CasoTratar{"SqlServerDuplicadaSemVinculo", 1, 3022, true, false, 4, false},
                      CasoTratar{"SqlServer2601ComVinculo", 1, 2601, true, true, 4, false},
                      CasoTratar{"SqlServer2601SemVinculo", 1, 2601, true, false, 2, true},
                      CasoTratar{"AccessConexaoPerdidaEhComum", 0, 3151, true, false, 2, true},
                      CasoTratar{"OutroSemMostrar", 1, 3078, false, false, 2, false},
                      CasoTratar{"MotorDesconhecido", 2, 3218, true, true, 0, false}),
    [](const auto& info) { return info.param.nome; });

TEST(CamadaErroTratar, FalhasDeBloqueioPerguntamRepetirOuCancelarEmAmbosOsMotores) {
  BaseTemporaria t;
  // The numbers that Erro_Tratar treats as a busy base on both engines.
  const int32_t ocupada[] = {3008, 3046, 3072, 3158, 3186, 3187, 3188, 3189, 3197, 3218, 3260, 3261, 3263};
  for (int tipo : {0, 1}) {
    for (int32_t numero : ocupada) {
      for (int botao : {plataforma::vbRetry, plataforma::vbCancel}) {
        // Each turn starts from an empty box list and a single queued answer.
        t.Registro().mensagens.clear();
        t.Registro().respostas = {botao};
        Camada_BaseDados camada;
        camada.TipoBancoDados = tipo;
        camada.ErroNumero = numero;
        // Asked not to show anything, and with a duplicate link: the busy box comes first.
        EXPECT_EQ(camada.Erro_Tratar(false, "Rotina", "", false, true), botao) << tipo << " " << numero;
        ASSERT_EQ(t.Mensagens().size(), 1u) << numero;
        EXPECT_EQ(t.Mensagens()[0].texto, "A movimentação não pode ser efetuada pois a base de dados está ocupada!");
        EXPECT_EQ(t.Mensagens()[0].icone, Icone::Exclamacao);
        EXPECT_EQ(t.Mensagens()[0].botoes, Botoes::RepetirCancelar);
        EXPECT_EQ(t.Mensagens()[0].titulo, plataforma::kTituloAplicacao);
        // The record still gets the composed text even though the busy box showed its own message.
        EXPECT_EQ(camada.ErroDescricao.rfind("Ocorreu o erro " + std::to_string(numero), 0), 0u);
      }
    }
  }
  // Neighbours of the list are ordinary failures.
  for (int32_t numero : {3007, 3009, 3219, 3262}) {
    t.Registro().mensagens.clear();
    Camada_BaseDados camada;
    camada.ErroNumero = numero;
    EXPECT_EQ(camada.Erro_Tratar(false, "", "", false, false), plataforma::vbCancel) << numero;
    EXPECT_TRUE(t.Mensagens().empty()) << numero;
  }
}

TEST(CamadaErroTratar, ComposicaoDaMensagem) {
  BaseTemporaria t;
  struct Caso {
    int tipo;
    bool atualizacao;
    const char* detalhe;
    const char* rotina;
    std::string esperado;
  };
  const std::string fim = kFimDaMensagem;
  // The update flag inserts "ATUALIZAÇÃO da" into the text. A non-blank detail follows after a
  // blank line, a blank routine name adds nothing, and type 2 has no engine label, which leaves
  // two spaces before the engine text. In a detail, whatever follows "pwd=" is replaced by three
  // asterisks up to the closing bracket.
  const Caso casos[] = {
      {0, false, "", "Camada_BaseDados.COMANDO_Executar",
       "Ocorreu o erro 3022 na base de dados (Access). Texto do motor." + fim + "\r\n(Camada_BaseDados.COMANDO_Executar)"},
      {1, true, "CREATE TABLE X", "R",
       "Ocorreu o erro 3022 na ATUALIZAÇÃO da base de dados (SQL Server). Texto do motor.\r\n\r\nCREATE TABLE X" + fim +
           "\r\n(R)"},
      {2, false, "   ", "  ", "Ocorreu o erro 3022 na base de dados  Texto do motor." + fim},
      // A detail quoting a connect string keeps its password hidden.
      {0, true, "SELECT * FROM [MS Access;DATABASE=/loja/PDO.MDB;pwd=segredo].TABELA_NOTA1", "",
       "Ocorreu o erro 3022 na ATUALIZAÇÃO da base de dados (Access). Texto do motor.\r\n\r\n"
       "SELECT * FROM [MS Access;DATABASE=/loja/PDO.MDB;pwd=***].TABELA_NOTA1" + fim},
  };
  for (const Caso& c : casos) {
    Camada_BaseDados camada;
    camada.TipoBancoDados = c.tipo;
    camada.ErroNumero = 3022;
    camada.ErroDescricao = "Texto do motor.";
    camada.Erro_Tratar(false, c.rotina, c.detalhe, c.atualizacao, false);
    EXPECT_EQ(camada.ErroDescricao, c.esperado);
  }
}

TEST(CamadaErroTratar, ConexaoPerdidaNoSqlServerAvisaEEncerra) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  camada.TipoBancoDados = 1;
  camada.Erro_Carregar(plataforma::ErroNumerado(3151, "Falha na conexão ODBC com 'ODBC;UID=sa;PWD=segredo;'."));
  // On SQL Server a lost connection shows its box and then ends the program, which
  // StatusDeEncerramento reports as exit status 3.
  EXPECT_EQ(StatusDeEncerramento([&] { camada.Erro_Tratar(false, "Rotina", "", false, false); }), 3);
  ASSERT_EQ(t.Mensagens().size(), 1u);
  // The upper-case "PWD=" is masked too, and the box ends with the notice that the program will
  // close.
  EXPECT_EQ(t.Mensagens()[0].texto,
            "Ocorreu o erro 3151 na base de dados (SQL Server). Falha na conexão ODBC com 'ODBC;UID=sa;PWD=***;'." +
                std::string(kFimDaMensagem) + "\r\n(Rotina)\r\n\r\nO programa será encerrado!");
  EXPECT_EQ(t.Mensagens()[0].icone, Icone::Critico);
  EXPECT_EQ(t.Mensagens()[0].botoes, Botoes::OK);
  EXPECT_EQ(t.Mensagens()[0].titulo, "A T E N Ç Ã O");
}

TEST(CamadaErroTratar, ListaDeErrosDoMotorDaUltimaParaAPrimeira) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  // With no engine entries the list text is empty.
  EXPECT_EQ(camada.Func_Get_Erros(), "");
  motor::Errors().Definir({{1, "A"}, {2, "B"}, {3146, "C pwd=x"}});
  // Entries are listed from last to first as "{number - text}", joined by line breaks, with
  // passwords masked as in messages.
  EXPECT_EQ(camada.Func_Get_Erros(), "{3146 - C pwd=***}\r\n{2 - B}\r\n{1 - A}");
}

}  // namespace
