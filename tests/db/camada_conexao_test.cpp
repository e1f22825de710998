// The database layer's connection: opening a store database and finding the engine behind
// it, the store's unit and data version, the catalogue probes, the failures that end the
// program, and what the error record keeps of a failure.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/EsperaCurta.h"
#include "camada_base_temporaria.h"
#include "fixtures/NumeroDoErro.h"
#include "db/Camada_BaseDados.h"
#include "db/OcultarSenha.h"
#include "plataforma/Globais.h"
#include "plataforma/Interface.h"

namespace {

using plataforma::Icone;
using testes::BaseTemporaria;
using testes::StatusDeEncerramento;

// One parameter of CamadaVersao: the statements that build the file, then the engine type, unit
// and version that BASE_Definir must leave in the object; the name only labels the case.
struct CasoVersao {
  const char* nome;
  std::vector<std::string> comandos;
  int tipoEsperado;
  int minhaUN;
  const char* versao;
};
// gtest uses this overload when printing a parameter, so a failing instance is reported by its
// case name instead of the struct's raw bytes.
void PrintTo(const CasoVersao& c, std::ostream* os) { *os << c.nome; }


class CamadaVersao : public ::testing::TestWithParam<CasoVersao> {};

// The file is built straight through the engine, then the layer is defined on it. Handle, path and
// password must be kept as given, and type, unit and version must match the case with no message
// shown and error number 0.
TEST_P(CamadaVersao, DefinirLeMotorUnidadeEVersao) {
  BaseTemporaria t;
  const CasoVersao& caso = GetParam();
  std::string caminho = t.Caminho("ZARVO.MDB");
  {
    // Scoped so this creating connection is destroyed before the layer opens the same file.
    auto base = motor::CreateDatabase(caminho);
    for (const std::string& sql : caso.comandos) base->Execute(sql);
  }
  Camada_BaseDados camada;
  camada.TipoBancoDados = 7;  // whatever was there before is replaced
  camada.BASE_Definir(caminho, testes::kSenhaBase, false);

  ASSERT_NE(camada.BancoDados, nullptr);
  EXPECT_EQ(camada.BancoDados_Local, caminho);
  EXPECT_EQ(camada.BancoDados_Senha, testes::kSenhaBase);
  EXPECT_EQ(camada.TipoBancoDados, caso.tipoEsperado);
  EXPECT_EQ(camada.MinhaUN, caso.minhaUN);
  EXPECT_EQ(camada.VersaoBase, caso.versao);
  EXPECT_TRUE(t.Mensagens().empty());
  EXPECT_EQ(camada.ErroNumero, 0);
}

// The config table with the unit, version and password columns, shared by several cases and tests
// below.
const char* kCriarConfig = "CREATE TABLE TABELA_CONFIG (MINHA_UN INTEGER, VERSAO TEXT(10), SENHA TEXT(20))";

// Traced: VersaoDoisDigitos stores '12' and expects "1". A NULL unit, an empty table, or a table
// missing MINHA_UN or VERSAO all give unit 1 and version "". Only SemTabelaConfig keeps unit 0.
// With two rows, only the first, (5, 'A'), counts.
INSTANTIATE_TEST_SUITE_P(
    Casos, CamadaVersao,
    ::testing::Values(
        // Without TABELA_CONFIG a fresh object keeps its initial unit and version.
        CasoVersao{"SemTabelaConfig", {"CREATE TABLE TABELA_MOV (CODIGO LONG)"}, 0, 0, ""},
        CasoVersao{"VersaoDoisDigitos", {kCriarConfig, "INSERT INTO TABELA_CONFIG VALUES (3, '12', 'x')"}, 0, 3, "1"},
        CasoVersao{"UnidadeNula", {kCriarConfig, "INSERT INTO TABELA_CONFIG VALUES (NULL, '7', 'x')"}, 0, 1, "7"},
        CasoVersao{"VersaoNula", {kCriarConfig, "INSERT INTO TABELA_CONFIG VALUES (4, NULL, 'x')"}, 0, 4, ""},
        CasoVersao{"SemLinhas", {kCriarConfig}, 0, 1, ""},
        CasoVersao{"SomenteAPrimeiraLinha",
                   {kCriarConfig, "INSERT INTO TABELA_CONFIG VALUES (5, 'A', 'x')",
                    "INSERT INTO TABELA_CONFIG VALUES (6, 'B', 'y')"},
                   0, 5, "A"},
        CasoVersao{"SemMinhaUN", {"CREATE TABLE TABELA_CONFIG (VERSAO TEXT(10))", "INSERT INTO TABELA_CONFIG VALUES ('9')"}, 0, 1, ""},
        CasoVersao{"SemVersao", {"CREATE TABLE TABELA_CONFIG (MINHA_UN INTEGER)", "INSERT INTO TABELA_CONFIG VALUES (2)"}, 0, 1, ""}),
    [](const auto& info) { return info.param.nome; });

// A link whose connect string is only blanks still gives type 0, while an ODBC link gives type 1.
// In both, the table exists but lacks the read columns, so the unit becomes 1.
TEST(CamadaConexao, VinculoDeEspacosEhAccessEVinculoOdbcEhSqlServer) {
  BaseTemporaria t;
  const std::string espacos = t.Criar("ESPACOS.MDB");
  BaseTemporaria::Vincular(espacos, "TABELA_CONFIG", "   ", {{"SENHA", motor::TipoCampo::Text}});
  const std::string odbc = t.CriarSqlServer("ODBC.MDB");

  Camada_BaseDados camada;
  camada.BASE_Definir(espacos, testes::kSenhaBase, false);
  EXPECT_EQ(camada.TipoBancoDados, 0);
  EXPECT_EQ(camada.MinhaUN, 1);  // the table is there, its columns are not

  // The same object is defined again, so type 1 here also shows that the type is recomputed from
  // the new file, not kept from the first one.
  camada.BASE_Definir(odbc, testes::kSenhaBase, false);
  EXPECT_EQ(camada.TipoBancoDados, 1);
  EXPECT_EQ(camada.MinhaUN, 1);
  EXPECT_EQ(camada.VersaoBase, "");
  EXPECT_TRUE(t.Mensagens().empty());
}

// Blanks, an apostrophe, a semicolon and brackets in the path must reach the engine intact, and
// the config row is then read as usual.
TEST(CamadaConexao, CaminhoComBrancosApostrofosColchetesEPontoEVirgulaAbre) {
  BaseTemporaria t;
  const std::string caminho = t.Criar("Loja d'Ávila; [filial 2].MDB",
                                      {kCriarConfig, "INSERT INTO TABELA_CONFIG VALUES (2, '8', 'x')"});
  Camada_BaseDados camada;
  camada.BASE_Definir(caminho, testes::kSenhaBase, false);
  EXPECT_EQ(camada.BancoDados_Local, caminho);
  EXPECT_EQ(camada.MinhaUN, 2);
  EXPECT_EQ(camada.VersaoBase, "8");
  EXPECT_TRUE(t.Mensagens().empty());
}

// A second definition replaces the first connection: the new file's tables are seen, the old
// file's are not, and a recordset opened on the first file throws on MoveNext.
TEST(CamadaConexao, DefinirDuasVezesFechaABaseAnterior) {
  BaseTemporaria t;
  const std::string a = t.Criar("A.MDB", {"CREATE TABLE TABELA_A (CODIGO LONG)", "INSERT INTO TABELA_A VALUES (1)"});
  const std::string b = t.Criar("B.MDB", {"CREATE TABLE TABELA_B (CODIGO LONG)"});
  Camada_BaseDados camada;
  camada.BASE_Definir(a, "", false);
  auto rs = camada.CONSULTA_Carregar("TABELA_A", false, true);
  ASSERT_NE(rs, nullptr);
  ASSERT_FALSE(rs->Eof());

  camada.BASE_Definir(b, "", false);
  EXPECT_EQ(camada.BancoDados_Local, b);
  EXPECT_TRUE(camada.Existe_Tabela("TABELA_B"));
  EXPECT_FALSE(camada.Existe_Tabela("TABELA_A"));
  // The first database is closed, and with it what was read from it.
  EXPECT_THROW(rs->MoveNext(), plataforma::ErroNumerado);
}

// One way for BASE_Definir to fail. The number also picks the file PrepararFalha makes, and the
// message, icon and title are what the single shown message must carry.
struct CasoFalhaDefinir {
  const char* nome;
  long numero;
  const char* mensagem;
  Icone icone;
  const char* titulo;
};
void PrintTo(const CasoFalhaDefinir& c, std::ostream* os) { *os << c.nome; }


// Makes the file the case needs and answers its path.
std::string PrepararFalha(BaseTemporaria& t, const CasoFalhaDefinir& caso) {
  // Switches on the expected number, so a case with an unlisted number gets the folder's own path.
  switch (caso.numero) {
    case 3024: return t.Caminho("NAO-EXISTE.MDB");
    // The file exists under a database name but holds plain text.
    case 3343: t.GravarBytes("TEXTO.MDB", "isto não é uma base de dados, só um texto qualquer\n"); return t.Caminho("TEXTO.MDB");
    case 3049: {
      // A real database whose first page (the schema's root) is overwritten.
      const std::string caminho = t.Criar("DANIFICADA.MDB", {"CREATE TABLE TABELA_A (CODIGO LONG)"});
      std::fstream f(caminho, std::ios::in | std::ios::out | std::ios::binary);
      // Writes 100 bytes of 0xFF starting at offset 100. Bytes 0 to 99 and the file's length stay
      // as the engine left them.
      f.seekp(100);
      f << std::string(100, '\xFF');
      return caminho;
    }
    default: return t.Caminho("");  // the folder itself
  }
}

class CamadaFalhaDefinir : public ::testing::TestWithParam<CasoFalhaDefinir> {};

// With the last argument false, a failure shows exactly one message and ends the program with
// status 3, and no database handle is kept.
TEST_P(CamadaFalhaDefinir, MostraAMensagemDoNumeroEEncerraComStatus3) {
  BaseTemporaria t;
  const CasoFalhaDefinir& caso = GetParam();
  const std::string caminho = PrepararFalha(t, caso);
  Camada_BaseDados camada;
  // StatusDeEncerramento answers -1 when the call returns, so a definition that does not end the
  // program fails this check.
  EXPECT_EQ(StatusDeEncerramento([&] { camada.BASE_Definir(caminho, testes::kSenhaBase, false); }), 3);
  ASSERT_EQ(t.Mensagens().size(), 1u);
  EXPECT_EQ(t.Mensagens()[0].texto, caso.mensagem);
  EXPECT_EQ(t.Mensagens()[0].icone, caso.icone);
  EXPECT_EQ(t.Mensagens()[0].botoes, plataforma::Botoes::OK);
  EXPECT_EQ(t.Mensagens()[0].titulo, caso.titulo);
  // The number stays in the record after the message. In the caller-handled case further down it
  // is 0 instead.
  EXPECT_EQ(camada.ErroNumero, caso.numero);
  EXPECT_EQ(camada.BancoDados, nullptr);
}

// Both file-level failures show their own texts under the application title; the unreadable and
// the damaged file share the repair text with the information icon. Opening a folder falls to the
// generic text that quotes the number, with a critical icon and the "Atenção" title.
INSTANTIATE_TEST_SUITE_P(
    Casos, CamadaFalhaDefinir,
    ::testing::Values(
        CasoFalhaDefinir{"ArquivoInexistente", 3024,
                         "O programa não encontrou a base de dados. Para instalá-la use o CD original do Zarvo.",
                         Icone::Critico, plataforma::kTituloAplicacao},
        CasoFalhaDefinir{"ArquivoQueNaoEhBase", 3343, "A Base de dados precisa ser reparada.", Icone::Informacao,
                         plataforma::kTituloAplicacao},
        CasoFalhaDefinir{"BaseDanificada", 3049, "A Base de dados precisa ser reparada.", Icone::Informacao,
                         plataforma::kTituloAplicacao},
        CasoFalhaDefinir{"CaminhoDePasta", 3044,
                         "Ocorreu o erro 3044. Entre em contato com seu fornecedor, informe o número do erro para "
                         "solucionar este problema.",
                         Icone::Critico, "Atenção"}),
    [](const auto& info) { return info.param.nome; });

// With the last argument true, the failure comes back to the caller as error 3024, with no message
// and no exit. Path and password already hold the new values and the handle is cleared, while the
// type from the earlier definition stays 1 and the record stays 0.
TEST(CamadaConexao, ComTratamentoDoChamadorArquivoInexistenteRepassa3024SemMensagem) {
  BaseTemporaria t;
  const std::string existente = t.CriarSqlServer("ZARVO.MDB");
  Camada_BaseDados camada;
  camada.BASE_Definir(existente, testes::kSenhaBase, false);
  ASSERT_EQ(camada.TipoBancoDados, 1);

  const std::string faltando = t.Caminho("OUTRA.MDB");
  ASSERT_EQ(testes::NumeroDoErro([&] { camada.BASE_Definir(faltando, ";pwd=outra", true); }), 3024)
      << "a missing file must fail";
  EXPECT_TRUE(t.Mensagens().empty());
  EXPECT_EQ(camada.BancoDados, nullptr);
  EXPECT_EQ(camada.BancoDados_Local, faltando);
  EXPECT_EQ(camada.BancoDados_Senha, ";pwd=outra");
  EXPECT_EQ(camada.TipoBancoDados, 1);
  EXPECT_EQ(camada.ErroNumero, 0);
}

// BASE_Refresh reopens the stored path and password, so the zeroed unit is read again as 2. Once
// the file is removed, the refresh ends the program with status 3 and the missing-file message,
// even though the definition passed true.
TEST(CamadaConexao, RefreshReabreAMesmaBaseETrataAFalhaComoADefinicao) {
  BaseTemporaria t;
  const std::string caminho =
      t.Criar("ZARVO.MDB", {kCriarConfig, "INSERT INTO TABELA_CONFIG VALUES (2, '5', 'x')"});
  Camada_BaseDados camada;
  camada.BASE_Definir(caminho, testes::kSenhaBase, true);
  camada.MinhaUN = 0;
  camada.BASE_Refresh();
  EXPECT_EQ(camada.MinhaUN, 2);
  EXPECT_EQ(camada.BancoDados_Senha, testes::kSenhaBase);

  std::filesystem::remove(caminho);
  EXPECT_EQ(StatusDeEncerramento([&] { camada.BASE_Refresh(); }), 3);
  ASSERT_EQ(t.Mensagens().size(), 1u);
  EXPECT_EQ(t.Mensagens()[0].texto,
            "O programa não encontrou a base de dados. Para instalá-la use o CD original do Zarvo.");
}

// On SQL Server the version is read through the read pass-through query, which cannot
// reach a server yet: the read shows its own message, and the definition then ends the
// program as for any failure of its own.
TEST(CamadaConexao, VersaoNoSqlServerPassaPelaConsultaPadraoEFalhaComoDefinicao) {
  BaseTemporaria t;
  const std::string caminho = t.CriarSqlServer("ZARVO.MDB", true);
  Camada_BaseDados camada;
  // Two messages are expected: first the read's own, then the generic one for number 91 under
  // "Atenção". The type is already 1 when the program ends.
  EXPECT_EQ(StatusDeEncerramento([&] { camada.BASE_Definir(caminho, testes::kSenhaBase, false); }), 3);
  EXPECT_EQ(camada.TipoBancoDados, 1);
  ASSERT_EQ(t.Mensagens().size(), 2u);
  // For the first message only its start, the engine label and the method name after a line break
  // are checked.
  EXPECT_EQ(t.Mensagens()[0].texto.rfind("Ocorreu o erro ", 0), 0u);
  EXPECT_NE(t.Mensagens()[0].texto.find(" na base de dados (SQL Server). "), std::string::npos);
  EXPECT_NE(t.Mensagens()[0].texto.find("\r\n(Camada_BaseDados.CONSULTA_Carregar)"), std::string::npos);
  EXPECT_EQ(t.Mensagens()[1].texto,
            "Ocorreu o erro 91. Entre em contato com seu fornecedor, informe o número do erro para "
            "solucionar este problema.");
  EXPECT_EQ(t.Mensagens()[1].titulo, "Atenção");
  // No message may carry the password held in the link string kVinculoOdbc.
  for (const auto& m : t.Mensagens()) EXPECT_EQ(m.texto.find("segredo-odbc"), std::string::npos) << m.texto;

  // The failed read left a stored query named ConsultaPadrao on the file. Its SQL, link, timeout
  // of 270 and returning of records are checked through a separate connection.
  auto base = motor::OpenDatabase(caminho);
  const motor::QueryDef padrao = base->QueryDefs("ConsultaPadrao");
  EXPECT_EQ(padrao.SQL(), " SET LANGUAGE 'English' \r\nSELECT * FROM TABELA_CONFIG");
  EXPECT_EQ(padrao.Connect(), testes::kVinculoOdbc);
  EXPECT_EQ(padrao.ODBCTimeout(), 270);
  EXPECT_TRUE(padrao.ReturnsRecords());
}

// The catalogue probes answer false or 0 before any database. They match table names regardless of
// case, see linked tables and their fields, and never write the error record.
TEST(CamadaSondas, RespondemPeloCatalogoSemTocarNoRegistroDeErro) {
  BaseTemporaria t;
  const std::string caminho =
      t.Criar("ZARVO.MDB", {"CREATE TABLE TABELA_CLIENTE (CODIGO LONG, NOME TEXT(60), UN SMALLINT, OBS MEMO)",
                            "CREATE UNIQUE INDEX PrimaryKey ON TABELA_CLIENTE (CODIGO) WITH PRIMARY",
                            "CREATE INDEX ID_NOME ON TABELA_CLIENTE (NOME)"});
  BaseTemporaria::Vincular(caminho, "TABELA_REMOTA", testes::kVinculoOdbc, {{"DESCRICAO", motor::TipoCampo::Text}});

  Camada_BaseDados camada;
  // Before any database: no answer fails.
  EXPECT_FALSE(camada.Existe_Tabela("TABELA_CLIENTE"));
  EXPECT_FALSE(camada.Existe_Campo("TABELA_CLIENTE", "CODIGO"));
  EXPECT_FALSE(camada.Existe_Indice("TABELA_CLIENTE", "PrimaryKey"));
  EXPECT_EQ(camada.Tamanho_Campo("TABELA_CLIENTE", "NOME"), 0);

  camada.BASE_Definir(caminho, testes::kSenhaBase, true);
  // Seeded values: a probe that cleared or overwrote the record would show here in the checks at
  // the end.
  camada.ErroNumero = 77;
  camada.ErroDescricao = "anterior";

  EXPECT_TRUE(camada.Existe_Tabela("TABELA_CLIENTE"));
  EXPECT_TRUE(camada.Existe_Tabela("tabela_cliente"));
  EXPECT_TRUE(camada.Existe_Tabela("TABELA_REMOTA"));
  EXPECT_FALSE(camada.Existe_Tabela("TABELA_NENHUMA"));
  EXPECT_TRUE(camada.Existe_Campo("TABELA_CLIENTE", "NOME"));
  EXPECT_TRUE(camada.Existe_Campo("TABELA_REMOTA", "DESCRICAO"));
  EXPECT_FALSE(camada.Existe_Campo("TABELA_CLIENTE", "NENHUM"));
  EXPECT_FALSE(camada.Existe_Campo("TABELA_NENHUMA", "NOME"));
  EXPECT_TRUE(camada.Existe_Indice("TABELA_CLIENTE", "PrimaryKey"));
  EXPECT_TRUE(camada.Existe_Indice("TABELA_CLIENTE", "ID_NOME"));
  EXPECT_FALSE(camada.Existe_Indice("TABELA_CLIENTE", "ID_NENHUM"));
  EXPECT_FALSE(camada.Existe_Indice("TABELA_NENHUMA", "PrimaryKey"));
  // Sizes traced: NOME TEXT(60) gives 60, a LONG gives 4, a SMALLINT gives 2, and a missing field
  // or table gives 0.
  EXPECT_EQ(camada.Tamanho_Campo("TABELA_CLIENTE", "NOME"), 60);
  EXPECT_EQ(camada.Tamanho_Campo("TABELA_CLIENTE", "CODIGO"), 4);
  EXPECT_EQ(camada.Tamanho_Campo("TABELA_CLIENTE", "UN"), 2);
  EXPECT_EQ(camada.Tamanho_Campo("TABELA_CLIENTE", "NENHUM"), 0);
  EXPECT_EQ(camada.Tamanho_Campo("TABELA_NENHUMA", "NOME"), 0);

  EXPECT_EQ(camada.ErroNumero, 77);
  EXPECT_EQ(camada.ErroDescricao, "anterior");
  EXPECT_TRUE(t.Mensagens().empty());
}

// Another station holding the file for writing is no answer of the catalogue: the probe
// passes the lock failure on instead of saying "not there", so that BASE_Definir never
// takes a store for one without settings (engine Access, unit 0).
TEST(CamadaSondas, BaseBloqueadaPorOutraEstacaoNaoEhTabelaAusente) {
  const testes::EsperaCurta espera;
  BaseTemporaria t;
  const std::string caminho = t.Criar("ZARVO.MDB", {"CREATE TABLE TABELA_CONFIG (MINHA_UN SMALLINT, VERSAO TEXT(10))",
                                                    "INSERT INTO TABELA_CONFIG VALUES (7, '3')"});
  Camada_BaseDados camada;
  camada.BASE_Definir(caminho, testes::kSenhaBase, true);
  ASSERT_EQ(camada.MinhaUN, 7);

  // A separate sqlite3 connection holds an exclusive transaction on the file, so the layer's next
  // read meets a lock.
  sqlite3* outra = nullptr;
  ASSERT_EQ(sqlite3_open(caminho.c_str(), &outra), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(outra, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const long numero = testes::NumeroDoErro([&] { (void)camada.Existe_Tabela("TABELA_CONFIG"); });
  // Either of two lock numbers is accepted. What matters is that the probe throws instead of
  // returning false.
  EXPECT_TRUE(numero == 3218 || numero == 3260) << numero;
  // Zeroed so that the check below shows the failed definition wrote no unit of its own.
  camada.MinhaUN = 0;
  EXPECT_NE(testes::NumeroDoErro([&] { camada.BASE_Definir(caminho, testes::kSenhaBase, true); }), 0);
  EXPECT_EQ(camada.MinhaUN, 0);  // not read, and not made up either
  // Ending the transaction and closing the connection frees the file, so a fresh definition reads
  // unit 7 again.
  sqlite3_exec(outra, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(outra);

  camada.BASE_Definir(caminho, testes::kSenhaBase, true);
  EXPECT_TRUE(camada.Existe_Tabela("TABELA_CONFIG"));
  EXPECT_EQ(camada.MinhaUN, 7);
}

// Globais::Obter answers the same object on each call. Inside a fresh BaseTemporaria it starts
// with no database, type and unit 0, and every structure list and query name empty.
TEST(CamadaInstancia, GlobalEhUmaSoEComecaVazia) {
  BaseTemporaria t;
  Camada_BaseDados& a = plataforma::Globais::Obter<Camada_BaseDados>();
  Camada_BaseDados& b = plataforma::Globais::Obter<Camada_BaseDados>();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.BancoDados, nullptr);
  EXPECT_EQ(a.TipoBancoDados, 0);
  EXPECT_EQ(a.MinhaUN, 0);
  EXPECT_TRUE(a.EstruturaTabela.empty() && a.EstruturaCampo.empty() && a.EstruturaIndice.empty() &&
              a.EditarCampoValor.empty());
  EXPECT_TRUE(a.cConsultaPadrao.empty() && a.cConsultaExecutar.empty());
}

// --- The error record ---

struct CasoCarregar {
  // The engine type set before loading, the failure's own number, and the engine error list in
  // place at that moment.
  const char* nome;
  int tipo;
  long numero;
  std::vector<motor::ErroMotor> lista;
  long numeroEsperado;
  const char* descricaoEsperada;
};
void PrintTo(const CasoCarregar& c, std::ostream* os) { *os << c.nome; }


class CamadaErroCarregar : public ::testing::TestWithParam<CasoCarregar> {};

// Erro_Carregar also empties EditarCampoValor, which is resized to 2 beforehand. Erro_Limpar
// resets number and description, and a later call with no argument leaves the number at 0.
TEST_P(CamadaErroCarregar, CopiaAFalhaOuODetalheOdbcEDescartaAEdicaoPendente) {
  BaseTemporaria t;
  const CasoCarregar& caso = GetParam();
  Camada_BaseDados camada;
  camada.TipoBancoDados = caso.tipo;
  camada.EditarCampoValor.resize(2);
  // The engine's error list is set by hand, so the choice among its entries can be checked.
  motor::Errors().Definir(caso.lista);

  camada.Erro_Carregar(plataforma::ErroNumerado(caso.numero, "a própria falha"));
  EXPECT_EQ(camada.ErroNumero, caso.numeroEsperado);
  EXPECT_EQ(camada.ErroDescricao, caso.descricaoEsperada);
  EXPECT_TRUE(camada.EditarCampoValor.empty());

  camada.Erro_Limpar();
  EXPECT_EQ(camada.ErroNumero, 0);
  EXPECT_EQ(camada.ErroDescricao, "");
  camada.Erro_Carregar();  // nothing in progress any more
  EXPECT_EQ(camada.ErroNumero, 0);
}

// Three entries in the order an ODBC failure leaves them: two server entries, then the generic
// call failure under 3146, the number the cases pass.
const std::vector<motor::ErroMotor> kTresOdbc = {
    {515, "[Microsoft][ODBC SQL Server Driver][SQL Server]primeira"},
    {2627, "[Microsoft][ODBC SQL Server Driver][SQL Server]segunda"},
    {3146, "Falha na chamada ODBC."}};

// Traced: with type 1 and failure 3146, three entries give the second one (2627) and a single
// entry gives its own (3146). An empty list, type 0, or another number (3022) keep the failure's
// own number and text.
INSTANTIATE_TEST_SUITE_P(
    Casos, CamadaErroCarregar,
    ::testing::Values(
        CasoCarregar{"OdbcComTresEntradasUsaASegunda", 1, 3146, kTresOdbc, 2627,
                     "[Microsoft][ODBC SQL Server Driver][SQL Server]segunda"},
        CasoCarregar{"OdbcComUmaEntradaUsaAPrimeira", 1, 3146, {{3146, "Falha na chamada ODBC."}}, 3146,
                     "Falha na chamada ODBC."},
        CasoCarregar{"OdbcSemListaUsaAFalha", 1, 3146, {}, 3146, "a própria falha"},
        CasoCarregar{"OdbcNoAccessUsaAFalha", 0, 3146, kTresOdbc, 3146, "a própria falha"},
        CasoCarregar{"OutroNumeroUsaAFalha", 1, 3022, kTresOdbc, 3022, "a própria falha"}),
    [](const auto& info) { return info.param.nome; });

// Descriptions are stored with each password value masked. This holds both for the failure's own
// text and for the ODBC entry picked from the list.
TEST(CamadaErroCarregar, SenhaDeTextoDeConexaoNaoFicaNoRegistro) {
  BaseTemporaria t;
  Camada_BaseDados camada;
  camada.TipoBancoDados = 1;
  camada.Erro_Carregar(plataforma::ErroNumerado(
      3075, "Erro de sintaxe na expressão de consulta '[MS Access;DATABASE=/loja/PDO.MDB;pwd=vestribo].TABELA_NOTA1'."));
  EXPECT_EQ(camada.ErroDescricao,
            "Erro de sintaxe na expressão de consulta '[MS Access;DATABASE=/loja/PDO.MDB;pwd=***].TABELA_NOTA1'.");

  // The server's entry is the second one: the first is the driver's.
  motor::Errors().Definir({{28000, "[Microsoft][ODBC SQL Server Driver]Falha de logon"},
                           {18456, "Falha na conexão com 'ODBC;UID=sa;PWD={a;b}c;DATABASE=Z'"},
                           {3146, "Falha na chamada ODBC."}});
  camada.Erro_Carregar(plataforma::ErroNumerado(3146, "Falha na chamada ODBC."));
  EXPECT_EQ(camada.ErroNumero, 18456);
  // The braced value {a;b} is hidden as a whole, semicolon included, and what follows the closing
  // brace stays.
  EXPECT_EQ(camada.ErroDescricao, "Falha na conexão com 'ODBC;UID=sa;PWD=***c;DATABASE=Z'");
}

struct CasoOcultar {
  const char* texto;
  const char* esperado;
};

// Traced: the key is matched regardless of case (pwd, PWD, Password). A value runs to the next
// semicolon, closing bracket, line break or end, and a braced value ends at its brace. Every
// clause is masked, and an empty value still becomes ***.
TEST(CamadaOcultarSenhas, EscondeOValorDeCadaClausulaDeSenha) {
  const CasoOcultar casos[] = {
      {"sem senha nenhuma", "sem senha nenhuma"},
      {";pwd=vestribo", ";pwd=***"},
      {"[MS Access;DATABASE=C:\\A B;PWD=abc].T", "[MS Access;DATABASE=C:\\A B;PWD=***].T"},
      {"ODBC;UID=sa;Password=x y z;DATABASE=LOJA", "ODBC;UID=sa;Password=***;DATABASE=LOJA"},
      {"PWD={com;ponto}resto", "PWD=***resto"},
      {"pwd=até o fim\r\nlinha seguinte", "pwd=***\r\nlinha seguinte"},
      {"a;pwd=1;b;pwd=2", "a;pwd=***;b;pwd=***"},
      {"pwd=", "pwd=***"},
  };
  for (const auto& c : casos) EXPECT_EQ(camada_bd::OcultarSenhas(c.texto), c.esperado) << c.texto;
}

}  // namespace
