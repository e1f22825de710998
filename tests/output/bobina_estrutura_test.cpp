// The pieces every roll document is built from, byte for byte at 40 and 48 columns (the
// column layouts at all four widths): store header, customer block, total lines,
// footer and cut, wrapped free text.
#include <string>
#include <vector>

#include "BobinaTeste.h"
#include "output/CabecalhoBobina.h"
#include "output/ClienteBobina.h"
#include "output/ColunasBobina.h"
#include "output/TextoBobina.h"
#include "output/TotaisBobina.h"
#include "config/configINI.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"

namespace testes {
namespace {

using namespace ModuloIntegrado;
using plataforma::Moeda;
using V = std::vector<std::string>;

// Turns off line saving, which is on by default, so each header item gets its own line and the
// header ends with a rule.
const std::string kSemEconomia = "EconomiaDeLinhas=NAO\r\n";

class Cabecalho : public BobinaTeste {};

// Centring rounds down. The name gets (24 - 12) / 2 = 6 blanks in the 24 wide columns. CAMPINAS -
// SP has 13 characters and gets (48 - 13) / 2 = 17 blanks, and the 35-character CNPJ and IE line
// gets 6.
TEST_F(Cabecalho, LinePerItemCentredUnderAWideNameAtBothWidths) {
  Abrir(48, kSemEconomia);
  Func_Imprimir_Cabecalho_Bobina();
  EXPECT_EQ(Linhas(), (V{"\x0e" + Brancos(6) + "LOJA EXEMPLO", "\x14" + Brancos(20) + "RUA A, 1", Brancos(21) + "CENTRO",
                         Brancos(17) + "CAMPINAS - SP", Brancos(17) + "(19) 3232-0000",
                         Brancos(6) + "CNPJ: 27.481.536/0001-24 IE: ISENTO", Regua('=', 48)}));
}

// At 40 columns the same CNPJ line gets (40 - 35) / 2 = 2 blanks.
TEST_F(Cabecalho, At40ColumnsTheWideNameHas20) {
  Abrir(40, kSemEconomia);
  Func_Imprimir_Cabecalho_Bobina();
  const V l = Linhas();
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[0], "\x0e" + Brancos(4) + "LOJA EXEMPLO");
  EXPECT_EQ(l[1], "\x14" + Brancos(16) + "RUA A, 1");
  EXPECT_EQ(l[5], Brancos(2) + "CNPJ: 27.481.536/0001-24 IE: ISENTO");
  EXPECT_EQ(l[6], Regua('=', 40));
}

// The joined address line has 33 characters and is centred with 3 blanks. No closing rule is
// printed.
TEST_F(Cabecalho, SavingLinesJoinsTheItemsAndDropsTheRule) {
  Abrir(40);  // EconomiaDeLinhas is SIM by default
  DadosEmpresa().CNPJ.clear();
  Func_Imprimir_Cabecalho_Bobina();
  // Without a CNPJ the blank that separates it from the IE still leads the line.
  EXPECT_EQ(Linhas(), (V{"\x0e" + Brancos(4) + "LOJA EXEMPLO", "\x14" + Brancos(3) + "RUA A, 1 - CENTRO - CAMPINAS - SP",
                         Brancos(13) + "(19) 3232-0000", Brancos(14) + " IE: ISENTO"}));
}

// The name is followed by a line holding only the 0x14 that ends wide printing.
TEST_F(Cabecalho, AReducedHeaderIsTheNameAlone) {
  Abrir(48, kSemEconomia);
  Bobina().CabecalhoReduzido = true;
  Func_Imprimir_Cabecalho_Bobina();
  EXPECT_EQ(Linhas(), (V{"\x0e" + Brancos(6) + "LOJA EXEMPLO", "\x14"}));
}

// The wide width is the roll width over FatorFonteDestacada: 64 / 3 gives 21 and 40 / 3 gives 13.
// A factor of 0 raises error 11 instead of dividing.
TEST_F(Cabecalho, TheWideWidthRoundsTheDivision) {
  Abrir(64);
  Bobina().FatorFonteDestacada = 3;
  EXPECT_EQ(LarguraDestacada(), 21);
  Bobina().LarguraBobina = 40;
  EXPECT_EQ(LarguraDestacada(), 13);
  Bobina().FatorFonteDestacada = 0;
  try {
    LarguraDestacada();
    FAIL();
  } catch (const plataforma::ErroNumerado& e) {
    EXPECT_EQ(e.Numero(), 11);
  }
}

class Cliente : public BobinaTeste {};

// Continuation lines are indented by 9 blanks, the length of "CLIENTE: " and of "ENTREGA: ". With
// line saving off, each address item takes its own line and the rule comes last.
TEST_F(Cliente, AddressContactDocumentAndDeliveryLinesUnderTheName) {
  Abrir(40, kSemEconomia + "Cli_Endereco_Entrega=SIM\r\nCli_Bairro_Entrega=SIM\r\nCli_CidadeUF_Entrega=SIM\r\n");
  BobinaTeste::Cliente(1);
  Func_Imprimir_Cliente_Bobina(false, false);
  const std::string r = Brancos(9);
  EXPECT_EQ(Linhas(), (V{"CLIENTE: JOSE DA CONCEICAO", r + "RUA DAS FLORES, 10/FUNDOS", r + "BAIRRO CENTRO",
                         r + "CAMPINAS - SP", r + "FONE (19) 3232-0000", r + "CIC 123.456.789-09",
                         "ENTREGA: AV. BRASIL, 500", r + "BAIRRO JARDIM", r + "SUMARE - SP", Regua('=', 40)}));
}

// With the second argument true, the rule comes before the name. The joined address is too long
// for one line, so it breaks at a " - ".
TEST_F(Cliente, SavingLinesJoinsTheAddressAndWrapsItAtTheDashes) {
  Abrir(40);
  BobinaTeste::Cliente(1);
  Func_Imprimir_Cliente_Bobina(false, true);
  const std::string r = Brancos(9);
  EXPECT_EQ(Linhas(), (V{Regua('=', 40), "CLIENTE: JOSE DA CONCEICAO", r + "RUA DAS FLORES, 10/FUNDOS",
                         r + "CENTRO - CAMPINAS - SP", r + "FONE (19) 3232-0000", r + "CIC 123.456.789-09"}));
}

// The first argument true keeps only the name and a line with the code padded to six digits and
// the CIC, with no rule.
TEST_F(Cliente, WithTheCodeOnlyNameAndCodeLinesPrint) {
  Abrir(48);
  BobinaTeste::Cliente(1);
  Func_Imprimir_Cliente_Bobina(true, false);
  EXPECT_EQ(Linhas(), (V{"CLIENTE: JOSE DA CONCEICAO", "CODIGO: 000001 CIC: 123.456.789-09"}));
}

TEST_F(Cliente, AReducedHeaderLeavesTheNameAndTheRule) {
  Abrir(48);
  Bobina().CabecalhoReduzido = true;
  BobinaTeste::Cliente(1);
  Func_Imprimir_Cliente_Bobina(false, false);
  EXPECT_EQ(Linhas(), (V{"CLIENTE: JOSE DA CONCEICAO", Regua('=', 48)}));
}

// Customer 2 produces no bytes at all, not even the rule.
TEST_F(Cliente, TheWalkInCustomerInAnyCaseHasNoBlock) {
  Abrir(40);
  BobinaTeste::Cliente(2);
  Func_Imprimir_Cliente_Bobina(false, true);
  EXPECT_EQ(Fechar(), "");
}

class Totais : public BobinaTeste {};

// At 48 columns the 40-column total line gets an 8-blank lead: TOTAL is right-aligned in 18 (13 +
// 5) and 1.234,50 in 22 (14 + 8). A zero value with the last argument false prints no line. With
// it true, the value gets a minus sign. Labels are uppercased.
TEST_F(Totais, LabelAndValueSitAtTheRightEdge) {
  Abrir(48);
  Func_Imprimir_Linha_Total("TOTAL", Moeda::DeDouble(1234.5), false);
  Func_Imprimir_Linha_Total("DESCONTO", Moeda(), false);
  Func_Imprimir_Linha_Total("Troco", Moeda::DeDouble(5), true);
  EXPECT_EQ(Linhas(), (V{Brancos(8 + 13) + "TOTAL" + Brancos(14) + "1.234,50", Brancos(8 + 13) + "TROCO" + Brancos(17) + "-5,00"}));
}

// A wide line fills 24 columns: the label is right-aligned in 13 and the value in 11. The 0x14
// that ends wide printing follows the line feed. A zero value prints only when the fourth argument
// is true.
TEST_F(Totais, TheWideLineFillsTheWideWidthAndZeroPrintsOnlyWhenAlways) {
  Abrir(48);
  Func_Imprimir_Linha_Total_Destacada("TOTAL", Moeda::DeInteiro(100), false, false);
  Func_Imprimir_Linha_Total_Destacada("TOTAL", Moeda(), false, false);
  Func_Imprimir_Linha_Total_Destacada("TOTAL", Moeda(), false, true);
  EXPECT_EQ(Fechar(), "\x0e" + Brancos(8) + "TOTAL" + Brancos(5) + "100,00\r\n\x14"
                      "\x0e" + Brancos(8) + "TOTAL" + Brancos(7) + "0,00\r\n\x14");
}

// Each footer is the rule, 10 line feeds and a cut. The partial flag swaps the cut to ESC m for
// one footer only and is cleared, so the third footer cuts with ESC w again.
TEST_F(Totais, TheFooterFeedsThePaperAndCutsPartiallyOnlyOnce) {
  Abrir(40);  // SaltarLinhas is 10 by default
  Func_Imprimir_Rodape_Bobina();
  Bobina().UsarGuilhotinaParcial = true;
  Func_Imprimir_Rodape_Bobina();
  EXPECT_FALSE(Bobina().UsarGuilhotinaParcial);
  Func_Imprimir_Rodape_Bobina();
  std::string avanco;
  for (int i = 0; i < 10; ++i) avanco += "\r\n";
  const std::string regua = Regua('=', 40) + "\r\n";
  EXPECT_EQ(Fechar(), regua + avanco + "\x1bw" + regua + avanco + "\x1bm" + regua + avanco + "\x1bw");
}

// A cut string of a single blank sends no cut bytes, and SaltarLinhas=0 sends no feed.
TEST_F(Totais, ABlankCutAndNoFeedLeaveTheRuleAlone) {
  Abrir(48, "SaltarLinhas=0\r\n");
  Bobina().StringGuilhotina = " ";
  Func_Imprimir_Rodape_Bobina();
  EXPECT_EQ(Fechar(), Regua('=', 48) + "\r\n");
}

class TextoLivre : public BobinaTeste {};

// "SEGUNDA LINHA COM MUITAS PALAVRAS QUE " is 38 characters, and adding PASSAM would make 44, more
// than 40. The blank before the break stays at the end of the line.
TEST_F(TextoLivre, WrapsAtBlanksKeepingTheTextsOwnLines) {
  Abrir(40);
  Func_Imprimir_Texto_Bobina("Linha um\r\nsegunda linha com muitas palavras que passam da largura");
  EXPECT_EQ(Linhas(), (V{"LINHA UM", "SEGUNDA LINHA COM MUITAS PALAVRAS QUE ", "PASSAM DA LARGURA"}));
}

TEST_F(TextoLivre, AWordWithoutBlanksPrintsWholeAndABareLineFeedLosesNoLetter) {
  // A word too long for the line sends the current line first, even when it is still
  // empty: the long word follows an empty line.
  Abrir(40);
  const std::string longa(50, 'X');
  Func_Imprimir_Texto_Bobina(longa);
  // A bare line feed splits the text like a CR LF, and an empty text still prints one empty line.
  Func_Imprimir_Texto_Bobina("ab\ncd ef");
  Func_Imprimir_Texto_Bobina("");
  EXPECT_EQ(Linhas(), (V{"", longa, "AB", "CD EF", ""}));
}

TEST_F(TextoLivre, At48ColumnsLinesStopShortOfTheWidth) {
  Abrir(48);
  Func_Imprimir_Texto_Bobina(std::string("aaaa ") + std::string(42, 'b') + " c");
  // "AAAA " and the 43 characters of the next word make 48: that word starts a line.
  EXPECT_EQ(Linhas(), (V{"AAAA ", std::string(42, 'B') + " C"}));
}

class LeiauteColunas : public BobinaTeste {};

// One layout case: the function that computes the layout, pointers to the EstadoBobina header and
// widths it fills, the INI lines, the roll width, and the widths and header expected.
struct CasoColunas {
  void (*definir)();
  std::string EstadoBobina::*cabecalho;
  LarguraColunas EstadoBobina::*colunas;
  const char* ini;
  int16_t largura;
  LarguraColunas esperadas;
  const char* esperado;
};

TEST_F(LeiauteColunas, EachFamilyAtEachWidth) {
  using E = EstadoBobina;
  const CasoColunas casos[] = {
      {Func_Definir_Colunas_Itens, &E::CabecalhoItens, &E::ColunasItens, "Pro_1Linha=SIM", 56, {8, 34, 13, 0},
       "   QUANT DESCRICAO                           VALOR TOTAL"},
      {Func_Definir_Colunas_Itens, &E::CabecalhoItens, &E::ColunasItens, "", 64, {4, 16, 22, 22},
       " ITEM     QUANTIDADE        VALOR UNITARIO           VALOR TOTAL"},
      {Func_Definir_Colunas_Itens_PDO, &E::CabecalhoItensPDO, &E::ColunasItensPDO,
       "Pro_1Linha=SIM\r\nPro_GradeExpandida_PDO=SIM", 48, {0, 12, 15, 18},
       "  QUANTIDADE X VALOR UNITARIO        VALOR TOTAL"},
      {Func_Definir_Colunas_Itens_PDO, &E::CabecalhoItensPDO, &E::ColunasItensPDO, "Pro_1Linha=SIM", 40,
       {8, 18, 13, 0}, "   QUANT DESCRICAO           VALOR TOTAL"},
      {Func_Definir_Colunas_Itens_PDO, &E::CabecalhoItensPDO, &E::ColunasItensPDO, "Pro_ValorBruto_PDO=SIM", 64,
       {11, 15, 15, 20}, "      QUANT   VL.UN.BRUTO    VL.UN.LIQUIDO           VALOR TOTAL"},
      {Func_Definir_Colunas_Itens_PDO, &E::CabecalhoItensPDO, &E::ColunasItensPDO, "", 56, {15, 8, 14, 16},
       "(LOCAL)           QUANT X VALOR UNITARIO     VALOR TOTAL"},
      {Func_Definir_Colunas_Parcelas, &E::CabecalhoParcelas, &E::ColunasParcelas, "", 40, {12, 9, 9, 10},
       "VENCIMENTO  PARCELA  DUPLICATA     VALOR"},
      {Func_Definir_Colunas_Parcelas, &E::CabecalhoParcelas, &E::ColunasParcelas, "", 64, {15, 12, 10, 27},
       "VENCIMENTO     PARCELA     DUPLICATA                       VALOR"},
      {Func_Definir_Colunas_Parcelas_Pagas, &E::CabecalhoParcelasPagas, &E::ColunasParcelasPagas, "", 48,
       {10, 12, 12, 14}, "DUPLICATA        VALOR       JUROS         TOTAL"},
      {Func_Definir_Colunas_Parcelas_Pagas, &E::CabecalhoParcelasPagas, &E::ColunasParcelasPagas, "", 56,
       {12, 14, 14, 16}, "DUPLICATA            VALOR         JUROS           TOTAL"},
  };
  // Liberar drops the loaded configuration so the rewritten ZARVO.INI is read again. The roll
  // state is reset so that no earlier case's layout carries over. For example, parcels at 40
  // columns give 12 + 9 + 9 + 10 = 40.
  for (const CasoColunas& c : casos) {
    plataforma::Globais::Liberar<configINI>();
    loja.Estacao().Gravar("ZARVO.INI", std::string("[Imprime Bobina]\r\n") + c.ini + "\r\n");
    Bobina() = EstadoBobina{};
    Bobina().LarguraBobina = c.largura;
    c.definir();
    EXPECT_EQ(Bobina().*c.cabecalho, c.esperado) << c.esperado;
    EXPECT_EQ(Bobina().*c.colunas, c.esperadas) << c.esperado;
  }
}

// The one-line layout sets only three widths, so the 77 placed in the fourth stays. At width 42 no
// layout is computed: the item widths stay as before, and the parcel header stays empty.
TEST_F(LeiauteColunas, AnotherWidthLeavesTheLastLayoutAndOneLineKeepsTheFourthWidth) {
  Abrir(48, "Pro_1Linha=SIM\r\n");
  Bobina().ColunasItens = {1, 2, 3, 77};
  Func_Definir_Colunas_Itens();
  EXPECT_EQ(Bobina().ColunasItens, (LarguraColunas{8, 26, 13, 77}));
  Bobina().LarguraBobina = 42;
  Func_Definir_Colunas_Parcelas();
  Func_Definir_Colunas_Itens();
  EXPECT_EQ(Bobina().ColunasItens, (LarguraColunas{8, 26, 13, 77}));
  EXPECT_EQ(Bobina().CabecalhoItens, "   QUANT DESCRICAO                   VALOR TOTAL");
  EXPECT_EQ(Bobina().CabecalhoParcelas, "");
}

}  // namespace
}  // namespace testes
