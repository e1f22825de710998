// The instalment plan: values that put the rounding on the first instalment, due dates
// on a fixed day (the customer's or today's, with grace days, short months and leap
// years) or at fixed intervals, and the plan's two forms on the roll.
#include <string>
#include <vector>

#include "BobinaTeste.h"
#include "output/Parcelamento.h"
#include "plataforma/Relogio.h"

namespace testes {
namespace {

using namespace ModuloIntegrado;
using plataforma::Variant;

// Builds a three-field baseline form that each test then edits: instalments 30 days apart, Entrada
// 1, no fixed days and no customer pay day. With Entrada at 1 every instalment gets a date;
// setting it to 0 makes the first instalment the down payment labelled ENTRADA.
DadosParcelamento Forma(int parcelas) {
  DadosParcelamento d;
  d.Parcelas = Variant(parcelas);
  d.Dias = Variant(30);
  d.Entrada = Variant(1);
  d.DIAS_ENTRADA = Variant(30);
  d.Especie = Variant(0);
  d.DIAS_FIXOS = Variant(false);
  d.USA_DIA_PGTO = Variant(false);
  d.DIA_PGTO = Variant::Null();
  return d;
}

// Keeps only the due dates, in plan order, so that one comparison checks the whole schedule.
std::vector<std::string> Datas(const std::vector<tpParcela>& plano) {
  std::vector<std::string> d;
  for (const auto& p : plano) d.push_back(p.Vencimento);
  return d;
}

// 100 over 3 gives 33,33 three times, which sums to 99,99. The missing 0,01 goes to the first
// instalment, so it is 33,34.
TEST(Parcelamento, RoundingLandsOnTheFirstInstalment) {
  const auto hoje = plataforma::DateSerial(2024, 3, 1);
  const auto tres = Func_Calcular_Parcelamento(plataforma::Moeda::DeInteiro(100), Forma(3), hoje);
  ASSERT_EQ(tres.size(), 3u);
  EXPECT_EQ(tres[0].Valor, "33,34");
  EXPECT_EQ(tres[1].Valor, "33,33");
  EXPECT_EQ(tres[2].Valor, "33,33");
  EXPECT_EQ(Func_Calcular_Parcelamento(plataforma::Moeda::DeInteiro(100), Forma(1), hoje)[0].Valor, "100,00");
  auto entrada = Forma(3);
  entrada.Entrada = Variant(0);
  // With Entrada 0 the first item is ENTRADA. The other two fall 30 and 60 days after 1 March
  // 2024: 31/03 and 30/04.
  EXPECT_EQ(Datas(Func_Calcular_Parcelamento(plataforma::Moeda::DeInteiro(100), entrada, hoje)),
            (std::vector<std::string>{"ENTRADA", "31/03/2024", "30/04/2024"}));
}

// Each row gives a "today", a species, whether the customer day is used, that day as text, fixed
// days and grace days. The plan value of 90 has no effect on the dates.
TEST(Parcelamento, DueDatesByRule) {
  const struct {
    const char* caso;
    int dia, mes, ano;  // today
    int especie;
    bool usaDia;
    const char* diaPgto;
    bool diasFixos;
    int folga;
    std::vector<std::string> esperadas;
  } casos[] = {
      {"intervalo", 1, 3, 2024, 0, false, nullptr, false, 0, {"31/03/2024", "30/04/2024", "30/05/2024"}},
      {"dia 31", 10, 1, 2023, 0, true, "31", false, 0, {"31/01/2023", "28/02/2023", "31/03/2023"}},
      {"dia 31 bissexto", 10, 1, 2024, 0, true, "31", false, 0, {"31/01/2024", "29/02/2024", "31/03/2024"}},
      {"no proprio dia", 31, 1, 2024, 0, true, "31", false, 0, {"29/02/2024", "31/03/2024", "30/04/2024"}},
      {"especie 1", 10, 1, 2024, 1, true, "31", true, 0, {"10/02/2024", "10/03/2024", "10/04/2024"}},
      {"especie 1 sem dias fixos", 1, 3, 2024, 1, true, "31", false, 0, {"31/03/2024", "30/04/2024", "30/05/2024"}},
      {"folga", 5, 3, 2024, 0, true, "12", false, 10, {"12/04/2024", "12/05/2024", "12/06/2024"}},
      {"sem folga", 5, 3, 2024, 0, true, "12", false, 6, {"12/03/2024", "12/04/2024", "12/05/2024"}},
      {"dia com texto", 5, 12, 2024, 0, true, "15 de cada mes", false, 0, {"15/12/2024", "15/01/2025", "15/02/2025"}},
      {"dia zero", 1, 3, 2024, 0, true, "0", true, 0, {"01/04/2024", "01/05/2024", "01/06/2024"}},
  };
  // Worked rows. "folga": from 5/3, day 12 is 7 days away, which is less than 10 grace days, so
  // the first date moves to 12/04; with 6 grace days it stays 12/03. "no proprio dia": on 31/1 the
  // first date is next month's 31st, cut to 29/02 in 2024. "especie 1" with fixed days ignores day
  // 31 and repeats today's day 10. Without fixed days it falls back to 30-day steps. "dia zero"
  // uses today's day 1 from next month.
  for (const auto& c : casos) {
    auto d = Forma(3);
    d.Especie = Variant(c.especie);
    d.USA_DIA_PGTO = Variant(c.usaDia);
    d.DIA_PGTO = c.diaPgto ? Variant(c.diaPgto) : Variant::Null();
    d.DIAS_FIXOS = Variant(c.diasFixos);
    // DiasFolga is a plain int, unlike the Variant fields set above.
    d.DiasFolga = c.folga;
    EXPECT_EQ(Datas(Func_Calcular_Parcelamento(plataforma::Moeda::DeInteiro(90), d, plataforma::DateSerial(c.ano, c.mes, c.dia))),
              c.esperadas)
        << c.caso;
  }
}

// Fixes the clock at 10/01/2024. Adds form 7, three instalments with a down payment, and makes
// customer 1 pay on day 31. The printed dates below follow from these three settings.
class ParcelamentoNaBobina : public BobinaTeste {
 protected:
  ParcelamentoNaBobina() {
    plataforma::FixarRelogio([] { return plataforma::DateSerial(2024, 1, 10); });
    loja.Executar({"INSERT INTO TABELA_PGTO (CODIGO, Descricao, Parcelas, Dias, Entrada, DIAS_ENTRADA, Especie) "
                   "VALUES (7, 'Crediário 3x sem juros', 3, 30, 0, 30, 0)",
                   "UPDATE TABELA_CLI SET USA_DIA_PGTO = TRUE, DIA_PGTO = '31' WHERE CODIGO = 1"});
  }
  // Clears the fixed clock set by the constructor.
  ~ParcelamentoNaBobina() override { plataforma::FixarRelogio({}); }
  // An ASSERT failure inside this void helper returns only from the helper. The calling test goes
  // on running.
  void Posicionar() {
    Cliente(1);
    int32_t forma = 7;
    ASSERT_TRUE(Func_Buscar_FormaPgto(forma));
  }
};

// At width 40 the form description is printed in capitals as a title. From 10/01 with day 31, the
// dates after ENTRADA are 31/01 and then 29/02, because 2024 is a leap year.
TEST_F(ParcelamentoNaBobina, TheTableWithTheTitle) {
  Abrir(40);
  Posicionar();
  Func_Imprimir_Parcelamento(plataforma::Moeda::DeInteiro(100), false, false, true);
  EXPECT_EQ(Linhas(), (std::vector<std::string>{"CREDIARIO 3X SEM JUROS", "PARCELA  VENCIMENTO         VALOR",
                                                "1        ENTRADA            33,34", "2        31/01/2024         33,33",
                                                "3        29/02/2024         33,33"}));
}

// Same plan at width 48, printed in the two-line form: dates and values are right-aligned in
// columns under the labels.
TEST_F(ParcelamentoNaBobina, TheCompactFormKeepsItsLabelsMixedCase) {
  Abrir(48);
  Posicionar();
  Func_Imprimir_Parcelamento(plataforma::Moeda::DeInteiro(100), true, true, true);
  EXPECT_EQ(Linhas(), (std::vector<std::string>{"Vencimentos:     ENTRADA  31/01/2024  29/02/2024",
                                                "Parcelas   :       33,34       33,33       33,33"}));
}

// Form 99 is not found. MoveLast then MoveNext leaves the recordset past its end, so there is no
// current row. Fechar returning "" shows nothing was printed.
TEST_F(ParcelamentoNaBobina, NoPaymentFormRowPrintsNothing) {
  Abrir(40);
  Cliente(1);
  int32_t forma = 99;
  EXPECT_FALSE(Func_Buscar_FormaPgto(forma));
  RsFormaPgto()->MoveLast();
  RsFormaPgto()->MoveNext();
  Func_Imprimir_Parcelamento(plataforma::Moeda::DeInteiro(100), false, false, true);
  EXPECT_EQ(Fechar(), "");
}

}  // namespace
}  // namespace testes
