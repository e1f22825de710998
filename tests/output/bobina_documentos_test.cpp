// The roll documents byte for byte at 40 and 48 columns from a real store database:
// voucher, stub, debt confession, paid instalments, message file and the breakdown by
// kind of payment.
#include <string>
#include <vector>

#include "BobinaTeste.h"
#include "fixtures/PastaTemporaria.h"
#include "output/ColunasBobina.h"
#include "output/DocumentosBobina.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"
#include "plataforma/Relogio.h"

namespace testes {
namespace {

using namespace ModuloIntegrado;
using plataforma::Moeda;
using V = std::vector<std::string>;

// No header lines beyond the name, no line saving, no paper feed: the documents' own
// lines stand out.
const std::string kCompacta = "EconomiaDeLinhas=NAO\r\nSaltarLinhas=0\r\n";

// Fixture for whole roll documents: it pins the clock to 20/03/2024 10:00:00, which is the moment
// the debt confession prints as its issue date and under the city line.
class Documento : public BobinaTeste {
 protected:
  Documento() { plataforma::FixarRelogio([] { return plataforma::MontarData({2024, 3, 20, 10, 0, 0}); }); }
  // Undoes the constructor's FixarRelogio by passing an empty function, so the pinned moment is
  // left behind with this fixture.
  ~Documento() override { plataforma::FixarRelogio({}); }

  // The extra INI lines go after kCompacta. CabecalhoReduzido is set only after Abrir, and it cuts
  // each document's store header down to the wide store name.
  void AbrirReduzido(int16_t largura, const std::string& ini = "") {
    Abrir(largura, kCompacta + ini);
    Bobina().CabecalhoReduzido = true;
  }
  // Takes day, month, year in the order the documents print them and reorders them for MontarData:
  // Momento(11, 12, 2026, 16, 44, 52) becomes {2026, 12, 11, 16, 44, 52}.
  static plataforma::Data Momento(int d, int m, int a, int h, int n, int s) { return plataforma::MontarData({a, m, d, h, n, s}); }
};

// Type 1 prints as VALE TROCO. At 40 columns the wide width is 20, so the 10-letter title gets (20
// - 10) / 2 = 5 blanks. The code line is the number 123 as 000123, then 111226 and 164452, which
// is 18 characters pushed right by 22 blanks. The last two lines are the footer's rule and cut,
// with no feed because kCompacta sets SaltarLinhas=0.
TEST_F(Documento, ChangeVoucherCarriesTheCodeOfNumberDateAndTime) {
  AbrirReduzido(40);
  Bobina().TipoVale = 1;
  Bobina().ValorVale = Moeda::DeDouble(25.5);
  Func_Imprimir_Vale_Troco(123, Momento(11, 12, 2026, 16, 44, 52));
  EXPECT_EQ(Linhas(), (V{"\x0e" + Brancos(4) + "LOJA EXEMPLO", "\x14\x0e" + Brancos(5) + "VALE TROCO",
                         "\x14" + Regua('=', 40), "", "VALE TROCO:  R$25,50", Brancos(22) + "000123111226164452", "",
                         Regua('=', 40), "\x1bw"}));
}

// Only type 2 is tried here. At 48 columns the wide width is 24, so the 18-letter title gets 3
// blanks. The value 1500 prints with a thousands dot, and the code line is 000007, 010225, 080509
// behind 30 blanks.
TEST_F(Documento, AnyOtherVoucherKindIsACreditReturn) {
  AbrirReduzido(48);
  Bobina().TipoVale = 2;
  Bobina().ValorVale = Moeda::DeInteiro(1500);
  Func_Imprimir_Vale_Troco(7, Momento(1, 2, 2025, 8, 5, 9));
  const V l = Linhas();
  ASSERT_EQ(l.size(), 9u);
  EXPECT_EQ(l[1], "\x14\x0e" + Brancos(3) + "RETORNO EM CREDITO");
  EXPECT_EQ(l[4], "CREDITO:  R$1.500,00");
  EXPECT_EQ(l[5], Brancos(30) + "000007010225080509");
}

// Without a CanhotoDescAVista_PDO line the discount on 100,00 is 5,00, the same as the explicit 5
// in the next test. Each total line is a 40-column line pushed right by 8 blanks: the label is
// right-aligned in 18 and the value in 22. The wide TOTAL line fills the 24 wide columns: 8 + 5 +
// 5 + 6.
TEST_F(Documento, StubOfAQuoteWithTheCashDiscount) {
  AbrirReduzido(48);
  Func_Imprimir_Canhoto_PDO(Moeda::DeInteiro(100), 57, Momento(5, 3, 2024, 14, 7, 9), 1);
  EXPECT_EQ(Linhas(), (V{"\x0e" + Brancos(6) + "LOJA EXEMPLO", "\x14\x0e" + Brancos(7) + "ORCAMENTO",
                         "\x14" + Brancos(4) + "\x0eN.000057\x14 05/03/2024 14:07:09", Regua('=', 48),
                         "\x0e" + Brancos(8) + "TOTAL" + Brancos(5) + "100,00", "\x14" + Regua('-', 48),
                         Brancos(8 + 10) + "DESCONTO" + Brancos(18) + "5,00",
                         Brancos(8 + 1) + "PARA PGTO A VISTA" + Brancos(17) + "95,00", Regua('=', 48), "\x1bw"}));
}

// Three cases. With 0 and exactly 100 there is no discount line. With 0 and 100,04 the cash price
// comes down to 100,00 and the 0,04 shows as the discount. With 5, the price 100 becomes 95,00.
// Tipo 0 is titled ORCAMENTO and tipo 2 PEDIDO.
TEST_F(Documento, StubDiscountsFollowTheSettingAndOneDecimal) {
  const struct {
    const char* desconto;
    double total;
    int16_t tipo;
    V esperadas;  // the lines after the title and number
  } casos[] = {
      {"0", 100, 0, {"ORCAMENTO", "N.000057", "TOTAL", "PARA PGTO A VISTA" + Brancos(16) + "100,00"}},
      {"0", 100.04, 2, {"PEDIDO", "N.000057", "TOTAL", "DESCONTO" + Brancos(18) + "0,04",
                        "PARA PGTO A VISTA" + Brancos(16) + "100,00"}},
      {"5", 100, 3, {"N.000057", "TOTAL", "DESCONTO" + Brancos(18) + "5,00",
                     "PARA PGTO A VISTA" + Brancos(17) + "95,00"}},
  };
  for (const auto& c : casos) {
    // Each case starts from fresh globals. The INI name is set again after the reset so that
    // AbrirReduzido reads this case's discount setting.
    plataforma::Globais::Reiniciar();
    NomeArquivoINI() = "ZARVO.INI";
    AbrirReduzido(40, std::string("CanhotoDescAVista_PDO=") + c.desconto + "\r\n");
    Func_Imprimir_Canhoto_PDO(Moeda::DeDouble(c.total), 57, Momento(5, 3, 2024, 14, 7, 9), c.tipo);
    const std::string tudo = Fechar();
    size_t pos = 0;
    // Each piece is searched for from the end of the last match, so the pieces must come in this
    // order, but blanks and control bytes may lie between them.
    for (const std::string& trecho : c.esperadas) {
      const size_t achou = tudo.find(trecho, pos);
      ASSERT_NE(achou, std::string::npos) << c.desconto << " " << c.total << ": " << trecho << "\n" << tudo;
      pos = achou + trecho.size();
    }
    // The ordered search can only prove that something is present, so the missing discount line of
    // this case is checked on its own.
    if (c.desconto == std::string("0") && c.total == 100) {
      EXPECT_EQ(tudo.find("DESCONTO"), std::string::npos) << tudo;
    }
  }
}

// Four instalments of invoice 4711 for link 1. The date literals are month first, so #03/05/2024#
// prints as 05/03/2024. Row 500 has status 1 and is still open, row 501 is fully paid, and row 502
// is unpaid. Row 503 has a NULL paid value, and it still prints as open.
class Confissao : public Documento {
 protected:
  Confissao() {
    loja.Executar({
        "INSERT INTO TABELA_CADERNO (LINK, DUPLICATA, VENCIMENTO, Dia, NUM_NF, VALOR_TOTAL, VALOR_PAGO, Status) "
        "VALUES (1, 500, #03/05/2024#, #03/05/2024#, 4711, 30, 0, 1)",
        "INSERT INTO TABELA_CADERNO (LINK, DUPLICATA, VENCIMENTO, Dia, NUM_NF, VALOR_TOTAL, VALOR_PAGO, Status) "
        "VALUES (1, 501, #04/10/2024#, #03/05/2024#, 4711, 50, 50, 0)",
        "INSERT INTO TABELA_CADERNO (LINK, DUPLICATA, VENCIMENTO, Dia, NUM_NF, VALOR_TOTAL, VALOR_PAGO, Status) "
        "VALUES (1, 502, #05/10/2024#, #03/05/2024#, 4711, 50, 0, 0)",
        "INSERT INTO TABELA_CADERNO (LINK, DUPLICATA, VENCIMENTO, Dia, NUM_NF, VALOR_TOTAL, VALOR_PAGO, Status) "
        "VALUES (1, 503, #06/10/2024#, #03/05/2024#, 4711, 50, NULL, 0)",
    });
  }
  // The width must be set before Func_Definir_Colunas_Parcelas so that the table header and widths
  // match it. The total passed in, 180, equals the rows' 30 + 3 × 50.
  void Imprimir(int16_t largura) {
    AbrirReduzido(largura);
    LinkOrcamento() = 1;
    BobinaTeste::Cliente(1);
    Func_Definir_Colunas_Parcelas();
    Func_Imprimir_Confissao_Divida(Moeda::DeInteiro(180));
  }
};

// Row 501 is paid and left out, so 502 is numbered 2: the instalment number counts the printed
// rows, while PRESTACOES counts all four. At 40 columns the widths are 12, 9, 9 and 10, with the
// value right-aligned in the last. Centring rounds down: the 20-character city line gets 10
// blanks, and the 17-letter name gets (40 - 17) / 2 = 11.
TEST_F(Confissao, OpenInstalmentsAreNumberedAndTheDeclarationCloses) {
  Imprimir(40);
  const V l = Linhas();
  const V esperadas = {"\x0e" + Brancos(4) + "LOJA EXEMPLO",
                       "\x14\x0e" "CONFISSAO DE DIVIDA",
                       "\x14" + Regua('=', 40),
                       "CLIENTE: JOSE DA CONCEICAO",
                       "CODIGO: 000001 CIC: 123.456.789-09",
                       Regua('-', 40),
                       "EMITIDO EM 20/03/2024 10:00:00",
                       Regua('-', 40),
                       "DATA COMPRA : 05/03/2024",
                       "NOTA FISCAL : 4711   PRESTACOES: 04",
                       "TOTAL COMPRA: 180,00",
                       Regua('-', 40),
                       "VENCIMENTO  PARCELA  DUPLICATA     VALOR",
                       "ENTRADA     1        500           30,00",
                       "10/05/2024  2        502           50,00",
                       "10/06/2024  3        503           50,00",
                       Regua('-', 40)};
  ASSERT_GT(l.size(), esperadas.size());
  EXPECT_EQ(V(l.begin(), l.begin() + static_cast<long>(esperadas.size())), esperadas);
  const V fim(l.begin() + static_cast<long>(esperadas.size()), l.end());
  const V declaracao = {"DECLARO PARA OS DEVIDOS FINS QUE EFETUEI",
                        "A COMPRA E AUTORIZO O DEBITO EM MINHA",
                        "CONTA JUNTO AO ESTABELECIMENTO CREDOR.",
                        Brancos(10) + "CAMPINAS, 20/03/2024",
                        "",
                        Brancos(5) + std::string(30, '_'),
                        Brancos(11) + "JOSE DA CONCEICAO",
                        Regua('=', 40),
                        "\x1bw"};
  EXPECT_EQ(fim, declaracao);
}

TEST_F(Confissao, At48ColumnsTheTableWidens) {
  Imprimir(48);
  const V l = Linhas();
  ASSERT_GT(l.size(), 16u);
  EXPECT_EQ(l[12], "VENCIMENTO     PARCELA    DUPLICATA        VALOR");
  EXPECT_EQ(l[13], "ENTRADA        1          500              30,00");
  EXPECT_EQ(l[15], "10/06/2024     3          503              50,00");
}

// With every row paid the column header is followed straight by the closing rule, but PRESTACOES
// still reads 04.
TEST_F(Confissao, AllPaidLeavesTheHeaderAloneAndStillCountsEveryRow) {
  loja.Executar({"UPDATE TABELA_CADERNO SET VALOR_PAGO = VALOR_TOTAL"});
  Imprimir(40);
  const V l = Linhas();
  ASSERT_GT(l.size(), 14u);
  EXPECT_EQ(l[9], "NOTA FISCAL : 4711   PRESTACOES: 04");
  EXPECT_EQ(l[12], "VENCIMENTO  PARCELA  DUPLICATA     VALOR");
  EXPECT_EQ(l[13], Regua('-', 40));
}

// A row that disables code 9002 for Funcionario 0 drops both the column header and the rows, so
// the declaration follows the rule under TOTAL COMPRA.
TEST_F(Confissao, WithoutCreditTheTableIsLeftOut) {
  loja.Executar({"INSERT INTO Tabela_Habilita (Codigo, Funcionario, habilitado) VALUES (9002, 0, FALSE)"});
  Imprimir(40);
  const V l = Linhas();
  ASSERT_GT(l.size(), 12u);
  EXPECT_EQ(l[11], Regua('-', 40));
  EXPECT_EQ(l[12], "DECLARO PARA OS DEVIDOS FINS QUE EFETUEI");
}

class ParcelasPagas : public Confissao {};

// At 48 columns the widths are 10, 12, 12 and 14. Row 501 fills all four: 50,00 + 2,50 = 52,50.
// Row 502 has no interest, so its value and interest columns stay blank (24 blanks) and only the
// total prints. Rows come out as 501 then 502 even though the list names 502 first. The document
// ends without a footer or cut.
TEST_F(ParcelasPagas, PaidValueAndInterestOnlyWhenThereIsInterest) {
  loja.Executar({"UPDATE TABELA_CADERNO SET VALOR_PAGO = 50, VALOR_ADICIONAL = 2.5 WHERE DUPLICATA = 501",
                 "UPDATE TABELA_CADERNO SET VALOR_PAGO = 50, VALOR_ADICIONAL = 0 WHERE DUPLICATA = 502"});
  AbrirReduzido(48);
  Bobina().ListaDuplicatas = "502, 501";
  Func_Imprimir_Parcelas_Pagas();
  EXPECT_EQ(Linhas(), (V{"\x0e" + Brancos(5) + "PARCELAS PAGAS", "\x14", "DUPLICATA        VALOR       JUROS         TOTAL",
                         "501" + Brancos(7 + 7) + "50,00" + Brancos(8) + "2,50" + Brancos(9) + "52,50",
                         "502" + Brancos(7 + 24 + 9) + "50,00"}));
}

// Each of these lists is rejected with error 13. Fechar returns nothing, so no byte reached the
// printer for any of them.
TEST_F(ParcelasPagas, AListThatIsNotNumbersFailsBeforePrinting) {
  AbrirReduzido(40);
  for (const char* lista : {"501) OR (1=1", "501,,502", "", "abc"}) {
    Bobina().ListaDuplicatas = lista;
    try {
      Func_Imprimir_Parcelas_Pagas();
      ADD_FAILURE() << lista;
    } catch (const plataforma::ErroNumerado& e) {
      EXPECT_EQ(e.Numero(), 13) << lista;
    }
  }
  EXPECT_EQ(Fechar(), "");
}

class Mensagem : public Documento {};

// Placeholders match in any letter case. The output is uppercased with accents dropped, so
// "Orçamento" and "às" print as ORCAMENTO and AS. The second call names a file that does not exist
// and adds no line. The customer and salesperson come from the two lookups made before printing.
TEST_F(Mensagem, PlaceholdersInAnyCaseFromAWindows1252File) {
  AbrirReduzido(48);
  const auto arquivo = loja.Estacao().Pasta() / "mensagem.txt";
  loja.Estacao().Gravar("mensagem.txt",
                        "Obrigado, #nomecli#!\r\nOrçamento #NUMORCA# de #DataEmissao# às #HORAEMISSAO#\r\n"
                        "Atendente: #FUNCIONARIO#\r\n");
  BobinaTeste::Cliente(1);
  int32_t funcionario = 1;
  ASSERT_TRUE(Func_Buscar_Funcionario(funcionario));
  Func_Imprimir_Mensagem_Arquivo(arquivo.string(), "57", Momento(5, 3, 2024, 14, 7, 9));
  Func_Imprimir_Mensagem_Arquivo((loja.Estacao().Pasta() / "nao-existe.txt").string(), "57", Momento(5, 3, 2024, 14, 7, 9));
  EXPECT_EQ(Linhas(), (V{Regua('=', 48), "OBRIGADO, JOSE DA CONCEICAO!", "ORCAMENTO 57 DE 05/03/2024 AS 14:07:09",
                         "ATENDENTE: JOAO VENDEDOR"}));
}

// Form 3 is kind 0 and form 4 is kind 2. Number 900 has three type-21 rows of 60, 40 and 10, and
// the row of 10 names form 99, which has no TABELA_PGTO row. Number 901 has a single type-56 row
// of 7.
class Prazos : public Documento {
 protected:
  Prazos() {
    loja.Executar({
        "INSERT INTO TABELA_PGTO (CODIGO, Descricao, Especie) VALUES (3, 'Crediário da loja', 0)",
        "INSERT INTO TABELA_PGTO (CODIGO, Descricao, Especie) VALUES (4, 'Cartão', 2)",
        "INSERT INTO TABELA_FLUXO (NUMERO, LINK, TIPO, PRAZO, FORMAPGTO) VALUES (900, 1, 21, 60, 3)",
        "INSERT INTO TABELA_FLUXO (NUMERO, LINK, TIPO, PRAZO, FORMAPGTO) VALUES (900, 1, 21, 40, 4)",
        "INSERT INTO TABELA_FLUXO (NUMERO, LINK, TIPO, PRAZO, FORMAPGTO) VALUES (900, 1, 21, 10, 99)",
        "INSERT INTO TABELA_FLUXO (NUMERO, LINK, TIPO, PRAZO, FORMAPGTO) VALUES (901, 2, 56, 7, 4)",
    });
  }
};

// 60 + 40 + 10 = 110 matches TotalAPrazo, so one line per row prints. Form 99's row takes the
// label CREDIARIO. Labels are right-aligned in 18 and values in 22.
TEST_F(Prazos, OneLinePerKindWhenTheRowsAddUp) {
  AbrirReduzido(40);
  LinkOrcamento() = 1;
  Bobina().TotalAPrazo = Moeda::DeInteiro(110);
  EXPECT_TRUE(Func_Imprimir_Prazos_Especie(false, 0, false));
  EXPECT_EQ(Linhas(), (V{Brancos(12) + "CARTAO" + Brancos(17) + "40,00", Brancos(1) + "CREDIARIO DA LOJA" + Brancos(17) + "60,00",
                         Brancos(9) + "CREDIARIO" + Brancos(17) + "10,00"}));
}

// The calls that return false add no bytes, so the only line is the one for number 901. At 48
// columns it is pushed right by 8 blanks.
TEST_F(Prazos, RowsThatDoNotAddUpOrNoRowsPrintNothing) {
  AbrirReduzido(48, "DescEspecieAPrazo_PDV=NAO\r\n");
  LinkOrcamento() = 1;
  Bobina().TotalAPrazo = Moeda::DeInteiro(100);
  EXPECT_FALSE(Func_Imprimir_Prazos_Especie(false, 0, false));
  loja.Executar({"UPDATE TABELA_FLUXO SET PRAZO = 49.99 WHERE PRAZO = 60", "DELETE FROM TABELA_FLUXO WHERE PRAZO = 10"});
  EXPECT_FALSE(Func_Imprimir_Prazos_Especie(false, 0, false));  // 99,99 against 100,00
  EXPECT_FALSE(Func_Imprimir_Prazos_Especie(true, 900, true));  // number 900 has no type 56 rows
  Bobina().TotalAPrazo = Moeda::DeInteiro(7);
  EXPECT_TRUE(Func_Imprimir_Prazos_Especie(true, 901, true));
  EXPECT_EQ(Linhas(), (V{Brancos(8 + 12) + "CARTAO" + Brancos(18) + "7,00"}));
}


// Each case blanks form 3's name and sets code 9002 afresh, because the database keeps what the
// previous case changed. A NULL or blank name falls back to CREDIARIO, or to CADERNO when code
// 9002 is disabled, and form 99's row takes the same label. The label is right-aligned in 18: 9
// blanks for CREDIARIO and 11 for CADERNO.
TEST_F(Prazos, AKindZeroFormWithoutANameTakesTheKindsLabel) {
  const struct {
    const char* descricao;
    bool crediario;
    const char* rotulo;
  } casos[] = {{"NULL", true, "CREDIARIO"}, {"'   '", true, "CREDIARIO"}, {"NULL", false, "CADERNO"}};
  for (const auto& c : casos) {
    plataforma::Globais::Reiniciar();
    NomeArquivoINI() = "ZARVO.INI";
    loja.Executar({std::string("UPDATE TABELA_PGTO SET Descricao = ") + c.descricao + " WHERE CODIGO = 3",
                   "DELETE FROM Tabela_Habilita WHERE Codigo = 9002"});
    if (!c.crediario)
      loja.Executar({"INSERT INTO Tabela_Habilita (Codigo, Funcionario, habilitado) VALUES (9002, 0, FALSE)"});
    AbrirReduzido(40);
    LinkOrcamento() = 1;
    Bobina().TotalAPrazo = Moeda::DeInteiro(110);
    EXPECT_TRUE(Func_Imprimir_Prazos_Especie(false, 0, false));
    const std::string rotulo = c.rotulo;
    EXPECT_EQ(Linhas(), (V{Brancos(12) + "CARTAO" + Brancos(17) + "40,00",
                           Brancos(18 - rotulo.size()) + rotulo + Brancos(17) + "60,00",
                           Brancos(18 - rotulo.size()) + rotulo + Brancos(17) + "10,00"}))
        << c.descricao << " " << c.crediario;
  }
}

}  // namespace
}  // namespace testes
