// The station settings: the in-memory image of the station settings file
// (NomeArquivoINI, normally "ZARVO.INI"). Creating an object loads every setting with
// its default and conversion, the bloqueto lines and the advertisement lines, and
// forces the station's regional settings to the Brazilian formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plataforma/Valor.h"

namespace ModuloIntegrado {

struct ChaveGravada;

class configINI {
 public:
  // Loads everything; a setting whose step fails keeps its initial value (empty, 0,
  // False) and the load goes on. Nothing is reported to the user.
  configINI();
  // Releases the shared collection LinhasBloqueto.
  ~configINI();
  // Ending a copy would release the shared collection under the original.
  configINI(const configINI&) = delete;
  configINI& operator=(const configINI&) = delete;

  // Properties, in the order creation loads them; the section of each group is named
  // above it. A property ending in BACKUP holds a copy of its namesake as loaded.

  // [Nota Fiscal]
  std::string NFF_Impressora;
  std::string NFF_ImpressoraBACKUP;
  int16_t NFF_ModeloNota = 0;
  bool OPER_SolicitaNumeroNota = false;

  // [NFe]
  bool NFE_Utilizada = false;
  bool NFE_UtilizadaBACKUP = false;

  // [Imprime Bloqueto]
  std::string BLOQUETO_Impressora;

  // [Teclado]
  int16_t TECLADO_Tipo = 0;

  // [Imprime Bobina]
  std::string BOBINAS_Impressora1;
  std::string BOBINAS_Impressora1_DLL;
  std::string BOBINAS_Impressora2;
  std::string BOBINAS_Impressora2_DLL;
  bool BOBINAS_48Colunas = false;
  std::string BOBINAS_StringImpressora;
  std::string BOBINAS_StringAbertura;
  std::string BOBINAS_StringGuilhotina;
  std::string BOBINAS_StringGuilhotinaParcial;
  std::string BOBINAS_StringFonteDestacar;
  std::string BOBINAS_StringFonteNormal;
  std::string BOBINAS_Titulo_PDO_PreVenda;
  std::string BOBINAS_Titulo_PDO_Orcamento;
  std::string BOBINAS_Titulo_PDO_Pedido;
  bool BOBINAS_Cab_Endereco = false;
  bool BOBINAS_Cab_Fone = false;
  bool BOBINAS_Cab_CNPJIE = false;
  bool BOBINAS_Pro_1Linha = false;
  bool BOBINAS_Pro_DescricaoCompleta = false;
  bool BOBINAS_Pro_SemCodigo = false;
  bool BOBINAS_Pro_Vendedor = false;
  bool BOBINAS_Pro_GradeExpandida_PDO = false;
  bool BOBINAS_Pro_ValorBruto_PDO = false;
  bool BOBINAS_Pro_DescontoDetalhado_PDO = false;
  bool BOBINAS_Pro_SepararPorLinha = false;
  int16_t BOBINAS_Pro_OrdenarPor = 0;
  bool BOBINAS_Cli_Endereco = false;
  bool BOBINAS_Cli_Bairro = false;
  bool BOBINAS_Cli_CidadeUF = false;
  bool BOBINAS_Cli_Fone = false;
  bool BOBINAS_Cli_CICCNPJ = false;
  bool BOBINAS_Cli_Endereco_Entrega = false;
  bool BOBINAS_Cli_Bairro_Entrega = false;
  bool BOBINAS_Cli_CidadeUF_Entrega = false;
  bool BOBINAS_DescEspecieAPrazo_PDV = false;
  bool BOBINAS_TrocaComoEspecie_PDV = false;
  bool BOBINAS_Carne_PDV = false;
  bool BOBINAS_LimiteCredito_PDV = false;
  bool BOBINAS_DiscriminarParcelas_PDV = false;
  bool BOBINAS_ConfissaoDivida_PDV = false;
  bool BOBINAS_NumeroPedido_PDV = false;
  bool BOBINAS_Observacoes_PDO = false;
  bool BOBINAS_PrevisaoEntrega_PDO = false;
  bool BOBINAS_Canhoto_PDO = false;
  double BOBINAS_CanhotoDescAVista_PDO = 0;
  std::string BOBINAS_Mensagem01_PDO;
  std::string BOBINAS_Mensagem02_PDO;
  std::string BOBINAS_Mensagem03_PDO;
  int16_t BOBINAS_SaltarLinhas = 0;
  bool BOBINAS_EconomiaDeLinhas = false;

  // [Imprime Nota]
  int16_t PDV_BOBINA_Tipo = 0;
  std::string PDV_BOBINA_AbreGaveta;
  bool PDV_BOBINA_ImprimirVenda = false;
  bool PDV_BOBINA_ImprimirCaixa = false;
  bool PDV_BOBINA_ImprimirCancelamentos = false;
  bool PDV_BOBINA_QuestionaImpressao_Vendas = false;
  bool PDV_BOBINA_QuestionaImpressao_VendasPadrao = false;
  bool PDV_BOBINA_QuestionaImpressao_Pagto = false;
  bool PDV_BOBINA_QuestionaImpressao_PagtoPadrao = false;
  bool PDV_BOBINA_QuestionaImpressao_Caixa = false;
  bool PDV_BOBINA_QuestionaImpressao_CaixaPadrao = false;
  bool PDV_BOBINA_QuestionaImpressao_Cancelamentos = false;
  bool PDV_BOBINA_QuestionaImpressao_CancelamentosPadrao = false;
  bool PDV_BOBINA_2Vias = false;

  // [Caixa]
  bool CAIXA_Aberto = false;
  int32_t CAIXA_Operador = 0;
  int32_t CAIXA_Dia = 0;

  // [Balanca]
  int16_t BALANCA_CheckoutPorta = 0;
  int16_t BALANCA_CheckoutFabricante = 0;

  // [Nota Fiscal]
  int32_t ECF_OperacaoPadrao = 0;
  int16_t ECF_Fabricante = 0;
  int16_t ECF_Onde = 0;
  bool ECF_Gaveta = false;
  bool ECF_Arredonda = false;
  bool ECF_ArredondaABNT = false;
  plataforma::Data ECF_HoraFechamentoInicial;
  plataforma::Data ECF_HoraFechamentoFinal;
  bool ECF_TicketPagamento = false;
  bool ECF_ImprimeTicketPagamentoInfAdicionais = false;
  bool ECF_Autentica = false;
  bool ECF_QuestionaTicketPagamento = false;
  bool ECF_QuestionaTicketPagamentoPadrao = false;
  bool ECF_ImprimeCarne = false;
  bool ECF_ImprimeCarne2Vias = false;
  bool ECF_ImprimeCarneCodigoBarras = false;
  bool ECF_ImprimeCarneSaldo = false;
  bool ECF_ImprimeConfissaoDivida = false;
  bool ECF_ImprimeConfissaoDividaSaldo = false;
  bool ECF_TEF_Imprime2Vias = false;
  int16_t ECF_TEF_NumeroLinhasEntreVias = 0;
  int16_t ECF_TEF_TempoEsperaEntreVias = 0;
  bool ECF_TEF_UsarGuilhotinaEntreVias = false;
  std::string ECF_NomeVersaoDLL;

  // [Operação]
  bool OPER_MostrarEstoque = false;
  int16_t OPER_MostrarEstoqueTempo = 0;
  bool OPER_MostrarTodasCores = false;
  int32_t OPER_F4Altura = 0;
  int32_t OPER_F4Largura = 0;
  int32_t OPER_F4LegendaAltura = 0;
  int16_t OPER_F4QualCodigo = 0;
  bool OPER_OnLine = false;
  bool OPER_OnLineBACKUP = false;
  bool OPER_Misto = false;
  std::string OPER_Servidor;
  bool OPER_PermiteVendedor = false;
  bool OPER_IniciaComVendedor = false;
  bool OPER_IniciaComCliente = false;
  bool OPER_Cliente_Rapido = false;
  bool OPER_CodigoComXouV = false;
  bool OPER_PermitePDO = false;
  bool OPER_PermitePDO_Atacado = false;
  bool OPER_PermitePDO_Varejo = false;
  bool OPER_PermitePDO_VerificaEstoque = false;
  bool OPER_SolicitaDadosCliente = false;
  bool EmAguarde = false;
  bool OPER_F4Aplicacao = false;
  bool OPER_TiraTeima = false;
  bool OPER_MostrarData = false;
  bool OPER_ClientesConsultaRapida = false;
  bool OPER_EstenderGridProdutos = false;
  int16_t OPER_Resolucao = 0;
  bool OPER_Atacado = false;
  bool OPER_F8Selecionar = false;
  std::string OPER_ModeloBloqueto;
  bool OPER_AgruparProdutosIguais = false;
  int16_t OPER_PDO_StatusInicial = 0;
  bool OPER_PgtoPendencia = false;
  int32_t OPER_PgtoPendenciaCliente = 0;

  // [Impressora Romaneio]
  std::string ROMANEIO_Impressora;
  bool ROMANEIO_QuestionaImpressao = false;
  bool ROMANEIO_QuestionaImpressao_Padrao = false;

  // [Cheques]
  int16_t CHEQUE_Fabricante = 0;
  int16_t CHEQUE_Onde = 0;
  int16_t CHEQUE_Velocidade = 0;
  bool CHEQUE_Cruzado = false;
  bool CHEQUE_Nominal = false;
  int16_t CHEQUE_Data = 0;

  // [Impressora PDO]
  bool PDO_SolicitaSenhaFuncionario = false;
  bool PDO_MostraMargem = false;
  bool PDO_BOBINA_QuestionaImpressao = false;
  bool PDO_BOBINA_QuestionaImpressaoPadrao = false;
  bool PDO_BOBINA_Orcamento_Impressora1 = false;
  bool PDO_BOBINA_Orcamento_Impressora2 = false;
  bool PDO_BOBINA_PreVenda_Impressora1 = false;
  bool PDO_BOBINA_PreVenda_Impressora2 = false;
  bool PDO_QuestionaImpressaoWORD = false;
  bool PDO_QuestionaImpressaoWORDPadrao = false;
  bool PDO_QuestionaImpressaoHTML = false;
  bool PDO_QuestionaImpressaoHTMLPadrao = false;
  bool PDO_WORD = false;
  bool PDO_HTML = false;
  bool PDO_Orcamento_WORD = false;
  bool PDO_Orcamento_HTML = false;
  bool PDO_HTML_Email = false;

  // [Operação] of "ZARVO.INI" itself: 0 for "NAO", -1 for "SIM", 1 for anything else.
  int32_t OPER_Email_OutlookExpress = 0;

  // [Preço]
  bool PRECO_TrabalhaPrecoCompra = false;
  bool PRECO_TrabalhaPrecoReposicao = false;
  double PRECO_MargemLucro = 0;
  bool PRECO_TrabalhaTabelaPreco = false;
  int32_t PRECO_TabelaPreco = 0;

  // [Impressora PDO]
  std::string MENU_Desenho;

  // [Contas Bancárias]
  int32_t CB_ContaParaDinheiro = 0;
  int32_t CB_ContaParaCheque = 0;
  bool CB_CompensarDinheiro = false;
  bool CB_CompensarChequeVista = false;

  // [TEF]
  int16_t TEF_UltNota_0_IndexOperadora = 0;
  int32_t TEF_UltNota_0_ContadorIdentificacao = 0;
  std::string TEF_UltNota_0_NomeDaRede;
  std::string TEF_UltNota_0_NSUTransacao;
  double TEF_UltNota_0_ValorTotal = 0;
  std::string TEF_UltNota_0_Finalizacao;
  std::string TEF_UltNota_0_TipoArquivoTEF;
  int16_t TEF_UltNota_0_QuantidadeLinhas = 0;
  int16_t TEF_UltNota_0_TipoTransacao = 0;
  int16_t TEF_UltNota_1_IndexOperadora = 0;
  int32_t TEF_UltNota_1_ContadorIdentificacao = 0;
  std::string TEF_UltNota_1_NomeDaRede;
  std::string TEF_UltNota_1_NSUTransacao;
  double TEF_UltNota_1_ValorTotal = 0;
  std::string TEF_UltNota_1_Finalizacao;
  std::string TEF_UltNota_1_TipoArquivoTEF;
  int16_t TEF_UltNota_1_QuantidadeLinhas = 0;
  int16_t TEF_UltNota_1_TipoTransacao = 0;

  // Not loaded from the file: set by the suite's programs at run time.
  std::string CAIXA_NomeOperador;
  plataforma::Moeda OPER_PgtoPendencia_Ult_Valor;
  std::string OPER_PgtoPendencia_Ult_Duplicata;
  int16_t PermiteOS = 0;
  std::string StringAberturaGaveta;

  // The writers: each saves a group of properties to the keys creation reads them from,
  // in the forms "SIM"/"NAO", decimal text, decimal comma and "HH:MM". A key that cannot
  // be written (read-only file, missing folder) stays as it was and the next ones are
  // still written; nothing is reported. Every write replaces the file whole.
  // SalvarCFG: the general settings, then GravarPropagandas. It sets OPER_Misto to False
  // when OPER_OnLine is True: on-line and mixed mode are never saved together.
  void SalvarCFG();
  void SalvarTEF_UltimaNota();
  void SalvarF4();
  void SalvarSelecionarF8();
  void SalvarConsultaClientesSimples();
  void SalvarCaixa();
  void SalvarECF_NomeVersaoDLL();
  void SalvarAguarde();
  void SalvarBloqueto();
  // One key "Linha" + Indice per object of LinhasBloqueto, in collection order.
  void SalvarMensagemBloqueto();
  void SalvarTodasCores();
  // Key "Certificado" of section "NFe" in "CertNFe.ini", emptied.
  void SalvarCertificadoNFe();
  void SalvarPendencia();

  // (Re)loads Propagandas from CaminhoPrograma + "Propag.ini": the lines up to the
  // first blank one, then the empty spare element.
  void LerPropagandas();
  // Writes Propagandas but its spare last element back to the same file, one line each
  // ended by CR LF. The file is replaced whole: a failure leaves the old one as it was.
  void GravarPropagandas();

  // One private-profile read: the value of key Legenda of section Chave in ArquivoINI,
  // or DEFAULT when the file, section or key is missing, cut to Tamanho - 1
  // characters and otherwise unchanged.
  std::string Busca_Valor_do_INI(std::string_view Chave, std::string_view Legenda,
                                 std::string_view DEFAULT, long Tamanho,
                                 std::string_view ArquivoINI);

 private:
  void CarregarChaves();
  void GravarConfiguracoesRegionais();
  void GravarChave(std::string_view secao, std::string_view chave, const std::string& valor,
                   std::string_view arquivo);
  void GravarChaves(const ChaveGravada* chaves, size_t quantas);

  long ultimoResultado_ = 0;  // of the last profile-function call
};

}  // namespace ModuloIntegrado
