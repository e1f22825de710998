// Reading the station settings as the settings object does on creation: about two
// hundred separate profile reads of one realistic file, each opening and scanning it;
// and one profile write, which replaces the file atomically.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "plataforma/Ini.h"
#include "plataforma/Texto.h"

namespace {

struct Chave {
  const char* secao;
  const char* chave;
  long tamanho;
  const char* padrao;
};

// The keys in the order the settings object loads them.
const Chave kChaves[] = {
    {"Nota Fiscal", "Nome", 100, ""},
    {"Nota Fiscal", "ModeloNF", 3, "0"},
    {"Nota Fiscal", "PedeNumero", 3, "1"},
    {"NFe", "Utilizada", 4, "NAO"},
    {"Imprime Bloqueto", "Nome", 100, ""},
    {"Imprime Bloqueto", "Linha0", 42, " "},
    {"Imprime Bloqueto", "Linha1", 42, " "},
    {"Imprime Bloqueto", "Linha2", 42, " "},
    {"Imprime Bloqueto", "Linha3", 42, " "},
    {"Imprime Bloqueto", "Linha4", 42, " "},
    {"Imprime Bloqueto", "Linha5", 42, " "},
    {"Teclado", "Modelo", 3, "0"},
    {"Imprime Bobina", "Impressora1", 100, ""},
    {"Imprime Bobina", "Impressora1_DLL", 100, ""},
    {"Imprime Bobina", "Impressora2", 100, ""},
    {"Imprime Bobina", "Impressora2_DLL", 100, ""},
    {"Imprime Bobina", "48Colunas", 4, "SIM"},
    {"Imprime Bobina", "StringImpressora", 100, ""},
    {"Imprime Bobina", "StringAbertura", 100, "27; 51; 18"},
    {"Imprime Bobina", "StringGuilhotina", 100, "27; 119"},
    {"Imprime Bobina", "StringGuilhotinaParcial", 100, "27; 109"},
    {"Imprime Bobina", "StringFonteDestacar", 100, "14"},
    {"Imprime Bobina", "StringFonteNormal", 100, "20"},
    {"Imprime Bobina", "Titulo_PDO", 100, "ORCAMENTO"},
    {"Imprime Bobina", "Titulo_PDO_PreVenda", 100, ""},
    {"Imprime Bobina", "Titulo_PDO_Orcamento", 100, "ORCAMENTO"},
    {"Imprime Bobina", "Titulo_PDO_Pedido", 100, "PEDIDO"},
    {"Imprime Bobina", "Cab_Endereco", 4, "SIM"},
    {"Imprime Bobina", "Cab_Fone", 4, "SIM"},
    {"Imprime Bobina", "Cab_CNPJIE", 4, "SIM"},
    {"Imprime Bobina", "Pro_1Linha", 4, "NAO"},
    {"Imprime Bobina", "Pro_DescricaoCompleta", 4, "NAO"},
    {"Imprime Bobina", "Pro_SemCodigo", 4, "NAO"},
    {"Imprime Bobina", "Pro_Vendedor", 4, "NAO"},
    {"Imprime Bobina", "Pro_GradeExpandida_PDO", 4, "NAO"},
    {"Imprime Bobina", "Pro_ValorBruto_PDO", 4, "NAO"},
    {"Imprime Bobina", "Pro_DescontoDetalhado_PDO", 4, "NAO"},
    {"Imprime Bobina", "Pro_SepararPorLinha", 4, "NAO"},
    {"Imprime Bobina", "Pro_OrdenarPor", 5, "0"},
    {"Imprime Bobina", "Cli_Endereco", 4, "SIM"},
    {"Imprime Bobina", "Cli_Bairro", 4, "SIM"},
    {"Imprime Bobina", "Cli_CidadeUF", 4, "SIM"},
    {"Imprime Bobina", "Cli_Fone", 4, "SIM"},
    {"Imprime Bobina", "Cli_CICCNPJ", 4, "SIM"},
    {"Imprime Bobina", "Cli_Endereco_Entrega", 4, "NAO"},
    {"Imprime Bobina", "Cli_Bairro_Entrega", 4, "NAO"},
    {"Imprime Bobina", "Cli_CidadeUF_Entrega", 4, "NAO"},
    {"Imprime Bobina", "DescEspecieAPrazo_PDV", 4, "SIM"},
    {"Imprime Bobina", "TrocaComoEspecie_PDV", 4, "SIM"},
    {"Imprime Bobina", "Carne_PDV", 4, "SIM"},
    {"Imprime Bobina", "LimiteCredito_PDV", 4, "NAO"},
    {"Imprime Bobina", "DiscriminarParcelas_PDV", 4, "NAO"},
    {"Imprime Bobina", "ConfissaoDivida_PDV", 4, "SIM"},
    {"Imprime Bobina", "NumeroPedido_PDV", 4, "NAO"},
    {"Imprime Bobina", "Observacoes_PDO", 4, "NAO"},
    {"Imprime Bobina", "PrevisaoEntrega_PDO", 4, "NAO"},
    {"Imprime Bobina", "Canhoto_PDO", 4, "NAO"},
    {"Imprime Bobina", "CanhotoDescAVista_PDO", 5, "5"},
    {"Imprime Bobina", "Mensagem01_PDO", 100, ""},
    {"Imprime Bobina", "Mensagem02_PDO", 100, ""},
    {"Imprime Bobina", "Mensagem03_PDO", 100, ""},
    {"Imprime Bobina", "SaltarLinhas", 5, "10"},
    {"Imprime Bobina", "EconomiaDeLinhas", 4, "SIM"},
    {"Imprime Nota", "Tipo", 3, "2"},
    {"Imprime Nota", "AbreGaveta", 100, ""},
    {"Imprime Nota", "ImprimirVenda", 4, "SIM"},
    {"Imprime Nota", "ImprimirCaixa", 4, "SIM"},
    {"Imprime Nota", "ImprimirCancelamentos", 4, "SIM"},
    {"Imprime Nota", "QuestionaImpressao_Notas", 4, "NAO"},
    {"Imprime Nota", "QuestionaImpressao_NotasPadrao", 4, "NAO"},
    {"Imprime Nota", "QuestionaImpressao_Pagto", 4, "NAO"},
    {"Imprime Nota", "QuestionaImpressao_PagtoPadrao", 4, "NAO"},
    {"Imprime Nota", "QuestionaImpressao_Caixa", 4, "NAO"},
    {"Imprime Nota", "QuestionaImpressao_CaixaPadrao", 4, "NAO"},
    {"Imprime Nota", "QuestionaImpressao_Cancelamentos", 4, "NAO"},
    {"Imprime Nota", "QuestionaImpressao_CancelamentosPadrao", 4, "NAO"},
    {"Imprime Nota", "2Vias_PDV", 4, "NAO"},
    {"Caixa", "Situacao", 3, "0"},
    {"Caixa", "Operador", 11, "0"},
    {"Caixa", "Data", 11, "0"},
    {"Balanca", "Onde", 3, "0"},
    {"Balanca", "Fabricante", 3, "0"},
    {"Nota Fiscal", "PadraoOperacao", 11, "0"},
    {"Nota Fiscal", "Fabricante", 3, "0"},
    {"Nota Fiscal", "Porta", 3, "0"},
    {"Nota Fiscal", "Gaveta", 3, "0"},
    {"Nota Fiscal", "Arredonda", 3, "0"},
    {"Nota Fiscal", "ArredondaABNT", 4, "NAO"},
    {"Nota Fiscal", "HFinicial", 11, "12:00"},
    {"Nota Fiscal", "HFfinal", 11, "23:59"},
    {"Nota Fiscal", "TicketPagamento", 3, "0"},
    {"Nota Fiscal", "ImprimeTicketPagamento2Vias", 4, "NAO"},
    {"Nota Fiscal", "ImprimeTicketPagamentoInfAdicionais", 4, ""},
    {"Nota Fiscal", "Autenticacao", 3, "0"},
    {"Nota Fiscal", "QuestionaTicketPagamento", 4, "NAO"},
    {"Nota Fiscal", "QuestionaTicketPagamentoPadrao", 4, "NAO"},
    {"Nota Fiscal", "ImprimeCarne", 4, "NAO"},
    {"Nota Fiscal", "ImprimeCarne2Vias", 4, "NAO"},
    {"Nota Fiscal", "ImprimeCarneCodigoBarras", 4, "SIM"},
    {"Nota Fiscal", "ImprimeCarneSaldo", 4, "SIM"},
    {"Nota Fiscal", "ImprimeConfissaoDivida", 4, "NAO"},
    {"Nota Fiscal", "ImprimeConfissaoDividaSaldo", 4, "SIM"},
    {"Nota Fiscal", "ImprimeTEF2Vias", 4, "SIM"},
    {"Nota Fiscal", "TEF_NumeroLinhasEntreVias", 3, "0"},
    {"Nota Fiscal", "TEF_TempoEsperaEntreVias", 3, "0"},
    {"Nota Fiscal", "TEF_UsarGuilhotinaEntreVias", 4, "SIM"},
    {"Nota Fiscal", "NomeVersaoDLL", 100, ""},
    {"Operação", "MostraEstoque", 3, "0"},
    {"Operação", "MostrarEstoqueTempo", 3, "30"},
    {"Operação", "TodasCores", 3, "1"},
    {"Operação", "F4Altura", 14, "6450"},
    {"Operação", "F4Largura", 14, "8970"},
    {"Operação", "F4LegendaAltura", 14, "870"},
    {"Operação", "F4QualCodigo", 3, "0"},
    {"Operação", "Modo", 3, "0"},
    {"Operação", "Misto", 4, "NAO"},
    {"Operação", "Servidor", 256, ""},
    {"Operação", "UsaVendedor", 3, "1"},
    {"Operação", "IniciaVendedor", 3, "1"},
    {"Operação", "IniciaCliente", 3, "1"},
    {"Operação", "Cadastro_Cliente_Rapido", 3, "1"},
    {"Operação", "CodigoComX", 3, "1"},
    {"Operação", "PdvComoCaixa", 3, "1"},
    {"Operação", "PermitePDO_Atacado ", 4, "SIM"},
    {"Operação", "PermitePDO_Varejo ", 4, "SIM"},
    {"Operação", "PermitePDO_VerificaEstoque", 4, "NAO"},
    {"Operação", "DadosCliente", 3, "1"},
    {"Operação", "Aguarde", 4, "NAO"},
    {"Operação", "F4Aplicacao", 4, "SIM"},
    {"Operação", "TiraTeima", 4, "NAO"},
    {"Operação", "MostrarData", 4, "NAO"},
    {"Operação", "ClientesConsultaRapida", 4, "NAO"},
    {"Operação", "EstenderGridProdutos", 4, "NAO"},
    {"Operação", "Resolucao", 3, "-1"},
    {"Operação", "Atacado", 4, "NAO"},
    {"Operação", "F8Selecionar", 4, "SIM"},
    {"Operação", "ModeloBloqueto", 100, ""},
    {"Operação", "AgruparProdutos", 4, "SIM"},
    {"Operação", "PDO_StatusInicial", 3, "0"},
    {"Operação", "PgtoPendencia", 4, "NAO"},
    {"Operação", "PgtoPendenciaCliente", 8, "-1"},
    {"Impressora Romaneio", "Nome", 100, ""},
    {"Impressora Romaneio", "QuestionaImpressao", 4, "NAO"},
    {"Impressora Romaneio", "QuestionaImpressao_Padrao", 4, "NAO"},
    {"Cheques", "Fabricante", 3, "0"},
    {"Cheques", "Porta", 3, "0"},
    {"Cheques", "Velocidade", 3, "0"},
    {"Cheques", "Cruza", 3, "0"},
    {"Cheques", "Nominal", 3, "1"},
    {"Cheques", "Data", 3, "0"},
    {"Impressora PDO", "Senha", 3, "0"},
    {"Impressora PDO", "MostraMargem", 4, "NAO"},
    {"Impressora PDO", "Imprimir", 3, "0"},
    {"Impressora PDO", "ImprimirPadrao", 4, "NAO"},
    {"Impressora PDO", "Orcamento1", 4, "NAO"},
    {"Impressora PDO", "Orcamento2", 4, "NAO"},
    {"Impressora PDO", "PreVenda1", 4, "SIM"},
    {"Impressora PDO", "PreVenda2", 4, "SIM"},
    {"Impressora PDO", "ImprimirWORD", 4, "NAO"},
    {"Impressora PDO", "ImprimirWORDPadrao", 4, "NAO"},
    {"Impressora PDO", "ImprimirHTML", 4, "NAO"},
    {"Impressora PDO", "ImprimirHTMLPadrao", 4, "NAO"},
    {"Impressora PDO", "WORD", 4, "NAO"},
    {"Impressora PDO", "HTML", 4, "NAO"},
    {"Impressora PDO", "OrcamentoWORD", 4, "NAO"},
    {"Impressora PDO", "OrcamentoHTML", 4, "NAO"},
    {"Impressora PDO", "HTMLEmail", 4, "NAO"},
    {"Operação", "Email_OutlookExpress", 6, "SIM"},
    {"Preço", "TrabalhaPrecoCompra", 4, "NAO"},
    {"Preço", "TrabalhaPrecoReposicao", 4, "NAO"},
    {"Preço", "MargemLucro", 7, "0"},
    {"Preço", "TrabalhaTabelaPreco", 4, "NAO"},
    {"Preço", "TabelaPreco", 8, "-1"},
    {"Impressora PDO", "Fundo", 50, "Zarvo"},
    {"Contas Bancárias", "ContaParaDinheiro", 8, "-1"},
    {"Contas Bancárias", "ContaParaCheque", 8, "-1"},
    {"Contas Bancárias", "CompensarDinheiro", 4, "SIM"},
    {"Contas Bancárias", "CompensarChequeVista", 4, "SIM"},
    {"TEF", "UltNota_0_IndexOperadora", 3, "0"},
    {"TEF", "UltNota_0_ContadorIdentificacao", 3, "0"},
    {"TEF", "UltNota_0_NomeDaRede", 50, ""},
    {"TEF", "UltNota_0_NSUTransacao", 50, ""},
    {"TEF", "UltNota_0_ValorTotal", 7, "0"},
    {"TEF", "UltNota_0_Finalizacao", 50, ""},
    {"TEF", "UltNota_0_TipoArquivoTEF", 10, ""},
    {"TEF", "UltNota_0_QuantidadeLinhas", 3, "0"},
    {"TEF", "UltNota_0_TipoTransacao", 3, "0"},
    {"TEF", "UltNota_1_IndexOperadora", 3, "0"},
    {"TEF", "UltNota_1_ContadorIdentificacao", 3, "0"},
    {"TEF", "UltNota_1_NomeDaRede", 50, ""},
    {"TEF", "UltNota_1_NSUTransacao", 50, ""},
    {"TEF", "UltNota_1_ValorTotal", 7, "0"},
    {"TEF", "UltNota_1_Finalizacao", 50, ""},
    {"TEF", "UltNota_1_TipoArquivoTEF", 10, ""},
    {"TEF", "UltNota_1_QuantidadeLinhas", 3, "0"},
    {"TEF", "UltNota_1_TipoTransacao", 3, "0"},
};

// A station file as the suite leaves it: a comment, the sections in CR LF with a blank
// line between them, one key in five missing (its default is used).
std::string ArquivoDaEstacao() {
  std::vector<std::string> ordem;
  std::map<std::string, std::string> corpo;
  int n = 0;
  for (const auto& c : kChaves) {
    if (!corpo.count(c.secao)) ordem.push_back(c.secao);
    std::string& linhas = corpo[c.secao];
    if (++n % 5 == 0) continue;
    const std::string valor = *c.padrao ? c.padrao : std::string("valor de ") + c.chave;
    linhas += std::string(c.chave) + "=" + valor + "\r\n";
  }
  std::string texto = "; Configuração da estação - gerado pelo sistema\r\n\r\n";
  for (const auto& s : ordem) texto += "[" + s + "]\r\n" + corpo[s] + "\r\n";
  return plataforma::ParaWindows1252(texto);
}

class PastaDoBanco {
 public:
  PastaDoBanco() {
    std::string modelo = (std::filesystem::temp_directory_path() / "zarvo-bench-XXXXXX").string();
    if (::mkdtemp(modelo.data())) pasta_ = modelo;
    ::setenv("ZARVO_PASTA_WINDOWS", pasta_.c_str(), 1);
    const std::string bytes = ArquivoDaEstacao();
    std::ofstream(pasta_ / "ZARVO.INI", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ~PastaDoBanco() {
    std::error_code ec;
    if (!pasta_.empty()) std::filesystem::remove_all(pasta_, ec);
  }

 private:
  std::filesystem::path pasta_;
};

void Preparar() { static PastaDoBanco pasta; }

void BM_LerConfiguracaoDaEstacao(benchmark::State& estado) {
  Preparar();
  std::string valor;
  for (auto _ : estado) {
    for (const auto& c : kChaves) {
      plataforma::LerPerfil(c.secao, c.chave, c.padrao, valor, c.tamanho, "ZARVO.INI");
      benchmark::DoNotOptimize(valor);
    }
  }
  estado.SetItemsProcessed(estado.iterations() * static_cast<int64_t>(std::size(kChaves)));
}
BENCHMARK(BM_LerConfiguracaoDaEstacao)->Unit(benchmark::kMillisecond);

void BM_GravarUmaChave(benchmark::State& estado) {
  Preparar();
  int i = 0;
  for (auto _ : estado) {
    // A new value each time, so that every call really replaces the file.
    benchmark::DoNotOptimize(plataforma::GravarPerfil("Operação", "PDO_StatusInicial",
                                                      std::to_string(++i % 1000), "ZARVO.INI"));
  }
}
BENCHMARK(BM_GravarUmaChave)->Unit(benchmark::kMicrosecond);

}  // namespace
