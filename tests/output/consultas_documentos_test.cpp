// The shared document queries on a real store database: salespeople lettered in the
// order of their first item, merged documents, the query test and the type-45 lookup.
#include <string>

#include <gtest/gtest.h>

#include "config/GlobaisModulo.h"
#include "config/loja_aberta.h"
#include "db/motor/Database.h"
#include "output/ConsultasDocumentos.h"
#include "output/EstadoBobina.h"
#include "plataforma/Valor.h"

namespace testes {
namespace {

using namespace ModuloIntegrado;

// Ana is salesperson 1 and Bruno is 2. Link 1 has items by Bruno, Ana and Bruno, and link 2 has
// one item by Ana. Document 10 merges links 1 and 2, whose numbers are 57 and 58.
class Consultas : public ::testing::Test {
 protected:
  Consultas()
      : loja({"INSERT INTO TABELA_FUN (CODIGO, Nome) VALUES (1, 'Ana')",
              "INSERT INTO TABELA_FUN (CODIGO, Nome) VALUES (2, 'Bruno')",
              "INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, FUNCIONARIO) VALUES (1, 1, 'P1', 2)",
              "INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, FUNCIONARIO) VALUES (1, 2, 'P2', 1)",
              "INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, FUNCIONARIO) VALUES (1, 3, 'P3', 2)",
              "INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, FUNCIONARIO) VALUES (2, 1, 'P1', 1)",
              "INSERT INTO TABELA_NOTA1 (LINK, Numero) VALUES (1, 57)",
              "INSERT INTO TABELA_NOTA1 (LINK, Numero) VALUES (2, 58)",
              "INSERT INTO TABELA_JUNTAR_NOTAS (LINK, LINK_ORIGEM) VALUES (10, 1)",
              "INSERT INTO TABELA_JUNTAR_NOTAS (LINK, LINK_ORIGEM) VALUES (10, 2)"}) {
    loja.Abrir();
    // Points the module at the test database file, which the calls through BasePrincipal use.
    CaminhoBase() = loja.Caminho();
  }
  LojaAberta loja;
};

// Bruno sells link 1's first item, so he is A and Ana is B. The list ends with an entry whose name
// is empty. The first argument picks the letter, the name, letter-name, or the whole list; the
// whole list ignores the code. An unknown code or a first argument of 4 gives "". Loading link 2
// replaces the list, and Ana becomes A.
TEST_F(Consultas, SalespeopleAreLetteredByTheirFirstItem) {
  LinkOrcamento() = 1;
  Func_Carregar_Vendedores();
  ASSERT_EQ(Bobina().ListaVendedores.size(), 3u);
  EXPECT_EQ(Bobina().ListaVendedores.back().Nome, "");
  EXPECT_EQ(Func_Get_Vendedor(0, 2), "A");
  EXPECT_EQ(Func_Get_Vendedor(1, 1), "Ana");
  EXPECT_EQ(Func_Get_Vendedor(2, 1), "B-Ana");
  EXPECT_EQ(Func_Get_Vendedor(3, 0), "A-Bruno, B-Ana");
  EXPECT_EQ(Func_Get_Vendedor(0, 99), "");
  EXPECT_EQ(Func_Get_Vendedor(4, 1), "");

  LinkOrcamento() = 2;
  Func_Carregar_Vendedores();
  EXPECT_EQ(Func_Get_Vendedor(3, 0), "A-Ana");
  EXPECT_EQ(Func_Get_Vendedor(0, 1), "A");
}

// Codes 101 to 127 sell items 1 to 27 in order. The 26th takes Z, and the 27th takes the next
// character code, '['.
TEST_F(Consultas, The27thSalespersonGetsTheCharacterAfterZ) {
  for (int i = 1; i <= 27; ++i) {
    const std::string n = std::to_string(100 + i);
    BasePrincipal()->Execute("INSERT INTO TABELA_FUN (CODIGO, Nome) VALUES (" + n + ", 'F" + n + "')");
    BasePrincipal()->Execute("INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, FUNCIONARIO) VALUES (3, " +
                             std::to_string(i) + ", 'P', " + n + ")");
  }
  LinkOrcamento() = 3;
  Func_Carregar_Vendedores();
  EXPECT_EQ(Func_Get_Vendedor(0, 126), "Z");
  EXPECT_EQ(Func_Get_Vendedor(2, 127), "[-F127");
}

// With false the merged links are joined with ", ", and with true their numbers are. A link with
// no merged rows gives "" both ways.
TEST_F(Consultas, MergedDocumentsByKeyOrByNumber) {
  EXPECT_EQ(Func_Get_Notas_Juntadas(10, false), "1, 2");
  EXPECT_EQ(Func_Get_Notas_Juntadas(10, true), "57, 58");
  EXPECT_EQ(Func_Get_Notas_Juntadas(11, true), "");
  EXPECT_EQ(Func_Get_Notas_Juntadas(11, false), "");
}

// An empty path is filled in with the main database path. A syntax error, a missing table or a
// missing file each give false.
TEST_F(Consultas, AQueryTestSaysWhetherTheQueryOpens) {
  std::string caminho;
  EXPECT_TRUE(Func_Testar_Consulta("SELECT * FROM TABELA_FUN", caminho));
  EXPECT_EQ(caminho, loja.Caminho());
  EXPECT_FALSE(Func_Testar_Consulta("SELECT * FROM WHERE", caminho));
  EXPECT_FALSE(Func_Testar_Consulta("SELECT * FROM TABELA_QUE_NAO_EXISTE", caminho));
  std::string outra = loja.Caminho() + ".nao-existe";
  EXPECT_FALSE(Func_Testar_Consulta("SELECT * FROM TABELA_FUN", outra));
  // Nothing was left open: the file can be opened exclusively.
  EXPECT_NO_THROW(motor::OpenDatabase(loja.Caminho(), true)->Close());
}

// Only a type 45 row from the last two seconds counts. The row at 14:07:06 is 3 seconds old, so
// the earlier 99 is overwritten with zero. The row at 14:07:08 gives -12,50, stored as 12,50. The
// type 21 row at 14:07:09 is ignored.
TEST_F(Consultas, TheType45DocumentOfTheLastTwoSeconds) {
  const plataforma::Data momento = plataforma::MontarData({2024, 3, 5, 14, 7, 9});
  BasePrincipal()->Execute("INSERT INTO TABELA_NOTA1 (LINK, Numero, TIPO, Valor, Dia) VALUES (20, 1, 45, -12.5, #03/05/2024 14:07:06#)");
  Bobina().ValorNotaTipo45 = plataforma::Moeda::DeInteiro(99);
  Func_Buscar_Nota_Tipo45(momento);
  EXPECT_EQ(Bobina().ValorNotaTipo45, plataforma::Moeda());  // 3 seconds before
  BasePrincipal()->Execute("INSERT INTO TABELA_NOTA1 (LINK, Numero, TIPO, Valor, Dia) VALUES (21, 2, 45, -12.5, #03/05/2024 14:07:08#)");
  BasePrincipal()->Execute("INSERT INTO TABELA_NOTA1 (LINK, Numero, TIPO, Valor, Dia) VALUES (22, 3, 21, 40, #03/05/2024 14:07:09#)");
  Func_Buscar_Nota_Tipo45(momento);
  EXPECT_EQ(Bobina().ValorNotaTipo45, plataforma::Moeda::DeDouble(12.5));
}

}  // namespace
}  // namespace testes
