/*
 * Prints the store header on the roll printer: the name as a wide-print title, then address,
 * telephone and CNPJ/IE lines as the station's flags allow. In line-saving mode the address parts
 * are joined with " - " and rewrapped to the roll width. Otherwise each part takes its own centred
 * line, and a rule of "=" closes the header.
 */
#include "output/CabecalhoBobina.h"

#include <string>
#include <vector>

#include "config/GlobaisModulo.h"
#include "config/configINI.h"
#include "output/EstadoBobina.h"
#include "output/FormatacaoNumeros.h"
#include "output/FormatacaoTexto.h"
#include "output/MPrinter.h"
#include "output/QuebraLinhas.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {

using plataforma::Trim;

void Func_Fonte_Destacada(bool ligar) {
  const EstadoBobina& b = Bobina();
  ImpressoraBobina().PrintLine(ligar ? b.StringFonteDestacar : b.StringFonteNormal, false, true);
}

void ImprimirTituloBobina(const std::string& titulo) {
  Func_Fonte_Destacada(true);
  // Centred in the wide width because wide-print characters take more room than normal ones.
  ImprimirBobina(Func_Centralizar_Texto(titulo, LarguraDestacada()));
  Func_Fonte_Destacada(false);
}

void ImprimirEEspacar(const std::string& texto) {
  ImprimirBobina(texto);
  if (!ConfiguracaoEstacao().BOBINAS_EconomiaDeLinhas) ImprimirBobina("");
}

namespace {

void ImprimirCentralizado(const std::string& texto) {
  ImprimirBobina(Func_Centralizar_Texto(texto, Bobina().LarguraBobina));
}

// Blank items are skipped so that no empty " - " pair appears: "Rua A", "", "X", "SP" gives "Rua A
// - X - SP".
void Juntar(std::string& texto, const std::string& item) {
  if (Trim(item).empty()) return;
  if (!texto.empty()) texto += " - ";
  texto += Trim(item);
}

}  // namespace

void Func_Imprimir_Cabecalho_Bobina() {
  const tpDadosEmpresa& e = DadosEmpresa();
  const configINI& ini = ConfiguracaoEstacao();
  const int16_t largura = Bobina().LarguraBobina;

  ImprimirTituloBobina(e.Nome);
  // A reduced header stops after the name, which also skips the CNPJ/IE line and the closing rule.
  if (Bobina().CabecalhoReduzido) return;

  if (ini.BOBINAS_EconomiaDeLinhas) {
    std::string texto;
    if (ini.BOBINAS_Cab_Endereco) {
      Juntar(texto, e.Endereco);
      Juntar(texto, e.Bairro);
      Juntar(texto, e.Cidade);
      Juntar(texto, e.UF);
    }
    if (ini.BOBINAS_Cab_Fone) Juntar(texto, e.Telefone);
    // The text is broken at the "-" separators to fit the roll width. Each piece is trimmed of the
    // blanks around the separator before it is centred.
    for (const std::string& pedaco : Func_Quebrar_Linhas_Separador(texto, largura, "-"))
      ImprimirCentralizado(Trim(pedaco));
  } else {
    if (ini.BOBINAS_Cab_Endereco) {
      if (!plataforma::EmBranco(e.Endereco)) ImprimirCentralizado(e.Endereco);
      if (!plataforma::EmBranco(e.Bairro)) ImprimirCentralizado(e.Bairro);
      if (!plataforma::EmBranco(e.Cidade))
        ImprimirCentralizado(e.Cidade + (plataforma::EmBranco(e.UF) ? "" : " - " + e.UF));
    }
    if (ini.BOBINAS_Cab_Fone && !plataforma::EmBranco(e.Telefone)) ImprimirCentralizado(e.Telefone);
  }

  const bool temCnpj = !plataforma::EmBranco(e.CNPJ);
  const bool temIe = !plataforma::EmBranco(e.IE);
  if (ini.BOBINAS_Cab_CNPJIE && (temCnpj || temIe)) {
    // The blank stays between the two parts even when the first is missing.
    ImprimirCentralizado((temCnpj ? "CNPJ: " + Func_Formatar_CIC_CNPJ(plataforma::Variant(e.CNPJ)) : "") + " " +
                         (temIe ? "IE: " + e.IE : ""));
  }
  if (!ini.BOBINAS_EconomiaDeLinhas) ImprimirRegua('=');
}

}  // namespace ModuloIntegrado
