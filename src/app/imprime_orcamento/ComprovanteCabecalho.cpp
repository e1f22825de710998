// The top of the receipt: printer set-up, the store's name, the title line, the reprint
// mark, the customer's block (or the employee, when the customer goes to the footer)
// and the column header of the item table.
#include <string>

#include "app/comum/CamposRecibo.h"
#include "app/imprime_orcamento/Comprovante.h"
#include "config/GlobaisModulo.h"
#include "output/Buscas.h"
#include "output/Endereco.h"
#include "output/FormatacaoNumeros.h"
#include "output/FormatacaoTexto.h"
#include "plataforma/Formato.h"
#include "plataforma/Texto.h"

namespace recibo {
namespace {

using ModuloIntegrado::Func_Normalizar_Texto;
using plataforma::Chr;
using plataforma::Left;
using plataforma::Len;
using plataforma::Space;
using plataforma::Trim;
using plataforma::Variant;

// Builds the store-name line from control characters, optional blanks and the normalised name.
// With the centred-unit layout, a 25-character name gets (65 - 25) / 2 = 20 blanks. The width test
// uses the raw name, but the printed text is the normalised one.
std::string NomeDaLoja(const Comprovante& c) {
  const std::string& nome = ModuloIntegrado::DadosEmpresa().Nome;
  std::string texto = Chr(15) + Chr(14);
  // A name wider than the double-width line gets no blanks rather than failing.
  if (c.nomeCentralizadoUN && Len(nome) < 65) texto += Space((65 - Len(nome)) / 2);
  return texto + Func_Normalizar_Texto(std::string_view(nome)) + Chr(20);
}

// A status of 0 gives the pre-sale label and 1 gives the quote label. Anything else gives the
// order label, as does a missing or non-numeric status. All three labels are 11 characters, so the
// number after them always starts in the same column.
std::string TipoDeDocumento(const Variant& status) {
  if (Presente(status) && plataforma::IsNumeric(status)) {
    const double s = plataforma::CDbl(status);
    if (s == 0) return "Pre-venda: ";
    if (s == 1) return "Orcamento: ";
  }
  return "   Pedido: ";
}

// Date (8) + 2 blanks + time (8) + 89 blanks + label (11) fill 118 columns before the number. The
// number is padded to six digits, so quote 42 prints as 000042.
std::string LinhaDeTitulo(Comprovante& c) {
  motor::Recordset& cab = Aberto(c.cabecalho);
  const Variant dia = Campo(cab, "Dia");
  std::string texto = plataforma::Format(dia, "DD/MM/YY") + "  " + plataforma::Format(dia, "hh:nn:ss") + Space(89);
  texto += TipoDeDocumento(Campo(cab, "StatusPDO"));
  return texto + Chr(14) + plataforma::Format(Campo(cab, "Numero"), "000000") + Chr(20);
}

// The name is cut to 40 characters and the street address is added only when the street field is
// present. Each of district, city and state is added with " - " only when present. The whole text
// is cut to 130 characters before normalising.
std::string LinhaDoCliente(motor::Recordset& cli) {
  std::string texto = Trim(Left(TextoOuVazio(Campo(cli, "Nome")), 40));
  if (Presente(Campo(cli, "Endereco_Logradouro")))
    texto += " / " + Trim(ModuloIntegrado::Func_Get_Endereco_Formatado("", "", "", LeitorDe(cli)));
  for (const char* campo : {"Bairro", "Cidade", "UF"}) {
    const Variant v = Campo(cli, campo);
    if (Presente(v)) texto += " - " + Aparado(v);
  }
  return "Cliente: " + Func_Normalizar_Texto(std::string_view(Left(texto, 130)));
}

// When both CIC and CNPJ are filled, only the CNPJ prints. Each part after the first is joined
// with " / ". The text is cut to 127 so that the three-blank indent brings the line to 130.
std::string LinhaDoContato(motor::Recordset& cli) {
  std::string texto;
  const Variant fone = Campo(cli, "Telefone");
  if (Presente(fone)) texto = "Fone: " + Func_Normalizar_Texto(std::string_view(Aparado(fone)));
  const Variant cic = Campo(cli, "CIC");
  const Variant cnpj = Campo(cli, "CNPJ");
  if (!Aparado(cic).empty() || !Aparado(cnpj).empty()) {
    if (Aparado(cnpj).empty())
      texto += (texto.empty() ? " " : " / ") + std::string("CIC: ") + ModuloIntegrado::Func_Formatar_CIC_CNPJ(cic);
    else
      texto += (texto.empty() ? "" : " / ") + std::string("CNPJ: ") + ModuloIntegrado::Func_Formatar_CIC_CNPJ(cnpj);
  }
  const Variant ie = Campo(cli, "IE");
  if (Presente(ie))
    texto += (texto.empty() ? "  " : " / ") + std::string("IE: ") +
             Func_Normalizar_Texto(std::string_view(Aparado(ie)));
  return "   " + Left(texto, 127);
}

// Uses the delivery (_ENT) fields of the customer row. The district, city and state part is
// normalised once on its own, and again with the address after the cut to 130.
std::string LinhaDeEntrega(motor::Recordset& cli) {
  const std::string endereco = Trim(ModuloIntegrado::Func_Get_Endereco_Formatado(
      TextoOuVazio(Campo(cli, "Endereco_Logradouro_ENT")), TextoOuVazio(Campo(cli, "Endereco_Numero_Ent")),
      TextoOuVazio(Campo(cli, "Endereco_Complemento_Ent")), ModuloIntegrado::CampoDoRegistro()));
  std::string resto;
  for (const char* campo : {"Bairro_ENT", "Cidade_ENT", "UF_ENT"}) {
    const Variant v = Campo(cli, campo);
    if (Presente(v)) resto += " - " + Aparado(v);
  }
  resto = Func_Normalizar_Texto(std::string_view(resto));
  return "Entrega: " + Func_Normalizar_Texto(std::string_view(Left(endereco + resto, 130)));
}

// The two layouts differ only in where code, unit and description sit. When the discount columns
// are hidden, 19 blanks replace "ValUnitBru  Desc(%)" (also 19 characters), so the net and total
// headings stay above their values.
std::string CabecalhoDasColunas(const Comprovante& c) {
  std::string texto = c.nomeCentralizadoUN
                          ? "Quant. UN   Descricao                               Codigo               Localizacao  "
                          : "Quant. Codigo               UN   Descricao                               Localizacao  ";
  texto += c.semDescontoComVolumes ? std::string(19, ' ') : std::string("ValUnitBru  Desc(%)");
  return texto + "  ValUnitLiq  Valor Total";
}

}  // namespace

// Every line goes through the step runner, and lines that read fields are built inside their step,
// so a failing read falls under the runner's policy. The first call prints without a line break.
// The reprint banner is 60 + 11 + 59 = 130 columns. The delivery line prints only when the
// delivery street is present.
void ImprimirCabecalho(Comprovante& c) {
  auto& p = c.passos;
  c.Imprimir(Chr(27) + "C" + Chr(66), false);
  p.Passo([&] { c.impressora.PrintLine(NomeDaLoja(c), true, true); });
  p.Passo([&] { c.impressora.PrintLine(LinhaDeTitulo(c), true, true); });
  c.Imprimir(Tracos());
  if (ModuloIntegrado::Reimpressao()) {
    c.Imprimir(Space(60) + "REIMPRESSAO" + Space(59));
    c.Imprimir("  ");
  }
  if (c.ClienteNoRodape()) {
    p.Passo([&] {
      const std::string nome = TextoOuVazio(Campo(Aberto(ModuloIntegrado::RsFuncionario()), "Nome"));
      c.impressora.PrintLine("Atendido por: " + Func_Normalizar_Texto(std::string_view(nome)), true, true);
    });
  } else {
    p.Passo([&] { c.impressora.PrintLine(LinhaDoCliente(Aberto(ModuloIntegrado::RsCliente())), true, true); });
    p.Passo([&] { c.impressora.PrintLine(LinhaDoContato(Aberto(ModuloIntegrado::RsCliente())), true, true); });
    if (p.Se([&] { return Presente(Campo(Aberto(ModuloIntegrado::RsCliente()), "Endereco_Logradouro_ENT")); }))
      p.Passo([&] { c.impressora.PrintLine(LinhaDeEntrega(Aberto(ModuloIntegrado::RsCliente())), true, true); });
  }
  c.Imprimir(" ");
  c.Imprimir(CabecalhoDasColunas(c));
  c.Imprimir(Tracos());
}

}  // namespace recibo
