// The one-line address: from the fields passed, or from the current row of a real
// customer record set when they are all blank; failures shown and answered with "".

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/motor/Motor.h"
#include "fixtures/EstacaoTemporaria.h"
#include "output/Endereco.h"
#include "plataforma/Erro.h"
#include "plataforma/Interface.h"

namespace {

using namespace ModuloIntegrado;
using plataforma::Variant;

// Each test gets a new database in the temporary station's folder. It holds three customers and a
// table without the address columns, so a lookup by field name can be made to fail.
class Endereco : public ::testing::Test {
 protected:
  void SetUp() override {
    base = motor::CreateDatabase((estacao.Pasta() / "ZARVO.MDB").string());
    base->Execute(
        "CREATE TABLE TABELA_CLIENTES (CODIGO LONG, Endereco_Logradouro TEXT(60), "
        "Endereco_Numero TEXT(10), Endereco_Complemento TEXT(30))");
    // The cases below expect customer 1 to give "AV. BRASIL, 1500": the street is trimmed, and a
    // Null complement adds no "/" part.
    base->Execute(
        "INSERT INTO TABELA_CLIENTES VALUES (1, ' AV. BRASIL ', '1500', NULL)");
    // The accents and lower case come back unchanged, and the "/" inside the number turns the
    // complement joint into "/ ".
    base->Execute(
        "INSERT INTO TABELA_CLIENTES VALUES (2, 'Rua São João', '10/2', 'apto 3')");
    // All three fields are Null, so this row gives the same " " as passing no record set at all.
    base->Execute("INSERT INTO TABELA_CLIENTES VALUES (3, NULL, NULL, NULL)");
    // None of the Endereco_ columns exist here, so reading them from this table fails with error
    // 3265.
    base->Execute("CREATE TABLE TABELA_FUNCIONARIOS (CODIGO LONG, Nome TEXT(40))");
    base->Execute("INSERT INTO TABELA_FUNCIONARIOS VALUES (1, 'ANA')");
  }

  // Each call opens a new record set. When it is passed with .get(), the unique_ptr temporary
  // lives only until the end of that full expression, which covers the whole call.
  std::unique_ptr<motor::Recordset> Cliente(int codigo) {
    return base->OpenRecordset("SELECT * FROM TABELA_CLIENTES WHERE CODIGO = " +
                               std::to_string(codigo));
  }

  testes::EstacaoTemporaria estacao;
  std::unique_ptr<motor::Database> base;
};

TEST_F(Endereco, MontadoDosCamposPassados) {
  struct Caso {
    const char* logradouro;
    const char* numero;
    const char* complemento;
    const char* esperado;
  };
  // Worked joints from the table: a street ending in "," gets no second comma, and a number
  // starting with "," gets a blank instead. A "/" after the first character of the number makes
  // the complement joint "/ ". A trailing "/" on the number, or a leading "/" on the complement,
  // is not doubled. The street and complement are trimmed; the number is not.
  const Caso casos[] = {
      {"RUA A", "10", "FUNDOS", "RUA A, 10/FUNDOS"},
      {"RUA A", "10/2", "APTO 3", "RUA A, 10/2/ APTO 3"},
      {"RUA A,", "10", "", "RUA A, 10"},
      {"RUA A", ",10", "", "RUA A ,10"},
      {"  RUA A  ", "", "", "RUA A "},
      {"RUA A", "10/", "FUNDOS", "RUA A, 10/FUNDOS"},
      {"RUA A", "10", "/FUNDOS", "RUA A, 10/FUNDOS"},
      {"RUA A", "10", " /FUNDOS", "RUA A, 10//FUNDOS"},  // only the untrimmed start counts
      {"RUA A", "/10", "BL 2", "RUA A, /10/BL 2"},  // a "/" in first place does not count
      {"RUA A", "S/N", "  CASA  ", "RUA A, S/N/ CASA"},
      {"RUA A", "", "LOJA 2", "RUA A /LOJA 2"},
      {"Rua São João", " 7 ", "", "Rua São João,  7 "},  // nothing is normalised here
  };
  // The second call passes customer 1. Because at least one field is non-blank, the record set
  // must be ignored and the result must match the first call.
  for (const Caso& c : casos) {
    EXPECT_EQ(Func_Get_Endereco_Formatado(c.logradouro, c.numero, c.complemento), c.esperado)
        << c.esperado;
    EXPECT_EQ(Func_Get_Endereco_Formatado(c.logradouro, c.numero, c.complemento, Cliente(1).get()),
              c.esperado)
        << "given fields win over the record set: " << c.esperado;
  }
  // None of the successful cases may show a message.
  EXPECT_TRUE(estacao.Mensagens().empty());
}

TEST_F(Endereco, DoRegistroDoClienteQuandoOsCamposVemEmBranco) {
  EXPECT_EQ(Func_Get_Endereco_Formatado("", "", "", Cliente(1).get()), "AV. BRASIL, 1500");
  // Fields holding only blanks count as blank, so customer 2 is read.
  EXPECT_EQ(Func_Get_Endereco_Formatado(" ", "", "  ", Cliente(2).get()),
            "Rua São João, 10/2/ apto 3");
  EXPECT_EQ(Func_Get_Endereco_Formatado("", "", "", Cliente(3).get()), " ");  // Null is empty
  EXPECT_EQ(Func_Get_Endereco_Formatado("", "", "", nullptr), " ");
  // Only the complement is non-blank, but that is enough to ignore the record set, so AV. BRASIL
  // does not appear.
  EXPECT_EQ(Func_Get_Endereco_Formatado("", " ", "FUNDOS", Cliente(1).get()), "  /FUNDOS");
  EXPECT_TRUE(estacao.Mensagens().empty());
}

// A failure returns "" rather than the " " of an empty address. It shows exactly one critical
// message with an OK button, which names the error number, its text and the function.
TEST_F(Endereco, FalhaMostraAMensagemEDevolveVazio) {
  struct Caso {
    const char* nome;
    std::string sql;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"record set without the address fields", "SELECT * FROM TABELA_FUNCIONARIOS",
       "Ocorreu o erro 3265 - Item não encontrado nesta coleção.!\nFunc_Get_Endereco_Formatado"},
      {"no current row", "SELECT * FROM TABELA_CLIENTES WHERE CODIGO = 99",
       "Ocorreu o erro 3021 - Nenhum registro atual.!\nFunc_Get_Endereco_Formatado"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The messages are cleared before each case, so the size check below sees only this case's
    // message.
    estacao.Mensagens().clear();
    auto rs = base->OpenRecordset(c.sql);
    EXPECT_EQ(Func_Get_Endereco_Formatado("", "", "", rs.get()), "");
    ASSERT_EQ(estacao.Mensagens().size(), 1u);
    EXPECT_EQ(estacao.Mensagens()[0].texto, c.mensagem);
    EXPECT_EQ(estacao.Mensagens()[0].icone, plataforma::Icone::Critico);
    EXPECT_EQ(estacao.Mensagens()[0].botoes, plataforma::Botoes::OK);
  }
}

// A lambda stands in for the record set. Ending the program while a field is read must reach the
// caller as ProgramaEncerrado and must not be turned into a message.
TEST_F(Endereco, FimDoProgramaNaoViraMensagem) {
  const CampoDoRegistro encerra = [](const std::string&) -> Variant {
    plataforma::EncerrarPrograma(3);
  };
  EXPECT_THROW(Func_Get_Endereco_Formatado("", "", "", encerra), plataforma::ProgramaEncerrado);
  EXPECT_TRUE(estacao.Mensagens().empty());
}

}  // namespace
