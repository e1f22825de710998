// The instalment plan on the page printer: the title and the table one printed line per
// text with the roll's texts, the compact form's dates and values one inch apart, all
// read back from the PDF; the default CUPS queue and a named one receive a PDF job; a
// page printer that cannot be reached is error 482 and prints nothing.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BobinaTeste.h"
#include "fixtures/CupsPrivado.h"
#include "fixtures/NumeroDoErro.h"
#include "fixtures/PalavrasPdf.h"
#include "output/Parcelamento.h"
#include "plataforma/ImpressoraPagina.h"
#include "plataforma/Relogio.h"

namespace testes {
namespace {

namespace fs = std::filesystem;
using namespace ModuloIntegrado;
using plataforma::kTwipsPorPolegada;
using plataforma::kTwipsPorPonto;
using V = std::vector<std::string>;

constexpr int32_t kMargem = plataforma::ImpressoraPagina::kMargemTwips;
double Twips(double pontos) { return pontos * kTwipsPorPonto; }

V Textos(const std::vector<LinhaPdf>& linhas) {
  V t;
  for (const auto& l : linhas) t.push_back(l.texto);
  return t;
}

// 100,00 in three with a down payment; the customer pays on the 31st; today is
// 10 January 2024, a leap year.
class ParcelamentoNaPagina : public BobinaTeste {
 protected:
  ParcelamentoNaPagina() {
    plataforma::FixarRelogio([] { return plataforma::DateSerial(2024, 1, 10); });
    loja.Executar({"INSERT INTO TABELA_PGTO (CODIGO, Descricao, Parcelas, Dias, Entrada, DIAS_ENTRADA, Especie) "
                   "VALUES (7, 'Crediário 3x sem juros', 3, 30, 0, 30, 0)",
                   "UPDATE TABELA_CLI SET USA_DIA_PGTO = TRUE, DIA_PGTO = '31' WHERE CODIGO = 1"});
  }
  ~ParcelamentoNaPagina() override { plataforma::FixarRelogio({}); }

  void SetUp() override {
    Abrir(40);
    Cliente(1);
    int32_t forma = 7;
    ASSERT_TRUE(Func_Buscar_FormaPgto(forma));
    Bobina().NomeImpressoraPagina = ImpressoraArquivo(pdf);
  }

  fs::path pdf = loja.Estacao().Pasta() / "pagina.pdf";
};

TEST_F(ParcelamentoNaPagina, TheTableOneLinePerTextWithTheRollsColumns) {
  Func_Imprimir_Parcelamento(plataforma::Moeda::DeInteiro(100), false, false, false);
  const auto linhas = LinhasPdf(PalavrasPdf(pdf));
  EXPECT_EQ(Textos(linhas), (V{"CREDIARIO 3X SEM JUROS", "PARCELA VENCIMENTO VALOR", "1 ENTRADA 33,34",
                               "2 31/01/2024 33,33", "3 29/02/2024 33,33"}));
  ASSERT_EQ(linhas.size(), 5u);
  for (size_t i = 0; i < linhas.size(); ++i) {
    EXPECT_NEAR(Twips(linhas[i].palavras.front().xMin), kMargem, 1) << linhas[i].texto;
    if (i > 0) {
      EXPECT_GT(linhas[i].yMin, linhas[i - 1].yMin) << linhas[i].texto;
    }
  }
  // The padding of the texts survives: dates start under VENCIMENTO, values end under VALOR.
  const auto& cabecalho = linhas[1].palavras;
  for (size_t i = 2; i < linhas.size(); ++i) {
    ASSERT_EQ(linhas[i].palavras.size(), 3u);
    EXPECT_NEAR(linhas[i].palavras[1].xMin, cabecalho[1].xMin, 0.05) << linhas[i].texto;
    EXPECT_NEAR(linhas[i].palavras[2].xMax, cabecalho[2].xMax, 0.05) << linhas[i].texto;
  }
  // Nothing went to the roll.
  EXPECT_EQ(Fechar(), "");
}

TEST_F(ParcelamentoNaPagina, TheCompactFormPlacesEachDateAndValueOneInchFurther) {
  Func_Imprimir_Parcelamento(plataforma::Moeda::DeInteiro(100), false, true, false);
  const auto linhas = LinhasPdf(PalavrasPdf(pdf));
  ASSERT_EQ(Textos(linhas), (V{"CREDIARIO 3X SEM JUROS", "Vencimentos: ENTRADA 31/01/2024 29/02/2024",
                               "Parcelas: 33,34 33,33 33,33"}));
  for (size_t i : {1u, 2u}) {
    const auto& palavras = linhas[i].palavras;
    ASSERT_EQ(palavras.size(), 4u);
    for (size_t k = 0; k < palavras.size(); ++k)
      EXPECT_NEAR(Twips(palavras[k].xMin), kMargem + static_cast<double>(k) * kTwipsPorPolegada, 1) << palavras[k].texto;
    EXPECT_GT(linhas[i].yMin, linhas[i - 1].yMin);
    // The label ends before the first date or value begins.
    EXPECT_LT(palavras[0].xMax, palavras[1].xMin) << palavras[0].texto;
  }
}

TEST_F(ParcelamentoNaPagina, WithoutTitleTheCompactFormIsTwoLines) {
  Func_Imprimir_Parcelamento(plataforma::Moeda::DeInteiro(100), true, true, false);
  const auto linhas = LinhasPdf(PalavrasPdf(pdf));
  ASSERT_EQ(Textos(linhas), (V{"Vencimentos: ENTRADA 31/01/2024 29/02/2024", "Parcelas: 33,34 33,33 33,33"}));
  EXPECT_NEAR(Twips(linhas[0].yMin), kMargem, 10);
}

TEST_F(ParcelamentoNaPagina, NoPaymentFormRowOpensNoJob) {
  RsFormaPgto()->MoveLast();
  RsFormaPgto()->MoveNext();
  Func_Imprimir_Parcelamento(plataforma::Moeda::DeInteiro(100), false, false, false);
  EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(ParcelamentoNaPagina, APagePrinterThatCannotBeOpenedIsError482) {
  Bobina().NomeImpressoraPagina = ImpressoraArquivo(loja.Estacao().Pasta() / "falta" / "pagina.pdf");
  EXPECT_EQ(NumeroDoErro([] { Func_Imprimir_Parcelamento(plataforma::Moeda::DeInteiro(100), false, false, false); }), 482);
  EXPECT_EQ(Fechar(), "");
}

TEST_F(ParcelamentoNaPagina, AFailingComputationOpensNoJob) {
  loja.Executar({"UPDATE TABELA_PGTO SET Parcelas = 0 WHERE CODIGO = 7"});
  int32_t forma = 7;
  ASSERT_TRUE(Func_Buscar_FormaPgto(forma));
  EXPECT_EQ(NumeroDoErro([] { Func_Imprimir_Parcelamento(plataforma::Moeda::DeInteiro(100), false, false, false); }), 11);
  EXPECT_FALSE(fs::exists(pdf));
}

// The same plan on a private CUPS scheduler whose page queue writes what it receives
// to a file.
class ParcelamentoNaPaginaCups : public ParcelamentoNaPagina {
 protected:
  void SetUp() override {
    ParcelamentoNaPagina::SetUp();
    try {
      cups_ = std::make_unique<CupsPrivado>();
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
  }

  void EsperarPdf(const std::string& fila, const fs::path& saida) {
    ASSERT_TRUE(cups_->EsperarTrabalhos(fila)) << cups_->Log();
    const auto trabalhos = cups_->Trabalhos(fila);
    ASSERT_EQ(trabalhos.size(), 1u);
    EXPECT_EQ(trabalhos[0].estado, 9) << cups_->Log();  // completed
    EXPECT_EQ(trabalhos[0].formato, "application/pdf");
    EXPECT_EQ(LerBytes(saida).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(Textos(LinhasPdf(PalavrasPdf(saida))),
              (V{"Vencimentos: ENTRADA 31/01/2024 29/02/2024", "Parcelas: 33,34 33,33 33,33"}));
  }

  // libcups takes these before the server's default.
  VariavelDeAmbiente lpdest_{"LPDEST", std::nullopt};
  VariavelDeAmbiente printer_{"PRINTER", std::nullopt};
  std::unique_ptr<CupsPrivado> cups_;
};

TEST_F(ParcelamentoNaPaginaCups, TheDefaultQueueReceivesAPdfJob) {
  const fs::path saida = cups_->AdicionarFilaPdf("ZarvoFolhas", true);
  Bobina().NomeImpressoraPagina.clear();
  Func_Imprimir_Parcelamento(plataforma::Moeda::DeInteiro(100), true, true, false);
  EsperarPdf("ZarvoFolhas", saida);
}

TEST_F(ParcelamentoNaPaginaCups, ANamedQueueRatherThanTheDefault) {
  const fs::path padrao = cups_->AdicionarFilaArquivo("ZarvoRecibo", true);
  const fs::path saida = cups_->AdicionarFilaPdf("ZarvoFolhas");
  Bobina().NomeImpressoraPagina = "ZarvoFolhas";
  Func_Imprimir_Parcelamento(plataforma::Moeda::DeInteiro(100), true, true, false);
  EsperarPdf("ZarvoFolhas", saida);
  EXPECT_TRUE(cups_->Trabalhos("ZarvoRecibo").empty());
}

TEST_F(ParcelamentoNaPaginaCups, NoDefaultQueueIsError482AndNoJob) {
  cups_->AdicionarFilaPdf("ZarvoFolhas");
  Bobina().NomeImpressoraPagina.clear();
  EXPECT_EQ(NumeroDoErro([] { Func_Imprimir_Parcelamento(plataforma::Moeda::DeInteiro(100), true, true, false); }), 482);
  EXPECT_TRUE(cups_->Trabalhos("ZarvoFolhas").empty());
}

}  // namespace
}  // namespace testes
