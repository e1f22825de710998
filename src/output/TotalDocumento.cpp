#include "output/TotalDocumento.h"

#include <string>

#include "config/GlobaisModulo.h"
#include "db/motor/Database.h"
#include "output/BasePDO.h"
#include "output/Buscas.h"
#include "output/EstadoBobina.h"
#include "output/FormatacaoNumeros.h"
#include "plataforma/Erro.h"
#include "plataforma/Formato.h"

namespace ModuloIntegrado {
namespace {

using plataforma::Moeda;
using plataforma::Variant;

// The receipt prints an empty freight or interest as nothing added: its step fails and
// the amount keeps 0.
Moeda MoedaOuZero(const Variant& v) { return Presente(v) ? plataforma::CCur(v) : Moeda(); }
double NumeroOuZero(const Variant& v) { return Presente(v) ? plataforma::CDbl(v) : 0.0; }

// Two decimals, as the receipt's "###,###,##0.00" shows the amount.
Moeda ComoImpresso(Moeda valor) { return plataforma::CCur(Variant(plataforma::Format(Variant(valor), "###,###,##0.00"))); }

}  // namespace

Moeda Func_Total_Linha_Item(Moeda valor, double descontoCategoria) {
  const double liquido =
      descontoCategoria > 0 ? (100 - descontoCategoria) * valor.ParaDouble() / 100 : valor.ParaDouble();
  return ComoImpresso(Func_Arredondar_Valor(liquido));
}

Moeda Func_Acrescimo_Forma(Moeda subtotal, Moeda frete, double juros) {
  return Moeda::DeDouble((frete + subtotal).ParaDouble() * juros / 100);
}

Moeda Func_Total_Documento(motor::Recordset& cabecalho) {
  auto& base = BasePrincipal();
  if (!base || !RsCliente()) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  const double categoria = Func_Buscar_Categoria();
  // The receipt's own items: a cancelled item and one whose product is gone print no
  // line there, so they add nothing here.
  auto itens = base->OpenRecordset("SELECT VALOR FROM " + Func_Prefixo_Base_PDO() +
                                       "TABELA_NOTA2, TABELA_PRO WHERE LINK = " +
                                       std::to_string(plataforma::CLng(cabecalho.Fields("LINK").Value())) +
                                       " AND TABELA_NOTA2.SITUACAO = FALSE AND TABELA_NOTA2.CODIGO = TABELA_PRO.CODIGO",
                                   motor::TipoRecordset::Snapshot);
  Moeda subtotal;
  for (; !itens->Eof(); itens->MoveNext())
    subtotal += Func_Total_Linha_Item(plataforma::CCur(itens->Fields("VALOR").Value()), categoria);
  FecharRegistros(itens);

  const Moeda frete = MoedaOuZero(cabecalho.Fields("FRETE").Value());
  const Variant forma = cabecalho.Fields("Formapgto").Value();
  Moeda acrescimo;
  if (Presente(forma) && plataforma::CLng(forma) > 0) {
    if (!RsFormaPgto()) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
    acrescimo = Func_Acrescimo_Forma(subtotal, frete, NumeroOuZero(RsFormaPgto()->Fields("Juros").Value()));
  }
  return ComoImpresso(subtotal + acrescimo + frete);
}

}  // namespace ModuloIntegrado
