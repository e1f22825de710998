// The writers of configINI: every key goes back to the section and key that creation
// reads it from, in the forms the reader understands, one private-profile write each.

#include <string>
#include <string_view>
#include <iterator>
#include <variant>

#include "config/GlobaisModulo.h"
#include "config/configINI.h"
#include "config/configINI_Gravacao.h"
#include "plataforma/Erro.h"
#include "plataforma/Formato.h"
#include "plataforma/Ini.h"
#include "plataforma/Valor.h"

namespace ModuloIntegrado {
namespace {

using C = configINI;

// Builds a row that writes into the file named by NomeArquivoINI (empty arquivo) and formats an
// int32_t as plain decimal (tresValores false). T is deduced from the member pointer and must be
// one of PropriedadeINI's alternatives, or the conversion to the variant does not compile.
template <typename T>
constexpr ChaveGravada K(std::string_view secao, std::string_view chave, T C::*p) {
  // The braces fill ChaveGravada in its declared order: secao, chave, propriedade, tresValores,
  // arquivo.
  return {secao, chave, p, false, {}};
}
// Read back from "ZARVO.INI" by name, so written there whatever NomeArquivoINI says.
constexpr ChaveGravada TresValores(std::string_view secao, std::string_view chave, int32_t C::*p) {
  // Only int32_t members can take this form, since Formatar checks tresValores in its int32_t
  // overload alone.
  return {secao, chave, p, true, "ZARVO.INI"};
}

// The general settings, in the order SalvarCFG writes them.
const ChaveGravada kGeral[] = {
    K("Nota Fiscal", "Nome", &C::NFF_Impressora),
    K("Nota Fiscal", "ModeloNF", &C::NFF_ModeloNota),
    K("Nota Fiscal", "PedeNumero", &C::OPER_SolicitaNumeroNota),
    K("NFe", "Utilizada", &C::NFE_Utilizada),
    K("Imprime Bloqueto", "Nome", &C::BLOQUETO_Impressora),
    K("Teclado", "Modelo", &C::TECLADO_Tipo),
    K("Imprime Bobina", "Impressora1", &C::BOBINAS_Impressora1),
    K("Imprime Bobina", "Impressora1_DLL", &C::BOBINAS_Impressora1_DLL),
    K("Imprime Bobina", "Impressora2", &C::BOBINAS_Impressora2),
    K("Imprime Bobina", "Impressora2_DLL", &C::BOBINAS_Impressora2_DLL),
    K("Imprime Bobina", "48Colunas", &C::BOBINAS_48Colunas),
    K("Imprime Bobina", "StringImpressora", &C::BOBINAS_StringImpressora),
    K("Imprime Bobina", "StringAbertura", &C::BOBINAS_StringAbertura),
    K("Imprime Bobina", "StringGuilhotina", &C::BOBINAS_StringGuilhotina),
    K("Imprime Bobina", "StringGuilhotinaParcial", &C::BOBINAS_StringGuilhotinaParcial),
    K("Imprime Bobina", "StringFonteDestacar", &C::BOBINAS_StringFonteDestacar),
    K("Imprime Bobina", "StringFonteNormal", &C::BOBINAS_StringFonteNormal),
    K("Imprime Bobina", "Titulo_PDO_PreVenda", &C::BOBINAS_Titulo_PDO_PreVenda),
    K("Imprime Bobina", "Titulo_PDO_Orcamento", &C::BOBINAS_Titulo_PDO_Orcamento),
    K("Imprime Bobina", "Titulo_PDO_Pedido", &C::BOBINAS_Titulo_PDO_Pedido),
    K("Imprime Bobina", "Cab_Endereco", &C::BOBINAS_Cab_Endereco),
    K("Imprime Bobina", "Cab_Fone", &C::BOBINAS_Cab_Fone),
    K("Imprime Bobina", "Cab_CNPJIE", &C::BOBINAS_Cab_CNPJIE),
    K("Imprime Bobina", "Pro_1Linha", &C::BOBINAS_Pro_1Linha),
    K("Imprime Bobina", "Pro_DescricaoCompleta", &C::BOBINAS_Pro_DescricaoCompleta),
    K("Imprime Bobina", "Pro_SemCodigo", &C::BOBINAS_Pro_SemCodigo),
    K("Imprime Bobina", "Pro_Vendedor", &C::BOBINAS_Pro_Vendedor),
    K("Imprime Bobina", "Pro_GradeExpandida_PDO", &C::BOBINAS_Pro_GradeExpandida_PDO),
    K("Imprime Bobina", "Pro_ValorBruto_PDO", &C::BOBINAS_Pro_ValorBruto_PDO),
    K("Imprime Bobina", "Pro_DescontoDetalhado_PDO", &C::BOBINAS_Pro_DescontoDetalhado_PDO),
    K("Imprime Bobina", "Pro_SepararPorLinha", &C::BOBINAS_Pro_SepararPorLinha),
    K("Imprime Bobina", "Pro_OrdenarPor", &C::BOBINAS_Pro_OrdenarPor),
    K("Imprime Bobina", "Cli_Endereco", &C::BOBINAS_Cli_Endereco),
    K("Imprime Bobina", "Cli_Bairro", &C::BOBINAS_Cli_Bairro),
    K("Imprime Bobina", "Cli_CidadeUF", &C::BOBINAS_Cli_CidadeUF),
    K("Imprime Bobina", "Cli_Fone", &C::BOBINAS_Cli_Fone),
    K("Imprime Bobina", "Cli_CICCNPJ", &C::BOBINAS_Cli_CICCNPJ),
    K("Imprime Bobina", "Cli_Endereco_Entrega", &C::BOBINAS_Cli_Endereco_Entrega),
    K("Imprime Bobina", "Cli_Bairro_Entrega", &C::BOBINAS_Cli_Bairro_Entrega),
    K("Imprime Bobina", "Cli_CidadeUF_Entrega", &C::BOBINAS_Cli_CidadeUF_Entrega),
    K("Imprime Bobina", "DescEspecieAPrazo_PDV", &C::BOBINAS_DescEspecieAPrazo_PDV),
    K("Imprime Bobina", "TrocaComoEspecie_PDV", &C::BOBINAS_TrocaComoEspecie_PDV),
    K("Imprime Bobina", "Carne_PDV", &C::BOBINAS_Carne_PDV),
    K("Imprime Bobina", "LimiteCredito_PDV", &C::BOBINAS_LimiteCredito_PDV),
    K("Imprime Bobina", "DiscriminarParcelas_PDV", &C::BOBINAS_DiscriminarParcelas_PDV),
    K("Imprime Bobina", "ConfissaoDivida_PDV", &C::BOBINAS_ConfissaoDivida_PDV),
    K("Imprime Bobina", "NumeroPedido_PDV", &C::BOBINAS_NumeroPedido_PDV),
    K("Imprime Bobina", "Observacoes_PDO", &C::BOBINAS_Observacoes_PDO),
    K("Imprime Bobina", "PrevisaoEntrega_PDO", &C::BOBINAS_PrevisaoEntrega_PDO),
    K("Imprime Bobina", "Canhoto_PDO", &C::BOBINAS_Canhoto_PDO),
    K("Imprime Bobina", "CanhotoDescAVista_PDO", &C::BOBINAS_CanhotoDescAVista_PDO),
    K("Imprime Bobina", "Mensagem01_PDO", &C::BOBINAS_Mensagem01_PDO),
    K("Imprime Bobina", "Mensagem02_PDO", &C::BOBINAS_Mensagem02_PDO),
    K("Imprime Bobina", "Mensagem03_PDO", &C::BOBINAS_Mensagem03_PDO),
    K("Imprime Bobina", "SaltarLinhas", &C::BOBINAS_SaltarLinhas),
    K("Imprime Bobina", "EconomiaDeLinhas", &C::BOBINAS_EconomiaDeLinhas),
    K("Imprime Nota", "Tipo", &C::PDV_BOBINA_Tipo),
    K("Imprime Nota", "AbreGaveta", &C::PDV_BOBINA_AbreGaveta),
    K("Imprime Nota", "ImprimirVenda", &C::PDV_BOBINA_ImprimirVenda),
    K("Imprime Nota", "ImprimirCaixa", &C::PDV_BOBINA_ImprimirCaixa),
    K("Imprime Nota", "ImprimirCancelamentos", &C::PDV_BOBINA_ImprimirCancelamentos),
    K("Imprime Nota", "QuestionaImpressao_Caixa", &C::PDV_BOBINA_QuestionaImpressao_Caixa),
    K("Imprime Nota", "QuestionaImpressao_CaixaPadrao", &C::PDV_BOBINA_QuestionaImpressao_CaixaPadrao),
    K("Imprime Nota", "QuestionaImpressao_Notas", &C::PDV_BOBINA_QuestionaImpressao_Vendas),
    K("Imprime Nota", "QuestionaImpressao_NotasPadrao", &C::PDV_BOBINA_QuestionaImpressao_VendasPadrao),
    K("Imprime Nota", "QuestionaImpressao_Pagto", &C::PDV_BOBINA_QuestionaImpressao_Pagto),
    K("Imprime Nota", "QuestionaImpressao_PagtoPadrao", &C::PDV_BOBINA_QuestionaImpressao_PagtoPadrao),
    K("Imprime Nota", "QuestionaImpressao_Cancelamentos", &C::PDV_BOBINA_QuestionaImpressao_Cancelamentos),
    K("Imprime Nota", "QuestionaImpressao_CancelamentosPadrao", &C::PDV_BOBINA_QuestionaImpressao_CancelamentosPadrao),
    K("Imprime Nota", "2Vias_PDV", &C::PDV_BOBINA_2Vias),
    K("Balanca", "Onde", &C::BALANCA_CheckoutPorta),
    K("Balanca", "Fabricante", &C::BALANCA_CheckoutFabricante),
    K("Nota Fiscal", "PadraoOperacao", &C::ECF_OperacaoPadrao),
    K("Nota Fiscal", "Fabricante", &C::ECF_Fabricante),
    K("Nota Fiscal", "Porta", &C::ECF_Onde),
    K("Nota Fiscal", "Gaveta", &C::ECF_Gaveta),
    K("Nota Fiscal", "Arredonda", &C::ECF_Arredonda),
    K("Nota Fiscal", "ArredondaABNT", &C::ECF_ArredondaABNT),
    K("Nota Fiscal", "HFinicial", &C::ECF_HoraFechamentoInicial),
    K("Nota Fiscal", "HFfinal", &C::ECF_HoraFechamentoFinal),
    K("Nota Fiscal", "TicketPagamento", &C::ECF_TicketPagamento),
    K("Nota Fiscal", "Autenticacao", &C::ECF_Autentica),
    K("Nota Fiscal", "QuestionaTicketPagamento", &C::ECF_QuestionaTicketPagamento),
    K("Nota Fiscal", "QuestionaTicketPagamentoPadrao", &C::ECF_QuestionaTicketPagamentoPadrao),
    K("Nota Fiscal", "ImprimeTicketPagamentoInfAdicionais", &C::ECF_ImprimeTicketPagamentoInfAdicionais),
    K("Nota Fiscal", "ImprimeCarne", &C::ECF_ImprimeCarne),
    K("Nota Fiscal", "ImprimeCarne2Vias", &C::ECF_ImprimeCarne2Vias),
    K("Nota Fiscal", "ImprimeCarneCodigoBarras", &C::ECF_ImprimeCarneCodigoBarras),
    K("Nota Fiscal", "ImprimeCarneSaldo", &C::ECF_ImprimeCarneSaldo),
    K("Nota Fiscal", "ImprimeConfissaoDivida", &C::ECF_ImprimeConfissaoDivida),
    K("Nota Fiscal", "ImprimeConfissaoDividaSaldo", &C::ECF_ImprimeConfissaoDividaSaldo),
    K("Nota Fiscal", "ImprimeTEF2Vias", &C::ECF_TEF_Imprime2Vias),
    K("Nota Fiscal", "TEF_NumeroLinhasEntreVias", &C::ECF_TEF_NumeroLinhasEntreVias),
    K("Nota Fiscal", "TEF_TempoEsperaEntreVias", &C::ECF_TEF_TempoEsperaEntreVias),
    K("Nota Fiscal", "TEF_UsarGuilhotinaEntreVias", &C::ECF_TEF_UsarGuilhotinaEntreVias),
    K("Operação", "MostraEstoque", &C::OPER_MostrarEstoque),
    K("Operação", "MostrarEstoqueTempo", &C::OPER_MostrarEstoqueTempo),
    K("Operação", "Modo", &C::OPER_OnLine),
    K("Operação", "Misto", &C::OPER_Misto),
    K("Operação", "Servidor", &C::OPER_Servidor),
    K("Operação", "UsaVendedor", &C::OPER_PermiteVendedor),
    K("Operação", "IniciaVendedor", &C::OPER_IniciaComVendedor),
    K("Operação", "IniciaCliente", &C::OPER_IniciaComCliente),
    K("Operação", "Cadastro_Cliente_Rapido", &C::OPER_Cliente_Rapido),
    K("Operação", "CodigoComX", &C::OPER_CodigoComXouV),
    K("Operação", "PdvComoCaixa", &C::OPER_PermitePDO),
    K("Operação", "PermitePDO_Atacado ", &C::OPER_PermitePDO_Atacado),
    K("Operação", "PermitePDO_Varejo ", &C::OPER_PermitePDO_Varejo),
    K("Operação", "PermitePDO_VerificaEstoque", &C::OPER_PermitePDO_VerificaEstoque),
    K("Operação", "DadosCliente", &C::OPER_SolicitaDadosCliente),
    K("Operação", "F4Aplicacao", &C::OPER_F4Aplicacao),
    K("Operação", "TiraTeima", &C::OPER_TiraTeima),
    K("Operação", "MostrarData", &C::OPER_MostrarData),
    K("Operação", "EstenderGridProdutos", &C::OPER_EstenderGridProdutos),
    K("Operação", "Resolucao", &C::OPER_Resolucao),
    K("Operação", "Atacado", &C::OPER_Atacado),
    K("Operação", "F8Selecionar", &C::OPER_F8Selecionar),
    K("Operação", "AgruparProdutos", &C::OPER_AgruparProdutosIguais),
    K("Operação", "PDO_StatusInicial", &C::OPER_PDO_StatusInicial),
    K("Operação", "PgtoPendencia", &C::OPER_PgtoPendencia),
    K("Operação", "PgtoPendenciaCliente", &C::OPER_PgtoPendenciaCliente),
    K("Impressora Romaneio", "Nome", &C::ROMANEIO_Impressora),
    K("Impressora Romaneio", "QuestionaImpressao", &C::ROMANEIO_QuestionaImpressao),
    K("Impressora Romaneio", "QuestionaImpressao_Padrao", &C::ROMANEIO_QuestionaImpressao_Padrao),
    K("Cheques", "Fabricante", &C::CHEQUE_Fabricante),
    K("Cheques", "Porta", &C::CHEQUE_Onde),
    K("Cheques", "Velocidade", &C::CHEQUE_Velocidade),
    K("Cheques", "Cruza", &C::CHEQUE_Cruzado),
    K("Cheques", "Nominal", &C::CHEQUE_Nominal),
    K("Cheques", "Data", &C::CHEQUE_Data),
    K("Impressora PDO", "Senha", &C::PDO_SolicitaSenhaFuncionario),
    K("Impressora PDO", "MostraMargem", &C::PDO_MostraMargem),
    K("Impressora PDO", "Imprimir", &C::PDO_BOBINA_QuestionaImpressao),
    K("Impressora PDO", "ImprimirPadrao", &C::PDO_BOBINA_QuestionaImpressaoPadrao),
    K("Impressora PDO", "Orcamento1", &C::PDO_BOBINA_Orcamento_Impressora1),
    K("Impressora PDO", "Orcamento2", &C::PDO_BOBINA_Orcamento_Impressora2),
    K("Impressora PDO", "PreVenda1", &C::PDO_BOBINA_PreVenda_Impressora1),
    K("Impressora PDO", "PreVenda2", &C::PDO_BOBINA_PreVenda_Impressora2),
    K("Impressora PDO", "WORD", &C::PDO_WORD),
    K("Impressora PDO", "HTML", &C::PDO_HTML),
    K("Impressora PDO", "ImprimirWORD", &C::PDO_QuestionaImpressaoWORD),
    K("Impressora PDO", "ImprimirWORDPadrao", &C::PDO_QuestionaImpressaoWORDPadrao),
    K("Impressora PDO", "ImprimirHTML", &C::PDO_QuestionaImpressaoHTML),
    K("Impressora PDO", "ImprimirHTMLPadrao", &C::PDO_QuestionaImpressaoHTMLPadrao),
    K("Impressora PDO", "OrcamentoWORD", &C::PDO_Orcamento_WORD),
    K("Impressora PDO", "OrcamentoHTML", &C::PDO_Orcamento_HTML),
    K("Impressora PDO", "HTMLEmail", &C::PDO_HTML_Email),
    TresValores("Operação", "Email_OutlookExpress", &C::OPER_Email_OutlookExpress),
    K("Preço", "TrabalhaPrecoCompra", &C::PRECO_TrabalhaPrecoCompra),
    K("Preço", "TrabalhaPrecoReposicao", &C::PRECO_TrabalhaPrecoReposicao),
    K("Preço", "MargemLucro", &C::PRECO_MargemLucro),
    K("Preço", "TrabalhaTabelaPreco", &C::PRECO_TrabalhaTabelaPreco),
    K("Preço", "TabelaPreco", &C::PRECO_TabelaPreco),
    K("Impressora PDO", "Fundo", &C::MENU_Desenho),
    K("Contas Bancárias", "ContaParaDinheiro", &C::CB_ContaParaDinheiro),
    K("Contas Bancárias", "ContaParaCheque", &C::CB_ContaParaCheque),
    K("Contas Bancárias", "CompensarDinheiro", &C::CB_CompensarDinheiro),
    K("Contas Bancárias", "CompensarChequeVista", &C::CB_CompensarChequeVista),

};

// Two slots, 0 and 1, each with the same nine fields in the same order, so SalvarTEF_UltimaNota
// writes 18 keys: all of slot 0, then all of slot 1.
const ChaveGravada kTEF[] = {
    K("TEF", "UltNota_0_IndexOperadora", &C::TEF_UltNota_0_IndexOperadora),
    K("TEF", "UltNota_0_ContadorIdentificacao", &C::TEF_UltNota_0_ContadorIdentificacao),
    K("TEF", "UltNota_0_NomeDaRede", &C::TEF_UltNota_0_NomeDaRede),
    K("TEF", "UltNota_0_NSUTransacao", &C::TEF_UltNota_0_NSUTransacao),
    K("TEF", "UltNota_0_ValorTotal", &C::TEF_UltNota_0_ValorTotal),
    K("TEF", "UltNota_0_Finalizacao", &C::TEF_UltNota_0_Finalizacao),
    K("TEF", "UltNota_0_TipoArquivoTEF", &C::TEF_UltNota_0_TipoArquivoTEF),
    K("TEF", "UltNota_0_QuantidadeLinhas", &C::TEF_UltNota_0_QuantidadeLinhas),
    K("TEF", "UltNota_0_TipoTransacao", &C::TEF_UltNota_0_TipoTransacao),
    K("TEF", "UltNota_1_IndexOperadora", &C::TEF_UltNota_1_IndexOperadora),
    K("TEF", "UltNota_1_ContadorIdentificacao", &C::TEF_UltNota_1_ContadorIdentificacao),
    K("TEF", "UltNota_1_NomeDaRede", &C::TEF_UltNota_1_NomeDaRede),
    K("TEF", "UltNota_1_NSUTransacao", &C::TEF_UltNota_1_NSUTransacao),
    K("TEF", "UltNota_1_ValorTotal", &C::TEF_UltNota_1_ValorTotal),
    K("TEF", "UltNota_1_Finalizacao", &C::TEF_UltNota_1_Finalizacao),
    K("TEF", "UltNota_1_TipoArquivoTEF", &C::TEF_UltNota_1_TipoArquivoTEF),
    K("TEF", "UltNota_1_QuantidadeLinhas", &C::TEF_UltNota_1_QuantidadeLinhas),
    K("TEF", "UltNota_1_TipoTransacao", &C::TEF_UltNota_1_TipoTransacao),
};
// The four F4 keys, all in "Operação" of the NomeArquivoINI file.
const ChaveGravada kF4[] = {
    K("Operação", "F4Largura", &C::OPER_F4Largura),
    K("Operação", "F4Altura", &C::OPER_F4Altura),
    K("Operação", "F4LegendaAltura", &C::OPER_F4LegendaAltura),
    K("Operação", "F4QualCodigo", &C::OPER_F4QualCodigo),
};
// SalvarCFG writes this same section, key and member through its kGeral row, so both writers leave
// the same text there.
const ChaveGravada kF8[] = {K("Operação", "F8Selecionar", &C::OPER_F8Selecionar)};
// A single row, so SalvarConsultaClientesSimples makes one write.
const ChaveGravada kConsultaClientes[] = {
    K("Operação", "ClientesConsultaRapida", &C::OPER_ClientesConsultaRapida)};
// The open state, operator and day of the till, written together in this order.
const ChaveGravada kCaixa[] = {
    K("Caixa", "Situacao", &C::CAIXA_Aberto),
    K("Caixa", "Operador", &C::CAIXA_Operador),
    K("Caixa", "Data", &C::CAIXA_Dia),
};
// One row under "Nota Fiscal", beside the ECF keys that kGeral writes.
const ChaveGravada kNomeVersaoDLL[] = {K("Nota Fiscal", "NomeVersaoDLL", &C::ECF_NomeVersaoDLL)};
// The row comes from EmAguarde, which has no section prefix in its name, unlike the other members
// here.
const ChaveGravada kAguarde[] = {K("Operação", "Aguarde", &C::EmAguarde)};
// One row under "Operação".
const ChaveGravada kBloqueto[] = {K("Operação", "ModeloBloqueto", &C::OPER_ModeloBloqueto)};
// "TodasCores" is written from OPER_MostrarTodasCores.
const ChaveGravada kTodasCores[] = {K("Operação", "TodasCores", &C::OPER_MostrarTodasCores)};
// Written for the suite's other programs; creation never reads them.
const ChaveGravada kPendencia[] = {
    K("Operação", "PgtoPendencia_Ult_Valor", &C::OPER_PgtoPendencia_Ult_Valor),
    K("Operação", "PgtoPendencia_Ult_Duplicata", &C::OPER_PgtoPendencia_Ult_Duplicata),
};

// Pairs each writer's name and member function with the rows it writes, so a caller can find a
// writer by name and see its keys. For every entry but SalvarCFG the writer passes exactly its
// array to GravarChaves. SalvarCFG walks kGeral too, but it may also change OPER_Misto and then
// calls GravarPropagandas, and neither step shows in the rows.
const Gravador kGravadores[] = {
    {"SalvarCFG", &C::SalvarCFG, kGeral},
    {"SalvarTEF_UltimaNota", &C::SalvarTEF_UltimaNota, kTEF},
    {"SalvarF4", &C::SalvarF4, kF4},
    {"SalvarSelecionarF8", &C::SalvarSelecionarF8, kF8},
    {"SalvarConsultaClientesSimples", &C::SalvarConsultaClientesSimples, kConsultaClientes},
    {"SalvarCaixa", &C::SalvarCaixa, kCaixa},
    {"SalvarECF_NomeVersaoDLL", &C::SalvarECF_NomeVersaoDLL, kNomeVersaoDLL},
    {"SalvarAguarde", &C::SalvarAguarde, kAguarde},
    {"SalvarBloqueto", &C::SalvarBloqueto, kBloqueto},
    {"SalvarTodasCores", &C::SalvarTodasCores, kTodasCores},
    {"SalvarPendencia", &C::SalvarPendencia, kPendencia},
};

// Visitor for std::visit, with one overload per PropriedadeINI alternative, reading the member
// from c. It holds a reference to c, so it is only built as a temporary inside ValorGravado, while
// c is alive.
struct Formatar {
  // The object whose members are read; nothing is modified through it.
  const C& c;
  // Copied from the row; only the int32_t overload looks at it.
  bool tresValores;
  // A String is returned as stored, with no quoting or escaping.
  std::string operator()(std::string C::*p) const { return c.*p; }
  // Plain decimal, for example -5 becomes "-5".
  std::string operator()(int16_t C::*p) const { return std::to_string(c.*p); }
  // Long values take one of two forms, chosen by the row's flag.
  std::string operator()(int32_t C::*p) const {
    // Rows built by K take this path, so 5 becomes "5".
    if (!tresValores) return std::to_string(c.*p);
    // With the flag set, -1 gives "SIM", 0 gives "NAO", and any other value, such as 1 or 7, gives
    // "ZARVO".
    return c.*p == -1 ? "SIM" : c.*p == 0 ? "NAO" : "ZARVO";
  }
  // The text comes entirely from plataforma::TextoDeDouble.
  std::string operator()(double C::*p) const { return plataforma::TextoDeDouble(c.*p); }
  // The currency type goes through plataforma::TextoDeMoeda rather than through the double
  // overload.
  std::string operator()(plataforma::Moeda C::*p) const { return plataforma::TextoDeMoeda(c.*p); }
  // Only the time of day reaches the file; any date part the value holds is dropped by the "HH:MM"
  // pattern.
  std::string operator()(plataforma::Data C::*p) const {
    // The value is wrapped in a platform Variant so that plataforma::Format can apply the pattern.
    return plataforma::Format(plataforma::Variant(c.*p), "HH:MM");
  }
  // true gives "SIM" and false gives "NAO".
  std::string operator()(bool C::*p) const { return c.*p ? "SIM" : "NAO"; }
};

}  // namespace

// The function that the writers and the settings command share, so a key shown or set one at a
// time gets the text its writer would write.
std::string ValorGravado(const configINI& c, const ChaveGravada& chave) {
  // std::visit calls the Formatar overload that matches the member-pointer type the row holds.
  return std::visit(Formatar{c, chave.tresValores}, chave.propriedade);
}

// The span points at the static table, so it stays valid for the whole run of the program.
std::span<const Gravador> Gravadores() { return kGravadores; }

// Writes one key. An empty arquivo means the file named by NomeArquivoINI; otherwise arquivo is
// used as the file name.
void configINI::GravarChave(std::string_view secao, std::string_view chave, const std::string& valor,
                            std::string_view arquivo) {
  // The result is kept, as the platform's call gives it, and not otherwise looked at.
  plataforma::PularSeFalhar([&] {
    // Both branches yield a temporary string, and binding it to the const reference extends its
    // life to the end of the lambda.
    const std::string& nome = arquivo.empty() ? NomeArquivoINI() : std::string(arquivo);
    // Each call overwrites ultimoResultado_, so it reflects only the latest key. If three keys are
    // written and the first fails but the last succeeds, it ends as 1.
    ultimoResultado_ = plataforma::GravarPerfil(secao, chave, valor, nome) ? 1 : 0;
  });
}

// Writes quantas rows starting at chaves, in array order, each to the file its own row names. With
// quantas of 0 only the batch object is created.
void configINI::GravarChaves(const ChaveGravada* chaves, size_t quantas) {
  const plataforma::LoteDeGravacao lote;  // one replacement per file
  for (size_t i = 0; i < quantas; ++i) {
    const ChaveGravada& k = chaves[i];
    // The value is formatted at write time from the current members, so it shows any change made
    // since the last save.
    GravarChave(k.secao, k.chave, ValorGravado(*this, k), k.arquivo);
  }
}

// Walks kGeral itself instead of calling GravarChaves, so it can apply the Misto rule and check
// whether the batch completed.
void configINI::SalvarCFG() {
  // A new station's settings file is written once, not once for each of its keys.
  plataforma::LoteDeGravacao lote;
  // Keys are written in kGeral's order. "Modo" comes before "Misto", but this loop never changes
  // OPER_OnLine, so that order does not affect the rule below.
  for (const ChaveGravada& k : kGeral) {
    // std::get_if gives null for every row whose member is not a bool.
    const auto* booleano = std::get_if<bool C::*>(&k.propriedade);
    // Comparing member pointers finds the "Misto" row. When OPER_OnLine is set, OPER_Misto is
    // cleared on the object itself before it is formatted, so both the file and memory end up
    // holding false ("NAO").
    if (booleano && *booleano == &C::OPER_Misto && OPER_OnLine) OPER_Misto = false;
    GravarChave(k.secao, k.chave, ValorGravado(*this, k), k.arquivo);
  }
  // If the batch fails to complete, the result becomes 0 even when every key reported success;
  // otherwise it keeps the last key's 1 or 0.
  ultimoResultado_ = lote.Concluir() ? ultimoResultado_ : 0;
  // Runs after the batch has been completed by Concluir, while lote is still in scope.
  GravarPropagandas();
}

// Each of these writers passes its array's start and element count, from std::data and std::size,
// to GravarChaves.
void configINI::SalvarTEF_UltimaNota() { GravarChaves(std::data(kTEF), std::size(kTEF)); }
void configINI::SalvarF4() { GravarChaves(std::data(kF4), std::size(kF4)); }
// Rewrites only the F8 key, with the same text SalvarCFG gives it.
void configINI::SalvarSelecionarF8() { GravarChaves(std::data(kF8), std::size(kF8)); }
void configINI::SalvarConsultaClientesSimples() {
  GravarChaves(std::data(kConsultaClientes), std::size(kConsultaClientes));
}
// Writes the three till keys in one batch.
void configINI::SalvarCaixa() { GravarChaves(std::data(kCaixa), std::size(kCaixa)); }
void configINI::SalvarECF_NomeVersaoDLL() { GravarChaves(std::data(kNomeVersaoDLL), std::size(kNomeVersaoDLL)); }
void configINI::SalvarAguarde() { GravarChaves(std::data(kAguarde), std::size(kAguarde)); }
void configINI::SalvarBloqueto() { GravarChaves(std::data(kBloqueto), std::size(kBloqueto)); }
void configINI::SalvarTodasCores() { GravarChaves(std::data(kTodasCores), std::size(kTodasCores)); }
// The values go into the NomeArquivoINI file like the other K rows, even though no creation code
// reads them.
void configINI::SalvarPendencia() { GravarChaves(std::data(kPendencia), std::size(kPendencia)); }

// The key name is "Linha" followed by the object's Indice, so Indice 3 is written as "Linha3" in
// "Imprime Bloqueto".
void configINI::SalvarMensagemBloqueto() {
  // Every line is written inside this single batch.
  const plataforma::LoteDeGravacao lote;
  // With two objects of one number the later one's text is what stays in the file.
  for (const linhasBLOQUETOS& linha : LinhasBloqueto())
    GravarChave("Imprime Bloqueto", "Linha" + std::to_string(linha.Indice), linha.Texto, {});
}

// Always writes an empty Certificado into CertNFe.ini. No member is read, which is why this writer
// has no rows in kGravadores.
void configINI::SalvarCertificadoNFe() { GravarChave("NFe", "Certificado", "", "CertNFe.ini"); }

}  // namespace ModuloIntegrado
