// The debt confession: the purchase, its open instalments and the customer's
// declaration that closes it.
#include <string>

#include "config/GlobaisModulo.h"
#include "config/configBASE.h"
#include "config/configINI.h"
#include "db/motor/Database.h"
#include "output/Buscas.h"
#include "output/CabecalhoBobina.h"
#include "output/ClienteBobina.h"
#include "output/DocumentosBobina.h"
#include "output/EstadoBobina.h"
#include "output/FormatacaoTexto.h"
#include "output/QuebraLinhas.h"
#include "output/TotaisBobina.h"
#include "plataforma/Erro.h"
#include "plataforma/Formato.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

using plataforma::Format;
using plataforma::Variant;

// Null counts as zero where the documents compare or add money.
plataforma::Moeda MoedaDe(const Variant& v) { return v.IsNull() || v.IsEmpty() ? plataforma::Moeda() : plataforma::CCur(v); }

void ImprimirCortado(const std::string& texto) { ImprimirBobina(Func_Cortar_Texto(texto, Bobina().LarguraBobina)); }

// Prints the open instalments of the record set under the instalment header, numbering only the
// ones it prints. It first goes back to the first row, so the cursor position the caller left does
// not matter.
void ImprimirParcelasAbertas(motor::Recordset& rs) {
  const EstadoBobina& b = Bobina();
  ImprimirBobina(b.CabecalhoParcelas);
  // A sale without instalments prints the header alone, as one whose instalments are
  // all paid: there is no first row to go back to.
  if (!rs.Eof()) rs.MoveFirst();
  int contador = 0;
  while (!rs.Eof()) {
    // An instalment without a paid value is open: it has not been paid at all.
    if (MoedaDe(rs.Fields("VALOR_TOTAL").Value()) != MoedaDe(rs.Fields("VALOR_PAGO").Value())) {
      // The count runs over printed rows only. If the first instalment is paid and the second is
      // open, the second prints as 1.
      ++contador;
      const Variant status = rs.Fields("Status").Value();
      // A Status that is neither null nor zero marks the down payment, which prints "ENTRADA"
      // instead of a due date.
      const bool entrada = !status.IsNull() && plataforma::CLng(status) != 0;
      const std::string vencimento = entrada ? "ENTRADA" : Format(rs.Fields("Vencimento").Value(), "DD/MM/YYYY");
      ImprimirCortado(Func_Alinhar_Esquerda(vencimento, b.ColunasParcelas[0]) +
                      Func_Alinhar_Esquerda(std::to_string(contador), b.ColunasParcelas[1]) +
                      Func_Alinhar_Esquerda(TextoDe(rs.Fields("DUPLICATA").Value()), b.ColunasParcelas[2]) +
                      Func_Alinhar_Direita(Format(rs.Fields("VALOR_TOTAL").Value(), "STANDARD"), b.ColunasParcelas[3]));
    }
    rs.MoveNext();
  }
}

}  // namespace

void Func_Imprimir_Confissao_Divida(plataforma::Moeda totalCompra) {
  auto& base = BasePrincipal();
  // Fails with ObjetoNaoDefinido before anything is printed when no main database is open.
  if (!base) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  Func_Imprimir_Cabecalho_Bobina();
  ImprimirTituloBobina("CONFISSAO DE DIVIDA");
  ImprimirRegua('=');
  // In the code variant the customer block adds no rule of its own. The only separators are the
  // "=" rule above and the "-" rules below.
  Func_Imprimir_Cliente_Bobina(true, false);
  if (!ConfiguracaoEstacao().BOBINAS_EconomiaDeLinhas) ImprimirRegua('-');
  ImprimirCortado("EMITIDO EM " + Format(Variant(plataforma::Now()), "DD/MM/YYYY HH:NN:SS"));
  ImprimirRegua('-');

  auto rs = base->OpenRecordset("SELECT * FROM TABELA_CADERNO WHERE LINK = " + std::to_string(LinkOrcamento()) +
                                    " ORDER BY VENCIMENTO",
                                motor::TipoRecordset::Dynaset);
  // An empty result skips the purchase summary, but the instalment list below still prints its
  // header.
  if (!rs->Eof()) {
    // Reaching the last row before RecordCount is read lets the count cover the whole result.
    // MoveFirst then returns to the earliest due date, whose Dia and NUM_NF are shown.
    rs->MoveLast();
    rs->MoveFirst();
    ImprimirCortado("DATA COMPRA : " + Format(rs->Fields("Dia").Value(), "DD/MM/YYYY"));
    ImprimirCortado("NOTA FISCAL : " + TextoDe(rs->Fields("NUM_NF").Value()) + "   PRESTACOES: " +
                    Format(Variant(static_cast<int>(rs->RecordCount())), "00"));
    ImprimirCortado("TOTAL COMPRA: " + Format(Variant(totalCompra), "STANDARD"));
    ImprimirRegua('-');
  }
  // Open instalments are listed only when the base settings enable Crediario. Either way, the
  // record set is closed before the declaration prints.
  if (ConfiguracaoBase().Crediario) {
    ImprimirParcelasAbertas(*rs);
    ImprimirRegua('-');
  }
  FecharRegistros(rs);
  Func_Imprimir_Declaracao_Debito();
}

// Prints the wrapped declaration, then the store's city with today's date, a blank line, a
// 30-character signature line and the customer's name under it, and then the footer. RsCliente
// must be open on the customer's row.
void Func_Imprimir_Declaracao_Debito() {
  const int16_t largura = Bobina().LarguraBobina;
  for (const std::string& pedaco : Func_Quebrar_Linhas(
           "DECLARO PARA OS DEVIDOS FINS QUE EFETUEI A COMPRA E AUTORIZO O DEBITO EM MINHA CONTA JUNTO AO "
           "ESTABELECIMENTO CREDOR.",
           largura))
    ImprimirCortado(plataforma::Trim(pedaco));
  ImprimirBobina(Func_Centralizar_Texto(DadosEmpresa().Cidade + ", " + Format(Variant(plataforma::Date()), "DD/MM/YYYY"),
                                        largura));
  ImprimirBobina("");
  ImprimirBobina(Func_Centralizar_Texto(std::string(30, '_'), largura));
  auto& cliente = RsCliente();
  if (!cliente) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  ImprimirBobina(Func_Centralizar_Texto(TextoDe(cliente->Fields("Nome").Value()), largura));
  Func_Imprimir_Rodape_Bobina();
}

}  // namespace ModuloIntegrado
