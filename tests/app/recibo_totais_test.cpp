// The end of the receipt: the employee or the customer in the footer, the totals with
// freight, payment form and interest, the boxes of the volumes layout, the comment and
// the standing message.
#include <filesystem>
#include <string>
#include <vector>

#include "ReciboTeste.h"
#include "plataforma/Texto.h"

namespace testes {
namespace {

// The dash line that closes the footer and separates the boxes. It is as wide as a receipt line,
// 130 columns.
const std::string kTracos(130, '-');

// Every test starts from a subtotal of 100,00; the tests change only freight, payment form,
// customer or layout.
class Totais : public ReciboTeste {
 protected:
  // The subtotal 100,00: one item of 100,00 without discount.
  Totais() { Sql({"UPDATE TABELA_NOTA2 SET QUANTIDADE = 1, VALOR = 100, DESCONTO = 0"}); }
  // Adds switch 9027 for employee 0. The freight tests show that it decides whether the FRETE line
  // prints, not whether freight is added to the total.
  void UsaFrete(bool sim) {
    Sql({std::string("INSERT INTO Tabela_Habilita (Codigo, Funcionario, habilitado) VALUES (9027, 0, ") +
         (sim ? "TRUE" : "FALSE") + ")"});
  }
  // The lines from the dash line after the items up to the closing dash line.
  std::vector<std::string> Rodape() {
    const auto l = Linhas();
    // The footer opens with the employee line. In the contact layout the customer block moves
    // below the items and opens it instead. If neither text is found, Indice gives -1; as a size_t
    // that becomes the largest value, so the loop below never runs and the footer comes back
    // empty.
    const int inicio = Indice("Atendido por:") >= 0 ? Indice("Atendido por:") : Indice("Cliente: ");
    std::vector<std::string> r;
    // Stops at the closing dash line, or at the end of the receipt if there is none.
    for (size_t i = inicio; i < l.size() && l[i] != kTracos; ++i) r.push_back(l[i]);
    return r;
  }
};

// With freight and no payment form, the footer has three lines: the employee and SUBTOTAL, FRETE
// on a line of its own, and "A VISTA TOTAL" with 115,00 = 100 + 15.
TEST_F(Totais, FreightWithoutPaymentFormShowsSubtotalFreightAndTotal) {
  Sql({"UPDATE TABELA_NOTA1 SET FRETE = 15"});
  UsaFrete(true);
  ASSERT_EQ(Imprimir().status, 0);
  const auto r = Rodape();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_TRUE(NaColuna(r[0], 1, "Atendido por: JOAO VENDEDOR "));
  EXPECT_EQ(TerminaEm(r[0], "SUBTOTAL:       100,00"), 130);
  // 99 blanks, then 12 more, then the 19-character "FRETE:        15,00": 99 + 12 + 19 = 130
  // columns.
  EXPECT_EQ(r[1], plataforma::Space(99) + plataforma::Space(31 - 19) + "FRETE:        15,00");
  EXPECT_EQ(TerminaEm(r[2], "A VISTA   TOTAL:       115,00"), 130);
  EXPECT_EQ(Em(r[2], 1, 99), plataforma::Space(99));
}

// Switch 9027 off: the FRETE line is left out, yet TOTAL is still 115,00.
TEST_F(Totais, FreightIsInTheTotalEvenWhenItsLineIsNotPrinted) {
  Sql({"UPDATE TABELA_NOTA1 SET FRETE = 15"});
  UsaFrete(false);
  ASSERT_EQ(Imprimir().status, 0);
  const auto r = Rodape();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(TerminaEm(r[0], "SUBTOTAL:       100,00"), 130);
  EXPECT_EQ(TerminaEm(r[1], "A VISTA   TOTAL:       115,00"), 130);
}

// Payment form 1 carries 2% interest (the later reset sets Juros = 2 for it). 2% of 100,00 gives
// ACRESCIMO 2,00, ending at column 99, and TOTAL 102,00 at the right edge.
TEST_F(Totais, APaymentFormWithInterestAddsItBesideTheTotal) {
  Sql({"UPDATE TABELA_NOTA1 SET Formapgto = 1"});
  ASSERT_EQ(Imprimir().status, 0);
  const auto r = Rodape();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(NaColuna(r[0], 1, "Atendido por: JOAO VENDEDOR "));
  EXPECT_EQ(TerminaEm(r[0], "SUBTOTAL:       100,00"), 130);
  EXPECT_TRUE(NaColuna(r[1], 1, "Forma de Pagamento: CARTAO DE CREDITO "));
  EXPECT_EQ(TerminaEm(r[1], "ACRESCIMO:         2,00"), 99);
  EXPECT_EQ(TerminaEm(r[1], "TOTAL:       102,00"), 130);
}

// Boleto has no interest, so the payment form takes the second footer line beside FRETE, and the
// total line has nothing on its left.
TEST_F(Totais, APaymentFormWithoutInterestPutsTheEmployeeOnALineOfItsOwn) {
  Sql({"UPDATE TABELA_NOTA1 SET Formapgto = 2, FRETE = 10"});
  UsaFrete(true);
  ASSERT_EQ(Imprimir().status, 0);
  const auto r = Rodape();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(TerminaEm(r[0], "SUBTOTAL:       100,00"), 130);
  EXPECT_TRUE(NaColuna(r[1], 1, "Forma de Pagamento: BOLETO "));
  EXPECT_EQ(TerminaEm(r[1], "FRETE:        10,00"), 130);
  EXPECT_EQ(TerminaEm(r[2], "TOTAL:       110,00"), 130);
  EXPECT_EQ(plataforma::Trim(Em(r[2], 1, 100)), "");

  // Without freight there is no SUBTOTAL line. The employee line carries nothing else, and TOTAL
  // 100,00 follows it.
  Sql({"UPDATE TABELA_NOTA1 SET FRETE = 0"});
  ASSERT_EQ(Imprimir().status, 0);
  const auto s = Rodape();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(plataforma::RTrim(s[0]), "Atendido por: JOAO VENDEDOR");
  EXPECT_EQ(TerminaEm(s[1], "TOTAL:       100,00"), 130);
}

// Key 0 prints like no payment form: "A VISTA" beside the total on the first footer line.
TEST_F(Totais, APaymentFormKeyOfZeroPrintsAsCash) {
  Sql({"UPDATE TABELA_NOTA1 SET Formapgto = 0"});
  ASSERT_EQ(Imprimir().status, 0);
  EXPECT_EQ(TerminaEm(Rodape().at(0), "A VISTA   TOTAL:       100,00"), 130);
}

TEST_F(Totais, TheContactLayoutMovesTheCustomerToTheFooterWithCarrier) {
  Sql({"UPDATE TABELA_EMPRESA SET Usuario = 'MATCON'", "UPDATE TABELA_NOTA1 SET TRANSPORTADORA = 1"});
  ASSERT_EQ(Imprimir().status, 0);
  const auto l = Linhas();
  EXPECT_EQ(l[3], "Atendido por: JOAO VENDEDOR");
  EXPECT_EQ(l[4], " ");
  const int i = Indice("Cliente: ");
  ASSERT_GT(i, 8);
  EXPECT_EQ(plataforma::RTrim(l[i]), "Cliente: JOSE DA CONCEICAO");
  EXPECT_EQ(plataforma::RTrim(l[i + 1]), plataforma::Space(9) + "RUA DAS FLORES, 10/FUNDOS");
  EXPECT_EQ(plataforma::RTrim(l[i + 2]), plataforma::Space(9) + "CENTRO - CAMPINAS - SP - 13010-000");
  EXPECT_TRUE(NaColuna(l[i + 3], 1, "Contato: MARIA - (19) 3232-0000 "));
  EXPECT_TRUE(NaColuna(l[i + 3], 71, "  Transp: TRANSPORTES RAPIDO"));
  EXPECT_EQ(TerminaEm(l[i + 4], "A VISTA   TOTAL:       100,00"), 130);
  EXPECT_EQ(plataforma::Trim(Em(l[i + 4], 1, 99)), "");
  EXPECT_EQ(Indice("Atendido por:"), 3);
}

TEST_F(Totais, TheDocumentsLayoutPrintsTheCustomersDocumentsExceptForTheFinalConsumer) {
  Sql({"UPDATE TABELA_EMPRESA SET Usuario = 'AGROSUL'"});
  ASSERT_EQ(Imprimir().status, 0);
  int i = Indice("Cliente: ");
  ASSERT_GT(i, 8);
  const auto l = Linhas();
  EXPECT_EQ(plataforma::RTrim(l[i + 1]), "    CIC: 123.456.789-09 IE: ISENTO");

  Sql({"UPDATE TABELA_NOTA1 SET CLIENTE = 2"});
  ASSERT_EQ(Imprimir().status, 0);
  EXPECT_EQ(Linhas()[3], "Cliente: CONSUMIDOR FINAL");
}

// Layout DISTRIB: the discount columns of the header (87–105) and of the item line (85–105) are
// blank. The line total moves to column 106, and the carrier and volume boxes are added.
TEST_F(Totais, TheVolumesLayoutDropsDiscountColumnsAndAddsTheBoxes) {
  Sql({"UPDATE TABELA_EMPRESA SET Usuario = 'DISTRIB'", "UPDATE TABELA_NOTA1 SET TRANSPORTADORA = 1"});
  ASSERT_EQ(Imprimir().status, 0);
  const auto l = Linhas();
  EXPECT_EQ(Em(l[7], 87, 19), plataforma::Space(19));
  EXPECT_EQ(Em(l[9], 85, 21), plataforma::Space(21));
  EXPECT_TRUE(NaColuna(l[9], 106, "      100,00"));
  const int i = Indice("| Frete por conta");
  ASSERT_GT(i, 0);
  EXPECT_EQ(l[i - 1], kTracos);
  // The carrier's name keeps its case and accent inside the box, padded to 73 characters:
  // "Transportes Rápido" has 18, so 55 blanks follow.
  EXPECT_EQ(l[i], "| Frete por conta do destinatario [ ] | Transportadora: Transportes Rápido" +
                      plataforma::Space(73 - 18) + "|");
  EXPECT_EQ(l[i + 1], kTracos);
  EXPECT_EQ(l[i + 2].rfind("| VOLUMES |Quant     |Especie          |Peso Brt          |Peso Liq ", 0), 0u);
  // Len counts characters, so the volumes header line is exactly 130 wide.
  EXPECT_EQ(plataforma::Len(l[i + 2]), 130);
  EXPECT_EQ(l[i + 3], kTracos);
}

// Thirty short words, then a 200-character word that cannot fit on one line. The word must still
// be printed, split across lines of at most 130 columns.
TEST_F(Totais, ACommentWrapsAtBlanksIntoLinesOfAtMost130) {
  std::string comentario;
  for (int i = 0; i < 30; ++i) comentario += "palavra" + std::to_string(i) + " ";
  comentario += std::string(200, 'x');
  Sql({"UPDATE TABELA_NOTA1 SET DadosAdicionais = '" + comentario + "'"});
  ASSERT_EQ(Imprimir().status, 0);
  const auto l = Linhas();
  const int i = Indice("Comentario:");
  ASSERT_GT(i, 0);
  EXPECT_EQ(l[i - 1], kTracos);
  std::string junto;
  int pedacos = 0;
  // The last receipt line is not counted as part of the comment. The pieces are joined so a run of
  // 100 X's can be found across a line break.
  for (size_t k = i + 1; k + 1 < l.size(); ++k, ++pedacos) {
    EXPECT_LE(plataforma::Len(l[k]), 130);
    junto += l[k];
  }
  EXPECT_GE(pedacos, 3);
  EXPECT_EQ(l[i + 1].rfind("PALAVRA0 PALAVRA1 ", 0), 0u);
  EXPECT_NE(junto.find(std::string(100, 'X')), std::string::npos);
}

TEST_F(Totais, TheStandingMessageKeepsItsLineBreaksInsideThePieces) {
  // The file starts with two empty lines. In the expected bytes the second one prints as a single
  // blank, the text is upper-cased with accents dropped, and the job's closing bytes follow.
  GravarBytes(pasta / "MENSAGEMPDO.TXT", "\r\n\r\nObrigado pela preferência!\r\nVolte sempre.\r\n");
  ASSERT_EQ(Imprimir().status, 0);
  const std::string bytes = Bytes();
  const std::string esperado = "\r\n \r\nOBRIGADO PELA PREFERENCIA!\r\nVOLTE SEMPRE.\r\n\f\x1b" "CB";
  ASSERT_GE(bytes.size(), esperado.size());
  EXPECT_EQ(bytes.substr(bytes.size() - esperado.size()), esperado);

  // A message saved as UTF-8 by a Linux editor reads the same, with or without the
  // byte-order mark some editors put first.
  for (const std::string marca : {"", "\xEF\xBB\xBF"}) {
    // Line ends of LF only, with or without a UTF-8 byte-order mark, must give the same closing
    // bytes.
    GravarBytes(pasta / "MENSAGEMPDO.TXT", marca + "\r\n\r\nObrigado pela preferência!\nVolte sempre.\n");
    ASSERT_EQ(Imprimir().status, 0);
    EXPECT_EQ(Bytes().substr(Bytes().size() - esperado.size()), esperado) << marca.size();
  }
}

// Each amount the receipt prints has a field of its width: the widest value fits and
// prints; the first that does not fails inside its step, so the job is cancelled with the
// procedure's messages and the status of a job that printed nothing (never the status of
// a start-up failure, nor silently). Likewise a carrier's name too long for its box.
TEST_F(Totais, AValueTooWideForItsFieldCancelsTheJobWithItsMessages) {
  const std::string segundoItem =
      "INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, QUANTIDADE, VALOR, DESCONTO, SITUACAO) VALUES (1, 2, 'P1', 1, ";
  const std::string frete = "INSERT INTO Tabela_Habilita (Codigo, Funcionario, habilitado) VALUES (9027, 0, TRUE)";
  const std::string volumes = "UPDATE TABELA_EMPRESA SET Usuario = 'DISTRIB'";
  struct Caso {
    const char* nome;
    std::vector<std::string> sql;
    const char* impresso;  // nullptr: the job is cancelled
  };
  // Each pair is the widest value that fits and the first that does not. Subtotal: 99999999,90 +
  // 0,09 = 99999999,99 fits, while + 1 does not. Freight 99999899,99 + 100 = 99999999,99 fits.
  // Freight 99999999,99 fits alone, but the total 100000099,99 does not. Interest of 99999899% on
  // 100,00 gives 99999899,00, and the total 99999999,00 fits. A carrier name of 73 characters fits
  // its box; 74 do not.
  const Caso casos[] = {
      {"preço unitário que cabe", {"UPDATE TABELA_NOTA2 SET VALOR = 9999999.99"}, "9.999.999,99"},
      {"preço unitário largo demais", {"UPDATE TABELA_NOTA2 SET VALOR = 10000000"}, nullptr},
      // VALOR is the line's total; the unit price is VALOR / QUANTIDADE.
      {"total da linha que cabe", {"UPDATE TABELA_NOTA2 SET QUANTIDADE = 100, VALOR = 99999999.99"}, "99.999.999,99"},
      {"total da linha largo demais", {"UPDATE TABELA_NOTA2 SET QUANTIDADE = 100, VALOR = 100000000"}, nullptr},
      {"subtotal que cabe",
       {"UPDATE TABELA_NOTA2 SET QUANTIDADE = 100, VALOR = 99999999.90", segundoItem + "0.09, 0, FALSE)"},
       "99.999.999,99"},
      {"subtotal largo demais",
       {"UPDATE TABELA_NOTA2 SET QUANTIDADE = 100, VALOR = 99999999.90", segundoItem + "1, 0, FALSE)"},
       nullptr},
      {"frete que cabe", {frete, "UPDATE TABELA_NOTA1 SET FRETE = 99999899.99"}, "99.999.899,99"},
      {"frete largo demais", {frete, "UPDATE TABELA_NOTA1 SET FRETE = 100000000"}, nullptr},
      {"total largo demais com o resto cabendo", {frete, "UPDATE TABELA_NOTA1 SET FRETE = 99999999.99"}, nullptr},
      {"acréscimo que cabe", {"UPDATE TABELA_NOTA1 SET Formapgto = 1", "UPDATE TABELA_PGTO SET Juros = 99999899"},
       "99.999.899,00"},
      {"acréscimo largo demais",
       {"UPDATE TABELA_NOTA1 SET Formapgto = 1", "UPDATE TABELA_PGTO SET Juros = 100000000"},
       nullptr},
      {"transportadora que cabe",
       {volumes, "UPDATE TABELA_NOTA1 SET TRANSPORTADORA = 1", "UPDATE TABELA_TRANS SET Nome = '" + std::string(73, 'T') + "'"},
       "Transportadora: TTTT"},
      {"transportadora longa demais",
       {volumes, "UPDATE TABELA_NOTA1 SET TRANSPORTADORA = 1", "UPDATE TABELA_TRANS SET Nome = '" + std::string(74, 'T') + "'"},
       nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // All cases share one store, so each starts from the same baseline: one item of 100, no
    // switches, no freight, no payment form, no carrier, and the plain layout.
    Sql({"DELETE FROM TABELA_NOTA2 WHERE ITEM > 1", "DELETE FROM Tabela_Habilita",
         "UPDATE TABELA_NOTA2 SET QUANTIDADE = 1, VALOR = 100, DESCONTO = 0",
         // The customer without a category: no discount of its own on the amounts.
         "UPDATE TABELA_NOTA1 SET FRETE = 0, Formapgto = NULL, TRANSPORTADORA = NULL, CLIENTE = 2",
         "UPDATE TABELA_PGTO SET Juros = 2 WHERE CODIGO = 1", "UPDATE TABELA_EMPRESA SET Usuario = 'LOJA'"});
    for (const std::string& sql : c.sql) Sql({sql});
    // The printer file is removed first, so the cancelled cases can show that nothing was printed.
    std::filesystem::remove(pasta / "recibo.prn");
    const Execucao e = Imprimir();
    if (c.impresso) {
      EXPECT_EQ(e.status, 0) << e.erros;
      EXPECT_NE(Bytes().find(c.impresso), std::string::npos) << plataforma::DeWindows1252(Bytes());
    } else {
      // Status 1 (a job that printed nothing), the error-5 message and the cancel notice, and no
      // printer file.
      EXPECT_EQ(e.status, 1) << e.erros;
      EXPECT_NE(e.erros.find("Ocorreu o erro 5 - "), std::string::npos) << e.erros;
      EXPECT_NE(e.erros.find("A impressão foi cancelada!"), std::string::npos) << e.erros;
      EXPECT_FALSE(std::filesystem::exists(pasta / "recibo.prn"));
    }
  }
}

}  // namespace
}  // namespace testes
