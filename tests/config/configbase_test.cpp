// The database settings: what creation writes into a new or incomplete store database
// (the settings row, the password, the switches, the business unit), what every
// property becomes from a full row and from a row of nulls, the switch defaults that
// depend on the store or on the switch before, and the databases that lack a table.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/GlobaisModulo.h"
#include "config/configBASE.h"
#include "fixtures/EsperaCurta.h"
#include "fixtures/PastaTemporaria.h"
#include "loja_aberta.h"
#include "plataforma/Erro.h"
#include "plataforma/Interface.h"
#include "plataforma/Valor.h"

namespace {

using ModuloIntegrado::configBASE;
using ModuloIntegrado::DadosEmpresa;
using plataforma::Moeda;
using testes::LojaAberta;

// Expands to a member pointer followed by that member's name as text, so every table row below
// carries both the property to check and the label printed when a check fails; a misspelt property
// stops compilation instead of passing silently.
#define P(m) &configBASE::m, #m

// The switches in the order creation obtains them, with the value a new row gets in a
// store of no site variant.
struct Chave {
  // The Codigo of the switch's row in Tabela_Habilita; creation only reads and writes rows whose
  // Funcionario is 0.
  int32_t codigo;
  // The bool property that creation fills from the habilitado column of that row.
  bool configBASE::*membro;
  const char* nome;
  // What a new row gets, and what the property must hold whenever the row cannot be read or made.
  bool padrao;
};
// The order is load-bearing: the ordering test walks Tabela_Habilita in insertion order and pairs
// its rows with these entries one to one, so moving an entry fails that test unless creation
// changes alike. The size of this array is also the expected row count of Tabela_Habilita in
// several tests.
const Chave kChaves[] = {
    {9002, P(Crediario), true},
    {9003, P(GeraCodigoAutomatico), false},
    {9004, P(PermiteTickets), false},
    {9005, P(LucroPorPrecoCompra), true},
    {9006, P(PermiteVenderSemEstoque), true},
    {9083, P(PermiteVendaSomentePorValorMaior), false},
    {9007, P(SolicitaDadosCheque), false},
    {9077, P(SolicitaAutorizado), false},
    {9071, P(ObrigaConsultarDevolvidos), false},
    {9008, P(UtilizaSaldo), false},
    {9009, P(Balanca), false},
    {9010, P(DeletarGrade), true},
    {9011, P(PD_Restaurante), false},
    {9125, P(ExplodirComposicao), true},
    {9143, P(CaixaCego), false},
    {9100, P(UsaIPI), false},
    {9101, P(UsaIPIValor), false},
    {9084, P(FiltrarPorCategoriaF4), true},
    {9085, P(FiltrarPorGrupoF4), false},
    {9086, P(FiltrarPorSubGrupoF4), false},
    {9087, P(FiltrarPorFornecedorPrF3F4), true},
    {9076, P(FiltrarPorObsF4), false},
    {9080, P(FiltrarPorLocalizacaoF4), false},
    {9089, P(MostrarUnidadeF3F4), true},
    {9090, P(MostrarLocalizacaoF3F4), true},
    {9091, P(MostrarCodFornF3F4), true},
    {9095, P(MostrarPrecoCompraF3F4), false},
    {9135, P(MostrarDataUltimaCompraF3F4), false},
    {9092, P(MostrarAplicacaoF3F4), true},
    {9093, P(MostrarPrecoPromocaoF3F4), true},
    {9094, P(MostrarEncomendadosF3F4), true},
    {9012, P(MostrarObsF3F4), false},
    {9104, P(MostrarCustoMargemF3F4), true},
    {9127, P(MostrarFornecedorF3F4), false},
    {9128, P(MostrarQtdOSF3F4), false},
    {9016, P(TrocoEmDinPgtoDin), false},
    {9017, P(TrocoEmValPgtoDin), false},
    {9018, P(TrocoEmDinPgtoChe), false},
    {9019, P(TrocoEmValPgtoChe), false},
    {9020, P(TrocoEmDinPgtoTic), false},
    {9021, P(TrocoEmValPgtoTic), false},
    {9022, P(TrocoEmDinPgtoVal), false},
    {9023, P(TrocoEmValPgtoVal), false},
    {9024, P(MantemPrecos), false},
    {9025, P(UsaUN), false},
    {9026, P(Bloqueto), true},
    {9027, P(UsaFrete), false},
    {9028, P(PreSelecionarFormasPgto), false},
    {9066, P(VerificarEstoqueOrcamentos), false},
    {9139, P(VerificarEstoqueOrcamentosNotas), false},
    {9064, P(OperadorBaixa), false},
    {9029, P(ExportaComprasFluxo), true},
    {9030, P(ExportaCaderno), false},
    {9126, P(ImportaPromocao), false},
    {9032, P(ZarvoOnLine), false},
    {9033, P(PDV_DarDesconto), false},
    {9034, P(PDV_TrocaMercadorias), false},
    {9035, P(PDV_CancelarItemVenda), false},
    {9036, P(PDV_CancelarTodaVenda), false},
    {9037, P(PDV_CancelarUltimoCupom), false},
    {9061, P(PDV_CancelarNotaAnterior), false},  // as 9037
    {9038, P(PDV_LiberaVendaSemEstoque), true},
    {9039, P(PDV_VenderProdutoInativo), true},
    {9040, P(PDV_AcessoF3F4), false},
    {9041, P(PDV_ApagarOrcamentos), true},
    {9042, P(PDV_SuprimentoCaixa), false},
    {9043, P(PDV_SangriaCaixa), false},
    {9044, P(PDV_ImportarOffline), false},
    {9045, P(PDV_ExportarOffline), false},
    {9046, P(PDV_LimparBaseOffline), false},
    {9047, P(PDV_AlterarPrecoOfline), true},
    {9048, P(PDV_LiberarCretidoClienteNegativo), true},
    {9067, P(PDV_LiberarCretidoClienteAtrasado), false},
    {9049, P(PDV_PagamentoParcelas), false},
    {9050, P(PDV_AlterarVencimentoParcelas), false},
    {9051, P(PDV_LiberarLimiteDesconto), true},
    {9052, P(PDV_TrocaOperador), false},
    {9053, P(PDV_AbrirGaveta), false},
    {9013, P(PDV_MudarStatus), false},
    {9014, P(PDV_UltimoPrecoVenda), false},
    {9068, P(PDV_AlterarJurosAMaior), false},
    {9055, P(PDV_AlterarJurosAMenor), false},
    {9069, P(PDV_VendaPorValor), false},
    {9070, P(PDV_ConsultarChequesDevolvidos), false},
    {9075, P(PDV_ManterPrecosOrcamento), false},
    {9096, P(PDV_TrabalharPrecoCompra), true},
    {9097, P(PDV_LiberarClienteOutroVendedor), false},
    {9117, P(PDV_DevolucaoMercadorias), false},
    {9121, P(PDV_DesmembrarOrcamento), false},
    {9118, P(PDV_CriarNovoOrcamento), false},
    {9120, P(PDV_DevolucaoVasilhames), false},
    {9129, P(PDV_SelecionarCliente), false},
    {9054, P(UsarCustoCadastroNoPedido), false},
    {9056, P(ImpForm_Vendedor), true},
    {9057, P(ImpForm_FormaPgto), true},
    {9058, P(ImpForm_FormaPgtoAVista), false},
    {9059, P(ImpForm_Orcamento), false},
    {9060, P(ImpForm_OS), false},
    {9062, P(Produtos_CopiarCustos), false},
    {9063, P(Produtos_CopiarPromocao), false},
    {9122, P(ExcessoSublimite), false},
    {9072, P(FlagSimplesNacional), false},
    {9140, P(Geral), true},  // the opposite of 9072
    {9141, P(Geral_Lucro_Real), true},
    {9142, P(Geral_Lucro_Presumida), false},
    {9123, P(DevoVerificarCSOSNNulos), true},
    {9103, P(UtilizaNFE), false},
    {9105, P(DiscriminarDesconto), true},
    {9106, P(Utiliza_Calculo_IBPT), true},
    {9131, P(Contingencia_FS_DA), false},
    {9116, P(TrabalhaComVariosVendedores), false},
    {9115, P(TrabalhaComCredito), false},
    {9098, P(PDOTrabalhandoComoCartaoConsumo), false},
    {9102, P(PDVPermiteDescontoPDO), false},
    {9073, P(UNPadraoTodas), false},
    {9074, P(AlterarClientePDO), false},
    {9130, P(DeletarAoAgruparPDO), false},
    {9082, P(NaoPermiteDescontoProdutoPromocao), false},
    {9132, P(TabelaPrecoPrioritaria), false},
    {9078, P(COLETOR_PossuiEnter), false},
    {9119, P(COLETOR_ManterQtdIguais), false},
    {9081, P(PermitePagamentoOutrasUN), true},
    {9133, P(TAMANHO_Avisar), false},
    {9134, P(LimiteCaixa_TodasEspecies), true},
};

// Every column read into a property: the Jet literal a full row holds (each different
// from its neighbours of the same type, so that a column read into the wrong property
// shows), what the property becomes from it, and what it becomes when the column is
// null (a column without a null test leaves its initial value).
template <typename T>
struct Coluna {
  // Column name in TABELA_CONFIG, used to build the INSERT and to pick out the columns that do not
  // round-trip through GravacaoGeral.
  const char* coluna;
  // Pasted verbatim into the VALUES list, so text literals carry their own quotes; '10' in a
  // whole-number row checks that text converts to a number.
  const char* literal;
  T configBASE::*membro;
  const char* nome;
  // Expected property after reading the literal.
  T cheia;
  // Expected property when the column is NULL: either a substitute chosen by the reader or the
  // value the property started with.
  T nula;
};
// Only a few text columns get a substitute on NULL: UF becomes "RS", Versao "7.00",
// DescricaoAplicacao "Aplicação", Coletor_Arquivo "Produto", Imposto and the Calculo columns "0";
// the rest fall back to an empty string.
const Coluna<std::string> kTextos[] = {
    {"UF", "'SC'", P(UFLocal), "SC", "RS"},
    {"Imposto", "'18'", P(ImpostoGeral), "18", "0"},
    {"Men_nota1", "'Mensagem um'", P(MensagemNota1), "Mensagem um", ""},
    {"Men_nota2", "'Mensagem dois'", P(MensagemNota2), "Mensagem dois", ""},
    {"Men_nota3", "'Mensagem três'", P(MensagemNota3), "Mensagem três", ""},
    {"LeiRetencao", "'Lei 10.833'", P(LeiRetencao), "Lei 10.833", ""},
    {"Versao", "'7.31'", P(Versao), "7.31", "7.00"},
    {"NCM", "'84713012'", P(NCM), "84713012", ""},
    {"Calculo_IPI", "'P'", P(CalculoPadraoIPISaida), "P", "0"},
    {"Calculo_PIS", "'Q'", P(CalculoPadraoPISSaida), "Q", "0"},
    {"Calculo_PIS_Entrada", "'R'", P(CalculoPadraoPISEntrada), "R", "0"},
    {"Calculo_Cofins", "'S'", P(CalculoPadraoCOFINSSaida), "S", "0"},
    {"Calculo_Cofins_Entrada", "'T'", P(CalculoPadraoCOFINSEntrada), "T", "0"},
    {"DescricaoAplicacao", "'Uso'", P(DescricaoAplicacao), "Uso", "Aplicação"},
    {"Coletor_Arquivo", "'COLETA.TXT'", P(COLETOR_NomeArquivo), "COLETA.TXT", "Produto"},
    {"BACKUP_QuandoFoiUltimo", "'01/02/2024'", P(BACKUP_QuandoFoiUltimo), "01/02/2024", ""},
    {"BACKUP_Onde", "'/mnt/copias'", P(BACKUP_Onde), "/mnt/copias", ""},
    {"SerieNFE", "'2'", P(SerieNFE), "2", ""},
    {"TAMANHO_Email", "'loja@exemplo.com.br'", P(TAMANHO_Email), "loja@exemplo.com.br", ""},
};
// Lets expected money values be written as plain doubles; the checks rely on Moeda equality, so
// M(45.5) must equal what reading the literal 45.5 yields.
Moeda M(double d) { return Moeda::DeDouble(d); }
// Every money column, full or null, has a distinct value; a null leaves each at M(0).
const Coluna<Moeda> kMoedas[] = {
    {"MargemLucro", "45.5", P(MargemLucroPadrao), M(45.5), M(0)},
    {"Desconto", "1.25", P(DescontoGeral), M(1.25), M(0)},
    {"TaxaJuros", "2.5", P(TaxaJuros), M(2.5), M(0)},
    {"Percent1", "3.1", P(ListaPercent1), M(3.1), M(0)},
    {"Percent2", "3.2", P(ListaPercent2), M(3.2), M(0)},
    {"Percent3", "3.3", P(ListaPercent3), M(3.3), M(0)},
    {"ICM_Frete", "12", P(AliquotaFrete), M(12), M(0)},
    {"LimiteCaixaPDV", "1500.75", P(LimiteCaixaPDV), M(1500.75), M(0)},
    {"Limite_Credito", "800", P(ValorPadrao_LimiteCreditoCli), M(800), M(0)},
    {"Base_ICM_Saida_NE", "90", P(BasePadraoICMsaidaNE), M(90), M(0)},
    {"Base_ICM_Saida_FE", "80", P(BasePadraoICMsaidaFE), M(80), M(0)},
    {"Aliquota_ICM_Saida_NE", "18", P(AliquotaPadraoICMsaidaNE), M(18), M(0)},
    {"Margem_Valor_Agregado", "35", P(MargemPadraoValorAgregado), M(35), M(0)},
    {"Base_IPI", "70", P(BasePadraoIPISaida), M(70), M(0)},
    {"Aliquota_IPI_Saida", "5", P(AliquotaPadraoIPISaida), M(5), M(0)},
    {"Valor_IPI", "1.5", P(ValorPadraoIPISaida), M(1.5), M(0)},
    {"Base_PIS", "60", P(BasePadraoPISSaida), M(60), M(0)},
    {"Aliquota_PIS", "1.65", P(AliquotaPadraoPISSaida), M(1.65), M(0)},
    {"Valor_PIS", "0.65", P(ValorPadraoPISSaida), M(0.65), M(0)},
    {"Base_PIS_Entrada", "61", P(BasePadraoPISEntrada), M(61), M(0)},
    {"Aliquota_PIS_Entrada", "1.66", P(AliquotaPadraoPISEntrada), M(1.66), M(0)},
    {"Valor_PIS_Entrada", "0.66", P(ValorPadraoPISEntrada), M(0.66), M(0)},
    {"Base_Cofins", "62", P(BasePadraoCOFINSSaida), M(62), M(0)},
    {"Aliquota_Cofins", "7.6", P(AliquotaPadraoCOFINSSaida), M(7.6), M(0)},
    {"Valor_COFINS", "0.76", P(ValorPadraoCOFINSSaida), M(0.76), M(0)},
    {"Base_Cofins_Entrada", "63", P(BasePadraoCOFINSEntrada), M(63), M(0)},
    {"Aliquota_Cofins_Entrada", "7.7", P(AliquotaPadraoCOFINSEntrada), M(7.7), M(0)},
    {"Valor_Cofins_Entrada", "0.77", P(ValorPadraoCOFINSEntrada), M(0.77), M(0)},
    {"Base_ISS", "50", P(BasePadraoISS), M(50), M(0)},
    {"Aliquota_ISS", "2", P(AliquotaPadraoISS), M(2), M(0)},
    {"Multa", "2.25", P(Multa), M(2.25), M(0)},
    {"ARREDONDAMENTO", "0.05", P(ArredondamentoCrediarioChequePre), M(0.05), M(0)},
    {"Aliquota_ICM_Simples", "1.25", P(Aliquota_ICM_Simples), M(1.25), M(0)},
};
// Among these 32-bit columns only Tamanho_codigo has a non-zero substitute, 4, on NULL.
const Coluna<int32_t> kLongos[] = {
    {"Tamanho_codigo", "6", P(TamanhoCodigo), 6, 4},
    {"UltimoCodPro", "123456", P(UltimoCodigoProduto), 123456, 0},
    {"TabPreco1", "1", P(ListaTabela1), 1, 0},
    {"TabPreco2", "2", P(ListaTabela2), 2, 0},
    {"TabPreco3", "3", P(ListaTabela3), 3, 0},
    {"TabPreWeb", "4", P(ListaTabelaInternet), 4, 0},
    {"Dias_Folga", "5", P(DiasFolga), 5, 0},
    {"DiasJuros", "30", P(DiasCobrarJuros), 30, 0},
    {"Vencendo", "7", P(Vencendo), 7, 0},
    {"Vencidos", "15", P(Vencidos), 15, 0},
    {"TAMANHO_DataAviso", "45000", P(TAMANHO_DataAviso), 45000, 0},
};
// The Situacao_Tributaria_ICM columns hold quoted text that must be read as whole numbers; the
// CSOSN columns fall back to 102 or 101, the collector sizes to 16 and 4, DigitosInicio to 2.
const Coluna<int16_t> kInteiros[] = {
    {"DigitosInicio", "3", P(DigitoInicial), 3, 2},
    {"DigitosCodigo", "5", P(DigitosCodigo), 5, 0},
    {"DigitosPreco", "6", P(DigitosPreco), 6, 0},
    {"Situacao_Tributaria_ICM_Saida_NE", "'10'", P(SituacaoPadraoICMsaidaNE), 10, 0},
    {"Situacao_Tributaria_ICM_Saida_FE", "'20'", P(SituacaoPadraoICMsaidaFE), 20, 0},
    {"Situacao_Tributaria_ICM_Entrada", "'30'", P(SituacaoPadraoICMentrada), 30, 0},
    {"Modelo_Determinacao_ICM", "1", P(ModeloDeterminacaoICM), 1, 0},
    {"Modelo_Determinacao_ICM_ST", "2", P(ModeloDeterminacaoICMst), 2, 0},
    {"Situacao_Tributaria_IPI", "50", P(SituacaoPadraoIPISaida), 50, 0},
    {"Situacao_Tributaria_PIS", "51", P(SituacaoPadraoPISSaida), 51, 0},
    {"Situacao_Tributaria_PIS_Entrada", "52", P(SituacaoPadraoPISEntrada), 52, 0},
    {"Situacao_Tributaria_Cofins", "53", P(SituacaoPadraoCOFINSSaida), 53, 0},
    {"Situacao_Tributaria_Cofins_Entrada", "54", P(SituacaoPadraoCOFINSEntrada), 54, 0},
    {"Codigo_Natureza_Receita_PIS_Cofins", "201", P(Produtos_CodigoNaturezaPISCOFINS), 201, 0},
    {"Grupo_Natureza_Receita_PIS_Cofins", "202", P(Produtos_GrupoNaturezaPISCOFINS), 202, 0},
    {"Lista_Servico", "1401", P(ListaPadraoISS), 1401, 0},
    {"CSOSN_Ent_Simples", "900", P(PadraoPro_CSOSN_Simples_Entrada), 900, 102},
    {"CSOSN_Simples_NE", "300", P(PadraoPro_CSOSN_Simples_NE), 300, 102},
    {"CSOSN_Geral_NE", "400", P(PadraoPro_CSOSN_Geral_NE), 400, 101},
    {"CSOSN_Simples_FE", "500", P(PadraoPro_CSOSN_Simples_FE), 500, 102},
    {"CSOSN_Geral_FE", "103", P(PadraoPro_CSOSN_Geral_FE), 103, 101},
    {"Coletor_Codigo", "13", P(COLETOR_CaracteresCodigo), 13, 16},
    {"Coletor_Quantidade", "8", P(COLETOR_CaracteresQtd), 8, 4},
    {"TAMANHO_Maximo", "1024", P(TAMANHO_Maximo), 1024, 0},
};
// A single boolean column; a NULL leaves it false.
const Coluna<bool> kBooleanos[] = {
    {"BACKUP_Avisar", "TRUE", P(BACKUP_Avisar), true, false},
};

// An INSERT of one settings row: the password and unit given, then every column of the
// tables above with its literal, or NULL.
std::string LinhaConfig(bool cheia, const std::string& senha = "'x'", const std::string& unidade = "3") {
  // Senha and MINHA_UN lead the list because the caller chooses them through parameters rather
  // than through the tables.
  std::string colunas = "Senha, MINHA_UN";
  // With the defaults the row has a password, so no fixed text replaces it, and unit 3, which the
  // full-row test expects as MinhaUN.
  std::string valores = senha + ", " + unidade;
  // Generic lambda taking any Coluna<T> array; it appends to colunas and valores by reference, so
  // names and values stay in step whatever the table type.
  const auto juntar = [&](const auto& tabela) {
    for (const auto& c : tabela) {
      colunas += std::string(", ") + c.coluna;
      // With cheia false every column gets NULL, which produces the row of nulls the substitute
      // tests rely on.
      valores += std::string(", ") + (cheia ? c.literal : "NULL");
    }
  };
  // The tables may be joined in any order, since each column is appended together with its own
  // value.
  juntar(kTextos);
  juntar(kMoedas);
  juntar(kLongos);
  juntar(kInteiros);
  juntar(kBooleanos);
  return "INSERT INTO TABELA_CONFIG (" + colunas + ") VALUES (" + valores + ")";
}

template <typename T, size_t N>
void Conferir(const configBASE& c, const Coluna<T> (&tabela)[N], bool cheia) {
  // Reads the property through the member pointer and expects cheia or nula; the property name
  // labels a failure so a column read into the wrong property is named.
  for (const auto& p : tabela) EXPECT_EQ(c.*p.membro, cheia ? p.cheia : p.nula) << p.nome;
}
template <typename T, size_t N>
void ConferirIniciais(const configBASE& c, const Coluna<T> (&tabela)[N]) {
  // T{} is the value a property holds when no row is read at all: 0, false, an empty string or a
  // default Moeda.
  for (const auto& p : tabela) EXPECT_EQ(c.*p.membro, T{}) << p.nome;
}

// The settings created on a store as start-up leaves it, with the store's identity.
std::unique_ptr<configBASE> Criar(LojaAberta& loja, const std::string& usuario = "LOJA",
                                  const std::string& numeroSerie = "100-00001", int32_t filial = 7) {
  // The company data is global state read during construction: the user key and installation
  // number choose switch defaults and store behaviours, and Filial is the fallback business unit,
  // so all three must be set before the object is made.
  DadosEmpresa().Usuario = usuario;
  DadosEmpresa().NumeroSerie = numeroSerie;
  DadosEmpresa().Filial = filial;
  // The store is opened before construction because creation works on the store that opening
  // leaves current; without it construction reports one message and writes nothing.
  loja.Abrir();
  // All reading and writing happens in the constructor, so the returned object already carries
  // what was read or written.
  return std::make_unique<configBASE>();
}

// Reads the stored switch for employee 0; CBool turns the Variant into a bool for comparison with
// the expected default.
bool Armazenado(const LojaAberta& loja, int codigo) {
  return plataforma::CBool(
      loja.Valor("SELECT habilitado FROM Tabela_Habilita WHERE Funcionario = 0 AND Codigo = " +
                 std::to_string(codigo)));
}

// Values follow the table's column order, Codigo, Funcionario (always 0 here), habilitado, since
// no column list is given.
std::string Habilita(int codigo, bool valor) {
  return "INSERT INTO Tabela_Habilita VALUES (" + std::to_string(codigo) + ", 0, " +
         (valor ? "TRUE" : "FALSE") + ")";
}

// --- A new database ---

TEST(ConfigBaseNova, CriaALinhaDeConfiguracaoComOsValoresIniciais) {
  LojaAberta loja;
  auto c = Criar(loja);
  EXPECT_TRUE(loja.Mensagens().empty());
  // Exactly one settings row, never a duplicate.
  ASSERT_EQ(loja.Contar("TABELA_CONFIG"), 1);

  // Each expected value is compared as text through CStr, so numbers and texts compare alike, e.g.
  // 17 against "17".
  struct Gravado {
    const char* coluna;
    plataforma::Variant valor;
  };
  // MINHA_UN 7 comes from Criar's default branch 7 and Senha receives the fixed text, since the
  // new row has no password; Versao keeps the first four characters of the program version, empty
  // here.
  const Gravado gravados[] = {
      {"Situacao_Tributaria_ICM_Saida_NE", "00"}, {"Aliquota_ICM_Saida_NE", 17}, {"Base_ICM_Saida_NE", 100},
      {"MargemLucro", 60}, {"UF", "RS"}, {"Tamanho_codigo", 4}, {"Desconto", 0}, {"UltimoCodPro", 0},
      {"TaxaJuros", 0}, {"Imposto", "0"}, {"DigitosInicio", 2}, {"DigitosCodigo", 4}, {"DigitosPreco", 7},
      {"Percent1", 0}, {"Percent2", 0}, {"Percent3", 0}, {"TabPreco1", 0}, {"TabPreco2", 0},
      {"TabPreco3", 0}, {"ICM_Frete", 0}, {"Versao", ""}, {"MINHA_UN", 7}, {"Dias_Folga", 0},
      {"Senha", "KoT[T"}, {"DiasJuros", 0}, {"DescricaoAplicacao", "Aplicação"}, {"Aliquota_PIS", 0},
      {"Aliquota_Cofins", 0}, {"Multa", 0}, {"Coletor_Arquivo", "Produto"}, {"Coletor_Codigo", 14},
      {"Coletor_Quantidade", 6}, {"BACKUP_Avisar", false}, {"BACKUP_QuandoFoiUltimo", ""},
      {"BACKUP_Onde", ""},
  };
  for (const Gravado& g : gravados) {
    const plataforma::Variant v = loja.Valor(std::string("SELECT ") + g.coluna + " FROM TABELA_CONFIG");
    // A written value must be present, not null, before its text is compared.
    ASSERT_FALSE(v.IsNull()) << g.coluna;
    EXPECT_EQ(plataforma::CStr(v), plataforma::CStr(g.valor)) << g.coluna;
  }
  // Columns outside the first row stay null.
  EXPECT_TRUE(loja.Valor("SELECT TabPreWeb FROM TABELA_CONFIG").IsNull());
  // Neither TabPreWeb nor CSOSN_Geral_NE is part of the first row, so both remain null.
  EXPECT_TRUE(loja.Valor("SELECT CSOSN_Geral_NE FROM TABELA_CONFIG").IsNull());

  // The properties come from the row just written.
  EXPECT_EQ(c->TamanhoCodigo, 4);
  EXPECT_EQ(c->DigitoInicial, 2);
  EXPECT_EQ(c->DigitosCodigo, 4);
  EXPECT_EQ(c->DigitosPreco, 7);
  EXPECT_EQ(c->COLETOR_CaracteresCodigo, 14);
  EXPECT_EQ(c->COLETOR_CaracteresQtd, 6);
  EXPECT_EQ(c->COLETOR_NomeArquivo, "Produto");
  EXPECT_EQ(c->MargemLucroPadrao, M(60));
  EXPECT_EQ(c->AliquotaPadraoICMsaidaNE, M(17));
  EXPECT_EQ(c->BasePadraoICMsaidaNE, M(100));
  EXPECT_EQ(c->UFLocal, "RS");
  EXPECT_EQ(c->ImpostoGeral, "0");
  EXPECT_EQ(c->DescricaoAplicacao, "Aplicação");
  EXPECT_EQ(c->Versao, "");
  // Null column, so the reader's substitute 101 applies.
  EXPECT_EQ(c->PadraoPro_CSOSN_Geral_NE, 101);
  EXPECT_EQ(c->ListaTabelaInternet, 0);  // null, without a null test
  EXPECT_EQ(c->MinhaUN, 7);
  // MinhaUNPadrao equals MinhaUN while switch 9073 (UNPadraoTodas) is off.
  EXPECT_EQ(c->MinhaUNPadrao, 7);
}

TEST(ConfigBaseNova, VersaoGuardaOsQuatroPrimeirosCaracteresDaVersaoDoPrograma) {
  LojaAberta loja;
  // "8.1.27" cut to four characters keeps the trailing dot: "8.1.".
  ModuloIntegrado::VersaoPrograma() = "8.1.27";
  auto c = Criar(loja);
  EXPECT_EQ(plataforma::CStr(loja.Valor("SELECT Versao FROM TABELA_CONFIG")), "8.1.");
  EXPECT_EQ(c->Versao, "8.1.");
}

TEST(ConfigBaseNova, CriaCadaHabilitacaoNaOrdemComSeuValorInicial) {
  LojaAberta loja;
  auto c = Criar(loja);
  // One row per entry of kChaves, no more and no fewer.
  ASSERT_EQ(loja.Contar("Tabela_Habilita"), static_cast<long>(std::size(kChaves)));
  // Every switch row belongs to employee 0.
  EXPECT_EQ(loja.Contar("Tabela_Habilita WHERE Funcionario <> 0"), 0);

  // A table recordset without an index walks the rows in the order they were added.
  auto base = motor::OpenDatabase(loja.Caminho());
  // Opened as a table recordset through a separate handle, so rows come back in insertion order
  // and can be matched against kChaves.
  auto rs = base->OpenRecordset("Tabela_Habilita", motor::TipoRecordset::Tabela);
  for (const Chave& k : kChaves) {
    // Stops at once if the table holds fewer rows than kChaves, instead of reading past its end.
    ASSERT_FALSE(rs->Eof()) << k.nome;
    EXPECT_EQ(plataforma::CLng(rs->Fields("Codigo").Value()), k.codigo) << k.nome;
    EXPECT_EQ(plataforma::CBool(rs->Fields("habilitado").Value()), k.padrao) << k.nome;
    // The property read back matches the value written into the new row.
    EXPECT_EQ(c.get()->*k.membro, k.padrao) << k.nome;
    rs->MoveNext();
  }
  // FlagSimplesNacional defaults to false, so SimplesNacional cannot be true on a new store.
  EXPECT_FALSE(c->SimplesNacional);
}

TEST(ConfigBaseNova, SegundaCriacaoSoLeOQueAPrimeiraGravou) {
  LojaAberta loja;
  // Branch 12 is written into MINHA_UN by the first creation.
  Criar(loja, "LOJA", "100-00001", 12);
  // 9027 (UsaFrete) starts false and Tamanho_codigo at 4, so after these updates only a second
  // creation that reads, rather than rewrites, sees true and 9.
  loja.Executar({"UPDATE Tabela_Habilita SET habilitado = NOT habilitado WHERE Codigo = 9027",
                 "UPDATE TABELA_CONFIG SET Tamanho_codigo = 9"});
  // A different branch, 40, shows the stored non-zero unit is kept and the branch ignored.
  auto c = Criar(loja, "LOJA", "100-00001", 40);
  EXPECT_EQ(loja.Contar("TABELA_CONFIG"), 1);
  // Existing switch rows are not added again.
  EXPECT_EQ(loja.Contar("Tabela_Habilita"), static_cast<long>(std::size(kChaves)));
  EXPECT_TRUE(c->UsaFrete);
  EXPECT_EQ(c->TamanhoCodigo, 9);
  EXPECT_EQ(c->MinhaUN, 12);  // the unit written the first time
}

// A TABELA_CONFIG of an older version, without some columns: the new row still gets
// every value it has a column for.
TEST(ConfigBaseNova, TabelaSemAlgumasColunasRecebeAsOutras) {
  // Removing two columns simulates an older table; creation must still insert the row and fill the
  // columns that remain.
  LojaAberta loja({"ALTER TABLE TABELA_CONFIG DROP COLUMN Coletor_Codigo",
                   "ALTER TABLE TABELA_CONFIG DROP COLUMN Versao"});
  auto c = Criar(loja);
  ASSERT_EQ(loja.Contar("TABELA_CONFIG"), 1);
  // The remaining collector column still gets its 6 and the password its fixed text.
  EXPECT_EQ(plataforma::CLng(loja.Valor("SELECT Coletor_Quantidade FROM TABELA_CONFIG")), 6);
  EXPECT_EQ(plataforma::CStr(loja.Valor("SELECT Senha FROM TABELA_CONFIG")), "KoT[T");
  EXPECT_EQ(c->COLETOR_CaracteresCodigo, 0);  // its column cannot be read
  EXPECT_EQ(c->COLETOR_CaracteresQtd, 6);
  // Versao cannot be read, so it keeps its initial empty value.
  EXPECT_EQ(c->Versao, "");
  EXPECT_EQ(c->DigitosPreco, 7);
}

// --- Reading an existing row ---

TEST(ConfigBaseColunas, LinhaCheiaDaACadaPropriedadeASuaColuna) {
  // A full row already exists, so creation only reads it.
  LojaAberta loja({LinhaConfig(true)});
  auto c = Criar(loja);
  Conferir(*c, kTextos, true);
  Conferir(*c, kMoedas, true);
  Conferir(*c, kLongos, true);
  Conferir(*c, kInteiros, true);
  Conferir(*c, kBooleanos, true);
  // Unit 3 is LinhaConfig's default and, being non-zero, is kept.
  EXPECT_EQ(c->MinhaUN, 3);
  // Properties that have no column in the tables above stay at their initial values even with a
  // full row.
  EXPECT_EQ(c->ListaPercent4, M(0));
  EXPECT_EQ(c->ZarvoGPO, 0);
  // A complete row produces no message.
  EXPECT_TRUE(loja.Mensagens().empty());
}

TEST(ConfigBaseColunas, ColunasNulasDaoOSubstitutoOuDeixamOValorInicial) {
  LojaAberta loja({LinhaConfig(false)});
  auto c = Criar(loja);
  // Reading a row of nulls adds no second row.
  EXPECT_EQ(loja.Contar("TABELA_CONFIG"), 1);
  Conferir(*c, kTextos, false);
  Conferir(*c, kMoedas, false);
  Conferir(*c, kLongos, false);
  Conferir(*c, kInteiros, false);
  Conferir(*c, kBooleanos, false);
}

// Texts read into whole numbers round halves to the even neighbour; a text that is no
// number leaves the property at 0 and the columns after it are still read.
TEST(ConfigBaseColunas, TextoEmNumeroInteiroArredondaParaOPar) {
  struct Caso {
    const char* texto;
    int16_t esperado;
  };
  // The decimal separator is a comma. Halves round to even: 2,5 to 2, 3,5 to 4, -1,5 to -2; 7,49
  // rounds down to 7; "X" leaves 0.
  const Caso casos[] = {{"2,5", 2}, {"3,5", 4}, {"-1,5", -2}, {"7,49", 7}, {"X", 0}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.texto);
    // The store's TEXT(3) would refuse "-1,5" as Jet refuses a text too long for its field.
    LojaAberta loja({"ALTER TABLE TABELA_CONFIG ALTER COLUMN Situacao_Tributaria_ICM_Saida_FE TEXT(10)",
                     std::string("INSERT INTO TABELA_CONFIG (Senha, Situacao_Tributaria_ICM_Saida_FE, "
                                 "Situacao_Tributaria_ICM_Entrada) VALUES ('x', '") +
                         k.texto + "', '9')"});
    // The column is widened to TEXT(10) before the insert so the longest case text fits.
    auto c = Criar(loja);
    EXPECT_EQ(c->SituacaoPadraoICMsaidaFE, k.esperado);
    // Entrada, read after the FE column, still gets 9 even when FE held "X", so a failed
    // conversion does not stop the reading.
    EXPECT_EQ(c->SituacaoPadraoICMentrada, 9);
  }
}

TEST(ConfigBaseColunas, DescricaoAplicacaoEmBrancoViraAplicacao) {
  struct Caso {
    const char* literal;
    const char* esperado;
  };
  const Caso casos[] = {
      {"NULL", "Aplicação"}, {"''", "Aplicação"}, {"'   '", "Aplicação"}, {"' Peças '", " Peças "}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.literal);
    LojaAberta loja({std::string("INSERT INTO TABELA_CONFIG (Senha, DescricaoAplicacao) VALUES ('x', ") +
                     k.literal + ")"});
    auto c = Criar(loja);
    EXPECT_EQ(c->DescricaoAplicacao, k.esperado);
  }
}

TEST(ConfigBaseColunas, ColetorEVersaoNulosDaoDezesseisQuatroESeteZeroZero) {
  LojaAberta loja({"INSERT INTO TABELA_CONFIG (Senha, Coletor_Codigo, Coletor_Quantidade, Versao) "
                   "VALUES ('x', NULL, NULL, NULL)"});
  // All three columns null at once, to check their distinct substitutes together.
  auto c = Criar(loja);
  EXPECT_EQ(c->COLETOR_CaracteresCodigo, 16);
  EXPECT_EQ(c->COLETOR_CaracteresQtd, 4);
  EXPECT_EQ(c->Versao, "7.00");
  EXPECT_TRUE(loja.Valor("SELECT Versao FROM TABELA_CONFIG").IsNull());  // nothing is written back
}

// --- The password column ---

TEST(ConfigBaseSenha, SenhaNulaRecebeOTextoFixoEAPreenchidaFica) {
  struct Caso {
    const char* literal;
    const char* esperado;
  };
  // Only a NULL password is replaced by the fixed text and written back; a set password, even an
  // empty one, is kept as it is.
  const Caso casos[] = {{"NULL", "KoT[T"}, {"'outra'", "outra"}, {"''", ""}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.literal);
    // UF 'PR' shows the rest of the row is still read after the password step.
    LojaAberta loja({std::string("INSERT INTO TABELA_CONFIG (Senha, UF) VALUES (") + k.literal + ", 'PR')"});
    auto c = Criar(loja);
    EXPECT_EQ(plataforma::CStr(loja.Valor("SELECT Senha FROM TABELA_CONFIG")), k.esperado);
    EXPECT_EQ(c->UFLocal, "PR");
    EXPECT_TRUE(loja.Mensagens().empty());
  }
}

TEST(ConfigBaseSenha, OTextoFixoVemDoAmbiente) {
  // The second value holds an apostrophe, so it checks that the text reaches the column intact and
  // not cut short by SQL quoting.
  for (const char* senha : {"nova-senha", "d'avila"}) {
    SCOPED_TRACE(senha);
    LojaAberta loja({"INSERT INTO TABELA_CONFIG (Senha) VALUES (NULL)"});
    // Set for this iteration only, before creation reads it.
    testes::VariavelDeAmbiente ambiente("ZARVO_SENHA_CONFIG", senha);
    Criar(loja);
    EXPECT_EQ(plataforma::CStr(loja.Valor("SELECT Senha FROM TABELA_CONFIG")), senha);
  }
  // The first row takes it too.
  LojaAberta loja;
  testes::VariavelDeAmbiente ambiente("ZARVO_SENHA_CONFIG", "primeira");
  Criar(loja);
  // A brand-new store also takes the environment value instead of the fixed text.
  EXPECT_EQ(plataforma::CStr(loja.Valor("SELECT Senha FROM TABELA_CONFIG")), "primeira");
}

// --- The business unit ---

TEST(ConfigBaseUnidade, UnidadeZeroOuNulaTomaAFilialDentroDeUmANoventaENove) {
  struct Caso {
    const char* coluna;
    int32_t filial;
    int32_t esperado;
  };
  // A unit of 0 or NULL takes the branch when it is between 1 and 99, otherwise 1: branch 0, 100
  // and -4 all give 1. A non-zero unit is kept even outside that range, e.g. 150 and -2.
  const Caso casos[] = {
      {"0", 7, 7},  {"NULL", 7, 7},   {"0", 1, 1},      {"0", 99, 99},    {"0", 0, 1},
      {"0", 100, 1}, {"0", -4, 1},    {"150", 7, 150},  {"-2", 7, -2},    {"5", 9, 5},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.coluna) + " / filial " + std::to_string(k.filial));
    LojaAberta loja({std::string("INSERT INTO TABELA_CONFIG (Senha, MINHA_UN) VALUES ('x', ") + k.coluna + ")"});
    auto c = Criar(loja, "LOJA", "100-00001", k.filial);
    EXPECT_EQ(c->MinhaUN, k.esperado);
    EXPECT_EQ(c->MinhaUNPadrao, k.esperado);
    // The unit chosen is written back to MINHA_UN, so a later creation reads it instead of
    // recomputing it.
    EXPECT_EQ(plataforma::CLng(loja.Valor("SELECT MINHA_UN FROM TABELA_CONFIG")), k.esperado);
  }
}

TEST(ConfigBaseUnidade, TodasAsUnidadesComoPadraoDaoMenosUm) {
  // Switch 9073 (UNPadraoTodas) on makes MinhaUNPadrao -1, while MinhaUN keeps the stored 4.
  LojaAberta loja({"INSERT INTO TABELA_CONFIG (Senha, MINHA_UN) VALUES ('x', 4)", Habilita(9073, true)});
  auto c = Criar(loja);
  EXPECT_TRUE(c->UNPadraoTodas);
  EXPECT_EQ(c->MinhaUN, 4);
  EXPECT_EQ(c->MinhaUNPadrao, -1);
}

// --- Switches ---

TEST(ConfigBaseHabilitacoes, LinhaExistenteValeQualquerQueSejaOPadrao) {
  // CAIXAFORTE would get CaixaCego True and KITMAX ExplodirComposicao False on new rows.
  LojaAberta loja({Habilita(9143, false), Habilita(9125, true), Habilita(9002, false), Habilita(9027, true)});
  // The user key would flip CaixaCego's new-row default, but its row already exists.
  auto c = Criar(loja, "CAIXAFORTE");
  EXPECT_FALSE(c->CaixaCego);
  EXPECT_TRUE(c->ExplodirComposicao);
  EXPECT_FALSE(c->Crediario);
  EXPECT_TRUE(c->UsaFrete);
  // The stored false is not overwritten by the store's default.
  EXPECT_FALSE(Armazenado(loja, 9143));
  // Only the missing rows are added, so the count reaches the full number exactly.
  EXPECT_EQ(loja.Contar("Tabela_Habilita"), static_cast<long>(std::size(kChaves)));
}

// The store's key or installation number chooses the default of a switch that has no
// row yet. Each store lists the switches whose new row it gets the other way round.
struct SwitchDeVariante {
  // Same layout as Chave; padrao matches the kChaves entry of the same code.
  int32_t codigo;
  bool configBASE::*membro;
  const char* nome;
  bool padrao;
};
// The switches whose new-row default depends on the store's user key or installation number.
const SwitchDeVariante kSwitchesDeVariante[] = {
    {9125, P(ExplodirComposicao), true}, {9143, P(CaixaCego), false},
    {9100, P(UsaIPI), false},             {9101, P(UsaIPIValor), false},
    {9126, P(ImportaPromocao), false},    {9103, P(UtilizaNFE), false},
    {9102, P(PDVPermiteDescontoPDO), false},
};

TEST(ConfigBaseHabilitacoes, VariantesDaLojaEscolhemOPadraoDasLinhasNovas) {
  struct Caso {
    const char* usuario;
    const char* numeroSerie;
    // Codes whose new row this store gets opposite to padrao.
    std::vector<int32_t> invertidos;
  };
  // The user key is compared case-sensitively: "caixaforte" flips nothing, while "CAIXAFORTE" and
  // installation 101-00003 both flip 9143. FABRICA flips two switches at once.
  const Caso casos[] = {
      {"LOJA", "100-00001", {}},
      {"KITMAX", "", {9125}},
      {"MONTAGEM", "", {9125}},
      {"CAIXAFORTE", "", {9143}},
      {"LOJA", "101-00003", {9143}},
      {"caixaforte", "101-0000", {}},  // exact comparison
      {"INDUSTRIA", "", {9100}},
      {"FABRICA", "", {9100, 9101}},
      {"REDE3", "", {9126}},
      {"MOVEIS", "", {9103}},
      {"PAPELARIA", "", {9102}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.usuario) + " " + k.numeroSerie);
    LojaAberta loja;
    auto c = Criar(loja, k.usuario, k.numeroSerie);
    for (const SwitchDeVariante& s : kSwitchesDeVariante) {
      // True when the current switch appears in the case's inverted list.
      const bool invertido = std::find(k.invertidos.begin(), k.invertidos.end(), s.codigo) != k.invertidos.end();
      // padrao != invertido is an exclusive or: CaixaCego, padrao false, inverted for CAIXAFORTE,
      // must be true.
      EXPECT_EQ(c.get()->*s.membro, s.padrao != invertido) << s.nome;
      // The new row stores the same chosen value as the property.
      EXPECT_EQ(Armazenado(loja, s.codigo), s.padrao != invertido) << s.nome;
    }
  }
}

// PDV_CancelarNotaAnterior starts as PDV_CancelarUltimoCupom, Geral as the opposite of
// FlagSimplesNacional; once they have rows, those rule.
TEST(ConfigBaseHabilitacoes, DuasLinhasNovasSeguemAHabilitacaoAnterior) {
  struct Caso {
    std::vector<std::string> linhas;
    bool notaAnterior, geral;
  };
  // No rows: 9061 follows 9037's default false and 9140 is the opposite of 9072's false, so true.
  // Second case: 9037 and 9072 true give 9061 true and 9140 false. Third: both dependent rows
  // exist, and their stored values win.
  const Caso casos[] = {
      {{}, false, true},
      {{Habilita(9037, true), Habilita(9072, true)}, true, false},
      {{Habilita(9037, true), Habilita(9061, false), Habilita(9072, true), Habilita(9140, true)}, false, true},
  };
  for (const Caso& k : casos) {
    // The row counts 0, 2 and 4 tell the cases apart in a failure.
    SCOPED_TRACE(k.linhas.size());
    LojaAberta loja;
    // Rows are inserted before Criar opens the store, so creation finds them already in place.
    loja.Executar(k.linhas);
    auto c = Criar(loja);
    EXPECT_EQ(c->PDV_CancelarNotaAnterior, k.notaAnterior);
    EXPECT_EQ(c->Geral, k.geral);
    EXPECT_EQ(Armazenado(loja, 9061), k.notaAnterior);
    EXPECT_EQ(Armazenado(loja, 9140), k.geral);
  }
}

TEST(ConfigBaseHabilitacoes, SimplesNacionalSoDentroDoSublimite) {
  struct Caso {
    bool flag, excesso, simples;
  };
  // SimplesNacional is FlagSimplesNacional and not ExcessoSublimite: only the flag on with no
  // excess gives true.
  const Caso casos[] = {{true, true, false}, {true, false, true}, {false, true, false}, {false, false, false}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::to_string(k.flag) + std::to_string(k.excesso));
    LojaAberta loja({Habilita(9072, k.flag), Habilita(9122, k.excesso)});
    auto c = Criar(loja);
    EXPECT_EQ(c->FlagSimplesNacional, k.flag);
    EXPECT_EQ(c->ExcessoSublimite, k.excesso);
    EXPECT_EQ(c->SimplesNacional, k.simples);
  }
}

// A store whose switches cannot be read or made (no table, no index, a store that may
// only be read): each switch is what a new row would have said, never True for all, and
// the station is told once, not once for every switch.
TEST(ConfigBaseHabilitacoes, HabilitacoesQueNaoSePodemLerNemCriarDaoOPadraoComUmaSoMensagem) {
  struct Caso {
    const char* comando;
    bool somenteLeitura;
    // The number expected inside the single message.
    long numero;
  };
  // A dropped table, a dropped index and a read-only handle each lead to a different number in the
  // message.
  const Caso casos[] = {
      {"DROP TABLE Tabela_Habilita", false, 3078},
      {"DROP INDEX id_habilita ON Tabela_Habilita", false, 3015},
      {"", true, 3027},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.numero);
    LojaAberta loja;
    // An empty command leaves the schema unchanged.
    if (*k.comando) loja.Executar({k.comando});
    if (k.somenteLeitura) {
      Criar(loja);  // the settings row, made while the store could be written
      // With the switch rows gone, creation has to make them, which the read-only handle prevents.
      loja.Executar({"DELETE FROM Tabela_Habilita"});
      // Drops the messages of the first creation so only the second one's are counted.
      loja.Mensagens().clear();
      loja.Abrir();
      // Replaces the main database with a handle opened with different flags; Criar is not used
      // after this, since its own opening would replace this handle.
      ModuloIntegrado::BasePrincipal() = motor::OpenDatabase(loja.Caminho(), false, true);
    } else {
      loja.Abrir();
    }
    // Built directly, because Criar would open the store again and undo the setup above.
    auto c = std::make_unique<configBASE>();
    // Exactly one message however many switches fail.
    ASSERT_EQ(loja.Mensagens().size(), 1u);
    EXPECT_EQ(loja.Mensagens()[0].texto,
              "Ocorreu o erro" + std::to_string(k.numero) + " a leitura da habilitação não será realizada.");
    // Each switch falls back to its new-row default, not to true for all.
    for (const Chave& ch : kChaves) EXPECT_EQ(c.get()->*ch.membro, ch.padrao) << ch.nome;
    EXPECT_FALSE(c->PD_Restaurante);
    // The settings row is still read: 4 is the Tamanho_codigo the first creation wrote.
    EXPECT_EQ(c->TamanhoCodigo, 4);  // the settings row is read all the same
  }
}

// Another station holds the store past the wait while the switches are made (it writes,
// so they cannot be) or read (it holds the whole file): each switch is what a new row
// would have said, not True, the station is told once, and nothing half-made is left.
// Once the store is free the next creation makes every row.
TEST(ConfigBaseHabilitacoes, BaseOcupadaDaOPadraoDeCadaHabilitacaoComUmaSoMensagem) {
  for (const char* bloqueio : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
    SCOPED_TRACE(bloqueio);
    const testes::EsperaCurta espera;
    LojaAberta loja;
    Criar(loja);  // the settings row and the switches of a store that has run before
    // Leaves a single row, 9027, stored opposite its default, so a successful read of it can be
    // seen.
    loja.Executar({"DELETE FROM Tabela_Habilita WHERE Codigo <> 9027",
                   "UPDATE Tabela_Habilita SET habilitado = NOT habilitado WHERE Codigo = 9027"});
    loja.Mensagens().clear();
    loja.Abrir();  // the job has opened the store before the other station takes it
    sqlite3* outra = nullptr;
    // A second, raw connection to the same file stands for the other station.
    ASSERT_EQ(sqlite3_open(loja.Caminho().c_str(), &outra), SQLITE_OK);
    // BEGIN IMMEDIATE reserves the file for writing while still letting others read; BEGIN
    // EXCLUSIVE is expected here to block the read as well.
    ASSERT_EQ(sqlite3_exec(outra, bloqueio, nullptr, nullptr, nullptr), SQLITE_OK);
    // Built directly because the store was already opened before the lock was taken.
    auto c = std::make_unique<configBASE>();
    // Releases the lock before the checks so they can read the file.
    sqlite3_exec(outra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outra);

    ASSERT_EQ(loja.Mensagens().size(), 1u);
    EXPECT_EQ(loja.Mensagens()[0].texto, "Ocorreu o erro3218 a leitura da habilitação não será realizada.");
    // Under IMMEDIATE the existing row can still be read, so its stored value must show.
    const bool lidas = std::string(bloqueio) == "BEGIN IMMEDIATE";
    for (const Chave& k : kChaves) {
      // The one row there is read whenever the file can be read.
      const bool esperado = k.codigo == 9027 && lidas ? !k.padrao : k.padrao;
      EXPECT_EQ(c.get()->*k.membro, esperado) << k.nome;
    }
    EXPECT_FALSE(c->PD_Restaurante);
    // The lone row remains and no partly created rows are left behind.
    EXPECT_EQ(loja.Contar("Tabela_Habilita"), 1);

    loja.Mensagens().clear();
    // Once the file is free, a new creation makes every missing row without a message.
    c = Criar(loja);
    EXPECT_TRUE(loja.Mensagens().empty());
    EXPECT_EQ(loja.Contar("Tabela_Habilita"), static_cast<long>(std::size(kChaves)));
  }
}

// --- Missing tables ---

TEST(ConfigBaseFalhas, SemTabelaConfigAsPropriedadesFicamNosValoresIniciais) {
  LojaAberta loja({"DROP TABLE TABELA_CONFIG"});
  // Branch 250 falls outside 1..99, so the unit falls back to 1.
  auto c = Criar(loja, "LOJA", "100-00001", 250);
  EXPECT_TRUE(loja.Mensagens().empty());
  // Confirms that creation did not recreate the settings table.
  EXPECT_FALSE(plataforma::Globais::Obter<Camada_BaseDados>().Existe_Tabela("TABELA_CONFIG"));
  ConferirIniciais(*c, kMoedas);
  ConferirIniciais(*c, kLongos);
  ConferirIniciais(*c, kInteiros);
  ConferirIniciais(*c, kBooleanos);
  // Every text stays empty apart from DescricaoAplicacao, which keeps the "Aplicação" it starts
  // with.
  for (const auto& p : kTextos) {
    if (std::string(p.nome) != "DescricaoAplicacao") {
      EXPECT_EQ(c.get()->*p.membro, "") << p.nome;
    }
  }
  EXPECT_EQ(c->DescricaoAplicacao, "Aplicação");
  EXPECT_EQ(c->MinhaUN, 1);  // the branch 250 is no unit
  EXPECT_EQ(c->MinhaUNPadrao, 1);
  // The switches are obtained all the same.
  EXPECT_EQ(loja.Contar("Tabela_Habilita"), static_cast<long>(std::size(kChaves)));
  // Crediario's new-row default is true, showing the switch rows were made.
  EXPECT_TRUE(c->Crediario);
}

TEST(ConfigBaseFalhas, SemBaseAbertaNaoFalhaENaoGravaNada) {
  LojaAberta loja;
  // The branch is set, but the store is never opened.
  DadosEmpresa().Filial = 5;
  // Construction with no open database must not throw.
  auto c = std::make_unique<configBASE>();
  // The switches: one message for all, each at its default.
  ASSERT_EQ(loja.Mensagens().size(), 1u);
  // A different number appears in the message here than in the locked or missing-table cases.
  EXPECT_EQ(loja.Mensagens()[0].texto, "Ocorreu o erro91 a leitura da habilitação não será realizada.");
  for (const Chave& ch : kChaves) EXPECT_EQ(c.get()->*ch.membro, ch.padrao) << ch.nome;
  // The unit still comes from the branch, 5, which lies in range.
  EXPECT_EQ(c->MinhaUN, 5);
  // No settings row is read, so the property keeps its initial 0.
  EXPECT_EQ(c->TamanhoCodigo, 0);
  EXPECT_FALSE(c->TemProduto_Grade);
  EXPECT_FALSE(c->UtilizaSPED);
  // Nothing is written into either table.
  EXPECT_EQ(loja.Contar("TABELA_CONFIG"), 0);
  EXPECT_EQ(loja.Contar("Tabela_Habilita"), 0);
}

// --- Taken from the database and from the store ---

TEST(ConfigBaseDerivadas, GradeESpedVemDasTabelas) {
  struct Caso {
    const char* nome;
    std::vector<std::string> comandos;
    bool grade, sped;
  };
  // Grade needs a TABELA_GRADE row with a non-null code: a row whose code is NULL still gives
  // false. SPED only needs TABELA_SPED_CONTABILISTA to exist, even with no rows.
  const Caso casos[] = {
      {"grade vazia", {}, false, false},
      {"grade com linha", {"INSERT INTO TABELA_GRADE VALUES ('100', 'AZUL', 'M')"}, true, false},
      {"grade de codigo nulo", {"INSERT INTO TABELA_GRADE VALUES (NULL, 'AZUL', 'M')"}, false, false},
      {"sem grade", {"DROP TABLE TABELA_GRADE"}, false, false},
      {"com SPED", {"CREATE TABLE TABELA_SPED_CONTABILISTA (CODIGO LONG)"}, false, true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    LojaAberta loja;
    loja.Executar(k.comandos);
    auto c = Criar(loja);
    EXPECT_EQ(c->TemProduto_Grade, k.grade);
    EXPECT_EQ(c->UtilizaSPED, k.sped);
    // None of the variations, a dropped table included, produces a message.
    EXPECT_TRUE(loja.Mensagens().empty());
  }
}

TEST(ConfigBaseDerivadas, PropriedadesDaLojaPelaChaveOuPeloNumeroDeInstalacao) {
  struct Caso {
    const char* usuario;
    const char* numeroSerie;
    const char* unidade;
    bool troco, acrescenta, soClientes;
  };
  // PADARIA (exact case) sets troco and MOTOPECAS sets acrescenta. Installation 202-00004
  // restricts clients for unit 1, while 203-00001 does so only when the unit is not 1; unit 0
  // becomes branch 7 and so restricts.
  const Caso casos[] = {
      {"LOJA", "100-00001", "1", false, false, false},
      {"PADARIA", "100-00001", "1", true, false, false},
      {"padaria", "100-00001", "1", false, false, false},
      {"MOTOPECAS", "100-00001", "1", false, true, false},
      {"LOJA", "202-00004", "1", false, false, true},
      {"LOJA", "203-00001", "1", false, false, false},
      {"LOJA", "203-00001", "2", false, false, true},
      {"LOJA", "203-00001", "0", false, false, true},  // unit 0 becomes the branch, 7
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.usuario) + " " + k.numeroSerie + " UN " + k.unidade);
    LojaAberta loja({std::string("INSERT INTO TABELA_CONFIG (Senha, MINHA_UN) VALUES ('x', ") + k.unidade + ")"});
    auto c = Criar(loja, k.usuario, k.numeroSerie, 7);
    // Each store property is checked alone, so only the store's key, installation number and unit
    // decide it.
    EXPECT_EQ(c->TrocoEmValPgtoPrz, k.troco);
    EXPECT_EQ(c->PDV_AcrescentaItensAposLerPDO, k.acrescenta);
    EXPECT_EQ(c->SoClientesDaMinhaUN, k.soClientes);
  }
}

// --- The writers ---

// Columns that GravacaoGeral leaves to others, or fills from the other column of a
// rate/value pair; every other column of the full row goes back as it was read.
bool NaoVoltaComoFoiLida(const char* coluna) {
  // The backup columns are written by GravacaoBackup, not GravacaoGeral. In the full row
  // Calculo_IPI is 'P', so Valor_IPI goes back as 0; the PIS and Cofins modes are not 'P', so
  // their Aliquota columns go back as 0.
  for (const char* c : {"BACKUP_Avisar", "BACKUP_QuandoFoiUltimo", "BACKUP_Onde", "Valor_IPI", "Aliquota_PIS",
                        "Aliquota_PIS_Entrada", "Aliquota_Cofins", "Aliquota_Cofins_Entrada"})
    if (std::string_view(c) == coluna) return true;
  return false;
}
template <typename T, size_t N>
void ConferirIguais(const configBASE& a, const configBASE& b, const Coluna<T> (&tabela)[N]) {
  for (const auto& p : tabela) {
    // Only the columns that round-trip are compared between the object that wrote them and the one
    // that read them back.
    if (!NaoVoltaComoFoiLida(p.coluna)) {
      EXPECT_EQ(b.*p.membro, a.*p.membro) << p.nome;
    }
  }
}

TEST(ConfigBaseGravacao, GravacaoGeralNumaTabelaVaziaDevolveCadaColunaECadaHabilitacao) {
  // A full row, so every column has a distinct value to carry back.
  LojaAberta loja({LinhaConfig(true)});
  auto a = Criar(loja);
  // Every switch the other way round from its default, so that a switch left alone shows.
  for (const Chave& k : kChaves) a.get()->*k.membro = !k.padrao;
  // With the row deleted, GravacaoGeral has to insert a new one rather than update.
  loja.Executar({"DELETE FROM TABELA_CONFIG"});
  a->GravacaoGeral();
  EXPECT_EQ(loja.Contar("TABELA_CONFIG"), 1);
  // The new row has no password and no backup location, since GravacaoGeral does not write those
  // columns.
  EXPECT_TRUE(loja.Valor("SELECT Senha FROM TABELA_CONFIG").IsNull());
  EXPECT_TRUE(loja.Valor("SELECT BACKUP_Onde FROM TABELA_CONFIG").IsNull());
  EXPECT_EQ(plataforma::CCur(loja.Valor("SELECT Valor_IPI FROM TABELA_CONFIG")), M(0));  // "P": by rate
  EXPECT_EQ(plataforma::CCur(loja.Valor("SELECT Aliquota_PIS FROM TABELA_CONFIG")), M(0));  // "Q": by value

  // A second object reads straight back what GravacaoGeral stored; the store is already open.
  auto b = std::make_unique<configBASE>();
  ConferirIguais(*a, *b, kTextos);
  ConferirIguais(*a, *b, kMoedas);
  ConferirIguais(*a, *b, kLongos);
  ConferirIguais(*a, *b, kInteiros);
  // The unit read at creation is written back.
  EXPECT_EQ(b->MinhaUN, 3);
  EXPECT_EQ(loja.Contar("Tabela_Habilita"), static_cast<long>(std::size(kChaves)));
  for (const Chave& k : kChaves) {
    EXPECT_EQ(b.get()->*k.membro, !k.padrao) << k.nome;
    // Both the re-read property and the stored row hold the flipped value.
    EXPECT_EQ(Armazenado(loja, k.codigo), !k.padrao) << k.nome;
  }
  EXPECT_TRUE(loja.Mensagens().empty());
}

TEST(ConfigBaseGravacao, ModoDeCalculoDecideQualColunaDoParGuardaONumero) {
  LojaAberta loja({LinhaConfig(true)});
  auto c = Criar(loja);
  // Both values are set, so the mode alone decides which column keeps its number.
  c->AliquotaPadraoIPISaida = M(5);
  c->ValorPadraoIPISaida = M(1.5);
  const struct {
    const char* modo;
    double aliquota, valor;
  } casos[] = {{"P", 5, 0}, {"p", 0, 1.5}, {"V", 0, 1.5}, {"", 0, 1.5}, {" P", 0, 1.5}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.modo);
    c->CalculoPadraoIPISaida = caso.modo;
    // Each case writes over the same row, so each check sees only that case's result.
    c->GravacaoGeral();
    EXPECT_EQ(plataforma::CCur(loja.Valor("SELECT Aliquota_IPI_Saida FROM TABELA_CONFIG")), M(caso.aliquota));
    EXPECT_EQ(plataforma::CCur(loja.Valor("SELECT Valor_IPI FROM TABELA_CONFIG")), M(caso.valor));
  }
}

TEST(ConfigBaseGravacao, SerieComTresCaracteresEDescricaoNuncaEmBranco) {
  LojaAberta loja({LinhaConfig(true)});
  auto c = Criar(loja);
  const struct {
    const char *serie, *serieGravada, *descricao, *descricaoGravada;
  } casos[] = {
      {"  0012  ", "001", "   ", "Aplicação"},
      {"7", "7", " Uso interno ", " Uso interno "},
      {"", "", "", "Aplicação"},
  };
  for (const auto& caso : casos) {
    c->SerieNFE = caso.serie;
    c->DescricaoAplicacao = caso.descricao;
    c->GravacaoGeral();
    EXPECT_EQ(plataforma::CStr(loja.Valor("SELECT SerieNFE FROM TABELA_CONFIG")), caso.serieGravada);
    EXPECT_EQ(plataforma::CStr(loja.Valor("SELECT DescricaoAplicacao FROM TABELA_CONFIG")), caso.descricaoGravada);
  }
}

TEST(ConfigBaseGravacao, GravadoresDeUmaColunaSoMudamAsSuas) {
  LojaAberta loja({LinhaConfig(true)});
  auto c = Criar(loja);
  // Changed only in memory; the single-column writers must leave UF at the stored "SC".
  c->UFLocal = "PR";  // changed in memory, never saved by these writers
  c->UltimoCodigoProduto = 999;
  c->GravacaoUltimoCodigoProduto();
  c->TAMANHO_DataAviso = 12;
  c->SalvarTamanhoDataAviso();
  c->BACKUP_Avisar = false;
  c->BACKUP_QuandoFoiUltimo = "02/03/2025";
  c->BACKUP_Onde = "/srv/copias";
  c->GravacaoBackup();
  // Each writer stored its own columns.
  EXPECT_EQ(plataforma::CLng(loja.Valor("SELECT UltimoCodPro FROM TABELA_CONFIG")), 999);
  EXPECT_EQ(plataforma::CLng(loja.Valor("SELECT TAMANHO_DataAviso FROM TABELA_CONFIG")), 12);
  EXPECT_FALSE(plataforma::CBool(loja.Valor("SELECT BACKUP_Avisar FROM TABELA_CONFIG")));
  EXPECT_EQ(plataforma::CStr(loja.Valor("SELECT BACKUP_QuandoFoiUltimo FROM TABELA_CONFIG")), "02/03/2025");
  EXPECT_EQ(plataforma::CStr(loja.Valor("SELECT BACKUP_Onde FROM TABELA_CONFIG")), "/srv/copias");
  EXPECT_EQ(plataforma::CStr(loja.Valor("SELECT UF FROM TABELA_CONFIG")), "SC");
  // Updating never adds a row.
  EXPECT_EQ(loja.Contar("TABELA_CONFIG"), 1);
}

TEST(ConfigBaseGravacao, GravadoresDeUmaColunaNumaTabelaVaziaFalhamSemCriarLinha) {
  LojaAberta loja;
  auto c = Criar(loja);
  loja.Executar({"DELETE FROM TABELA_CONFIG"});
  // The three single-column writers, each tried on the empty table.
  for (void (configBASE::*gravador)() : {&configBASE::GravacaoUltimoCodigoProduto, &configBASE::SalvarTamanhoDataAviso,
                                          &configBASE::GravacaoBackup}) {
    // Each throws instead of inserting a row to update.
    EXPECT_THROW(((*c).*gravador)(), plataforma::ErroNumerado);
    // The failed call left no row behind.
    EXPECT_EQ(loja.Contar("TABELA_CONFIG"), 0);
  }
  // The next writer opens the table anew and works.
  c->GravacaoGeral();
  EXPECT_EQ(loja.Contar("TABELA_CONFIG"), 1);
}

TEST(ConfigBaseGravacao, SemTabelaConfigAFalhaPassaAQuemChamouESemHabilitacoes) {
  LojaAberta loja;
  auto c = Criar(loja);
  loja.Executar({"DROP TABLE TABELA_CONFIG", "DELETE FROM Tabela_Habilita"});
  // GravacaoGeral lets the failure reach its caller.
  EXPECT_THROW(c->GravacaoGeral(), plataforma::ErroNumerado);
  // The failure stops GravacaoGeral before it writes any switch row.
  EXPECT_EQ(loja.Contar("Tabela_Habilita"), 0);
}

TEST(ConfigBaseGravacao, ContingenciaGravadaNaHabilitacaoDaLojaQualquerQueFosse) {
  // Starting from a stored false and from a stored true, to show the previous value makes no
  // difference.
  for (const bool antes : {false, true}) {
    LojaAberta loja({Habilita(9131, antes)});
    auto c = Criar(loja);
    // Sets the property and the stored row together.
    c->Sub_Grava_Contingencia(true);
    EXPECT_TRUE(c->Contingencia_FS_DA);
    EXPECT_TRUE(Armazenado(loja, 9131));
    c->Sub_Grava_Contingencia(false);
    EXPECT_FALSE(c->Contingencia_FS_DA);
    EXPECT_FALSE(Armazenado(loja, 9131));
  }
  LojaAberta semLinha;
  auto c = Criar(semLinha);
  // Removes the row so the writer must create it.
  semLinha.Executar({"DELETE FROM Tabela_Habilita WHERE Codigo = 9131"});
  c->Sub_Grava_Contingencia(true);
  // With no row present, the writer inserts one holding the new value.
  EXPECT_TRUE(Armazenado(semLinha, 9131));
}

}  // namespace
