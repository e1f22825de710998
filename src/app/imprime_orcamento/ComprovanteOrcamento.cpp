// The frame of the print procedure: the quote's header and items, the printer, the
// customer, employee, payment form and category, then the sections of the receipt.
#include "app/imprime_orcamento/ComprovanteOrcamento.h"

#include <initializer_list>
#include <iostream>
#include <string>

#include "app/comum/AvisosImpressora.h"
#include "app/comum/CamposRecibo.h"
#include "app/imprime_orcamento/Comprovante.h"
#include "config/GlobaisModulo.h"
#include "config/Senhas.h"
#include "config/VariantesLoja.h"
#include "config/configINI.h"
#include "db/motor/Database.h"
#include "output/BasePDO.h"
#include "output/Buscas.h"
#include "output/FormatacaoTexto.h"
#include "output/MPrinter.h"
#include "plataforma/Globais.h"
#include "plataforma/Interface.h"
#include "plataforma/Texto.h"

namespace recibo {

using ModuloIntegrado::FecharRegistros;
using ModuloIntegrado::LojaNaVariante;
using ModuloIntegrado::Variante;
using plataforma::Icone;

namespace {
// Program name passed to each printer notice.
constexpr const char* kPrograma = "imprime-orcamento";
}  // namespace

std::string PrefixoBasePDO() { return ModuloIntegrado::Func_Prefixo_Base_PDO(); }

// Each printed line is one step, so a failing print falls under the runner's policy like any other
// step.
void Comprovante::Imprimir(const std::string& texto, bool novaLinha, bool textoOriginal) {
  passos.Passo([&] { impressora.PrintLine(texto, novaLinha, textoOriginal); });
}

void Comprovante::ImprimirLinha() {
  passos.Passo([&] { impressora.PrintLine(linha.Texto(), true, true); });
}

// Same as ImprimirLinha, but the text is normalised before it is printed.
void Comprovante::ImprimirLinhaNormalizada() {
  passos.Passo([&] { impressora.PrintLine(ModuloIntegrado::Func_Normalizar_Texto(linha.Texto()), true, true); });
}

std::string Tracos() { return std::string(LinhaImpressao::kColunas, '-'); }

namespace {

motor::Database& Base() { return *ModuloIntegrado::BasePrincipal(); }

// Read-only dynaset over the main database, used for both the header and the item queries.
std::unique_ptr<motor::Recordset> AbrirConsulta(const std::string& sql) {
  return Base().OpenRecordset(sql, motor::TipoRecordset::Dynaset, motor::opcao::SomenteLeitura);
}

// Ends the procedure on missing data: the message, and the job opened on the printer is
// dropped so that nothing of the quote reaches the paper.
ResultadoImpressao FaltaDado(Comprovante& c, const char* mensagem,
                             std::initializer_list<std::unique_ptr<motor::Recordset>*> fechar) {
  // Each listed recordset is closed, and the list grows with each lookup already made. The result
  // is always NaoImpresso.
  plataforma::MsgBox(mensagem, Icone::Critico);
  c.impressora.AbandonarTrabalho();
  for (auto* rs : fechar) FecharRegistros(*rs);
  return ResultadoImpressao::NaoImpresso;
}

// Reads a numeric key from the header row through the step runner, with 0 passed as the fallback
// value.
int32_t Chave(Comprovante& c, const char* campo) {
  return c.passos.Valor<int32_t>(0, [&] { return plataforma::CLng(Campo(Aberto(c.cabecalho), campo)); });
}

// The header and items are checked before the printer is opened, so a missing quote never starts a
// print job. Lookups made after opening go through FaltaDado, which drops the job. The layout
// variants must be set before the sections run.
ResultadoImpressao Imprimir(Comprovante& c) {
  using namespace ModuloIntegrado;
  c.nomeCentralizadoUN = LojaNaVariante(Variante::NomeCentralizadoUN);

  const std::string link = std::to_string(LinkOrcamento());
  const std::string prefixo = PrefixoBasePDO();
  // The link is a number turned into text, so it goes into the statement without quotes.
  c.passos.Passo([&] { c.cabecalho = AbrirConsulta("SELECT * FROM " + prefixo + "TABELA_NOTA1 WHERE LINK = " + link); });
  if (c.passos.Se([&] { return Aberto(c.cabecalho).Eof(); })) {
    plataforma::MsgBox("O cabeçalho do orçamento não foi encontrado!", Icone::Critico);
    FecharRegistros(c.cabecalho);
    return ResultadoImpressao::NaoImpresso;
  }
  c.passos.Passo([&] {
    // Only items whose SITUACAO is false and whose code has a product row are selected, in ITEM
    // order.
    c.itens = AbrirConsulta(
        "SELECT QUANTIDADE, VALOR, DESCONTO, DESCRICAO, TABELA_NOTA2.CODIGO AS CODPRO, TABELA_NOTA2.COR, "
        "TABELA_NOTA2.TAMANHO, TABELA_NOTA2.NUMERO_SERIE FROM " +
        prefixo + "TABELA_NOTA2, TABELA_PRO WHERE LINK = " + link +
        " AND TABELA_NOTA2.SITUACAO = FALSE AND TABELA_NOTA2.CODIGO = TABELA_PRO.CODIGO ORDER BY ITEM");
  });
  if (c.passos.Se([&] { return Aberto(c.itens).Eof(); })) {
    plataforma::MsgBox("Os produtos do orçamento não foram encontrados!", Icone::Critico);
    FecharRegistros(c.cabecalho);
    FecharRegistros(c.itens);
    return ResultadoImpressao::NaoImpresso;
  }

  auto& ini = plataforma::Globais::Obter<configINI>();
  // The configured printer 1 or 2 is chosen by the current printer number.
  const bool primeira = NumeroImpressora() == 1;
  const std::string impressora = primeira ? ini.BOBINAS_Impressora1 : ini.BOBINAS_Impressora2;
  if (plataforma::EmBranco(impressora)) {
    AvisarImpressoraNaoAberta(kPrograma, TextoSemImpressora(primeira ? "Impressora1" : "Impressora2"));
    return ResultadoImpressao::NaoImpresso;
  }
  if (c.impressora.OpenPrinter(impressora) == 0) {
    AvisarImpressoraNaoAberta(kPrograma, TextoImpressoraNaoAberta(impressora, c.impressora.MotivoFalha()));
    return ResultadoImpressao::NaoImpresso;
  }
  // Page length used by the printer object.
  c.impressora.vMaximoLinhas = 66;

  int32_t cliente = Chave(c, "CLIENTE");
  if (!c.passos.Se([&] { return Func_Buscar_Cliente(cliente); }))
    return FaltaDado(c, "O cliente do orçamento não foi encontrado!", {&c.cabecalho, &c.itens, &RsCliente()});
  int32_t funcionario = Chave(c, "Funcionario");
  if (!c.passos.Se([&] { return Func_Buscar_Funcionario(funcionario); }))
    return FaltaDado(c, "O funcionário do orçamento não foi encontrado!",
                     {&c.cabecalho, &c.itens, &RsCliente(), &RsFuncionario()});
  // A missing or blank payment form becomes key 0. comFormaPgto is set only for keys above 0.
  int32_t formaPgto = c.passos.Valor<int32_t>(0, [&] {
    const plataforma::Variant v = Campo(Aberto(c.cabecalho), "Formapgto");
    return Presente(v) && !Aparado(v).empty() ? plataforma::CLng(v) : 0;
  });
  if (!c.passos.Se([&] { return Func_Buscar_FormaPgto(formaPgto); }))
    return FaltaDado(c, "A forma de pagamento do orçamento não foi encontrada!",
                     {&c.cabecalho, &c.itens, &RsCliente(), &RsFuncionario(), &RsFormaPgto()});
  c.comFormaPgto = formaPgto > 0;
  c.passos.Passo([&] { c.descontoCategoria = plataforma::Moeda::DeInteiro(Func_Buscar_Categoria()); });

  c.clienteRodapeContato = LojaNaVariante(Variante::ClienteRodapeContato);
  c.semDescontoComVolumes = LojaNaVariante(Variante::SemDescontoComVolumes);
  // The customer goes to the footer with documents only if the variant is on and the name is
  // present, non-empty and not exactly "CONSUMIDOR FINAL". The comparison is case-sensitive.
  c.passos.Passo([&] {
    const plataforma::Variant nome = Campo(Aberto(RsCliente()), "Nome");
    c.clienteRodapeDocumentos = LojaNaVariante(Variante::ClienteRodapeDocumentos) && Presente(nome) &&
                                !TextoOuVazio(nome).empty() && TextoOuVazio(nome) != "CONSUMIDOR FINAL";
  });

  // The sections run in printing order over the state set above.
  ImprimirCabecalho(c);
  ImprimirItens(c);
  ImprimirTotais(c);

  // The printer is closed first, because whether the job was delivered is read only after closing.
  c.impressora.ClosePrinter();
  const bool entregue = c.impressora.TrabalhoConcluido();
  FecharRegistros(c.cabecalho);
  FecharRegistros(c.itens);
  // A job closed without printing gets its own notice, not the delivery-failure message below.
  if (!entregue && c.impressora.FechadoSemImprimir()) {
    AvisarFechadoSemImprimir(kPrograma);
    return ResultadoImpressao::NaoImpresso;
  }
  if (!entregue) {
    const std::string& motivo = c.impressora.MotivoFalha();
    plataforma::MsgBox("O comprovante não pôde ser entregue à impressora \"" + impressora + "\"!" +
                           (motivo.empty() ? "" : "\n" + motivo),
                       Icone::Critico);
    return ResultadoImpressao::NaoImpresso;
  }
  // Handed over, as the spooler keeps it: the clerk still learns why nothing comes out.
  if (!c.impressora.AvisoEntrega().empty()) AvisarEntregaParada(impressora, c.impressora.AvisoEntrega());
  AvisarVisualizacaoPronta(kPrograma, impressora);
  return ResultadoImpressao::Impresso;
}

}  // namespace

// The Comprovante lives here so that, when a step cancels the procedure, the catch can still drop
// the printer job and close the quote's recordsets.
ResultadoImpressao pImpressaoComprovanteOrcamento() {
  Comprovante c(plataforma::Globais::Obter<MPrinter>());
  try {
    return Imprimir(c);
  } catch (const ExecutorPassos::ProcedimentoCancelado&) {
    // The cancel message has been shown; nothing of the partial receipt may print.
    c.impressora.AbandonarTrabalho();
    FecharRegistros(c.cabecalho);
    FecharRegistros(c.itens);
    return ResultadoImpressao::NaoImpresso;
  }
}

}  // namespace recibo
