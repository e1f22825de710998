/*
 * Prints the customer block of a roll document from the current row of RsCliente, read through
 * Campo and Cliente. These fail with ObjetoNaoDefinido while no record set is open. Labelled lines
 * are indented by kRecuo so their values line up after "CLIENTE: " and "ENTREGA: ", and text lines
 * are cut to the roll width. In line-saving mode the parts of the own and delivery addresses are
 * joined and rewrapped; otherwise each part has its own labelled line.
 */
#include "output/ClienteBobina.h"

#include <string>

#include "config/configINI.h"
#include "db/motor/recordset/Recordset.h"
#include "output/Buscas.h"
#include "output/Endereco.h"
#include "output/EstadoBobina.h"
#include "output/FormatacaoNumeros.h"
#include "output/FormatacaoTexto.h"
#include "output/QuebraLinhas.h"
#include "plataforma/Erro.h"
#include "plataforma/Formato.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

using plataforma::Trim;
using plataforma::Variant;

const std::string kRecuo(9, ' ');  // the width of "CLIENTE: "

motor::Recordset& Cliente() {
  auto& rs = RsCliente();
  if (!rs) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  return *rs;
}

Variant Campo(const char* nome) { return Cliente().Fields(nome).Value(); }

void Juntar(std::string& texto, const std::string& item) {
  if (Trim(item).empty()) return;
  if (!texto.empty()) texto += " - ";
  texto += Trim(item);
}

void ImprimirCortado(const std::string& texto) { ImprimirBobina(Func_Cortar_Texto(texto, Bobina().LarguraBobina)); }

// "CNPJ x" when the customer has a CNPJ, else "CIC x"; the separator goes after the label.
std::string Documento(const std::string& separador) {
  const Variant cnpj = Campo("CNPJ");
  // A present CNPJ wins. Otherwise the CIC field is formatted even when it is empty, which is why
  // both callers check TemDocumento first.
  if (Presente(cnpj)) return "CNPJ" + separador + Func_Formatar_CIC_CNPJ(cnpj);
  return "CIC" + separador + Func_Formatar_CIC_CNPJ(Campo("CIC"));
}

bool TemDocumento() { return Presente(Campo("CNPJ")) || Presente(Campo("CIC")); }

std::string CidadeUf(const Variant& cidade, const Variant& uf) {
  // UF is added only when present: "Campinas" and "SP" give "Campinas - SP", and without UF the
  // result is just "Campinas".
  return TextoDe(cidade) + (Presente(uf) ? " - " + TextoDe(uf) : "");
}

void ImprimirEnderecoProprio(const configINI& ini, int16_t largura) {
  // The own address is built only when the station shows it and a street is present. Otherwise it
  // stays empty, and Juntar skips it.
  const std::string endereco =
      ini.BOBINAS_Cli_Endereco && Presente(Campo("Endereco_Logradouro"))
          ? Trim(Func_Get_Endereco_Formatado("", "", "", &Cliente()))
          : std::string();
  if (ini.BOBINAS_EconomiaDeLinhas) {
    std::string texto;
    Juntar(texto, endereco);
    if (ini.BOBINAS_Cli_Bairro) Juntar(texto, TextoDe(Campo("Bairro")));
    if (ini.BOBINAS_Cli_CidadeUF) {
      Juntar(texto, TextoDe(Campo("Cidade")));
      Juntar(texto, TextoDe(Campo("UF")));
    }
    // Pieces are wrapped to largura − 9 so each fits after the nine-space indent. At width 40 that
    // leaves 31 characters.
    for (const std::string& pedaco : Func_Quebrar_Linhas_Separador(texto, largura - 9, "-"))
      ImprimirBobina(kRecuo + Func_Cortar_Texto(Trim(pedaco), largura - 9));
  } else {
    if (!endereco.empty()) ImprimirCortado(kRecuo + endereco);
    if (ini.BOBINAS_Cli_Bairro && Presente(Campo("Bairro"))) ImprimirCortado(kRecuo + "BAIRRO " + TextoDe(Campo("Bairro")));
    if (ini.BOBINAS_Cli_CidadeUF && Presente(Campo("Cidade")))
      ImprimirCortado(kRecuo + CidadeUf(Campo("Cidade"), Campo("UF")));
  }
  // The telephone and document lines print in both modes, after the address lines.
  if (ini.BOBINAS_Cli_Fone && Presente(Campo("Telefone"))) ImprimirCortado(kRecuo + "FONE " + TextoDe(Campo("Telefone")));
  if (ini.BOBINAS_Cli_CICCNPJ && TemDocumento()) ImprimirCortado(kRecuo + Documento(" "));
}

void ImprimirEntrega(const configINI& ini, int16_t largura) {
  // The delivery block needs both its station flag and a delivery street. It has its own _Entrega
  // flags for bairro and city.
  if (!ini.BOBINAS_Cli_Endereco_Entrega || !Presente(Campo("Endereco_Logradouro_ENT"))) return;
  const std::string endereco = Trim(Func_Get_Endereco_Formatado(
      TextoDe(Campo("Endereco_Logradouro_ENT")), TextoDe(Campo("Endereco_Numero_Ent")),
      TextoDe(Campo("Endereco_Complemento_Ent")), static_cast<motor::Recordset*>(nullptr)));
  const Variant bairro = Campo("Bairro_ENT"), cidade = Campo("Cidade_ENT"), uf = Campo("UF_ENT");
  if (ini.BOBINAS_EconomiaDeLinhas) {
    std::string texto = endereco;
    if (ini.BOBINAS_Cli_Bairro_Entrega) Juntar(texto, TextoDe(bairro));
    if (ini.BOBINAS_Cli_CidadeUF_Entrega) {
      Juntar(texto, TextoDe(cidade));
      Juntar(texto, TextoDe(uf));
    }
    bool primeiro = true;
    for (const std::string& pedaco : Func_Quebrar_Linhas_Separador(texto, largura - 9, "-")) {
      // "ENTREGA: " is nine characters long, like kRecuo. The first piece carries the label and
      // the later pieces line up under it.
      ImprimirBobina((primeiro ? "ENTREGA: " : kRecuo) + Func_Cortar_Texto(Trim(pedaco), largura - 9));
      primeiro = false;
    }
  } else {
    ImprimirCortado("ENTREGA: " + endereco);
    if (ini.BOBINAS_Cli_Bairro_Entrega && Presente(bairro)) ImprimirCortado(kRecuo + "BAIRRO " + TextoDe(bairro));
    if (ini.BOBINAS_Cli_CidadeUF_Entrega && Presente(cidade)) ImprimirCortado(kRecuo + CidadeUf(cidade, uf));
  }
}

}  // namespace

void Func_Imprimir_Cliente_Bobina(bool comCodigo, bool regraAntes) {
  const configINI& ini = ConfiguracaoEstacao();
  const int16_t largura = Bobina().LarguraBobina;
  const std::string nome = TextoDe(Campo("Nome"));
  // The walk-in customer prints nothing, not even the rules.
  if (plataforma::UCase(nome) == "CONSUMIDOR FINAL") return;

  if (regraAntes) ImprimirRegua('=');
  ImprimirCortado("CLIENTE: " + nome);
  if (comCodigo) {
    std::string linha = "CODIGO: " + plataforma::Format(Campo("Codigo"), "000000");
    if (ini.BOBINAS_Cli_CICCNPJ && TemDocumento()) linha += " " + Documento(": ");
    ImprimirCortado(linha);
    // Returning here skips the address, the delivery lines and the closing rule. With regraAntes
    // false, the code variant therefore prints no rule at all.
    return;
  }
  // A reduced header also drops the address and delivery lines, keeping only the name and the
  // rule.
  if (!Bobina().CabecalhoReduzido) {
    ImprimirEnderecoProprio(ini, largura);
    ImprimirEntrega(ini, largura);
  }
  if (!regraAntes) ImprimirRegua('=');
}

}  // namespace ModuloIntegrado
