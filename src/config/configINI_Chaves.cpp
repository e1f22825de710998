// The settings that creation loads, in their order: one row per key with its section,
// its buffer size, its default and the rule that turns the text into the property.
// Rows that do more than one read, or act on what was read, are steps of their own.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "config/GlobaisModulo.h"
#include "config/configINI.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace ModuloIntegrado {
namespace {

using C = configINI;

// The five ways a row is applied. Conversao turns the text by the type of its destination member,
// N and S test one reading against the literal "NAO" or "SIM", L combines two readings of the same
// key, and Passo runs a function instead of reading a key itself.
enum class Regra { Conversao, N, S, L, Passo };

// Convertido converts by the property's type: Integer, Long, Double or a date value.
using Destino = std::variant<std::monostate, std::string C::*, int16_t C::*, int32_t C::*,
                             double C::*, plataforma::Data C::*, bool C::*>;

// Rule L reads the key twice, with sizes 3 and 4: the property takes `coincide` when
// the first reading is c1 or the second is c2, and the opposite value otherwise.
struct DuasLeituras {
  // Only L rows use these. The first reading uses the row's padrao as its default and is compared
  // with c1; the second reading uses d2 as its default, has size 4, and is compared with c2.
  // Example, UsaVendedor ("1", "0", "NAO", "SIM", true): a file value "SIM" is cut to "SI" by size
  // 3, so it misses "0", but the second reading matches "SIM", so the result is True. A missing
  // key gives "1" and "NAO", neither matches, so the result is False.
  std::string_view c1, d2, c2;
  // The value written when either comparison matches; when neither matches, its negation is
  // written.
  bool coincide = false;
};

// One row of the load table. Which fields matter depends on regra: passo only for Passo rows, l
// only for L rows, and destino is empty (monostate) only for Passo rows.
struct Linha {
  Regra regra;
  std::string_view secao, chave;
  // N, S and L rows read this with std::get<bool C::*>. Their builders accept only bool members,
  // so that get always finds the alternative it asks for.
  Destino destino;
  // Buffer size handed to Busca_Valor_do_INI, which keeps at most tamanho - 1 characters. Size 4
  // holds "SIM" or "NAO" whole, and size 3 keeps two characters.
  long tamanho = 0;
  // The text used when the file, the section or the key is missing. It goes through the same rule
  // as a value read from the file.
  std::string_view padrao;
  DuasLeituras l;
  // Set only by Passo. Carregar calls it only for Regra::Passo, so it stays null on every other
  // row.
  void (*passo)(C&) = nullptr;
};

// Text keys take the value as read: the conversion of a text property is the text.
Linha Texto(std::string_view s, std::string_view k, std::string C::*p, long t, std::string_view d) {
  // The string alternative of destino makes Converter copy the text unchanged into the member.
  return {Regra::Conversao, s, k, p, t, d, {}, nullptr};
}
// T is deduced from the member pointer and must be one of the alternatives of Destino, or the row
// does not compile. Boolean switches go through N, S or L, because Converter leaves a bool member
// untouched.
template <typename T>
Linha Convertido(std::string_view s, std::string_view k, T C::*p, long t, std::string_view d) {
  // The conversion itself happens in Converter, at load time and not when the table is built.
  return {Regra::Conversao, s, k, p, t, d, {}, nullptr};
}
// False only for the exact text "NAO".
Linha N(std::string_view s, std::string_view k, bool C::*p, long t, std::string_view d) {
  // Example: "48Colunas" with default "SIM" and no key gives "SIM", so the switch is True. A file
  // value "nao" in lower case is also True, because the comparison is exact.
  return {Regra::N, s, k, p, t, d, {}, nullptr};
}
// True only for the exact text "SIM".
Linha S(std::string_view s, std::string_view k, bool C::*p, long t, std::string_view d) {
  // Example: "ImprimirVenda" with default "SIM" is True when the key is missing. A file value
  // "sim" or "S" makes it False.
  return {Regra::S, s, k, p, t, d, {}, nullptr};
}
// d1 becomes the row's padrao for the first reading; d2 and the compared values go into
// DuasLeituras.
Linha L(std::string_view s, std::string_view k, bool C::*p, std::string_view d1, std::string_view c1,
        std::string_view d2, std::string_view c2, bool coincide) {
  // The first reading's size is fixed at 3 here, and the second reading's size of 4 is fixed in
  // Carregar.
  return {Regra::L, s, k, p, 3, d1, {c1, d2, c2, coincide}, nullptr};
}
// A step row has no section, key, size or default; its destination is the empty alternative.
Linha Passo(void (*passo)(C&)) { return {Regra::Passo, {}, {}, {}, 0, {}, {}, passo}; }

// Every table reading goes to the file named by NomeArquivoINI(). Only EmailOutlookExpress calls
// Busca_Valor_do_INI with another file name.
std::string Ler(C& c, std::string_view secao, std::string_view chave, std::string_view padrao,
                long tamanho) {
  // Each call also records the profile function's result in ultimoResultado_ through
  // Busca_Valor_do_INI.
  return c.Busca_Valor_do_INI(secao, chave, padrao, tamanho, NomeArquivoINI());
}

// This step must come after the "NFe/Utilizada" row, whose value it copies. It must also come
// after the "PedeNumero" L row: it overwrites OPER_SolicitaNumeroNota, and moving it earlier would
// let that row win.
void NotaEletronica(C& c) {
  // The backup keeps the value as loaded, so later code can compare it with a changed
  // NFE_Utilizada.
  c.NFE_UtilizadaBACKUP = c.NFE_Utilizada;
  // The electronic invoice numbers itself, so the station never asks for a number.
  if (c.NFE_Utilizada) c.OPER_SolicitaNumeroNota = false;
}

// Reads keys "Linha0" to "Linha5" of "Imprime Bloqueto" and appends six objects to the shared
// LinhasBloqueto collection. The collection is not cleared here, so appended lines add to whatever
// it already holds.
void LinhasDoBloqueto(C& c) {
  for (int32_t n = 0; n <= 5; ++n) {
    // A fresh object each pass, so a failed read yields an object with nothing added rather than
    // the previous line's text.
    linhasBLOQUETOS linha;
    plataforma::PularSeFalhar([&] {
      // The default is a single space. Size 42 keeps up to 41 characters of each line.
      linha.Add(n, Ler(c, "Imprime Bloqueto", "Linha" + std::to_string(n), " ", 42));
    });
    // This is guarded apart from the read, so a line whose read failed is still appended. The six
    // objects stay in index order 0 to 5 whenever the appends succeed.
    plataforma::PularSeFalhar([&] { LinhasBloqueto().push_back(linha); });
  }
}

// "Titulo_PDO" is the older key; it now serves only as the default of the pre-sale title.
void TitulosDoPDO(C& c) {
  // The older key's value, or "ORCAMENTO" when it is missing, becomes the default of the newer
  // key. Example: Titulo_PDO=VENDA with no Titulo_PDO_PreVenda gives a pre-sale title of "VENDA".
  const std::string titulo = Ler(c, "Imprime Bobina", "Titulo_PDO", "ORCAMENTO", 100);
  // When Titulo_PDO_PreVenda is present, it wins over the older key whatever that key holds.
  c.BOBINAS_Titulo_PDO_PreVenda = Ler(c, "Imprime Bobina", "Titulo_PDO_PreVenda", titulo, 100);
}

// Likewise "ImprimeTicketPagamento2Vias" is the default of the key that replaced it.
void TicketPagamentoInfAdicionais(C& c) {
  // Size 4 keeps a whole "SIM". The result is only used as the next reading's default.
  const std::string duasVias = Ler(c, "Nota Fiscal", "ImprimeTicketPagamento2Vias", "NAO", 4);
  // Example: the old key "SIM" with the new key missing gives True. A new key "NAO" gives False
  // whatever the old key says.
  c.ECF_ImprimeTicketPagamentoInfAdicionais =
      Ler(c, "Nota Fiscal", "ImprimeTicketPagamentoInfAdicionais", duasVias, 4) == "SIM";
}

// A folder loses its final backslash, but a drive root such as "C:\" keeps it.
void Servidor(C& c) {
  // Defaults to the program's own folder. Size 256 keeps up to 255 characters.
  std::string servidor = Ler(c, "Operação", "Servidor", CaminhoPrograma(), 256);
  const long n = plataforma::Len(servidor);
  // The length test protects a drive root. "C:\" has length 3 and is kept, while "C:\Dados\" has
  // length 9 and becomes "C:\Dados". Only one trailing backslash is removed.
  if (n > 3 && plataforma::Right(servidor, 1) == "\\") servidor = plataforma::Left(servidor, n - 1);
  c.OPER_Servidor = std::move(servidor);
}

// Read from "ZARVO.INI" by name, whatever NomeArquivoINI holds.
void EmailOutlookExpress(C& c) {
  // Size 6 keeps up to 5 characters, and Trim drops surrounding blanks before the comparison. So "
  // NAO " counts as "NAO".
  const std::string valor = plataforma::Trim(
      c.Busca_Valor_do_INI("Operação", "Email_OutlookExpress", "SIM", 6, "ZARVO.INI"));
  // Example: a missing key gives the default "SIM", so -1. "NAO" gives 0. "TALVEZ", read as
  // "TALVE", gives 1.
  c.OPER_Email_OutlookExpress = valor == "NAO" ? 0 : valor == "SIM" ? -1 : 1;
}

// The table is built once, on first use, as a function-local static, and is shared by every
// configINI. Its order is the load order, and step rows rely on the rows above them having run.
const std::vector<Linha>& Tabela() {
  static const std::vector<Linha> tabela{
    Texto("Nota Fiscal", "Nome", &C::NFF_Impressora, 100, ""),
    Passo([](C& c) { c.NFF_ImpressoraBACKUP = c.NFF_Impressora; }),
    Convertido("Nota Fiscal", "ModeloNF", &C::NFF_ModeloNota, 3, "0"),
    L("Nota Fiscal", "PedeNumero", &C::OPER_SolicitaNumeroNota, "1", "1", "NAO", "NAO", false),
    N("NFe", "Utilizada", &C::NFE_Utilizada, 4, "NAO"),
    Passo(NotaEletronica),
    Texto("Imprime Bloqueto", "Nome", &C::BLOQUETO_Impressora, 100, ""),
    Passo(LinhasDoBloqueto),
    Convertido("Teclado", "Modelo", &C::TECLADO_Tipo, 3, "0"),
    Texto("Imprime Bobina", "Impressora1", &C::BOBINAS_Impressora1, 100, ""),
    Texto("Imprime Bobina", "Impressora1_DLL", &C::BOBINAS_Impressora1_DLL, 100, ""),
    Texto("Imprime Bobina", "Impressora2", &C::BOBINAS_Impressora2, 100, ""),
    Texto("Imprime Bobina", "Impressora2_DLL", &C::BOBINAS_Impressora2_DLL, 100, ""),
    N("Imprime Bobina", "48Colunas", &C::BOBINAS_48Colunas, 4, "SIM"),
    Texto("Imprime Bobina", "StringImpressora", &C::BOBINAS_StringImpressora, 100, ""),
    Texto("Imprime Bobina", "StringAbertura", &C::BOBINAS_StringAbertura, 100, "27; 51; 18"),
    Texto("Imprime Bobina", "StringGuilhotina", &C::BOBINAS_StringGuilhotina, 100, "27; 119"),
    Texto("Imprime Bobina", "StringGuilhotinaParcial", &C::BOBINAS_StringGuilhotinaParcial, 100, "27; 109"),
    Texto("Imprime Bobina", "StringFonteDestacar", &C::BOBINAS_StringFonteDestacar, 100, "14"),
    Texto("Imprime Bobina", "StringFonteNormal", &C::BOBINAS_StringFonteNormal, 100, "20"),
    Passo(TitulosDoPDO),
    Texto("Imprime Bobina", "Titulo_PDO_Orcamento", &C::BOBINAS_Titulo_PDO_Orcamento, 100, "ORCAMENTO"),
    Texto("Imprime Bobina", "Titulo_PDO_Pedido", &C::BOBINAS_Titulo_PDO_Pedido, 100, "PEDIDO"),
    N("Imprime Bobina", "Cab_Endereco", &C::BOBINAS_Cab_Endereco, 4, "SIM"),
    N("Imprime Bobina", "Cab_Fone", &C::BOBINAS_Cab_Fone, 4, "SIM"),
    N("Imprime Bobina", "Cab_CNPJIE", &C::BOBINAS_Cab_CNPJIE, 4, "SIM"),
    N("Imprime Bobina", "Pro_1Linha", &C::BOBINAS_Pro_1Linha, 4, "NAO"),
    N("Imprime Bobina", "Pro_DescricaoCompleta", &C::BOBINAS_Pro_DescricaoCompleta, 4, "NAO"),
    N("Imprime Bobina", "Pro_SemCodigo", &C::BOBINAS_Pro_SemCodigo, 4, "NAO"),
    N("Imprime Bobina", "Pro_Vendedor", &C::BOBINAS_Pro_Vendedor, 4, "NAO"),
    N("Imprime Bobina", "Pro_GradeExpandida_PDO", &C::BOBINAS_Pro_GradeExpandida_PDO, 4, "NAO"),
    N("Imprime Bobina", "Pro_ValorBruto_PDO", &C::BOBINAS_Pro_ValorBruto_PDO, 4, "NAO"),
    N("Imprime Bobina", "Pro_DescontoDetalhado_PDO", &C::BOBINAS_Pro_DescontoDetalhado_PDO, 4, "NAO"),
    N("Imprime Bobina", "Pro_SepararPorLinha", &C::BOBINAS_Pro_SepararPorLinha, 4, "NAO"),
    Convertido("Imprime Bobina", "Pro_OrdenarPor", &C::BOBINAS_Pro_OrdenarPor, 5, "0"),
    N("Imprime Bobina", "Cli_Endereco", &C::BOBINAS_Cli_Endereco, 4, "SIM"),
    N("Imprime Bobina", "Cli_Bairro", &C::BOBINAS_Cli_Bairro, 4, "SIM"),
    N("Imprime Bobina", "Cli_CidadeUF", &C::BOBINAS_Cli_CidadeUF, 4, "SIM"),
    N("Imprime Bobina", "Cli_Fone", &C::BOBINAS_Cli_Fone, 4, "SIM"),
    N("Imprime Bobina", "Cli_CICCNPJ", &C::BOBINAS_Cli_CICCNPJ, 4, "SIM"),
    N("Imprime Bobina", "Cli_Endereco_Entrega", &C::BOBINAS_Cli_Endereco_Entrega, 4, "NAO"),
    N("Imprime Bobina", "Cli_Bairro_Entrega", &C::BOBINAS_Cli_Bairro_Entrega, 4, "NAO"),
    N("Imprime Bobina", "Cli_CidadeUF_Entrega", &C::BOBINAS_Cli_CidadeUF_Entrega, 4, "NAO"),
    N("Imprime Bobina", "DescEspecieAPrazo_PDV", &C::BOBINAS_DescEspecieAPrazo_PDV, 4, "SIM"),
    N("Imprime Bobina", "TrocaComoEspecie_PDV", &C::BOBINAS_TrocaComoEspecie_PDV, 4, "SIM"),
    N("Imprime Bobina", "Carne_PDV", &C::BOBINAS_Carne_PDV, 4, "SIM"),
    N("Imprime Bobina", "LimiteCredito_PDV", &C::BOBINAS_LimiteCredito_PDV, 4, "NAO"),
    N("Imprime Bobina", "DiscriminarParcelas_PDV", &C::BOBINAS_DiscriminarParcelas_PDV, 4, "NAO"),
    N("Imprime Bobina", "ConfissaoDivida_PDV", &C::BOBINAS_ConfissaoDivida_PDV, 4, "SIM"),
    N("Imprime Bobina", "NumeroPedido_PDV", &C::BOBINAS_NumeroPedido_PDV, 4, "NAO"),
    N("Imprime Bobina", "Observacoes_PDO", &C::BOBINAS_Observacoes_PDO, 4, "NAO"),
    N("Imprime Bobina", "PrevisaoEntrega_PDO", &C::BOBINAS_PrevisaoEntrega_PDO, 4, "NAO"),
    N("Imprime Bobina", "Canhoto_PDO", &C::BOBINAS_Canhoto_PDO, 4, "NAO"),
    Convertido("Imprime Bobina", "CanhotoDescAVista_PDO", &C::BOBINAS_CanhotoDescAVista_PDO, 5, "5"),
    Texto("Imprime Bobina", "Mensagem01_PDO", &C::BOBINAS_Mensagem01_PDO, 100, ""),
    Texto("Imprime Bobina", "Mensagem02_PDO", &C::BOBINAS_Mensagem02_PDO, 100, ""),
    Texto("Imprime Bobina", "Mensagem03_PDO", &C::BOBINAS_Mensagem03_PDO, 100, ""),
    Convertido("Imprime Bobina", "SaltarLinhas", &C::BOBINAS_SaltarLinhas, 5, "10"),
    N("Imprime Bobina", "EconomiaDeLinhas", &C::BOBINAS_EconomiaDeLinhas, 4, "SIM"),
    Convertido("Imprime Nota", "Tipo", &C::PDV_BOBINA_Tipo, 3, "2"),
    Texto("Imprime Nota", "AbreGaveta", &C::PDV_BOBINA_AbreGaveta, 100, ""),
    S("Imprime Nota", "ImprimirVenda", &C::PDV_BOBINA_ImprimirVenda, 4, "SIM"),
    S("Imprime Nota", "ImprimirCaixa", &C::PDV_BOBINA_ImprimirCaixa, 4, "SIM"),
    S("Imprime Nota", "ImprimirCancelamentos", &C::PDV_BOBINA_ImprimirCancelamentos, 4, "SIM"),
    S("Imprime Nota", "QuestionaImpressao_Notas", &C::PDV_BOBINA_QuestionaImpressao_Vendas, 4, "NAO"),
    S("Imprime Nota", "QuestionaImpressao_NotasPadrao", &C::PDV_BOBINA_QuestionaImpressao_VendasPadrao, 4, "NAO"),
    S("Imprime Nota", "QuestionaImpressao_Pagto", &C::PDV_BOBINA_QuestionaImpressao_Pagto, 4, "NAO"),
    S("Imprime Nota", "QuestionaImpressao_PagtoPadrao", &C::PDV_BOBINA_QuestionaImpressao_PagtoPadrao, 4, "NAO"),
    S("Imprime Nota", "QuestionaImpressao_Caixa", &C::PDV_BOBINA_QuestionaImpressao_Caixa, 4, "NAO"),
    S("Imprime Nota", "QuestionaImpressao_CaixaPadrao", &C::PDV_BOBINA_QuestionaImpressao_CaixaPadrao, 4, "NAO"),
    S("Imprime Nota", "QuestionaImpressao_Cancelamentos", &C::PDV_BOBINA_QuestionaImpressao_Cancelamentos, 4, "NAO"),
    S("Imprime Nota", "QuestionaImpressao_CancelamentosPadrao", &C::PDV_BOBINA_QuestionaImpressao_CancelamentosPadrao, 4, "NAO"),
    N("Imprime Nota", "2Vias_PDV", &C::PDV_BOBINA_2Vias, 4, "NAO"),
    L("Caixa", "Situacao", &C::CAIXA_Aberto, "0", "0", "NAO", "NAO", false),
    Convertido("Caixa", "Operador", &C::CAIXA_Operador, 11, "0"),
    Convertido("Caixa", "Data", &C::CAIXA_Dia, 11, "0"),
    Convertido("Balanca", "Onde", &C::BALANCA_CheckoutPorta, 3, "0"),
    Convertido("Balanca", "Fabricante", &C::BALANCA_CheckoutFabricante, 3, "0"),
    Convertido("Nota Fiscal", "PadraoOperacao", &C::ECF_OperacaoPadrao, 11, "0"),
    Convertido("Nota Fiscal", "Fabricante", &C::ECF_Fabricante, 3, "0"),
    Convertido("Nota Fiscal", "Porta", &C::ECF_Onde, 3, "0"),
    L("Nota Fiscal", "Gaveta", &C::ECF_Gaveta, "0", "0", "SIM", "SIM", true),
    L("Nota Fiscal", "Arredonda", &C::ECF_Arredonda, "0", "0", "SIM", "SIM", true),
    N("Nota Fiscal", "ArredondaABNT", &C::ECF_ArredondaABNT, 4, "NAO"),
    Convertido("Nota Fiscal", "HFinicial", &C::ECF_HoraFechamentoInicial, 11, "12:00"),
    Convertido("Nota Fiscal", "HFfinal", &C::ECF_HoraFechamentoFinal, 11, "23:59"),
    L("Nota Fiscal", "TicketPagamento", &C::ECF_TicketPagamento, "0", "0", "SIM", "SIM", true),
    Passo(TicketPagamentoInfAdicionais),
    L("Nota Fiscal", "Autenticacao", &C::ECF_Autentica, "0", "0", "SIM", "SIM", true),
    S("Nota Fiscal", "QuestionaTicketPagamento", &C::ECF_QuestionaTicketPagamento, 4, "NAO"),
    S("Nota Fiscal", "QuestionaTicketPagamentoPadrao", &C::ECF_QuestionaTicketPagamentoPadrao, 4, "NAO"),
    S("Nota Fiscal", "ImprimeCarne", &C::ECF_ImprimeCarne, 4, "NAO"),
    S("Nota Fiscal", "ImprimeCarne2Vias", &C::ECF_ImprimeCarne2Vias, 4, "NAO"),
    S("Nota Fiscal", "ImprimeCarneCodigoBarras", &C::ECF_ImprimeCarneCodigoBarras, 4, "SIM"),
    S("Nota Fiscal", "ImprimeCarneSaldo", &C::ECF_ImprimeCarneSaldo, 4, "SIM"),
    S("Nota Fiscal", "ImprimeConfissaoDivida", &C::ECF_ImprimeConfissaoDivida, 4, "NAO"),
    S("Nota Fiscal", "ImprimeConfissaoDividaSaldo", &C::ECF_ImprimeConfissaoDividaSaldo, 4, "SIM"),
    S("Nota Fiscal", "ImprimeTEF2Vias", &C::ECF_TEF_Imprime2Vias, 4, "SIM"),
    Convertido("Nota Fiscal", "TEF_NumeroLinhasEntreVias", &C::ECF_TEF_NumeroLinhasEntreVias, 3, "0"),
    Convertido("Nota Fiscal", "TEF_TempoEsperaEntreVias", &C::ECF_TEF_TempoEsperaEntreVias, 3, "0"),
    S("Nota Fiscal", "TEF_UsarGuilhotinaEntreVias", &C::ECF_TEF_UsarGuilhotinaEntreVias, 4, "SIM"),
    Texto("Nota Fiscal", "NomeVersaoDLL", &C::ECF_NomeVersaoDLL, 100, ""),
    L("Operação", "MostraEstoque", &C::OPER_MostrarEstoque, "0", "1", "NAO", "NAO", false),
    Convertido("Operação", "MostrarEstoqueTempo", &C::OPER_MostrarEstoqueTempo, 3, "30"),
    L("Operação", "TodasCores", &C::OPER_MostrarTodasCores, "1", "1", "SIM", "SIM", true),
    Convertido("Operação", "F4Altura", &C::OPER_F4Altura, 14, "6450"),
    Convertido("Operação", "F4Largura", &C::OPER_F4Largura, 14, "8970"),
    Convertido("Operação", "F4LegendaAltura", &C::OPER_F4LegendaAltura, 14, "870"),
    Convertido("Operação", "F4QualCodigo", &C::OPER_F4QualCodigo, 3, "0"),
    L("Operação", "Modo", &C::OPER_OnLine, "0", "1", "SIM", "SIM", true),
    Passo([](C& c) { c.OPER_OnLineBACKUP = c.OPER_OnLine; }),
    S("Operação", "Misto", &C::OPER_Misto, 4, "NAO"),
    Passo(Servidor),
    L("Operação", "UsaVendedor", &C::OPER_PermiteVendedor, "1", "0", "NAO", "SIM", true),
    L("Operação", "IniciaVendedor", &C::OPER_IniciaComVendedor, "1", "0", "NAO", "SIM", true),
    L("Operação", "IniciaCliente", &C::OPER_IniciaComCliente, "1", "0", "NAO", "SIM", true),
    L("Operação", "Cadastro_Cliente_Rapido", &C::OPER_Cliente_Rapido, "1", "0", "NAO", "SIM", true),
    L("Operação", "CodigoComX", &C::OPER_CodigoComXouV, "1", "0", "NAO", "SIM", true),
    L("Operação", "PdvComoCaixa", &C::OPER_PermitePDO, "1", "0", "NAO", "SIM", true),
    S("Operação", "PermitePDO_Atacado ", &C::OPER_PermitePDO_Atacado, 4, "SIM"),
    S("Operação", "PermitePDO_Varejo ", &C::OPER_PermitePDO_Varejo, 4, "SIM"),
    S("Operação", "PermitePDO_VerificaEstoque", &C::OPER_PermitePDO_VerificaEstoque, 4, "NAO"),
    L("Operação", "DadosCliente", &C::OPER_SolicitaDadosCliente, "1", "0", "NAO", "SIM", true),
    S("Operação", "Aguarde", &C::EmAguarde, 4, "NAO"),
    S("Operação", "F4Aplicacao", &C::OPER_F4Aplicacao, 4, "SIM"),
    S("Operação", "TiraTeima", &C::OPER_TiraTeima, 4, "NAO"),
    S("Operação", "MostrarData", &C::OPER_MostrarData, 4, "NAO"),
    S("Operação", "ClientesConsultaRapida", &C::OPER_ClientesConsultaRapida, 4, "NAO"),
    S("Operação", "EstenderGridProdutos", &C::OPER_EstenderGridProdutos, 4, "NAO"),
    Convertido("Operação", "Resolucao", &C::OPER_Resolucao, 3, "-1"),
    S("Operação", "Atacado", &C::OPER_Atacado, 4, "NAO"),
    S("Operação", "F8Selecionar", &C::OPER_F8Selecionar, 4, "SIM"),
    Texto("Operação", "ModeloBloqueto", &C::OPER_ModeloBloqueto, 100, ""),
    S("Operação", "AgruparProdutos", &C::OPER_AgruparProdutosIguais, 4, "SIM"),
    Convertido("Operação", "PDO_StatusInicial", &C::OPER_PDO_StatusInicial, 3, "0"),
    S("Operação", "PgtoPendencia", &C::OPER_PgtoPendencia, 4, "NAO"),
    Convertido("Operação", "PgtoPendenciaCliente", &C::OPER_PgtoPendenciaCliente, 8, "-1"),
    Texto("Impressora Romaneio", "Nome", &C::ROMANEIO_Impressora, 100, ""),
    S("Impressora Romaneio", "QuestionaImpressao", &C::ROMANEIO_QuestionaImpressao, 4, "NAO"),
    S("Impressora Romaneio", "QuestionaImpressao_Padrao", &C::ROMANEIO_QuestionaImpressao_Padrao, 4, "NAO"),
    Convertido("Cheques", "Fabricante", &C::CHEQUE_Fabricante, 3, "0"),
    Convertido("Cheques", "Porta", &C::CHEQUE_Onde, 3, "0"),
    Convertido("Cheques", "Velocidade", &C::CHEQUE_Velocidade, 3, "0"),
    L("Cheques", "Cruza", &C::CHEQUE_Cruzado, "0", "0", "NAO", "NAO", false),
    L("Cheques", "Nominal", &C::CHEQUE_Nominal, "1", "0", "NAO", "NAO", false),
    Convertido("Cheques", "Data", &C::CHEQUE_Data, 3, "0"),
    L("Impressora PDO", "Senha", &C::PDO_SolicitaSenhaFuncionario, "0", "0", "NAO", "NAO", false),
    N("Impressora PDO", "MostraMargem", &C::PDO_MostraMargem, 4, "NAO"),
    L("Impressora PDO", "Imprimir", &C::PDO_BOBINA_QuestionaImpressao, "0", "0", "NAO", "NAO", false),
    N("Impressora PDO", "ImprimirPadrao", &C::PDO_BOBINA_QuestionaImpressaoPadrao, 4, "NAO"),
    N("Impressora PDO", "Orcamento1", &C::PDO_BOBINA_Orcamento_Impressora1, 4, "NAO"),
    N("Impressora PDO", "Orcamento2", &C::PDO_BOBINA_Orcamento_Impressora2, 4, "NAO"),
    N("Impressora PDO", "PreVenda1", &C::PDO_BOBINA_PreVenda_Impressora1, 4, "SIM"),
    N("Impressora PDO", "PreVenda2", &C::PDO_BOBINA_PreVenda_Impressora2, 4, "SIM"),
    N("Impressora PDO", "ImprimirWORD", &C::PDO_QuestionaImpressaoWORD, 4, "NAO"),
    N("Impressora PDO", "ImprimirWORDPadrao", &C::PDO_QuestionaImpressaoWORDPadrao, 4, "NAO"),
    N("Impressora PDO", "ImprimirHTML", &C::PDO_QuestionaImpressaoHTML, 4, "NAO"),
    N("Impressora PDO", "ImprimirHTMLPadrao", &C::PDO_QuestionaImpressaoHTMLPadrao, 4, "NAO"),
    S("Impressora PDO", "WORD", &C::PDO_WORD, 4, "NAO"),
    S("Impressora PDO", "HTML", &C::PDO_HTML, 4, "NAO"),
    N("Impressora PDO", "OrcamentoWORD", &C::PDO_Orcamento_WORD, 4, "NAO"),
    N("Impressora PDO", "OrcamentoHTML", &C::PDO_Orcamento_HTML, 4, "NAO"),
    N("Impressora PDO", "HTMLEmail", &C::PDO_HTML_Email, 4, "NAO"),
    Passo(EmailOutlookExpress),
    S("Preço", "TrabalhaPrecoCompra", &C::PRECO_TrabalhaPrecoCompra, 4, "NAO"),
    S("Preço", "TrabalhaPrecoReposicao", &C::PRECO_TrabalhaPrecoReposicao, 4, "NAO"),
    Convertido("Preço", "MargemLucro", &C::PRECO_MargemLucro, 7, "0"),
    S("Preço", "TrabalhaTabelaPreco", &C::PRECO_TrabalhaTabelaPreco, 4, "NAO"),
    Convertido("Preço", "TabelaPreco", &C::PRECO_TabelaPreco, 8, "-1"),
    Texto("Impressora PDO", "Fundo", &C::MENU_Desenho, 50, "Zarvo"),
    Convertido("Contas Bancárias", "ContaParaDinheiro", &C::CB_ContaParaDinheiro, 8, "-1"),
    Convertido("Contas Bancárias", "ContaParaCheque", &C::CB_ContaParaCheque, 8, "-1"),
    N("Contas Bancárias", "CompensarDinheiro", &C::CB_CompensarDinheiro, 4, "SIM"),
    N("Contas Bancárias", "CompensarChequeVista", &C::CB_CompensarChequeVista, 4, "SIM"),
    Convertido("TEF", "UltNota_0_IndexOperadora", &C::TEF_UltNota_0_IndexOperadora, 3, "0"),
    Convertido("TEF", "UltNota_0_ContadorIdentificacao", &C::TEF_UltNota_0_ContadorIdentificacao, 3, "0"),
    Texto("TEF", "UltNota_0_NomeDaRede", &C::TEF_UltNota_0_NomeDaRede, 50, ""),
    Texto("TEF", "UltNota_0_NSUTransacao", &C::TEF_UltNota_0_NSUTransacao, 50, ""),
    Convertido("TEF", "UltNota_0_ValorTotal", &C::TEF_UltNota_0_ValorTotal, 7, "0"),
    Texto("TEF", "UltNota_0_Finalizacao", &C::TEF_UltNota_0_Finalizacao, 50, ""),
    Texto("TEF", "UltNota_0_TipoArquivoTEF", &C::TEF_UltNota_0_TipoArquivoTEF, 10, ""),
    Convertido("TEF", "UltNota_0_QuantidadeLinhas", &C::TEF_UltNota_0_QuantidadeLinhas, 3, "0"),
    Convertido("TEF", "UltNota_0_TipoTransacao", &C::TEF_UltNota_0_TipoTransacao, 3, "0"),
    Convertido("TEF", "UltNota_1_IndexOperadora", &C::TEF_UltNota_1_IndexOperadora, 3, "0"),
    Convertido("TEF", "UltNota_1_ContadorIdentificacao", &C::TEF_UltNota_1_ContadorIdentificacao, 3, "0"),
    Texto("TEF", "UltNota_1_NomeDaRede", &C::TEF_UltNota_1_NomeDaRede, 50, ""),
    Texto("TEF", "UltNota_1_NSUTransacao", &C::TEF_UltNota_1_NSUTransacao, 50, ""),
    Convertido("TEF", "UltNota_1_ValorTotal", &C::TEF_UltNota_1_ValorTotal, 7, "0"),
    Texto("TEF", "UltNota_1_Finalizacao", &C::TEF_UltNota_1_Finalizacao, 50, ""),
    Texto("TEF", "UltNota_1_TipoArquivoTEF", &C::TEF_UltNota_1_TipoArquivoTEF, 10, ""),
    Convertido("TEF", "UltNota_1_QuantidadeLinhas", &C::TEF_UltNota_1_QuantidadeLinhas, 3, "0"),
    Convertido("TEF", "UltNota_1_TipoTransacao", &C::TEF_UltNota_1_TipoTransacao, 3, "0"),
  };
  // Callers get a reference to the single shared table, never a copy.
  return tabela;
}

// A visitor applied to a row's destino. It holds a reference to the text read, and that text lives
// until the std::visit expression in Carregar ends.
struct Converter {
  C& c;
  const std::string& texto;
  // Reached by no row that Carregar sends here, because Passo rows return before the visit.
  void operator()(std::monostate) const {}
  void operator()(std::string C::*p) const { c.*p = texto; }
  // The text goes through plataforma::Variant and CInt. If that conversion fails, the failure
  // leaves through PularSeFalhar in CarregarChaves, and the property keeps its earlier value.
  void operator()(int16_t C::*p) const { c.*p = plataforma::CInt(plataforma::Variant(texto)); }
  // Used for 32-bit members such as F4Altura, read with sizes up to 14.
  void operator()(int32_t C::*p) const { c.*p = plataforma::CLng(plataforma::Variant(texto)); }
  // Used for values such as MargemLucro and UltNota_*_ValorTotal.
  void operator()(double C::*p) const { c.*p = plataforma::CDbl(plataforma::Variant(texto)); }
  // Turns texts such as the defaults "12:00" and "23:59" into the date value.
  void operator()(plataforma::Data C::*p) const { c.*p = plataforma::CDate(plataforma::Variant(texto)); }
  // A bool destination needs a SIM/NAO rule, so a conversion row leaves it unchanged.
  void operator()(bool C::*) const {}
};

// Applies one row to c. Any failure inside propagates to the PularSeFalhar around it in
// CarregarChaves.
void Carregar(C& c, const Linha& linha) {
  switch (linha.regra) {
    case Regra::Passo:
      // The step reads and writes the properties itself.
      linha.passo(c);
      return;
    case Regra::Conversao:
      // A single reading; the destination type picks the conversion.
      std::visit(Converter{c, Ler(c, linha.secao, linha.chave, linha.padrao, linha.tamanho)},
                 linha.destino);
      return;
    case Regra::N:
      // True for any text other than the exact "NAO", including an empty value set in the file.
      c.*std::get<bool C::*>(linha.destino) =
          Ler(c, linha.secao, linha.chave, linha.padrao, linha.tamanho) != "NAO";
      return;
    case Regra::S:
      c.*std::get<bool C::*>(linha.destino) =
          Ler(c, linha.secao, linha.chave, linha.padrao, linha.tamanho) == "SIM";
      return;
    case Regra::L: {
      // Both readings always happen: the older numeric form and the SIM/NAO form.
      const bool primeira = Ler(c, linha.secao, linha.chave, linha.padrao, linha.tamanho) == linha.l.c1;
      // The second reading ignores linha.tamanho and always uses size 4, so a full "SIM" or "NAO"
      // can be seen.
      const bool segunda = Ler(c, linha.secao, linha.chave, linha.l.d2, 4) == linha.l.c2;
      c.*std::get<bool C::*>(linha.destino) =
          (primeira || segunda) ? linha.l.coincide : !linha.l.coincide;
      return;
    }
  }
}

}  // namespace

// Runs every row of the table in table order against this object.
void configINI::CarregarChaves() {
  // Each row has its own PularSeFalhar, so one failing row leaves only its own properties at their
  // earlier values and the rows after it still load.
  for (const Linha& linha : Tabela()) plataforma::PularSeFalhar([&] { Carregar(*this, linha); });
}

}  // namespace ModuloIntegrado
