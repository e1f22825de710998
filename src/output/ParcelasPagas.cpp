// The paid instalments of ListaDuplicatas, a section of the caller's document.
#include <string>

#include "config/GlobaisModulo.h"
#include "config/configINI.h"
#include "db/motor/Database.h"
#include "output/Buscas.h"
#include "output/CabecalhoBobina.h"
#include "output/ColunasBobina.h"
#include "output/DocumentosBobina.h"
#include "output/EstadoBobina.h"
#include "output/FormatacaoTexto.h"
#include "plataforma/Erro.h"
#include "plataforma/Formato.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

using plataforma::Variant;

// The list rebuilt from its numbers, so that nothing but whole numbers and commas
// reaches the query: a blank item or any other text is error 13.
std::string ListaSegura(const std::string& lista) {
  // Example: " 12, 7 ,0034" comes back as "12, 7, 34". An empty list, a trailing comma or an item
  // of more than 10 digits raises error 13.
  std::string segura;
  size_t inicio = 0;
  for (;;) {
    const size_t virgula = lista.find(',', inicio);
    const std::string item =
        plataforma::Trim(lista.substr(inicio, virgula == std::string::npos ? std::string::npos : virgula - inicio));
    if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos || item.size() > 10)
      plataforma::Lancar(plataforma::erro::TiposIncompativeis);
    segura += (segura.empty() ? "" : ", ") + std::to_string(plataforma::CLng(Variant(item)));
    if (virgula == std::string::npos) return segura;
    inicio = virgula + 1;
  }
}

// A Null or Empty amount counts as zero, so sums and comparisons never see Null.
plataforma::Moeda MoedaDe(const Variant& v) { return v.IsNull() || v.IsEmpty() ? plataforma::Moeda() : plataforma::CCur(v); }
std::string Padrao(plataforma::Moeda m) { return plataforma::Format(Variant(m), "STANDARD"); }

}  // namespace

// The query runs only when the list is valid, and the list is validated before the title prints,
// so a bad list prints nothing of the section.
void Func_Imprimir_Parcelas_Pagas() {
  auto& base = BasePrincipal();
  if (!base) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  const std::string lista = ListaSegura(Bobina().ListaDuplicatas);
  ImprimirTituloBobina("PARCELAS PAGAS");
  if (!ConfiguracaoEstacao().BOBINAS_EconomiaDeLinhas) ImprimirBobina("");
  // The columns must be set before the header and the widths in c are read from Bobina.
  Func_Definir_Colunas_Parcelas_Pagas();
  const EstadoBobina& b = Bobina();
  ImprimirBobina(b.CabecalhoParcelasPagas);
  auto rs = base->OpenRecordset("SELECT * FROM TABELA_CADERNO WHERE DUPLICATA IN (" + lista + ") ORDER BY VENCIMENTO",
                                motor::TipoRecordset::Dynaset);
  const auto& c = b.ColunasParcelasPagas;
  while (!rs->Eof()) {
    const plataforma::Moeda pago = MoedaDe(rs->Fields("VALOR_PAGO").Value());
    const plataforma::Moeda adicional = MoedaDe(rs->Fields("VALOR_ADICIONAL").Value());
    std::string linha = Func_Alinhar_Esquerda(TextoDe(rs->Fields("DUPLICATA").Value()), c[0]);
    // The paid and additional columns print only when there is an additional amount; otherwise
    // blanks of the same width keep the total column aligned.
    if (adicional != plataforma::Moeda())
      linha += Func_Alinhar_Direita(Padrao(pago), c[1]) + Func_Alinhar_Direita(Padrao(adicional), c[2]);
    else
      linha += plataforma::Space(c[1] + c[2]);
    // The total column is the paid amount plus the additional one, whether or not the parts were
    // printed.
    linha += Func_Alinhar_Direita(Padrao(adicional + pago), c[3]);
    // Cut to the roll's width, so too-wide columns lose their right end rather than wrap.
    ImprimirBobina(Func_Cortar_Texto(linha, b.LarguraBobina));
    rs->MoveNext();
  }
  FecharRegistros(rs);
}

}  // namespace ModuloIntegrado
