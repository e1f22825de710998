// The end of the receipt: the employee or the customer's block, the totals with the
// payment form, the carrier and volumes boxes, the quote's comment, the store's
// standing message and the closing control codes.
#include <fstream>
#include <iterator>
#include <string>

#include "app/comum/CamposRecibo.h"
#include "app/imprime_orcamento/Comprovante.h"
#include "app/imprime_orcamento/MensagemPdo.h"
#include "config/Arquivos.h"
#include "config/GlobaisModulo.h"
#include "config/configBASE.h"
#include "db/motor/Database.h"
#include "output/Buscas.h"
#include "output/Endereco.h"
#include "output/FormatacaoNumeros.h"
#include "output/FormatacaoTexto.h"
#include "output/MPrinter.h"
#include "output/QuebraLinhas.h"
#include "output/TotalDocumento.h"
#include "plataforma/Formato.h"
#include "plataforma/Globais.h"
#include "plataforma/Texto.h"

namespace recibo {
namespace {

using ModuloIntegrado::Func_Normalizar_Texto;
using ModuloIntegrado::RsCliente;
using plataforma::Moeda;
using plataforma::Trim;
using plataforma::Variant;

// Money picture for every printed amount: grouped thousands, always two decimals.
constexpr const char* kMoeda = "###,###,##0.00";

std::string Normalizado(const std::string& s) { return Func_Normalizar_Texto(std::string_view(s)); }

// A label and its amount right-aligned in 13, the whole right-aligned in `largura`.
std::string CampoTotal(const char* rotulo, Moeda valor, long largura) {
  // Example: "FRETE:" with 12.5 becomes "FRETE:" plus "12.50" padded to 13, 19 characters, then
  // padded to `largura`; anything wider raises error 5 in AlinharDireita.
  return AlinharDireita(rotulo + AlinharDireita(plataforma::Format(Variant(valor), kMoeda), 13), largura);
}

// The trimmed name of the quote's carrier; "" without one or when it is not found.
std::string NomeTransportadora(Comprovante& c) {
  const Variant chave = Campo(Aberto(c.cabecalho), "TRANSPORTADORA");
  if (!Presente(chave) || Aparado(chave).empty()) return {};
  // The record set is closed on both the found and the not-found paths before the name is
  // returned.
  auto rs = ModuloIntegrado::AbrirTabelaIndexada("TABELA_TRANS", "ID_TRANS", true);
  rs->Seek("=", {chave});
  std::string nome = rs->NoMatch() ? std::string() : Aparado(Campo(*rs, "Nome"));
  rs->Close();
  return nome;
}

// Places values on the shared line `c_.linha` and prints it with ImprimirLinha; each data read
// runs as a step of `p_`, so its failure goes through the procedure's step policy.
class ImpressaoTotais {
 public:
  explicit ImpressaoTotais(Comprovante& c) : c_(c), p_(c.passos) {}

  void Executar() {
    // Formatting and reading back leaves the subtotal at the two printed decimals, so the total
    // and the comparison in Totais use printed amounts.
    p_.Passo([&] { subtotal_ = plataforma::CCur(Variant(plataforma::Format(Variant(c_.somaItens), kMoeda))); });
    c_.Imprimir(Tracos());
    c_.linha.Limpar();
    // The customer block ends on a cleared line; the attendant's name instead stays on the line
    // and shares it with the first total.
    if (c_.ClienteNoRodape()) ClienteNoRodape();
    else
      p_.Passo([&] {
        c_.linha.Colocar(1, "Atendido por: " +
                                Normalizado(TextoOuVazio(Campo(Aberto(ModuloIntegrado::RsFuncionario()), "Nome"))));
      });
    Totais();
    // The dashes are printed below the totals, or, with volumes, above and below the carrier box
    // and again under the volumes header.
    c_.linha.Preencher(U'-');
    if (c_.semDescontoComVolumes) Volumes();
    c_.ImprimirLinha();
    Comentario();
    Mensagem();
    p_.Passo([&] { c_.impressora.UltimaLinha(); });
    // Form feed, then a printer escape sequence.
    c_.Imprimir(plataforma::Chr(12) + plataforma::Chr(27) + "C" + plataforma::Chr(66), false);
  }

 private:
  Variant DoCliente(const char* campo) { return Campo(Aberto(RsCliente()), campo); }

  void ProximaLinha() {
    c_.ImprimirLinha();
    c_.linha.Limpar();
  }

  void ClienteNoRodape() {
    p_.Passo([&] { c_.linha.Colocar(1, "Cliente: " + Normalizado(plataforma::Left(Aparado(DoCliente("Nome")), 130))); });
    // The documents line appears only with the option on and a CIC, CNPJ or IE present; the test
    // itself runs through the step executor.
    if (c_.clienteRodapeDocumentos &&
        p_.Se([&] { return Presente(DoCliente("CIC")) || Presente(DoCliente("CNPJ")) || Presente(DoCliente("IE")); })) {
      ProximaLinha();
      p_.Passo([&] { c_.linha.Colocar(5, Normalizado(Trim(Documentos()))); });
    }
    ProximaLinha();
    p_.Passo([&] {
      // Without a street the line stays blank but is still printed.
      if (!Aparado(DoCliente("Endereco_Logradouro")).empty())
        c_.linha.Colocar(10, Normalizado(Trim(ModuloIntegrado::Func_Get_Endereco_Formatado(
                                 "", "", "", LeitorDe(Aberto(RsCliente()))))));
    });
    ProximaLinha();
    p_.Passo([&] {
      std::string texto;
      // Filled parts are joined by " - ": no Bairro, a city and a UF give "Cidade - UF".
      for (const char* campo : {"Bairro", "Cidade", "UF", "CEP"}) {
        const std::string v = Aparado(DoCliente(campo));
        if (!v.empty()) texto += (texto.empty() ? "" : " - ") + v;
      }
      c_.linha.Colocar(10, Normalizado(texto));
    });
    ProximaLinha();
    if (c_.clienteRodapeContato) {
      p_.Passo([&] {
        const std::string contato = Aparado(DoCliente("Contato"));
        const std::string fone = Aparado(DoCliente("Telefone"));
        std::string texto;
        if (!contato.empty()) texto = "Contato: " + Normalizado(contato);
        if (!fone.empty()) texto += (texto.empty() ? "Fone: " : " - ") + Normalizado(fone);
        // Without a contact "Fone:" starts at column 4; the carrier name placed later at column 71
        // overwrites anything past column 70.
        c_.linha.Colocar(contato.empty() ? 4 : 1, texto);
      });
      p_.Passo([&] {
        const std::string nome = NomeTransportadora(c_);
        if (!nome.empty()) c_.linha.Colocar(71, "  Transp: " + Normalizado(nome));
      });
      ProximaLinha();
    }
  }

  // CNPJ wins over CIC; the labelled number is upper-cased, and IE follows after a blank that the
  // caller's Trim drops when IE stands alone.
  std::string Documentos() {
    const Variant cic = DoCliente("CIC");
    const Variant cnpj = DoCliente("CNPJ");
    const Variant ie = DoCliente("IE");
    std::string texto;
    if (!Aparado(cic).empty() || !Aparado(cnpj).empty()) {
      texto = Aparado(cnpj).empty() ? "CIC: " + ModuloIntegrado::Func_Formatar_CIC_CNPJ(cic)
                                    : "CNPJ: " + ModuloIntegrado::Func_Formatar_CIC_CNPJ(cnpj);
      texto = plataforma::UCase(texto);
    }
    if (!Aparado(ie).empty()) texto += " IE: " + Aparado(ie);
    return texto;
  }

  void Totais() {
    // Freight is always added into the total, but its line shows only when the store uses freight.
    const bool usaFrete = plataforma::Globais::Obter<ModuloIntegrado::configBASE>().UsaFrete;
    p_.Passo([&] { frete_ = plataforma::CCur(Campo(Aberto(c_.cabecalho), "FRETE")); });
    if (c_.comFormaPgto)
      p_.Passo([&] {
        const double juros = plataforma::CDbl(Campo(Aberto(ModuloIntegrado::RsFormaPgto()), "Juros"));
        acrescimo_ = ModuloIntegrado::Func_Acrescimo_Forma(subtotal_, frete_, juros);
      });
    p_.Passo([&] { total_ = subtotal_ + acrescimo_ + frete_; });
    // Example: subtotal 100.00, freight 10.00, no payment form: total 110.00, so SUBTOTAL, FRETE
    // when shown, and "A VISTA   TOTAL:" print on separate lines.
    const bool comSubtotal = total_ != subtotal_;
    const bool comFrete = frete_ > Moeda() && usaFrete;
    if (!c_.comFormaPgto) {
      if (comSubtotal) {
        ColocarTotal(100, "SUBTOTAL:", subtotal_, 31);
        ProximaLinha();
      }
      if (comFrete) {
        ColocarTotal(100, "FRETE:", frete_, 31);
        ProximaLinha();
      }
      ColocarTotal(100, "A VISTA   TOTAL:", total_, 31);
      c_.ImprimirLinha();
      return;
    }
    // With a payment form the subtotal ends its line; the form's description starts the next,
    // which also takes the freight, or else the surcharge at column 75 and the TOTAL, each ending
    // by column 130.
    if (comSubtotal) ColocarTotal(100, "SUBTOTAL:", subtotal_, 31);
    ProximaLinha();
    p_.Passo([&] {
      c_.linha.Colocar(1, "Forma de Pagamento: " +
                              Normalizado(TextoOuVazio(Campo(Aberto(ModuloIntegrado::RsFormaPgto()), "Descricao"))));
    });
    if (comFrete) {
      ColocarTotal(100, "FRETE:", frete_, 31);
      ProximaLinha();
    }
    if (acrescimo_ > Moeda()) ColocarTotal(75, "ACRESCIMO:", acrescimo_, 25);
    ColocarTotal(100, "TOTAL:", total_, 31);
    c_.ImprimirLinha();
  }

  // The amount is formatted inside the step that places it: an amount too wide for its
  // field fails that step, under the procedure's error policy.
  void ColocarTotal(long coluna, const char* rotulo, const Moeda& valor, long largura) {
    p_.Passo([&] { c_.linha.Colocar(coluna, CampoTotal(rotulo, valor, largura)); });
  }

  void Volumes() {
    c_.ImprimirLinha();
    p_.Passo([&] {
      const std::string nome = NomeTransportadora(c_);
      // The padding puts the closing "|" at the same column for any name up to 73 characters.
      c_.impressora.PrintLine("| Frete por conta do destinatario [ ] | Transportadora: " + nome +
                                  plataforma::Space(73 - plataforma::Len(nome)) + "|",
                              true, true);
    });
    c_.ImprimirLinha();
    c_.Imprimir(
        "| VOLUMES |Quant     |Especie          |Peso Brt          |Peso Liq                        "
        "                                      |");
  }

  void Comentario() {
    std::string comentario;
    p_.Passo([&] { comentario = TextoOuVazio(Campo(Aberto(c_.cabecalho), "DadosAdicionais")); });
    // A blank comment prints nothing, not even its label.
    if (Trim(comentario).empty()) return;
    c_.Imprimir("Comentario:");
    ImprimirPedacos(comentario);
  }

  void Mensagem() {
    // With no message file not even the blank line is printed.
    if (!ModuloIntegrado::Func_Arquivo_Existe("MENSAGEMPDO.TXT")) return;
    c_.Imprimir(" ", true, false);
    std::string texto;
    p_.Passo([&] { texto = Normalizado(Trim(LerMensagemPdo("MENSAGEMPDO.TXT"))); });
    ImprimirPedacos(texto);
  }

  void ImprimirPedacos(const std::string& texto) {
    std::vector<std::string> pedacos;
    p_.Passo([&] { pedacos = ModuloIntegrado::Func_Quebrar_Linhas(texto, 130); });
    // Each piece is trimmed and cut again to 130, the line width.
    for (const std::string& pedaco : pedacos) c_.Imprimir(ModuloIntegrado::Func_Cortar_Texto(Trim(pedaco), 130));
  }

  Comprovante& c_;
  ExecutorPassos& p_;
  Moeda subtotal_, frete_, acrescimo_, total_;
};

}  // namespace

void ImprimirTotais(Comprovante& c) { ImpressaoTotais(c).Executar(); }

}  // namespace recibo
