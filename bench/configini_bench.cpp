// Creating the station settings from a complete settings file, against reading that
// file once: creation makes one profile read per key (about two hundred), so the
// counter "vezes_uma_leitura" tells how many single reads a creation costs.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "config/GlobaisModulo.h"
#include "config/configINI.h"
#include "plataforma/Globais.h"
#include "plataforma/Ini.h"
#include "plataforma/Texto.h"

namespace {

// Every key that creation reads, each with a value of its kind.
constexpr const char* kArquivoCompleto = R"([Nota Fiscal]
Nome=Texto de Nome
ModeloNF=3
PedeNumero=NAO
PadraoOperacao=12345
Fabricante=3
Porta=3
Gaveta=NAO
Arredonda=SIM
ArredondaABNT=NAO
HFinicial=08:30
HFfinal=08:30
TicketPagamento=SIM
ImprimeTicketPagamento2Vias=SIM
ImprimeTicketPagamentoInfAdicionais=SIM
Autenticacao=NAO
QuestionaTicketPagamento=SIM
QuestionaTicketPagamentoPadrao=NAO
ImprimeCarne=SIM
ImprimeCarne2Vias=NAO
ImprimeCarneCodigoBarras=SIM
ImprimeCarneSaldo=NAO
ImprimeConfissaoDivida=SIM
ImprimeConfissaoDividaSaldo=NAO
ImprimeTEF2Vias=SIM
TEF_NumeroLinhasEntreVias=3
TEF_TempoEsperaEntreVias=3
TEF_UsarGuilhotinaEntreVias=NAO
NomeVersaoDLL=Texto de NomeVersaoDLL

[NFe]
Utilizada=NAO

[Imprime Bloqueto]
Nome=Texto de Nome
Linha0=Mensagem do bloqueto linha 0
Linha1=Mensagem do bloqueto linha 1
Linha2=Mensagem do bloqueto linha 2
Linha3=Mensagem do bloqueto linha 3
Linha4=Mensagem do bloqueto linha 4
Linha5=Mensagem do bloqueto linha 5

[Teclado]
Modelo=3

[Imprime Bobina]
Impressora1=Texto de Impressora1
Impressora1_DLL=Texto de Impressora1_DLL
Impressora2=Texto de Impressora2
Impressora2_DLL=Texto de Impressora2_DLL
48Colunas=NAO
StringImpressora=Texto de StringImpressora
StringAbertura=Texto de StringAbertura
StringGuilhotina=Texto de StringGuilhotina
StringGuilhotinaParcial=Texto de StringGuilhotinaParcial
StringFonteDestacar=Texto de StringFonteDestacar
StringFonteNormal=Texto de StringFonteNormal
Titulo_PDO=Texto de Titulo_PDO
Titulo_PDO_PreVenda=Texto de Titulo_PDO_PreVenda
Titulo_PDO_Orcamento=Texto de Titulo_PDO_Orcamento
Titulo_PDO_Pedido=Texto de Titulo_PDO_Pedido
Cab_Endereco=SIM
Cab_Fone=NAO
Cab_CNPJIE=SIM
Pro_1Linha=NAO
Pro_DescricaoCompleta=SIM
Pro_SemCodigo=NAO
Pro_Vendedor=SIM
Pro_GradeExpandida_PDO=NAO
Pro_ValorBruto_PDO=SIM
Pro_DescontoDetalhado_PDO=NAO
Pro_SepararPorLinha=SIM
Pro_OrdenarPor=3
Cli_Endereco=SIM
Cli_Bairro=NAO
Cli_CidadeUF=SIM
Cli_Fone=NAO
Cli_CICCNPJ=SIM
Cli_Endereco_Entrega=NAO
Cli_Bairro_Entrega=SIM
Cli_CidadeUF_Entrega=NAO
DescEspecieAPrazo_PDV=SIM
TrocaComoEspecie_PDV=NAO
Carne_PDV=SIM
LimiteCredito_PDV=NAO
DiscriminarParcelas_PDV=SIM
ConfissaoDivida_PDV=NAO
NumeroPedido_PDV=SIM
Observacoes_PDO=NAO
PrevisaoEntrega_PDO=SIM
Canhoto_PDO=NAO
CanhotoDescAVista_PDO=2,5
Mensagem01_PDO=Texto de Mensagem01_PDO
Mensagem02_PDO=Texto de Mensagem02_PDO
Mensagem03_PDO=Texto de Mensagem03_PDO
SaltarLinhas=3
EconomiaDeLinhas=NAO

[Imprime Nota]
Tipo=3
AbreGaveta=Texto de AbreGaveta
ImprimirVenda=NAO
ImprimirCaixa=SIM
ImprimirCancelamentos=NAO
QuestionaImpressao_Notas=SIM
QuestionaImpressao_NotasPadrao=NAO
QuestionaImpressao_Pagto=SIM
QuestionaImpressao_PagtoPadrao=NAO
QuestionaImpressao_Caixa=SIM
QuestionaImpressao_CaixaPadrao=NAO
QuestionaImpressao_Cancelamentos=SIM
QuestionaImpressao_CancelamentosPadrao=NAO
2Vias_PDV=SIM

[Caixa]
Situacao=NAO
Operador=12345
Data=12345

[Balanca]
Onde=3
Fabricante=3

[Operação]
MostraEstoque=NAO
MostrarEstoqueTempo=3
TodasCores=NAO
F4Altura=12345
F4Largura=12345
F4LegendaAltura=12345
F4QualCodigo=3
Modo=SIM
Misto=NAO
Servidor=\\SERVIDOR\ZARVO\
UsaVendedor=NAO
IniciaVendedor=SIM
IniciaCliente=NAO
Cadastro_Cliente_Rapido=SIM
CodigoComX=NAO
PdvComoCaixa=SIM
PermitePDO_Atacado =NAO
PermitePDO_Varejo =SIM
PermitePDO_VerificaEstoque=NAO
DadosCliente=SIM
Aguarde=NAO
F4Aplicacao=SIM
TiraTeima=NAO
MostrarData=SIM
ClientesConsultaRapida=NAO
EstenderGridProdutos=SIM
Resolucao=3
Atacado=SIM
F8Selecionar=NAO
ModeloBloqueto=Texto de ModeloBloqueto
AgruparProdutos=NAO
PDO_StatusInicial=3
PgtoPendencia=NAO
PgtoPendenciaCliente=12345
Email_OutlookExpress=NAO

[Impressora Romaneio]
Nome=Texto de Nome
QuestionaImpressao=SIM
QuestionaImpressao_Padrao=NAO

[Cheques]
Fabricante=3
Porta=3
Velocidade=3
Cruza=SIM
Nominal=NAO
Data=3

[Impressora PDO]
Senha=NAO
MostraMargem=SIM
Imprimir=NAO
ImprimirPadrao=SIM
Orcamento1=NAO
Orcamento2=SIM
PreVenda1=NAO
PreVenda2=SIM
ImprimirWORD=NAO
ImprimirWORDPadrao=SIM
ImprimirHTML=NAO
ImprimirHTMLPadrao=SIM
WORD=NAO
HTML=SIM
OrcamentoWORD=NAO
OrcamentoHTML=SIM
HTMLEmail=NAO
Fundo=Texto de Fundo

[Preço]
TrabalhaPrecoCompra=NAO
TrabalhaPrecoReposicao=SIM
MargemLucro=2,5
TrabalhaTabelaPreco=SIM
TabelaPreco=12345

[Contas Bancárias]
ContaParaDinheiro=12345
ContaParaCheque=12345
CompensarDinheiro=NAO
CompensarChequeVista=SIM

[TEF]
UltNota_0_IndexOperadora=3
UltNota_0_ContadorIdentificacao=12
UltNota_0_NomeDaRede=Texto de UltNota_0_NomeDaRede
UltNota_0_NSUTransacao=Texto de UltNota_0_NSUTransacao
UltNota_0_ValorTotal=2,5
UltNota_0_Finalizacao=Texto de UltNota_0_Finalizacao
UltNota_0_TipoArquivoTEF=Texto de UltNota_0_TipoArquivoTEF
UltNota_0_QuantidadeLinhas=3
UltNota_0_TipoTransacao=3
UltNota_1_IndexOperadora=3
UltNota_1_ContadorIdentificacao=12
UltNota_1_NomeDaRede=Texto de UltNota_1_NomeDaRede
UltNota_1_NSUTransacao=Texto de UltNota_1_NSUTransacao
UltNota_1_ValorTotal=2,5
UltNota_1_Finalizacao=Texto de UltNota_1_Finalizacao
UltNota_1_TipoArquivoTEF=Texto de UltNota_1_TipoArquivoTEF
UltNota_1_QuantidadeLinhas=3
UltNota_1_TipoTransacao=3
)";

class Estacao {
 public:
  Estacao() {
    std::string modelo = (std::filesystem::temp_directory_path() / "zarvo-bench-XXXXXX").string();
    if (::mkdtemp(modelo.data()) == nullptr) throw std::runtime_error("mkdtemp");
    pasta_ = modelo;
    ::setenv("ZARVO_PASTA_WINDOWS", pasta_.c_str(), 1);
    std::ofstream(pasta_ / "ZARVO.INI", std::ios::binary) << plataforma::ParaWindows1252(kArquivoCompleto);
    ModuloIntegrado::NomeArquivoINI() = "ZARVO.INI";
    // Propag.ini is looked for in the current folder.
    anterior_ = std::filesystem::current_path();
    std::filesystem::current_path(pasta_);
  }
  ~Estacao() {
    plataforma::Globais::Reiniciar();
    std::error_code ec;
    std::filesystem::current_path(anterior_, ec);
    std::filesystem::remove_all(pasta_, ec);
  }
  std::filesystem::path Arquivo() const { return pasta_ / "ZARVO.INI"; }

 private:
  std::filesystem::path pasta_;
  std::filesystem::path anterior_;
};

// Mean seconds of one profile read of the file (the last key of the file).
double SegundosDeUmaLeitura() {
  constexpr int kVezes = 2000;
  std::string valor;
  const auto inicio = std::chrono::steady_clock::now();
  for (int i = 0; i < kVezes; ++i)
    plataforma::LerPerfil("TEF", "UltNota_1_TipoTransacao", "0", valor, 3, "ZARVO.INI");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() / kVezes;
}

void BM_CriarConfigINI(benchmark::State& state) {
  Estacao estacao;
  const double umaLeitura = SegundosDeUmaLeitura();
  double total = 0;
  for (auto _ : state) {
    const auto inicio = std::chrono::steady_clock::now();
    ModuloIntegrado::configINI c;
    benchmark::DoNotOptimize(c.BOBINAS_Impressora1);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  }
  state.counters["vezes_uma_leitura"] = total / static_cast<double>(state.iterations()) / umaLeitura;
}
BENCHMARK(BM_CriarConfigINI)->Unit(benchmark::kMicrosecond);

void BM_LerPerfilUmaVez(benchmark::State& state) {
  Estacao estacao;
  std::string valor;
  for (auto _ : state) {
    plataforma::LerPerfil("TEF", "UltNota_1_TipoTransacao", "0", valor, 3, "ZARVO.INI");
    benchmark::DoNotOptimize(valor);
  }
}
BENCHMARK(BM_LerPerfilUmaVez)->Unit(benchmark::kMicrosecond);

void BM_LerArquivoSimples(benchmark::State& state) {
  Estacao estacao;
  for (auto _ : state) {
    std::ifstream f(estacao.Arquivo(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_LerArquivoSimples)->Unit(benchmark::kMicrosecond);

}  // namespace
