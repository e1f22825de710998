// How the job ends when something is wrong: the command line, the databases, missing
// data, tolerated and cancelling failures, the printer. Each case checks the exit
// status, the message and that no partial receipt reached the printer.
#include <filesystem>
#include <string>
#include <vector>

#include "ReciboTeste.h"
#include "db/motor/Motor.h"
#include "fixtures/LojaTeste.h"
#include "plataforma/Texto.h"

namespace testes {
namespace {

class Falhas : public ReciboTeste {
 protected:
  bool NadaImpresso() const { return !std::filesystem::exists(pasta / "recibo.prn"); }
};

TEST_F(Falhas, CommandLinesThatDoNotParseEndWithStatus2AndPrintNothing) {
  // The conversion's line, then the field refused, what it held and what it takes.
  const struct {
    std::string linha;
    const char* mensagem;  // nullptr: no message box
    const char* campo = nullptr;
  } casos[] = {
      {"", nullptr},
      {"   ", nullptr},
      {Base(), nullptr},
      {Base() + ";1;1;0;X", nullptr},
      {Base() + ";ABC;1;", "Ocorreu o erro 13 - Tipos incompatíveis!", "O campo 2 (ORCAMENTO) é \"ABC\": ele precisa ser"},
      {Base() + ";;1;", "Ocorreu o erro 13 - Tipos incompatíveis!", "O campo 2 (ORCAMENTO) é \"\""},
      {Base() + ";99999999999;1;", "Ocorreu o erro 6 - Estouro!", "O campo 2 (ORCAMENTO) é \"99999999999\""},
      {Base() + ";1;40000;", "Ocorreu o erro 6 - Estouro!", "O campo 3 (IMPRESSORA) é \"40000\""},
      {Base() + ";1;1;SIM;", "Ocorreu o erro 13 - Tipos incompatíveis!",
       "O campo 4 (REIMPRESSAO) é \"SIM\": ele aceita -1 ou TRUE (é reimpressão) e 0 ou FALSE (não é); SIM e NAO"},
      {Base() + ";1;1;0", "Ocorreu o erro 5 - ", "O campo 4 (REIMPRESSAO) não termina com \";\"."},
      {Base() + ";1", "Ocorreu o erro 5 - ", "O campo 2 (ORCAMENTO) não termina com \";\"."},
  };
  for (const auto& caso : casos) {
    const Execucao e = Imprimir(caso.linha.empty() ? " " : caso.linha);
    EXPECT_EQ(e.status, 2) << caso.linha;
    if (caso.mensagem) {
      const size_t linha = e.erros.find(std::string("Erro: ") + caso.mensagem);
      EXPECT_NE(linha, std::string::npos) << e.erros;
      EXPECT_NE(e.erros.find(std::string("\n  ") + caso.campo, linha), std::string::npos) << e.erros;
    } else {
      EXPECT_EQ(e.erros.find("[imprime-orcamento]"), std::string::npos) << e.erros;
    }
    EXPECT_TRUE(NadaImpresso()) << caso.linha;
  }
}

TEST_F(Falhas, ThePathKeepsItsLetterCaseAndTheRestIsReadUpperCased) {
  std::filesystem::rename(Base(), pasta / "Loja.mdb");
  const Execucao e = Imprimir((pasta / "Loja.mdb").string() + ";1;1;true;");
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(Linhas().at(3), std::string(60, ' ') + "REIMPRESSAO" + std::string(59, ' '));
}

TEST_F(Falhas, HelpPrintsUsageAndStatuses) {
  const Execucao e = ExecutarPrograma({"--help"}, pasta.Caminho());
  EXPECT_EQ(e.status, 0);
  EXPECT_NE(e.saida.find("CAMINHO;ORCAMENTO;IMPRESSORA;[REIMPRESSAO;]"), std::string::npos);
  EXPECT_NE(e.saida.find("3  falha na base de dados"), std::string::npos);
}

TEST_F(Falhas, ADatabaseThatCannotBeOpenedEndsWithStatus3) {
  GravarBytes(pasta / "LIXO.MDB", std::string(4096, 'x'));
  const struct {
    std::string caminho;
    const char* numero;
  } casos[] = {{(pasta / "NADA.MDB").string(), "3024"}, {(pasta / "LIXO.MDB").string(), "3343"}};
  for (const auto& caso : casos) {
    const Execucao e = Imprimir(caso.caminho + ";1;1;");
    EXPECT_EQ(e.status, 3);
    // First what the clerk does, then the technician's detail.
    EXPECT_NE(e.erros.find("Erro: Chame o técnico: a base de dados da loja "), std::string::npos) << e.erros;
    EXPECT_NE(e.erros.find(std::string("\n  Ocorreu o erro ") + caso.numero), std::string::npos) << e.erros;
    EXPECT_TRUE(NadaImpresso());
  }
}

TEST_F(Falhas, TheStoreIdentityIsRequired) {
  Sql({"DELETE FROM TABELA_EMPRESA"});
  Execucao e = Imprimir();
  EXPECT_EQ(e.status, 3);
  EXPECT_NE(e.erros.find("A tabela TABELA_EMPRESA não tem os dados da empresa!"), std::string::npos) << e.erros;
  Sql({"DROP TABLE TABELA_EMPRESA"});
  e = Imprimir();
  EXPECT_EQ(e.status, 3);
  EXPECT_NE(e.erros.find("TABELA_EMPRESA"), std::string::npos) << e.erros;
  EXPECT_TRUE(NadaImpresso());
}

TEST_F(Falhas, MissingDataShowsItsMessageAndNothingOfTheQuoteIsPrinted) {
  const struct {
    const char* sql;
    const char* mensagem;
  } casos[] = {
      {"UPDATE TABELA_NOTA1 SET LINK = 2", "O cabeçalho do orçamento não foi encontrado!"},
      {"UPDATE TABELA_NOTA2 SET SITUACAO = TRUE", "Os produtos do orçamento não foram encontrados!"},
      {"UPDATE TABELA_NOTA1 SET CLIENTE = 9", "O cliente do orçamento não foi encontrado!"},
      {"UPDATE TABELA_NOTA1 SET Funcionario = 9", "O funcionário do orçamento não foi encontrado!"},
      {"UPDATE TABELA_NOTA1 SET Formapgto = 9", "A forma de pagamento do orçamento não foi encontrada!"},
      // Last: an item whose product is gone is not in the items at all.
      {"DELETE FROM TABELA_PRO WHERE CODIGO = 'P1'", "Os produtos do orçamento não foram encontrados!"},
  };
  for (const auto& caso : casos) {
    Sql({"DELETE FROM TABELA_NOTA1", "DELETE FROM TABELA_NOTA2", kLojaBase[kLojaBase.size() - 2],
         kLojaBase.back(), caso.sql});
    const Execucao e = Imprimir();
    EXPECT_EQ(e.status, 1) << caso.sql;
    EXPECT_NE(e.erros.find(std::string("Erro: ") + caso.mensagem), std::string::npos) << e.erros;
    EXPECT_TRUE(NadaImpresso()) << caso.sql;
  }
}

TEST_F(Falhas, AnEmptyCustomerKeyWarnsOnceAndThenMissesTheCustomer) {
  Sql({"UPDATE TABELA_NOTA1 SET CLIENTE = NULL"});
  const Execucao e = Imprimir();
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.erros.find("Atenção: Ocorreu o erro 94 - Uso inválido de Null!\n  A impressão poderá conter falhas."),
            std::string::npos)
      << e.erros;
  EXPECT_NE(e.erros.find("O cliente do orçamento não foi encontrado!"), std::string::npos);
  EXPECT_TRUE(NadaImpresso());
}

TEST_F(Falhas, EmptyAmountsWarnOnceAndTheReceiptStillPrints) {
  Sql({"UPDATE TABELA_NOTA2 SET VALOR = NULL", "UPDATE TABELA_NOTA1 SET FRETE = NULL"});
  const Execucao e = Imprimir();
  EXPECT_EQ(e.status, 0) << e.erros;
  size_t avisos = 0;
  for (size_t p = e.erros.find("Atenção:"); p != std::string::npos; p = e.erros.find("Atenção:", p + 1)) ++avisos;
  EXPECT_EQ(avisos, 1u) << e.erros;
  EXPECT_NE(e.erros.find("Ocorreu o erro 94"), std::string::npos);
  const auto l = Linhas();
  EXPECT_TRUE(NaColuna(l[9], 1, "2      P1 "));
  EXPECT_EQ(Em(l[9], 85, 46), std::string(46, ' '));
  EXPECT_EQ(TerminaEm(LinhaQueComeca("Atendido por:"), "A VISTA   TOTAL:         0,00"), 130);
}

TEST_F(Falhas, AFailureOutsideTheToleratedKindsCancelsTheJobAndNothingPrints) {
  const struct {
    std::vector<std::string> sql;
    const char* mensagem;
  } casos[] = {
      // A quantity of zero leaves the unit prices undefined: division by zero.
      {{"UPDATE TABELA_NOTA2 SET QUANTIDADE = 0"}, "Ocorreu o erro 11 - Divisão por zero!"},
      // A carrier name longer than its box cannot be padded.
      {{"UPDATE TABELA_EMPRESA SET Usuario = 'DISTRIB'", "UPDATE TABELA_NOTA1 SET TRANSPORTADORA = 1",
        "UPDATE TABELA_TRANS SET Nome = '" + std::string(74, 'T') + "'"},
       "Ocorreu o erro 5 - "},
      // A price wider than its field.
      {{"UPDATE TABELA_NOTA2 SET QUANTIDADE = 1, VALOR = 123456789012, DESCONTO = 0"}, "Ocorreu o erro 5 - "},
  };
  for (const auto& caso : casos) {
    ReciboTeste::Sql({"UPDATE TABELA_EMPRESA SET Usuario = 'LOJA'", "UPDATE TABELA_NOTA1 SET TRANSPORTADORA = NULL",
                      "UPDATE TABELA_NOTA2 SET QUANTIDADE = 2, VALOR = 90, DESCONTO = 10"});
    for (const auto& s : caso.sql) Sql({s});
    const Execucao e = Imprimir();
    EXPECT_EQ(e.status, 1) << caso.mensagem;
    EXPECT_NE(e.erros.find(std::string("Erro: ") + caso.mensagem), std::string::npos) << e.erros;
    EXPECT_NE(e.erros.find("A impressão foi cancelada!"), std::string::npos);
    EXPECT_TRUE(NadaImpresso()) << caso.mensagem;
  }
}

// On the console a printer that cannot be opened is a line on standard error (no box)
// that names the printer and says why in Portuguese, and the job ends with status 1.
TEST_F(Falhas, APrinterThatCannotBeOpenedEndsWithoutAMessageBox) {
  GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=arquivo:" + (pasta / "nada" / "r.prn").string() + "\r\n");
  const Execucao e = Imprimir("", {{"LANG", "C"}, {"LC_ALL", "C"}});
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.erros.find("[imprime-orcamento]"), std::string::npos) << e.erros;
  EXPECT_NE(e.erros.find("imprime-orcamento: Verifique se a impressora está ligada, conectada e com papel e imprima de novo; se não der certo, chame o técnico.\nA impressora \"arquivo:" +
                         (pasta / "nada" / "r.prn").string() + "\" não pôde ser aberta: pasta inacessível \"" +
                         (pasta / "nada").string() +
                         "\": o arquivo ou a pasta não existe.\n"),
            std::string::npos)
      << e.erros;
  EXPECT_TRUE(NadaImpresso());
}

// A station without a printer says so: which settings file and folder were read, and the
// command that sets the printer. Printing reads the settings and never makes their folder.
TEST_F(Falhas, AStationWithoutAPrinterIsToldWhereAndHowToSetOne) {
  const auto semPasta = pasta / "sem" / "configuracoes";
  const struct {
    const char* caso;
    std::string ini;  // "" for no file
    std::filesystem::path pastaIni;
    std::string linha;
    std::string motivo;
    const char* chave;
  } casos[] = {
      {"pasta inexistente", "", semPasta, Base() + ";1;1;",
       "a pasta de configurações " + semPasta.string() + " não existe.", "Impressora1"},
      {"sem ZARVO.INI", "", pasta.Caminho(), Base() + ";1;1;",
       "o arquivo de configurações " + (pasta / "ZARVO.INI").string() + " não existe.", "Impressora1"},
      {"chave vazia", "[Imprime Bobina]\r\nImpressora1=\r\n", pasta.Caminho(), Base() + ";1;1;",
       "Impressora1 da seção [Imprime Bobina] de " + (pasta / "ZARVO.INI").string() + " está vazia.", "Impressora1"},
      {"segunda impressora", "[Imprime Bobina]\r\nImpressora1=Recibo\r\n", pasta.Caminho(), Base() + ";1;2;",
       "Impressora2 da seção [Imprime Bobina] de " + (pasta / "ZARVO.INI").string() + " está vazia.", "Impressora2"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    std::filesystem::remove(pasta / "ZARVO.INI");
    if (!caso.ini.empty()) GravarBytes(pasta / "ZARVO.INI", caso.ini);
    const Execucao e = Imprimir(caso.linha, {{"ZARVO_PASTA_WINDOWS", caso.pastaIni.string()}});
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.erros.find("imprime-orcamento: Chame o técnico para definir a impressora de comprovantes desta "
                           "estação.\nA estação não tem impressora de comprovantes definida: " + caso.motivo +
                           "\nPara definir a impressora, use: zarvo-config definir \"Imprime Bobina\" " + caso.chave +
                           " NOME_DA_FILA\n"),
              std::string::npos)
        << e.erros;
    EXPECT_TRUE(NadaImpresso());
  }
  EXPECT_FALSE(std::filesystem::exists(pasta / "sem"));
}

// A store's Access file given as it came from Windows: every command says that it is an
// Access file and that importar-mdb converts it, and leaves the file as it was.
TEST_F(Falhas, AnAccessFileIsNamedAsSuchWithTheWayToConvertIt) {
  const std::string access = (pasta / "LOJA.MDB").string();
  const std::string bytes = std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(4076, '\0');
  GravarBytes(access, bytes);
  const std::string texto = "O arquivo '" + access +
                            "' é uma base de dados do Access (.mdb/.accdb), que precisa ser convertida antes de ser "
                            "usada: importar-mdb ARQUIVO_DO_ACCESS NOVA_BASE faz a conversão.";
  const struct {
    const char* programa;
    std::vector<std::string> argumentos;
    int status;
  } casos[] = {
      {ZARVO_PROGRAMA, {access + ";1;1;"}, 3},
      {ZARVO_IMPRIME_BOBINA, {"vale", "1", "--valor", "10", "--base", access}, 3},
      {ZARVO_CONFIG, {"--base", access, "mostrar"}, 3},
      {ZARVO_BASE_SQL, {access, (pasta / "nada.sql").string()}, 3},
  };
  GravarBytes(pasta / "nada.sql", "SELECT 1;\n");
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.programa);
    const Execucao e = ExecutarComando(caso.programa, caso.argumentos, pasta.Caminho());
    EXPECT_EQ(e.status, caso.status) << e.erros;
    EXPECT_NE(e.erros.find("3343"), std::string::npos) << e.erros;
    EXPECT_NE(e.erros.find(texto), std::string::npos) << e.erros;
    EXPECT_EQ(LerBytes(access), bytes);
  }
}

TEST_F(Falhas, SettingsTablesMissingOrEmptyStillPrint) {
  Sql({"DROP TABLE TABELA_CONFIG"});
  Execucao e = Imprimir();
  EXPECT_EQ(e.status, 0) << e.erros;

  Sql({"DROP TABLE Tabela_Habilita"});
  e = Imprimir();
  EXPECT_EQ(e.status, 0);
  size_t mensagens = 0;
  for (size_t p = e.erros.find("a leitura da habilitação não será realizada."); p != std::string::npos;
       p = e.erros.find("a leitura da habilitação não será realizada.", p + 1))
    ++mensagens;
  EXPECT_EQ(mensagens, 1u);  // one for all the switches, each at its default
  EXPECT_NE(e.erros.find("Ocorreu o erro3078 a leitura da habilitação não será realizada."), std::string::npos)
      << e.erros;
  EXPECT_FALSE(NadaImpresso());
}

TEST_F(Falhas, AnEmptySettingsTableGetsItsRowAndTheSwitchesDuringTheJob) {
  ASSERT_EQ(Imprimir().status, 0);
  auto b = motor::OpenDatabase(Base());
  auto rs = b->OpenRecordset("SELECT COUNT(*) AS N FROM Tabela_Habilita");
  EXPECT_EQ(plataforma::CLng(rs->Fields("N").Value()), 124);
  auto cfg = b->OpenRecordset("SELECT Senha, MINHA_UN FROM TABELA_CONFIG");
  ASSERT_FALSE(cfg->Eof());
  EXPECT_EQ(plataforma::CLng(cfg->Fields("MINHA_UN").Value()), 1);
}

// A PDO.MDB at `pdo` holding pre-sale 999 as quote 1, with one item.
void CriarPdoComPreVenda(const std::string& pdo) {
  CriarBaseLoja(pdo);
  auto b = motor::OpenDatabase(pdo);
  b->Execute("INSERT INTO TABELA_NOTA1 (LINK, Numero, Dia, StatusPDO, CLIENTE, Funcionario, FRETE) "
             "VALUES (1, 999, #12/25/2024 08:00:00#, 0, 2, 1, 0)");
  b->Execute("INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, QUANTIDADE, VALOR, DESCONTO, SITUACAO) "
             "VALUES (1, 1, 'P1', 3, 30, 0, FALSE)");
  b->Close();
}

TEST_F(Falhas, TheAuxiliaryDatabaseHoldsTheQuoteTablesWhenItIsThere) {
  // The auxiliary database sits beside the main one as PDO.MDB and has its own quote.
  const std::string pdo = (pasta / "PDO.MDB").string();
  CriarPdoComPreVenda(pdo);
  Execucao e = Imprimir();
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_TRUE(NaColuna(Linhas()[1], 108, "Pre-venda: \x0e" "000999"));
  EXPECT_EQ(Linhas()[3], "Cliente: CONSUMIDOR FINAL");

  // One that is there and cannot be opened ends the program with its message.
  GravarBytes(pasta / "PDO.MDB", std::string(4096, 'x'));
  e = Imprimir();
  EXPECT_EQ(e.status, 3);
  EXPECT_NE(e.erros.find("Erro: Ocorreu o erro 3343 e a base de dados " + pdo + " não poderá ser utilizada."),
            std::string::npos)
      << e.erros;
}

// A store folder whose name holds characters that mean something in Jet SQL (brackets,
// apostrophes, blanks, accents; a ";" cannot reach the command line, whose fields it
// ends): its PDO.MDB is reached all the same, its path carried into the queries'
// external reference intact.
TEST_F(Falhas, TheAuxiliaryDatabaseIsReachedWhateverTheFolderIsCalled) {
  for (const std::string nome : {"loja]1", "loja[1]", "d'agua", "seção ã", "x]. y", "z pwd=", "]"}) {
    SCOPED_TRACE(nome);
    const std::filesystem::path loja = pasta / nome;
    std::filesystem::create_directory(loja);
    std::filesystem::copy_file(Base(), loja / "ZARVO.MDB");
    const std::string pdo = (loja / "PDO.MDB").string();
    CriarPdoComPreVenda(pdo);
    std::filesystem::remove(pasta / "recibo.prn");
    const Execucao e = Imprimir((loja / "ZARVO.MDB").string() + ";1;1;");
    ASSERT_EQ(e.status, 0) << e.erros;
    EXPECT_TRUE(NaColuna(Linhas()[1], 108, "Pre-venda: \x0e" "000999"));
    EXPECT_EQ(Linhas()[3], "Cliente: CONSUMIDOR FINAL");
  }
}

}  // namespace
}  // namespace testes
