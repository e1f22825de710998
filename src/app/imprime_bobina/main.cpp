// imprime-bobina: prints one roll document of the shared module (voucher, stub, debt
// confession, paid instalments, message file, breakdown by kind of payment, instalment
// plan) or a test slip, for a quote or sale of a store database; the instalment plan
// also on the page printer.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/comum/AberturaBasePdo.h"
#include "app/comum/AvisosImpressora.h"
#include "app/comum/CodigosSaida.h"
#include "app/comum/DadosEmpresa.h"
#include "app/comum/ExecutorPassos.h"
#include "app/imprime_bobina/Opcoes.h"
#include "config/Arquivos.h"
#include "config/GlobaisModulo.h"
#include "config/Senhas.h"
#include "config/configINI.h"
#include "db/Camada_BaseDados.h"
#include "db/motor/Database.h"
#include "output/BasePDO.h"
#include "output/Buscas.h"
#include "output/CabecalhoBobina.h"
#include "output/ClienteBobina.h"
#include "output/ColunasBobina.h"
#include "output/ControleImpressora.h"
#include "output/DocumentosBobina.h"
#include "output/EstadoBobina.h"
#include "output/MPrinter.h"
#include "output/Parcelamento.h"
#include "output/TotaisBobina.h"
#include "output/TotalDocumento.h"
#include "plataforma/Diario.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"
#include "plataforma/Interface.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"

namespace {

using namespace ModuloIntegrado;
using plataforma::Moeda;
using plataforma::Variant;

namespace saida = recibo::saida;

// Shown on stdout for --help. The program then exits with saida::Impresso, the success code.
constexpr const char* kAjuda =
    "Uso: imprime-bobina --base CAMINHO [opções] DOCUMENTO [CHAVE]\n"
    "\n"
    "Imprime na impressora de bobina um documento do orçamento ou da venda de chave CHAVE\n"
    "(coluna LINK de TABELA_NOTA1) da base de dados CAMINHO.\n"
    "\n"
    "Documentos:\n"
    "  teste           folha de teste: cabeçalho, régua de colunas, cliente (o da CHAVE ou,\n"
    "                  sem ela, o de menor código que não seja CONSUMIDOR FINAL; sem\n"
    "                  nenhum, um cliente de exemplo), linhas de total, rodapé e corte;\n"
    "                  CHAVE opcional\n"
    "  vale            vale troco (--tipo-vale 1) ou retorno em crédito; pede --valor\n"
    "  canhoto         canhoto da pré-venda, orçamento ou pedido; o tipo vem de --tipo\n"
    "                  ou de StatusPDO (0 pré-venda, 1 orçamento, outro ou vazio pedido)\n"
    "  confissao       confissão de dívida com as parcelas em aberto e a declaração\n"
    "  declaracao      só a declaração de débito do cliente\n"
    "  parcelas-pagas  parcelas pagas; pede --duplicatas 12,13\n"
    "  mensagem        arquivo de mensagem com #NOMECLI# #NUMORCA# #DATAEMISSAO#\n"
    "                  #HORAEMISSAO# #FUNCIONARIO#; pede --arquivo\n"
    "  prazos          a prazo por espécie de pagamento (TABELA_FLUXO); pede --total-prazo\n"
    "  parcelamento    plano de parcelas da forma de pagamento do documento; com\n"
    "                  --pagina, numa folha da impressora de página\n"
    "\n"
    "Opções:\n"
    "  --base CAMINHO          base de dados da loja (obrigatória)\n"
    "  --impressora NOME       impressora (fila do CUPS, arquivo:CAMINHO,\n"
    "                          visualizar:ARQUIVO.pdf / .png para ver a bobina\n"
    "                          desenhada em vez de impressa, ou tela: para vê-la\n"
    "                          numa janela e imprimir de lá); padrão: Impressora1\n"
    "                          da seção [Imprime Bobina] do ZARVO.INI\n"
    "  --segunda-impressora    usa Impressora2 do ZARVO.INI\n"
    "  --largura N             colunas da bobina: 40, 48, 56 ou 64; padrão: 48 quando\n"
    "                          48Colunas=SIM no ZARVO.INI, senão 40\n"
    "  --fator N               colunas normais por caractere destacado (1 a 8; padrão 2)\n"
    "  --reduzido              cabeçalho só com o nome da loja, cliente sem endereço\n"
    "  --guilhotina-parcial    corte parcial no fim do documento\n"
    "  --total VALOR           total do canhoto, da confissão e do parcelamento; padrão:\n"
    "                          o TOTAL do recibo do orçamento (itens não cancelados com\n"
    "                          o desconto da categoria do cliente, mais frete e acréscimo\n"
    "                          da forma de pagamento)\n"
    "  --valor VALOR           valor do vale\n"
    "  --tipo-vale N           1 vale troco (padrão), outro número retorno em crédito\n"
    "  --tipo N                canhoto: 0 pré-venda, 1 orçamento, 2 pedido\n"
    "  --duplicatas LISTA      números das duplicatas pagas, separados por vírgula (12,13)\n"
    "  --arquivo CAMINHO       arquivo de mensagem (Windows-1252 ou UTF-8)\n"
    "  --total-prazo VALOR     total a prazo que as linhas de TABELA_FLUXO devem somar\n"
    "  --numero N [--tipo56]   prazos pelo número do movimento (tipo 21, ou 56)\n"
    "  --compacto              parcelamento em duas linhas\n"
    "  --sem-titulo            parcelamento sem o nome da forma de pagamento\n"
    "  --pagina                parcelamento na impressora padrão do sistema (CUPS), em PDF,\n"
    "                          em vez da bobina\n"
    "  --impressora-pagina NOME\n"
    "                          parcelamento nessa impressora de página (fila do CUPS ou\n"
    "                          arquivo:CAMINHO, que recebe o PDF); implica --pagina\n"
    "Valores com vírgula decimal e sem ponto de milhar: 1234,56.\n"
    "\n"
    "Situação de saída:\n"
    "  0  documento impresso (ou entregue a uma fila do CUPS parada, que o guarda;\n"
    "     o programa avisa)\n"
    "  1  nada impresso: documento ou dados não encontrados, impressora não aberta,\n"
    "     a prazo que não confere, tabela que falta, falha durante a impressão\n"
    "  2  linha de comando rejeitada, ou ZARVO_AGORA que não é data e hora\n"
    "  3  falha na base de dados ou na inicialização\n"
    "\n"
    "Ambiente: ZARVO_PASTA_WINDOWS (pasta do ZARVO.INI), ZARVO_INTERFACE (gtk ou console),\n"
    "ZARVO_AGORA (data e hora fixas, \"DD/MM/AAAA HH:MM:SS\", para impressões repetíveis),\n"
    "ZARVO_ESPERA_BASE (segundos de espera pela trava de outra estação; padrão 10),\n"
    "ZARVO_PASTA_CACHE (pasta do catálogo guardado na estação; vazia: não guarda).\n";

// A failure that ends the print with nothing printed, and the message that says why.
struct NadaImpresso {
  // Printed with " Nada foi impresso." appended, so it should end as a complete sentence.
  std::string motivo;
};

// Dereferences BasePrincipal. It can be used only after Executar has opened the database.
motor::Database& Base() { return *BasePrincipal(); }

// The key goes into the SQL as digits from std::to_string, and LerOpcoes has already limited it to
// a positive int32. When no row matches, NadaImpresso makes it exit code 1 rather than a database
// failure.
std::unique_ptr<motor::Recordset> Cabecalho(int32_t chave) {
  auto rs = Base().OpenRecordset("SELECT * FROM " + Func_Prefixo_Base_PDO() + "TABELA_NOTA1 WHERE LINK = " +
                                 std::to_string(chave));
  if (rs->Eof()) throw NadaImpresso{"o documento de chave " + std::to_string(chave) + " não foi encontrado."};
  return rs;
}

// A Null field reads as 0. For example, a document with a Null CLIENTE looks up customer 0, and
// that lookup decides whether printing goes on.
int32_t ChaveDe(motor::Recordset& rs, const char* campo) {
  const Variant v = rs.Fields(campo).Value();
  return v.IsNull() ? 0 : plataforma::CLng(v);
}

// The first customer that prints a block on the roll (CONSUMIDOR FINAL prints none), so
// that the test slip shows the customer's lines; when the store has none, a sample.
void ClienteDaFolhaDeTeste() {
  // The result is written into RsCliente, which the customer block reads. The loop stops with the
  // recordset on the first customer whose name, compared in upper case, is not CONSUMIDOR FINAL.
  // When none qualifies, it is closed and replaced by a one-row snapshot of literal values under a
  // customer's column names.
  auto& rs = RsCliente();
  rs = AbrirTabelaIndexada("TABELA_CLI", "ID_CLI");
  for (; !rs->Eof(); rs->MoveNext()) {
    const Variant nome = rs->Fields("Nome").Value();
    if (Presente(nome) && plataforma::UCase(TextoDe(nome)) != "CONSUMIDOR FINAL") return;
  }
  FecharRegistros(rs);
  rs = Base().OpenRecordset(
      "SELECT 'CLIENTE DE TESTE' AS Nome, 0 AS Codigo, 'RUA DO TESTE' AS Endereco_Logradouro, "
      "'100' AS Endereco_Numero, NULL AS Endereco_Complemento, 'CENTRO' AS Bairro, 'CIDADE' AS Cidade, "
      "'UF' AS UF, '(00) 0000-0000' AS Telefone, '00000000000' AS CIC, NULL AS CNPJ, "
      "NULL AS Endereco_Logradouro_ENT, NULL AS Endereco_Numero_Ent, NULL AS Endereco_Complemento_Ent, "
      "NULL AS Bairro_ENT, NULL AS Cidade_ENT, NULL AS UF_ENT",
      motor::TipoRecordset::Snapshot);
}

void BuscarCliente(motor::Recordset* cabecalho) {
  // A null header happens only for the test slip given without a key. Every other caller passes
  // the document's header and needs its customer.
  if (!cabecalho) return ClienteDaFolhaDeTeste();
  int32_t codigo = ChaveDe(*cabecalho, "CLIENTE");
  if (!Func_Buscar_Cliente(codigo)) throw NadaImpresso{"o cliente do documento não foi encontrado."};
}

// The document's payment form key; 0 when it has none, as the receipt reads it.
int32_t FormaDe(motor::Recordset& cabecalho) {
  // When the field fails the Presente test, the key is 0.
  const Variant v = cabecalho.Fields("Formapgto").Value();
  return Presente(v) ? plataforma::CLng(v) : 0;
}

void BuscarFormaPgto(motor::Recordset& cabecalho) {
  int32_t forma = FormaDe(cabecalho);
  if (!Func_Buscar_FormaPgto(forma)) throw NadaImpresso{"a forma de pagamento do documento não foi encontrada."};
}

// The total the quote receipt prints for the document, unless one was given: what the
// customer was charged, so that the stub, the confession and the plan agree with the
// receipt and with the sale's credit rows.
Moeda TotalDoDocumento(const bobina::Opcoes& o, motor::Recordset& cabecalho) {
  // A total given with --total skips both lookups. Otherwise the customer and payment form are
  // loaded before Func_Total_Documento is called, and a missing one stops the print with
  // NadaImpresso.
  if (o.total) return *o.total;
  BuscarCliente(&cabecalho);
  BuscarFormaPgto(cabecalho);
  return Func_Total_Documento(cabecalho);
}

// StatusPDO as the documents read it: 0 pre-sale, 1 quote, anything else (empty too) an
// order.
int16_t TipoDoDocumento(const Variant& status) {
  // Examples: 0 gives 0, 1 gives 1, 5 gives 2, and an empty field gives 2.
  if (!Presente(status)) return 2;
  const int32_t tipo = plataforma::CLng(status);
  return tipo == 0 || tipo == 1 ? static_cast<int16_t>(tipo) : 2;
}

void BuscarFuncionario(motor::Recordset& cabecalho) {
  int32_t codigo = ChaveDe(cabecalho, "Funcionario");
  if (!Func_Buscar_Funcionario(codigo)) throw NadaImpresso{"o funcionário do documento não foi encontrado."};
}

void DefinirBobina(const bobina::Opcoes& o) {
  const configINI& ini = ConfiguracaoEstacao();
  EstadoBobina& b = Bobina();
  // --largura wins. Otherwise the width is 48 when the station configuration asks for 48 columns,
  // and 40 when it does not.
  b.LarguraBobina = o.largura ? *o.largura : (ini.BOBINAS_48Colunas ? 48 : 40);
  b.FatorFonteDestacada = o.fator;
  b.CabecalhoReduzido = o.reduzido;
  // Each printer control string from the station configuration goes through
  // Func_Converter_String_Impressora before use.
  b.StringFonteDestacar = Func_Converter_String_Impressora(ini.BOBINAS_StringFonteDestacar);
  b.StringFonteNormal = Func_Converter_String_Impressora(ini.BOBINAS_StringFonteNormal);
  b.StringGuilhotina = Func_Converter_String_Impressora(ini.BOBINAS_StringGuilhotina);
  b.StringGuilhotinaParcial = Func_Converter_String_Impressora(ini.BOBINAS_StringGuilhotinaParcial);
  b.UsarGuilhotinaParcial = o.guilhotinaParcial;
  b.TipoVale = o.tipoVale;
  // Only values given on the command line overwrite these three fields. The others keep what
  // Bobina already held.
  if (o.valor) b.ValorVale = *o.valor;
  if (o.duplicatas) b.ListaDuplicatas = *o.duplicatas;
  if (o.totalPrazo) b.TotalAPrazo = *o.totalPrazo;
}

void FolhaDeTeste() {
  const int16_t largura = Bobina().LarguraBobina;
  Func_Imprimir_Cabecalho_Bobina();
  ImprimirTituloBobina("TESTE DE BOBINA");
  std::string regua;
  // i % 10 gives 1..9 then 0, repeating. At 40 columns the ruler is "1234567890" four times, so
  // the last character falls on the last column.
  for (int i = 1; i <= largura; ++i) regua += static_cast<char>('0' + i % 10);
  ImprimirBobina(regua);
  ImprimirBobina(std::to_string(largura) + " COLUNAS, DESTACADA " + std::to_string(LarguraDestacada()));
  Func_Imprimir_Cliente_Bobina(false, true);
  // Fixed sample amounts that agree with each other: 1234.56 minus 34.56 is the 1200 shown as
  // TOTAL.
  Func_Imprimir_Linha_Total("SUBTOTAL", Moeda::DeDouble(1234.56), false);
  Func_Imprimir_Linha_Total("DESCONTO", Moeda::DeDouble(34.56), true);
  Func_Imprimir_Linha_Total_Destacada("TOTAL", Moeda::DeInteiro(1200), false, true);
  Func_Imprimir_Rodape_Bobina();
}

// Prints the chosen document on the open job.
void Imprimir(const bobina::Opcoes& o, motor::Recordset* cabecalho) {
  const std::string& d = o.documento;
  if (d == "teste") {
    BuscarCliente(cabecalho);
    FolhaDeTeste();
    return;
  }
  // LerOpcoes requires a key for every document but "teste", and Executar reads the header
  // whenever there is a key. So the pointer is set for every branch below.
  motor::Recordset& c = *cabecalho;
  const int32_t numero = ChaveDe(c, "Numero");
  const Variant dia = c.Fields("Dia").Value();
  const plataforma::Data momento = dia.IsNull() ? plataforma::Now() : plataforma::CDate(dia);
  if (d == "vale") {
    Func_Imprimir_Vale_Troco(numero, momento);
  } else if (d == "canhoto") {
    // --tipo overrides the document's StatusPDO.
    const int16_t tipo = o.tipo ? *o.tipo : TipoDoDocumento(c.Fields("StatusPDO").Value());
    Func_Imprimir_Canhoto_PDO(TotalDoDocumento(o, c), numero, momento, tipo);
  } else if (d == "confissao") {
    // The total is taken before BuscarCliente. When --total skipped the lookups in
    // TotalDoDocumento, the customer is still loaded here before the confession prints.
    const Moeda total = TotalDoDocumento(o, c);
    BuscarCliente(cabecalho);
    Func_Definir_Colunas_Parcelas();
    Func_Imprimir_Confissao_Divida(total);
  } else if (d == "declaracao") {
    BuscarCliente(cabecalho);
    Func_Imprimir_Declaracao_Debito();
  } else if (d == "parcelas-pagas") {
    BuscarCliente(cabecalho);
    Func_Imprimir_Cabecalho_Bobina();
    Func_Imprimir_Cliente_Bobina(true, false);
    Func_Imprimir_Parcelas_Pagas();
    Func_Imprimir_Rodape_Bobina();
  } else if (d == "mensagem") {
    // o.arquivo is always set here, because LerOpcoes refuses "mensagem" without --arquivo. A file
    // that is missing stops the print before anything is sent.
    if (!Func_Arquivo_Existe(*o.arquivo))
      throw NadaImpresso{"o arquivo de mensagem " + *o.arquivo + " não pôde ser lido."};
    BuscarCliente(cabecalho);
    BuscarFuncionario(c);
    Func_Imprimir_Cabecalho_Bobina();
    Func_Imprimir_Mensagem_Arquivo(*o.arquivo, std::to_string(numero), momento);
    Func_Imprimir_Rodape_Bobina();
  } else if (d == "prazos") {
    Func_Imprimir_Cabecalho_Bobina();
    ImprimirTituloBobina("A PRAZO");
    // False means there are no credit rows, or they do not add up to --total-prazo. The header
    // already sent is then dropped when the job is abandoned in Executar.
    if (!Func_Imprimir_Prazos_Especie(o.numero.has_value(), o.numero.value_or(0), o.tipo56))
      throw NadaImpresso{"as parcelas a prazo do documento não existem ou não somam o total a prazo informado."};
    Func_Imprimir_Rodape_Bobina();
  } else if (d == "parcelamento") {
    const Moeda total = TotalDoDocumento(o, c);
    BuscarCliente(cabecalho);
    // Checked before BuscarFormaPgto so that a document with no payment form gets its own message.
    // With --total, this is the first time the form is looked at.
    if (FormaDe(c) <= 0) throw NadaImpresso{"o documento não tem forma de pagamento para parcelar."};
    BuscarFormaPgto(c);
    // The page output prints the plan without the roll header and footer, and passes false where
    // the roll passes true.
    if (o.pagina) {
      Func_Imprimir_Parcelamento(total, o.semTitulo, o.compacto, false);
      return;
    }
    Func_Imprimir_Cabecalho_Bobina();
    Func_Imprimir_Parcelamento(total, o.semTitulo, o.compacto, true);
    Func_Imprimir_Rodape_Bobina();
  }
}

int Executar(const bobina::Opcoes& o) {
  bool relogioValido = true;
  // Reads the fixed date and time from the environment. relogioValido turns false when that value
  // is set but cannot be read, which is rejected as exit code 2 before the database is touched.
  plataforma::AgoraDoAmbiente(&relogioValido);
  if (!relogioValido) {
    std::cerr << "imprime-bobina: ZARVO_AGORA não é uma data e hora (DD/MM/AAAA HH:MM:SS).\n";
    return saida::LinhaRejeitada;
  }
  NomeArquivoINI() = "ZARVO.INI";
  CaminhoBase() = o.base;
  const motor::LeituraAgrupada leitura;  // as the quote receipt reads
  const motor::ConexoesCompartilhadas umaConexao;
  try {
    // Opened first, because Base() and the steps below use BasePrincipal. An open failure is exit
    // code 3, with the engine's error number and description.
    BasePrincipal() = motor::OpenDatabase(o.base, false, false, Func_Conexao_Senha_Base());
  } catch (const plataforma::ErroNumerado& e) {
    std::cerr << "imprime-bobina: a base de dados " << o.base << " não pôde ser aberta: erro " << e.Numero() << " - "
              << e.Descricao() << "\n";
    return saida::FalhaBase;
  }
  plataforma::Globais::Obter<Camada_BaseDados>().BASE_Definir(o.base, Func_Conexao_Senha_Base(), false);
  recibo::Func_Abrir_Base_PDO();
  recibo::CarregarDadosEmpresa();
  // The document's key is set only when one was given, so the test slip without a key leaves
  // LinkOrcamento as it was.
  if (o.chave) LinkOrcamento() = *o.chave;

  MPrinter& impressora = ImpressoraBobina();
  std::unique_ptr<motor::Recordset> cabecalho;
  std::string nome;
  try {
    // Read inside the try, so a missing document ends as NadaImpresso with exit code 1.
    if (o.chave) cabecalho = Cabecalho(*o.chave);
    DefinirBobina(o);
    // The page path returns before any roll printer name is looked up or opened, so it needs no
    // roll printer at all.
    if (o.pagina) {
      // The page job is opened, and sent, by the plan itself; the roll stays closed.
      Bobina().NomeImpressoraPagina = o.impressoraPagina.value_or("");
      Imprimir(o, cabecalho.get());
      FecharRegistros(cabecalho);
      return saida::Impresso;
    }
    const configINI& ini = ConfiguracaoEstacao();
    // Precedence: --impressora first, then Impressora2 when --segunda-impressora is given, else
    // Impressora1.
    nome = o.impressora ? *o.impressora : (o.segundaImpressora ? ini.BOBINAS_Impressora2 : ini.BOBINAS_Impressora1);
    if (plataforma::EmBranco(nome)) {
      const std::string chave = o.segundaImpressora ? "Impressora2" : "Impressora1";
      recibo::AvisarImpressoraNaoAberta(
          "imprime-bobina", recibo::TextoSemImpressora(chave) + "\nOu indique a impressora com --impressora NOME. Nada foi impresso.");
      FecharRegistros(cabecalho);
      return saida::NaoImpresso;
    }
    // A return of 0 means the printer was not opened. MotivoFalha carries the reason shown in the
    // warning.
    if (impressora.OpenPrinter(nome) == 0) {
      recibo::AvisarImpressoraNaoAberta(
          "imprime-bobina", recibo::TextoImpressoraNaoAberta(nome, impressora.MotivoFalha()) + " Nada foi impresso.");
      FecharRegistros(cabecalho);
      return saida::NaoImpresso;
    }
    impressora.vMaximoLinhas = 0;
    Imprimir(o, cabecalho.get());
  } catch (const NadaImpresso& n) {
    // The job is abandoned before the reason is printed, in keeping with the "Nada foi impresso"
    // message that follows.
    impressora.AbandonarTrabalho();
    std::cerr << "imprime-bobina: " << n.motivo << " Nada foi impresso.\n";
    return saida::NaoImpresso;
  } catch (const plataforma::ErroNumerado& e) {
    impressora.AbandonarTrabalho();
    std::cerr << "imprime-bobina: " << recibo::TextoDaFalha(e) << " Nada foi impresso.\n";
    return saida::NaoImpresso;
  }
  // On success the header is closed, then the printer. The outcome comes from the printer's state.
  // A job closed without printing, or not delivered, is exit code 1. A delivery notice, such as a
  // stopped CUPS queue holding the job, is only a warning and the exit code is 0.
  FecharRegistros(cabecalho);
  impressora.ClosePrinter();
  if (!impressora.TrabalhoConcluido() && impressora.FechadoSemImprimir()) {
    recibo::AvisarFechadoSemImprimir("imprime-bobina");
    return saida::NaoImpresso;
  }
  if (!impressora.TrabalhoConcluido()) {
    std::cerr << "imprime-bobina: o documento não pôde ser entregue à impressora \"" << nome << "\"."
              << (impressora.MotivoFalha().empty() ? "" : " ") << impressora.MotivoFalha() << "\n";
    return saida::NaoImpresso;
  }
  if (!impressora.AvisoEntrega().empty()) recibo::AvisarEntregaParada(nome, impressora.AvisoEntrega());
  recibo::AvisarVisualizacaoPronta("imprime-bobina", nome);
  return saida::Impresso;
}

}  // namespace

namespace {

int Principal(int argc, char** argv) {
  plataforma::DefinirTituloAplicacao("imprime-bobina");
  // argv + 1 skips the program's name, as LerOpcoes expects.
  const bobina::Leitura leitura = bobina::LerOpcoes(std::vector<std::string>(argv + 1, argv + argc));
  // Help is checked before erro, because LerOpcoes returns at --help without reading further or
  // setting an error.
  if (leitura.opcoes.ajuda) {
    std::cout << kAjuda;
    return saida::Impresso;
  }
  if (!leitura.erro.empty()) {
    std::cerr << "imprime-bobina: " << leitura.erro << " Veja imprime-bobina --help.\n";
    plataforma::AnotarMensagem(leitura.erro);
    return saida::LinhaRejeitada;
  }
  plataforma::TrabalhoAtual().base = leitura.opcoes.base;
  // The job label is the document name plus its key when there is one, for example "canhoto 123".
  plataforma::TrabalhoAtual().documento =
      leitura.opcoes.documento + (leitura.opcoes.chave ? " " + std::to_string(*leitura.opcoes.chave) : std::string());
  try {
    return Executar(leitura.opcoes);
  } catch (const plataforma::ProgramaEncerrado& fim) {
    // ProgramaEncerrado carries the exit code to use. Any other ErroNumerado that escapes Executar
    // is reported as a database failure, exit code 3.
    return fim.codigoSaida;
  } catch (const plataforma::ErroNumerado& e) {
    std::cerr << "imprime-bobina: erro " << e.Numero() << " - " << e.Descricao() << "\n";
    plataforma::AnotarMensagem("erro " + std::to_string(e.Numero()) + " - " + e.Descricao());
    return saida::FalhaBase;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Principal(argc, argv);
  // Records the status through RegistrarFimDoTrabalho before the process exits with it, whichever
  // path Principal took.
  plataforma::RegistrarFimDoTrabalho(status);
  return status;
}
