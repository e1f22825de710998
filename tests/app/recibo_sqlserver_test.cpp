// The print job on a store kept on SQL Server: every table of the demo store is a link
// to a server table (Debian's SQLite ODBC driver through the real driver manager stands
// in for the server), made the way the suite makes them: the schema engine creates each
// table on the server and links it, and the rows go in through Jet over the links. The
// receipt must come out byte for byte as from the same store kept in local tables.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "ReciboTeste.h"
#include "app/imprime_orcamento/Impressao.h"
#include "db/Camada_BaseDados.h"
#include "db/ScriptJet.h"
#include "db/motor/Motor.h"
#include "fixtures/CriarBase.h"
#include "fixtures/LojaTeste.h"
#include "fixtures/ServidorSqliteOdbc.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

namespace testes {
namespace {

const std::string kAgora = "13/12/2026 10:20:30";

std::string Script(const char* nome) { return LerBytes(PastaExemplos() / nome); }

// The server's TABELA_CONFIG, as the schema engine would make it: a store on SQL Server
// starts from it, since its link tells the layer where the server is.
void CriarConfigNoServidor(motor::ServidorOdbc& servidor, const std::string& connect, Camada_BaseDados& camada) {
  for (const db::ComandoScript& c : db::DividirScriptJet(Script("esquema.sql"))) {
    const std::string cabeca = "CREATE TABLE TABELA_CONFIG (";
    if (c.sql.rfind(cabeca, 0) != 0) continue;
    std::string campos = c.sql.substr(cabeca.size(), c.sql.rfind(')') - cabeca.size());
    std::string tsql;
    size_t inicio = 0;
    while (inicio <= campos.size()) {
      size_t fim = campos.find(',', inicio);
      if (fim == std::string::npos) fim = campos.size();
      tsql += (tsql.empty() ? "" : ",") + camada.Est_TrocarTipoCampo(plataforma::Trim(campos.substr(inicio, fim - inicio)));
      inicio = fim + 1;
    }
    servidor.Executar(connect, "CREATE TABLE TABELA_CONFIG(" + tsql + ")", 270);
    return;
  }
  FAIL() << "esquema.sql sem TABELA_CONFIG";
}

TEST(ReciboSqlServer, DemoComTodasAsTabelasVinculadasSaiIgualALocal) {
  PastaTemporaria pasta;
  std::filesystem::create_directories(pasta / "local");
  std::filesystem::create_directories(pasta / "servidor");
  const std::string local = (pasta / "local" / "ZARVO.MDB").string();
  const std::string vinculada = (pasta / "servidor" / "ZARVO.MDB").string();
  GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + ImpressoraArquivo(pasta / "local.prn") +
                                       "\r\nImpressora2=" + ImpressoraArquivo(pasta / "servidor.prn") + "\r\n");

  // The reference: the demo store in local tables, printed by the program.
  Execucao e = ExecutarComando(ZARVO_BASE_SQL,
                               {"--criar", local, (PastaExemplos() / "esquema.sql").string(),
                                (PastaExemplos() / "loja-demo.sql").string()},
                               pasta.Caminho());
  ASSERT_EQ(e.status, 0) << e.erros;
  e = ExecutarPrograma({local + ";1001;1;"}, pasta.Caminho(), {{"ZARVO_PASTA_WINDOWS", pasta.Caminho().string()},
                                                               {"ZARVO_AGORA", kAgora}});
  ASSERT_EQ(e.status, 0) << e.erros;

  // The same store on the "server".
  const std::string servidorArquivo = (pasta / "SERVIDOR.db").string();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(servidorArquivo.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const std::string connect = "ODBC;DRIVER={SQLite3};Database=" + servidorArquivo + ";NoCreat=1";
  auto servidor = std::make_shared<ServidorComRegistro>();
  servidor->indicesPorTabela = true;
  motor::DefinirServidorOdbc(servidor);
  struct Remover {
    ~Remover() { motor::DefinirServidorOdbc(nullptr); }
  } remover;
  CriarBase(vinculada);
  {
    Camada_BaseDados camada;
    CriarConfigNoServidor(*servidor, connect, camada);
    auto base = motor::OpenDatabase(vinculada);
    motor::TableDef config = base->CreateTableDef("TABELA_CONFIG", 131072, "TABELA_CONFIG", connect);
    base->TableDefs().Append(config);
    base->Close();
    camada.BASE_Definir(vinculada, ";pwd=vestribo", false);
    ASSERT_EQ(camada.TipoBancoDados, Camada_BaseDados::kSqlServer);
    db::ExecutarScriptLoja(camada, Script("esquema.sql"), "esquema.sql");
    db::ExecutarScriptLoja(camada, Script("loja-demo.sql"), "loja-demo.sql");
  }
  {
    auto base = motor::OpenDatabase(vinculada);
    const auto tabelas = base->TableDefs();
    ASSERT_GT(tabelas.Count(), 10u);
    for (std::size_t i = 0; i < tabelas.Count(); ++i)
      EXPECT_FALSE(tabelas[i].Connect().empty()) << tabelas[i].Name() << " não está vinculada";
  }

  VariavelDeAmbiente windows("ZARVO_PASTA_WINDOWS", pasta.Caminho().string());
  VariavelDeAmbiente agora("ZARVO_AGORA", kAgora);
  int status = -1;
  try {
    status = recibo::Form_Activate(vinculada + ";1001;2;");
  } catch (const plataforma::ProgramaEncerrado& fim) {
    status = fim.codigoSaida;
  }
  ASSERT_EQ(status, 0);
  const std::string esperado = LerBytes(pasta / "local.prn");
  ASSERT_FALSE(esperado.empty());
  EXPECT_EQ(LerBytes(pasta / "servidor.prn"), esperado);

  // What reached the driver: the schema engine's T-SQL, the layer's reads with their
  // language prefix, and the print job's lookups with the key as a parameter.
  const auto& r = servidor->recebidos;
  auto recebeu = [&](const std::string& texto) { return std::find(r.begin(), r.end(), texto) != r.end(); };
  EXPECT_TRUE(recebeu("CREATE  UNIQUE  CLUSTERED  INDEX ID_PRO ON TABELA_PRO (CODIGO) ON [PRIMARY]"));
  EXPECT_TRUE(recebeu("CREATE TABLE TABELA_FUN(CODIGO INT,Nome NVARCHAR(60))"));
  EXPECT_TRUE(std::any_of(r.begin(), r.end(), [](const std::string& s) { return s.rfind(kIdiomaServidor, 0) == 0; }));
  EXPECT_TRUE(std::any_of(r.begin(), r.end(), [](const std::string& s) {
    return s.rfind("SELECT [CODIGO], [Descricao]", 0) == 0 && s.find("FROM [TABELA_PRO] WHERE [CODIGO] = ?") != std::string::npos;
  }));
}

}  // namespace
}  // namespace testes
