// The demo store of exemplos/: it builds through the engine from esquema.sql and
// loja-demo.sql, every key the receipt looks up is there, and its quotes hold what the
// receipt needs to print them without a warning.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "db/ScriptJet.h"
#include "db/motor/Motor.h"
#include "fixtures/LojaTeste.h"
#include "fixtures/PastaTemporaria.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace {

using plataforma::Variant;

std::string LerExemplo(const char* nome) {
  std::ifstream f(testes::PastaExemplos() / nome, std::ios::binary);
  if (!f) throw std::runtime_error(std::string("sem exemplos/") + nome);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// One database for the whole suite: the scripts are long and the tests only read.
class LojaDemo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pasta_ = std::make_unique<testes::PastaTemporaria>();
    const std::string caminho = testes::CriarBaseLoja((*pasta_ / "ZARVO.MDB").string());
    base_ = motor::OpenDatabase(caminho);
    db::ExecutarScriptJet(*base_, LerExemplo("loja-demo.sql"), "loja-demo.sql");
  }
  static void TearDownTestSuite() {
    base_.reset();
    pasta_.reset();
  }

  // The rows of a SELECT, each a map of column name to value.
  static std::vector<std::map<std::string, Variant>> Linhas(const std::string& sql) {
    std::vector<std::map<std::string, Variant>> linhas;
    auto rs = base_->OpenRecordset(sql, motor::TipoRecordset::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
      auto& l = linhas.emplace_back();
      for (int i = 0; i < rs->FieldsCount(); ++i) l[rs->Fields(i).Name()] = rs->Fields(i).Value();
    }
    return linhas;
  }

  // Seeks a key the way the receipt's lookups do: table recordset, index, "=".
  static bool Acha(const char* tabela, const char* indice, const Variant& chave) {
    auto rs = base_->OpenRecordset(tabela, motor::TipoRecordset::Tabela, motor::opcao::SomenteLeitura);
    rs->Index(indice);
    rs->Seek("=", {chave});
    return !rs->NoMatch();
  }

  static inline std::unique_ptr<testes::PastaTemporaria> pasta_;
  static inline std::unique_ptr<motor::Database> base_;
};

TEST_F(LojaDemo, TheStoreIdentityIsTheDemoStore) {
  const auto empresa = Linhas("SELECT * FROM TABELA_EMPRESA");
  ASSERT_EQ(empresa.size(), 1u);
  const auto& e = empresa.front();
  EXPECT_EQ(plataforma::CStr(e.at("Usuario")), "DEMO");
  EXPECT_EQ(plataforma::CLng(e.at("Filial")), 1);
  const std::string serie = plataforma::CStr(e.at("NumeroSerie"));
  ASSERT_EQ(serie.size(), 9u);
  EXPECT_EQ(serie[3], '-') << serie;
  EXPECT_EQ(serie.find_first_not_of("0123456789", 0), 3u) << serie;
  EXPECT_FALSE(plataforma::CStr(e.at("Nome")).empty());
}

// An item whose product code has no product drops out of the receipt's join silently.
TEST_F(LojaDemo, EveryItemThatIsNotCancelledHasItsProduct) {
  for (const auto& q : Linhas("SELECT LINK FROM TABELA_NOTA1")) {
    const std::string link = plataforma::CStr(q.at("LINK"));
    const auto itens = Linhas(
        "SELECT QUANTIDADE, VALOR, DESCONTO, DESCRICAO, TABELA_NOTA2.CODIGO AS CODPRO, "
        "TABELA_NOTA2.COR, TABELA_NOTA2.TAMANHO, TABELA_NOTA2.NUMERO_SERIE "
        "FROM TABELA_NOTA2, TABELA_PRO WHERE LINK = " + link +
        " AND TABELA_NOTA2.SITUACAO = FALSE AND TABELA_NOTA2.CODIGO = TABELA_PRO.CODIGO ORDER BY ITEM");
    const auto vivos = Linhas("SELECT ITEM FROM TABELA_NOTA2 WHERE LINK = " + link + " AND SITUACAO = FALSE");
    EXPECT_FALSE(itens.empty()) << "orçamento " << link;
    EXPECT_EQ(itens.size(), vivos.size()) << "orçamento " << link;
  }
}

TEST_F(LojaDemo, EveryKeyTheReceiptLooksUpIsFound) {
  for (const auto& q : Linhas("SELECT * FROM TABELA_NOTA1")) {
    const std::string link = plataforma::CStr(q.at("LINK"));
    EXPECT_TRUE(Acha("TABELA_CLI", "ID_CLI", q.at("CLIENTE"))) << link;
    EXPECT_TRUE(Acha("TABELA_FUN", "ID_FUN", q.at("Funcionario"))) << link;
    if (!q.at("Formapgto").IsNull()) {
      EXPECT_TRUE(Acha("TABELA_PGTO", "ID_PGTO", q.at("Formapgto"))) << link;
    }
    if (!q.at("TRANSPORTADORA").IsNull()) {
      EXPECT_TRUE(Acha("TABELA_TRANS", "ID_TRANS", q.at("TRANSPORTADORA"))) << link;
    }
  }
  for (const auto& c : Linhas("SELECT CODIGO, CATEGORIA FROM TABELA_CLI WHERE CATEGORIA IS NOT NULL"))
    EXPECT_TRUE(Acha("TABELA_CATEG", "ID_CATEG", c.at("CATEGORIA"))) << plataforma::CStr(c.at("CODIGO"));
  for (const auto& i : Linhas("SELECT LINK, ITEM, COR FROM TABELA_NOTA2 WHERE COR IS NOT NULL"))
    EXPECT_TRUE(Acha("TABELA_COR", "ID_COR", i.at("COR")))
        << plataforma::CStr(i.at("LINK")) << "/" << plataforma::CStr(i.at("ITEM"));
  for (const auto& c : Linhas("SELECT ORIGEM, Codigo FROM TABELA_COMPOSICAO")) {
    EXPECT_TRUE(Acha("TABELA_PRO", "ID_PRO", c.at("ORIGEM"))) << plataforma::CStr(c.at("ORIGEM"));
    EXPECT_TRUE(Acha("TABELA_PRO", "ID_PRO", c.at("Codigo"))) << plataforma::CStr(c.at("Codigo"));
  }
}

// Empty money fields and zero divisors make the receipt warn or print undefined values.
TEST_F(LojaDemo, AmountsAreThereAndTheLayoutsDivisionsAreDefined) {
  for (const auto& q : Linhas("SELECT LINK, FRETE FROM TABELA_NOTA1"))
    EXPECT_FALSE(q.at("FRETE").IsNull()) << plataforma::CStr(q.at("LINK"));
  for (const auto& p : Linhas("SELECT CODIGO, Juros FROM TABELA_PGTO"))
    EXPECT_FALSE(p.at("Juros").IsNull()) << plataforma::CStr(p.at("CODIGO"));
  for (const auto& i : Linhas("SELECT LINK, ITEM, QUANTIDADE, VALOR, NZ(DESCONTO, 0) AS D FROM TABELA_NOTA2")) {
    const std::string item = plataforma::CStr(i.at("LINK")) + "/" + plataforma::CStr(i.at("ITEM"));
    EXPECT_GT(plataforma::CDbl(i.at("QUANTIDADE")), 0) << item;
    EXPECT_GE(plataforma::CDbl(i.at("D")), 0) << item;
    EXPECT_GT(plataforma::CDbl(i.at("VALOR")) + plataforma::CDbl(i.at("D")), 0) << item;
  }
}

// The receipt formats CIC and CNPJ as numbers: digits only, 11 and 14 of them.
TEST_F(LojaDemo, TaxpayerNumbersAreDigitsOfTheirLength) {
  for (const auto& c : Linhas("SELECT CODIGO, CIC, CNPJ FROM TABELA_CLI")) {
    const std::string cliente = plataforma::CStr(c.at("CODIGO"));
    for (const auto& [campo, tamanho] : {std::pair{"CIC", 11u}, std::pair{"CNPJ", 14u}}) {
      if (c.at(campo).IsNull()) continue;
      const std::string numero = plataforma::CStr(c.at(campo));
      EXPECT_EQ(numero.size(), tamanho) << cliente << " " << campo;
      EXPECT_EQ(numero.find_first_not_of("0123456789"), std::string::npos) << cliente << " " << campo;
    }
  }
}

// #mm/dd/yyyy# literals: a day and month written the other way round would move the
// date or fail to load.
TEST_F(LojaDemo, DatesAreReadMonthFirst) {
  struct Caso {
    long link;
    plataforma::PartesData dia;
  };
  for (const Caso& c : {Caso{1001, {2025, 9, 15, 14, 7, 9}}, Caso{1003, {2025, 9, 16, 16, 58, 3}},
                        Caso{1005, {2025, 9, 19, 11, 2, 30}}}) {
    const auto q = Linhas("SELECT Dia FROM TABELA_NOTA1 WHERE LINK = " + std::to_string(c.link));
    ASSERT_EQ(q.size(), 1u) << c.link;
    const plataforma::PartesData p = plataforma::DecomporData(plataforma::CDate(q[0].at("Dia")));
    EXPECT_EQ((std::vector<int>{p.ano, p.mes, p.dia, p.hora, p.minuto, p.segundo}),
              (std::vector<int>{c.dia.ano, c.dia.mes, c.dia.dia, c.dia.hora, c.dia.minuto, c.dia.segundo}))
        << c.link;
  }
}

TEST_F(LojaDemo, TheQuotesShowWhatTheDemoPromises) {
  std::set<int> tipos;
  bool comentarioLongo = false, semFormaPgto = false, comJuros = false, comFrete = false;
  for (const auto& q : Linhas("SELECT N.StatusPDO, N.DadosAdicionais, N.Formapgto, N.FRETE, P.Juros "
                              "FROM TABELA_NOTA1 AS N LEFT JOIN TABELA_PGTO AS P ON N.Formapgto = P.CODIGO")) {
    tipos.insert(plataforma::CInt(q.at("StatusPDO")));
    if (!q.at("DadosAdicionais").IsNull())
      comentarioLongo |= plataforma::Len(plataforma::CStr(q.at("DadosAdicionais"))) > 130;
    semFormaPgto |= q.at("Formapgto").IsNull();
    if (!q.at("Juros").IsNull()) comJuros |= plataforma::CDbl(q.at("Juros")) > 0;
    if (!q.at("FRETE").IsNull()) comFrete |= plataforma::CDbl(q.at("FRETE")) > 0;
  }
  EXPECT_EQ(tipos, (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(comentarioLongo);
  EXPECT_TRUE(semFormaPgto);
  EXPECT_TRUE(comJuros);
  EXPECT_TRUE(comFrete);

  // A receipt page holds 66 lines: the long quote has to run onto a second one.
  const auto longo = Linhas("SELECT LINK, COUNT(*) AS N FROM TABELA_NOTA2 GROUP BY LINK ORDER BY COUNT(*) DESC");
  ASSERT_FALSE(longo.empty());
  EXPECT_GE(plataforma::CLng(longo.front().at("N")), 66);

  // Second item lines: a colour with a size, and a unit serial number.
  EXPECT_FALSE(Linhas("SELECT ITEM FROM TABELA_NOTA2 WHERE COR IS NOT NULL AND TAMANHO IS NOT NULL").empty());
  EXPECT_FALSE(Linhas("SELECT ITEM FROM TABELA_NOTA2 WHERE NUMERO_SERIE IS NOT NULL").empty());
  EXPECT_FALSE(Linhas("SELECT ITEM FROM TABELA_NOTA2 WHERE DESCONTO > 0").empty());

  // A kit sold in a quote, one of whose parts asks for its serial number.
  EXPECT_FALSE(Linhas("SELECT N.ITEM FROM TABELA_NOTA2 AS N, TABELA_PRO AS K, TABELA_COMPOSICAO AS C, TABELA_PRO AS P "
                      "WHERE N.CODIGO = K.CODIGO AND K.Composicao = TRUE AND C.ORIGEM = K.CODIGO "
                      "AND C.Codigo = P.CODIGO AND P.PEDE_SERIE = TRUE")
                   .empty());
}

// The standing message is read as the station's single-byte text. The receipt joins its
// lines with CR LF and wraps the whole at 130 characters: a message longer than that
// would break a line of the file in the middle.
TEST(LojaDemoMensagem, TheStandingMessageIsShortWindows1252TextWithCrLf) {
  const std::string texto = LerExemplo("MENSAGEMPDO.TXT");
  ASSERT_FALSE(texto.empty());
  // "ê" and "ç" as single bytes, and none of the lead bytes UTF-8 would give them.
  EXPECT_NE(texto.find('\xEA'), std::string::npos);
  EXPECT_EQ(texto.find('\xC3'), std::string::npos);
  int linhas = 0;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    const size_t fim = texto.find("\r\n", inicio);
    ASSERT_NE(fim, std::string::npos) << "linha sem CR LF no fim";
    const std::string linha = texto.substr(inicio, fim - inicio);
    EXPECT_EQ(linha.find_first_of("\r\n"), std::string::npos) << linha;
    ++linhas;
    inicio = fim + 2;
  }
  EXPECT_GE(linhas, 2);
  EXPECT_LE(linhas, 3);
  EXPECT_LE(texto.size() - 2, 130u) << "as linhas juntas passam de 130 caracteres";
}

}  // namespace
