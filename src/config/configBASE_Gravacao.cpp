// The writers of configBASE: the settings row of TABELA_CONFIG, whole or a few columns,
// and the feature switches through Func_Habilitacao.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/Func_Habilitacao.h"
#include "config/configBASE.h"
#include "config/configBASE_Gravacao.h"
#include "config/configBASE_Interno.h"
#include "db/motor/recordset/Recordset.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace ModuloIntegrado {
namespace {

using C = configBASE;
using plataforma::Moeda;
using plataforma::Variant;

// Each property goes in with its own type: Integer as a 16-bit integer, Long as a
// 32-bit one, Currency as currency, String as text.
Variant ValorDaColuna(const C& c, int16_t C::*p) { return Variant::Inteiro(c.*p); }
// The cast to long selects the Variant constructor, so the value goes in as a Long.
Variant ValorDaColuna(const C& c, int32_t C::*p) { return Variant(static_cast<long>(c.*p)); }
Variant ValorDaColuna(const C& c, Moeda C::*p) { return Variant(c.*p); }
Variant ValorDaColuna(const C& c, std::string C::*p) { return Variant(c.*p); }

// Overload resolution on T picks ValorDaColuna; there is no bool overload, which is why
// GravacaoBackup writes BACKUP_Avisar with a Variant directly.
template <typename T>
void Atribuir(motor::Recordset& rs, std::string_view coluna, const C& c, T C::*p) {
  rs.Fields(coluna).Value(ValorDaColuna(c, p));
}

// A tax is computed either by a rate ("P", percentage) or by a fixed value; the column
// of the other way holds 0, so that no stale number is left to mislead.
void TaxaOuValor(motor::Recordset& rs, const C& c, std::string C::*modo, std::string_view colunaTaxa,
                 Moeda C::*taxa, std::string_view colunaValor, Moeda C::*valor) {
  // The match is exact, with no trim or case folding. With mode "P", rate 12 and value 3, the row
  // gets rate 12 and value 0; with "p" or "", it gets rate 0 and value 3. The properties in memory
  // are left as they are.
  const bool porTaxa = c.*modo == "P";
  rs.Fields(colunaTaxa).Value(Variant(porTaxa ? c.*taxa : Moeda()));
  rs.Fields(colunaValor).Value(Variant(porTaxa ? Moeda() : c.*valor));
}

// This writes every column that creation reads except the three BACKUP_ ones, which only
// GravacaoBackup writes.
void ColunasGerais(C& c, motor::Recordset& rs) {
  Atribuir(rs, "Situacao_Tributaria_ICM_Saida_NE", c, &C::SituacaoPadraoICMsaidaNE);
  Atribuir(rs, "Situacao_Tributaria_ICM_Saida_FE", c, &C::SituacaoPadraoICMsaidaFE);
  Atribuir(rs, "Situacao_Tributaria_ICM_Entrada", c, &C::SituacaoPadraoICMentrada);
  Atribuir(rs, "Aliquota_ICM_Saida_NE", c, &C::AliquotaPadraoICMsaidaNE);
  Atribuir(rs, "Base_ICM_Saida_FE", c, &C::BasePadraoICMsaidaFE);
  Atribuir(rs, "Base_ICM_Saida_NE", c, &C::BasePadraoICMsaidaNE);
  Atribuir(rs, "Modelo_Determinacao_ICM", c, &C::ModeloDeterminacaoICM);
  Atribuir(rs, "Modelo_Determinacao_ICM_ST", c, &C::ModeloDeterminacaoICMst);
  Atribuir(rs, "Margem_Valor_Agregado", c, &C::MargemPadraoValorAgregado);
  Atribuir(rs, "NCM", c, &C::NCM);
  Atribuir(rs, "Situacao_Tributaria_IPI", c, &C::SituacaoPadraoIPISaida);
  Atribuir(rs, "Calculo_IPI", c, &C::CalculoPadraoIPISaida);
  Atribuir(rs, "Base_IPI", c, &C::BasePadraoIPISaida);
  TaxaOuValor(rs, c, &C::CalculoPadraoIPISaida, "Aliquota_IPI_Saida", &C::AliquotaPadraoIPISaida, "Valor_IPI",
              &C::ValorPadraoIPISaida);
  Atribuir(rs, "Situacao_Tributaria_PIS", c, &C::SituacaoPadraoPISSaida);
  Atribuir(rs, "Situacao_Tributaria_PIS_Entrada", c, &C::SituacaoPadraoPISEntrada);
  Atribuir(rs, "Calculo_PIS", c, &C::CalculoPadraoPISSaida);
  Atribuir(rs, "Calculo_PIS_Entrada", c, &C::CalculoPadraoPISEntrada);
  Atribuir(rs, "Base_PIS", c, &C::BasePadraoPISSaida);
  Atribuir(rs, "Base_PIS_Entrada", c, &C::BasePadraoPISEntrada);
  TaxaOuValor(rs, c, &C::CalculoPadraoPISSaida, "Aliquota_PIS", &C::AliquotaPadraoPISSaida, "Valor_PIS",
              &C::ValorPadraoPISSaida);
  TaxaOuValor(rs, c, &C::CalculoPadraoPISEntrada, "Aliquota_PIS_Entrada", &C::AliquotaPadraoPISEntrada,
              "Valor_PIS_Entrada", &C::ValorPadraoPISEntrada);
  Atribuir(rs, "Situacao_Tributaria_Cofins", c, &C::SituacaoPadraoCOFINSSaida);
  Atribuir(rs, "Situacao_Tributaria_Cofins_Entrada", c, &C::SituacaoPadraoCOFINSEntrada);
  Atribuir(rs, "Calculo_Cofins", c, &C::CalculoPadraoCOFINSSaida);
  Atribuir(rs, "Calculo_Cofins_Entrada", c, &C::CalculoPadraoCOFINSEntrada);
  Atribuir(rs, "Base_Cofins", c, &C::BasePadraoCOFINSSaida);
  Atribuir(rs, "Base_Cofins_Entrada", c, &C::BasePadraoCOFINSEntrada);
  TaxaOuValor(rs, c, &C::CalculoPadraoCOFINSSaida, "Aliquota_Cofins", &C::AliquotaPadraoCOFINSSaida,
              "Valor_COFINS", &C::ValorPadraoCOFINSSaida);
  TaxaOuValor(rs, c, &C::CalculoPadraoCOFINSEntrada, "Aliquota_Cofins_Entrada", &C::AliquotaPadraoCOFINSEntrada,
              "Valor_Cofins_Entrada", &C::ValorPadraoCOFINSEntrada);
  Atribuir(rs, "Codigo_Natureza_Receita_PIS_Cofins", c, &C::Produtos_CodigoNaturezaPISCOFINS);
  Atribuir(rs, "Grupo_Natureza_Receita_PIS_Cofins", c, &C::Produtos_GrupoNaturezaPISCOFINS);
  Atribuir(rs, "Lista_Servico", c, &C::ListaPadraoISS);
  Atribuir(rs, "Base_ISS", c, &C::BasePadraoISS);
  Atribuir(rs, "Aliquota_ISS", c, &C::AliquotaPadraoISS);
  Atribuir(rs, "CSOSN_Ent_Simples", c, &C::PadraoPro_CSOSN_Simples_Entrada);
  Atribuir(rs, "CSOSN_Simples_NE", c, &C::PadraoPro_CSOSN_Simples_NE);
  Atribuir(rs, "CSOSN_Geral_NE", c, &C::PadraoPro_CSOSN_Geral_NE);
  Atribuir(rs, "CSOSN_Simples_FE", c, &C::PadraoPro_CSOSN_Simples_FE);
  Atribuir(rs, "CSOSN_Geral_FE", c, &C::PadraoPro_CSOSN_Geral_FE);
  Atribuir(rs, "MargemLucro", c, &C::MargemLucroPadrao);
  Atribuir(rs, "UF", c, &C::UFLocal);
  Atribuir(rs, "Tamanho_codigo", c, &C::TamanhoCodigo);
  Atribuir(rs, "Desconto", c, &C::DescontoGeral);
  Atribuir(rs, "UltimoCodPro", c, &C::UltimoCodigoProduto);
  Atribuir(rs, "TaxaJuros", c, &C::TaxaJuros);
  Atribuir(rs, "Imposto", c, &C::ImpostoGeral);
  Atribuir(rs, "DigitosInicio", c, &C::DigitoInicial);
  Atribuir(rs, "DigitosCodigo", c, &C::DigitosCodigo);
  Atribuir(rs, "DigitosPreco", c, &C::DigitosPreco);
  Atribuir(rs, "Percent1", c, &C::ListaPercent1);
  Atribuir(rs, "Percent2", c, &C::ListaPercent2);
  Atribuir(rs, "Percent3", c, &C::ListaPercent3);
  Atribuir(rs, "TabPreco1", c, &C::ListaTabela1);
  Atribuir(rs, "TabPreco2", c, &C::ListaTabela2);
  Atribuir(rs, "TabPreco3", c, &C::ListaTabela3);
  Atribuir(rs, "TabPreWeb", c, &C::ListaTabelaInternet);
  Atribuir(rs, "ICM_Frete", c, &C::AliquotaFrete);
  Atribuir(rs, "Men_nota1", c, &C::MensagemNota1);
  Atribuir(rs, "Men_nota2", c, &C::MensagemNota2);
  Atribuir(rs, "Men_nota3", c, &C::MensagemNota3);
  Atribuir(rs, "LeiRetencao", c, &C::LeiRetencao);
  Atribuir(rs, "Versao", c, &C::Versao);
  Atribuir(rs, "MINHA_UN", c, &C::MinhaUN);
  Atribuir(rs, "Dias_Folga", c, &C::DiasFolga);
  Atribuir(rs, "DiasJuros", c, &C::DiasCobrarJuros);
  Atribuir(rs, "Vencendo", c, &C::Vencendo);
  Atribuir(rs, "Vencidos", c, &C::Vencidos);
  // The label always has a text, as creation reads it: a blank one is stored as the
  // default, any other untrimmed.
  rs.Fields("DescricaoAplicacao")
      .Value(Variant(plataforma::Trim(c.DescricaoAplicacao).empty() ? std::string("Aplicação") : c.DescricaoAplicacao));
  Atribuir(rs, "LimiteCaixaPDV", c, &C::LimiteCaixaPDV);
  Atribuir(rs, "Limite_Credito", c, &C::ValorPadrao_LimiteCreditoCli);
  Atribuir(rs, "Multa", c, &C::Multa);
  Atribuir(rs, "Coletor_Arquivo", c, &C::COLETOR_NomeArquivo);
  Atribuir(rs, "Coletor_Codigo", c, &C::COLETOR_CaracteresCodigo);
  Atribuir(rs, "Coletor_Quantidade", c, &C::COLETOR_CaracteresQtd);
  Atribuir(rs, "ARREDONDAMENTO", c, &C::ArredondamentoCrediarioChequePre);
  // The invoice series has three characters at most.
  rs.Fields("SerieNFE").Value(Variant(plataforma::Left(plataforma::Trim(c.SerieNFE), 3)));
  Atribuir(rs, "Aliquota_ICM_Simples", c, &C::Aliquota_ICM_Simples);
  Atribuir(rs, "TAMANHO_Maximo", c, &C::TAMANHO_Maximo);
  Atribuir(rs, "TAMANHO_Email", c, &C::TAMANHO_Email);
  Atribuir(rs, "TAMANHO_DataAviso", c, &C::TAMANHO_DataAviso);
}

}  // namespace

// Adds a row when the table is empty and edits the first row otherwise, writes the general
// columns, then closes and drops the recordset before writing every switch. A throw at any step
// passes to the caller and leaves the later steps undone, including the switches.
void configBASE::GravacaoGeral() {
  Sub_Abrir_Config();
  motor::Recordset& linha = config_base::LinhaConfig(rsConfig_.get());
  if (linha.Eof())
    linha.AddNew();
  else
    linha.Edit();
  ColunasGerais(*this, linha);
  linha.Update();
  linha.Close();
  rsConfig_.reset();
  // The switches go only after the row has been saved and closed, so a failing row write leaves
  // them unwritten.
  GravarHabilitacoes();
}

// The value is stored in memory first, then written store-wide (employee 0) with the update flag
// set.
void configBASE::Sub_Grava_Contingencia(bool Temp_Contingencia_FS_DA) {
  Contingencia_FS_DA = Temp_Contingencia_FS_DA;
  Func_Habilitacao(9131, 0, true, Contingencia_FS_DA);
}

// The row must exist: an empty table makes the edit fail, and no row is added.
void configBASE::EditarPrimeiraLinha(void (*atribuir)(configBASE&, motor::Recordset&)) {
  Sub_Abrir_Config();
  motor::Recordset& linha = config_base::LinhaConfig(rsConfig_.get());
  linha.Edit();
  // The callback sets only its own columns; the other columns of the row keep their stored values.
  atribuir(*this, linha);
  linha.Update();
  linha.Close();
  rsConfig_.reset();
}

// BACKUP_Avisar is a Boolean with no ValorDaColuna overload, so it is wrapped by hand.
void configBASE::GravacaoBackup() {
  EditarPrimeiraLinha([](C& c, motor::Recordset& rs) {
    rs.Fields("BACKUP_Avisar").Value(Variant(c.BACKUP_Avisar));
    Atribuir(rs, "BACKUP_QuandoFoiUltimo", c, &C::BACKUP_QuandoFoiUltimo);
    Atribuir(rs, "BACKUP_Onde", c, &C::BACKUP_Onde);
  });
}

void configBASE::GravacaoUltimoCodigoProduto() {
  EditarPrimeiraLinha([](C& c, motor::Recordset& rs) { Atribuir(rs, "UltimoCodPro", c, &C::UltimoCodigoProduto); });
}

void configBASE::SalvarTamanhoDataAviso() {
  EditarPrimeiraLinha([](C& c, motor::Recordset& rs) { Atribuir(rs, "TAMANHO_DataAviso", c, &C::TAMANHO_DataAviso); });
}

// Built once, on the first call. Columns keep codigo 0 and an empty propriedade; a switch is named
// by its code in decimal, e.g. 9131 becomes "9131". GravarConfiguracao relies on codigo 0 to tell
// columns from switches.
const std::vector<ConfiguracaoBASE>& ConfiguracoesBASE() {
  static const std::vector<ConfiguracaoBASE> todas = [] {
    std::vector<ConfiguracaoBASE> r;
    for (const auto& coluna : config_base::ColunasLidas())
      r.push_back({"TABELA_CONFIG", std::string(coluna.nome), {}, coluna.destino});
    for (const auto& h : config_base::HabilitacoesLidas())
      r.push_back({"Tabela_Habilita", std::to_string(h.codigo), h.nome, h.propriedade, h.codigo});
    return r;
  }();
  return todas;
}

namespace {

// Booleans give exactly "SIM" or "NAO", which are the only texts AtribuirTexto accepts, so a value
// shown here can always be set back.
struct TextoDe {
  const C& c;
  std::string operator()(std::string C::*p) const { return c.*p; }
  std::string operator()(Moeda C::*p) const { return plataforma::TextoDeMoeda(c.*p); }
  std::string operator()(int32_t C::*p) const { return std::to_string(c.*p); }
  std::string operator()(int16_t C::*p) const { return std::to_string(c.*p); }
  std::string operator()(bool C::*p) const { return c.*p ? "SIM" : "NAO"; }
};

// Each conversion runs before the assignment, so a conversion that throws leaves the property
// unchanged.
struct AtribuirTexto {
  C& c;
  const std::string& texto;
  void operator()(std::string C::*p) const { c.*p = texto; }
  void operator()(Moeda C::*p) const { c.*p = plataforma::CCur(Variant(texto)); }
  void operator()(int32_t C::*p) const { c.*p = plataforma::CLng(Variant(texto)); }
  void operator()(int16_t C::*p) const { c.*p = plataforma::CInt(Variant(texto)); }
  void operator()(bool C::*p) const {
    // The match is case-sensitive: "sim" or "S" raise the error before any assignment.
    if (texto != "SIM" && texto != "NAO") plataforma::Lancar(plataforma::erro::TiposIncompativeis);
    c.*p = texto == "SIM";
  }
};

}  // namespace

std::string TextoDaConfiguracao(const configBASE& c, const ConfiguracaoBASE& k) {
  return std::visit(TextoDe{c}, k.destino);
}

void DefinirPeloTexto(configBASE& c, const ConfiguracaoBASE& k, const std::string& texto) {
  std::visit(AtribuirTexto{c, texto}, k.destino);
}

// 9131 is tested before the other switches because it has its own writer. std::get assumes that a
// switch row holds a bool member, as the switch table's properties are.
void GravarConfiguracao(configBASE& c, const ConfiguracaoBASE& k) {
  if (k.codigo == 9131) {
    c.Sub_Grava_Contingencia(c.Contingencia_FS_DA);
  } else if (k.codigo != 0) {
    Func_Habilitacao(k.codigo, 0, true, c.*std::get<bool C::*>(k.destino));
  } else if (k.nome.starts_with("BACKUP_")) {
    c.GravacaoBackup();
  } else if (k.nome == "UltimoCodPro") {
    c.GravacaoUltimoCodigoProduto();
  } else if (k.nome == "TAMANHO_DataAviso") {
    c.SalvarTamanhoDataAviso();
  } else {
    // Any other column saves the whole row and every switch, even when only one value changed.
    c.GravacaoGeral();
  }
}

}  // namespace ModuloIntegrado
