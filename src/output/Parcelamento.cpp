/*
 * Computes a credit sale's instalment plan and prints it. Func_Imprimir_Parcelamento copies the
 * payment form's and the customer's fields into DadosParcelamento and passes them to
 * Func_Calcular_Parcelamento. That function splits the total into amounts and then dates each
 * instalment by a fixed day of the month or by fixed intervals. The plan then goes either to the
 * roll through MPrinter, one PrintLine per line, or to the page printer as a single document that
 * is only handed over at EndDoc.
 */
#include "output/Parcelamento.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "config/configBASE.h"
#include "db/motor/recordset/Recordset.h"
#include "output/Buscas.h"
#include "output/EstadoBobina.h"
#include "output/FormatacaoTexto.h"
#include "output/MPrinter.h"
#include "plataforma/Erro.h"
#include "plataforma/Formato.h"
#include "plataforma/ImpressoraPagina.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

using plataforma::Data;
using plataforma::Moeda;
using plataforma::Variant;

std::string Padrao(const Variant& v) { return plataforma::Format(v, "STANDARD"); }

// Uses the Gregorian leap rule, so February of 2024 has 29 days and February of 1900 has 28; mes
// must be 1 to 12 because it indexes the table.
int DiasNoMes(int mes, int ano) {
  static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
  return mes == 2 && bissexto ? 29 : dias[mes - 1];
}

// Day d of the month, or the month's last day when it has no day d.
Data DataDoMes(int dia, int mes, int ano) { return plataforma::DateSerial(ano, mes, std::min(dia, DiasNoMes(mes, ano))); }

// Rolls December over to January of the next year, so a run of due dates can cross a year end.
void ProximoMes(int& mes, int& ano) {
  if (++mes > 12) {
    mes = 1;
    ++ano;
  }
}

// The page printer's own error, the one its printer object gave for a printer that is
// missing or refuses the document.
constexpr long kErroDeImpressora = 482;
constexpr double kTamanhoFontePagina = 9;

// The widths 9, 10 and 14 add up to 33, the length of the header "Parcela  Vencimento
// Valor", so each field sits under its heading.
std::string LinhaDaTabela(size_t numero, const tpParcela& parcela) {
  return Func_Alinhar_Esquerda(std::to_string(numero), 9) + Func_Alinhar_Esquerda(parcela.Vencimento, 10) +
         Func_Alinhar_Direita(parcela.Valor, 14);
}

// On the page the compact form is laid out by position, not by padding: each date and
// value starts one inch further right than the one before.
void ImprimirNaPagina(const std::vector<tpParcela>& plano, const std::string* titulo, bool compacto) {
  // The printer is opened before anything is drawn, so a failure raises 482 with the spooler's
  // reason and prints nothing.
  plataforma::AberturaPagina aberta = plataforma::AbrirImpressoraPagina(Bobina().NomeImpressoraPagina);
  if (!aberta) plataforma::Lancar(kErroDeImpressora, plataforma::TextoDoErro(kErroDeImpressora) + ": " + aberta.motivo);
  plataforma::ImpressoraPagina& p = *aberta.impressora;
  // At 9 points "Vencimentos:" (12 characters of the monospaced face) ends before the
  // first date, one inch in; at 10 it would run into it.
  p.FontSize(kTamanhoFontePagina);
  if (titulo) p.Print(*titulo);
  if (!compacto) {
    p.Print(plataforma::UCase("Parcela  Vencimento         Valor"));
    for (size_t k = 0; k < plano.size(); ++k) p.Print(LinhaDaTabela(k + 1, plano[k]));
  } else {
    // The member pointer picks the field, so the dates row and the values row share the same
    // label-then-columns layout.
    const auto linha = [&](const char* rotulo, std::string tpParcela::*campo) {
      p.Print(rotulo, false);
      for (size_t k = 0; k < plano.size(); ++k) {
        p.CurrentX = static_cast<int32_t>(k + 1) * plataforma::kTwipsPorPolegada;
        p.Print(plano[k].*campo, false);
      }
      p.NovaLinha();
    };
    linha("Vencimentos:", &tpParcela::Vencimento);
    linha("Parcelas:", &tpParcela::Valor);
  }
  // Nothing reaches the printer before EndDoc, so a refused document raises 482 and none of the
  // plan prints.
  if (!p.EndDoc())
    plataforma::Lancar(kErroDeImpressora, plataforma::TextoDoErro(kErroDeImpressora) +
                                              ": o documento não pôde ser entregue à impressora de página.");
}

// A Null or Empty field counts as false and never reaches CBool.
bool Verdadeiro(const Variant& v) { return !v.IsNull() && !v.IsEmpty() && plataforma::CBool(v); }

// The customer's payment day, or today's when the form asks for fixed days; 0 for the
// interval plan. A day below 1 is no payment day.
int DiaFixo(const DadosParcelamento& d, Data hoje) {
  int dia = 0;
  // The customer's day is the number in the first two characters of DIA_PGTO, so "15" gives 15; a
  // Null day gives 1.
  if (Verdadeiro(d.USA_DIA_PGTO))
    dia = d.DIA_PGTO.IsNull() ? 1 : plataforma::CInt(Variant(plataforma::Left(plataforma::CStr(d.DIA_PGTO), 2)));
  const bool especieZero = !d.Especie.IsNull() && plataforma::CLng(d.Especie) == 0;
  // The customer's day survives only when Especie is 0 and the day is at least 1; otherwise it is
  // today's day when DIAS_FIXOS is set, or 0 for the interval plan.
  if (!especieZero || dia < 1) dia = Verdadeiro(d.DIAS_FIXOS) ? plataforma::Day(hoje) : 0;
  return dia;
}

}  // namespace

// A negative count gives an empty plan, because every loop stops at n.
std::vector<tpParcela> Func_Calcular_Parcelamento(Moeda total, const DadosParcelamento& d, Data hoje) {
  const int n = plataforma::CInt(d.Parcelas);
  if (n == 0) plataforma::Lancar(plataforma::erro::DivisaoPorZero);
  // The total is rounded through its STANDARD text, so the split uses the amount as printed.
  const Moeda totalArredondado = plataforma::CCur(Variant(Padrao(Variant(total))));
  const Moeda base = plataforma::CCur(Variant(Padrao(Variant(totalArredondado.ParaDouble() / n))));
  // The first instalment takes the rounding remainder; with two decimals, 100 in 3 gives a base of
  // 33.33 and a first instalment of 33.34.
  const Moeda primeiro = totalArredondado - base * Moeda::DeInteiro(n - 1);

  std::vector<tpParcela> plano(static_cast<size_t>(std::max(n, 0)));
  for (int k = 0; k < n; ++k) plano[k].Valor = Padrao(Variant(k == 0 ? primeiro : base));
  // An Entrada of 0 turns the first instalment into the down payment "ENTRADA", and dating starts
  // with the second one.
  const bool comEntrada = !d.Entrada.IsNull() && plataforma::CLng(d.Entrada) == 0;
  const int primeiraDatada = comEntrada ? 1 : 0;
  if (comEntrada && n > 0) plano[0].Vencimento = "ENTRADA";

  const int dia = DiaFixo(d, hoje);
  if (dia > 0) {
    int mes = plataforma::Month(hoje), ano = plataforma::Year(hoje);
    if (plataforma::Day(hoje) >= dia) ProximoMes(mes, ano);
    // If the first due date falls within the grace days it moves a month. For example, with today
    // 20/03, day 25 and 5 grace days, 20 + 5 reaches 25/03, so the first date is 25/04.
    if (hoje.valor + d.DiasFolga >= DataDoMes(dia, mes, ano).valor) ProximoMes(mes, ano);
    for (int k = primeiraDatada; k < n; ++k) {
      plano[k].Vencimento = plataforma::Format(Variant(DataDoMes(dia, mes, ano)), "DD/MM/YYYY");
      ProximoMes(mes, ano);
    }
  } else {
    const int32_t dias = d.Dias.IsNull() ? 1 : plataforma::CLng(d.Dias);
    // A form without days to the first instalment has it due today.
    const int32_t diasEntrada = d.DIAS_ENTRADA.IsNull() ? 0 : plataforma::CLng(d.DIAS_ENTRADA);
    // The time of day is dropped. Only the first instalment uses DIAS_ENTRADA; with a down payment
    // the first dated one is Dias after today, not DIAS_ENTRADA.
    double data = std::trunc(hoje.valor);
    for (int k = primeiraDatada; k < n; ++k) {
      data += k == 0 ? diasEntrada : dias;
      plano[k].Vencimento = plataforma::Format(Variant(Data{data}), "DD/MM/YYYY");
    }
  }
  return plano;
}

void Func_Imprimir_Parcelamento(Moeda total, bool semTitulo, bool compacto, bool naBobina) {
  auto& forma = RsFormaPgto();
  if (!forma || forma->Eof()) return;
  auto& cliente = RsCliente();
  if (!cliente) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  DadosParcelamento d;
  const auto campo = [&](const char* nome) { return forma->Fields(nome).Value(); };
  d.Parcelas = campo("Parcelas");
  d.Dias = campo("Dias");
  d.Entrada = campo("Entrada");
  d.DIAS_ENTRADA = campo("DIAS_ENTRADA");
  d.Especie = campo("Especie");
  d.DIAS_FIXOS = campo("DIAS_FIXOS");
  d.Descricao = campo("Descricao");
  d.USA_DIA_PGTO = cliente->Fields("USA_DIA_PGTO").Value();
  d.DIA_PGTO = cliente->Fields("DIA_PGTO").Value();
  d.DiasFolga = ConfiguracaoBase().DiasFolga;
  const std::vector<tpParcela> plano = Func_Calcular_Parcelamento(total, d, plataforma::Date());
  // The title is normalised, cut to 40 characters and upper-cased before either printer sees it.
  const std::string titulo = plataforma::UCase(plataforma::Left(Func_Normalizar_Texto(TextoDe(d.Descricao)), 40));
  if (!naBobina) {
    ImprimirNaPagina(plano, semTitulo ? nullptr : &titulo, compacto);
    return;
  }

  MPrinter& p = ImpressoraBobina();
  if (!semTitulo) p.PrintLine(titulo, true, false);
  if (!compacto) {
    p.PrintLine(plataforma::UCase("Parcela  Vencimento         Valor"), true, false);
    for (size_t k = 0; k < plano.size(); ++k) p.PrintLine(LinhaDaTabela(k + 1, plano[k]), true, false);
    return;
  }
  // Both labels are 12 characters and each column is padded to 12, so every date lines up over its
  // value.
  std::string vencimentos = "Vencimentos:", valores = "Parcelas   :";
  for (const tpParcela& parcela : plano) {
    vencimentos += Func_Alinhar_Direita(parcela.Vencimento, 12);
    valores += Func_Alinhar_Direita(parcela.Valor, 12);
  }
  // These lines skip SemAcentos, while the title and the table lines go through it.
  p.PrintLine(vencimentos, true, true);
  p.PrintLine(valores, true, true);
}

}  // namespace ModuloIntegrado
