// A store database made with the plain sqlite3 tool, following the storage conventions
// (UTF-8 text, Booleans -1/0, REAL OLE dates, money as numbers, text COLLATE NOCASE),
// prints the same receipt as one made through the engine.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "ReciboTeste.h"

namespace testes {
namespace {

// The script given to the sqlite3 tool. It builds one quote (LINK 1) with two items of product P1,
// and the customer, employee, payment form, category and colour those rows point to. The date is a
// REAL day count, and the test expects it to print as 05/03/24 14:07:09. The Booleans are stored
// as -1/0. The colour code 'az' is lower case, while TABELA_COR holds 'AZ'. Tabela_Habilita starts
// with no rows.
const char* kLoja = R"(
CREATE TABLE TABELA_EMPRESA (Usuario TEXT COLLATE NOCASE, Nome TEXT COLLATE NOCASE, Filial INTEGER,
  NumeroSerie TEXT);
INSERT INTO TABELA_EMPRESA VALUES ('LOJA', 'Loja de Teste Ltda', 1, '100-00001');
CREATE TABLE TABELA_NOTA1 (LINK INTEGER PRIMARY KEY, Numero INTEGER, Dia DATETIME, StatusPDO INTEGER,
  CLIENTE INTEGER, Funcionario INTEGER, Formapgto INTEGER, FRETE CURRENCY, TRANSPORTADORA INTEGER,
  DadosAdicionais TEXT COLLATE NOCASE);
INSERT INTO TABELA_NOTA1 VALUES (1, 57, 45356.58829861111, 1, 2, 1, 2, 0, NULL, 'Entregar à tarde');
CREATE TABLE TABELA_NOTA2 (LINK INTEGER, ITEM INTEGER, CODIGO TEXT COLLATE NOCASE, QUANTIDADE REAL,
  VALOR CURRENCY, DESCONTO CURRENCY, COR TEXT COLLATE NOCASE, TAMANHO TEXT COLLATE NOCASE,
  NUMERO_SERIE TEXT COLLATE NOCASE, SITUACAO BOOLEAN);
INSERT INTO TABELA_NOTA2 VALUES (1, 1, 'P1', 2, 90, 10, 'az', 'G', NULL, 0);
INSERT INTO TABELA_NOTA2 VALUES (1, 2, 'P1', 1, 5, NULL, NULL, NULL, NULL, -1);
CREATE TABLE TABELA_PRO (CODIGO TEXT COLLATE NOCASE, Descricao TEXT COLLATE NOCASE, UNIDADE TEXT COLLATE NOCASE,
  LOCALIZACAO TEXT COLLATE NOCASE, Composicao BOOLEAN, PEDE_SERIE BOOLEAN);
CREATE UNIQUE INDEX ID_PRO ON TABELA_PRO (CODIGO);
INSERT INTO TABELA_PRO VALUES ('P1', 'Caneta esferográfica azul', 'UN', 'A-01', 0, 0);
CREATE TABLE TABELA_COMPOSICAO (ORIGEM TEXT COLLATE NOCASE, Codigo TEXT COLLATE NOCASE, Quantidade REAL);
CREATE TABLE TABELA_CLI (CODIGO INTEGER, Nome TEXT COLLATE NOCASE, Endereco_Logradouro TEXT, Endereco_Numero TEXT,
  Endereco_Complemento TEXT, Bairro TEXT, Cidade TEXT, UF TEXT, CEP TEXT, Telefone TEXT, Contato TEXT, CIC TEXT,
  CNPJ TEXT, IE TEXT, Endereco_Logradouro_ENT TEXT, Endereco_Numero_Ent TEXT, Endereco_Complemento_Ent TEXT,
  Bairro_ENT TEXT, Cidade_ENT TEXT, UF_ENT TEXT, CATEGORIA INTEGER);
CREATE UNIQUE INDEX ID_CLI ON TABELA_CLI (CODIGO);
INSERT INTO TABELA_CLI (CODIGO, Nome, CATEGORIA) VALUES (2, 'CONSUMIDOR FINAL', 1);
CREATE TABLE TABELA_FUN (CODIGO INTEGER, Nome TEXT COLLATE NOCASE);
CREATE UNIQUE INDEX ID_FUN ON TABELA_FUN (CODIGO);
INSERT INTO TABELA_FUN VALUES (1, 'João Vendedor');
CREATE TABLE TABELA_PGTO (CODIGO INTEGER, Descricao TEXT COLLATE NOCASE, Juros REAL);
CREATE UNIQUE INDEX ID_PGTO ON TABELA_PGTO (CODIGO);
INSERT INTO TABELA_PGTO VALUES (2, 'Boleto', 0);
CREATE TABLE TABELA_CATEG (CODIGO INTEGER, CatDesconto REAL);
CREATE UNIQUE INDEX ID_CATEG ON TABELA_CATEG (CODIGO);
INSERT INTO TABELA_CATEG VALUES (1, 10);
CREATE TABLE TABELA_COR (CODIGO TEXT COLLATE NOCASE, Nome TEXT COLLATE NOCASE);
CREATE UNIQUE INDEX ID_COR ON TABELA_COR (CODIGO);
INSERT INTO TABELA_COR VALUES ('AZ', 'Azul');
CREATE TABLE TABELA_TRANS (CODIGO INTEGER, Nome TEXT COLLATE NOCASE);
CREATE UNIQUE INDEX ID_TRANS ON TABELA_TRANS (CODIGO);
CREATE TABLE Tabela_Habilita (Codigo INTEGER, Funcionario INTEGER, habilitado BOOLEAN);
CREATE UNIQUE INDEX id_habilita ON Tabela_Habilita (Codigo, Funcionario);
CREATE TABLE TABELA_CONFIG (Senha TEXT, MINHA_UN INTEGER, VERSAO TEXT);
INSERT INTO TABELA_CONFIG VALUES ('x', 1, '7.00');
)";

// Replaces the store the base fixture prepares with one the sqlite3 command-line tool builds from
// kLoja, so the engine takes no part in making it.
class ReciboSqlite3 : public ReciboTeste {
 protected:
  void SetUp() override {
    // The script must run on an empty file: on a store that already has these tables, the first
    // CREATE TABLE fails.
    std::filesystem::remove(Base());
    const auto script = pasta / "loja.sql";
    GravarBytes(script, kLoja);
    // -bail stops at the first failing statement and makes the tool exit non-zero. 2>&1 sends its
    // messages into the pipe, so they appear in the failure message.
    const std::string comando = "sqlite3 -bail '" + Base() + "' < '" + script.string() + "' 2>&1";
    FILE* p = ::popen(comando.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string saida;
    char buf[256];
    // Reads until fread returns 0, at end of output or on a read error.
    for (size_t n; (n = ::fread(buf, 1, sizeof buf, p)) > 0;) saida.append(buf, n);
    // pclose gives the tool's exit status. A failed statement shows up here, with the collected
    // output as the reason.
    ASSERT_EQ(::pclose(p), 0) << saida;
  }
};

// Reads the receipt back through the base fixture's line helpers and checks one value of each
// stored kind: the date, text, the colour lookup, money and the comment.
TEST_F(ReciboSqlite3, AStoreMadeByTheSqlite3ToolPrints) {
  const Execucao e = Imprimir();
  ASSERT_EQ(e.status, 0) << e.erros;
  const auto l = Linhas();
  ASSERT_GE(l.size(), 14u) << Bytes();
  EXPECT_EQ(l[1].substr(0, 18), "05/03/24  14:07:09");
  EXPECT_EQ(l[3], "Cliente: CONSUMIDOR FINAL");
  // Text prints in upper case with accents dropped: 'Caneta esferográfica azul' comes out as
  // CANETA ESFEROGRAFICA AZUL, starting at column 34.
  EXPECT_TRUE(NaColuna(l[8], 34, "CANETA ESFEROGRAFICA AZUL "));
  // The colour code was stored in lower case: text compares without letter case.
  EXPECT_TRUE(NaColuna(l[9], 37, "AZUL / G "));
  // Amounts are right-aligned in fixed-width fields, so the leading blanks are part of what is
  // expected.
  EXPECT_TRUE(NaColuna(l[9], 97, "    19,00"));
  EXPECT_TRUE(NaColuna(l[9], 118, "        81,00"));
  EXPECT_TRUE(NaColuna(LinhaQueComeca("Forma de Pagamento: BOLETO"), 100, std::string(12, ' ') + "TOTAL:        81,00"));
  // DadosAdicionais goes through the same upper-casing and accent removal as the other text.
  EXPECT_EQ(LinhaQueComeca("ENTREGAR"), "ENTREGAR A TARDE");
}

}  // namespace
}  // namespace testes
