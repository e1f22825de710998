// Pass-through queries and schema changes of a SQL Server store through the real ODBC
// driver manager: Debian's SQLite ODBC driver holds the "server" data (DSN-less, never
// creating a file), behind the logging shim of fixtures/ServidorSqliteOdbc.h.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "camada_base_temporaria.h"
#include "db/Camada_BaseDados.h"
#include "db/motor/servidor/ServidorUnixOdbc.h"
#include "fixtures/ServidorSqliteOdbc.h"
#include "plataforma/Valor.h"

namespace {

using testes::BaseTemporaria;

using testes::ServidorComRegistro;
// Prefix that the layer puts before each pass-through statement it sends. Tests compare what the
// shim received against this prefix plus the SQL. The schema statements checked later carry no
// such prefix.
const std::string& kIdioma = testes::kIdiomaServidor;

// A "server" database file, a store file whose TABELA_CONFIG is linked to it, and the
// driver manager installed behind the shim.
struct LojaOdbc {
  BaseTemporaria t;
  std::string servidorArquivo;
  std::string connect;
  std::shared_ptr<ServidorComRegistro> servidor;
  Camada_BaseDados c;

  // Order matters here. The server file and its tables must exist before any connect string points
  // at it, because the driver is told not to create files. The shim is installed before the store
  // links TABELA_CONFIG and before `BASE_Definir` opens the store. The first test expects that
  // open to report `kSqlServer`.
  LojaOdbc() {
    servidorArquivo = t.Caminho("SERVIDOR.db");
    sqlite3* db = nullptr;
    sqlite3_open(servidorArquivo.c_str(), &db);
    // The return code is not checked. The single CLIENTES row has an accented name, a fractional
    // limit and a date stored as text, so the later reads exercise each conversion.
    sqlite3_exec(db,
                 "CREATE TABLE TABELA_CONFIG (SENHA VARCHAR(20));"
                 "CREATE TABLE CLIENTES (CODIGO INTEGER, NOME VARCHAR(40), LIMITE DOUBLE, DESDE DATETIME);"
                 "INSERT INTO CLIENTES VALUES (1, 'JOÃO', 12.5, '2020-12-25 14:30:00');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // `NoCreat=1` makes the SQLite driver fail on a missing file instead of creating it. The
    // unreachable-server test relies on this. The password field lets tests check that no error
    // text repeats it.
    connect = "ODBC;DRIVER={SQLite3};Database=" + servidorArquivo + ";NoCreat=1;PWD=segredo-odbc";
    servidor = std::make_shared<ServidorComRegistro>(motor::CriarServidorUnixOdbc());
    // The shim is installed process-wide. The destructor clears it so that later tests never reach
    // a shim whose file is gone.
    motor::DefinirServidorOdbc(servidor);
    const std::string loja = t.Criar("ODBC.MDB");
    auto base = motor::OpenDatabase(loja);
    // Unlike the link in the other fixture, this one is given its field explicitly, with attribute
    // 0.
    motor::TableDef vinculo = base->CreateTableDef("TABELA_CONFIG", 0, "TABELA_CONFIG", connect);
    vinculo.AppendField(motor::Field("SENHA", motor::TipoCampo::Text, 20));
    base->TableDefs().Append(vinculo);
    base->Close();
    c.BASE_Definir(loja, testes::kSenhaBase, false);
  }
  ~LojaOdbc() { motor::DefinirServidorOdbc(nullptr); }

  // Reads the server file with sqlite directly and bypasses the shim, so these reads never add to
  // `recebidos`.
  std::string LerNoServidor(const std::string& sql) const { return testes::LerNoArquivoSqlite(servidorArquivo, sql); }
};

TEST(ServidorOdbc, ComandoDePassagemChegaAoDriverEContaAsLinhas) {
  LojaOdbc l;
  ASSERT_EQ(l.c.TipoBancoDados, Camada_BaseDados::kSqlServer);
  l.c.COMANDO_Executar("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (2, 'MARIA')", false, false, true);
  EXPECT_EQ(l.c.ErroNumero, 0) << l.c.ErroDescricao;
  EXPECT_EQ(l.c.RegistrosAfetados, 1);
  l.c.COMANDO_Executar("UPDATE CLIENTES SET LIMITE = 1", false, false, true);
  // The update has no WHERE clause, so it counts both rows: the fixture's row 1 and row 2 inserted
  // just above.
  EXPECT_EQ(l.c.RegistrosAfetados, 2);
  EXPECT_EQ(l.LerNoServidor("SELECT NOME FROM CLIENTES WHERE CODIGO = 2"), "MARIA");
  // Exactly two entries, because the `LerNoServidor` call went around the shim.
  ASSERT_EQ(l.servidor->recebidos.size(), 2u);
  EXPECT_EQ(l.servidor->recebidos[0], kIdioma + "INSERT INTO CLIENTES (CODIGO, NOME) VALUES (2, 'MARIA')");
  // Checks the time limit that the layer passes with a command.
  EXPECT_EQ(l.servidor->tempos[0], 270);
}

TEST(ServidorOdbc, ConsultaDePassagemDevolveLinhasSomenteLeitura) {
  LojaOdbc l;
  auto rs = l.c.CONSULTA_Carregar("SELECT CODIGO, NOME, LIMITE, DESDE FROM CLIENTES", false, false);
  ASSERT_NE(rs, nullptr) << l.c.ErroDescricao;
  ASSERT_FALSE(rs->Eof());
  EXPECT_EQ(plataforma::CLng(rs->Fields("CODIGO").Value()), 1);
  EXPECT_EQ(plataforma::CStr(rs->Fields("NOME").Value()), "JOÃO");
  EXPECT_DOUBLE_EQ(plataforma::CDbl(rs->Fields("LIMITE").Value()), 12.5);
  // The server holds "2020-12-25 14:30:00" as text. It comes back as a date shown day first.
  EXPECT_EQ(plataforma::CStr(rs->Fields("DESDE").Value()), "25/12/2020 14:30:00");
  EXPECT_FALSE(rs->Updatable());
  // A pass-through result cannot be edited. `Edit` throws instead of silently doing nothing.
  EXPECT_THROW(rs->Edit(), plataforma::ErroNumerado);
  rs->MoveNext();
  EXPECT_TRUE(rs->Eof());
  // The SELECT reached the driver with the same language prefix as commands.
  EXPECT_EQ(l.servidor->recebidos.back(), kIdioma + "SELECT CODIGO, NOME, LIMITE, DESDE FROM CLIENTES");
}

TEST(ServidorOdbc, FalhaDoServidorVemComOsDiagnosticosDoDriverPrimeiro) {
  LojaOdbc l;
  try {
    // Here the failure is expected as a thrown `ErroNumerado`, not left in `ErroNumero` as in the
    // first test.
    l.c.COMANDO_Executar("INSERT INTO NAO_EXISTE VALUES (1)", true, false, false);
    FAIL() << "deveria falhar";
  } catch (const plataforma::ErroNumerado& e) {
    EXPECT_EQ(e.Numero(), 3146);
  }
  const motor::ColecaoErros& erros = motor::Errors();
  ASSERT_GE(erros.Count(), 2u);
  // The driver's own diagnostic, which carries SQLite's "no such table" text, comes first. The
  // engine's number is last.
  EXPECT_NE(erros[0].Description.find("no such table"), std::string::npos) << erros[0].Description;
  EXPECT_EQ(erros[erros.Count() - 1].Number, 3146);
}

TEST(ServidorOdbc, ServidorInalcancavelFalhaLogoComConexaoEEncerra) {
  LojaOdbc l;
  motor::QueryDef q = l.c.BancoDados->CreateQueryDef(
      "SemServidor", "SELECT 1");
  // The folder does not exist, and NoCreat forbids creating a file, so the connection itself
  // fails.
  q.Connect("ODBC;DRIVER={SQLite3};Database=" + l.t.Caminho("nao-existe/X.db") + ";NoCreat=1;PWD=segredo-odbc");
  const auto inicio = std::chrono::steady_clock::now();
  try {
    q.Execute();
    FAIL() << "deveria falhar";
  } catch (const plataforma::ErroNumerado& e) {
    EXPECT_EQ(e.Numero(), 3151);
    // The connect string's password must not leak into the error description.
    EXPECT_EQ(e.Descricao().find("segredo-odbc"), std::string::npos) << e.Descricao();
  }
  // Bounds the time taken, so an unreachable server fails quickly instead of waiting out a long
  // timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(20));

  // Through the layer, a lost connection ends the program with its message.
  l.c.TipoBancoDados = Camada_BaseDados::kSqlServer;
  const int status = testes::StatusDeEncerramento([&] {
    // Fallback error, used only if `Execute` unexpectedly returns. Otherwise the real error
    // replaces it.
    plataforma::ErroNumerado falha(3151, "x");
    try {
      q.Execute();
    } catch (const plataforma::ErroNumerado& e) {
      falha = e;
    }
    l.c.Erro_Carregar(falha);
    // With `TipoBancoDados` set to `kSqlServer` above, handling this error ends the process.
    // `StatusDeEncerramento` runs the lambda and reports the exit status, which the test expects
    // to be 3.
    l.c.Erro_Tratar(true, "Camada_BaseDados.COMANDO_Executar", "", false, false);
  });
  EXPECT_EQ(status, 3);
  ASSERT_FALSE(l.t.Mensagens().empty());
  EXPECT_NE(l.t.Mensagens().back().texto.find("O programa será encerrado!"), std::string::npos);
  // The closing message also keeps the password out.
  EXPECT_EQ(l.t.Mensagens().back().texto.find("segredo-odbc"), std::string::npos);
}

TEST(ServidorOdbc, EstruturaNoServidorCriaTabelaCampoIndiceEVincula) {
  LojaOdbc l;
  l.c.Est_Tabela_Criar("TABELA_X", "CODIGO LONG, NOME TEXT(40), VALOR CURRENCY", false);
  l.c.Est_Campo_Criar("TABELA_X", "ATIVO YESNO", false);
  l.c.Est_Indice_Criar("TABELA_X", "NOME", "ID_NOME", false, false, false);
  // The three queued changes run only here, in the order they were queued.
  l.c.ESTRUTURA_Executar(true);
  EXPECT_TRUE(l.t.Mensagens().empty()) << l.t.Mensagens().front().texto;
  // Shows the type mapping for the server: LONG→INT, TEXT(40)→NVARCHAR(40), CURRENCY→MONEY and
  // YESNO→BIT.
  EXPECT_EQ(l.servidor->recebidos,
            (std::vector<std::string>{"CREATE TABLE TABELA_X(CODIGO INT,NOME NVARCHAR(40),VALOR MONEY)",
                                      "ALTER TABLE TABELA_X ADD ATIVO BIT", "CREATE  INDEX ID_NOME ON TABELA_X (NOME)"}));
  EXPECT_NE(l.LerNoServidor("SELECT sql FROM sqlite_master WHERE name = 'TABELA_X'").find("ATIVO BIT"),
            std::string::npos);
  EXPECT_EQ(l.LerNoServidor("SELECT name FROM sqlite_master WHERE name = 'ID_NOME'"), "ID_NOME");
  // The new table is linked, with the columns the server describes after the refresh.
  const motor::TableDef x = l.c.BancoDados->TableDefs("TABELA_X");
  EXPECT_EQ(x.Connect(), l.connect);
  // Four fields, ATIVO last. This shows the link was described again after the ALTER and not only
  // after the CREATE.
  ASSERT_EQ(x.Fields().size(), 4u);
  EXPECT_EQ(x.Fields()[3].Name(), "ATIVO");
}

}  // namespace
