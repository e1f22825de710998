// The feature switch procedure: a switch without a row is created with the value asked
// for, a stored one rules unless the caller overwrites it, employee -1 reads nothing,
// and a failure shows its number and gives the default asked for unless the row was
// already read.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "config/Func_Habilitacao.h"
#include "config/GlobaisModulo.h"
#include "loja_aberta.h"
#include "plataforma/Interface.h"
#include "plataforma/Valor.h"

namespace {

using ModuloIntegrado::Func_Habilitacao;
using testes::LojaAberta;

constexpr const char* kFimDaMensagem = " a leitura da habilitação não será realizada.";

// The stored value of a switch for an employee, Empty when it has no row.
plataforma::Variant Armazenado(const LojaAberta& loja, int codigo, int funcionario) {
  return loja.Valor("SELECT habilitado FROM Tabela_Habilita WHERE Codigo = " + std::to_string(codigo) +
                    " AND Funcionario = " + std::to_string(funcionario));
}

TEST(FuncHabilitacao, SemLinhaCriaComOValorPedidoEODevolve) {
  for (const bool pedido : {true, false}) {
    SCOPED_TRACE(pedido);
    LojaAberta loja;
    loja.Abrir();
    EXPECT_EQ(Func_Habilitacao(9002, 0, false, pedido), pedido);
    EXPECT_EQ(loja.Contar("Tabela_Habilita"), 1);
    EXPECT_EQ(plataforma::CBool(Armazenado(loja, 9002, 0)), pedido);
    EXPECT_TRUE(loja.Mensagens().empty());
  }
}

TEST(FuncHabilitacao, LinhaExistenteValeSobreOPedidoSemAtualizar) {
  LojaAberta loja({"INSERT INTO Tabela_Habilita VALUES (9027, 0, FALSE)",
                   "INSERT INTO Tabela_Habilita VALUES (9027, 5, TRUE)"});
  loja.Abrir();
  EXPECT_FALSE(Func_Habilitacao(9027, 0, false, true));
  EXPECT_TRUE(Func_Habilitacao(9027, 5, false, false));
  // Neither row changed, and no row was added for the employee asked about.
  EXPECT_FALSE(plataforma::CBool(Armazenado(loja, 9027, 0)));
  EXPECT_TRUE(plataforma::CBool(Armazenado(loja, 9027, 5)));
  EXPECT_EQ(loja.Contar("Tabela_Habilita"), 2);
}

TEST(FuncHabilitacao, AtualizarGravaOValorNaLinhaDoFuncionarioEODevolve) {
  LojaAberta loja({"INSERT INTO Tabela_Habilita VALUES (9011, 0, FALSE)",
                   "INSERT INTO Tabela_Habilita VALUES (9011, 7, FALSE)"});
  loja.Abrir();
  int32_t codigo = 9011, funcionario = 7;
  bool atualizar = true, habilitado = true;
  EXPECT_TRUE(Func_Habilitacao(codigo, funcionario, atualizar, habilitado));
  EXPECT_TRUE(plataforma::CBool(Armazenado(loja, 9011, 7)));
  EXPECT_FALSE(plataforma::CBool(Armazenado(loja, 9011, 0)));  // the store-wide row is another
  EXPECT_EQ(loja.Contar("Tabela_Habilita"), 2);

  EXPECT_FALSE(Func_Habilitacao(9011, 7, true, false));
  EXPECT_FALSE(plataforma::CBool(Armazenado(loja, 9011, 7)));
}

TEST(FuncHabilitacao, AtualizarSemLinhaSoCria) {
  LojaAberta loja;
  loja.Abrir();
  EXPECT_FALSE(Func_Habilitacao(9140, 3, true, false));
  EXPECT_FALSE(plataforma::CBool(Armazenado(loja, 9140, 3)));
  EXPECT_EQ(loja.Contar("Tabela_Habilita"), 1);
}

TEST(FuncHabilitacao, FuncionarioMenosUmDevolveTrueSemTocarNaBase) {
  // Not even the connection is needed: there is none here.
  {
    LojaAberta loja;
    EXPECT_TRUE(Func_Habilitacao(9002, -1, true, false));
    EXPECT_TRUE(loja.Mensagens().empty());
  }
  LojaAberta loja({"INSERT INTO Tabela_Habilita VALUES (9002, -1, FALSE)"});
  loja.Abrir();
  EXPECT_TRUE(Func_Habilitacao(9002, -1, true, true));
  EXPECT_TRUE(Func_Habilitacao(9003, -1, false, false));
  EXPECT_EQ(loja.Contar("Tabela_Habilita"), 1);
  EXPECT_FALSE(plataforma::CBool(Armazenado(loja, 9002, -1)));
}

// A failure shows one message with the failure's number glued to "erro", with no icon,
// the OK button and the application's title.
void EsperarMensagemDeFalha(LojaAberta& loja, long numero) {
  ASSERT_EQ(loja.Mensagens().size(), 1u);
  const auto& m = loja.Mensagens()[0];
  EXPECT_EQ(m.texto, "Ocorreu o erro" + std::to_string(numero) + kFimDaMensagem);
  EXPECT_EQ(m.icone, plataforma::Icone::Nenhum);
  EXPECT_EQ(m.botoes, plataforma::Botoes::OK);
  EXPECT_EQ(m.titulo, plataforma::kTituloAplicacao);
}

TEST(FuncHabilitacao, FalhaAntesDeLerALinhaMostraONumeroEDevolveOPadrao) {
  struct Caso {
    const char* comando;
    long numero;
  };
  const Caso casos[] = {
      {"DROP TABLE Tabela_Habilita", 3078},                 // unknown table
      {"DROP INDEX id_habilita ON Tabela_Habilita", 3015},  // no such index on the table
  };
  for (const Caso& c : casos) {
    for (const bool padrao : {false, true}) {
      SCOPED_TRACE(c.comando);
      LojaAberta loja({c.comando});
      loja.Abrir();
      EXPECT_EQ(Func_Habilitacao(9002, 0, false, padrao), padrao);
      EsperarMensagemDeFalha(loja, c.numero);
    }
  }
}

TEST(FuncHabilitacao, SemConexaoMostraObjetoNaoDefinido) {
  LojaAberta loja;
  EXPECT_FALSE(Func_Habilitacao(9002, 0, false, false));
  EsperarMensagemDeFalha(loja, plataforma::erro::ObjetoNaoDefinido);
}

// A Yes/No field is never Null; a column of another kind (as a server's nullable bit
// reaches the program) can be.
TEST(FuncHabilitacao, ValorNuloNaLinhaFalhaNaConversaoEDevolveOPadrao) {
  LojaAberta loja({"ALTER TABLE Tabela_Habilita DROP COLUMN habilitado",
                   "ALTER TABLE Tabela_Habilita ADD COLUMN habilitado SMALLINT",
                   "INSERT INTO Tabela_Habilita VALUES (9027, 0, NULL)"});
  loja.Abrir();
  EXPECT_FALSE(Func_Habilitacao(9027, 0, false, false));
  EsperarMensagemDeFalha(loja, plataforma::erro::UsoInvalidoDeNull);
  // The failed call left the table free: the next one reads and writes normally.
  loja.Mensagens().clear();
  EXPECT_FALSE(Func_Habilitacao(9028, 0, false, false));
  EXPECT_FALSE(Func_Habilitacao(9027, 0, true, false));
  EXPECT_TRUE(loja.Mensagens().empty());
  EXPECT_FALSE(plataforma::CBool(Armazenado(loja, 9027, 0)));
}

}  // namespace
