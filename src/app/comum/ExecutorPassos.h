// The print procedure's error policy, applied step by step: errors 94, 6 and 13 give
// one warning per job and the procedure goes on with the next step; any other error
// shows the cancel message and ends the procedure (ProcedimentoCancelado).
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "plataforma/Erro.h"

namespace recibo {

// "Ocorreu o erro N - descrição!", the first line of the procedure's failure messages; a
// description that ends a sentence already keeps its own stop, without the "!".
std::string TextoDaFalha(const plataforma::ErroNumerado& e);

class ExecutorPassos {
 public:
  using ProcedimentoCancelado = plataforma::PoliticaTolerante::ProcedimentoCancelado;

  ExecutorPassos();

  // Runs one step. False when it failed with a tolerated error: what it should have set
  // keeps its previous content.
  bool Passo(const std::function<void()>& passo) { return politica_.Executar(passo); }

  // Tests a condition. A tolerated failure of the test counts as true, so that the
  // steps the condition guards still run.
  bool Se(const std::function<bool()>& teste) {
    bool resultado = true;
    politica_.Executar([&] { resultado = teste(); });
    return resultado;
  }

  // A value computed in one step; on a tolerated failure `anterior` stays.
  template <typename T, typename F>
  T Valor(T anterior, F&& calculo) {
    politica_.Executar([&] { anterior = calculo(); });
    return anterior;
  }

  bool JaAvisou() const { return politica_.JaAvisou(); }

 private:
  plataforma::PoliticaTolerante politica_;
};

}  // namespace recibo
