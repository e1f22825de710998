// The feature switches that creation obtains, in their order: each with its code, its
// property and the value a new row receives. Some defaults belong to the store (a site
// variant); two follow the switch obtained just before them.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "config/Func_Habilitacao.h"
#include "config/GlobaisModulo.h"
#include "db/motor/Database.h"
#include "config/VariantesLoja.h"
#include "config/configBASE.h"
#include "plataforma/Erro.h"

namespace ModuloIntegrado {
namespace {

using C = configBASE;

struct Habilitacao {
  int32_t codigo;
  bool C::*propriedade;
  bool padrao;
  // The stores of this variant get the opposite default.
  std::optional<Variante> variante;
  // When set, the default is this switch's value (negated when `contrario`).
  bool C::*origem = nullptr;
  bool contrario = false;
  // Runs once the switch is obtained.
  void (C::*depois)() = nullptr;
};

Habilitacao H(int32_t codigo, bool C::*p, bool padrao) { return {codigo, p, padrao, {}}; }
Habilitacao PorLoja(int32_t codigo, bool C::*p, bool padrao, Variante v) { return {codigo, p, padrao, v}; }
Habilitacao IgualA(int32_t codigo, bool C::*p, bool C::*origem) { return {codigo, p, false, {}, origem}; }
Habilitacao ContrarioDe(int32_t codigo, bool C::*p, bool C::*origem) {
  return {codigo, p, false, {}, origem, true};
}
Habilitacao Depois(Habilitacao h, void (C::*passo)()) {
  h.depois = passo;
  return h;
}

const std::vector<Habilitacao>& Tabela() {
  static const std::vector<Habilitacao> tabela{
      H(9002, &C::Crediario, true),
      H(9003, &C::GeraCodigoAutomatico, false),
      H(9004, &C::PermiteTickets, false),
      H(9005, &C::LucroPorPrecoCompra, true),
      H(9006, &C::PermiteVenderSemEstoque, true),
      H(9083, &C::PermiteVendaSomentePorValorMaior, false),
      H(9007, &C::SolicitaDadosCheque, false),
      H(9077, &C::SolicitaAutorizado, false),
      H(9071, &C::ObrigaConsultarDevolvidos, false),
      H(9008, &C::UtilizaSaldo, false),
      H(9009, &C::Balanca, false),
      H(9010, &C::DeletarGrade, true),
      H(9011, &C::PD_Restaurante, false),
      PorLoja(9125, &C::ExplodirComposicao, true, Variante::ComposicaoSemExplosao),
      PorLoja(9143, &C::CaixaCego, false, Variante::CaixaCego),
      PorLoja(9100, &C::UsaIPI, false, Variante::IPI),
      PorLoja(9101, &C::UsaIPIValor, false, Variante::IPIValor),
      H(9084, &C::FiltrarPorCategoriaF4, true),
      H(9085, &C::FiltrarPorGrupoF4, false),
      H(9086, &C::FiltrarPorSubGrupoF4, false),
      H(9087, &C::FiltrarPorFornecedorPrF3F4, true),
      H(9076, &C::FiltrarPorObsF4, false),
      H(9080, &C::FiltrarPorLocalizacaoF4, false),
      H(9089, &C::MostrarUnidadeF3F4, true),
      H(9090, &C::MostrarLocalizacaoF3F4, true),
      H(9091, &C::MostrarCodFornF3F4, true),
      H(9095, &C::MostrarPrecoCompraF3F4, false),
      H(9135, &C::MostrarDataUltimaCompraF3F4, false),
      H(9092, &C::MostrarAplicacaoF3F4, true),
      H(9093, &C::MostrarPrecoPromocaoF3F4, true),
      H(9094, &C::MostrarEncomendadosF3F4, true),
      H(9012, &C::MostrarObsF3F4, false),
      H(9104, &C::MostrarCustoMargemF3F4, true),
      H(9127, &C::MostrarFornecedorF3F4, false),
      H(9128, &C::MostrarQtdOSF3F4, false),
      H(9016, &C::TrocoEmDinPgtoDin, false),
      H(9017, &C::TrocoEmValPgtoDin, false),
      H(9018, &C::TrocoEmDinPgtoChe, false),
      H(9019, &C::TrocoEmValPgtoChe, false),
      H(9020, &C::TrocoEmDinPgtoTic, false),
      H(9021, &C::TrocoEmValPgtoTic, false),
      H(9022, &C::TrocoEmDinPgtoVal, false),
      H(9023, &C::TrocoEmValPgtoVal, false),
      H(9024, &C::MantemPrecos, false),
      H(9025, &C::UsaUN, false),
      H(9026, &C::Bloqueto, true),
      H(9027, &C::UsaFrete, false),
      H(9028, &C::PreSelecionarFormasPgto, false),
      H(9066, &C::VerificarEstoqueOrcamentos, false),
      H(9139, &C::VerificarEstoqueOrcamentosNotas, false),
      H(9064, &C::OperadorBaixa, false),
      H(9029, &C::ExportaComprasFluxo, true),
      H(9030, &C::ExportaCaderno, false),
      PorLoja(9126, &C::ImportaPromocao, false, Variante::ImportaPromocao),
      H(9032, &C::ZarvoOnLine, false),
      H(9033, &C::PDV_DarDesconto, false),
      H(9034, &C::PDV_TrocaMercadorias, false),
      H(9035, &C::PDV_CancelarItemVenda, false),
      H(9036, &C::PDV_CancelarTodaVenda, false),
      H(9037, &C::PDV_CancelarUltimoCupom, false),
      IgualA(9061, &C::PDV_CancelarNotaAnterior, &C::PDV_CancelarUltimoCupom),
      H(9038, &C::PDV_LiberaVendaSemEstoque, true),
      H(9039, &C::PDV_VenderProdutoInativo, true),
      H(9040, &C::PDV_AcessoF3F4, false),
      H(9041, &C::PDV_ApagarOrcamentos, true),
      H(9042, &C::PDV_SuprimentoCaixa, false),
      H(9043, &C::PDV_SangriaCaixa, false),
      H(9044, &C::PDV_ImportarOffline, false),
      H(9045, &C::PDV_ExportarOffline, false),
      H(9046, &C::PDV_LimparBaseOffline, false),
      H(9047, &C::PDV_AlterarPrecoOfline, true),
      H(9048, &C::PDV_LiberarCretidoClienteNegativo, true),
      H(9067, &C::PDV_LiberarCretidoClienteAtrasado, false),
      H(9049, &C::PDV_PagamentoParcelas, false),
      H(9050, &C::PDV_AlterarVencimentoParcelas, false),
      H(9051, &C::PDV_LiberarLimiteDesconto, true),
      H(9052, &C::PDV_TrocaOperador, false),
      H(9053, &C::PDV_AbrirGaveta, false),
      H(9013, &C::PDV_MudarStatus, false),
      H(9014, &C::PDV_UltimoPrecoVenda, false),
      H(9068, &C::PDV_AlterarJurosAMaior, false),
      H(9055, &C::PDV_AlterarJurosAMenor, false),
      H(9069, &C::PDV_VendaPorValor, false),
      H(9070, &C::PDV_ConsultarChequesDevolvidos, false),
      H(9075, &C::PDV_ManterPrecosOrcamento, false),
      H(9096, &C::PDV_TrabalharPrecoCompra, true),
      H(9097, &C::PDV_LiberarClienteOutroVendedor, false),
      H(9117, &C::PDV_DevolucaoMercadorias, false),
      H(9121, &C::PDV_DesmembrarOrcamento, false),
      H(9118, &C::PDV_CriarNovoOrcamento, false),
      H(9120, &C::PDV_DevolucaoVasilhames, false),
      H(9129, &C::PDV_SelecionarCliente, false),
      H(9054, &C::UsarCustoCadastroNoPedido, false),
      H(9056, &C::ImpForm_Vendedor, true),
      H(9057, &C::ImpForm_FormaPgto, true),
      H(9058, &C::ImpForm_FormaPgtoAVista, false),
      H(9059, &C::ImpForm_Orcamento, false),
      H(9060, &C::ImpForm_OS, false),
      H(9062, &C::Produtos_CopiarCustos, false),
      H(9063, &C::Produtos_CopiarPromocao, false),
      H(9122, &C::ExcessoSublimite, false),
      Depois(H(9072, &C::FlagSimplesNacional, false), &C::Sub_Ajusta_CRT),
      ContrarioDe(9140, &C::Geral, &C::FlagSimplesNacional),
      H(9141, &C::Geral_Lucro_Real, true),
      H(9142, &C::Geral_Lucro_Presumida, false),
      H(9123, &C::DevoVerificarCSOSNNulos, true),
      PorLoja(9103, &C::UtilizaNFE, false, Variante::NFe),
      H(9105, &C::DiscriminarDesconto, true),
      H(9106, &C::Utiliza_Calculo_IBPT, true),
      H(9131, &C::Contingencia_FS_DA, false),
      H(9116, &C::TrabalhaComVariosVendedores, false),
      H(9115, &C::TrabalhaComCredito, false),
      H(9098, &C::PDOTrabalhandoComoCartaoConsumo, false),
      PorLoja(9102, &C::PDVPermiteDescontoPDO, false, Variante::DescontoPDO),
      H(9073, &C::UNPadraoTodas, false),
      H(9074, &C::AlterarClientePDO, false),
      H(9130, &C::DeletarAoAgruparPDO, false),
      H(9082, &C::NaoPermiteDescontoProdutoPromocao, false),
      H(9132, &C::TabelaPrecoPrioritaria, false),
      H(9078, &C::COLETOR_PossuiEnter, false),
      H(9119, &C::COLETOR_ManterQtdIguais, false),
      H(9081, &C::PermitePagamentoOutrasUN, true),
      H(9133, &C::TAMANHO_Avisar, false),
      H(9134, &C::LimiteCaixa_TodasEspecies, true),
  };
  return tabela;
}

bool PadraoDe(const C& c, const Habilitacao& h) {
  if (h.origem != nullptr) return h.contrario ? !(c.*h.origem) : c.*h.origem;
  if (h.variante && LojaNaVariante(*h.variante)) return !h.padrao;
  return h.padrao;
}

// The store-wide switches already stored, read in one query: opening the table and
// seeking once per switch costs most of a print job. Only a table that Func_Habilitacao
// could seek (it has its index) is read this way, so that a damaged table still gives
// that routine's message for each switch; a value that is not a truth value goes
// through the routine too.
std::map<int32_t, bool> HabilitacoesGuardadas() {
  std::map<int32_t, bool> guardadas;
  if (!BasePrincipal()) return guardadas;
  plataforma::PularSeFalhar([&] {
    motor::Database& base = *BasePrincipal();
    base.OpenRecordset("Tabela_Habilita", motor::TipoRecordset::Tabela)->Index("id_habilita");
    auto rs = base.OpenRecordset("SELECT Codigo, habilitado FROM Tabela_Habilita WHERE Funcionario = 0",
                                 motor::TipoRecordset::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
      const plataforma::Variant codigo = rs->Fields("Codigo").Value();
      const plataforma::Variant valor = rs->Fields("habilitado").Value();
      if (codigo.IsNull() || valor.IsNull() || !plataforma::IsNumeric(valor)) continue;
      guardadas.emplace(plataforma::CLng(codigo), plataforma::CBool(valor));
    }
  });
  return guardadas;
}

}  // namespace

void configBASE::ObterHabilitacoes() {
  const std::map<int32_t, bool> guardadas = HabilitacoesGuardadas();
  for (const Habilitacao& h : Tabela()) {
    plataforma::PularSeFalhar([&] {
      if (const auto achada = guardadas.find(h.codigo); achada != guardadas.end()) {
        this->*h.propriedade = achada->second;
        return;
      }
      int32_t codigo = h.codigo;
      int32_t funcionario = 0;  // the store-wide value
      bool atualizar = false;
      bool padrao = PadraoDe(*this, h);
      this->*h.propriedade = Func_Habilitacao(codigo, funcionario, atualizar, padrao);
    });
    if (h.depois != nullptr) plataforma::PularSeFalhar([&] { (this->*h.depois)(); });
  }
}

// Every switch, even after one has failed: the routine shows its own message and the
// next ones still get their values.
void configBASE::GravarHabilitacoes() {
  for (const Habilitacao& h : Tabela()) Func_Habilitacao(h.codigo, 0, true, this->*h.propriedade);
}

}  // namespace ModuloIntegrado
