// The database engine's failures: Jet's error numbers with their Portuguese texts, in
// one place, and the engine's error list (`Errors`) that keeps the failures of the last
// failed operation, most specific first.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/Erro.h"

namespace motor {

// Jet numbers raised by the engine. Texts carry "|" where a name is placed.
namespace jet {
constexpr long ArgumentoInvalido = 3001;
constexpr long TabelaBloqueadaExclusiva = 3008;
constexpr long TabelaJaExiste = 3010;
constexpr long ObjetoNaoEncontrado = 3011;
constexpr long ObjetoJaExiste = 3012;
constexpr long NaoEhIndice = 3015;
constexpr long OperacaoSemIndice = 3019;
constexpr long UpdateSemEdit = 3020;
constexpr long SemRegistroAtual = 3021;
constexpr long ChaveDuplicada = 3022;
constexpr long ArquivoNaoEncontrado = 3024;
constexpr long DiscoCheio = 3026;
constexpr long SomenteLeitura = 3027;
constexpr long SemTransacao = 3034;
constexpr long RecursosExcedidos = 3035;
constexpr long ErroDeDisco = 3043;
constexpr long CaminhoInvalido = 3044;
constexpr long ArquivoEmUso = 3045;
constexpr long BaseDanificada = 3049;
constexpr long SemPermissao = 3051;
constexpr long ParametrosInsuficientes = 3061;
constexpr long ExecutarSelecao = 3065;
constexpr long ConsultaNaoAtualizavel = 3073;
constexpr long SintaxeExpressao = 3075;
constexpr long TabelaDesconhecida = 3078;
constexpr long CampoAmbiguo = 3079;
constexpr long FuncaoDesconhecida = 3085;
constexpr long ForaDaAgregacao = 3122;
constexpr long CampoInsertDesconhecido = 3127;
constexpr long InstrucaoInvalida = 3129;
constexpr long SintaxeDelete = 3130;
constexpr long SintaxeFrom = 3131;
constexpr long SintaxeInsert = 3134;
constexpr long SintaxeJoin = 3135;
constexpr long SintaxeSelect = 3141;
constexpr long SintaxeUpdate = 3144;
constexpr long FalhaOdbc = 3146;
constexpr long FalhaConexaoOdbc = 3151;
constexpr long NomeInvalido = 3125;
constexpr long CampoPequeno = 3163;
constexpr long CampoNaoAtualizavel = 3164;
constexpr long RegistroExcluido = 3167;
constexpr long BaseJaExiste = 3204;
constexpr long CampoJaExiste = 3191;
constexpr long TabelaEmUso = 3211;
constexpr long OperacaoInvalida = 3219;
constexpr long Bloqueado = 3218;
constexpr long OperacaoNaoSuportada = 3251;
constexpr long BloqueadoPorUsuario = 3260;
constexpr long TabelaSemCampos = 3264;
constexpr long ItemNaoEncontrado = 3265;
constexpr long CampoEmIndice = 3280;
constexpr long ChavePrimariaJaExiste = 3283;
constexpr long IndiceJaExiste = 3284;
constexpr long SintaxeConstraint = 3289;
constexpr long SintaxeCreateTable = 3290;
constexpr long SintaxeCreateIndex = 3291;
constexpr long SintaxeCampo = 3292;
constexpr long SintaxeAlterTable = 3293;
constexpr long SintaxeDrop = 3295;
constexpr long CampoNaoNulo = 3314;
constexpr long ValoresDiferentes = 3346;
constexpr long FormatoNaoReconhecido = 3343;
constexpr long ConsultaComplexa = 3360;
constexpr long TabelaOuRestricao = 3371;
constexpr long IndiceNaoExiste = 3372;
constexpr long IndiceNomeJaExiste = 3375;
constexpr long TabelaNaoExiste = 3376;
constexpr long CampoJaExisteNaTabela = 3380;
constexpr long CampoNaoExisteNaTabela = 3381;
constexpr long ObjetoInvalido = 3420;
constexpr long TipoIncompativelCriterio = 3464;
}  // namespace jet

// The engine's Portuguese text for a Jet number, with each "|" replaced in order by
// the given names. Numbers it does not know give "Erro reservado (n); não há mensagem
// para este erro.".
std::string TextoJet(long numero, std::initializer_list<std::string_view> nomes = {});

// A numbered failure with the engine's text.
plataforma::ErroNumerado ErroJet(long numero, std::initializer_list<std::string_view> nomes = {});

// One entry of the engine's error list.
struct ErroMotor {
  long Number = 0;
  std::string Description;
};

// The failures of the last failed operation, most specific first; the general failure
// that the operation raised is the last entry. A successful operation leaves the list as
// it was, as the original engine did.
class ColecaoErros {
 public:
  std::size_t Count() const { return itens_.size(); }
  const ErroMotor& operator[](std::size_t i) const;  // error 3265 out of range
  auto begin() const { return itens_.begin(); }
  auto end() const { return itens_.end(); }

  void Definir(std::vector<ErroMotor> itens) { itens_ = std::move(itens); }
  void Limpar() { itens_.clear(); }

 private:
  std::vector<ErroMotor> itens_;
};

// The engine's error list (one per thread: the engine runs on the program's one thread).
ColecaoErros& Errors();

// Records a failure in the list, after the more specific entries given, and returns it
// so that the caller can throw it.
plataforma::ErroNumerado RegistrarFalha(plataforma::ErroNumerado falha,
                                        std::vector<ErroMotor> especificos = {});

// Records the engine's failure for a Jet number in the list and throws it.
[[noreturn]] void LancarJet(long numero, std::initializer_list<std::string_view> nomes = {});

// Counts the failures recorded so far (a guard compares it before and after an
// operation to know whether the operation's failure is already in the list).
unsigned long GeracaoDasFalhas();

}  // namespace motor
