// Importing real Access files into the engine: the structure the engine's catalogue
// keeps (types, sizes, indexes), the values under the engine's conventions, the row
// counts, and Jet SQL on the result as the programs will run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AcessoTeste.h"
#include "app/importar_mdb/ContagemAvisos.h"
#include "app/importar_mdb/FalhaImportacao.h"
#include "app/importar_mdb/Importacao.h"
#include "db/motor/Motor.h"
#include "plataforma/Formato.h"
#include "plataforma/Valor.h"

namespace {

using motor::TipoCampo;
using plataforma::Variant;

class Importacao : public ::testing::Test {
 protected:
  std::unique_ptr<motor::Database> Importar(const std::string& origem, const std::string& nome = "ZARVO.MDB") {
    importar_mdb::PedidoImportacao pedido;
    pedido.origem = origem;
    pedido.destino = (pasta / nome).string();
    resultado = importar_mdb::Importar(pedido);
    return motor::OpenDatabase(pedido.destino);
  }

  // The values of one column of a Jet SELECT, as text ("Null" for Null).
  static std::vector<std::string> Coluna(motor::Database& base, const std::string& sql) {
    auto rs = base.OpenRecordset(sql, motor::TipoRecordset::Snapshot);
    std::vector<std::string> r;
    for (; !rs->Eof(); rs->MoveNext()) {
      const Variant v = rs->Fields(0).Value();
      r.push_back(v.IsNull() ? "Null" : plataforma::CStr(v));
    }
    return r;
  }

  testes::PastaTemporaria pasta;
  importar_mdb::ResultadoImportacao resultado;
};

struct CampoEsperado {
  const char* nome;
  TipoCampo tipo;
  long tamanho;
};

class ImportacaoTipos : public Importacao, public ::testing::WithParamInterface<const char*> {};

TEST_P(ImportacaoTipos, TabelaComTiposTamanhosIndicesEValores) {
  auto base = Importar(testes::ArquivoMdb(GetParam()));
  ASSERT_EQ(resultado.tabelas.size(), 4u);
  std::map<std::string, unsigned long> linhas;
  for (const auto& t : resultado.tabelas) linhas[t.nome] = t.linhas;
  EXPECT_EQ(linhas, (std::map<std::string, unsigned long>{{"Table1", 2}, {"Table2", 0}, {"Table3", 0}, {"Table4", 0}}));

  const motor::TableDef t = base->TableDefs("Table1");
  const std::vector<CampoEsperado> esperados = {
      {"A", TipoCampo::Text, 50},    {"B", TipoCampo::Text, 100},    {"C", TipoCampo::Byte, 1},
      {"D", TipoCampo::Integer, 2},  {"E", TipoCampo::Long, 4},      {"F", TipoCampo::Double, 8},
      {"G", TipoCampo::Date, 8},     {"H", TipoCampo::Currency, 8},  {"I", TipoCampo::Boolean, 1}};
  ASSERT_EQ(t.Fields().size(), esperados.size());
  for (size_t i = 0; i < esperados.size(); ++i) {
    SCOPED_TRACE(esperados[i].nome);
    EXPECT_EQ(t.Fields()[i].Name(), esperados[i].nome);
    EXPECT_EQ(t.Fields()[i].Type(), esperados[i].tipo);
    EXPECT_EQ(t.Fields()[i].Size(), esperados[i].tamanho);
  }
  EXPECT_EQ(base->TableDefs("Table2").Fields().size(), 89u);
  EXPECT_EQ(base->TableDefs("Table3").Fields("a").Attributes() & motor::atributo_campo::AutoIncremento,
            motor::atributo_campo::AutoIncremento);
  EXPECT_EQ(base->TableDefs("Table4").Fields("data").Size(), 38);

  // Indexes keep their Access names, unique and primary flags.
  const motor::Index chave = t.Indexes("PrimaryKey");
  EXPECT_TRUE(chave.Primary());
  EXPECT_TRUE(chave.Unique());
  EXPECT_EQ(chave.Fields(), std::vector<std::string>{"A"});
  bool indiceB = false;
  for (const auto& x : t.Indexes())
    if (x.Fields() == std::vector<std::string>{"B"}) {
      indiceB = true;
      EXPECT_FALSE(x.Unique());
      EXPECT_FALSE(x.Primary());
    }
  EXPECT_TRUE(indiceB);

  // Values under the engine's conventions: Currency exact, dates as OLE dates, Yes/No.
  auto rs = base->OpenRecordset("SELECT * FROM Table1 WHERE A = 'abcdefg'");
  ASSERT_FALSE(rs->Eof());
  EXPECT_EQ(rs->Fields("B").Value(), Variant("hijklmnop"));
  EXPECT_EQ(plataforma::CInt(rs->Fields("C").Value()), 2);
  EXPECT_EQ(plataforma::CInt(rs->Fields("D").Value()), 222);
  EXPECT_EQ(plataforma::CLng(rs->Fields("E").Value()), 333333333);
  EXPECT_DOUBLE_EQ(plataforma::CDbl(rs->Fields("F").Value()), 444.555);
  ASSERT_TRUE(rs->Fields("G").Value().IsDate());
  EXPECT_EQ(plataforma::Format(rs->Fields("G").Value(), "dd/mm/yyyy hh:nn:ss"), "21/09/1974 00:00:00");
  ASSERT_NE(rs->Fields("H").Value().ComoMoeda(), nullptr);
  EXPECT_EQ(rs->Fields("H").Value().ComoMoeda()->Dezmilesimos(), 35000);
  EXPECT_EQ(rs->Fields("I").Value(), Variant(true));

  // Jet SQL on the result: a date literal and a Yes/No in the criteria.
  EXPECT_EQ(Coluna(*base, "SELECT A FROM Table1 WHERE G = #9/21/1974# AND I = TRUE"), std::vector<std::string>{"abcdefg"});
  EXPECT_EQ(Coluna(*base, "SELECT A FROM Table1 WHERE G < #1/1/1980# OR I = FALSE ORDER BY A"),
            (std::vector<std::string>{"a", "abcdefg"}));
  EXPECT_EQ(Coluna(*base, "SELECT H FROM Table1 WHERE NOT I"), std::vector<std::string>{"0"});
}

INSTANTIATE_TEST_SUITE_P(JetTresEQuatro, ImportacaoTipos, ::testing::Values("jet3-tipos.mdb", "jet4-tipos.mdb"));

TEST_F(Importacao, AceComNomesComEspacoNulosEMoeda) {
  auto base = Importar(testes::ArquivoMdb("ace-amostra.accdb"));
  EXPECT_EQ(resultado.versao, "ACE");
  ASSERT_EQ(resultado.tabelas.size(), 1u);
  EXPECT_EQ(resultado.tabelas[0].nome, "Asset Items");
  EXPECT_EQ(resultado.tabelas[0].linhas, 65u);
  const motor::TableDef t = base->TableDefs("Asset Items");
  EXPECT_EQ(t.Fields("Asset No").Size(), 5);
  EXPECT_EQ(t.Fields("Cost").Type(), TipoCampo::Currency);
  EXPECT_EQ(t.Fields("Acquired").Type(), TipoCampo::Date);
  EXPECT_EQ(t.Fields("Comments").Type(), TipoCampo::Memo);
  bool primaria = false;
  for (const auto& x : t.Indexes())
    if (x.Primary()) primaria = x.Fields() == std::vector<std::string>{"Asset No"};
  EXPECT_TRUE(primaria);

  EXPECT_EQ(Coluna(*base, "SELECT COUNT(*) FROM [Asset Items]"), std::vector<std::string>{"65"});
  EXPECT_EQ(Coluna(*base, "SELECT [Cost] FROM [Asset Items] WHERE [Asset No] = '30050'"),
            std::vector<std::string>{"1995,5"});
  // Nulls stay Null: the memo of every row, two texts of the last one.
  EXPECT_EQ(Coluna(*base, "SELECT COUNT(*) FROM [Asset Items] WHERE [Comments] IS NULL"), std::vector<std::string>{"65"});
  EXPECT_EQ(Coluna(*base, "SELECT [Asset No] FROM [Asset Items] WHERE [Tax Scale] IS NULL AND [Supplier No] IS NULL"),
            std::vector<std::string>{"30118"});
  EXPECT_EQ(Coluna(*base, "SELECT [Asset No] FROM [Asset Items] WHERE [Acquired] = #10/27/1999# AND [Warranty] = 0"),
            std::vector<std::string>{"30118"});
}

TEST_F(Importacao, ArquivoComSenhaDeBaseLidoSemASenha) {
  auto base = Importar(testes::ArquivoMdb("jet4-com-senha.mdb"));
  EXPECT_EQ(Coluna(*base, "SELECT Data FROM Table1 ORDER BY ID"), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_TRUE(base->TableDefs("Table1").Fields("ID").Attributes() & motor::atributo_campo::AutoIncremento);
  // The counter goes on after the imported keys.
  base->Execute("INSERT INTO Table1 (Data) VALUES ('Four')");
  EXPECT_EQ(Coluna(*base, "SELECT ID FROM Table1 WHERE Data = 'Four'"), std::vector<std::string>{"4"});
}

TEST_F(Importacao, DecimaisDoJet4ViramDouble) {
  auto base = Importar(testes::ArquivoMdb("jet4-numericos.mdb"));
  EXPECT_EQ(base->TableDefs("test").Fields("col2").Type(), TipoCampo::Double);
  EXPECT_EQ(Coluna(*base, "SELECT col2 & ';' & col3 & ';' & col4 & ';' & col5 & ';' & col6 & ';' & col7 FROM test"),
            std::vector<std::string>{"1;0;0;4;-1;1"});
}

// The originals have no accented text: a copy with a value changed in the file's own
// encoding (CP1252 bytes in Jet 3, compressed Unicode in Jet 4) shows that the text
// arrives in UTF-8.
TEST_F(Importacao, AcentosDoJet3EDoJet4ChegamEmUtf8) {
  const auto jet3 = testes::CopiaAlterada(pasta, "jet3-tipos.mdb", "hijklmnop", "Promo\xe7\xe3o!");
  auto base3 = Importar(jet3.string(), "JET3.MDB");
  EXPECT_EQ(Coluna(*base3, "SELECT B FROM Table1 WHERE A = 'abcdefg'"), std::vector<std::string>{"Promoção!"});
  EXPECT_EQ(Coluna(*base3, "SELECT A FROM Table1 WHERE B = 'Promoção!'"), std::vector<std::string>{"abcdefg"});

  const auto jet4 = testes::CopiaAlterada(pasta, "jet4-com-senha.mdb", "\xff\xfeThree", "\xff\xfeTr\xeas!");
  auto base4 = Importar(jet4.string(), "JET4.MDB");
  EXPECT_EQ(Coluna(*base4, "SELECT Data FROM Table1 WHERE ID = 3"), std::vector<std::string>{"Três!"});
}

// Damaged copies of the fixtures, cut short or with bytes changed all over: some make the
// Access library loop for ever (and grow), others fail at once. Each import fails with its
// message, never hangs, and leaves neither the destination nor a provisional file.
TEST_F(Importacao, ArquivoDanificadoFalhaSemTravarESemDeixarNada) {
  struct Caso {
    const char* fixture;
    size_t corte;    // 0: whole, with bytes changed
    bool vaiTravar;  // the library would loop on it
  };
  const Caso casos[] = {
      {"jet3-tipos.mdb", 94208, true},
      {"ace-amostra.accdb", 438272, true},
      {"jet4-tipos.mdb", 2883584, true},
      {"jet4-com-senha.mdb", 0, false},
      {"jet3-tipos.mdb", 8192, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.corte));
    std::string bytes = testes::LerBytesMdb(testes::ArquivoMdb(c.fixture));
    if (c.corte > 0) {
      bytes.resize(c.corte);
    } else {
      for (size_t i = 4096; i < bytes.size(); i += 997) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    }
    const auto origem = pasta / "danificado.mdb";
    testes::GravarBytesMdb(origem, bytes);
    importar_mdb::PedidoImportacao pedido;
    pedido.origem = origem.string();
    pedido.destino = (pasta / "ZARVO.MDB").string();
    pedido.limites.esperaSegundos = 2;
    try {
      importar_mdb::Importar(pedido);
      ADD_FAILURE() << "a importação de um arquivo danificado terminou bem";
    } catch (const importar_mdb::FalhaImportacao& e) {
      if (c.vaiTravar) {
        EXPECT_EQ(std::string(e.what()), "o arquivo '" + origem.string() +
                                             "' está danificado (a leitura não avançou por 2 segundos)");
      }
    }
    std::vector<std::string> restos;
    for (const auto& entrada : std::filesystem::directory_iterator(pasta.Caminho()))
      if (entrada.path().filename() != "danificado.mdb") restos.push_back(entrada.path().filename());
    EXPECT_TRUE(restos.empty()) << restos.front();
  }
}

// A reader that runs out of the memory it is allowed says so, as a damaged file does,
// rather than naming the signal the library died by.
TEST_F(Importacao, LeitorSemMemoriaDizQuePrecisouDeMaisMemoria) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' shadow memory needs the address space: no limit applies";
#endif
  importar_mdb::PedidoImportacao pedido;
  pedido.origem = testes::ArquivoMdb("jet4-tipos.mdb");
  pedido.destino = (pasta / "ZARVO.MDB").string();
  pedido.limites.memoriaBytes = 1 << 20;
  try {
    importar_mdb::Importar(pedido);
    ADD_FAILURE() << "a leitura coube em 1 MB";
  } catch (const importar_mdb::FalhaImportacao& e) {
    const std::string texto = e.what();
    EXPECT_NE(texto.find("está danificado (a leitura precisou de mais memória que o limite de 1 MB)"), std::string::npos)
        << texto;
  }
  EXPECT_FALSE(std::filesystem::exists(pedido.destino));
}

TEST_F(Importacao, PaginaDeCodigoDoJet3DadaNoAmbiente) {
  // 0x87 0xC6 are ç and ã in CP850, other letters in CP1252.
  const auto jet3 = testes::CopiaAlterada(pasta, "jet3-tipos.mdb", "hijklmnop", "Promo\x87\xc6o!");
  testes::VariavelDeAmbiente pagina("MDB_JET3_CHARSET", "CP850");
  auto base = Importar(jet3.string());
  EXPECT_EQ(Coluna(*base, "SELECT B FROM Table1 WHERE A = 'abcdefg'"), std::vector<std::string>{"Promoção!"});
}

// The library's warning lines are counted as they come, in blocks cut anywhere, however
// many and however long: a flood of short lines or one line of megabytes is counted in one
// pass, and only the first warning's first characters are kept.
TEST(ContagemAvisos, ContaAsLinhasEmQualquerCorteEGuardaOComecoDaPrimeira) {
  struct Caso {
    const char* nome;
    std::string texto;
    unsigned long linhas;
    std::string primeiro;
  };
  const std::string longa(2 << 20, 'w');
  std::string curtas;
  for (int i = 0; i < 2000000; ++i) curtas += "a\n";
  const Caso casos[] = {
      {"nenhum", "", 0, ""},
      {"dois", "primeiro aviso\nsegundo\n", 2, "primeiro aviso"},
      {"sem a última quebra", "um\ndois", 2, "um"},
      {"vazias", "\n\n\n", 3, ""},
      {"dois milhões de linhas curtas", curtas, 2000000, "a"},
      {"uma linha de 2 MB", longa + "\nfim\n", 2, longa.substr(0, importar_mdb::ContagemAvisos::kMaiorAviso)},
  };
  for (const Caso& c : casos) {
    for (const size_t bloco : {size_t{1}, size_t{7}, size_t{65536}}) {
      if (bloco == 1 && c.texto.size() > 100000) continue;
      SCOPED_TRACE(std::string(c.nome) + " em blocos de " + std::to_string(bloco));
      importar_mdb::ContagemAvisos contagem;
      for (size_t i = 0; i < c.texto.size(); i += bloco) contagem.Receber(std::string_view(c.texto).substr(i, bloco));
      contagem.Concluir();
      EXPECT_EQ(contagem.Quantos(), c.linhas);
      EXPECT_EQ(contagem.Primeiro(), c.primeiro);
    }
  }
}

}  // namespace
