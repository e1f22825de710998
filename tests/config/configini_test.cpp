// The station settings: what every property becomes from the settings file, with the
// file missing, damaged, partial or complete, and what creation writes and fills
// besides (regional settings, bloqueto lines, advertisement lines).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "config/GlobaisModulo.h"
#include "config/configINI.h"
#include "fixtures/EstacaoTemporaria.h"
#include "plataforma/Ini.h"
#include "plataforma/Valor.h"

namespace {

using ModuloIntegrado::configINI;
using ModuloIntegrado::LinhasBloqueto;
using ModuloIntegrado::Propagandas;

// What every property loaded from the file is when no key is present.
const std::pair<std::string configINI::*, const char*> kTextosSemArquivo[] = {
    {&configINI::NFF_Impressora, ""},
    {&configINI::NFF_ImpressoraBACKUP, ""},
    {&configINI::BLOQUETO_Impressora, ""},
    {&configINI::BOBINAS_Impressora1, ""},
    {&configINI::BOBINAS_Impressora1_DLL, ""},
    {&configINI::BOBINAS_Impressora2, ""},
    {&configINI::BOBINAS_Impressora2_DLL, ""},
    {&configINI::BOBINAS_StringImpressora, ""},
    {&configINI::BOBINAS_StringAbertura, "27; 51; 18"},
    {&configINI::BOBINAS_StringGuilhotina, "27; 119"},
    {&configINI::BOBINAS_StringGuilhotinaParcial, "27; 109"},
    {&configINI::BOBINAS_StringFonteDestacar, "14"},
    {&configINI::BOBINAS_StringFonteNormal, "20"},
    {&configINI::BOBINAS_Titulo_PDO_PreVenda, "ORCAMENTO"},
    {&configINI::BOBINAS_Titulo_PDO_Orcamento, "ORCAMENTO"},
    {&configINI::BOBINAS_Titulo_PDO_Pedido, "PEDIDO"},
    {&configINI::BOBINAS_Mensagem01_PDO, ""},
    {&configINI::BOBINAS_Mensagem02_PDO, ""},
    {&configINI::BOBINAS_Mensagem03_PDO, ""},
    {&configINI::PDV_BOBINA_AbreGaveta, ""},
    {&configINI::ECF_NomeVersaoDLL, ""},
    {&configINI::OPER_Servidor, ""},
    {&configINI::OPER_ModeloBloqueto, ""},
    {&configINI::ROMANEIO_Impressora, ""},
    {&configINI::MENU_Desenho, "Zarvo"},
    {&configINI::TEF_UltNota_0_NomeDaRede, ""},
    {&configINI::TEF_UltNota_0_NSUTransacao, ""},
    {&configINI::TEF_UltNota_0_Finalizacao, ""},
    {&configINI::TEF_UltNota_0_TipoArquivoTEF, ""},
    {&configINI::TEF_UltNota_1_NomeDaRede, ""},
    {&configINI::TEF_UltNota_1_NSUTransacao, ""},
    {&configINI::TEF_UltNota_1_Finalizacao, ""},
    {&configINI::TEF_UltNota_1_TipoArquivoTEF, ""},
};
const std::pair<int16_t configINI::*, int16_t> kInteirosSemArquivo[] = {
    {&configINI::NFF_ModeloNota, 0},
    {&configINI::TECLADO_Tipo, 0},
    {&configINI::BOBINAS_Pro_OrdenarPor, 0},
    {&configINI::BOBINAS_SaltarLinhas, 10},
    {&configINI::PDV_BOBINA_Tipo, 2},
    {&configINI::BALANCA_CheckoutPorta, 0},
    {&configINI::BALANCA_CheckoutFabricante, 0},
    {&configINI::ECF_Fabricante, 0},
    {&configINI::ECF_Onde, 0},
    {&configINI::ECF_TEF_NumeroLinhasEntreVias, 0},
    {&configINI::ECF_TEF_TempoEsperaEntreVias, 0},
    {&configINI::OPER_MostrarEstoqueTempo, 30},
    {&configINI::OPER_F4QualCodigo, 0},
    {&configINI::OPER_Resolucao, -1},
    {&configINI::OPER_PDO_StatusInicial, 0},
    {&configINI::CHEQUE_Fabricante, 0},
    {&configINI::CHEQUE_Onde, 0},
    {&configINI::CHEQUE_Velocidade, 0},
    {&configINI::CHEQUE_Data, 0},
    {&configINI::TEF_UltNota_0_IndexOperadora, 0},
    {&configINI::TEF_UltNota_0_QuantidadeLinhas, 0},
    {&configINI::TEF_UltNota_0_TipoTransacao, 0},
    {&configINI::TEF_UltNota_1_IndexOperadora, 0},
    {&configINI::TEF_UltNota_1_QuantidadeLinhas, 0},
    {&configINI::TEF_UltNota_1_TipoTransacao, 0},
};
const std::pair<int32_t configINI::*, int32_t> kLongosSemArquivo[] = {
    {&configINI::CAIXA_Operador, 0},
    {&configINI::CAIXA_Dia, 0},
    {&configINI::ECF_OperacaoPadrao, 0},
    {&configINI::OPER_F4Altura, 6450},
    {&configINI::OPER_F4Largura, 8970},
    {&configINI::OPER_F4LegendaAltura, 870},
    {&configINI::OPER_PgtoPendenciaCliente, -1},
    {&configINI::OPER_Email_OutlookExpress, -1},
    {&configINI::PRECO_TabelaPreco, -1},
    {&configINI::CB_ContaParaDinheiro, -1},
    {&configINI::CB_ContaParaCheque, -1},
    {&configINI::TEF_UltNota_0_ContadorIdentificacao, 0},
    {&configINI::TEF_UltNota_1_ContadorIdentificacao, 0},
};
const std::pair<double configINI::*, double> kDoublesSemArquivo[] = {
    {&configINI::BOBINAS_CanhotoDescAVista_PDO, 5},
    {&configINI::PRECO_MargemLucro, 0},
    {&configINI::TEF_UltNota_0_ValorTotal, 0},
    {&configINI::TEF_UltNota_1_ValorTotal, 0},
};
const bool configINI::* kVerdadeirosSemArquivo[] = {
    &configINI::BOBINAS_48Colunas,
    &configINI::BOBINAS_Cab_Endereco,
    &configINI::BOBINAS_Cab_Fone,
    &configINI::BOBINAS_Cab_CNPJIE,
    &configINI::BOBINAS_Cli_Endereco,
    &configINI::BOBINAS_Cli_Bairro,
    &configINI::BOBINAS_Cli_CidadeUF,
    &configINI::BOBINAS_Cli_Fone,
    &configINI::BOBINAS_Cli_CICCNPJ,
    &configINI::BOBINAS_DescEspecieAPrazo_PDV,
    &configINI::BOBINAS_TrocaComoEspecie_PDV,
    &configINI::BOBINAS_Carne_PDV,
    &configINI::BOBINAS_ConfissaoDivida_PDV,
    &configINI::BOBINAS_EconomiaDeLinhas,
    &configINI::PDV_BOBINA_ImprimirVenda,
    &configINI::PDV_BOBINA_ImprimirCaixa,
    &configINI::PDV_BOBINA_ImprimirCancelamentos,
    &configINI::ECF_Gaveta,
    &configINI::ECF_Arredonda,
    &configINI::ECF_TicketPagamento,
    &configINI::ECF_Autentica,
    &configINI::ECF_ImprimeCarneCodigoBarras,
    &configINI::ECF_ImprimeCarneSaldo,
    &configINI::ECF_ImprimeConfissaoDividaSaldo,
    &configINI::ECF_TEF_Imprime2Vias,
    &configINI::ECF_TEF_UsarGuilhotinaEntreVias,
    &configINI::OPER_MostrarTodasCores,
    &configINI::OPER_OnLine,
    &configINI::OPER_PermitePDO_Atacado,
    &configINI::OPER_PermitePDO_Varejo,
    &configINI::OPER_F4Aplicacao,
    &configINI::OPER_F8Selecionar,
    &configINI::OPER_AgruparProdutosIguais,
    &configINI::PDO_BOBINA_PreVenda_Impressora1,
    &configINI::PDO_BOBINA_PreVenda_Impressora2,
    &configINI::CB_CompensarDinheiro,
    &configINI::CB_CompensarChequeVista,
    &configINI::OPER_OnLineBACKUP,
};
const bool configINI::* kFalsosSemArquivo[] = {
    &configINI::OPER_SolicitaNumeroNota,
    &configINI::NFE_Utilizada,
    &configINI::BOBINAS_Pro_1Linha,
    &configINI::BOBINAS_Pro_DescricaoCompleta,
    &configINI::BOBINAS_Pro_SemCodigo,
    &configINI::BOBINAS_Pro_Vendedor,
    &configINI::BOBINAS_Pro_GradeExpandida_PDO,
    &configINI::BOBINAS_Pro_ValorBruto_PDO,
    &configINI::BOBINAS_Pro_DescontoDetalhado_PDO,
    &configINI::BOBINAS_Pro_SepararPorLinha,
    &configINI::BOBINAS_Cli_Endereco_Entrega,
    &configINI::BOBINAS_Cli_Bairro_Entrega,
    &configINI::BOBINAS_Cli_CidadeUF_Entrega,
    &configINI::BOBINAS_LimiteCredito_PDV,
    &configINI::BOBINAS_DiscriminarParcelas_PDV,
    &configINI::BOBINAS_NumeroPedido_PDV,
    &configINI::BOBINAS_Observacoes_PDO,
    &configINI::BOBINAS_PrevisaoEntrega_PDO,
    &configINI::BOBINAS_Canhoto_PDO,
    &configINI::PDV_BOBINA_QuestionaImpressao_Vendas,
    &configINI::PDV_BOBINA_QuestionaImpressao_VendasPadrao,
    &configINI::PDV_BOBINA_QuestionaImpressao_Pagto,
    &configINI::PDV_BOBINA_QuestionaImpressao_PagtoPadrao,
    &configINI::PDV_BOBINA_QuestionaImpressao_Caixa,
    &configINI::PDV_BOBINA_QuestionaImpressao_CaixaPadrao,
    &configINI::PDV_BOBINA_QuestionaImpressao_Cancelamentos,
    &configINI::PDV_BOBINA_QuestionaImpressao_CancelamentosPadrao,
    &configINI::PDV_BOBINA_2Vias,
    &configINI::CAIXA_Aberto,
    &configINI::ECF_ArredondaABNT,
    &configINI::ECF_ImprimeTicketPagamentoInfAdicionais,
    &configINI::ECF_QuestionaTicketPagamento,
    &configINI::ECF_QuestionaTicketPagamentoPadrao,
    &configINI::ECF_ImprimeCarne,
    &configINI::ECF_ImprimeCarne2Vias,
    &configINI::ECF_ImprimeConfissaoDivida,
    &configINI::OPER_MostrarEstoque,
    &configINI::OPER_Misto,
    &configINI::OPER_PermiteVendedor,
    &configINI::OPER_IniciaComVendedor,
    &configINI::OPER_IniciaComCliente,
    &configINI::OPER_Cliente_Rapido,
    &configINI::OPER_CodigoComXouV,
    &configINI::OPER_PermitePDO,
    &configINI::OPER_PermitePDO_VerificaEstoque,
    &configINI::OPER_SolicitaDadosCliente,
    &configINI::EmAguarde,
    &configINI::OPER_TiraTeima,
    &configINI::OPER_MostrarData,
    &configINI::OPER_ClientesConsultaRapida,
    &configINI::OPER_EstenderGridProdutos,
    &configINI::OPER_Atacado,
    &configINI::OPER_PgtoPendencia,
    &configINI::ROMANEIO_QuestionaImpressao,
    &configINI::ROMANEIO_QuestionaImpressao_Padrao,
    &configINI::CHEQUE_Cruzado,
    &configINI::CHEQUE_Nominal,
    &configINI::PDO_SolicitaSenhaFuncionario,
    &configINI::PDO_MostraMargem,
    &configINI::PDO_BOBINA_QuestionaImpressao,
    &configINI::PDO_BOBINA_QuestionaImpressaoPadrao,
    &configINI::PDO_BOBINA_Orcamento_Impressora1,
    &configINI::PDO_BOBINA_Orcamento_Impressora2,
    &configINI::PDO_QuestionaImpressaoWORD,
    &configINI::PDO_QuestionaImpressaoWORDPadrao,
    &configINI::PDO_QuestionaImpressaoHTML,
    &configINI::PDO_QuestionaImpressaoHTMLPadrao,
    &configINI::PDO_WORD,
    &configINI::PDO_HTML,
    &configINI::PDO_Orcamento_WORD,
    &configINI::PDO_Orcamento_HTML,
    &configINI::PDO_HTML_Email,
    &configINI::PRECO_TrabalhaPrecoCompra,
    &configINI::PRECO_TrabalhaPrecoReposicao,
    &configINI::PRECO_TrabalhaTabelaPreco,
    &configINI::NFE_UtilizadaBACKUP,
};

void VerificarComoSemChaves(const configINI& c) {
  for (const auto& [p, v] : kTextosSemArquivo) EXPECT_EQ(c.*p, v) << "esperado \"" << v << "\"";
  for (const auto& [p, v] : kInteirosSemArquivo) EXPECT_EQ(c.*p, v);
  for (const auto& [p, v] : kLongosSemArquivo) EXPECT_EQ(c.*p, v);
  for (const auto& [p, v] : kDoublesSemArquivo) EXPECT_EQ(c.*p, v);
  int i = 0;
  for (auto p : kVerdadeirosSemArquivo) EXPECT_TRUE(c.*p) << "verdadeiro nº " << i++;
  i = 0;
  for (auto p : kFalsosSemArquivo) EXPECT_FALSE(c.*p) << "falso nº " << i++;
  EXPECT_EQ(plataforma::Hour(c.ECF_HoraFechamentoInicial), 12);
  EXPECT_EQ(plataforma::Minute(c.ECF_HoraFechamentoInicial), 0);
  EXPECT_EQ(plataforma::Hour(c.ECF_HoraFechamentoFinal), 23);
  EXPECT_EQ(plataforma::Minute(c.ECF_HoraFechamentoFinal), 59);
  EXPECT_DOUBLE_EQ(c.ECF_HoraFechamentoFinal.valor, (23 * 60 + 59) / 1440.0);
}

class ConfigINITeste : public ::testing::Test {
 protected:
  testes::EstacaoTemporaria estacao;

  void GravarINI(std::string_view texto) { estacao.Gravar("ZARVO.INI", texto); }
};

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

  ASSERT_EQ(LinhasBloqueto().size(), 6u);
  for (int32_t n = 0; n < 6; ++n) {
    EXPECT_EQ(LinhasBloqueto()[n].Indice, n);
    EXPECT_EQ(LinhasBloqueto()[n].Texto, " ");
  }
  EXPECT_EQ(Propagandas(), std::vector<std::string>{""});

  // Properties that creation does not load start empty.
  EXPECT_EQ(c.CAIXA_NomeOperador, "");
  EXPECT_EQ(c.OPER_PgtoPendencia_Ult_Valor, plataforma::Moeda());
  EXPECT_EQ(c.OPER_PgtoPendencia_Ult_Duplicata, "");
  EXPECT_EQ(c.PermiteOS, 0);
  EXPECT_EQ(c.StringAberturaGaveta, "");
}

TEST_F(ConfigINITeste, ArquivoSemAsSecoesOuComLixoEOmesmoQueArquivoAusente) {
  static constexpr char kBinario[] = "\0\x01\xff\xfe[\x80\x81]\n\0=\0\n\xff\xff\xff";
  const std::pair<const char*, std::string> casos[] = {
      {"vazio", ""},
      {"outras seções", "[Outra]\r\nNome=X\r\n[Mais uma]\r\nModo=NAO\r\n"},
      {"chaves fora de seção e linhas sem =", "Nome=X\r\nModeloNF 3\r\n=SIM\r\n[[[\r\n]\r\n"},
      {"bytes binários", std::string(kBinario, sizeof kBinario - 1)},
  };
  for (const auto& [nome, bytes] : casos) {
    SCOPED_TRACE(nome);
    estacao.GravarBytes("ZARVO.INI", bytes);
    configINI c;
    VerificarComoSemChaves(c);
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
  EXPECT_EQ(c.OPER_Email_OutlookExpress, 1);
  EXPECT_EQ(LinhasBloqueto()[0].Texto, "");
  EXPECT_EQ(LinhasBloqueto()[1].Texto, " ");
}

TEST_F(ConfigINITeste, ValoresMaioresQueOTamanhoSaoCortados) {
  const std::string longo(120, 'x');
  std::string cedilhas;
  for (int i = 0; i < 60; ++i) cedilhas += "ç";
  GravarINI("[Imprime Bobina]\r\nCab_Endereco=NAOX\r\nImpressora1=" + longo +
            "\r\nMensagem01_PDO=" + cedilhas + "\r\n"
            "[TEF]\r\nUltNota_0_ContadorIdentificacao=123\r\nUltNota_0_ValorTotal=1234,56\r\n"
            "UltNota_1_TipoArquivoTEF=ABCDEFGHIJKL\r\n"
            "[Imprime Bloqueto]\r\nLinha2=" + longo + "\r\n"
            "[Operação]\r\nEmail_OutlookExpress=NAOSIM\r\n");
  configINI c;
  EXPECT_FALSE(c.BOBINAS_Cab_Endereco);  // read as "NAO"
  EXPECT_EQ(c.BOBINAS_Impressora1, std::string(99, 'x'));
  EXPECT_EQ(plataforma::Len(c.BOBINAS_Mensagem01_PDO), 60);  // characters, not bytes
  EXPECT_EQ(c.TEF_UltNota_0_ContadorIdentificacao, 12);
  EXPECT_DOUBLE_EQ(c.TEF_UltNota_0_ValorTotal, 1234.5);
  EXPECT_EQ(c.TEF_UltNota_1_TipoArquivoTEF, "ABCDEFGHI");
  EXPECT_EQ(LinhasBloqueto()[2].Texto, std::string(41, 'x'));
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
    GravarINI(std::string("[Preço]\r\nMargemLucro=") + caso.valor + "\r\n");
    configINI c;
    EXPECT_DOUBLE_EQ(c.PRECO_MargemLucro, caso.esperado);
  }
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
  EXPECT_EQ(c.BOBINAS_Pro_OrdenarPor, 9999);
  EXPECT_EQ(c.BOBINAS_SaltarLinhas, 4000);  // four characters are read
  EXPECT_EQ(c.OPER_F4Altura, 0);
  EXPECT_EQ(c.OPER_F4Largura, -2147483647 - 1);
  EXPECT_EQ(c.ECF_HoraFechamentoInicial, plataforma::Data{});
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
  const char* secao;
  const char* chave;
  bool configINI::*propriedade;
  bool ausente, zero, um, sim, nao, vazio;
};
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
      estacao.Gravar("ZARVO.INI", "");
      configINI c;
      EXPECT_EQ(c.*caso.propriedade, caso.ausente) << "ausente";
    }
    for (const auto& [valor, esperado] : valores) {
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
  const Caso casos[] = {
      {"SIM", "SIM", false}, {"SIM", "NAO", true}, {"SIM", "nao", false}, {"NAO", "NAO", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.pedeNumero) + " " + caso.nfe);
    GravarINI(std::string("[Nota Fiscal]\r\nPedeNumero=") + caso.pedeNumero +
              "\r\nNome=EPSON\r\n[NFe]\r\nUtilizada=" + caso.nfe + "\r\n[Operação]\r\nModo=1\r\n");
    configINI c;
    EXPECT_EQ(c.OPER_SolicitaNumeroNota, caso.esperado);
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
    EXPECT_EQ(c.BOBINAS_Titulo_PDO_Orcamento, "ORCAMENTO");
  }
}

TEST_F(ConfigINITeste, ServidorPerdeABarraInvertidaFinalSalvoNaRaiz) {
  struct Caso {
    const char* caminhoPrograma;
    const char* valor;  // nullptr: key absent
    const char* esperado;
  };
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
    plataforma::Globais::Reiniciar();
    ModuloIntegrado::NomeArquivoINI() = "ZARVO.INI";
    ModuloIntegrado::CaminhoPrograma() = caso.caminhoPrograma;
    GravarINI(caso.valor ? std::string("[Operação]\r\nServidor=") + caso.valor + "\r\n" : "");
    configINI c;
    EXPECT_EQ(c.OPER_Servidor, caso.esperado);
  }
}

TEST_F(ConfigINITeste, EmailOutlookExpressTemTresValoresELidoSempreDeZarvoIni) {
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
  EXPECT_EQ(c.MENU_Desenho, "Loja");
  EXPECT_EQ(c.TEF_UltNota_1_NomeDaRede, "REDECARD");
  EXPECT_DOUBLE_EQ(c.TEF_UltNota_1_ValorTotal, 99.9);
  EXPECT_EQ(LinhasBloqueto()[0].Texto, "Não receber após o vencimento");
  EXPECT_EQ(LinhasBloqueto()[5].Texto, "Multa de 2%");
}

TEST_F(ConfigINITeste, CadaObjetoAcrescentaSeisLinhasDeBloquetoEOFimLiberaAColecao) {
  GravarINI("[Imprime Bloqueto]\r\nLinha3=TRES\r\n");
  {
    configINI primeiro;
    configINI segundo;
    ASSERT_EQ(LinhasBloqueto().size(), 12u);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(LinhasBloqueto()[i].Indice, static_cast<int32_t>(i % 6));
    EXPECT_EQ(LinhasBloqueto()[3].Texto, "TRES");
    EXPECT_EQ(LinhasBloqueto()[9].Texto, "TRES");
  }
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
    plataforma::LerPerfil("intl", chave, "(ausente)", lido, 100, "win.ini");
    EXPECT_EQ(lido, valor) << chave;
  }
  // What the station had besides stays.
  std::string lido;
  plataforma::LerPerfil("intl", "sCountry", "", lido, 100, "win.ini");
  EXPECT_EQ(lido, "Brasil");
  plataforma::LerPerfil("windows", "load", "(ausente)", lido, 100, "win.ini");
  EXPECT_EQ(lido, "");

  // Keys new to the file are added in the order written.
  const std::string texto = estacao.LerBytes("win.ini");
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
  std::filesystem::create_directory(estacao.Pasta() / "win.ini");
  GravarINI("[Imprime Bobina]\r\nImpressora1=LX300\r\n");
  configINI c;
  EXPECT_EQ(c.BOBINAS_Impressora1, "LX300");
  EXPECT_EQ(LinhasBloqueto().size(), 6u);
}

class PropagandasTeste : public ConfigINITeste {
 protected:
  std::vector<std::string> Carregar(std::string_view bytes) {
    estacao.GravarBytes("Propag.ini", bytes);
    configINI c;
    return Propagandas();
  }
};

TEST_F(PropagandasTeste, LinhasAteAPrimeiraEmBrancoEUmElementoVazioNoFim) {
  using V = std::vector<std::string>;
  const std::pair<std::string, V> casos[] = {
      {"UM\r\nDOIS\r\n\r\nTRES\r\n", V{"UM", "DOIS", ""}},
      {"UM\nDOIS\n   \nTRES\n", V{"UM", "DOIS", ""}},
      {"UM\rDOIS", V{"UM", "DOIS", ""}},
      {"  com blancos  \r\n\tTAB\r\n", V{"  com blancos  ", "\tTAB", ""}},
      {"Promo\xe7\xe3o de ver\xe3o\r\n", V{"Promoção de verão", ""}},
      {"", V{""}},
      {"\r\nUM\r\n", V{""}},
  };
  for (const auto& [bytes, esperado] : casos) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(Carregar(bytes), esperado);
  }
}

TEST_F(PropagandasTeste, SemArquivoFicaSoOElementoVazio) {
  EXPECT_EQ(Carregar("UM\r\n").size(), 2u);
  std::filesystem::remove(estacao.Pasta() / "Propag.ini");
  configINI c;
  EXPECT_EQ(Propagandas(), std::vector<std::string>{""});

  // A folder of that name is not a file either.
  std::filesystem::create_directory(estacao.Pasta() / "Propag.ini");
  c.LerPropagandas();
  EXPECT_EQ(Propagandas(), std::vector<std::string>{""});
}

TEST_F(PropagandasTeste, CaminhoDoProgramaEPrefixoSemSeparador) {
  std::filesystem::create_directory(estacao.Pasta() / "prog");
  estacao.GravarBytes("prog/Propag.ini", "DA PASTA\r\n");
  estacao.GravarBytes("progPropag.ini", "SEM SEPARADOR\r\n");
  estacao.GravarBytes("Propag.ini", "ATUAL\r\n");

  ModuloIntegrado::CaminhoPrograma() = (estacao.Pasta() / "prog").string() + "/";
  configINI c;
  EXPECT_EQ(Propagandas(), (std::vector<std::string>{"DA PASTA", ""}));
  ModuloIntegrado::CaminhoPrograma() = (estacao.Pasta() / "prog").string();
  c.LerPropagandas();
  EXPECT_EQ(Propagandas(), (std::vector<std::string>{"SEM SEPARADOR", ""}));
  ModuloIntegrado::CaminhoPrograma() = "";
  c.LerPropagandas();
  EXPECT_EQ(Propagandas(), (std::vector<std::string>{"ATUAL", ""}));
}

TEST_F(ConfigINITeste, BuscaValorDoIniDevolveOTextoSemMexerNele) {
  GravarINI("[S]\r\nK=  com brancos no meio  \r\nQ=\"  entre aspas  \"\r\n");
  configINI c;
  EXPECT_EQ(c.Busca_Valor_do_INI("S", "K", "x", 100, "ZARVO.INI"), "com brancos no meio");
  EXPECT_EQ(c.Busca_Valor_do_INI("S", "Q", "x", 100, "ZARVO.INI"), "  entre aspas  ");
  EXPECT_EQ(c.Busca_Valor_do_INI("S", "K", "x", 4, "ZARVO.INI"), "com");
  EXPECT_EQ(c.Busca_Valor_do_INI("S", "falta", "padrão longo", 4, "ZARVO.INI"), "pad");
  EXPECT_EQ(c.Busca_Valor_do_INI("S", "falta", "padrão", 100, "NAOEXISTE.INI"), "padrão");
}

}  // namespace
