// The credit part of a sale broken down by kind of payment, printed only when its rows
// add up to the credit total the caller expects.
#include <memory>
#include <string>
#include <vector>

#include "config/GlobaisModulo.h"
#include "config/configBASE.h"
#include "config/configINI.h"
#include "db/motor/Database.h"
#include "output/Buscas.h"
#include "output/DocumentosBobina.h"
#include "output/EstadoBobina.h"
#include "output/TotaisBobina.h"
#include "plataforma/Erro.h"
#include "plataforma/Formato.h"

namespace ModuloIntegrado {
namespace {

using plataforma::Moeda;
using plataforma::Variant;

Moeda MoedaDe(const Variant& v) { return v.IsNull() || v.IsEmpty() ? Moeda() : plataforma::CCur(v); }

std::string RotuloCrediario() { return ConfiguracaoBase().Crediario ? "CREDIARIO" : "CADERNO"; }

// The label of a row's kind of payment; "" for a kind that prints no line.
std::string Rotulo(const Variant& especie, const Variant& descricao, Moeda prazo) {
  if (especie.IsNull()) return prazo > Moeda() ? RotuloCrediario() : std::string();
  switch (plataforma::CLng(especie)) {
    // A payment form without a name would leave its amount out of the breakdown while
    // the rest adds up to the credit total: it takes the kind's own label instead.
    case 0:
      return ConfiguracaoEstacao().BOBINAS_DescEspecieAPrazo_PDV && Presente(descricao) ? TextoDe(descricao)
                                                                                         : RotuloCrediario();
    case 1: return "CHEQUE-PRE";
    case 2: return "CARTAO";
    default: return {};
  }
}

}  // namespace

bool Func_Imprimir_Prazos_Especie(bool porNumero, int32_t numero, bool tipo56) {
  auto& base = BasePrincipal();
  if (!base) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  const std::string condicao =
      porNumero ? "WHERE (TABELA_FLUXO.NUMERO = " + std::to_string(numero) +
                      (tipo56 ? " AND TABELA_FLUXO.TIPO = 56) " : " AND TABELA_FLUXO.TIPO = 21) ")
                : "WHERE (TABELA_FLUXO.LINK = " + std::to_string(LinkOrcamento()) + ") ";
  auto rs = base->OpenRecordset(
      "SELECT SUM(TABELA_FLUXO.PRAZO) AS PRAZO, TABELA_PGTO.ESPECIE, TABELA_PGTO.DESCRICAO "
      "FROM TABELA_FLUXO LEFT JOIN TABELA_PGTO ON TABELA_FLUXO.FORMAPGTO = TABELA_PGTO.CODIGO " +
          condicao + "GROUP BY TABELA_PGTO.ESPECIE, TABELA_PGTO.DESCRICAO ORDER BY TABELA_PGTO.ESPECIE DESC",
      motor::TipoRecordset::Dynaset);
  if (rs->Eof()) {
    FecharRegistros(rs);
    return false;
  }
  struct Linha {
    Variant especie, descricao;
    Moeda prazo;
  };
  std::vector<Linha> linhas;
  Moeda soma;
  for (; !rs->Eof(); rs->MoveNext()) {
    Linha l{rs->Fields("Especie").Value(), rs->Fields("Descricao").Value(), MoedaDe(rs->Fields("Prazo").Value())};
    soma += l.prazo;
    linhas.push_back(std::move(l));
  }
  FecharRegistros(rs);
  // Compared as the printed texts, so that a difference below a cent does not count.
  if (plataforma::Format(Variant(Bobina().TotalAPrazo), "CURRENCY") != plataforma::Format(Variant(soma), "CURRENCY"))
    return false;
  for (const Linha& l : linhas) {
    const std::string rotulo = Rotulo(l.especie, l.descricao, l.prazo);
    if (!rotulo.empty()) Func_Imprimir_Linha_Total(rotulo, l.prazo, false);
  }
  return true;
}

}  // namespace ModuloIntegrado
