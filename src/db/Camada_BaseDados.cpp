// Connection, engine detection, the store's unit and data version, and the catalogue
// probes of the database layer.
#include "db/Camada_BaseDados.h"

#include <limits>
#include <utility>

#include "db/BaseOcupada.h"
#include "plataforma/Interface.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace {

constexpr const char* kTabelaConfig = "TABELA_CONFIG";
constexpr int kSaidaFalhaBase = 3;

// Runs a catalogue lookup; a failure of it means "not there". A lock held by another
// station is no answer at all: taking it for "not there" would have BASE_Definir treat a
// store as Access with unit 0 and draw keys that belong to no unit, so it goes to the
// caller, who may try again.
template <typename F>
bool Sondar(F&& consulta) {
  try {
    consulta();
    return true;
  } catch (const plataforma::ErroNumerado& falha) {
    if (camada_bd::BaseOcupada(falha.Numero())) throw;
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

Camada_BaseDados::~Camada_BaseDados() {
  EstruturaTabela.clear();
  EstruturaCampo.clear();
  EstruturaIndice.clear();
  FecharBase();
}

void Camada_BaseDados::FecharBase() noexcept {
  if (!BancoDados) return;
  try {
    BancoDados->Close();
  } catch (...) {
    // Closing is best effort: the handle is released below whatever happened.
  }
  BancoDados.reset();
}

void Camada_BaseDados::BASE_Definir(std::string vLocal, std::string vSenha,
                                    bool vRotinaQueChamaTemTratamentoErro) {
  Erro_Limpar();
  ocupadaJaAvisada_ = false;
  auto definir = [&] {
    FecharBase();
    BancoDados_Local = std::move(vLocal);
    BancoDados_Senha = std::move(vSenha);
    BancoDados = motor::OpenDatabase(BancoDados_Local, false, false, BancoDados_Senha);
    if (Existe_Tabela(kTabelaConfig)) {
      TipoBancoDados = plataforma::Trim(VinculoTabelaConfig()).empty() ? kAccess : kSqlServer;
      Outros_Buscar_Dados_CFG();
    } else {
      TipoBancoDados = kAccess;
    }
  };
  plataforma::RepassarOuTratar<void>(vRotinaQueChamaTemTratamentoErro, definir,
                                     [this](const plataforma::ErroNumerado& falha) { EncerrarNaDefinicao(falha); });
}

void Camada_BaseDados::EncerrarNaDefinicao(const plataforma::ErroNumerado& falha) {
  using plataforma::Icone;
  Erro_Carregar(falha);
  // The busy box was answered Cancel: the clerk has been told and chose to stop.
  if (std::exchange(ocupadaJaAvisada_, false)) plataforma::EncerrarPrograma(kSaidaFalhaBase);
  // The message follows the failure's own number, not the server's detail that
  // Erro_Carregar may have put in ErroNumero.
  switch (falha.Numero()) {
    case motor::jet::ArquivoNaoEncontrado:
      plataforma::MsgBox(
          "O programa não encontrou a base de dados. Para instalá-la use o CD original do Zarvo.",
          Icone::Critico);
      break;
    case motor::jet::ErroDeDisco:
      plataforma::MsgBox(
          "Ocorreu um erro no acesso a base de dados. Reinicialize o seu computador para "
          "solucionar este problema.",
          Icone::Critico);
      break;
    case motor::jet::BaseDanificada:
    case motor::jet::FormatoNaoReconhecido:
      plataforma::MsgBox("A Base de dados precisa ser reparada.", Icone::Informacao);
      break;
    default:
      plataforma::MsgBox("Ocorreu o erro " + std::to_string(falha.Numero()) +
                             ". Entre em contato com seu fornecedor, informe o número do erro para "
                             "solucionar este problema.",
                         Icone::Critico, plataforma::Botoes::OK, "Atenção");
      break;
  }
  plataforma::EncerrarPrograma(kSaidaFalhaBase);
}

void Camada_BaseDados::BASE_Refresh() {
  BASE_Definir(BancoDados_Local, BancoDados_Senha, false);
}

std::string Camada_BaseDados::VinculoTabelaConfig() const {
  if (!BancoDados) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  return BancoDados->TableDefs(kTabelaConfig).Connect();
}

void Camada_BaseDados::Outros_Buscar_Dados_CFG() {
  MinhaUN = 1;
  VersaoBase.clear();
  if (!(Existe_Campo(kTabelaConfig, "MINHA_UN") && Existe_Campo(kTabelaConfig, "VERSAO"))) return;
  std::unique_ptr<motor::Recordset> rs = LerTabelaConfig();
  // A read that failed (and showed its message) leaves nothing to read: that is a
  // failure of this step too, for BASE_Definir to handle.
  if (!rs) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  if (!rs->Eof()) {
    const plataforma::Variant un = rs->Fields("MINHA_UN").Value();
    MinhaUN = un.IsNull() ? int16_t{1} : plataforma::CInt(un);
    const plataforma::Variant versao = rs->Fields("VERSAO").Value();
    VersaoBase = versao.IsNull() ? std::string() : plataforma::Left(plataforma::CStr(versao), 1);
  }
  rs->Close();
}

// CONSULTA_Carregar of the settings table, handling its own failures as that operation
// does, with one difference: after the busy box the answer counts. Retry reads again;
// Cancel ends the definition with that failure, already told, instead of going on to a
// second message about a result that was never there.
std::unique_ptr<motor::Recordset> Camada_BaseDados::LerTabelaConfig() {
  for (;;) {
    try {
      return CONSULTA_Carregar(kTabelaConfig, false, true);
    } catch (const plataforma::ProgramaEncerrado&) {
      throw;
    } catch (...) {
      const plataforma::ErroNumerado falha = plataforma::ErroAtual();
      Erro_Carregar(falha);
      const int16_t resposta = Erro_Tratar(true, "Camada_BaseDados.CONSULTA_Carregar", "", false, false);
      if (!camada_bd::BaseOcupada(ErroNumero)) return nullptr;
      if (resposta == plataforma::vbRetry) continue;
      ocupadaJaAvisada_ = true;
      throw falha;
    }
  }
}

bool Camada_BaseDados::Existe_Tabela(const std::string& vTabela) const {
  if (!BancoDados) return false;
  return Sondar([&] { (void)BancoDados->TableDefs(vTabela).Name(); });
}

bool Camada_BaseDados::Existe_Campo(const std::string& vTabela, const std::string& vCampo) const {
  if (!BancoDados) return false;
  return Sondar([&] { (void)BancoDados->TableDefs(vTabela).Fields(vCampo).Name(); });
}

bool Camada_BaseDados::Existe_Indice(const std::string& vTabela, const std::string& vIndice) const {
  if (!BancoDados) return false;
  return Sondar([&] { (void)BancoDados->TableDefs(vTabela).Indexes(vIndice).Name(); });
}

int16_t Camada_BaseDados::Tamanho_Campo(const std::string& vTabela, const std::string& vCampo) const {
  if (!BancoDados) return 0;
  long tamanho = 0;
  if (!Sondar([&] { tamanho = BancoDados->TableDefs(vTabela).Fields(vCampo).Size(); })) return 0;
  if (tamanho < std::numeric_limits<int16_t>::min() || tamanho > std::numeric_limits<int16_t>::max())
    return 0;
  return static_cast<int16_t>(tamanho);
}
