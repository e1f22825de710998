#include "config/configBASE.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/GlobaisModulo.h"
#include "config/Senhas.h"
#include "config/VariantesLoja.h"
#include "config/configBASE_Interno.h"
#include "db/Camada_BaseDados.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace ModuloIntegrado {
namespace {

using config_base::LinhaConfig;
using plataforma::PularSeFalhar;
using plataforma::Variant;

Camada_BaseDados& Camada() { return plataforma::Globais::Obter<Camada_BaseDados>(); }

// A Jet text literal: apostrophes doubled, so that a configured password cannot end
// the statement early.
std::string LiteralJet(std::string_view texto) {
  std::string r = "'";
  for (char c : texto) {
    r.push_back(c);
    if (c == '\'') r.push_back('\'');
  }
  r.push_back('\'');
  return r;
}

// The values of a new settings row, in the order they are written. Numbers go in as
// 16-bit integers, as the suite has always written them.
std::vector<std::pair<std::string_view, Variant>> ValoresPrimeiraLinha() {
  const auto n = [](int16_t v) { return Variant::Inteiro(v); };
  return {
      {"Situacao_Tributaria_ICM_Saida_NE", Variant("00")},
      {"Aliquota_ICM_Saida_NE", n(17)},
      {"Base_ICM_Saida_NE", n(100)},
      {"MargemLucro", n(60)},
      {"UF", Variant("RS")},
      {"Tamanho_codigo", n(4)},
      {"Desconto", n(0)},
      {"UltimoCodPro", n(0)},
      {"TaxaJuros", n(0)},
      {"Imposto", n(0)},
      {"DigitosInicio", n(2)},
      {"DigitosCodigo", n(4)},
      {"DigitosPreco", n(7)},
      {"Percent1", n(0)},
      {"Percent2", n(0)},
      {"Percent3", n(0)},
      {"TabPreco1", n(0)},
      {"TabPreco2", n(0)},
      {"TabPreco3", n(0)},
      {"ICM_Frete", n(0)},
      {"Versao", Variant(plataforma::Left(VersaoPrograma(), 4))},
      {"MINHA_UN", n(0)},
      {"Dias_Folga", n(0)},
      {"Senha", Variant(Func_Senha_Config())},
      {"DiasJuros", n(0)},
      {"DescricaoAplicacao", Variant("Aplicação")},
      {"Aliquota_PIS", n(0)},
      {"Aliquota_Cofins", n(0)},
      {"Multa", n(0)},
      {"Coletor_Arquivo", Variant("Produto")},
      {"Coletor_Codigo", n(14)},
      {"Coletor_Quantidade", n(6)},
      {"BACKUP_Avisar", Variant(false)},
      {"BACKUP_QuandoFoiUltimo", Variant("")},
      {"BACKUP_Onde", Variant("")},
  };
}

}  // namespace

configBASE::configBASE() {
  PularSeFalhar([&] { Sub_Abrir_Config(); });
  CriarPrimeiraLinha();
  PreencherSenha();
  ObterHabilitacoes();
  LerColunas();
  PularSeFalhar([&] { LinhaConfig(rsConfig_.get()).Close(); });
  rsConfig_.reset();
  VerificarGrade();
  UtilizaSPED = false;
  PularSeFalhar([&] { UtilizaSPED = Camada().Existe_Tabela("TABELA_SPED_CONTABILISTA"); });
  DefinirPelaLoja();
}

configBASE::~configBASE() {
  if (rsConfig_) PularSeFalhar([&] { rsConfig_->Close(); });
}

void configBASE::Sub_Ajusta_CRT() { SimplesNacional = FlagSimplesNacional && !ExcessoSublimite; }

void configBASE::Sub_Abrir_Config() { rsConfig_ = Camada().CONSULTA_Carregar("TABELA_CONFIG", true, true); }

// Each value is written on its own, so that a database whose table lacks a column
// still gets its row with the others.
void configBASE::CriarPrimeiraLinha() {
  bool vazia = true;  // when the test itself fails the row is still attempted
  PularSeFalhar([&] { vazia = LinhaConfig(rsConfig_.get()).Eof(); });
  if (!vazia) return;
  PularSeFalhar([&] { LinhaConfig(rsConfig_.get()).AddNew(); });
  for (const auto& [coluna, valor] : ValoresPrimeiraLinha())
    PularSeFalhar([&] { LinhaConfig(rsConfig_.get()).Fields(coluna).Value(valor); });
  PularSeFalhar([&] { LinhaConfig(rsConfig_.get()).Update(); });
  PularSeFalhar([&] { LinhaConfig(rsConfig_.get()).MoveLast(); });
}

// Through a statement rather than the open row, which therefore keeps its null.
void configBASE::PreencherSenha() {
  bool nula = true;  // when the test itself fails the statement is still issued
  PularSeFalhar([&] { nula = LinhaConfig(rsConfig_.get()).Fields("Senha").Value().IsNull(); });
  if (!nula) return;
  PularSeFalhar([&] {
    Camada().COMANDO_Executar("UPDATE TABELA_CONFIG SET SENHA = " + LiteralJet(Func_Senha_Config()), true,
                              false, true);
  });
}

void configBASE::VerificarGrade() {
  PularSeFalhar([&] {
    auto rs = Camada().CONSULTA_Carregar("SELECT COUNT(CODIGO) FROM TABELA_GRADE", false, true);
    if (!rs) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
    if (plataforma::CDbl(rs->Fields(0).Value()) > 0) TemProduto_Grade = true;
    rs->Close();
  });
}

void configBASE::DefinirPelaLoja() {
  PDV_AcrescentaItensAposLerPDO = LojaNaVariante(Variante::AcrescentaItensPDO);
  SoClientesDaMinhaUN = false;
  if (LojaNaVariante(Variante::ClientesDaUnidade)) {
    SoClientesDaMinhaUN = true;
  } else if (LojaNaVariante(Variante::ClientesDaUnidadeFilial)) {
    SoClientesDaMinhaUN = MinhaUN != 1;
  }
}

}  // namespace ModuloIntegrado
