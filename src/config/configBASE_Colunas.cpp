// The columns of the settings row that creation reads, in their order: one row per
// column with its property and the value that stands for a null. A column without such
// a value converts as it is, so a null there fails and the property keeps its initial
// value. Rows that do more than convert one column are steps of their own.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/GlobaisModulo.h"
#include "config/VariantesLoja.h"
#include "config/configBASE.h"
#include "config/configBASE_Interno.h"
#include "db/motor/recordset/Recordset.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace ModuloIntegrado {
namespace {

using C = configBASE;
using config_base::LinhaConfig;
using plataforma::Moeda;
using plataforma::Variant;

using Destino = PropriedadeBASE;
using Passo = void (*)(C&, motor::Recordset*);

// A row of the table is either a column to read (name, destination property and optional null
// value) or a step (passo set, name and destination left empty); Ler tests passo first, so a step
// row's other fields are never looked at.
struct Coluna {
  std::string_view nome;
  Destino destino;
  // When set, a null in the column is replaced by this value before conversion; when empty, the
  // null itself reaches the converter.
  std::optional<Variant> seNulo;
  Passo passo = nullptr;
};

// The destination type comes from the member pointer, and the brace-initialisation of destino
// compiles only when that pointer type is one of the alternatives of PropriedadeBASE.
template <typename T>
Coluna Col(std::string_view nome, T C::*p, Variant seNulo) {
  return {nome, p, std::move(seNulo)};
}
template <typename T>
Coluna SemTesteDeNulo(std::string_view nome, T C::*p) {
  return {nome, p, std::nullopt};
}
// The destino left default holds a null pointer of the variant's first alternative; it is never
// visited, because Ler returns as soon as it runs the step.
Coluna Etapa(Passo passo) { return {{}, {}, std::nullopt, passo}; }

Variant Valor(motor::Recordset* rs, std::string_view coluna) {
  return LinhaConfig(rs).Fields(coluna).Value();
}

// The property comes from the store's variant, not from any column, so the recordset goes unused.
void TrocoEmValePrazo(C& c, motor::Recordset*) {
  c.TrocoEmValPgtoPrz = LojaNaVariante(Variante::TrocoValePrazo);
}

// The label always has a text: a blank one counts as missing.
void DescricaoAplicacao(C& c, motor::Recordset* rs) {
  // The default is assigned before anything is read, so a null column, a blank text or a failing
  // conversion each leave "Aplicação" in place.
  c.DescricaoAplicacao = "Aplicação";
  const Variant v = Valor(rs, "DescricaoAplicacao");
  if (v.IsNull()) return;
  std::string texto = plataforma::CStr(v);
  // Only the trimmed text is tested for emptiness; a non-blank label is kept as it was read.
  if (!plataforma::Trim(texto).empty()) c.DescricaoAplicacao = std::move(texto);
}

// A database whose unit was never set takes the store's branch number (1 when that is
// no unit from 1 to 99), and keeps it from then on in its own row.
void UnidadeDaLoja(C& c, motor::Recordset* rs) {
  // The MINHA_UN row comes just before this step in the table, so MinhaUN already holds the
  // column's value, with 0 for a null; a nonzero unit is kept as it is, even one outside 1 to 99.
  if (c.MinhaUN != 0) return;
  c.MinhaUN = DadosEmpresa().Filial;
  // For example, branch 7 gives unit 7, while branch 0 or 150 gives 1.
  if (c.MinhaUN < 1 || c.MinhaUN > 99) c.MinhaUN = 1;
  // If the write throws, the property still holds the derived unit for this run but the row keeps
  // its 0, so the next creation derives the unit again.
  motor::Recordset& linha = LinhaConfig(rs);
  linha.Edit();
  linha.Fields("MINHA_UN").Value(Variant(c.MinhaUN));
  linha.Update();
}

// The result is -1 when UNPadraoTodas is set, otherwise the unit settled by the two rows above,
// e.g. 7. UNPadraoTodas is read as it stands when this step runs.
void UnidadePadrao(C& c, motor::Recordset*) { c.MinhaUNPadrao = c.UNPadraoTodas ? -1 : c.MinhaUN; }

// The static table is built once, on the first call; zero and vazio are copied into its rows. The
// order of the rows matters: MINHA_UN must precede UnidadeDaLoja, which must precede
// UnidadePadrao.
const std::vector<Coluna>& Tabela() {
  const Variant zero(0);
  const Variant vazio("");
  static const std::vector<Coluna> tabela{
      SemTesteDeNulo("MargemLucro", &C::MargemLucroPadrao),
      Col("UF", &C::UFLocal, "RS"),
      Col("Tamanho_codigo", &C::TamanhoCodigo, 4),
      Col("Desconto", &C::DescontoGeral, zero),
      Col("UltimoCodPro", &C::UltimoCodigoProduto, zero),
      Col("TaxaJuros", &C::TaxaJuros, zero),
      Col("Imposto", &C::ImpostoGeral, zero),
      Col("DigitosInicio", &C::DigitoInicial, 2),
      Col("DigitosCodigo", &C::DigitosCodigo, zero),
      Col("DigitosPreco", &C::DigitosPreco, zero),
      Col("Percent1", &C::ListaPercent1, zero),
      Col("Percent2", &C::ListaPercent2, zero),
      Col("Percent3", &C::ListaPercent3, zero),
      SemTesteDeNulo("TabPreco1", &C::ListaTabela1),
      SemTesteDeNulo("TabPreco2", &C::ListaTabela2),
      SemTesteDeNulo("TabPreco3", &C::ListaTabela3),
      SemTesteDeNulo("TabPreWeb", &C::ListaTabelaInternet),
      Etapa(TrocoEmValePrazo),
      Col("ICM_Frete", &C::AliquotaFrete, zero),
      Col("Men_nota1", &C::MensagemNota1, vazio),
      Col("Men_nota2", &C::MensagemNota2, vazio),
      Col("Men_nota3", &C::MensagemNota3, vazio),
      Col("LeiRetencao", &C::LeiRetencao, vazio),
      Col("Versao", &C::Versao, "7.00"),
      Col("Dias_Folga", &C::DiasFolga, zero),
      Col("DiasJuros", &C::DiasCobrarJuros, zero),
      Col("Vencendo", &C::Vencendo, zero),
      Col("Vencidos", &C::Vencidos, zero),
      Col("LimiteCaixaPDV", &C::LimiteCaixaPDV, zero),
      Col("Limite_Credito", &C::ValorPadrao_LimiteCreditoCli, zero),
      Col("Situacao_Tributaria_ICM_Saida_NE", &C::SituacaoPadraoICMsaidaNE, zero),
      Col("Situacao_Tributaria_ICM_Saida_FE", &C::SituacaoPadraoICMsaidaFE, zero),
      Col("Situacao_Tributaria_ICM_Entrada", &C::SituacaoPadraoICMentrada, zero),
      Col("Base_ICM_Saida_NE", &C::BasePadraoICMsaidaNE, zero),
      Col("Base_ICM_Saida_FE", &C::BasePadraoICMsaidaFE, zero),
      Col("Aliquota_ICM_Saida_NE", &C::AliquotaPadraoICMsaidaNE, zero),
      Col("Modelo_Determinacao_ICM", &C::ModeloDeterminacaoICM, zero),
      Col("Modelo_Determinacao_ICM_ST", &C::ModeloDeterminacaoICMst, zero),
      Col("Margem_Valor_Agregado", &C::MargemPadraoValorAgregado, zero),
      Col("NCM", &C::NCM, vazio),
      Col("Situacao_Tributaria_IPI", &C::SituacaoPadraoIPISaida, zero),
      Col("Calculo_IPI", &C::CalculoPadraoIPISaida, zero),
      Col("Base_IPI", &C::BasePadraoIPISaida, zero),
      Col("Aliquota_IPI_Saida", &C::AliquotaPadraoIPISaida, zero),
      Col("Valor_IPI", &C::ValorPadraoIPISaida, zero),
      Col("Situacao_Tributaria_PIS", &C::SituacaoPadraoPISSaida, zero),
      Col("Calculo_PIS", &C::CalculoPadraoPISSaida, zero),
      Col("Base_PIS", &C::BasePadraoPISSaida, zero),
      Col("Aliquota_PIS", &C::AliquotaPadraoPISSaida, zero),
      Col("Valor_PIS", &C::ValorPadraoPISSaida, zero),
      Col("Situacao_Tributaria_PIS_Entrada", &C::SituacaoPadraoPISEntrada, zero),
      Col("Calculo_PIS_Entrada", &C::CalculoPadraoPISEntrada, zero),
      Col("Base_PIS_Entrada", &C::BasePadraoPISEntrada, zero),
      Col("Aliquota_PIS_Entrada", &C::AliquotaPadraoPISEntrada, zero),
      Col("Valor_PIS_Entrada", &C::ValorPadraoPISEntrada, zero),
      Col("Situacao_Tributaria_Cofins", &C::SituacaoPadraoCOFINSSaida, zero),
      Col("Calculo_Cofins", &C::CalculoPadraoCOFINSSaida, zero),
      Col("Base_Cofins", &C::BasePadraoCOFINSSaida, zero),
      Col("Aliquota_Cofins", &C::AliquotaPadraoCOFINSSaida, zero),
      Col("Valor_COFINS", &C::ValorPadraoCOFINSSaida, zero),
      Col("Situacao_Tributaria_Cofins_Entrada", &C::SituacaoPadraoCOFINSEntrada, zero),
      Col("Calculo_Cofins_Entrada", &C::CalculoPadraoCOFINSEntrada, zero),
      Col("Base_Cofins_Entrada", &C::BasePadraoCOFINSEntrada, zero),
      Col("Aliquota_Cofins_Entrada", &C::AliquotaPadraoCOFINSEntrada, zero),
      Col("Valor_Cofins_Entrada", &C::ValorPadraoCOFINSEntrada, zero),
      Col("Codigo_Natureza_Receita_PIS_Cofins", &C::Produtos_CodigoNaturezaPISCOFINS, zero),
      Col("Grupo_Natureza_Receita_PIS_Cofins", &C::Produtos_GrupoNaturezaPISCOFINS, zero),
      Col("Lista_Servico", &C::ListaPadraoISS, zero),
      Col("Base_ISS", &C::BasePadraoISS, zero),
      Col("Aliquota_ISS", &C::AliquotaPadraoISS, zero),
      Col("CSOSN_Ent_Simples", &C::PadraoPro_CSOSN_Simples_Entrada, 102),
      Col("CSOSN_Simples_NE", &C::PadraoPro_CSOSN_Simples_NE, 102),
      Col("CSOSN_Geral_NE", &C::PadraoPro_CSOSN_Geral_NE, 101),
      Col("CSOSN_Simples_FE", &C::PadraoPro_CSOSN_Simples_FE, 102),
      Col("CSOSN_Geral_FE", &C::PadraoPro_CSOSN_Geral_FE, 101),
      Col("Multa", &C::Multa, zero),
      Etapa(DescricaoAplicacao),
      Col("MINHA_UN", &C::MinhaUN, zero),
      Etapa(UnidadeDaLoja),
      Etapa(UnidadePadrao),
      Col("Coletor_Arquivo", &C::COLETOR_NomeArquivo, "Produto"),
      Col("Coletor_Codigo", &C::COLETOR_CaracteresCodigo, 16),
      Col("Coletor_Quantidade", &C::COLETOR_CaracteresQtd, 4),
      SemTesteDeNulo("BACKUP_Avisar", &C::BACKUP_Avisar),
      Col("BACKUP_QuandoFoiUltimo", &C::BACKUP_QuandoFoiUltimo, vazio),
      Col("BACKUP_Onde", &C::BACKUP_Onde, vazio),
      SemTesteDeNulo("ARREDONDAMENTO", &C::ArredondamentoCrediarioChequePre),
      Col("SerieNFE", &C::SerieNFE, vazio),
      Col("Aliquota_ICM_Simples", &C::Aliquota_ICM_Simples, zero),
      Col("TAMANHO_Maximo", &C::TAMANHO_Maximo, zero),
      Col("TAMANHO_Email", &C::TAMANHO_Email, vazio),
      Col("TAMANHO_DataAviso", &C::TAMANHO_DataAviso, zero),
  };
  return tabela;
}

// Whole numbers round halves to the even neighbour, as CInt and CLng do.
struct Converter {
  // std::visit picks the conversion from the member pointer's type; every alternative of
  // PropriedadeBASE needs an overload here, or the visit does not compile.
  C& c;
  const Variant& v;
  void operator()(std::string C::*p) const { c.*p = plataforma::CStr(v); }
  void operator()(Moeda C::*p) const { c.*p = plataforma::CCur(v); }
  // With the even-neighbour rounding, 2.5 becomes 2 and 3.5 becomes 4.
  void operator()(int32_t C::*p) const { c.*p = plataforma::CLng(v); }
  void operator()(int16_t C::*p) const { c.*p = plataforma::CInt(v); }
  void operator()(bool C::*p) const { c.*p = plataforma::CBool(v); }
};

// A step row runs its function. A column row reads its value, replaces it with seNulo only when
// seNulo is set and the value is null, then converts it into the property.
void Ler(C& c, motor::Recordset* rs, const Coluna& coluna) {
  if (coluna.passo != nullptr) {
    coluna.passo(c, rs);
    return;
  }
  const Variant valor = Valor(rs, coluna.nome);
  // The reference binds either to the table's stored value or to the local valor; both outlive the
  // visit, so no copy is made.
  const Variant& efetivo = coluna.seNulo && valor.IsNull() ? *coluna.seNulo : valor;
  std::visit(Converter{c, efetivo}, coluna.destino);
}

}  // namespace

// The column rows in table order, with steps left out, except that the label's step is listed
// under its own column at its place in the order.
std::vector<config_base::ColunaLida> config_base::ColunasLidas() {
  std::vector<ColunaLida> r;
  for (const Coluna& coluna : Tabela()) {
    if (coluna.passo == nullptr) r.push_back({coluna.nome, coluna.destino});
    // The label's step reads its column into its property alone.
    if (coluna.passo == DescricaoAplicacao) r.push_back({"DescricaoAplicacao", &C::DescricaoAplicacao});
  }
  return r;
}

// Each row runs under its own PularSeFalhar: a failing row, such as a null in a column without a
// null value, leaves only its property unchanged, and the later rows are still read.
void configBASE::LerColunas() {
  for (const Coluna& coluna : Tabela())
    plataforma::PularSeFalhar([&] { Ler(*this, rsConfig_.get(), coluna); });
}

}  // namespace ModuloIntegrado
