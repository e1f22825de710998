// The receipt of a quote, byte for byte at its columns: header, customer block, item
// lines, totals and closing, printed by the real program from a real store database.
#include <string>

#include "ReciboTeste.h"
#include "plataforma/Texto.h"

namespace testes {
namespace {

using plataforma::Space;

// The 130-column rule between header, column titles, items and totals. 130 is also the width of
// every padded line.
const std::string kTracos(130, '-');

class Recibo : public ReciboTeste {};

// Columns in NaColuna count from 1. The item total of 90,00 is 2 × 45,00, and 45,00 is 50,00 less
// 10,00 %.
TEST_F(Recibo, AQuoteOfOneItemPrintsEveryLineAtItsColumns) {
  const Execucao e = Imprimir();
  ASSERT_EQ(e.status, 0) << e.erros;
  const auto l = Linhas();
  ASSERT_EQ(l.size(), 14u) << Bytes();
  EXPECT_EQ(l[0], "\r\x1b" "CB\x0f\x0eLOJA DE TESTE LTDA\x14");
  EXPECT_EQ(l[1], "05/03/24  14:07:09" + Space(89) + "Orcamento: \x0e" "000057\x14");
  EXPECT_EQ(l[2], kTracos);
  EXPECT_EQ(l[3], "Cliente: JOSE DA CONCEICAO / RUA DAS FLORES, 10/FUNDOS - CENTRO - CAMPINAS - SP");
  EXPECT_EQ(l[4], "   Fone: (19) 3232-0000 / CIC: 123.456.789-09 / IE: ISENTO");
  EXPECT_EQ(l[5], "Entrega: AV. BRASIL, 500 - JARDIM - SUMARE - SP");
  EXPECT_EQ(l[6], " ");
  EXPECT_EQ(l[7],
            "Quant. Codigo               UN   Descricao                               Localizacao  ValUnitBru  Desc(%)"
            "  ValUnitLiq  Valor Total");
  EXPECT_EQ(l[8], kTracos);
  const std::string& item = l[9];
  ASSERT_EQ(plataforma::Len(item), 130);
  EXPECT_TRUE(NaColuna(item, 1, "2 "));
  EXPECT_TRUE(NaColuna(item, 8, "P1 "));
  EXPECT_TRUE(NaColuna(item, 29, "UN "));
  EXPECT_TRUE(NaColuna(item, 34, "CANETA ESFEROGRAFICA AZUL "));
  EXPECT_TRUE(NaColuna(item, 74, "A-01 "));
  EXPECT_TRUE(NaColuna(item, 85, "       50,00"));
  EXPECT_TRUE(NaColuna(item, 97, "    10,00"));
  EXPECT_TRUE(NaColuna(item, 106, "       45,00"));
  EXPECT_TRUE(NaColuna(item, 118, "        90,00"));
  EXPECT_EQ(l[10], kTracos);
  EXPECT_TRUE(NaColuna(l[11], 1, "Atendido por: JOAO VENDEDOR "));
  EXPECT_EQ(TerminaEm(l[11], "A VISTA   TOTAL:        90,00"), 130) << l[11];
  EXPECT_EQ(l[12], kTracos);
  EXPECT_EQ(l[13], "\f\x1b" "CB");
}

// Each label is 11 characters wide ("Pre-venda: ", "Orcamento: ", "   Pedido: "). The number
// therefore always starts at column 119. StatusPDO 2 and NULL both print Pedido.
TEST_F(Recibo, TheDocumentKindFollowsStatusPDO) {
  const struct {
    const char* status;
    const char* tipo;
  } casos[] = {{"0", "Pre-venda: "}, {"1", "Orcamento: "}, {"2", "   Pedido: "}, {"NULL", "   Pedido: "}};
  for (const auto& caso : casos) {
    Sql({std::string("UPDATE TABELA_NOTA1 SET StatusPDO = ") + caso.status});
    ASSERT_EQ(Imprimir().status, 0);
    EXPECT_TRUE(NaColuna(Linhas()[1], 108, caso.tipo + std::string("\x0e") + "000057\x14")) << caso.status;
  }
}

TEST_F(Recibo, AReprintIsMarkedAndTheSecondPrinterIsChosenByAnyOtherNumber) {
  // The second field 2 sends the job to the second printer. recibo.prn stays empty and the output
  // lands in recibo2.prn.
  ASSERT_EQ(Imprimir(Base() + ";1;2;-1;").status, 0);
  EXPECT_EQ(Bytes(), "");
  const auto l = Linhas("recibo2.prn");
  ASSERT_GT(l.size(), 5u);
  // The mark is centred in 130 columns (60 + 11 + 59). It is followed by a line of two blanks,
  // which pushes the customer line down to l[5].
  EXPECT_EQ(l[3], Space(60) + "REIMPRESSAO" + Space(59));
  EXPECT_EQ(l[4], "  ");
  EXPECT_EQ(l[5].rfind("Cliente: ", 0), 0u);

  std::filesystem::remove(pasta / "recibo2.prn");
  // Printer number 0 also picks the second printer, and reprint flag 0 prints no mark.
  ASSERT_EQ(Imprimir(Base() + ";1;0;0;").status, 0);
  EXPECT_NE(Linhas("recibo2.prn")[3], Space(60) + "REIMPRESSAO" + Space(59));
}

TEST_F(Recibo, TheContactLineSeparatesOnlyWhatTheCustomerHas) {
  const struct {
    const char* valores;
    const char* linha;
  } casos[] = {
      {"Telefone = NULL, CIC = NULL, IE = '123'", "     IE: 123"},
      {"Telefone = NULL, CIC = '12345678909', IE = NULL", "    CIC: 123.456.789-09"},
      {"Telefone = NULL, CIC = NULL, CNPJ = '11222333000181', IE = NULL", "   CNPJ: 11.222.333/0001-81"},
      {"Telefone = '3333', CIC = '12345678909', CNPJ = '11222333000181', IE = NULL",
       "   Fone: 3333 / CNPJ: 11.222.333/0001-81"},
      {"Telefone = NULL, CIC = NULL, IE = NULL", "   "},
  };
  for (const auto& caso : casos) {
    // CNPJ is cleared first so that a CNPJ set by an earlier case cannot carry over. Labels are
    // right-aligned to seven characters before ": ", and only present values are joined with " /
    // ". With both, CNPJ is shown instead of CIC. With none, the line is three blanks.
    Sql({std::string("UPDATE TABELA_CLI SET CNPJ = NULL WHERE CODIGO = 1"),
         std::string("UPDATE TABELA_CLI SET ") + caso.valores + " WHERE CODIGO = 1"});
    ASSERT_EQ(Imprimir().status, 0);
    EXPECT_EQ(Linhas()[4], caso.linha) << caso.valores;
  }
}

// An empty neighbourhood still leaves " -  - " between the address and the city. Without a
// delivery address the blank line moves up from l[6] to l[5].
TEST_F(Recibo, AnEmptyNeighbourhoodStillGetsItsSeparatorAndNoDeliveryMeansTwoLines) {
  Sql({"UPDATE TABELA_CLI SET Bairro = '', Endereco_Logradouro_ENT = NULL WHERE CODIGO = 1"});
  ASSERT_EQ(Imprimir().status, 0);
  const auto l = Linhas();
  EXPECT_EQ(l[3], "Cliente: JOSE DA CONCEICAO / RUA DAS FLORES, 10/FUNDOS -  - CAMPINAS - SP");
  EXPECT_EQ(l[5], " ");
}

TEST_F(Recibo, ControlCharactersStoredInTheDataPrintAsBlanks) {
  // & and CHR() build the stored values with form feed, escape and shift-in bytes.
  Sql({"UPDATE TABELA_CLI SET Nome = 'ANA' & CHR(12) & 'SOUZA' & CHR(27) & 'X' WHERE CODIGO = 1",
       "UPDATE TABELA_PRO SET Descricao = 'CANETA' & CHR(15) & 'AZUL' WHERE CODIGO = 'P1'"});
  ASSERT_EQ(Imprimir().status, 0);
  const std::string bytes = Bytes();
  // The closing "\f\x1bCB" is 4 bytes, so the first form feed found sits at size() - 4.
  EXPECT_EQ(bytes.find('\f'), bytes.size() - 4) << "only the closing form feed";
  // Each control byte becomes a blank: "ANA", a blank, "SOUZA", a blank, then "X".
  EXPECT_EQ(Linhas()[3].rfind("Cliente: ANA SOUZA X / ", 0), 0u) << Linhas()[3];
  EXPECT_TRUE(NaColuna(Linhas()[9], 34, "CANETA AZUL "));
}

}  // namespace
}  // namespace testes
