// imprime-bobina end to end: the real program prints each roll document of a real store
// database to a file printer, with "today" fixed through ZARVO_AGORA, and its exit
// status tells what happened.
#include <string>
#include <vector>

#include "ReciboTeste.h"
#include "fixtures/PalavrasPdf.h"
#include "plataforma/Texto.h"

namespace testes {
namespace {

using V = std::vector<std::string>;

class ImprimeBobina : public ReciboTeste {
 protected:
  ImprimeBobina() {
    Sql({"INSERT INTO TABELA_PGTO (CODIGO, Descricao, Juros, Parcelas, Dias, Entrada, DIAS_ENTRADA, Especie) "
         "VALUES (7, 'Crediário 3x', 0, 3, 30, 1, 30, 0)",
         "UPDATE TABELA_NOTA1 SET Formapgto = 7 WHERE LINK = 1",
         "UPDATE TABELA_CLI SET USA_DIA_PGTO = TRUE, DIA_PGTO = '31' WHERE CODIGO = 1",
         "INSERT INTO TABELA_CADERNO (LINK, DUPLICATA, VENCIMENTO, Dia, NUM_NF, VALOR_TOTAL, VALOR_PAGO, "
         "VALOR_ADICIONAL, Status) VALUES (1, 701, #04/05/2024#, #03/05/2024#, 88, 45, 45, 1.5, 0)",
         "INSERT INTO TABELA_CADERNO (LINK, DUPLICATA, VENCIMENTO, Dia, NUM_NF, VALOR_TOTAL, VALOR_PAGO, "
         "VALOR_ADICIONAL, Status) VALUES (1, 702, #05/05/2024#, #03/05/2024#, 88, 45, 0, 0, 0)"});
    GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + ImpressoraArquivo(pasta / "recibo.prn") +
                                         "\r\nEconomiaDeLinhas=NAO\r\nSaltarLinhas=0\r\n48Colunas=NAO\r\n");
  }
  Execucao Bobina(std::vector<std::string> argumentos, const std::string& agora = "10/01/2024 09:30:00") {
    argumentos.insert(argumentos.begin(), {"--base", Base()});
    return ExecutarComando(ZARVO_IMPRIME_BOBINA, argumentos, pasta.Caminho(), {{"ZARVO_AGORA", agora}});
  }
};

TEST_F(ImprimeBobina, HelpListsDocumentsOptionsAndStatuses) {
  const Execucao e = ExecutarComando(ZARVO_IMPRIME_BOBINA, {"--help"}, pasta.Caminho());
  EXPECT_EQ(e.status, 0);
  for (const char* trecho : {"confissao", "parcelas-pagas", "--largura", "ZARVO_AGORA", "3  falha", "--pagina",
                              "--impressora-pagina"})
    EXPECT_NE(e.saida.find(trecho), std::string::npos) << trecho;
}

TEST_F(ImprimeBobina, ChangeVoucherAt40Columns) {
  const Execucao e = Bobina({"vale", "1", "--valor", "12,5"});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(Linhas(), (V{"\r\x0e" + plataforma::Space(1) + "LOJA DE TESTE LTDA", "\x14" + plataforma::Space(13) + "CAMPINAS - SP",
                         std::string(40, '='), "\x0e" + plataforma::Space(5) + "VALE TROCO", "\x14" + std::string(40, '='),
                         "", "VALE TROCO:  R$12,50", plataforma::Space(22) + "000057050324140709", "",
                         std::string(40, '='), "\x1bw"}));
}

TEST_F(ImprimeBobina, StubAt48ColumnsWithTheQuotesKindAndTotal) {
  const Execucao e = Bobina({"canhoto", "1", "--largura", "48", "--reduzido"});
  ASSERT_EQ(e.status, 0) << e.erros;
  const auto l = Linhas();
  ASSERT_EQ(l.size(), 10u) << Bytes();
  EXPECT_EQ(l[1], "\x14\x0e" + plataforma::Space(7) + "ORCAMENTO");
  EXPECT_EQ(l[2], "\x14" + plataforma::Space(4) + "\x0eN.000057\x14 05/03/2024 14:07:09");
  EXPECT_EQ(l[4], "\x0e" + plataforma::Space(8) + "TOTAL" + plataforma::Space(6) + "90,00");
  EXPECT_EQ(l[6], plataforma::Space(18) + "DESCONTO" + plataforma::Space(18) + "4,50");
  EXPECT_EQ(l[7], plataforma::Space(9) + "PARA PGTO A VISTA" + plataforma::Space(17) + "85,50");
}

TEST_F(ImprimeBobina, DebtConfessionCountsOpenInstalmentsAndDatesFromTheFixedClock) {
  const Execucao e = Bobina({"confissao", "1", "--reduzido"});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_GE(Indice("EMITIDO EM 10/01/2024 09:30:00"), 0) << Bytes();
  EXPECT_GE(Indice("NOTA FISCAL : 88   PRESTACOES: 02"), 0);
  EXPECT_GE(Indice("05/05/2024  1        702           45,00"), 0);
  EXPECT_EQ(Indice("701 "), -1);
  EXPECT_GE(Indice(plataforma::Space(10) + "CAMPINAS, 10/01/2024"), 0);
}

TEST_F(ImprimeBobina, PaidInstalmentsAt48Columns) {
  const Execucao e = Bobina({"parcelas-pagas", "1", "--duplicatas", "701", "--largura", "48", "--reduzido"});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_GE(Indice("DUPLICATA        VALOR       JUROS         TOTAL"), 0) << Bytes();
  EXPECT_GE(Indice("701" + plataforma::Space(14) + "45,00" + plataforma::Space(8) + "1,50" + plataforma::Space(9) + "46,50"), 0);
}

TEST_F(ImprimeBobina, InstalmentPlanOnTheCustomersDayInALeapYear) {
  const Execucao e = Bobina({"parcelamento", "1", "--reduzido"});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_GE(Indice("1        31/01/2024         30,00"), 0) << Bytes();
  EXPECT_GE(Indice("2        29/02/2024         30,00"), 0);
  EXPECT_GE(Indice("3        31/03/2024         30,00"), 0);
}

TEST_F(ImprimeBobina, InstalmentPlanOnThePagePrinterLeavesTheRollAlone) {
  const auto pdf = pasta / "folha.pdf";
  const Execucao e = Bobina({"parcelamento", "1", "--compacto", "--impressora-pagina", ImpressoraArquivo(pdf)});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(Bytes(), "");
  const auto linhas = LinhasPdf(PalavrasPdf(pdf));
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0].texto, "CREDIARIO 3X");
  EXPECT_EQ(linhas[1].texto, "Vencimentos: 31/01/2024 29/02/2024 31/03/2024");
  EXPECT_EQ(linhas[2].texto, "Parcelas: 30,00 30,00 30,00");
  EXPECT_DOUBLE_EQ(linhas[2].palavras[3].xMin - linhas[2].palavras[1].xMin, 2.0 * 1440 / 20);
}

TEST_F(ImprimeBobina, MessageFileWithLowerCasePlaceholders) {
  GravarBytes(pasta / "msg.txt", plataforma::ParaWindows1252("Obrigado, #nomecli#!\r\nVolte sempre à loja.\r\n"));
  const Execucao e = Bobina({"mensagem", "1", "--arquivo", (pasta / "msg.txt").string(), "--reduzido"});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_GE(Indice("OBRIGADO, JOSE DA CONCEICAO!"), 0) << Bytes();
  EXPECT_GE(Indice("VOLTE SEMPRE A LOJA."), 0);
}

TEST_F(ImprimeBobina, TestSlipShowsTheWidth) {
  const Execucao e = Bobina({"teste", "--largura", "64", "--fator", "3"});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_GE(Indice("64 COLUNAS, DESTACADA 21"), 0) << Bytes();
  EXPECT_GE(Indice("1234567890123456789012345678901234567890123456789012345678901234"), 0);
}

TEST_F(ImprimeBobina, BadInputEndsWithAMessageAndNothingPrinted) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* mensagem;
  } casos[] = {
      {{"vale", "1", "--valor", "10", "--largura", "42"}, 2, "40, 48, 56 ou 64"},
      {{"boleto", "1"}, 2, "documento desconhecido"},
      {{"vale", "1 OR 1=1", "--valor", "10"}, 2, "chave"},
      {{"vale", "1", "--valor", "10.5"}, 2, "sem ponto de milhar"},
      {{"vale", "999", "--valor", "10"}, 1, "não foi encontrado"},
      {{"prazos", "1", "--total-prazo", "100"}, 1, "não somam"},
      {{"parcelas-pagas", "1", "--duplicatas", "701) OR (1=1"}, 1, "erro 13"},
      {{"mensagem", "1", "--arquivo", "nao-existe.txt"}, 1, "não pôde ser lido"},
      {{"vale", "1", "--valor", "10", "--impressora", "arquivo:/nao/existe/x.prn"}, 1, "não pôde ser aberta"},
      {{"vale", "1", "--valor", "10", "--pagina"}, 2, "só o parcelamento"},
      {{"parcelamento", "1", "--impressora-pagina", ""}, 2, "use --pagina"},
      {{"parcelamento", "1", "--impressora-pagina", "arquivo:/nao/existe/x.pdf"}, 1, "erro 482 - Erro de impressora"},
  };
  for (const auto& c : casos) {
    const Execucao e = Bobina(c.args);
    EXPECT_EQ(e.status, c.status) << c.mensagem << "\n" << e.erros;
    EXPECT_NE(e.erros.find(c.mensagem), std::string::npos) << e.erros;
    EXPECT_EQ(Bytes(), "") << c.mensagem;
  }
  EXPECT_EQ(Bobina({"vale", "1", "--valor", "10"}, "ontem").status, 2);
  EXPECT_EQ(ExecutarComando(ZARVO_IMPRIME_BOBINA, {"--base", (pasta / "nada.mdb").string(), "vale", "1", "--valor", "1"},
                            pasta.Caminho())
                .status,
            3);
}

}  // namespace
}  // namespace testes
