// The item lines: quantities, second lines, prices after the item's and the category's
// discounts, kits with their components, the running sum and the page break.
#include <string>

#include "ReciboTeste.h"
#include "plataforma/Texto.h"

namespace testes {
namespace {

// Adds two helpers to the receipt fixture: one puts more item rows on the quote with LINK 1, the
// other cuts the printed lines down to the item block. Each test changes the database, prints once
// and then reads only that block.
class Itens : public ReciboTeste {
 protected:
  // `resto` must give the six SQL literals for QUANTIDADE, VALOR, DESCONTO, COR, TAMANHO and
  // NUMERO_SERIE, in that order. `codigo` is put between quotes exactly as given. SITUACAO is
  // FALSE, so every row added here is a live item.
  void Item(int item, const std::string& codigo, const std::string& resto) {
    Sql({"INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, SITUACAO, QUANTIDADE, VALOR, DESCONTO, COR, TAMANHO, "
         "NUMERO_SERIE) VALUES (1, " +
         std::to_string(item) + ", '" + codigo + "', FALSE, " + resto + ")"});
  }
  // The receipt's lines between the column header's dash line and the totals' one.
  std::vector<std::string> LinhasDosItens() {
    // Items follow the second 130-dash line and end at the third. On the base receipt the dash
    // lines are l[2], l[8] and l[10], so the one item is l[9].
    const auto l = Linhas();
    std::vector<std::string> itens;
    int tracos = 0;
    for (const auto& linha : l) {
      // Dash lines are counted but never returned, so the result holds only item lines, second
      // lines and component lines.
      if (linha == std::string(130, '-')) {
        ++tracos;
        continue;
      }
      if (tracos == 2) itens.push_back(linha);
      // The scan stops on the first line after the third dash line. Lines after the totals never
      // reach the result.
      if (tracos > 2) break;
    }
    return itens;
  }
};

// The UPDATE changes every TABELA_NOTA2 row, which is the one base item. A whole quantity prints
// bare ("3 "), while 1.5 prints as "1,500 ", with a comma and three decimals. The trailing space
// checks where the field ends.
TEST_F(Itens, QuantitiesWithAFractionShowThreeDecimals) {
  const struct {
    const char* quantidade;
    const char* texto;
  } casos[] = {{"3", "3 "}, {"1.5", "1,500 "}, {"0.25", "0,250 "}, {"1234", "1234 "}};
  for (const auto& caso : casos) {
    Sql({std::string("UPDATE TABELA_NOTA2 SET QUANTIDADE = ") + caso.quantidade});
    ASSERT_EQ(Imprimir().status, 0);
    EXPECT_TRUE(NaColuna(LinhasDosItens().at(0), 1, caso.texto)) << caso.quantidade;
  }
}

// The colour code is looked up: 'AZ' prints as AZUL. An unknown code such as 'XX' drops the colour
// and its separator. The last case expects a size alone, with no colour and no serial, to give no
// second line and to keep " G " off the item line.
TEST_F(Itens, ColourSizeAndUnitNumberGoOnASecondLine) {
  const struct {
    const char* cor;
    const char* tamanho;
    const char* serie;
    const char* segunda;  // nullptr: one line only
  } casos[] = {
      {"'AZ'", "'G'", "NULL", "AZUL / G"},
      {"NULL", "'G'", "'SN-77'", "SN-77"},
      {"'AZ'", "'G'", "'SN-77'", "AZUL / G / SN-77"},
      {"'XX'", "'M'", "NULL", "M"},
      {"NULL", "'G'", "NULL", nullptr},
  };
  for (const auto& caso : casos) {
    Sql({std::string("UPDATE TABELA_NOTA2 SET COR = ") + caso.cor + ", TAMANHO = " + caso.tamanho +
         ", NUMERO_SERIE = " + caso.serie});
    ASSERT_EQ(Imprimir().status, 0);
    const auto itens = LinhasDosItens();
    if (!caso.segunda) {
      ASSERT_EQ(itens.size(), 1u);
      EXPECT_TRUE(NaColuna(itens[0], 118, "        90,00"));
      EXPECT_EQ(itens[0].find(" G "), std::string::npos);
      continue;
    }
    ASSERT_EQ(itens.size(), 2u) << caso.segunda;
    // The first line keeps quantity, code, unit and description. The location and total move down
    // to the second line.
    EXPECT_EQ(plataforma::RTrim(itens[0]), "2      P1                   UN   CANETA ESFEROGRAFICA AZUL");
    // The second line's text starts at column 37, after 36 blanks.
    EXPECT_TRUE(NaColuna(itens[1], 1, plataforma::Space(36) + caso.segunda + "  ")) << itens[1];
    EXPECT_TRUE(NaColuna(itens[1], 74, "A-01"));
    EXPECT_TRUE(NaColuna(itens[1], 118, "        90,00"));
  }
}

// The expected values fit a category 1 of 10 % applied after the item's own 10 %. 0,90 × 0,90 =
// 0,81 leaves 19,00 % off, 50,00 becomes 40,50, and the two units make 81,00. Category 99 behaves
// like NULL.
TEST_F(Itens, TheCategoryDiscountCombinesWithTheItemsOwn) {
  const struct {
    const char* categoria;
    const char* desconto;
    const char* liquido;
    const char* total;
  } casos[] = {
      {"NULL", "    10,00", "       45,00", "        90,00"},
      {"1", "    19,00", "       40,50", "        81,00"},
      // 12,5 % becomes 12: whole numbers round halves to the even neighbour.
      {"2", "    20,80", "       39,60", "        79,20"},
      {"99", "    10,00", "       45,00", "        90,00"},  // a category that is not there
  };
  for (const auto& caso : casos) {
    Sql({std::string("UPDATE TABELA_CLI SET CATEGORIA = ") + caso.categoria + " WHERE CODIGO = 1"});
    ASSERT_EQ(Imprimir().status, 0);
    const std::string item = LinhasDosItens().at(0);
    EXPECT_TRUE(NaColuna(item, 85, "       50,00")) << caso.categoria;
    EXPECT_TRUE(NaColuna(item, 97, caso.desconto)) << caso.categoria;
    EXPECT_TRUE(NaColuna(item, 106, caso.liquido)) << caso.categoria;
    EXPECT_TRUE(NaColuna(item, 118, caso.total)) << caso.categoria;
    // An end at column 130 means the grand total is right-aligned on the attendant line and
    // follows the discounted item total.
    EXPECT_EQ(TerminaEm(LinhaQueComeca("Atendido por:"), std::string("TOTAL:") + caso.total), 130);
  }
}

TEST_F(Itens, TheRunningSumAddsThePrintedTotalsNotTheUnroundedAmounts) {
  // Both rows get the same unit value and no discount, so any difference in the sum comes only
  // from rounding.
  Sql({"UPDATE TABELA_NOTA2 SET QUANTIDADE = 1, VALOR = 10.005, DESCONTO = NULL"});
  Item(2, "P1", "1, 10.005, 0, NULL, NULL, NULL");
  ASSERT_EQ(Imprimir().status, 0);
  const auto itens = LinhasDosItens();
  ASSERT_EQ(itens.size(), 2u);
  // Each 10,005 prints rounded as 10,01 (the station rounds by default): the sum is
  // 20,02, where the amounts themselves add up to 20,01.
  EXPECT_TRUE(NaColuna(itens[0], 118, "        10,01"));
  EXPECT_TRUE(NaColuna(itens[1], 118, "        10,01"));
  EXPECT_EQ(TerminaEm(LinhaQueComeca("Atendido por:"), "A VISTA   TOTAL:        20,02"), 130);
}

TEST_F(Itens, CancelledItemsAreLeftOutAndItemsFollowTheirOrder) {
  // Rows are inserted as item 3 before item 2 to show that the printed order comes from ITEM and
  // not from insertion. Item 1 is then cancelled, leaving 7 (item 2) before 5 (item 3).
  Item(3, "P1", "5, 50, 0, NULL, NULL, NULL");
  Item(2, "P1", "7, 70, 0, NULL, NULL, NULL");
  Sql({"UPDATE TABELA_NOTA2 SET SITUACAO = TRUE WHERE ITEM = 1"});
  ASSERT_EQ(Imprimir().status, 0);
  const auto itens = LinhasDosItens();
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_TRUE(NaColuna(itens[0], 1, "7 "));
  EXPECT_TRUE(NaColuna(itens[1], 1, "5 "));
}

TEST_F(Itens, AKitListsItsComponentsWithTheBlankNumberFieldWhereOneIsAsked) {
  Sql({"UPDATE TABELA_NOTA2 SET CODIGO = 'KIT'"});
  ASSERT_EQ(Imprimir().status, 0);
  const auto itens = LinhasDosItens();
  ASSERT_EQ(itens.size(), 3u);
  EXPECT_TRUE(NaColuna(itens[0], 8, "KIT "));
  EXPECT_EQ(itens[1], plataforma::Space(31) + "2 ESPETO INOX" + plataforma::Space(130 - 31 - 13));
  EXPECT_TRUE(NaColuna(itens[2], 32, "1 TERMOMETRO DIGITAL "));
  EXPECT_TRUE(NaColuna(itens[2], 77, "NUM.SERIE |__________________________________________|"));
  EXPECT_EQ(plataforma::Len(itens[2]), 130);
}

// 'K''1' is the SQL literal for K'1. The extra composition row for origin 'X' must not show up.
// Exactly two lines, the kit and its 3 × C1, prove the lookup matched only K'1.
TEST_F(Itens, AKitCodeWithAnApostropheFindsItsComponentsSafely) {
  Sql({"INSERT INTO TABELA_PRO (CODIGO, Descricao, UNIDADE, Composicao, PEDE_SERIE) "
       "VALUES ('K''1', 'Kit aspas', 'CJ', TRUE, FALSE)",
       "INSERT INTO TABELA_COMPOSICAO (ORIGEM, Codigo, Quantidade) VALUES ('K''1', 'C1', 3)",
       "INSERT INTO TABELA_COMPOSICAO (ORIGEM, Codigo, Quantidade) VALUES ('X', 'C2', 1)",
       "UPDATE TABELA_NOTA2 SET CODIGO = 'K''1'"});
  const Execucao e = Imprimir();
  ASSERT_EQ(e.status, 0) << e.erros;
  const auto itens = LinhasDosItens();
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_TRUE(NaColuna(itens[1], 32, "3 ESPETO INOX "));
}

// A missing component is reported on standard error, yet the status stays 0. The kit line and the
// remaining component still print.
TEST_F(Itens, AMissingComponentIsReportedAndTheOthersPrint) {
  Sql({"UPDATE TABELA_NOTA2 SET CODIGO = 'KIT'", "DELETE FROM TABELA_PRO WHERE CODIGO = 'C1'"});
  const Execucao e = Imprimir();
  ASSERT_EQ(e.status, 0);
  EXPECT_NE(e.erros.find("Erro: O produto C1 da composição não foi encontrado !"), std::string::npos) << e.erros;
  const auto itens = LinhasDosItens();
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_TRUE(NaColuna(itens[1], 32, "1 TERMOMETRO DIGITAL "));
}

TEST_F(Itens, ARestaurantPrintsNoComponents) {
  // With row 9011 enabled for employee 0 in Tabela_Habilita, the kit prints as its own single
  // line.
  Sql({"UPDATE TABELA_NOTA2 SET CODIGO = 'KIT'",
       "INSERT INTO Tabela_Habilita (Codigo, Funcionario, habilitado) VALUES (9011, 0, TRUE)"});
  ASSERT_EQ(Imprimir().status, 0);
  EXPECT_EQ(LinhasDosItens().size(), 1u);
}

// 70 items are printed in all: the base item plus 69 added ones at 1,00 each. The total is 90,00 +
// 69,00 = 159,00.
TEST_F(Itens, ALongQuoteBreaksThePageWithItsNumberAndNumbersTheLastPage) {
  for (int i = 2; i <= 70; ++i) Item(i, "P1", "1, 1, 0, NULL, NULL, NULL");
  ASSERT_EQ(Imprimir().status, 0);
  const auto l = Linhas();
  // The header takes 9 lines, so page 1 holds 55 items before its footer.
  ASSERT_GT(l.size(), 66u);
  EXPECT_EQ(l[63], "Pagina 1");
  // The second page begins with a form feed on the line after the first page's number.
  EXPECT_EQ(l[64].substr(0, 1), "\f");
  EXPECT_EQ(l[l.size() - 2], "Pagina 2");
  // The last page is numbered too and ends with the same closing bytes as a one-page receipt.
  EXPECT_EQ(l.back(), "\f\x1b" "CB");
  EXPECT_EQ(TerminaEm(LinhaQueComeca("Atendido por:"), "A VISTA   TOTAL:       159,00"), 130);
}

TEST_F(Itens, UnderTheCentredNameLayoutUnitDescriptionAndCodeChangePlaces) {
  // Usuario 'UNIFORT' selects the centred-name layout. The name is upper-cased and printed after
  // 22 blanks.
  Sql({"UPDATE TABELA_EMPRESA SET Usuario = 'UNIFORT', Nome = 'Loja Central do Norte' "});
  ASSERT_EQ(Imprimir().status, 0);
  const auto l = Linhas();
  EXPECT_EQ(l[0], "\r\x1b" "CB\x0f\x0e" + plataforma::Space(22) + "LOJA CENTRAL DO NORTE\x14");
  EXPECT_EQ(l[7].substr(0, 86),
            "Quant. UN   Descricao                               Codigo               Localizacao  ");
  const std::string item = LinhasDosItens().at(0);
  // Here the unit comes at column 8, before the description, and the code moves to column 53. The
  // total stays at column 118.
  EXPECT_TRUE(NaColuna(item, 8, "UN   CANETA ESFEROGRAFICA AZUL "));
  EXPECT_TRUE(NaColuna(item, 53, "P1 "));
  EXPECT_TRUE(NaColuna(item, 118, "        90,00"));
}

}  // namespace
}  // namespace testes
