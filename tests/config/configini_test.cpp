// The station settings: what every property becomes from the settings file, with the
// file missing, damaged, partial or complete, and what creation writes and fills
// besides (regional settings, bloqueto lines, advertisement lines).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "config/GlobaisModulo.h"
#include "config/configINI.h"
#include "fixtures/EstacaoTemporaria.h"
#include "fixtures/ZarvoIniCompleto.h"
#include "plataforma/Ini.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace {

using ModuloIntegrado::configINI;
using ModuloIntegrado::LinhasBloqueto;
using ModuloIntegrado::Propagandas;

// Every property that creation loads, with what it becomes in three files: with no key
// at all (the settings file missing), with the complete file of ZarvoIniCompleto.h, and
// with every key of that file present but empty.
template <typename T>
struct Propriedade {
  // Read as c.*p.membro in VerificarTabela, so one table row can check a property of any configINI
  // object of the row's type.
  T configINI::*membro;
  // The member's own name, streamed after each failed expectation so that a failure in a table of
  // over a hundred rows names its property.
  const char* nome;
  // Esperado picks one of these three by the Arquivo the object was loaded from.
  T ausente, completo, vazia;
};
// Expands to the first two initializers of a row, the member pointer and its name as text, so each
// row names the member once; it is undefined after the last table.
#define P(m) &configINI::m, #m

// The "completo" column must match what ZarvoIniCompleto.h holds for each key; the "vazia" column
// is "" for every text, since an empty value is kept as it is.
const Propriedade<std::string> kTextos[] = {
    {P(NFF_Impressora), "", "EPSON LX-300", ""},
    {P(NFF_ImpressoraBACKUP), "", "EPSON LX-300", ""},
    {P(BLOQUETO_Impressora), "", "HP LaserJet", ""},
    {P(BOBINAS_Impressora1), "", "arquivo:/tmp/bobina1.prn", ""},
    {P(BOBINAS_Impressora1_DLL), "", "MP2032.DLL", ""},
    {P(BOBINAS_Impressora2), "", "Bobina do caixa", ""},
    {P(BOBINAS_Impressora2_DLL), "", "DARUMA32.DLL", ""},
    {P(BOBINAS_StringImpressora), "", "27; 64", ""},
    {P(BOBINAS_StringAbertura), "27; 51; 18", "27; 112; 0", ""},
    {P(BOBINAS_StringGuilhotina), "27; 119", "29; 86; 0", ""},
    {P(BOBINAS_StringGuilhotinaParcial), "27; 109", "29; 86; 1", ""},
    {P(BOBINAS_StringFonteDestacar), "14", "27; 14", ""},
    {P(BOBINAS_StringFonteNormal), "20", "27; 20", ""},
    {P(BOBINAS_Titulo_PDO_PreVenda), "ORCAMENTO", "PRÉ-VENDA", ""},
    {P(BOBINAS_Titulo_PDO_Orcamento), "ORCAMENTO", "ORÇAMENTO", ""},
    {P(BOBINAS_Titulo_PDO_Pedido), "PEDIDO", "PEDIDO DE VENDA", ""},
    {P(BOBINAS_Mensagem01_PDO), "", "Obrigado pela preferência", ""},
    {P(BOBINAS_Mensagem02_PDO), "", "Volte sempre, é um prazer!", ""},
    {P(BOBINAS_Mensagem03_PDO), "", "Trocas em até 30 dias", ""},
    {P(PDV_BOBINA_AbreGaveta), "", "27; 112; 0; 25; 250", ""},
    {P(ECF_NomeVersaoDLL), "", "BEMAFI32 v5.1", ""},
    {P(OPER_Servidor), "", "\\\\SERVIDOR\\ZARVO", ""},
    {P(OPER_ModeloBloqueto), "", "ITAU", ""},
    {P(ROMANEIO_Impressora), "", "Romaneio LX", ""},
    {P(MENU_Desenho), "Zarvo", "Loja Centro", ""},
    {P(TEF_UltNota_0_NomeDaRede), "", "REDECARD", ""},
    {P(TEF_UltNota_0_NSUTransacao), "", "000123456", ""},
    {P(TEF_UltNota_0_Finalizacao), "", "0123456789", ""},
    {P(TEF_UltNota_0_TipoArquivoTEF), "", "TEF_DIAL", ""},
    {P(TEF_UltNota_1_NomeDaRede), "", "CIELO", ""},
    {P(TEF_UltNota_1_NSUTransacao), "", "000654321", ""},
    {P(TEF_UltNota_1_Finalizacao), "", "9876543210", ""},
    {P(TEF_UltNota_1_TipoArquivoTEF), "", "TEF_DISC", ""},
};
// A number present but empty does not convert: the property keeps its initial 0.
const Propriedade<int16_t> kInteiros[] = {
    {P(NFF_ModeloNota), 0, 2, 0},
    {P(TECLADO_Tipo), 0, 4, 0},
    {P(BOBINAS_Pro_OrdenarPor), 0, 2, 0},
    {P(BOBINAS_SaltarLinhas), 10, 6, 0},
    {P(PDV_BOBINA_Tipo), 2, 1, 0},
    {P(BALANCA_CheckoutPorta), 0, 1, 0},
    {P(BALANCA_CheckoutFabricante), 0, 3, 0},
    {P(ECF_Fabricante), 0, 7, 0},
    {P(ECF_Onde), 0, 2, 0},
    {P(ECF_TEF_NumeroLinhasEntreVias), 0, 6, 0},
    {P(ECF_TEF_TempoEsperaEntreVias), 0, 9, 0},
    {P(OPER_MostrarEstoqueTempo), 30, 15, 0},
    {P(OPER_F4QualCodigo), 0, 1, 0},
    {P(OPER_Resolucao), -1, 2, 0},
    {P(OPER_PDO_StatusInicial), 0, 3, 0},
    {P(CHEQUE_Fabricante), 0, 5, 0},
    {P(CHEQUE_Onde), 0, 4, 0},
    {P(CHEQUE_Velocidade), 0, 9, 0},
    {P(CHEQUE_Data), 0, 1, 0},
    {P(TEF_UltNota_0_IndexOperadora), 0, 1, 0},
    {P(TEF_UltNota_0_QuantidadeLinhas), 0, 24, 0},
    {P(TEF_UltNota_0_TipoTransacao), 0, 10, 0},
    {P(TEF_UltNota_1_IndexOperadora), 0, 2, 0},
    {P(TEF_UltNota_1_QuantidadeLinhas), 0, 30, 0},
    {P(TEF_UltNota_1_TipoTransacao), 0, 20, 0},
};
// 32-bit properties; their absent values differ from the empty-key value of 0, so a loader that
// fell back to a default for a present key would fail here.
const Propriedade<int32_t> kLongos[] = {
    {P(CAIXA_Operador), 0, 42, 0},
    {P(CAIXA_Dia), 0, 45000, 0},
    {P(ECF_OperacaoPadrao), 0, 123456, 0},
    {P(OPER_F4Altura), 6450, 7000, 0},
    {P(OPER_F4Largura), 8970, 9500, 0},
    {P(OPER_F4LegendaAltura), 870, 900, 0},
    {P(OPER_PgtoPendenciaCliente), -1, 1234, 0},
    {P(OPER_Email_OutlookExpress), -1, 0, 1},  // three-valued: the empty text is "other"
    {P(PRECO_TabelaPreco), -1, 3, 0},
    {P(CB_ContaParaDinheiro), -1, 11, 0},
    {P(CB_ContaParaCheque), -1, 12, 0},
    {P(TEF_UltNota_0_ContadorIdentificacao), 0, 17, 0},
    {P(TEF_UltNota_1_ContadorIdentificacao), 0, 18, 0},
};
// Compared with EXPECT_DOUBLE_EQ, so a value such as 99.9 need only match within a few units in
// the last place.
const Propriedade<double> kDoubles[] = {
    {P(BOBINAS_CanhotoDescAVista_PDO), 5, 7.5, 0},
    {P(PRECO_MargemLucro), 0, 35.75, 0},
    {P(TEF_UltNota_0_ValorTotal), 0, 150.25, 0},
    {P(TEF_UltNota_1_ValorTotal), 0, 99.9, 0},
};
// Turns a clock time into a fraction of a day: minutes since midnight over 1440. For example,
// Hora(8, 30) is 510 / 1440 = 0.3541666… and Hora(23, 59) is 1439 / 1440.
constexpr plataforma::Data Hora(int h, int m) { return {(h * 60 + m) / 1440.0}; }
// The "vazia" column is a value-initialized Data: a present but empty time keeps the initial
// value, not 12:00 or 23:59.
const Propriedade<plataforma::Data> kHoras[] = {
    {P(ECF_HoraFechamentoInicial), Hora(12, 0), Hora(8, 30), {}},
    {P(ECF_HoraFechamentoFinal), Hora(23, 59), Hora(18, 45), {}},
};
// Present but empty: rule N gives True, rule S False, rule L the opposite of its match
// value.
const Propriedade<bool> kBooleanos[] = {
    // With the electronic invoice on ("Utilizada" anything but "NAO") the station never
    // asks for a number, whatever "PedeNumero" holds.
    {P(OPER_SolicitaNumeroNota), false, false, false},
    {P(NFE_Utilizada), false, true, true},
    {P(NFE_UtilizadaBACKUP), false, true, true},
    {P(BOBINAS_48Colunas), true, false, true},
    {P(BOBINAS_Cab_Endereco), true, false, true},
    {P(BOBINAS_Cab_Fone), true, false, true},
    {P(BOBINAS_Cab_CNPJIE), true, false, true},
    {P(BOBINAS_Pro_1Linha), false, true, true},
    {P(BOBINAS_Pro_DescricaoCompleta), false, true, true},
    {P(BOBINAS_Pro_SemCodigo), false, true, true},
    {P(BOBINAS_Pro_Vendedor), false, true, true},
    {P(BOBINAS_Pro_GradeExpandida_PDO), false, true, true},
    {P(BOBINAS_Pro_ValorBruto_PDO), false, true, true},
    {P(BOBINAS_Pro_DescontoDetalhado_PDO), false, true, true},
    {P(BOBINAS_Pro_SepararPorLinha), false, true, true},
    {P(BOBINAS_Cli_Endereco), true, false, true},
    {P(BOBINAS_Cli_Bairro), true, false, true},
    {P(BOBINAS_Cli_CidadeUF), true, false, true},
    {P(BOBINAS_Cli_Fone), true, false, true},
    {P(BOBINAS_Cli_CICCNPJ), true, false, true},
    {P(BOBINAS_Cli_Endereco_Entrega), false, true, true},
    {P(BOBINAS_Cli_Bairro_Entrega), false, true, true},
    {P(BOBINAS_Cli_CidadeUF_Entrega), false, true, true},
    {P(BOBINAS_DescEspecieAPrazo_PDV), true, false, true},
    {P(BOBINAS_TrocaComoEspecie_PDV), true, false, true},
    {P(BOBINAS_Carne_PDV), true, false, true},
    {P(BOBINAS_LimiteCredito_PDV), false, true, true},
    {P(BOBINAS_DiscriminarParcelas_PDV), false, true, true},
    {P(BOBINAS_ConfissaoDivida_PDV), true, false, true},
    {P(BOBINAS_NumeroPedido_PDV), false, true, true},
    {P(BOBINAS_Observacoes_PDO), false, true, true},
    {P(BOBINAS_PrevisaoEntrega_PDO), false, true, true},
    {P(BOBINAS_Canhoto_PDO), false, true, true},
    {P(BOBINAS_EconomiaDeLinhas), true, false, true},
    {P(PDV_BOBINA_ImprimirVenda), true, false, false},
    {P(PDV_BOBINA_ImprimirCaixa), true, false, false},
    {P(PDV_BOBINA_ImprimirCancelamentos), true, false, false},
    {P(PDV_BOBINA_QuestionaImpressao_Vendas), false, true, false},
    {P(PDV_BOBINA_QuestionaImpressao_VendasPadrao), false, true, false},
    {P(PDV_BOBINA_QuestionaImpressao_Pagto), false, true, false},
    {P(PDV_BOBINA_QuestionaImpressao_PagtoPadrao), false, true, false},
    {P(PDV_BOBINA_QuestionaImpressao_Caixa), false, true, false},
    {P(PDV_BOBINA_QuestionaImpressao_CaixaPadrao), false, true, false},
    {P(PDV_BOBINA_QuestionaImpressao_Cancelamentos), false, true, false},
    {P(PDV_BOBINA_QuestionaImpressao_CancelamentosPadrao), false, true, false},
    {P(PDV_BOBINA_2Vias), false, true, true},
    {P(CAIXA_Aberto), false, true, true},
    {P(ECF_Gaveta), true, false, false},
    {P(ECF_Arredonda), true, false, false},
    {P(ECF_ArredondaABNT), false, true, true},
    {P(ECF_TicketPagamento), true, false, false},
    {P(ECF_ImprimeTicketPagamentoInfAdicionais), false, true, false},
    {P(ECF_Autentica), true, false, false},
    {P(ECF_QuestionaTicketPagamento), false, true, false},
    {P(ECF_QuestionaTicketPagamentoPadrao), false, true, false},
    {P(ECF_ImprimeCarne), false, true, false},
    {P(ECF_ImprimeCarne2Vias), false, true, false},
    {P(ECF_ImprimeCarneCodigoBarras), true, false, false},
    {P(ECF_ImprimeCarneSaldo), true, false, false},
    {P(ECF_ImprimeConfissaoDivida), false, true, false},
    {P(ECF_ImprimeConfissaoDividaSaldo), true, false, false},
    {P(ECF_TEF_Imprime2Vias), true, false, false},
    {P(ECF_TEF_UsarGuilhotinaEntreVias), true, false, false},
    {P(OPER_MostrarEstoque), false, true, true},
    {P(OPER_MostrarTodasCores), true, false, false},
    {P(OPER_OnLine), true, false, false},
    {P(OPER_OnLineBACKUP), true, false, false},
    {P(OPER_Misto), false, true, false},
    {P(OPER_PermiteVendedor), false, true, false},
    {P(OPER_IniciaComVendedor), false, true, false},
    {P(OPER_IniciaComCliente), false, true, false},
    {P(OPER_Cliente_Rapido), false, true, false},
    {P(OPER_CodigoComXouV), false, true, false},
    {P(OPER_PermitePDO), false, true, false},
    {P(OPER_PermitePDO_Atacado), true, false, false},
    {P(OPER_PermitePDO_Varejo), true, false, false},
    {P(OPER_PermitePDO_VerificaEstoque), false, true, false},
    {P(OPER_SolicitaDadosCliente), false, true, false},
    {P(EmAguarde), false, true, false},
    {P(OPER_F4Aplicacao), true, false, false},
    {P(OPER_TiraTeima), false, true, false},
    {P(OPER_MostrarData), false, true, false},
    {P(OPER_ClientesConsultaRapida), false, true, false},
    {P(OPER_EstenderGridProdutos), false, true, false},
    {P(OPER_Atacado), false, true, false},
    {P(OPER_F8Selecionar), true, false, false},
    {P(OPER_AgruparProdutosIguais), true, false, false},
    {P(OPER_PgtoPendencia), false, true, false},
    {P(ROMANEIO_QuestionaImpressao), false, true, false},
    {P(ROMANEIO_QuestionaImpressao_Padrao), false, true, false},
    {P(CHEQUE_Cruzado), false, true, true},
    {P(CHEQUE_Nominal), false, true, true},
    {P(PDO_SolicitaSenhaFuncionario), false, true, true},
    {P(PDO_MostraMargem), false, true, true},
    {P(PDO_BOBINA_QuestionaImpressao), false, true, true},
    {P(PDO_BOBINA_QuestionaImpressaoPadrao), false, true, true},
    {P(PDO_BOBINA_Orcamento_Impressora1), false, true, true},
    {P(PDO_BOBINA_Orcamento_Impressora2), false, true, true},
    {P(PDO_BOBINA_PreVenda_Impressora1), true, false, true},
    {P(PDO_BOBINA_PreVenda_Impressora2), true, false, true},
    {P(PDO_QuestionaImpressaoWORD), false, true, true},
    {P(PDO_QuestionaImpressaoWORDPadrao), false, true, true},
    {P(PDO_QuestionaImpressaoHTML), false, true, true},
    {P(PDO_QuestionaImpressaoHTMLPadrao), false, true, true},
    {P(PDO_WORD), false, true, false},
    {P(PDO_HTML), false, true, false},
    {P(PDO_Orcamento_WORD), false, true, true},
    {P(PDO_Orcamento_HTML), false, true, true},
    {P(PDO_HTML_Email), false, true, true},
    {P(PRECO_TrabalhaPrecoCompra), false, true, false},
    {P(PRECO_TrabalhaPrecoReposicao), false, true, false},
    {P(PRECO_TrabalhaTabelaPreco), false, true, false},
    {P(CB_CompensarDinheiro), true, false, true},
    {P(CB_CompensarChequeVista), true, false, true},
};
#undef P

// Which of the three files the object was loaded from.
enum class Arquivo { Ausente, Completo, Vazio };

template <typename T>
const T& Esperado(const Propriedade<T>& p, Arquivo a) {
  // Ausente gives the first column, Completo the second, and anything else, here only Vazio, the
  // third.
  return a == Arquivo::Ausente ? p.ausente : a == Arquivo::Completo ? p.completo : p.vazia;
}

// N is deduced from the array reference, so each table is walked whole without a separate count.
template <typename T, size_t N>
void VerificarTabela(const configINI& c, const Propriedade<T> (&tabela)[N], Arquivo a) {
  for (const auto& p : tabela) {
    // The comparison is chosen at compile time. Doubles are compared by units in the last place;
    // Data is compared through its valor with an absolute 1e-9, since a time read from text and
    // one built by Hora may differ in the last bits; every other type must be exactly equal.
    if constexpr (std::is_same_v<T, double>)
      EXPECT_DOUBLE_EQ(c.*p.membro, Esperado(p, a)) << p.nome;
    else if constexpr (std::is_same_v<T, plataforma::Data>)
      EXPECT_NEAR((c.*p.membro).valor, Esperado(p, a).valor, 1e-9) << p.nome;
    else
      EXPECT_EQ(c.*p.membro, Esperado(p, a)) << p.nome;
  }
}

// Runs all six tables against one file kind; a property that is in no table is not checked by any
// test that relies on this.
void VerificarTodas(const configINI& c, Arquivo a) {
  VerificarTabela(c, kTextos, a);
  VerificarTabela(c, kInteiros, a);
  VerificarTabela(c, kLongos, a);
  VerificarTabela(c, kDoubles, a);
  VerificarTabela(c, kHoras, a);
  VerificarTabela(c, kBooleanos, a);
}

// Used where a file that cannot be read or parsed must leave exactly the state of a station with
// no settings file.
void VerificarComoSemChaves(const configINI& c) { VerificarTodas(c, Arquivo::Ausente); }

// The complete file with every value removed: each key is present and empty.
std::string SemValores(std::string_view arquivo) {
  // Walks the text one line at a time. For example, "Nome=EPSON LX-300" becomes "Nome=" and "[Nota
  // Fiscal]" is kept whole.
  std::string saida;
  size_t inicio = 0;
  while (inicio < arquivo.size()) {
    // A last line without a newline still ends at the text's end; a text ending in a newline adds
    // no empty line after it.
    size_t fim = arquivo.find('\n', inicio);
    if (fim == std::string_view::npos) fim = arquivo.size();
    std::string_view linha = arquivo.substr(inicio, fim - inicio);
    const size_t igual = linha.find('=');
    // Lines starting with "[" are kept whole even if they hold "="; otherwise the line is cut just
    // after its first "=", and a line without "=" is kept whole.
    if (!linha.starts_with('[') && igual != std::string_view::npos) linha = linha.substr(0, igual + 1);
    // Every line is rejoined with CR LF, whatever the input used.
    saida.append(linha).append("\r\n");
    inicio = fim + 1;
  }
  return saida;
}

// Each test gets a new EstacaoTemporaria, so files written by one test never reach another.
// GravarINI goes through Gravar; tests use GravarBytes instead where the exact bytes matter.
class ConfigINITeste : public ::testing::Test {
 protected:
  testes::EstacaoTemporaria estacao;

  void GravarINI(std::string_view texto) { estacao.Gravar("ZARVO.INI", texto); }
};

// Nothing is written before the object is built, so every key is read as absent.
TEST_F(ConfigINITeste, SemArquivoDeConfiguracaoCadaPropriedadeTomaOValorDaChaveAusente) {
  configINI c;
  VerificarComoSemChaves(c);
  // The examples the suite's users know.
  EXPECT_TRUE(c.BOBINAS_48Colunas);
  EXPECT_EQ(c.BOBINAS_SaltarLinhas, 10);
  EXPECT_EQ(c.BOBINAS_StringAbertura, "27; 51; 18");
  EXPECT_EQ(c.OPER_F4Largura, 8970);
  EXPECT_EQ(c.OPER_Resolucao, -1);
  EXPECT_EQ(c.MENU_Desenho, "Zarvo");
  EXPECT_TRUE(c.ECF_Arredonda);
  EXPECT_TRUE(c.OPER_OnLine);

  // LinhasBloqueto is a collection shared across objects: six lines with indices 0 to 5, each
  // holding a single blank when its key is absent.
  ASSERT_EQ(LinhasBloqueto().size(), 6u);
  for (int32_t n = 0; n < 6; ++n) {
    EXPECT_EQ(LinhasBloqueto()[n].Indice, n);
    EXPECT_EQ(LinhasBloqueto()[n].Texto, " ");
  }
  // The advertisement list always ends with one empty element; with no Propag.ini that element is
  // all it holds.
  EXPECT_EQ(Propagandas(), std::vector<std::string>{""});

  // Properties that creation does not load start empty.
  EXPECT_EQ(c.CAIXA_NomeOperador, "");
  // The load leaves this at a default-constructed Moeda.
  EXPECT_EQ(c.OPER_PgtoPendencia_Ult_Valor, plataforma::Moeda());
  EXPECT_EQ(c.OPER_PgtoPendencia_Ult_Duplicata, "");
  EXPECT_EQ(c.PermiteOS, 0);
  EXPECT_EQ(c.StringAberturaGaveta, "");
}

TEST_F(ConfigINITeste, ArquivoSemAsSecoesOuComLixoEOmesmoQueArquivoAusente) {
  // The byte count is sizeof minus 1, which drops only the literal's own terminator. Building the
  // std::string from pointer and length keeps the embedded NULs that a plain const char*
  // constructor would stop at.
  static constexpr char kBinario[] = "\0\x01\xff\xfe[\x80\x81]\n\0=\0\n\xff\xff\xff";
  const std::pair<const char*, std::string> casos[] = {
      {"vazio", ""},
      {"outras seções", "[Outra]\r\nNome=X\r\n[Mais uma]\r\nModo=NAO\r\n"},
      {"chaves fora de seção e linhas sem =", "Nome=X\r\nModeloNF 3\r\n=SIM\r\n[[[\r\n]\r\n"},
      {"bytes binários", std::string(kBinario, sizeof kBinario - 1)},
  };
  // SCOPED_TRACE tags each failure with the case name; the same file name is rewritten for every
  // case.
  for (const auto& [nome, bytes] : casos) {
    SCOPED_TRACE(nome);
    estacao.GravarBytes("ZARVO.INI", bytes);
    configINI c;
    VerificarComoSemChaves(c);
  }
}

// Three ways for the path to exist but not yield text. In each, the load must end with the values
// of a station that has no settings file.
TEST_F(ConfigINITeste, ArquivoQueNaoSePodeLerEOMesmoQueArquivoAusente) {
  const auto caminho = estacao.Pasta() / "ZARVO.INI";
  {
    SCOPED_TRACE("uma pasta com o nome do arquivo");
    // A directory at the file's path: opening it for reading as a file does not give text.
    std::filesystem::create_directory(caminho);
    configINI c;
    VerificarComoSemChaves(c);
    // Removed so the next block can create the FIFO at the same path.
    std::filesystem::remove(caminho);
  }
  {
    // A reader must not wait for a writer that never comes.
    SCOPED_TRACE("um FIFO com o nome do arquivo");
    // Opening a FIFO for reading blocks until a writer opens it, so a load that waited for one
    // would hang this test rather than fail it. ASSERT stops the test if the FIFO cannot be made.
    ASSERT_EQ(::mkfifo(caminho.c_str(), 0600), 0);
    configINI c;
    VerificarComoSemChaves(c);
    std::filesystem::remove(caminho);
  }
  // The superuser ignores permission bits and could still read the file, so this case runs only
  // for another effective user.
  if (::geteuid() != 0) {
    SCOPED_TRACE("um arquivo sem permissão de leitura");
    estacao.Gravar("ZARVO.INI", testes::kZarvoIniCompleto);
    // With every permission bit removed, only a load that fails to read can keep the absent
    // values; a load that read the file would yield the Completo column.
    std::filesystem::permissions(caminho, std::filesystem::perms::none);
    configINI c;
    VerificarComoSemChaves(c);
  }
}

TEST_F(ConfigINITeste, ArquivoCompletoDaACadaPropriedadeOValorDoArquivo) {
  GravarINI(testes::kZarvoIniCompleto);
  // The file supplies Servidor, so this program path must not be used for it; with the key absent
  // it would give "C:\ZARVO".
  ModuloIntegrado::CaminhoPrograma() = "C:\\ZARVO\\";
  configINI c;
  VerificarTodas(c, Arquivo::Completo);
  // These must match the six Linha keys of the complete file, in order.
  const char* linhas[] = {"Não receber após o vencimento", "Multa de 2% após o vencimento",
                          "Juros de 0,033% ao dia",        "Sujeito a protesto",
                          "Pagável em qualquer banco",     "Até o vencimento"};
  ASSERT_EQ(LinhasBloqueto().size(), 6u);
  for (int32_t n = 0; n < 6; ++n) {
    EXPECT_EQ(LinhasBloqueto()[n].Indice, n);
    EXPECT_EQ(LinhasBloqueto()[n].Texto, linhas[n]);
  }
}

// Every key of the complete file is present with nothing after its "=".
TEST_F(ConfigINITeste, CadaChavePresenteMasVaziaDaOValorInicialOuARegraDoTextoVazio) {
  GravarINI(SemValores(testes::kZarvoIniCompleto));
  // Neither the server's default nor any other default is used for a key that is there.
  ModuloIntegrado::CaminhoPrograma() = "C:\\ZARVO\\";
  configINI c;
  VerificarTodas(c, Arquivo::Vazio);
  ASSERT_EQ(LinhasBloqueto().size(), 6u);
  // A present empty Linha gives "", unlike an absent one, which gives a single blank.
  for (const auto& linha : LinhasBloqueto()) EXPECT_EQ(linha.Texto, "") << linha.Indice;
}

TEST_F(ConfigINITeste, SecaoComOutroNomeDeixaSoAsSuasChavesAusentes) {
  // "Operação" written without its accents, as a hand edit might leave it.
  std::string texto(testes::kZarvoIniCompleto);
  // find must succeed: with npos as the position, std::string::replace throws std::out_of_range.
  // Only the section header changes; its keys stay in the same place.
  texto.replace(texto.find("[Operação]"), std::string_view("[Operação]").size(), "[Operacao]");
  GravarINI(texto);
  configINI c;
  // These are the absent values (OnLine true, F4Largura 8970, Email -1, Servidor ""), not the
  // values the renamed section holds.
  EXPECT_TRUE(c.OPER_OnLine);
  EXPECT_EQ(c.OPER_F4Largura, 8970);
  EXPECT_EQ(c.OPER_Servidor, "");
  EXPECT_EQ(c.OPER_Email_OutlookExpress, -1);
  EXPECT_FALSE(c.OPER_PermiteVendedor);
  // The sections around it load as usual.
  EXPECT_EQ(c.BALANCA_CheckoutFabricante, 3);
  EXPECT_EQ(c.ROMANEIO_Impressora, "Romaneio LX");
}

TEST_F(ConfigINITeste, ArquivoDanificadoNuncaDerrubaACarga) {
  // The complete file with bytes overwritten at random (line breaks, NULs, "=", "[",
  // bytes of the upper half), cut short at random, and drowned in random bytes; the load
  // always completes with its six bloqueto lines.
  const std::string original = plataforma::ParaWindows1252(testes::kZarvoIniCompleto);
  // A fixed seed gives the same 24 damaged files on every run; std::mt19937's output sequence is
  // fixed by the standard, so a failing round can be reproduced.
  std::mt19937 gerador(20240611);
  // Bytes that take part in parsing lines, sections, keys, comments and quotes, plus bytes of the
  // upper half that are not valid text in every encoding.
  const char especiais[] = {'\0', '\r', '\n', '=', '[', ']', ';', '"', ' ', '\xff', '\x81', ','};
  for (int rodada = 0; rodada < 24; ++rodada) {
    SCOPED_TRACE(rodada);
    std::string bytes = original;
    for (int i = 0; i < 60; ++i) {
      // 60 overwrites per round at random positions, which may repeat. The size is never zero,
      // because each round starts from the full file.
      const size_t pos = gerador() % bytes.size();
      bytes[pos] = (gerador() % 2) ? especiais[gerador() % sizeof especiais]
                                   : static_cast<char>(gerador() % 256);
    }
    // Rounds 1, 5, 9 and so on cut the file to a random length below its size, possibly to
    // nothing. Rounds 2, 6, 10 and so on wrap it in 16384 random bytes on each side. Rounds 0 and
    // 3 modulo 4 are only overwritten.
    if (rodada % 4 == 1) bytes.resize(gerador() % bytes.size());
    if (rodada % 4 == 2) {
      std::string lixo(1 << 14, '\0');
      for (char& b : lixo) b = static_cast<char>(gerador() % 256);
      bytes = lixo + bytes + lixo;
    }
    estacao.GravarBytes("ZARVO.INI", bytes);
    ModuloIntegrado::LiberarLinhasBloqueto();
    configINI c;
    // Whatever the bytes, the load adds its six bloqueto lines and respects the property limits.
    EXPECT_EQ(LinhasBloqueto().size(), 6u);
    // Len counts characters, so 99 and 49 hold even when the random bytes decode as multibyte
    // text.
    EXPECT_LE(plataforma::Len(c.BOBINAS_Impressora1), 99);
    EXPECT_LE(plataforma::Len(c.MENU_Desenho), 49);
  }
}

TEST_F(ConfigINITeste, ChavePresenteMasVaziaNaoUsaOPadrao) {
  GravarINI(
      "[Imprime Bobina]\r\n48Colunas=\r\nStringAbertura=\r\nSaltarLinhas=\r\n"
      "CanhotoDescAVista_PDO=\r\nTitulo_PDO_PreVenda=\r\n"
      "[Imprime Nota]\r\nImprimirVenda=\r\n"
      "[Nota Fiscal]\r\nGaveta=\r\nHFfinal=\r\nImprimeTicketPagamento2Vias=SIM\r\n"
      "ImprimeTicketPagamentoInfAdicionais=\r\n"
      "[Operação]\r\nServidor=\r\nEmail_OutlookExpress=\r\nUsaVendedor=\r\n"
      "[Imprime Bloqueto]\r\nLinha0=\r\n");
  // With Servidor present and empty, the result stays "" and does not become this program path.
  ModuloIntegrado::CaminhoPrograma() = "C:\\ZARVO\\";
  configINI c;
  EXPECT_TRUE(c.BOBINAS_48Colunas);           // rule N: only "NAO" is False
  EXPECT_EQ(c.BOBINAS_StringAbertura, "");    // text
  EXPECT_EQ(c.BOBINAS_SaltarLinhas, 0);       // number: initial value, not the default 10
  EXPECT_EQ(c.BOBINAS_CanhotoDescAVista_PDO, 0);
  EXPECT_EQ(c.BOBINAS_Titulo_PDO_PreVenda, "");
  EXPECT_FALSE(c.PDV_BOBINA_ImprimirVenda);  // rule S: only "SIM" is True
  EXPECT_FALSE(c.ECF_Gaveta);                // rule L: the opposite of its match value
  EXPECT_FALSE(c.OPER_PermiteVendedor);
  EXPECT_EQ(c.ECF_HoraFechamentoFinal, plataforma::Data{});
  EXPECT_FALSE(c.ECF_ImprimeTicketPagamentoInfAdicionais);
  EXPECT_EQ(c.OPER_Servidor, "");
  // Present and empty counts as "other" and gives 1; absent gives -1.
  EXPECT_EQ(c.OPER_Email_OutlookExpress, 1);
  EXPECT_EQ(LinhasBloqueto()[0].Texto, "");
  // Linha1 is absent, so it keeps the single blank, while Linha0, present and empty, gives "".
  EXPECT_EQ(LinhasBloqueto()[1].Texto, " ");
}

TEST_F(ConfigINITeste, ValoresMaioresQueOTamanhoSaoCortados) {
  // 120 characters, past the 99 that Impressora1 keeps.
  const std::string longo(120, 'x');
  std::string cedilhas;
  // 60 cedilhas take 120 bytes in UTF-8 but are 60 characters, which is what the limit counts.
  for (int i = 0; i < 60; ++i) cedilhas += "ç";
  GravarINI("[Imprime Bobina]\r\nCab_Endereco=NAOX\r\nImpressora1=" + longo +
            "\r\nMensagem01_PDO=" + cedilhas + "\r\n"
            "[TEF]\r\nUltNota_0_ContadorIdentificacao=123\r\nUltNota_0_ValorTotal=1234,56\r\n"
            "UltNota_1_TipoArquivoTEF=ABCDEFGHIJKL\r\n"
            "[Imprime Bloqueto]\r\nLinha2=" + longo + "\r\n"
            "[Operação]\r\nEmail_OutlookExpress=NAOSIM\r\n");
  configINI c;
  // Only three characters are read for this key, so "NAOX" is seen as "NAO".
  EXPECT_FALSE(c.BOBINAS_Cab_Endereco);  // read as "NAO"
  EXPECT_EQ(c.BOBINAS_Impressora1, std::string(99, 'x'));
  EXPECT_EQ(plataforma::Len(c.BOBINAS_Mensagem01_PDO), 60);  // characters, not bytes
  // Two characters are read: "123" becomes "12". ValorTotal reads six, so "1234,56" becomes
  // "1234,5", which is 1234.5.
  EXPECT_EQ(c.TEF_UltNota_0_ContadorIdentificacao, 12);
  EXPECT_DOUBLE_EQ(c.TEF_UltNota_0_ValorTotal, 1234.5);
  // Nine characters are kept out of twelve; Linha2 keeps 41 of 120.
  EXPECT_EQ(c.TEF_UltNota_1_TipoArquivoTEF, "ABCDEFGHI");
  EXPECT_EQ(LinhasBloqueto()[2].Texto, std::string(41, 'x'));
  // Five characters are read: "NAOSI" is neither "NAO" nor "SIM", so the result is 1.
  EXPECT_EQ(c.OPER_Email_OutlookExpress, 1);  // "NAOSI" is neither
}

TEST_F(ConfigINITeste, NumerosSeguemAsConfiguracoesRegionaisBrasileiras) {
  struct Caso {
    const char* valor;
    double esperado;
  };
  // MargemLucro (Double, 6 characters read) and SaltarLinhas (Integer, 4 read).
  const Caso doubles[] = {
      {"12,5", 12.5}, {"-3,25", -3.25},
      {"12.5", 125},  // the point separates thousands
      {"1.234", 1234}, {"abc", 0}, {"1,2,3", 0}, {" 7 ", 7},
  };
  for (const auto& caso : doubles) {
    SCOPED_TRACE(caso.valor);
    // Each case rewrites the whole file, so no value carries over from the previous case.
    GravarINI(std::string("[Preço]\r\nMargemLucro=") + caso.valor + "\r\n");
    configINI c;
    EXPECT_DOUBLE_EQ(c.PRECO_MargemLucro, caso.esperado);
  }
  // Rounding is half to even: "2,5" gives 2 and "3,5" gives 4. A point separates thousands, so
  // "1.2" gives 12. A present empty value keeps the initial 0, not the absent value 10.
  const Caso inteiros[] = {
      {"2,5", 2}, {"3,5", 4}, {"-1", -1}, {"1.2", 12}, {"x1", 0}, {"", 0},
  };
  for (const auto& caso : inteiros) {
    SCOPED_TRACE(caso.valor);
    GravarINI(std::string("[Imprime Bobina]\r\nSaltarLinhas=") + caso.valor + "\r\n");
    configINI c;
    EXPECT_EQ(c.BOBINAS_SaltarLinhas, caso.esperado);
  }
}

TEST_F(ConfigINITeste, NumeroForaDoIntervaloMantemOValorInicial) {
  GravarINI(
      "[Imprime Bobina]\r\nPro_OrdenarPor=9999\r\nSaltarLinhas=40000\r\n"
      "[Operação]\r\nF4Altura=9999999999999\r\nF4Largura=-2147483648\r\n"
      "[Nota Fiscal]\r\nHFinicial=25:99\r\nHFfinal=08:30\r\n");
  configINI c;
  // 9999 fits in int16_t, whose maximum is 32767, so it is taken as written.
  EXPECT_EQ(c.BOBINAS_Pro_OrdenarPor, 9999);
  // Without the four-character cut, 40000 would overflow int16_t.
  EXPECT_EQ(c.BOBINAS_SaltarLinhas, 4000);  // four characters are read
  // 9999999999999 does not fit in 32 bits: the property keeps its initial 0, not the absent value
  // 6450.
  EXPECT_EQ(c.OPER_F4Altura, 0);
  // INT32_MIN fits and is taken. It is written as -2147483647 - 1 because the literal 2147483648
  // is too large for int, so -2147483648 would be a wider type.
  EXPECT_EQ(c.OPER_F4Largura, -2147483647 - 1);
  // Hour 25 with minute 99 is not a time: the initial value stays, not the absent 12:00.
  EXPECT_EQ(c.ECF_HoraFechamentoInicial, plataforma::Data{});
  // 8.5 / 24 equals (8 × 60 + 30) / 1440, the same fraction that Hora(8, 30) builds.
  EXPECT_DOUBLE_EQ(c.ECF_HoraFechamentoFinal.valor, 8.5 / 24);
  // The load went on after the failing steps.
  EXPECT_EQ(c.OPER_F4LegendaAltura, 870);
  EXPECT_TRUE(c.ECF_TEF_Imprime2Vias);
}

TEST_F(ConfigINITeste, RegrasNeSComparamOTextoExato) {
  struct Caso {
    const char* valor;
    bool n;  // "48Colunas"
    bool s;  // "ImprimirVenda"
  };
  const Caso casos[] = {
      {"NAO", false, false}, {"SIM", true, true}, {"nao", true, false}, {"sim", true, false},
      {"N", true, false},    {"S", true, false},  {"0", true, false},   {"1", true, false},
      {" NAO", true, false},  // a blank inside the quotes is part of the value
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.valor);
    // Each value is wrapped in quotes, so surrounding blanks reach the comparison unchanged.
    GravarINI(std::string("[Imprime Bobina]\r\n48Colunas=\"") + caso.valor +
              "\"\r\n[Imprime Nota]\r\nImprimirVenda=\"" + caso.valor + "\"\r\n");
    configINI c;
    EXPECT_EQ(c.BOBINAS_48Colunas, caso.n);
    EXPECT_EQ(c.PDV_BOBINA_ImprimirVenda, caso.s);
  }
}

// For each key of rule L: the property with the key absent, then holding "0", "1",
// "SIM", "NAO" and nothing.
struct CasoL {
  // Section header text written between "[" and "]".
  const char* secao;
  const char* chave;
  // Member read back after each load.
  bool configINI::*propriedade;
  // Expected property for each written value, in the order the test writes them.
  bool ausente, zero, um, sim, nao, vazio;
};
// Across every row, "SIM" gives true and "NAO" gives false; the numeric form differs by key, with
// "1" meaning true for some and "0" for others, and so does the empty value.
const CasoL kRegraL[] = {
    {"Nota Fiscal", "PedeNumero", &configINI::OPER_SolicitaNumeroNota, false, true, false, true, false, true},
    {"Caixa", "Situacao", &configINI::CAIXA_Aberto, false, false, true, true, false, true},
    {"Nota Fiscal", "Gaveta", &configINI::ECF_Gaveta, true, true, false, true, false, false},
    {"Nota Fiscal", "Arredonda", &configINI::ECF_Arredonda, true, true, false, true, false, false},
    {"Nota Fiscal", "TicketPagamento", &configINI::ECF_TicketPagamento, true, true, false, true, false, false},
    {"Nota Fiscal", "Autenticacao", &configINI::ECF_Autentica, true, true, false, true, false, false},
    {"Operação", "MostraEstoque", &configINI::OPER_MostrarEstoque, false, true, false, true, false, true},
    {"Operação", "TodasCores", &configINI::OPER_MostrarTodasCores, true, false, true, true, false, false},
    {"Operação", "Modo", &configINI::OPER_OnLine, true, false, true, true, false, false},
    {"Operação", "UsaVendedor", &configINI::OPER_PermiteVendedor, false, true, false, true, false, false},
    {"Operação", "IniciaVendedor", &configINI::OPER_IniciaComVendedor, false, true, false, true, false, false},
    {"Operação", "IniciaCliente", &configINI::OPER_IniciaComCliente, false, true, false, true, false, false},
    {"Operação", "Cadastro_Cliente_Rapido", &configINI::OPER_Cliente_Rapido, false, true, false, true, false, false},
    {"Operação", "CodigoComX", &configINI::OPER_CodigoComXouV, false, true, false, true, false, false},
    {"Operação", "PdvComoCaixa", &configINI::OPER_PermitePDO, false, true, false, true, false, false},
    {"Operação", "DadosCliente", &configINI::OPER_SolicitaDadosCliente, false, true, false, true, false, false},
    {"Cheques", "Cruza", &configINI::CHEQUE_Cruzado, false, false, true, true, false, true},
    {"Cheques", "Nominal", &configINI::CHEQUE_Nominal, false, false, true, true, false, true},
    {"Impressora PDO", "Senha", &configINI::PDO_SolicitaSenhaFuncionario, false, false, true, true, false, true},
    {"Impressora PDO", "Imprimir", &configINI::PDO_BOBINA_QuestionaImpressao, false, false, true, true, false, true},
};

TEST_F(ConfigINITeste, RegraLEntendeAFormaNumericaAntigaESimNao) {
  for (const CasoL& caso : kRegraL) {
    SCOPED_TRACE(std::string(caso.secao) + "/" + caso.chave);
    const std::pair<const char*, bool> valores[] = {
        {"0", caso.zero}, {"1", caso.um}, {"SIM", caso.sim}, {"NAO", caso.nao}, {"", caso.vazio}};
    {
      // An empty file has no keys, which loads the same as a missing one.
      estacao.Gravar("ZARVO.INI", "");
      configINI c;
      EXPECT_EQ(c.*caso.propriedade, caso.ausente) << "ausente";
    }
    for (const auto& [valor, esperado] : valores) {
      // Each value is written alone in its section, so nothing else in the file affects the
      // property.
      GravarINI(std::string("[") + caso.secao + "]\r\n" + caso.chave + "=" + valor + "\r\n");
      configINI c;
      EXPECT_EQ(c.*caso.propriedade, esperado) << "valor \"" << valor << "\"";
    }
  }
}

TEST_F(ConfigINITeste, NotaEletronicaDesligaOPedidoDeNumero) {
  struct Caso {
    const char* pedeNumero;
    const char* nfe;
    bool esperado;
  };
  // Only the exact text "NAO" turns the electronic invoice off, so "nao" still counts as on and
  // the station does not ask for a number.
  const Caso casos[] = {
      {"SIM", "SIM", false}, {"SIM", "NAO", true}, {"SIM", "nao", false}, {"NAO", "NAO", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.pedeNumero) + " " + caso.nfe);
    // Nome and Modo are there to check the backup copies; Modo=1 is the older numeric form and
    // gives OnLine true.
    GravarINI(std::string("[Nota Fiscal]\r\nPedeNumero=") + caso.pedeNumero +
              "\r\nNome=EPSON\r\n[NFe]\r\nUtilizada=" + caso.nfe + "\r\n[Operação]\r\nModo=1\r\n");
    configINI c;
    EXPECT_EQ(c.OPER_SolicitaNumeroNota, caso.esperado);
    // Each BACKUP property equals its primary right after the load.
    EXPECT_EQ(c.NFE_UtilizadaBACKUP, c.NFE_Utilizada);
    EXPECT_EQ(c.NFF_ImpressoraBACKUP, "EPSON");
    EXPECT_TRUE(c.OPER_OnLine);
    EXPECT_TRUE(c.OPER_OnLineBACKUP);
  }
}

TEST_F(ConfigINITeste, ChavesAntigasServemDePadraoDasNovas) {
  struct Caso {
    const char* arquivo;
    const char* titulo;
    bool infAdicionais;
  };
  // With no keys, the absent values apply. With only the old keys, they supply the new ones. When
  // the new keys are there, they win over the old.
  const Caso casos[] = {
      {"", "ORCAMENTO", false},
      {"[Imprime Bobina]\r\nTitulo_PDO=PRE-VENDA\r\n[Nota Fiscal]\r\nImprimeTicketPagamento2Vias=SIM\r\n",
       "PRE-VENDA", true},
      {"[Imprime Bobina]\r\nTitulo_PDO=PRE-VENDA\r\nTitulo_PDO_PreVenda=PEDIDO RAPIDO\r\n"
       "[Nota Fiscal]\r\nImprimeTicketPagamento2Vias=SIM\r\nImprimeTicketPagamentoInfAdicionais=NAO\r\n",
       "PEDIDO RAPIDO", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.arquivo);
    GravarINI(caso.arquivo);
    configINI c;
    EXPECT_EQ(c.BOBINAS_Titulo_PDO_PreVenda, caso.titulo);
    EXPECT_EQ(c.ECF_ImprimeTicketPagamentoInfAdicionais, caso.infAdicionais);
    // Titulo_PDO does not reach the Orcamento title, which keeps its absent value.
    EXPECT_EQ(c.BOBINAS_Titulo_PDO_Orcamento, "ORCAMENTO");
  }
}

TEST_F(ConfigINITeste, ServidorPerdeABarraInvertidaFinalSalvoNaRaiz) {
  struct Caso {
    const char* caminhoPrograma;
    const char* valor;  // nullptr: key absent
    const char* esperado;
  };
  // Values of three characters keep their backslash whether or not they name a drive ("C:\" and
  // "AB\"). A doubled backslash loses only one. With the key absent, the program path minus its
  // last backslash is used, and an empty program path gives "".
  const Caso casos[] = {
      {"", "C:\\", "C:\\"},
      {"", "C:\\DADOS\\", "C:\\DADOS"},
      {"", "\\\\SERVIDOR\\ZARVO\\", "\\\\SERVIDOR\\ZARVO"},
      {"", "AB\\", "AB\\"},
      {"", "C:\\DADOS\\\\", "C:\\DADOS\\"},
      {"C:\\ZARVO\\", nullptr, "C:\\ZARVO"},
      {"", nullptr, ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.valor ? caso.valor : "(ausente)");
    // Each case starts from the same global state, then sets the file name and program path it
    // needs.
    plataforma::Globais::Reiniciar();
    ModuloIntegrado::NomeArquivoINI() = "ZARVO.INI";
    ModuloIntegrado::CaminhoPrograma() = caso.caminhoPrograma;
    GravarINI(caso.valor ? std::string("[Operação]\r\nServidor=") + caso.valor + "\r\n" : "");
    configINI c;
    EXPECT_EQ(c.OPER_Servidor, caso.esperado);
  }
}

TEST_F(ConfigINITeste, EmailOutlookExpressTemTresValoresELidoSempreDeZarvoIni) {
  // Only exact "NAO" and "SIM" give 0 and -1; anything else gives 1. The quoted case with blanks
  // still reads as "NAO" here, unlike rules N and S, where a blank inside the quotes is part of
  // the value.
  const std::pair<const char*, int32_t> casos[] = {
      {"NAO", 0}, {"SIM", -1}, {"ZARVO", 1}, {"", 1}, {"sim", 1}, {"\" NAO \"", 0},
  };
  for (const auto& [valor, esperado] : casos) {
    SCOPED_TRACE(valor);
    GravarINI(std::string("[Operação]\r\nEmail_OutlookExpress=") + valor + "\r\n");
    configINI c;
    EXPECT_EQ(c.OPER_Email_OutlookExpress, esperado);
  }

  // Another settings file name changes every other key, not this one.
  GravarINI("[Operação]\r\nEmail_OutlookExpress=NAO\r\nModo=NAO\r\n");
  estacao.Gravar("OUTRO.INI", "[Operação]\r\nEmail_OutlookExpress=ZARVO\r\nModo=SIM\r\n");
  // Modo now comes from OUTRO.INI (SIM, so OnLine is true), while Email_OutlookExpress still comes
  // from ZARVO.INI (NAO, so 0).
  ModuloIntegrado::NomeArquivoINI() = "OUTRO.INI";
  configINI c;
  EXPECT_EQ(c.OPER_Email_OutlookExpress, 0);
  EXPECT_TRUE(c.OPER_OnLine);
}

TEST_F(ConfigINITeste, NomesDeSecaoEChaveComoNaPlataforma) {
  // Letter case and surrounding blanks of names do not matter; accented section
  // names are in the Windows-1252 code page on disk; two keys end with a blank.
  GravarINI(
      "[ operação ]\r\nMODO = NAO\r\nPermitePDO_Atacado=NAO\r\nPermitePDO_Varejo =NAO\r\n"
      "[PREÇO]\r\nTabelaPreco=15\r\n[contas bancárias]\r\ncontaparadinheiro=7\r\n");
  configINI c;
  EXPECT_FALSE(c.OPER_OnLine);
  EXPECT_FALSE(c.OPER_PermitePDO_Atacado);
  EXPECT_FALSE(c.OPER_PermitePDO_Varejo);
  EXPECT_EQ(c.PRECO_TabelaPreco, 15);
  EXPECT_EQ(c.CB_ContaParaDinheiro, 7);
}

TEST_F(ConfigINITeste, ArquivoCompletoCarregaCadaValor) {
  GravarINI(
      "[Nota Fiscal]\r\nNome=EPSON LX-300\r\nModeloNF=2\r\nArredonda=NAO\r\nHFinicial=10:15\r\n"
      "PadraoOperacao=123456\r\n"
      "[Imprime Bobina]\r\nImpressora1=arquivo:/tmp/bobina1.prn\r\nImpressora2=Bobina 2\r\n"
      "48Colunas=NAO\r\nStringAbertura=27; 64\r\nCanhotoDescAVista_PDO=7,5\r\n"
      "Mensagem02_PDO=Volte sempre, é um prazer!\r\n"
      "[Caixa]\r\nSituacao=SIM\r\nOperador=42\r\nData=45000\r\n"
      "[Operação]\r\nF4Largura=10000\r\nResolucao=1\r\n"
      "[Impressora PDO]\r\nFundo=Loja\r\n"
      "[TEF]\r\nUltNota_1_NomeDaRede=REDECARD\r\nUltNota_1_ValorTotal=99,9\r\n"
      "[Imprime Bloqueto]\r\nLinha0=Não receber após o vencimento\r\nLinha5=Multa de 2%\r\n");
  configINI c;
  EXPECT_EQ(c.NFF_Impressora, "EPSON LX-300");
  EXPECT_EQ(c.NFF_ModeloNota, 2);
  EXPECT_FALSE(c.ECF_Arredonda);
  // The time 10:15 is 615 / 1440 of a day.
  EXPECT_DOUBLE_EQ(c.ECF_HoraFechamentoInicial.valor, (10 * 60 + 15) / 1440.0);
  EXPECT_EQ(c.ECF_OperacaoPadrao, 123456);
  EXPECT_EQ(c.BOBINAS_Impressora1, "arquivo:/tmp/bobina1.prn");
  EXPECT_EQ(c.BOBINAS_Impressora2, "Bobina 2");
  EXPECT_FALSE(c.BOBINAS_48Colunas);
  EXPECT_EQ(c.BOBINAS_StringAbertura, "27; 64");
  EXPECT_DOUBLE_EQ(c.BOBINAS_CanhotoDescAVista_PDO, 7.5);
  EXPECT_EQ(c.BOBINAS_Mensagem02_PDO, "Volte sempre, é um prazer!");
  EXPECT_TRUE(c.CAIXA_Aberto);
  EXPECT_EQ(c.CAIXA_Operador, 42);
  EXPECT_EQ(c.CAIXA_Dia, 45000);
  EXPECT_EQ(c.OPER_F4Largura, 10000);
  EXPECT_EQ(c.OPER_Resolucao, 1);
  // MENU_Desenho is loaded from Fundo in [Impressora PDO].
  EXPECT_EQ(c.MENU_Desenho, "Loja");
  EXPECT_EQ(c.TEF_UltNota_1_NomeDaRede, "REDECARD");
  EXPECT_DOUBLE_EQ(c.TEF_UltNota_1_ValorTotal, 99.9);
  EXPECT_EQ(LinhasBloqueto()[0].Texto, "Não receber após o vencimento");
  EXPECT_EQ(LinhasBloqueto()[5].Texto, "Multa de 2%");
}

// Only Linha3 has a value, so each object's fourth line holds "TRES" and the others the single
// blank.
TEST_F(ConfigINITeste, CadaObjetoAcrescentaSeisLinhasDeBloquetoEOFimLiberaAColecao) {
  GravarINI("[Imprime Bloqueto]\r\nLinha3=TRES\r\n");
  {
    configINI primeiro;
    configINI segundo;
    ASSERT_EQ(LinhasBloqueto().size(), 12u);
    // The second object's lines, positions 6 to 11, carry indices 0 to 5 again, because each
    // object appends its own six.
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(LinhasBloqueto()[i].Indice, static_cast<int32_t>(i % 6));
    EXPECT_EQ(LinhasBloqueto()[3].Texto, "TRES");
    EXPECT_EQ(LinhasBloqueto()[9].Texto, "TRES");
  }
  // Once both objects are gone, the collection is empty.
  EXPECT_TRUE(LinhasBloqueto().empty());

  // The shared instance does the same, and a reset of the globals ends it cleanly.
  plataforma::Globais::Obter<configINI>();
  EXPECT_EQ(LinhasBloqueto().size(), 6u);
  plataforma::Globais::Liberar<configINI>();
  EXPECT_TRUE(LinhasBloqueto().empty());
  plataforma::Globais::Obter<configINI>();
  plataforma::Globais::Reiniciar();
  EXPECT_TRUE(LinhasBloqueto().empty());
}

TEST_F(ConfigINITeste, ConfiguracoesRegionaisGravadasEmWinIni) {
  // The file starts with a point as decimal separator and iCurrency 3; creation must overwrite
  // both and leave sCountry and load as they were.
  estacao.Gravar("win.ini",
                 "[windows]\r\nload=\r\n[intl]\r\nsDecimal=.\r\nsCountry=Brasil\r\niCurrency=3\r\n");
  configINI c;
  const std::pair<const char*, const char*> esperados[] = {
      {"sThousand", "."},   {"sDecimal", ","},
      {"sDate", "/"},       {"sTime", ":"},
      {"sShortDate", "dd/MM/yyyy"},
      {"sLongDate", "dddd', 'dd' 'MMMM', 'yyyy"},
      {"iNegCurr", "2"},    {"ICurrDigits", "2"},
      {"iCurrency", "0"},   {"sCurrency", "R$"},
  };
  for (const auto& [chave, valor] : esperados) {
    std::string lido;
    // "(ausente)" is returned only for a key creation did not write; 100 bounds the text read.
    plataforma::LerPerfil("intl", chave, "(ausente)", lido, 100, "win.ini");
    EXPECT_EQ(lido, valor) << chave;
  }
  // What the station had besides stays.
  std::string lido;
  plataforma::LerPerfil("intl", "sCountry", "", lido, 100, "win.ini");
  EXPECT_EQ(lido, "Brasil");
  // load is present and empty, so the read gives "" rather than the default.
  plataforma::LerPerfil("windows", "load", "(ausente)", lido, 100, "win.ini");
  EXPECT_EQ(lido, "");

  // Keys new to the file are added in the order written.
  const std::string texto = estacao.LerBytes("win.ini");
  // Each new key must appear strictly after the one before it. sDecimal and iCurrency are left out
  // because they were already in the file at their old places.
  size_t anterior = 0;
  for (const char* chave : {"sThousand=", "sDate=", "sTime=", "sShortDate=", "sLongDate=",
                            "iNegCurr=", "ICurrDigits=", "sCurrency="}) {
    const size_t p = texto.find(chave);
    ASSERT_NE(p, std::string::npos) << chave;
    EXPECT_GT(p, anterior) << chave;
    anterior = p;
  }
}

TEST_F(ConfigINITeste, WinIniQueNaoPodeSerGravadoNaoImpedeACarga) {
  // A directory at win.ini's path means the regional settings cannot be written there.
  std::filesystem::create_directory(estacao.Pasta() / "win.ini");
  GravarINI("[Imprime Bobina]\r\nImpressora1=LX300\r\n");
  configINI c;
  EXPECT_EQ(c.BOBINAS_Impressora1, "LX300");
  EXPECT_EQ(LinhasBloqueto().size(), 6u);
}

// Every writer of the class, the collections' included: what a settings screen calls to
// save everything it shows.
void SalvarTudo(configINI& c) {
  // Every writer is called on one object, so the file ends up holding all the keys the class
  // saves.
  c.SalvarCFG();
  c.SalvarTEF_UltimaNota();
  c.SalvarF4();
  c.SalvarSelecionarF8();
  c.SalvarConsultaClientesSimples();
  c.SalvarCaixa();
  c.SalvarECF_NomeVersaoDLL();
  c.SalvarAguarde();
  c.SalvarBloqueto();
  c.SalvarMensagemBloqueto();
  c.SalvarTodasCores();
  c.SalvarPendencia();
}

// Saved into a station without a settings file, so that only what the writers put
// there can give the properties back.
TEST_F(ConfigINITeste, OQueOsGravadoresSalvamDaDeVoltaCadaPropriedade) {
  // Completo checks that saved values read back; Ausente checks that the values used for absent
  // keys are written in a form that reads back the same.
  for (const Arquivo origem : {Arquivo::Completo, Arquivo::Ausente}) {
    SCOPED_TRACE(origem == Arquivo::Completo ? "completo" : "ausente");
    if (origem == Arquivo::Completo) GravarINI(testes::kZarvoIniCompleto);
    {
      configINI a;
      // The file is removed after the load and before the save, so the writers build it from
      // nothing and no key survives from the original.
      std::filesystem::remove(estacao.Pasta() / "ZARVO.INI");
      // The object is destroyed at the end of this block, which frees its bloqueto lines before b
      // loads its own six.
      SalvarTudo(a);
    }
    configINI b;
    VerificarTodas(b, origem);
    ASSERT_EQ(LinhasBloqueto().size(), 6u);
    if (origem == Arquivo::Ausente) {
      // The default line of one blank is written so, and a read drops the blanks around
      // a value, as the platform's does.
      for (const auto& linha : LinhasBloqueto()) EXPECT_EQ(linha.Texto, "");
    } else {
      EXPECT_EQ(LinhasBloqueto()[0].Texto, "Não receber após o vencimento");
      EXPECT_EQ(LinhasBloqueto()[5].Texto, "Até o vencimento");
    }
    // Removed so the Ausente round begins with no settings file.
    std::filesystem::remove(estacao.Pasta() / "ZARVO.INI");
  }
}

TEST_F(ConfigINITeste, SalvarNoProprioArquivoMantemComentariosChavesAlheiasEFinsDeLinha) {
  // A comment line, a foreign section with an inline comment, and a blank line; all of it must
  // survive a save byte for byte.
  const std::string inicio = "; estação do caixa 2\n[Outro Programa]\nChave=valor  ; nota\n\n";
  for (const std::string fim : {"\r\n", "\n"}) {
    SCOPED_TRACE(fim == "\n" ? "LF" : "CR LF");
    std::string texto = inicio + std::string(testes::kZarvoIniCompleto);
    // The fixture's LF line ends become fim, so both kinds of line end are tried.
    texto = plataforma::Replace(texto, "\n", fim);
    GravarINI(texto);
    {
      configINI a;
      SalvarTudo(a);
    }
    const std::string bytes = estacao.LerBytes("ZARVO.INI");
    const std::string antes = plataforma::ParaWindows1252(plataforma::Replace(inicio, "\n", fim));
    // On failure, the first 80 bytes are printed.
    EXPECT_TRUE(bytes.starts_with(antes)) << bytes.substr(0, 80);
    // The older numeric forms are gone: one save turns them into SIM and NAO.
    EXPECT_NE(bytes.find(fim + "Gaveta=NAO" + fim), std::string::npos);
    EXPECT_EQ(bytes.find("Gaveta=1"), std::string::npos);
    // With every CR LF pair removed, any CR left in an LF file, or any LF left in a CR LF file,
    // shows a line end of the other kind.
    EXPECT_EQ(plataforma::Replace(bytes, "\r\n", "").find_first_of(fim == "\n" ? "\r" : "\n"),
              std::string::npos)
        << "a line end of the other kind";
    configINI b;
    VerificarTodas(b, Arquivo::Completo);
  }
}

TEST_F(ConfigINITeste, ArquivoUtf8DeEditorDoLinuxLidoEGravadoEmUtf8) {
  // As a Linux editor saves it: UTF-8, LF line ends.
  estacao.GravarBytes("ZARVO.INI", std::string(testes::kZarvoIniCompleto));
  {
    configINI a;
    VerificarTodas(a, Arquivo::Completo);
    EXPECT_EQ(LinhasBloqueto()[0].Texto, "Não receber após o vencimento");
    // Changed so the saved file must carry a new value, one of them with accented text, in UTF-8.
    a.PRECO_TabelaPreco = 4;
    a.MENU_Desenho = "Promoção";
    SalvarTudo(a);
  }
  const std::string bytes = estacao.LerBytes("ZARVO.INI");
  EXPECT_EQ(plataforma::CodificacaoDoPerfil("ZARVO.INI"), plataforma::CodificacaoPerfil::Utf8);
  // The LF line ends are kept, with no CR added.
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  EXPECT_NE(bytes.find("[Preço]\n"), std::string::npos);
  EXPECT_NE(bytes.find("Fundo=Promoção\n"), std::string::npos);
  configINI b;
  EXPECT_EQ(b.PRECO_TabelaPreco, 4);
  EXPECT_EQ(b.MENU_Desenho, "Promoção");
  // Reset to the complete file's values, so every other property can be checked against the
  // Completo column.
  b.PRECO_TabelaPreco = 3;
  b.MENU_Desenho = "Loja Centro";
  VerificarTodas(b, Arquivo::Completo);
}

class PropagandasTeste : public ConfigINITeste {
 protected:
  // Writes Propag.ini as raw bytes and builds an object, whose creation fills the shared list. The
  // copy returned is made before c is destroyed.
  std::vector<std::string> Carregar(std::string_view bytes) {
    estacao.GravarBytes("Propag.ini", bytes);
    configINI c;
    return Propagandas();
  }
};

TEST_F(PropagandasTeste, LinhasAteAPrimeiraEmBrancoEUmElementoVazioNoFim) {
  using V = std::vector<std::string>;
  // The cases show that reading stops at the first line that is empty or holds only blanks, that a
  // lone CR also breaks lines, that blanks and tabs at either end are kept, that Windows-1252
  // bytes come back as UTF-8 text, and that a byte order mark is dropped. A blank first line
  // leaves only the final empty element.
  const std::pair<std::string, V> casos[] = {
      {"UM\r\nDOIS\r\n\r\nTRES\r\n", V{"UM", "DOIS", ""}},
      {"UM\nDOIS\n   \nTRES\n", V{"UM", "DOIS", ""}},
      {"UM\rDOIS", V{"UM", "DOIS", ""}},
      {"  com blancos  \r\n\tTAB\r\n", V{"  com blancos  ", "\tTAB", ""}},
      {"Promo\xe7\xe3o de ver\xe3o\r\n", V{"Promoção de verão", ""}},
      // Saved by a Linux editor: UTF-8, with or without the byte order mark.
      {"Promoção de verão\nÚltimos dias\n", V{"Promoção de verão", "Últimos dias", ""}},
      {"\xEF\xBB\xBFPromoção\r\n", V{"Promoção", ""}},
      {"", V{""}},
      {"\r\nUM\r\n", V{""}},
  };
  for (const auto& [bytes, esperado] : casos) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(Carregar(bytes), esperado);
  }
}

TEST_F(PropagandasTeste, SemArquivoFicaSoOElementoVazio) {
  // One line plus the final empty element.
  EXPECT_EQ(Carregar("UM\r\n").size(), 2u);
  std::filesystem::remove(estacao.Pasta() / "Propag.ini");
  configINI c;
  EXPECT_EQ(Propagandas(), std::vector<std::string>{""});

  // A folder of that name is not a file either.
  std::filesystem::create_directory(estacao.Pasta() / "Propag.ini");
  // Reading again on an existing object replaces the list; here the directory counts as no file.
  c.LerPropagandas();
  EXPECT_EQ(Propagandas(), std::vector<std::string>{""});
}

TEST_F(PropagandasTeste, CaminhoDoProgramaEPrefixoSemSeparador) {
  std::filesystem::create_directory(estacao.Pasta() / "prog");
  estacao.GravarBytes("prog/Propag.ini", "DA PASTA\r\n");
  estacao.GravarBytes("progPropag.ini", "SEM SEPARADOR\r\n");
  estacao.GravarBytes("Propag.ini", "ATUAL\r\n");

  // With a trailing "/", the file is looked up in the prog folder.
  ModuloIntegrado::CaminhoPrograma() = (estacao.Pasta() / "prog").string() + "/";
  configINI c;
  EXPECT_EQ(Propagandas(), (std::vector<std::string>{"DA PASTA", ""}));
  // Without a separator, the path is used as a plain prefix, so "…/prog" plus "Propag.ini" names
  // the file "progPropag.ini".
  ModuloIntegrado::CaminhoPrograma() = (estacao.Pasta() / "prog").string();
  c.LerPropagandas();
  EXPECT_EQ(Propagandas(), (std::vector<std::string>{"SEM SEPARADOR", ""}));
  // An empty path leaves the bare name "Propag.ini".
  ModuloIntegrado::CaminhoPrograma() = "";
  c.LerPropagandas();
  EXPECT_EQ(Propagandas(), (std::vector<std::string>{"ATUAL", ""}));
}

TEST_F(ConfigINITeste, BuscaValorDoIniDevolveOTextoSemMexerNele) {
  GravarINI("[S]\r\nK=  com brancos no meio  \r\nQ=\"  entre aspas  \"\r\n");
  configINI c;
  // An unquoted value loses its surrounding blanks; a quoted one loses only the quotes.
  EXPECT_EQ(c.Busca_Valor_do_INI("S", "K", "x", 100, "ZARVO.INI"), "com brancos no meio");
  EXPECT_EQ(c.Busca_Valor_do_INI("S", "Q", "x", 100, "ZARVO.INI"), "  entre aspas  ");
  // The size counts a terminator, so a size of 4 gives three characters, and the same cut applies
  // to the default ("pad"); a file that does not exist gives the default.
  EXPECT_EQ(c.Busca_Valor_do_INI("S", "K", "x", 4, "ZARVO.INI"), "com");
  EXPECT_EQ(c.Busca_Valor_do_INI("S", "falta", "padrão longo", 4, "ZARVO.INI"), "pad");
  EXPECT_EQ(c.Busca_Valor_do_INI("S", "falta", "padrão", 100, "NAOEXISTE.INI"), "padrão");
}

}  // namespace
