// The database layer's error record and common error policy: what a failure leaves in
// ErroNumero/ErroDescricao, the composed message, the busy and duplicate-key answers,
// and the end of the program when the server connection is lost.
#include <algorithm>
#include <array>

#include "db/BaseOcupada.h"
#include "db/Camada_BaseDados.h"
#include "db/OcultarSenha.h"
#include "plataforma/Interface.h"
#include "plataforma/Texto.h"

namespace {

constexpr const char* kQuebra = "\r\n";
constexpr int kSaidaConexaoPerdida = 3;
constexpr long kChaveDuplicadaServidor = 2601;

// The engine's lock and write-conflict failures.
constexpr std::array<long, 13> kBaseOcupada = {3008, 3046, 3072, 3158, 3186, 3187, 3188,
                                               3189, 3197, 3218, 3260, 3261, 3263};

}  // namespace

bool camada_bd::BaseOcupada(long numero) {
  return std::find(kBaseOcupada.begin(), kBaseOcupada.end(), numero) != kBaseOcupada.end();
}

void Camada_BaseDados::Erro_Limpar() {
  erroEmCurso_.reset();
  ErroNumero = 0;
  ErroDescricao.clear();
}

void Camada_BaseDados::Erro_Carregar(const plataforma::ErroNumerado& falha) {
  erroEmCurso_ = falha;
  Erro_Carregar();
}

void Camada_BaseDados::Erro_Carregar() {
  long numero = 0;
  std::string descricao;
  if (erroEmCurso_) {
    numero = erroEmCurso_->Numero();
    descricao = erroEmCurso_->Descricao();
  }
  // An ODBC failure says only that the call failed; the server's own failure is in the
  // engine's list (second entry when there are several: the first is the driver's).
  const motor::ColecaoErros& lista = motor::Errors();
  if (numero == motor::jet::FalhaOdbc && TipoBancoDados != kAccess && lista.Count() > 0) {
    const motor::ErroMotor& detalhe = lista[lista.Count() > 1 ? 1 : 0];
    numero = detalhe.Number;
    descricao = detalhe.Description;
  }
  ErroNumero = static_cast<int32_t>(numero);
  ErroDescricao = camada_bd::OcultarSenhas(descricao);
  // A half-built insert or update must not survive a handled failure.
  EditarCampoValor = {};
}

int16_t Camada_BaseDados::Erro_Tratar(bool vMostrarErro, const std::string& vRotinaErro,
                                      const std::string& vDetalhe, bool vAtualizacao,
                                      bool vLinkDuplicado) {
  using plataforma::Botoes;
  using plataforma::Icone;
  std::string msg = "Ocorreu o erro " + std::to_string(ErroNumero);
  msg += vAtualizacao ? " na ATUALIZAÇÃO da" : " na";
  msg += " base de dados ";
  if (TipoBancoDados == kAccess) msg += "(Access).";
  if (TipoBancoDados == kSqlServer) msg += "(SQL Server).";
  msg += " " + ErroDescricao;
  if (!plataforma::Trim(vDetalhe).empty()) msg += std::string(kQuebra) + kQuebra + vDetalhe;
  msg += std::string(kQuebra) + kQuebra + "A movimentação não foi efetuada. Você deve refazer a operação.";
  if (!plataforma::Trim(vRotinaErro).empty()) msg += std::string(kQuebra) + "(" + vRotinaErro + ")";
  // Callers may have filled the record themselves and the detail may be a statement
  // with a connect string: the whole message is cleaned once, here.
  msg = camada_bd::OcultarSenhas(msg);
  ErroDescricao = msg;

  if (TipoBancoDados != kAccess && TipoBancoDados != kSqlServer) return 0;

  if (camada_bd::BaseOcupada(ErroNumero)) {
    const int resposta = plataforma::MsgBox(
        "A movimentação não pode ser efetuada pois a base de dados está ocupada!", Icone::Exclamacao,
        Botoes::RepetirCancelar);
    return static_cast<int16_t>(resposta == plataforma::vbRetry ? plataforma::vbRetry : plataforma::vbCancel);
  }

  if (TipoBancoDados == kAccess) {
    if (ErroNumero == motor::jet::ChaveDuplicada && vLinkDuplicado) return plataforma::vbRetry;
  } else {
    if (ErroNumero == motor::jet::ChaveDuplicada ||
        (ErroNumero == kChaveDuplicadaServidor && vLinkDuplicado))
      return plataforma::vbRetry;
    if (ErroNumero == motor::jet::FalhaConexaoOdbc) {
      plataforma::MsgBox(msg + kQuebra + kQuebra + "O programa será encerrado!", Icone::Critico, Botoes::OK,
                         "A T E N Ç Ã O");
      plataforma::EncerrarPrograma(kSaidaConexaoPerdida);
    }
  }

  if (vMostrarErro) plataforma::MsgBox(msg, Icone::Critico);
  return plataforma::vbCancel;
}

std::string Camada_BaseDados::Func_Get_Erros() const {
  try {
    std::string texto;
    for (const motor::ErroMotor& e : motor::Errors()) {
      // Each description is cleaned on its own: a password clause at its end must not
      // swallow the closing brace and the lines after it.
      const std::string linha =
          "{" + std::to_string(e.Number) + " - " + camada_bd::OcultarSenhas(e.Description) + "}";
      texto = texto.empty() ? linha : linha + kQuebra + texto;
    }
    return texto;
  } catch (const std::exception&) {
    return {};
  }
}

void Camada_BaseDados::ExecutarComPolitica(bool vRotinaQueChamaTemTratamentoErro, const char* rotina,
                                           const std::function<void()>& corpo) {
  plataforma::RepassarOuTratar<void>(vRotinaQueChamaTemTratamentoErro, corpo,
                                     [&](const plataforma::ErroNumerado& falha) {
                                       Erro_Carregar(falha);
                                       Erro_Tratar(true, rotina, "", false, false);
                                     });
}
