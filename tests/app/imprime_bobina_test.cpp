// imprime-bobina end to end: the real program prints each roll document of a real store
// database to a file printer, with "today" fixed through ZARVO_AGORA, and its exit
// status tells what happened.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ReciboTeste.h"
#include "fixtures/PalavrasPdf.h"
#include "plataforma/Texto.h"

namespace testes {
namespace {

using V = std::vector<std::string>;

// Runs the imprime-bobina program against the ReciboTeste store. Each test reads back the bytes
// written to recibo.prn in the test folder.
class ImprimeBobina : public ReciboTeste {
 protected:
  ImprimeBobina() {
    // Quote link 1 gets payment form 7, a three-instalment plan at 30 days. Customer 1 pays on day
    // 31. Instalment 701 is paid (VALOR_PAGO 45) and 702 is unpaid, which gives the confession and
    // paid-instalment documents something to list.
    Sql({"INSERT INTO TABELA_PGTO (CODIGO, Descricao, Juros, Parcelas, Dias, Entrada, DIAS_ENTRADA, Especie) "
         "VALUES (7, 'Crediário 3x', 0, 3, 30, 1, 30, 0)",
         "UPDATE TABELA_NOTA1 SET Formapgto = 7 WHERE LINK = 1",
         "UPDATE TABELA_CLI SET USA_DIA_PGTO = TRUE, DIA_PGTO = '31' WHERE CODIGO = 1",
         "INSERT INTO TABELA_CADERNO (LINK, DUPLICATA, VENCIMENTO, Dia, NUM_NF, VALOR_TOTAL, VALOR_PAGO, "
         "VALOR_ADICIONAL, Status) VALUES (1, 701, #04/05/2024#, #03/05/2024#, 88, 45, 45, 1.5, 0)",
         "INSERT INTO TABELA_CADERNO (LINK, DUPLICATA, VENCIMENTO, Dia, NUM_NF, VALOR_TOTAL, VALOR_PAGO, "
         "VALOR_ADICIONAL, Status) VALUES (1, 702, #05/05/2024#, #03/05/2024#, 88, 45, 0, 0, 0)"});
    // Writes ZARVO.INI here so every test starts with a roll printer; tests that need extra keys
    // call Ini again.
    Ini();
  }
  // The station: the roll printer is recibo.prn of the folder, no line saving, no paper
  // feed, 40 columns; `chaves` adds [Imprime Bobina] keys.
  void Ini(const std::string& chaves = "") {
    // Rewrites the whole file on every call, so keys passed in an earlier call do not carry over.
    GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + ImpressoraArquivo(pasta / "recibo.prn") +
                                         "\r\nEconomiaDeLinhas=NAO\r\nSaltarLinhas=0\r\n48Colunas=NAO\r\n" + chaves);
  }
  Execucao Bobina(std::vector<std::string> argumentos, const std::string& agora = "10/01/2024 09:30:00") {
    // Inserts --base at the front so every run targets the test database, ahead of whatever
    // arguments the test passes.
    argumentos.insert(argumentos.begin(), {"--base", Base()});
    // Passes the clock through the ZARVO_AGORA environment variable, so dates such as EMITIDO EM
    // and the instalment plans do not depend on the real day.
    return ExecutarComando(ZARVO_IMPRIME_BOBINA, argumentos, pasta.Caminho(), {{"ZARVO_AGORA", agora}});
  }
};

TEST_F(ImprimeBobina, HelpListsDocumentsOptionsAndStatuses) {
  const Execucao e = ExecutarComando(ZARVO_IMPRIME_BOBINA, {"--help"}, pasta.Caminho());
  EXPECT_EQ(e.status, 0);
  // The help text must mention the document names, the width and page options, the clock variable
  // and the exit-status table.
  for (const char* trecho : {"confissao", "parcelas-pagas", "--largura", "ZARVO_AGORA", "3  falha", "--pagina",
                              "--impressora-pagina"})
    EXPECT_NE(e.saida.find(trecho), std::string::npos) << trecho;
}

TEST_F(ImprimeBobina, ChangeVoucherAt40Columns) {
  const Execucao e = Bobina({"vale", "1", "--valor", "12,5"});
  ASSERT_EQ(e.status, 0) << e.erros;
  // The store name is centred on half the width: (20 - 18) / 2 = 1 space. The city is centred on
  // the full width: (40 - 13) / 2 = 13. The 18-digit line is right-aligned: 22 + 18 = 40.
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
  // At 48 columns the wide title is centred on 24: (24 - 9) / 2 = 7 spaces.
  EXPECT_EQ(l[1], "\x14\x0e" + plataforma::Space(7) + "ORCAMENTO");
  EXPECT_EQ(l[2], "\x14" + plataforma::Space(4) + "\x0eN.000057\x14 05/03/2024 14:07:09");
  EXPECT_EQ(l[4], "\x0e" + plataforma::Space(8) + "TOTAL" + plataforma::Space(6) + "90,00");
  // The discount is 5 % of the 90,00 total, which is 4,50. The line fills the width exactly: 18 +
  // 8 + 18 + 4 = 48.
  EXPECT_EQ(l[6], plataforma::Space(18) + "DESCONTO" + plataforma::Space(18) + "4,50");
  // 90,00 - 4,50 = 85,50; 9 + 17 + 17 + 5 = 48 columns.
  EXPECT_EQ(l[7], plataforma::Space(9) + "PARA PGTO A VISTA" + plataforma::Space(17) + "85,50");
}

TEST_F(ImprimeBobina, DebtConfessionCountsOpenInstalmentsAndDatesFromTheFixedClock) {
  const Execucao e = Bobina({"confissao", "1", "--reduzido"});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_GE(Indice("EMITIDO EM 10/01/2024 09:30:00"), 0) << Bytes();
  // The count comes from the two TABELA_CADERNO rows set up in the constructor.
  EXPECT_GE(Indice("NOTA FISCAL : 88   PRESTACOES: 02"), 0);
  EXPECT_GE(Indice("05/05/2024  1        702           45,00"), 0);
  // 701 has VALOR_PAGO equal to its total, so it must not appear among the listed instalments.
  EXPECT_EQ(Indice("701 "), -1);
  // The place and date line takes its date from the fixed clock (10/01/2024), not from the real
  // day.
  EXPECT_GE(Indice(plataforma::Space(10) + "CAMPINAS, 10/01/2024"), 0);
}

TEST_F(ImprimeBobina, PaidInstalmentsAt48Columns) {
  const Execucao e = Bobina({"parcelas-pagas", "1", "--duplicatas", "701", "--largura", "48", "--reduzido"});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_GE(Indice("DUPLICATA        VALOR       JUROS         TOTAL"), 0) << Bytes();
  // 701 shows 45,00 plus VALOR_ADICIONAL 1,50, giving 46,50.
  EXPECT_GE(Indice("701" + plataforma::Space(14) + "45,00" + plataforma::Space(8) + "1,50" + plataforma::Space(9) + "46,50"), 0);
}

TEST_F(ImprimeBobina, InstalmentPlanOnTheCustomersDayInALeapYear) {
  const Execucao e = Bobina({"parcelamento", "1", "--reduzido"});
  ASSERT_EQ(e.status, 0) << e.erros;
  // Customer 1's payment day is 31. February 2024 has 29 days, so the second due date falls on
  // 29/02. The 90,00 total split three ways gives 30,00 each.
  EXPECT_GE(Indice("1        31/01/2024         30,00"), 0) << Bytes();
  EXPECT_GE(Indice("2        29/02/2024         30,00"), 0);
  EXPECT_GE(Indice("3        31/03/2024         30,00"), 0);
}

TEST_F(ImprimeBobina, InstalmentPlanOnThePagePrinterLeavesTheRollAlone) {
  const auto pdf = pasta / "folha.pdf";
  const Execucao e = Bobina({"parcelamento", "1", "--compacto", "--impressora-pagina", ImpressoraArquivo(pdf)});
  ASSERT_EQ(e.status, 0) << e.erros;
  // With --impressora-pagina the plan goes only to the PDF, and recibo.prn stays empty.
  EXPECT_EQ(Bytes(), "");
  const auto linhas = LinhasPdf(PalavrasPdf(pdf));
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0].texto, "CREDIARIO 3X");
  EXPECT_EQ(linhas[1].texto, "Vencimentos: 31/01/2024 29/02/2024 31/03/2024");
  EXPECT_EQ(linhas[2].texto, "Parcelas: 30,00 30,00 30,00");
  // Words 1 and 3 are the first and third amounts. They sit two even steps apart, 2 × 1440 / 20 =
  // 144 units in the PDF's coordinates.
  EXPECT_DOUBLE_EQ(linhas[2].palavras[3].xMin - linhas[2].palavras[1].xMin, 2.0 * 1440 / 20);
}

TEST_F(ImprimeBobina, MessageFileWithLowerCasePlaceholders) {
  // The file is written in Windows-1252 with CRLF line ends. The placeholder is lower case, yet it
  // still takes the customer's name.
  GravarBytes(pasta / "msg.txt", plataforma::ParaWindows1252("Obrigado, #nomecli#!\r\nVolte sempre à loja.\r\n"));
  const Execucao e = Bobina({"mensagem", "1", "--arquivo", (pasta / "msg.txt").string(), "--reduzido"});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_GE(Indice("OBRIGADO, JOSE DA CONCEICAO!"), 0) << Bytes();
  // The accented "à" prints as a plain "A" once the line is upper-cased.
  EXPECT_GE(Indice("VOLTE SEMPRE A LOJA."), 0);
}

// A UTF-8 message file that starts with a byte-order mark prints its first line as it is.
TEST_F(ImprimeBobina, MessageFileInUtf8WithAByteOrderMark) {
  // The file is UTF-8 with a byte-order mark and LF line ends. The mark must not spoil the
  // placeholder on the first line.
  GravarBytes(pasta / "msg.txt", "\xEF\xBB\xBFObrigado, #nomecli#!\nVolte sempre à loja.\n");
  const Execucao e = Bobina({"mensagem", "1", "--arquivo", (pasta / "msg.txt").string(), "--reduzido"});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_GE(Indice("OBRIGADO, JOSE DA CONCEICAO!"), 0) << Bytes();
  // A '?' anywhere in the output would mean a character failed to convert.
  EXPECT_EQ(Bytes().find('?'), std::string::npos) << Bytes();
}

TEST_F(ImprimeBobina, TestSlipShowsTheWidth) {
  const Execucao e = Bobina({"teste", "--largura", "64", "--fator", "3"});
  ASSERT_EQ(e.status, 0) << e.erros;
  // The width is 64 and the factor is 3. The wide-print width is the quotient rounded down: 64 / 3
  // = 21.
  EXPECT_GE(Indice("64 COLUNAS, DESTACADA 21"), 0) << Bytes();
  // The digit ruler spans exactly the 64 columns requested.
  EXPECT_GE(Indice("1234567890123456789012345678901234567890123456789012345678901234"), 0);
}

TEST_F(ImprimeBobina, BadInputEndsWithAMessageAndNothingPrinted) {
  // Each case lists its arguments, the expected exit status and a fragment of the error text.
  // Status 2 marks bad arguments or options; status 1 marks data, file or printer failures.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* mensagem;
  } casos[] = {
      {{"vale", "1", "--valor", "10", "--largura", "42"}, 2, "40, 48, 56 ou 64"},
      {{"boleto", "1"}, 2, "documento desconhecido"},
      // An unknown option is one, last on the line or not.
      {{"vale", "1", "--valor", "10", "--inexistente"}, 2, "opção desconhecida: --inexistente"},
      {{"vale", "1", "--valor"}, 2, "a opção --valor pede um valor."},
      {{"vale", "1 OR 1=1", "--valor", "10"}, 2, "chave"},
      {{"vale", "1", "--valor", "10.5"}, 2, "sem ponto de milhar"},
      {{"vale", "999", "--valor", "10"}, 1, "não foi encontrado"},
      {{"prazos", "1", "--total-prazo", "100"}, 1, "não somam"},
      {{"parcelas-pagas", "1", "--duplicatas", "701) OR (1=1"}, 2, "duplicatas devem ser números"},
      {{"parcelas-pagas", "1", "--duplicatas", "701,,702"}, 2, "duplicatas devem ser números"},
      {{"parcelas-pagas", "1", "--duplicatas", ""}, 2, "duplicatas devem ser números"},
      {{"mensagem", "1", "--arquivo", "nao-existe.txt"}, 1, "não pôde ser lido"},
      {{"vale", "1", "--valor", "10", "--impressora", "arquivo:/nao/existe/x.prn"}, 1, "não pôde ser aberta"},
      {{"vale", "1", "--valor", "10", "--pagina"}, 2, "só o parcelamento"},
      {{"parcelamento", "1", "--impressora-pagina", ""}, 2, "use --pagina"},
      {{"parcelamento", "1", "--impressora-pagina", "arquivo:/nao/existe/x.pdf"}, 1, "erro 482 - Erro de impressora"},
  };
  // Every bad case must also leave the roll empty. Even an error found late must not start a print
  // job.
  for (const auto& c : casos) {
    const Execucao e = Bobina(c.args);
    EXPECT_EQ(e.status, c.status) << c.mensagem << "\n" << e.erros;
    EXPECT_NE(e.erros.find(c.mensagem), std::string::npos) << e.erros;
    EXPECT_EQ(Bytes(), "") << c.mensagem;
  }
  // A ZARVO_AGORA value that is not a date counts as bad input (status 2).
  EXPECT_EQ(Bobina({"vale", "1", "--valor", "10"}, "ontem").status, 2);
  // Called directly rather than through Bobina, so --base points at a database that does not
  // exist. That path ends with status 3.
  EXPECT_EQ(ExecutarComando(ZARVO_IMPRIME_BOBINA, {"--base", (pasta / "nada.mdb").string(), "vale", "1", "--valor", "1"},
                            pasta.Caminho())
                .status,
            3);
}


// Text centred as the roll centres it: the free columns halved, rounded down, in front.
std::string Centro(const std::string& texto, long largura) {
  // For "CAMPINAS - SP" at 40 columns: (40 - 13) / 2 = 13 spaces; an odd remainder is dropped.
  return plataforma::Space((largura - static_cast<long>(texto.size())) / 2) + texto;
}
// A rule line the full width of the roll, made of one repeated character.
std::string Regra(char c, long largura) { return std::string(static_cast<size_t>(largura), c); }
using plataforma::Space;

// The store's header at W columns (wide factor 2): the name in wide print, the city and
// the rule; reduced, the name alone.
V Cabecalho(long largura, bool reduzido = false) {
  // The name is centred on half the width because it prints at wide factor 2. For example, at 48
  // columns it is centred on 24.
  const std::string nome = "\r\x0e" + Centro("LOJA DE TESTE LTDA", largura / 2);
  // With --reduzido the header is the name line alone, with no city and no rule.
  if (reduzido) return {nome};
  return {nome, "\x14" + Centro("CAMPINAS - SP", largura), Regra('=', largura)};
}
// The declaration that closes the debt confession, with "today" 10/01/2024.
V Declaracao(long largura, V pedacos) {
  // Closes the confession: the city and fixed date, a blank line, a 30-underscore signature line,
  // the customer's name, a rule, and the closing bytes every document ends with.
  pedacos.insert(pedacos.end(), {Centro("CAMPINAS, 10/01/2024", largura), "", Centro(std::string(30, '_'), largura),
                                 Centro("JOSE DA CONCEICAO", largura), Regra('=', largura), "\x1bw"});
  return pedacos;
}
// Flattens several line lists into one, in order, so expected documents can be built from shared
// pieces such as Cabecalho.
V Juntar(std::initializer_list<V> partes) {
  V r;
  for (const V& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// Every document through the command at the widths the roll layouts name, line by line.
TEST_F(ImprimeBobina, DocumentsAtEachWidthLineByLine) {
  // Number 57 (link 1) gets two term payments: 60 on form 7 (kind 0) and 30 on form 9 (kind 1).
  // Together they sum to the 90 that --total-prazo must match. Number 99 gets a kind-0 form with
  // no name.
  Sql({"INSERT INTO TABELA_PGTO (CODIGO, Descricao, Especie) VALUES (9, 'Cheque pré', 1)",
       "INSERT INTO TABELA_PGTO (CODIGO, Descricao, Especie) VALUES (10, NULL, 0)",
       "INSERT INTO TABELA_FLUXO (NUMERO, LINK, TIPO, PRAZO, FORMAPGTO) VALUES (57, 1, 21, 60, 7)",
       "INSERT INTO TABELA_FLUXO (NUMERO, LINK, TIPO, PRAZO, FORMAPGTO) VALUES (57, 1, 21, 30, 9)",
       "INSERT INTO TABELA_FLUXO (NUMERO, LINK, TIPO, PRAZO, FORMAPGTO) VALUES (99, 5, 21, 25, 10)",
       // Quote 2: an order paid on the customer's day 12, with 10 grace days in the store.
       "INSERT INTO TABELA_CLI (CODIGO, Nome, USA_DIA_PGTO, DIA_PGTO) VALUES (3, 'Ana Prado', TRUE, '12')",
       "INSERT INTO TABELA_PGTO (CODIGO, Descricao, Juros, Parcelas, Dias, Entrada, DIAS_ENTRADA, Especie) "
       "VALUES (8, 'Carnê 3x', 0, 3, 30, 1, 30, 0)",
       "INSERT INTO TABELA_NOTA1 (LINK, Numero, Dia, StatusPDO, CLIENTE, Funcionario, Formapgto, FRETE) "
       "VALUES (2, 58, #03/05/2024 08:00:00#, 2, 3, 1, 8, 0)",
       "INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, QUANTIDADE, VALOR, DESCONTO, SITUACAO) "
       "VALUES (2, 1, 'P1', 3, 300, 0, FALSE)",
       "INSERT INTO TABELA_CONFIG (Dias_Folga) VALUES (10)"});
  // Puts each upper-case placeholder in one message. The long second line has to wrap at 48
  // columns.
  GravarBytes(pasta / "msg.txt", plataforma::ParaWindows1252("Obrigado, #nomecli#!\r\n"
                                                             "Pedido #NUMORCA# de #DATAEMISSAO# #HORAEMISSAO#, "
                                                             "vendedor #FUNCIONARIO#.\r\n"));
  // The stub's number and date line. Several canhoto cases share it.
  const std::string stub = "\x14\x0eN.000057\x14 05/03/2024 14:07:09";
  const struct {
    const char* nome;
    std::vector<std::string> args;
    // Each case rewrites ZARVO.INI with these keys, so an empty string means only the base station
    // keys.
    const char* chaves;  // more [Imprime Bobina] keys
    const char* agora;
    V linhas;
  } casos[] = {
      {"declaracao 40", {"declaracao", "1"}, "", "10/01/2024 09:30:00",
       Declaracao(40, {"\rDECLARO PARA OS DEVIDOS FINS QUE EFETUEI", "A COMPRA E AUTORIZO O DEBITO EM MINHA",
                       "CONTA JUNTO AO ESTABELECIMENTO CREDOR."})},
      {"vale 48", {"vale", "1", "--valor", "12,5", "--largura", "48"}, "", "10/01/2024 09:30:00",
       Juntar({Cabecalho(48),
               {"\x0e" + Centro("VALE TROCO", 24), "\x14" + Regra('=', 48), "", "VALE TROCO:  R$12,50",
                Space(30) + "000057050324140709", "", Regra('=', 48), "\x1bw"}})},
      {"confissao 48", {"confissao", "1", "--largura", "48"}, "", "10/01/2024 09:30:00",
       Juntar({Cabecalho(48),
               {"\x0e" + Centro("CONFISSAO DE DIVIDA", 24), "\x14" + Regra('=', 48), "CLIENTE: JOSE DA CONCEICAO",
                "CODIGO: 000001 CIC: 123.456.789-09", Regra('-', 48), "EMITIDO EM 10/01/2024 09:30:00", Regra('-', 48),
                "DATA COMPRA : 05/03/2024", "NOTA FISCAL : 88   PRESTACOES: 02", "TOTAL COMPRA: 90,00", Regra('-', 48),
                "VENCIMENTO     PARCELA    DUPLICATA        VALOR",
                "05/05/2024" + Space(5) + "1" + Space(10) + "702" + Space(7) + Space(7) + "45,00", Regra('-', 48)},
               Declaracao(48, {"DECLARO PARA OS DEVIDOS FINS QUE EFETUEI A",
                               "COMPRA E AUTORIZO O DEBITO EM MINHA CONTA JUNTO", "AO ESTABELECIMENTO CREDOR."})})},
      {"confissao 64", {"confissao", "1", "--largura", "64", "--reduzido"}, "", "10/01/2024 09:30:00",
       Juntar({Cabecalho(64, true),
               {"\x14\x0e" + Centro("CONFISSAO DE DIVIDA", 32), "\x14" + Regra('=', 64), "CLIENTE: JOSE DA CONCEICAO",
                "CODIGO: 000001 CIC: 123.456.789-09", Regra('-', 64), "EMITIDO EM 10/01/2024 09:30:00", Regra('-', 64),
                "DATA COMPRA : 05/03/2024", "NOTA FISCAL : 88   PRESTACOES: 02", "TOTAL COMPRA: 90,00", Regra('-', 64),
                "VENCIMENTO     PARCELA     DUPLICATA                       VALOR",
                "05/05/2024" + Space(5) + "1" + Space(11) + "702" + Space(7) + Space(22) + "45,00", Regra('-', 64)},
               Declaracao(64, {"DECLARO PARA OS DEVIDOS FINS QUE EFETUEI A COMPRA E AUTORIZO O",
                               "DEBITO EM MINHA CONTA JUNTO AO ESTABELECIMENTO CREDOR."})})},
      {"parcelamento 48", {"parcelamento", "1", "--largura", "48"}, "", "10/01/2024 09:30:00",
       Juntar({Cabecalho(48),
               {"CREDIARIO 3X", "PARCELA  VENCIMENTO         VALOR", "1        31/01/2024         30,00",
                "2        29/02/2024         30,00", "3        31/03/2024         30,00", Regra('=', 48), "\x1bw"}})},
      // Grace days: on 5 March, 10 days of grace pass the 12th, so the plan starts in April.
      {"parcelamento folga", {"parcelamento", "2", "--reduzido"}, "", "05/03/2024 08:00:00",
       Juntar({Cabecalho(40, true),
               {"\x14" "CARNE 3X", "PARCELA  VENCIMENTO         VALOR", "1        12/04/2024        100,00",
                "2        12/05/2024        100,00", "3        12/06/2024        100,00", Regra('=', 40), "\x1bw"}})},
      {"mensagem 48", {"mensagem", "1", "--arquivo", "msg.txt", "--largura", "48", "--reduzido"}, "",
       "10/01/2024 09:30:00",
       Juntar({Cabecalho(48, true),
               {"\x14" + Regra('=', 48), "OBRIGADO, JOSE DA CONCEICAO!",
                // A line ends before the word that would fill the width, its blank kept.
                "PEDIDO 57 DE 05/03/2024 14:07:09, VENDEDOR ", "JOAO VENDEDOR.", Regra('=', 48), "\x1bw"}})},
      {"canhoto 40", {"canhoto", "1"}, "", "10/01/2024 09:30:00",
       Juntar({Cabecalho(40),
               {"\x0e" + Centro("ORCAMENTO", 20), stub, Regra('=', 40), "\x0e    TOTAL      90,00",
                "\x14" + Regra('-', 40), Space(10) + "DESCONTO" + Space(18) + "4,50",
                " PARA PGTO A VISTA" + Space(17) + "85,50", Regra('=', 40), "\x1bw"}})},
      // The stub's examples: 100 with 5 %; 100 with 0 % has no DESCONTO line; 100,04 with
      // 0 % keeps one decimal in the cash price; kind 3 has no title.
      {"canhoto 100/5", {"canhoto", "1", "--total", "100", "--reduzido"}, "CanhotoDescAVista_PDO=5\r\n",
       "10/01/2024 09:30:00",
       Juntar({Cabecalho(40, true),
               {"\x14\x0e" + Centro("ORCAMENTO", 20), stub, Regra('=', 40), "\x0e    TOTAL     100,00",
                "\x14" + Regra('-', 40), Space(10) + "DESCONTO" + Space(18) + "5,00",
                " PARA PGTO A VISTA" + Space(17) + "95,00", Regra('=', 40), "\x1bw"}})},
      {"canhoto 100/0", {"canhoto", "1", "--total", "100", "--reduzido"}, "CanhotoDescAVista_PDO=0\r\n",
       "10/01/2024 09:30:00",
       Juntar({Cabecalho(40, true),
               {"\x14\x0e" + Centro("ORCAMENTO", 20), stub, Regra('=', 40), "\x0e    TOTAL     100,00",
                "\x14" + Regra('-', 40), " PARA PGTO A VISTA" + Space(16) + "100,00", Regra('=', 40), "\x1bw"}})},
      {"canhoto 100,04/0 tipo 3", {"canhoto", "1", "--total", "100,04", "--tipo", "3", "--reduzido"},
       "CanhotoDescAVista_PDO=0\r\n", "10/01/2024 09:30:00",
       Juntar({Cabecalho(40, true),
               {stub, Regra('=', 40), "\x0e    TOTAL     100,04", "\x14" + Regra('-', 40),
                Space(10) + "DESCONTO" + Space(18) + "0,04", " PARA PGTO A VISTA" + Space(16) + "100,00",
                Regra('=', 40), "\x1bw"}})},
      {"parcelas-pagas 40", {"parcelas-pagas", "1", "--duplicatas", "701"}, "", "10/01/2024 09:30:00",
       Juntar({Cabecalho(40),
               {"CLIENTE: JOSE DA CONCEICAO", "CODIGO: 000001 CIC: 123.456.789-09",
                "\x0e" + Centro("PARCELAS PAGAS", 20), "\x14", "DUPLICATA      VALOR     JUROS     TOTAL",
                "701" + Space(7) + Space(5) + "45,00" + Space(6) + "1,50" + Space(5) + "46,50", Regra('=', 40),
                "\x1bw"}})},
      {"parcelas-pagas 56", {"parcelas-pagas", "1", "--duplicatas", " 701 ", "--largura", "56", "--reduzido"}, "",
       "10/01/2024 09:30:00",
       Juntar({Cabecalho(56, true),
               {"\x14" "CLIENTE: JOSE DA CONCEICAO", "CODIGO: 000001 CIC: 123.456.789-09",
                "\x0e" + Centro("PARCELAS PAGAS", 28), "\x14", "DUPLICATA            VALOR         JUROS           TOTAL",
                "701" + Space(9) + Space(9) + "45,00" + Space(10) + "1,50" + Space(11) + "46,50", Regra('=', 56),
                "\x1bw"}})},
      // Kinds in descending order; the payment form's own name for kind 0.
      {"prazos 40", {"prazos", "1", "--total-prazo", "90", "--reduzido"}, "", "10/01/2024 09:30:00",
       Juntar({Cabecalho(40, true),
               {"\x14\x0e" + Centro("A PRAZO", 20), "\x14" + Space(8) + "CHEQUE-PRE" + Space(17) + "30,00",
                Space(6) + "CREDIARIO 3X" + Space(17) + "60,00", Regra('=', 40), "\x1bw"}})},
      // A kind-0 form without a name takes the kind's label.
      {"prazos sem nome", {"prazos", "1", "--numero", "99", "--total-prazo", "25", "--reduzido"}, "",
       "10/01/2024 09:30:00",
       Juntar({Cabecalho(40, true),
               {"\x14\x0e" + Centro("A PRAZO", 20), "\x14" + Space(9) + "CREDIARIO" + Space(17) + "25,00",
                Regra('=', 40), "\x1bw"}})},
  };
  // The cases run in order against one database. Only the INI and the clock are reset between
  // them.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Resets the station file for this case. Otherwise a discount key set by one canhoto case
    // would leak into the next.
    Ini(c.chaves);
    const Execucao e = Bobina(c.args, c.agora);
    ASSERT_EQ(e.status, 0) << e.erros;
    // Compares every line, so a shifted column or a missing closing sequence fails the case.
    EXPECT_EQ(Linhas(), c.linhas);
  }
}

// Without --total the stub, the confession and the plan carry the total the quote
// receipt prints: items after the category discount, freight and the form's interest;
// cancelled items and items of a missing product add nothing.
TEST_F(ImprimeBobina, DefaultTotalIsTheQuoteReceiptsTotal) {
  // Category 1 applies the discount that turns the 90,00 of items into 81,00. Item 3 is cancelled,
  // and item 5 names product SUMIU, which does not exist, so neither adds to the total. Freight is
  // 15 and form 7 charges 2 % interest.
  Sql({"UPDATE TABELA_CLI SET CATEGORIA = 1 WHERE CODIGO = 1", "UPDATE TABELA_NOTA1 SET FRETE = 15 WHERE LINK = 1",
       "UPDATE TABELA_PGTO SET Juros = 2 WHERE CODIGO = 7",
       "INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, QUANTIDADE, VALOR, DESCONTO, SITUACAO) "
       "VALUES (1, 2, 'P1', 1, 33.3, 0, FALSE)",
       "INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, QUANTIDADE, VALOR, DESCONTO, SITUACAO) "
       "VALUES (1, 3, 'P1', 1, 1000, 0, TRUE)",
       "INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, QUANTIDADE, VALOR, DESCONTO, SITUACAO) "
       "VALUES (1, 5, 'SUMIU', 1, 700, 0, FALSE)"});
  // 81,00 + 29,97 = 110,97; interest (110,97 + 15) x 2 % = 2,5194; total 128,4894.
  ASSERT_EQ(ImprimirLink(1).status, 0);
  // The quote receipt itself must print the same 128,49 that the roll documents use as their
  // default.
  EXPECT_NE(LinhaQueComeca("Forma de Pagamento: CREDIARIO 3X").find("TOTAL:       128,49"), std::string::npos)
      << Bytes();

  ASSERT_EQ(Bobina({"canhoto", "1", "--reduzido"}).status, 0);
  EXPECT_GE(Indice("\x0e    TOTAL     128,49"), 0) << Bytes();
  // The cash price rounds to 122,1, and 128,49 - 122,10 = 6,39 is the discount shown.
  EXPECT_GE(Indice(Space(10) + "DESCONTO" + Space(18) + "6,39"), 0);  // 128,49 x 0,95 = 122,0655 -> 122,1
  ASSERT_EQ(Bobina({"confissao", "1", "--reduzido"}).status, 0);
  EXPECT_GE(Indice("TOTAL COMPRA: 128,49"), 0) << Bytes();
  ASSERT_EQ(Bobina({"parcelamento", "1", "--reduzido"}).status, 0);
  // 128,49 / 3 = 42,83 per instalment.
  EXPECT_GE(Indice("1        31/01/2024         42,83"), 0) << Bytes();
  EXPECT_GE(Indice("3        31/03/2024         42,83"), 0);
  // An explicit --total replaces the computed one.
  ASSERT_EQ(Bobina({"canhoto", "1", "--total", "10", "--reduzido"}).status, 0);
  EXPECT_GE(Indice("\x0e    TOTAL      10,00"), 0) << Bytes();
}

// StatusPDO chooses the stub's title: 0 pre-sale, 1 quote, anything else an order, an
// empty one too; --tipo overrides it.
TEST_F(ImprimeBobina, StubTitleFollowsTheDocumentsKind) {
  // Sets a title for each kind, so the test checks which key was chosen rather than a default.
  Ini("Titulo_PDO_PreVenda=PRE-VENDA\r\nTitulo_PDO_Orcamento=ORCAMENTO\r\nTitulo_PDO_Pedido=PEDIDO\r\n");
  const struct {
    const char* status;
    std::vector<std::string> mais;
    std::string linha;  // the line after the store's name
  } casos[] = {
      {"0", {}, "\x14\x0e" + Centro("PRE-VENDA", 20)},
      {"1", {}, "\x14\x0e" + Centro("ORCAMENTO", 20)},
      {"2", {}, "\x14\x0e" + Centro("PEDIDO", 20)},
      {"3", {}, "\x14\x0e" + Centro("PEDIDO", 20)},
      {"NULL", {}, "\x14\x0e" + Centro("PEDIDO", 20)},
      {"NULL", {"--tipo", "0"}, "\x14\x0e" + Centro("PRE-VENDA", 20)},
      {"1", {"--tipo", "3"}, "\x14\x0eN.000057\x14 05/03/2024 14:07:09"},
  };
  for (const auto& c : casos) {
    // The same quote row is updated for each case, and the cases run in list order.
    Sql({std::string("UPDATE TABELA_NOTA1 SET StatusPDO = ") + c.status + " WHERE LINK = 1"});
    std::vector<std::string> args = {"canhoto", "1", "--reduzido"};
    args.insert(args.end(), c.mais.begin(), c.mais.end());
    const Execucao e = Bobina(args);
    ASSERT_EQ(e.status, 0) << c.status << "\n" << e.erros;
    const V l = Linhas();
    ASSERT_GT(l.size(), 1u);
    // With --reduzido the header is one line, so l[1] is the line right after the store name. With
    // --tipo 3 that is the number and date line, because that kind has no title.
    EXPECT_EQ(l[1], c.linha) << c.status;
  }
}

// The test slip without a key shows a customer block: the first customer that prints
// one, else a sample customer.
TEST_F(ImprimeBobina, TestSlipShowsACustomerBlock) {
  // Customer 1 becomes 9. Customers 3 (no name) and 4 (walk-in) print no block, so the first
  // customer that does print one is 9.
  Sql({"UPDATE TABELA_CLI SET CODIGO = 9 WHERE CODIGO = 1", "INSERT INTO TABELA_CLI (CODIGO, Nome) VALUES (3, NULL)",
       "INSERT INTO TABELA_CLI (CODIGO, Nome) VALUES (4, 'Consumidor Final')"});
  // Takes the lines between the width line (40 / 2 = 20 for wide print) and the first SUBTOTAL
  // line. Returns an empty list if either line is missing or they are out of order.
  const auto bloco = [&] {
    const V l = Linhas();
    const auto inicio = std::find(l.begin(), l.end(), "40 COLUNAS, DESTACADA 20");
    const auto fim = std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.find("SUBTOTAL") != s.npos; });
    if (inicio == l.end() || fim == l.end() || fim < inicio) return V{};
    return V(inicio + 1, fim);
  };
  ASSERT_EQ(Bobina({"teste"}).status, 0);
  EXPECT_EQ(bloco(), (V{Regra('=', 40), "CLIENTE: JOSE DA CONCEICAO", Space(9) + "RUA DAS FLORES, 10/FUNDOS",
                        Space(9) + "BAIRRO CENTRO", Space(9) + "CAMPINAS - SP", Space(9) + "FONE (19) 3232-0000",
                        Space(9) + "CIC 123.456.789-09"}))
      << Bytes();

  // With customer 9 gone, no stored customer prints a block, so the slip falls back to the sample
  // customer.
  Sql({"DELETE FROM TABELA_CLI WHERE CODIGO = 9"});
  ASSERT_EQ(Bobina({"teste"}).status, 0);
  EXPECT_EQ(bloco(), (V{Regra('=', 40), "CLIENTE: CLIENTE DE TESTE", Space(9) + "RUA DO TESTE, 100",
                        Space(9) + "BAIRRO CENTRO", Space(9) + "CIDADE - UF", Space(9) + "FONE (00) 0000-0000",
                        Space(9) + "CIC 000.000.000-00"}))
      << Bytes();

  // With a key, the document's customer, even the walk-in one that prints no block.
  Sql({"UPDATE TABELA_NOTA1 SET CLIENTE = 4 WHERE LINK = 1"});
  // The key picks quote 1's customer, now the walk-in customer 4. That customer prints no block,
  // and no other customer is used instead.
  ASSERT_EQ(Bobina({"teste", "1"}).status, 0);
  EXPECT_EQ(bloco(), V{});
  EXPECT_EQ(Indice("CLIENTE:"), -1) << Bytes();
}

// A confession for a sale without instalments: the purchase lines and the table are
// left with its header alone, as when every instalment is paid.
TEST_F(ImprimeBobina, ConfessionOfASaleWithoutInstalments) {
  // Removing every TABELA_CADERNO row leaves the quote with no instalments at all.
  Sql({"DELETE FROM TABELA_CADERNO"});
  const Execucao e = Bobina({"confissao", "1", "--reduzido"});
  ASSERT_EQ(e.status, 0) << e.erros;
  const V l = Linhas();
  // At 40 columns the instalment-table header uses its narrow spacing.
  const auto cabecalho = std::find(l.begin(), l.end(), "VENCIMENTO  PARCELA  DUPLICATA     VALOR");
  ASSERT_NE(cabecalho, l.end()) << Bytes();
  EXPECT_EQ(*(cabecalho - 1), Regra('-', 40));
  EXPECT_EQ(*(cabecalho - 2), "EMITIDO EM 10/01/2024 09:30:00");
  EXPECT_EQ(*(cabecalho + 1), Regra('-', 40));
  // The declaration follows the table's closing rule directly, with no instalment lines in
  // between.
  EXPECT_EQ(*(cabecalho + 2), "DECLARO PARA OS DEVIDOS FINS QUE EFETUEI");
}

// Tables the documents read that a store lacks, or a station without a roll printer:
// status 1, a message that says what is missing, and no job written.
TEST_F(ImprimeBobina, MissingTablesAndSettingsEndWithAMessageAndNoJob) {
  // recibo.prn must not exist at all, not merely be empty. The printer file must never be opened.
  const auto semTrabalho = [&](const char* caso) {
    EXPECT_FALSE(std::filesystem::exists(pasta / "recibo.prn")) << caso;
  };
  // With no station file, there is no roll printer to use.
  std::filesystem::remove(pasta / "ZARVO.INI");
  Execucao e = Bobina({"vale", "1", "--valor", "10"});
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.erros.find("A estação não tem impressora de comprovantes definida: o arquivo de configurações " +
                         (pasta / "ZARVO.INI").string() + " não existe."),
            std::string::npos)
      << e.erros;
  // The message also gives the command that would define the printer.
  EXPECT_NE(e.erros.find("zarvo-config definir \"Imprime Bobina\" Impressora1 NOME_DA_FILA"), std::string::npos);
  semTrabalho("sem ZARVO.INI");
  // A station file that has the section but no Impressora1 key is also refused.
  GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\n48Colunas=NAO\r\n");
  e = Bobina({"vale", "1", "--valor", "10"});
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.erros.find("Impressora1"), std::string::npos) << e.erros;
  semTrabalho("sem Impressora1");

  // Restores a working printer, so only the missing tables can cause the failures below.
  Ini();
  // Confessions and paid instalments read TABELA_CADERNO; the term-payment document reads
  // TABELA_FLUXO.
  Sql({"DROP TABLE TABELA_CADERNO", "DROP TABLE TABELA_FLUXO"});
  const struct {
    std::vector<std::string> args;
    const char* tabela;
  } casos[] = {
      {{"confissao", "1"}, "TABELA_CADERNO"},
      {{"parcelas-pagas", "1", "--duplicatas", "701"}, "TABELA_CADERNO"},
      {{"prazos", "1", "--total-prazo", "90"}, "TABELA_FLUXO"},
  };
  for (const auto& c : casos) {
    e = Bobina(c.args);
    EXPECT_EQ(e.status, 1) << c.tabela;
    // The message must name the missing table and say that nothing was printed.
    EXPECT_NE(e.erros.find(c.tabela), std::string::npos) << e.erros;
    EXPECT_NE(e.erros.find("Nada foi impresso"), std::string::npos) << e.erros;
    semTrabalho(c.tabela);
  }
}

}  // namespace
}  // namespace testes
