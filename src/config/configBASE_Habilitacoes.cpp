// The feature switches that creation obtains, in their order: each with its code, its
// property and the value a new row receives. Some defaults belong to the store (a site
// variant); two follow the switch obtained just before them.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "config/Func_Habilitacao.h"
#include "config/GlobaisModulo.h"
#include "db/motor/Database.h"
#include "config/VariantesLoja.h"
#include "config/configBASE.h"
#include "config/configBASE_Interno.h"
#include "plataforma/Erro.h"
#include "plataforma/Valor.h"

namespace ModuloIntegrado {
namespace {

using C = configBASE;

struct Habilitacao {
  int32_t codigo;
  bool C::*propriedade;
  std::string_view nome;  // the property's name
  bool padrao;
  // The stores of this variant get the opposite default.
  std::optional<Variante> variante;
  // When set, the default is this switch's value (negated when `contrario`).
  bool C::*origem = nullptr;
  bool contrario = false;
  // Runs once the switch is obtained.
  void (C::*depois)() = nullptr;
};

Habilitacao H(int32_t codigo, bool C::*p, std::string_view nome, bool padrao) { return {codigo, p, nome, padrao, {}}; }
Habilitacao PorLoja(int32_t codigo, bool C::*p, std::string_view nome, bool padrao, Variante v) {
  return {codigo, p, nome, padrao, v};
}
Habilitacao IgualA(int32_t codigo, bool C::*p, std::string_view nome, bool C::*origem) {
  return {codigo, p, nome, false, {}, origem};
}
Habilitacao ContrarioDe(int32_t codigo, bool C::*p, std::string_view nome, bool C::*origem) {
  return {codigo, p, nome, false, {}, origem, true};
}

// A property and its name, for the rows of the table.
#define N(propriedade) &C::propriedade, #propriedade
Habilitacao Depois(Habilitacao h, void (C::*passo)()) {
  h.depois = passo;
  return h;
}

const std::vector<Habilitacao>& Tabela() {
  static const std::vector<Habilitacao> tabela{
      H(9002, N(Crediario), true),
      H(9003, N(GeraCodigoAutomatico), false),
      H(9004, N(PermiteTickets), false),
      H(9005, N(LucroPorPrecoCompra), true),
      H(9006, N(PermiteVenderSemEstoque), true),
      H(9083, N(PermiteVendaSomentePorValorMaior), false),
      H(9007, N(SolicitaDadosCheque), false),
      H(9077, N(SolicitaAutorizado), false),
      H(9071, N(ObrigaConsultarDevolvidos), false),
      H(9008, N(UtilizaSaldo), false),
      H(9009, N(Balanca), false),
      H(9010, N(DeletarGrade), true),
      H(9011, N(PD_Restaurante), false),
      PorLoja(9125, N(ExplodirComposicao), true, Variante::ComposicaoSemExplosao),
      PorLoja(9143, N(CaixaCego), false, Variante::CaixaCego),
      PorLoja(9100, N(UsaIPI), false, Variante::IPI),
      PorLoja(9101, N(UsaIPIValor), false, Variante::IPIValor),
      H(9084, N(FiltrarPorCategoriaF4), true),
      H(9085, N(FiltrarPorGrupoF4), false),
      H(9086, N(FiltrarPorSubGrupoF4), false),
      H(9087, N(FiltrarPorFornecedorPrF3F4), true),
      H(9076, N(FiltrarPorObsF4), false),
      H(9080, N(FiltrarPorLocalizacaoF4), false),
      H(9089, N(MostrarUnidadeF3F4), true),
      H(9090, N(MostrarLocalizacaoF3F4), true),
      H(9091, N(MostrarCodFornF3F4), true),
      H(9095, N(MostrarPrecoCompraF3F4), false),
      H(9135, N(MostrarDataUltimaCompraF3F4), false),
      H(9092, N(MostrarAplicacaoF3F4), true),
      H(9093, N(MostrarPrecoPromocaoF3F4), true),
      H(9094, N(MostrarEncomendadosF3F4), true),
      H(9012, N(MostrarObsF3F4), false),
      H(9104, N(MostrarCustoMargemF3F4), true),
      H(9127, N(MostrarFornecedorF3F4), false),
      H(9128, N(MostrarQtdOSF3F4), false),
      H(9016, N(TrocoEmDinPgtoDin), false),
      H(9017, N(TrocoEmValPgtoDin), false),
      H(9018, N(TrocoEmDinPgtoChe), false),
      H(9019, N(TrocoEmValPgtoChe), false),
      H(9020, N(TrocoEmDinPgtoTic), false),
      H(9021, N(TrocoEmValPgtoTic), false),
      H(9022, N(TrocoEmDinPgtoVal), false),
      H(9023, N(TrocoEmValPgtoVal), false),
      H(9024, N(MantemPrecos), false),
      H(9025, N(UsaUN), false),
      H(9026, N(Bloqueto), true),
      H(9027, N(UsaFrete), false),
      H(9028, N(PreSelecionarFormasPgto), false),
      H(9066, N(VerificarEstoqueOrcamentos), false),
      H(9139, N(VerificarEstoqueOrcamentosNotas), false),
      H(9064, N(OperadorBaixa), false),
      H(9029, N(ExportaComprasFluxo), true),
      H(9030, N(ExportaCaderno), false),
      PorLoja(9126, N(ImportaPromocao), false, Variante::ImportaPromocao),
      H(9032, N(ZarvoOnLine), false),
      H(9033, N(PDV_DarDesconto), false),
      H(9034, N(PDV_TrocaMercadorias), false),
      H(9035, N(PDV_CancelarItemVenda), false),
      H(9036, N(PDV_CancelarTodaVenda), false),
      H(9037, N(PDV_CancelarUltimoCupom), false),
      IgualA(9061, N(PDV_CancelarNotaAnterior), &C::PDV_CancelarUltimoCupom),
      H(9038, N(PDV_LiberaVendaSemEstoque), true),
      H(9039, N(PDV_VenderProdutoInativo), true),
      H(9040, N(PDV_AcessoF3F4), false),
      H(9041, N(PDV_ApagarOrcamentos), true),
      H(9042, N(PDV_SuprimentoCaixa), false),
      H(9043, N(PDV_SangriaCaixa), false),
      H(9044, N(PDV_ImportarOffline), false),
      H(9045, N(PDV_ExportarOffline), false),
      H(9046, N(PDV_LimparBaseOffline), false),
      H(9047, N(PDV_AlterarPrecoOfline), true),
      H(9048, N(PDV_LiberarCretidoClienteNegativo), true),
      H(9067, N(PDV_LiberarCretidoClienteAtrasado), false),
      H(9049, N(PDV_PagamentoParcelas), false),
      H(9050, N(PDV_AlterarVencimentoParcelas), false),
      H(9051, N(PDV_LiberarLimiteDesconto), true),
      H(9052, N(PDV_TrocaOperador), false),
      H(9053, N(PDV_AbrirGaveta), false),
      H(9013, N(PDV_MudarStatus), false),
      H(9014, N(PDV_UltimoPrecoVenda), false),
      H(9068, N(PDV_AlterarJurosAMaior), false),
      H(9055, N(PDV_AlterarJurosAMenor), false),
      H(9069, N(PDV_VendaPorValor), false),
      H(9070, N(PDV_ConsultarChequesDevolvidos), false),
      H(9075, N(PDV_ManterPrecosOrcamento), false),
      H(9096, N(PDV_TrabalharPrecoCompra), true),
      H(9097, N(PDV_LiberarClienteOutroVendedor), false),
      H(9117, N(PDV_DevolucaoMercadorias), false),
      H(9121, N(PDV_DesmembrarOrcamento), false),
      H(9118, N(PDV_CriarNovoOrcamento), false),
      H(9120, N(PDV_DevolucaoVasilhames), false),
      H(9129, N(PDV_SelecionarCliente), false),
      H(9054, N(UsarCustoCadastroNoPedido), false),
      H(9056, N(ImpForm_Vendedor), true),
      H(9057, N(ImpForm_FormaPgto), true),
      H(9058, N(ImpForm_FormaPgtoAVista), false),
      H(9059, N(ImpForm_Orcamento), false),
      H(9060, N(ImpForm_OS), false),
      H(9062, N(Produtos_CopiarCustos), false),
      H(9063, N(Produtos_CopiarPromocao), false),
      H(9122, N(ExcessoSublimite), false),
      Depois(H(9072, N(FlagSimplesNacional), false), &C::Sub_Ajusta_CRT),
      ContrarioDe(9140, N(Geral), &C::FlagSimplesNacional),
      H(9141, N(Geral_Lucro_Real), true),
      H(9142, N(Geral_Lucro_Presumida), false),
      H(9123, N(DevoVerificarCSOSNNulos), true),
      PorLoja(9103, N(UtilizaNFE), false, Variante::NFe),
      H(9105, N(DiscriminarDesconto), true),
      H(9106, N(Utiliza_Calculo_IBPT), true),
      H(9131, N(Contingencia_FS_DA), false),
      H(9116, N(TrabalhaComVariosVendedores), false),
      H(9115, N(TrabalhaComCredito), false),
      H(9098, N(PDOTrabalhandoComoCartaoConsumo), false),
      PorLoja(9102, N(PDVPermiteDescontoPDO), false, Variante::DescontoPDO),
      H(9073, N(UNPadraoTodas), false),
      H(9074, N(AlterarClientePDO), false),
      H(9130, N(DeletarAoAgruparPDO), false),
      H(9082, N(NaoPermiteDescontoProdutoPromocao), false),
      H(9132, N(TabelaPrecoPrioritaria), false),
      H(9078, N(COLETOR_PossuiEnter), false),
      H(9119, N(COLETOR_ManterQtdIguais), false),
      H(9081, N(PermitePagamentoOutrasUN), true),
      H(9133, N(TAMANHO_Avisar), false),
      H(9134, N(LimiteCaixa_TodasEspecies), true),
  };
  return tabela;
}

#undef N

bool PadraoDe(const C& c, const Habilitacao& h) {
  if (h.origem != nullptr) return h.contrario ? !(c.*h.origem) : c.*h.origem;
  if (h.variante && LojaNaVariante(*h.variante)) return !h.padrao;
  return h.padrao;
}

// The store-wide switch rows as one query finds them: the value of each row that holds
// a truth value, and the codes of every row there (a row whose value is no truth value
// is there, but goes through Func_Habilitacao and its message).
struct Guardadas {
  std::map<int32_t, bool> valores;
  std::set<int32_t> codigos;
  bool lidas = false;              // the query ran: a code not there has no row
  std::optional<long> falha;       // why it did not
};

// Reading the switches in one query: opening the table and seeking once per switch costs
// most of a print job. The table is opened with its index first, as Func_Habilitacao
// would seek it, so that a table without it fails here as it would there.
Guardadas HabilitacoesGuardadas() {
  Guardadas g;
  if (!BasePrincipal()) return g;
  try {
    motor::Database& base = *BasePrincipal();
    base.OpenRecordset("Tabela_Habilita", motor::TipoRecordset::Tabela)->Index("id_habilita");
    auto rs = base.OpenRecordset("SELECT Codigo, habilitado FROM Tabela_Habilita WHERE Funcionario = 0",
                                 motor::TipoRecordset::Snapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
      const plataforma::Variant codigo = rs->Fields("Codigo").Value();
      const plataforma::Variant valor = rs->Fields("habilitado").Value();
      if (codigo.IsNull() || !plataforma::IsNumeric(codigo)) continue;
      const double numero = plataforma::CDbl(codigo);
      if (numero < INT32_MIN || numero > INT32_MAX) continue;
      const int32_t chave = plataforma::CLng(codigo);
      g.codigos.insert(chave);
      if (valor.IsNull() || !plataforma::IsNumeric(valor)) continue;
      g.valores.emplace(chave, plataforma::CBool(valor));
    }
    g.lidas = true;
  } catch (const plataforma::ProgramaEncerrado&) {
    throw;
  } catch (...) {
    g.falha = plataforma::ErroAtual().Numero();
    g.valores.clear();
    g.codigos.clear();
  }
  return g;
}

// The rows of the switches that had none, with the values just given to them, written
// together: one transaction instead of one for each of the 124 rows of a new store.
// Throws what the writing met; nothing is kept then.
void GravarHabilitacoesNovas(const std::vector<std::pair<int32_t, bool>>& novas) {
  if (novas.empty()) return;
  motor::Database& base = *BasePrincipal();
  base.BeginTrans();
  try {
    auto rs = base.OpenRecordset("Tabela_Habilita", motor::TipoRecordset::Tabela);
    for (const auto& [codigo, valor] : novas) {
      rs->AddNew();
      rs->Fields("Codigo").Value(plataforma::Variant(codigo));
      rs->Fields("Funcionario").Value(plataforma::Variant(int32_t{0}));
      rs->Fields("habilitado").Value(plataforma::Variant(valor));
      rs->Update();
    }
    rs->Close();
    base.CommitTrans();
  } catch (...) {
    plataforma::PularSeFalhar([&] { base.Rollback(); });
    throw;
  }
}

}  // namespace

// Every switch in the table's order, as Func_Habilitacao(code, 0, False, default) would
// give it. A switch without a row takes its default and its row is written with the
// others at the end. When another station made the rows meanwhile (the write finds
// their keys taken), the switches go through Func_Habilitacao one by one, which reads
// what is there. Any other failure to read or write the rows (a busy or read-only store,
// a full disk, a damaged table) is told once, and every switch not read keeps its
// default: the receipt comes out as with the rows in place.
void configBASE::ObterHabilitacoes() {
  const PassagemHabilitacoes passagem(PassagemHabilitacoes::Leitura);
  const Guardadas guardadas = HabilitacoesGuardadas();
  if (guardadas.falha) AvisarFalhaNasHabilitacoes(*guardadas.falha);

  const auto obter = [&](bool umaAUma) {
    std::vector<std::pair<int32_t, bool>> novas;
    for (const Habilitacao& h : Tabela()) {
      plataforma::PularSeFalhar([&] {
        if (const auto achada = guardadas.valores.find(h.codigo); achada != guardadas.valores.end()) {
          this->*h.propriedade = achada->second;
          return;
        }
        const bool padrao = PadraoDe(*this, h);
        if (HabilitacoesSemBase()) {
          // The store gave no answer: the switch is what a new row would have said.
          this->*h.propriedade = padrao;
          return;
        }
        if (!umaAUma && guardadas.lidas && !guardadas.codigos.contains(h.codigo)) {
          this->*h.propriedade = padrao;
          novas.emplace_back(h.codigo, padrao);
          return;
        }
        int32_t codigo = h.codigo;
        int32_t funcionario = 0;  // the store-wide value
        bool atualizar = false;
        bool valor = padrao;
        this->*h.propriedade = Func_Habilitacao(codigo, funcionario, atualizar, valor);
      });
      if (h.depois != nullptr) plataforma::PularSeFalhar([&] { (this->*h.depois)(); });
    }
    return novas;
  };

  const std::vector<std::pair<int32_t, bool>> novas = obter(false);
  try {
    GravarHabilitacoesNovas(novas);
  } catch (const plataforma::ProgramaEncerrado&) {
    throw;
  } catch (...) {
    const long numero = plataforma::ErroAtual().Numero();
    if (numero == motor::jet::ChaveDuplicada) {
      obter(true);
    } else {
      AvisarFalhaNasHabilitacoes(numero);
    }
  }
}

std::vector<config_base::HabilitacaoLida> config_base::HabilitacoesLidas() {
  std::vector<HabilitacaoLida> r;
  for (const Habilitacao& h : Tabela()) r.push_back({h.codigo, h.propriedade, h.nome});
  return r;
}

// Every switch, even after one has failed: the routine shows its own message and the
// next ones still get their values; only a store that stayed busy stops the pass.
void configBASE::GravarHabilitacoes() {
  const PassagemHabilitacoes passagem(PassagemHabilitacoes::Gravacao);
  for (const Habilitacao& h : Tabela()) {
    // A store still busy after the wait is not waited for again for each switch.
    if (HabilitacoesSemBase()) break;
    Func_Habilitacao(h.codigo, 0, true, this->*h.propriedade);
  }
}

}  // namespace ModuloIntegrado
