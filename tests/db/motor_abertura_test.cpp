// Opening a database file: what OpenDatabase accepts, the failures it gives for files
// that are missing, not databases, damaged or not writable, and that it never creates
// or changes a file it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fixtures/EsperaCurta.h"
#include "db/motor/Motor.h"
#include "motor_pasta_temporaria.h"

namespace {

using testes::NumeroDoErro;
using testes::PastaMotor;

// Every base these tests open comes from here: a single TABELA_PRO with the one row P1/CANETA,
// which later tests read back to show that the file opened and its data survived.
std::string BaseComTabela(const PastaMotor& pasta, const std::string& nome) {
  return pasta.Criar(nome, {"CREATE TABLE TABELA_PRO (CODIGO TEXT(20), DESCRICAO TEXT(50))",
                            "INSERT INTO TABELA_PRO VALUES ('P1', 'CANETA')"});
}

TEST(AbrirBase, UmaBaseExistenteAbreComQualquerSenha) {
  PastaMotor pasta;
  const std::string caminho = BaseComTabela(pasta, "ZARVO.MDB");
  // The connect string is kept as given and returned by Connect(). The empty string, two different
  // passwords and an empty PWD all open the same file, so opening does not depend on which
  // password is passed.
  for (const char* connect : {"", ";pwd=vestribo", ";pwd=outra", ";PWD=;"}) {
    SCOPED_TRACE(connect);
    auto base = motor::OpenDatabase(caminho, false, false, connect);
    EXPECT_EQ(base->Name(), caminho);
    EXPECT_EQ(base->Connect(), connect);
    EXPECT_TRUE(base->Updatable());
    auto rs = base->OpenRecordset("TABELA_PRO");
    EXPECT_EQ(rs->Fields("DESCRICAO").Value(), plataforma::Variant("CANETA"));
    base->Close();
  }
}

TEST(AbrirBase, ArquivosQueNaoSaoBasesDaoAFalhaDoJetSemSeremAlterados) {
  PastaMotor pasta;
  struct Caso {
    std::string nome;
    std::string bytes;
    long numero;
  };
  // The 16 bytes of SQLite's magic text plus 84 bytes of 0xFF make exactly a 100-byte header with
  // no page after it, so the signature matches but nothing behind it can be read.
  std::string cabecalhoSemPaginas = std::string("SQLite format 3") + '\0';
  cabecalhoSemPaginas += std::string(84, '\xFF');
  // Every kind of non-database, down to an empty file, must give the same number, 3343.
  const Caso casos[] = {
      {"TEXTO.MDB", "Isto é um texto, não uma base.\n", 3343},
      {"VAZIO.MDB", "", 3343},
      {"ACCESS.MDB", std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(2000, '\0'), 3343},
      {"CABECALHO.MDB", cabecalhoSemPaginas, 3343},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string caminho = pasta.GravarBytes(caso.nome, caso.bytes);
    EXPECT_EQ(NumeroDoErro([&] { motor::OpenDatabase(caminho, false, false, ";pwd=vestribo"); }), caso.numero);
    // Errors() holds exactly one entry after each failed open, so a refusal leaves one error in
    // place of the previous case's.
    EXPECT_EQ(motor::Errors().Count(), 1u);
    EXPECT_EQ(motor::Errors()[0].Number, caso.numero);
    // Reading the bytes back shows the refused open wrote nothing, not even a header into the
    // empty file.
    EXPECT_EQ(pasta.LerBytes(caminho), caso.bytes);
  }
}

TEST(AbrirBase, ArquivoAusenteDa3024ENaoCriaONada) {
  PastaMotor pasta;
  const std::string caminho = pasta.Caminho("NAOEXISTE.MDB");
  EXPECT_EQ(NumeroDoErro([&] { motor::OpenDatabase(caminho); }), 3024);
  EXPECT_NE(motor::Errors()[0].Description.find("NAOEXISTE.MDB"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(caminho));
  // A missing parent folder and an empty path fail like a missing file. The folder itself
  // (Caminho("")) gives 3044 instead. A read-only open (third argument true) still gives 3024 and
  // creates nothing.
  EXPECT_EQ(NumeroDoErro([&] { motor::OpenDatabase(pasta.Caminho("sem/pasta/ZARVO.MDB")); }), 3024);
  EXPECT_EQ(NumeroDoErro([&] { motor::OpenDatabase(""); }), 3024);
  EXPECT_EQ(NumeroDoErro([&] { motor::OpenDatabase(pasta.Caminho("")); }), 3044);
  EXPECT_EQ(NumeroDoErro([&] { motor::OpenDatabase(caminho, false, true); }), 3024);
  EXPECT_FALSE(std::filesystem::exists(caminho));
}

// A database whose first page was overwritten: SQLite sees the file as damaged.
TEST(AbrirBase, BaseDanificadaDa3049) {
  PastaMotor pasta;
  const std::string caminho = BaseComTabela(pasta, "DANIFICADA.MDB");
  std::string bytes = pasta.LerBytes(caminho);
  ASSERT_GT(bytes.size(), 200u);
  // Offset 100 is where page 1's b-tree header begins, just past the file header. Overwriting
  // bytes 100 to 111 spoils the page that holds the schema.
  for (size_t i = 100; i < 112; ++i) bytes[i] = '\x7F';
  pasta.GravarBytes("DANIFICADA.MDB", bytes);
  EXPECT_EQ(NumeroDoErro([&] { motor::OpenDatabase(caminho); }), 3049);
  EXPECT_EQ(pasta.LerBytes(caminho), bytes);
}

// The schema is sound but a table's own page is not: the file opens, reading the table
// gives 3049.
TEST(AbrirBase, TabelaDanificadaDa3049AoSerLida) {
  PastaMotor pasta;
  const std::string caminho = BaseComTabela(pasta, "TABELA.MDB");
  long raiz = 0, tamanhoPagina = 0;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(caminho.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                           "WHERE name = 'TABELA_PRO'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    raiz = sqlite3_column_int(st, 0);
    tamanhoPagina = sqlite3_column_int(st, 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  std::string bytes = pasta.LerBytes(caminho);
  // Pages are numbered from 1, so page n starts at (n - 1) × page size; for example, root 2 with
  // 4096-byte pages starts at byte 4096. Only that table's page is spoiled, so the open succeeds
  // and the read fails.
  const size_t inicio = static_cast<size_t>((raiz - 1) * tamanhoPagina);
  ASSERT_GT(bytes.size(), inicio + 16);
  for (size_t i = inicio; i < inicio + 16; ++i) bytes[i] = '\x55';
  pasta.GravarBytes("TABELA.MDB", bytes);
  auto base = motor::OpenDatabase(caminho);
  EXPECT_EQ(NumeroDoErro([&] { base->OpenRecordset("SELECT * FROM TABELA_PRO"); }), 3049);
}

class ArquivoSomenteLeitura : public ::testing::Test {
 protected:
  void SetUp() override {
    caminho_ = BaseComTabela(pasta_, "LEITURA.MDB");
    if (::geteuid() == 0) {
      // The superuser writes through permissions; an immutable file stops it too.
      imutavel_ = std::system(("chattr +i '" + caminho_ + "' 2>/dev/null").c_str()) == 0;
      if (!imutavel_) GTEST_SKIP() << "sem como proteger o arquivo contra o superusuário";
    } else {
      ::chmod(caminho_.c_str(), 0444);
    }
  }
  void TearDown() override {
    // The immutable attribute is cleared again, because an immutable file cannot be deleted.
    if (imutavel_) std::system(("chattr -i '" + caminho_ + "'").c_str());
  }
  PastaMotor pasta_;
  std::string caminho_;
  bool imutavel_ = false;
};

TEST_F(ArquivoSomenteLeitura, AbrirParaGravarDa3051EParaLerFunciona) {
  // Opening for writing fails with 3051; a read-only open works, and then both recordset edits and
  // Execute give 3027.
  EXPECT_EQ(NumeroDoErro([&] { motor::OpenDatabase(caminho_, false, false, ";pwd=vestribo"); }), 3051);
  auto base = motor::OpenDatabase(caminho_, false, true);
  EXPECT_FALSE(base->Updatable());
  auto rs = base->OpenRecordset("TABELA_PRO");
  EXPECT_EQ(rs->Fields("CODIGO").Value(), plataforma::Variant("P1"));
  EXPECT_FALSE(rs->Updatable());
  EXPECT_EQ(NumeroDoErro([&] { rs->Edit(); }), 3027);
  EXPECT_EQ(NumeroDoErro([&] { base->Execute("DELETE FROM TABELA_PRO"); }), 3027);
}

TEST(AbrirBase, BaseAbertaComExclusividadeRecusaOutraConexao) {
  const testes::EsperaCurta espera;
  PastaMotor pasta;
  const std::string caminho = BaseComTabela(pasta, "EXCLUSIVA.MDB");
  // The second argument true asks for exclusive use. While it is held, a plain open gets 3045.
  // After Close the same path opens and reads normally, so the lock lasts only until Close.
  auto dona = motor::OpenDatabase(caminho, true, false);
  EXPECT_EQ(NumeroDoErro([&] { motor::OpenDatabase(caminho); }), 3045);
  dona->Close();
  auto outra = motor::OpenDatabase(caminho);
  EXPECT_EQ(outra->OpenRecordset("TABELA_PRO")->Fields("CODIGO").Value(), plataforma::Variant("P1"));
}

TEST(AbrirBase, DepoisDeFecharABaseEOsRecordsetsNaoServemMais) {
  PastaMotor pasta;
  auto base = motor::OpenDatabase(BaseComTabela(pasta, "ZARVO.MDB"));
  auto rs = base->OpenRecordset("TABELA_PRO");
  base->Close();
  // Recordsets opened before Close, their field values, new recordsets and Execute all fail with
  // 3420 rather than reaching the closed file.
  EXPECT_EQ(NumeroDoErro([&] { rs->MoveNext(); }), 3420);
  EXPECT_EQ(NumeroDoErro([&] { rs->Fields("CODIGO").Value(); }), 3420);
  EXPECT_EQ(NumeroDoErro([&] { base->OpenRecordset("TABELA_PRO"); }), 3420);
  EXPECT_EQ(NumeroDoErro([&] { base->Execute("DELETE FROM TABELA_PRO"); }), 3420);
}

TEST(CriarBase, CriaUmArquivoQueOSqliteLeENaoSobrescreveOutro) {
  PastaMotor pasta;
  const std::string caminho = BaseComTabela(pasta, "NOVA.MDB");
  EXPECT_EQ(pasta.LerBytes(caminho).substr(0, 15), "SQLite format 3");
  // CreateDatabase on an existing path fails with 3204. Reopening then still finds the one table,
  // so the file was not overwritten.
  EXPECT_EQ(NumeroDoErro([&] { motor::CreateDatabase(caminho); }), 3204);
  auto base = motor::OpenDatabase(caminho);
  EXPECT_EQ(base->TableDefs().Count(), 1u);
}

}  // namespace
