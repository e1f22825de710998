// The libmdb reader on real Access files: which tables it offers and the file's
// version, the rows as values, and the first bytes that make a file an Access one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcessoTeste.h"
#include "app/importar_mdb/FalhaImportacao.h"
#include "app/importar_mdb/LeitorMdb.h"

namespace {

using importar_mdb::LeitorMdb;

// One expected outcome for a sample file: the version name the reader reports and the exact table
// list in the order the reader returns it.
struct ArquivoEsperado {
  const char* arquivo;
  const char* versao;
  std::vector<std::string> tabelas;
};

TEST(LeitorMdb, TabelasDoUsuarioEVersao) {
  // Every Access generation appears here, from Jet 3 through Jet 4 to ACE. A password-protected
  // Jet 4 file is expected to open and list its table like the others.
  const std::vector<ArquivoEsperado> casos = {
      {"jet3-tipos.mdb", "Jet 3", {"Table1", "Table2", "Table3", "Table4"}},
      {"jet4-tipos.mdb", "Jet 4", {"Table1", "Table2", "Table3", "Table4"}},
      {"jet4-numericos.mdb", "Jet 4", {"test"}},
      {"jet4-com-senha.mdb", "Jet 4", {"Table1"}},
      {"ace-amostra.accdb", "ACE", {"Asset Items"}},
  };
  for (const auto& c : casos) {
    // Tags every failure in the loop with the file name, so a mismatch points to the case that
    // broke.
    SCOPED_TRACE(c.arquivo);
    LeitorMdb leitor(testes::ArquivoMdb(c.arquivo));
    EXPECT_EQ(leitor.Versao(), c.versao);
    // The comparison covers both content and order, so a reordered list fails just as a missing
    // table would.
    EXPECT_EQ(leitor.Tabelas(), c.tabelas);  // no MSys* tables
  }
}

TEST(LeitorMdb, LinhasComNulosEContagemDoArquivo) {
  LeitorMdb leitor(testes::ArquivoMdb("ace-amostra.accdb"));
  const importar_mdb::TabelaMdb t = leitor.Descrever("Asset Items");
  // Descrever reports the row count stored in the file. LerLinhas below must deliver the same
  // count when it reads the rows.
  EXPECT_EQ(t.linhas, 65u);
  ASSERT_EQ(t.colunas.size(), 13u);
  EXPECT_EQ(t.colunas[12].nome, "Comments");
  std::vector<std::vector<plataforma::Variant>> linhas;
  // LerLinhas calls the callback once per row and returns how many rows it read. The returned
  // count must match both the rows collected and t.linhas.
  EXPECT_EQ(leitor.LerLinhas("Asset Items", [&](const auto& v) { linhas.push_back(v); }), 65u);
  ASSERT_EQ(linhas.size(), 65u);
  for (const auto& l : linhas) {
    ASSERT_EQ(l.size(), 13u);
    EXPECT_TRUE(l[12].IsNull());   // an empty memo is Null, not ""
    EXPECT_FALSE(l[0].IsNull());
  }
  EXPECT_EQ(linhas[0][0], plataforma::Variant("30050"));
  ASSERT_NE(linhas[0][8].ComoMoeda(), nullptr);
  // Currency comes back in ten-thousandths: 19955000 / 10000 = 1995,50.
  EXPECT_EQ(linhas[0][8].ComoMoeda()->Dezmilesimos(), 19955000);
}

TEST(LeitorMdb, CabecalhoDoAccess) {
  // Both headers are built with an explicit length of 20 bytes: 4 leading bytes, 15 text
  // characters and a trailing NUL. A plain C-string constructor would stop at the first NUL.
  const std::string jet = std::string("\0\1\0\0Standard Jet DB\0", 20);
  const std::string ace = std::string("\0\1\0\0Standard ACE DB\0", 20);
  EXPECT_TRUE(importar_mdb::CabecalhoAccess(jet));
  EXPECT_TRUE(importar_mdb::CabecalhoAccess(ace));
  EXPECT_FALSE(importar_mdb::CabecalhoAccess(""));
  // A 12-byte prefix of a valid header is rejected, so a truncated file does not pass.
  EXPECT_FALSE(importar_mdb::CabecalhoAccess(jet.substr(0, 12)));
  EXPECT_FALSE(importar_mdb::CabecalhoAccess(std::string("\0\1\0\0Standard XYZ DB\0", 20)));
  // This input is 24 bytes, longer than the 20-byte header, yet still rejected. The check
  // therefore looks at content, not just length.
  EXPECT_FALSE(importar_mdb::CabecalhoAccess(std::string("SQLite format 3\0", 16) + std::string(8, '\0')));
}

TEST(LeitorMdb, TabelaQueNaoExisteFalha) {
  LeitorMdb leitor(testes::ArquivoMdb("jet4-com-senha.mdb"));
  // Asking for a table the file lacks throws FalhaImportacao; it does not return an empty
  // description.
  EXPECT_THROW(leitor.Descrever("NaoExiste"), importar_mdb::FalhaImportacao);
}

}  // namespace
