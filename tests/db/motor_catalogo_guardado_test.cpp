// What SQLite says of a table (columns, indexes) is kept on the station between processes
// under the text of the table's rows in sqlite_master. A later process must describe every
// table exactly as SQLite would, whatever happened to the file in between (columns and
// indexes added by another program, the file replaced by another with the same schema
// version, a view whose table changed), and a damaged or missing cache file is no cache.
// "Another process" is this one after forgetting what it has in memory.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/ProcessoMorto.h"
#include "db/motor/Motor.h"
#include "db/motor/catalogo/CatalogoCompartilhado.h"
#include "db/motor/catalogo/CatalogoGuardado.h"
#include "motor_pasta_temporaria.h"

namespace {

namespace fs = std::filesystem;
using testes::OutraConexao;
using testes::VariavelDeAmbiente;

class CatalogoGuardado : public testes::TesteMotor {
 protected:
  void SetUp() override {
    motor::interno::EsquecerCatalogoGuardado();
    // A table made by another tool with what SQLite can say of one: a counter key,
    // defaults, NOT NULL, a generated column, UNIQUE constraints, descending and
    // expression indexes, collations; a table without rowid; a view.
    caminho_ = pasta_.Sqlite3("LOJA.MDB", R"(
      CREATE TABLE clientes (id INTEGER PRIMARY KEY AUTOINCREMENT, nome TEXT NOT NULL DEFAULT 'sem nome',
        cpf TEXT UNIQUE COLLATE NOCASE, limite REAL DEFAULT (10.5), nome_maior TEXT GENERATED ALWAYS AS (upper(nome)),
        UNIQUE (nome, limite));
      CREATE INDEX ix_limite ON clientes (limite DESC, nome COLLATE NOCASE);
      CREATE INDEX ix_expr ON clientes (lower(nome));
      CREATE TABLE itens (pedido INTEGER, linha INTEGER, codigo TEXT, PRIMARY KEY (pedido, linha)) WITHOUT ROWID;
      CREATE VIEW clientes_v AS SELECT * FROM clientes;
      INSERT INTO clientes (nome, cpf, limite) VALUES ('ana', '1', 5);
    )");
    // The engine's own tables on top: fields with Access types, a per-table index name.
    motor::OpenDatabase(caminho_)->Execute(
        "CREATE TABLE PRODUTOS (CODIGO TEXT(20), PRECO CURRENCY, ATIVO YESNO, CADASTRO DATETIME)");
    motor::OpenDatabase(caminho_)->Execute("CREATE UNIQUE INDEX ID_PRO ON PRODUTOS (CODIGO) WITH PRIMARY");
  }

  // Everything the catalogue tells of each table, one line per field and index.
  static std::string Descrever(motor::Database& base, const std::vector<std::string>& tabelas) {
    std::string r;
    for (const auto& nome : tabelas) {
      const motor::TableDef t = base.TableDefs(nome);
      r += "[" + t.Name() + "]\n";
      for (const auto& f : t.Fields())
        r += "  " + f.Name() + " tipo=" + std::to_string(static_cast<int>(f.Type())) + " tam=" +
             std::to_string(f.Size()) + " padrao=" + f.DefaultValue() + " obrig=" + std::to_string(f.Required()) +
             " atrib=" + std::to_string(f.Attributes()) + "\n";
      for (const auto& i : t.Indexes()) {
        r += "  indice " + i.Name() + " unico=" + std::to_string(i.Unique()) + " prim=" + std::to_string(i.Primary());
        for (const auto& c : i.Fields()) r += " " + c;
        r += "\n";
      }
    }
    return r;
  }

  // Opens the file as a new process would, reads the tables inside a job's reads (which
  // is when descriptions are kept) and closes it, which writes the cache.
  std::string ComoNovoProcesso(const std::vector<std::string>& tabelas) {
    motor::interno::EsquecerCatalogoGuardado();
    struct stat st {};
    if (::stat(caminho_.c_str(), &st) == 0)
      motor::interno::EsquecerTabelasCompartilhadas({static_cast<unsigned long long>(st.st_dev),
                                                     static_cast<unsigned long long>(st.st_ino)});
    std::string r;
    {
      motor::LeituraAgrupada leituras;
      auto base = motor::OpenDatabase(caminho_);
      r = Descrever(*base, tabelas);
      base->Close();
    }
    return r;
  }

  fs::path Arquivo() const { return cache_.Caminho() / "catalogo-sqlite"; }

  testes::PastaTemporaria cache_;
  VariavelDeAmbiente pastaCache_{"ZARVO_PASTA_CACHE", cache_.Caminho().string()};
  const std::vector<std::string> tabelas_ = {"clientes", "itens", "clientes_v", "PRODUTOS"};
};

TEST_F(CatalogoGuardado, UmProcessoSeguinteDescreveCadaTabelaComoOSqlite) {
  fs::remove(Arquivo());
  const std::string semCache = [&] {
    VariavelDeAmbiente sem("ZARVO_PASTA_CACHE", "");
    return ComoNovoProcesso(tabelas_);
  }();
  EXPECT_FALSE(fs::exists(Arquivo()));
  const std::string primeiro = ComoNovoProcesso(tabelas_);
  ASSERT_TRUE(fs::exists(Arquivo()));
  EXPECT_EQ(fs::status(Arquivo()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  const std::string segundo = ComoNovoProcesso(tabelas_);
  EXPECT_EQ(primeiro, semCache);
  EXPECT_EQ(segundo, semCache);
  // The sample covers what the cache must carry.
  EXPECT_NE(semCache.find("indice ix_limite unico=0 prim=0 limite nome"), std::string::npos) << semCache;
  EXPECT_NE(semCache.find("indice ID_PRO unico=1 prim=1 CODIGO"), std::string::npos) << semCache;
  EXPECT_NE(semCache.find("nome tipo=10 tam=255 padrao='sem nome' obrig=1"), std::string::npos) << semCache;
  // A generated column is no field of the table (the view shows it as any other).
  EXPECT_GT(semCache.find("nome_maior"), semCache.find("[clientes_v]")) << semCache;
}

TEST_F(CatalogoGuardado, OQueOutroProgramaMudouNaTabelaApareceNoProcessoSeguinte) {
  ComoNovoProcesso(tabelas_);
  OutraConexao outra(caminho_);
  ASSERT_EQ(outra.Executar("ALTER TABLE clientes ADD COLUMN email TEXT DEFAULT 'x@y';"
                           "CREATE UNIQUE INDEX ix_email ON clientes (email);"
                           "DROP INDEX ix_expr;"),
            0);
  const std::string depois = ComoNovoProcesso(tabelas_);
  EXPECT_NE(depois.find("email tipo=10 tam=255 padrao='x@y'"), std::string::npos) << depois;
  EXPECT_NE(depois.find("indice ix_email unico=1"), std::string::npos) << depois;
  // The view reads the table: its new column shows there too.
  const auto visao = depois.find("[clientes_v]");
  ASSERT_NE(visao, std::string::npos);
  EXPECT_NE(depois.find("email", visao), std::string::npos) << depois;
  VariavelDeAmbiente sem("ZARVO_PASTA_CACHE", "");
  EXPECT_EQ(depois, ComoNovoProcesso(tabelas_));
}

TEST_F(CatalogoGuardado, OutroArquivoNoMesmoLugarComAMesmaVersaoDoEsquemaNaoHerdaADescricao) {
  // Two files whose schema version is the same (one statement each) and whose table of
  // the same name differs; the second copied over the first keeps its inode.
  const std::string a = pasta_.Sqlite3("A.MDB", "CREATE TABLE t (a INTEGER, b TEXT);");
  const std::string b = pasta_.Sqlite3("B.MDB", "CREATE TABLE t (a INTEGER, c REAL NOT NULL);");
  caminho_ = a;
  const std::string antes = ComoNovoProcesso({"t"});
  EXPECT_NE(antes.find("  b "), std::string::npos) << antes;
  fs::copy_file(b, a, fs::copy_options::overwrite_existing);
  const std::string depois = ComoNovoProcesso({"t"});
  EXPECT_EQ(depois.find("  b "), std::string::npos) << depois;
  EXPECT_NE(depois.find("  c tipo=7 tam=8 padrao= obrig=1"), std::string::npos) << depois;
}

TEST_F(CatalogoGuardado, UmArquivoDeCacheDanificadoEhIgnoradoEFeitoDeNovo) {
  fs::remove(Arquivo());
  const std::string certo = ComoNovoProcesso(tabelas_);
  // What one process writes on a station without a cache file.
  const std::string bom = testes::LerBytes(Arquivo());
  ASSERT_GT(bom.size(), 64u);
  std::string trocado = bom;
  trocado[bom.size() / 2] ^= 0x20;
  std::string outraVersao = bom;
  outraVersao[22] ^= 1;  // the format's version, right after the signature line
  const std::vector<std::pair<const char*, std::string>> casos = {
      {"vazio", ""},
      {"lixo", std::string(4096, '\xAB')},
      {"cortado", bom.substr(0, bom.size() / 3)},
      {"um byte trocado", trocado},
      {"outra versão", outraVersao},
      {"bytes a mais", bom + "x"},
  };
  for (const auto& [nome, bytes] : casos) {
    SCOPED_TRACE(nome);
    testes::GravarBytes(Arquivo(), bytes);
    EXPECT_EQ(ComoNovoProcesso(tabelas_), certo);
    // Written again whole, as on a station that had none.
    EXPECT_EQ(testes::LerBytes(Arquivo()), bom);
    EXPECT_EQ(ComoNovoProcesso(tabelas_), certo);
  }
}

TEST_F(CatalogoGuardado, SemPastaDeCacheUtilizavelTudoFuncionaSemCache) {
  const std::string certo = ComoNovoProcesso(tabelas_);
  // A file where the folder should be: nothing can be written under it.
  const fs::path bloqueio = cache_.Caminho() / "arquivo";
  testes::GravarBytes(bloqueio, "x");
  VariavelDeAmbiente outra("ZARVO_PASTA_CACHE", (bloqueio / "zarvo").string());
  EXPECT_EQ(ComoNovoProcesso(tabelas_), certo);
  EXPECT_EQ(ComoNovoProcesso(tabelas_), certo);
}

}  // namespace

namespace {

// The fingerprint of a table's rows in sqlite_master, as the engine makes it.
motor::interno::ImpressaoDigital DigitalDaTabela(const std::string& arquivo, const std::string& tabela) {
  motor::interno::ImpressaoDigital d;
  sqlite3* db = nullptr;
  sqlite3_open(arquivo.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE tbl_name = ?1 COLLATE NOCASE ORDER BY rowid",
                     -1, &st, nullptr);
  sqlite3_bind_text(st, 1, tabela.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < 3; ++c) d.Somar(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    if (sqlite3_column_type(st, 3) == SQLITE_NULL) d.SomarNulo();
    else d.Somar(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return d;
}

// An entry answers only for the very text it was made from: a description kept under the
// same fingerprint from another text (a crafted store can be made to share another's)
// is not taken for the table, which is described afresh.
TEST_F(CatalogoGuardado, UmaEntradaSoRespondePeloTextoDeQueFoiFeita) {
  const std::string certo = ComoNovoProcesso(tabelas_);
  motor::interno::EsquecerCatalogoGuardado();
  for (const std::string tabela : {"clientes", "itens", "PRODUTOS"}) {
    motor::interno::ImpressaoDigital outra = DigitalDaTabela(caminho_, tabela);
    ASSERT_FALSE(outra.texto.empty()) << tabela;
    outra.texto = "CREATE TABLE " + tabela + " (intrusa TEXT)";
    auto falsa = std::make_shared<motor::interno::EsquemaSqlite>();
    motor::interno::ColunaSqlite intrusa;
    intrusa.nome = "intrusa";
    intrusa.declarado = "TEXT";
    falsa->colunas.push_back(intrusa);
    motor::interno::GuardarEsquema(outra, falsa);
  }
  motor::interno::GravarCatalogoGuardado();
  EXPECT_EQ(ComoNovoProcesso(tabelas_), certo);
}

// The cache is used only from a folder of the user's that nobody else may write, and a
// regular file of the user's of a size the format allows; anything else is no cache, one
// line on the error output says why, the tables are described as without a cache, and
// nothing of what is there is changed (not even a folder's permissions).
TEST_F(CatalogoGuardado, PastaOuArquivoQueNaoSaoSoDoUsuarioNaoSaoUsados) {
  const std::string certo = ComoNovoProcesso(tabelas_);
  const std::string bom = testes::LerBytes(Arquivo());
  const fs::path raiz = cache_.Caminho() / "outros";
  fs::create_directory(raiz);
  const bool root = ::geteuid() == 0;
  struct Caso {
    const char* nome;
    std::function<fs::path()> preparar;  // the folder to use
    const char* motivo;
    bool precisaRoot = false;
  };
  const Caso casos[] = {
      {"pasta que todos gravam",
       [&] {
         const fs::path p = raiz / "compartilhada";
         fs::create_directory(p);
         fs::permissions(p, fs::perms::all | fs::perms::sticky_bit);
         testes::GravarBytes(p / "catalogo-sqlite", bom);
         return p;
       },
       "pode ser alterada por outros usuários"},
      {"pasta de outro usuário",
       [&] {
         const fs::path p = raiz / "alheia";
         fs::create_directory(p);
         fs::permissions(p, fs::perms::owner_all);
         testes::GravarBytes(p / "catalogo-sqlite", bom);
         (void)!::chown(p.c_str(), 12345, 12345);
         return p;
       },
       "pertence a outro usuário", true},
      {"arquivo de outro usuário",
       [&] {
         const fs::path p = raiz / "minha";
         fs::create_directory(p);
         fs::permissions(p, fs::perms::owner_all);
         testes::GravarBytes(p / "catalogo-sqlite", bom);
         (void)!::chown((p / "catalogo-sqlite").c_str(), 12345, 12345);
         return p;
       },
       "pertence a outro usuário", true},
      {"não é uma pasta",
       [&] {
         const fs::path p = raiz / "arquivo-comum";
         testes::GravarBytes(p, "x");
         fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
         return p;
       },
       "não é uma pasta"},
      {"ligação no lugar do arquivo",
       [&] {
         const fs::path p = raiz / "com-ligacao";
         fs::create_directory(p);
         fs::permissions(p, fs::perms::owner_all);
         testes::GravarBytes(raiz / "grande", "");
         fs::resize_file(raiz / "grande", 3ull << 30);  // sparse
         fs::create_symlink(raiz / "grande", p / "catalogo-sqlite");
         return p;
       },
       "não é um arquivo comum"},
      {"arquivo grande demais",
       [&] {
         const fs::path p = raiz / "com-grande";
         fs::create_directory(p);
         fs::permissions(p, fs::perms::owner_all);
         testes::GravarBytes(p / "catalogo-sqlite", "");
         fs::resize_file(p / "catalogo-sqlite", 3ull << 30);
         return p;
       },
       "grande demais"},
      {"caminho relativo", [&] { return fs::path("relativo/zarvo"); }, "não é um caminho absoluto"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.precisaRoot && !root) continue;
    const fs::path pasta = c.preparar();
    struct stat antes {};
    ::lstat(pasta.c_str(), &antes);
    VariavelDeAmbiente outra("ZARVO_PASTA_CACHE", pasta.string());
    testing::internal::CaptureStderr();
    EXPECT_EQ(ComoNovoProcesso(tabelas_), certo);
    const std::string erros = testing::internal::GetCapturedStderr();
    EXPECT_NE(erros.find("o catálogo guardado na estação não é usado"), std::string::npos) << erros;
    EXPECT_NE(erros.find(c.motivo), std::string::npos) << erros;
    EXPECT_EQ(std::count(erros.begin(), erros.end(), '\n'), 1) << erros;
    struct stat depois {};
    ::lstat(pasta.c_str(), &depois);
    EXPECT_EQ(antes.st_mode, depois.st_mode);
    EXPECT_FALSE(fs::exists(fs::current_path() / "relativo"));
  }
}

// A folder that does not exist yet is made for the user alone; the temporary files of a
// write killed before its rename are removed by the next write.
TEST_F(CatalogoGuardado, PastaNovaSoDoUsuarioERestosDeGravacoesMortasRemovidos) {
  const fs::path nova = cache_.Caminho() / "nova" / "zarvo";
  VariavelDeAmbiente outra("ZARVO_PASTA_CACHE", nova.string());
  const std::string certo = ComoNovoProcesso(tabelas_);
  struct stat st {};
  ASSERT_EQ(::stat(nova.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  const fs::path resto = nova / (".catalogo-sqlite.catalogo-" + testes::MarcaDe(testes::PidDeProcessoMorto()));
  testes::GravarBytes(resto, "gravação morta");
  fs::remove(nova / "catalogo-sqlite");
  EXPECT_EQ(ComoNovoProcesso(tabelas_), certo);
  EXPECT_TRUE(fs::exists(nova / "catalogo-sqlite"));
  EXPECT_FALSE(fs::exists(resto));
}

}  // namespace
