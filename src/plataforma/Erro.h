// Numbered failures: the one exception type that carries the platform's and the
// database engine's error numbers with their Portuguese texts, and the small helpers
// that implement the system's error-handling styles on top of it.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace plataforma {

class ErroNumerado : public std::exception {
 public:
  // Without a text, the platform's own text for the number is used.
  explicit ErroNumerado(long numero);
  ErroNumerado(long numero, std::string descricao);

  long Numero() const noexcept { return numero_; }
  const std::string& Descricao() const noexcept { return descricao_; }
  const char* what() const noexcept override { return descricao_.c_str(); }

 private:
  long numero_;
  std::string descricao_;
};

// Ending the program at once ("End"): thrown, so that every open handle is released on
// the way out (an unfinished print job is cancelled), and caught only by main(), which
// exits with the status. The error-policy helpers below never swallow it.
struct ProgramaEncerrado {
  int codigoSaida;
};
[[noreturn]] void EncerrarPrograma(int codigoSaida);

// Numbers of the platform's runtime errors that the system tests.
namespace erro {
constexpr long ChamadaInvalida = 5;    // procedimento ou argumento inválido
constexpr long Estouro = 6;            // overflow
constexpr long IndiceForaDoIntervalo = 9;
constexpr long DivisaoPorZero = 11;
constexpr long TiposIncompativeis = 13;
constexpr long ArquivoNaoEncontrado = 53;
constexpr long FimDeArquivo = 62;
constexpr long ObjetoNaoDefinido = 91;
constexpr long ErroDeCaminho = 75;
constexpr long CaminhoNaoEncontrado = 76;
constexpr long UsoInvalidoDeNull = 94;
}  // namespace erro

// The platform's text for one of its numbers ("Erro definido pelo aplicativo ou
// pelo objeto" for numbers it does not know).
std::string TextoDoErro(long numero);

[[noreturn]] void Lancar(long numero);
[[noreturn]] void Lancar(long numero, std::string descricao);

// Turns any exception caught in a handler into the numbered form: a ErroNumerado stays
// as it is; anything else becomes error 5 with its what() text, or 7 for memory.
ErroNumerado ErroAtual();

// Style "skip a failing step": runs the step; a failure leaves things as they were and
// is otherwise ignored. Returns whether the step completed.
bool PularSeFalhar(const std::function<void()>& passo);

// Style "tolerate 94, 6 and 13 with one warning, cancel on anything else". The
// procedure runs its steps through Executar; the first tolerated failure calls
// `avisar` once; any other failure marks the policy cancelled, calls `cancelar` with it
// and ends the procedure by rethrowing as ProcedimentoCancelado.
class PoliticaTolerante {
 public:
  struct ProcedimentoCancelado {
    ErroNumerado erro;
  };
  using Tratador = std::function<void(const ErroNumerado&)>;

  PoliticaTolerante(Tratador avisar, Tratador cancelar);

  // Runs one step. Returns false when the step failed with a tolerated error (the rest
  // of the step was skipped); true when it completed.
  bool Executar(const std::function<void()>& passo);

  static bool Tolerado(long numero) {
    return numero == erro::UsoInvalidoDeNull || numero == erro::Estouro ||
           numero == erro::TiposIncompativeis;
  }
  bool JaAvisou() const { return avisou_; }

 private:
  Tratador avisar_;
  Tratador cancelar_;
  bool avisou_ = false;
};

// Style "pass to the caller or handle here": with the caller's switch True the failure
// propagates; with it False the handler receives it and its result is returned.
template <typename T>
T RepassarOuTratar(bool vRotinaQueChamaTemTratamentoErro, const std::function<T()>& operacao,
                   const std::function<T(const ErroNumerado&)>& tratar) {
  if (vRotinaQueChamaTemTratamentoErro) return operacao();
  try {
    return operacao();
  } catch (const ProgramaEncerrado&) {
    throw;
  } catch (...) {
    return tratar(ErroAtual());
  }
}

}  // namespace plataforma
