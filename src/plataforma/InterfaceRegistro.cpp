/*
 * Test form of Interface: each call is recorded in public fields that a test reads afterwards.
 * Retry/Cancel boxes take their answers from the `respostas` queue, and screen windows answer
 * `escolhaNaTela`.
 */
#include "plataforma/Interface.h"

namespace plataforma {

void InterfaceRegistro::MostrarJanelaStatus(const std::string& rotulo) {
  rotuloStatus = rotulo;
  statusVisivel = true;
}

void InterfaceRegistro::TrazerJanelaStatusAFrente() { ++vezesAFrente; }

void InterfaceRegistro::FecharJanelaStatus() { statusVisivel = false; }

int InterfaceRegistro::MsgBox(const std::string& texto, Icone icone, Botoes botoes,
                              const std::string& titulo) {
  mensagens.push_back({texto, icone, botoes, titulo});
  // An OK box has a single button, so it never takes an answer meant for a later
  // Retry/Cancel box.
  if (botoes == Botoes::OK) return vbOK;
  if (respostas.empty()) return vbCancel;
  const int resposta = respostas.front();
  // Removing from the front uses the answers in the order the test listed them.
  respostas.erase(respostas.begin());
  return resposta;
}

std::optional<std::string> InterfaceRegistro::MostrarNaTela(const std::string& titulo, const std::string& png,
                                                             const std::vector<std::string>& impressoras) {
  telas.push_back({titulo, png, impressoras});
  // The same answer for every window; unlike `respostas`, it is not used up.
  return escolhaNaTela;
}

void InterfaceRegistro::SimularFechamentoStatus() {
  // With no handler set, the simulated close does nothing, just as a real close would be ignored.
  if (aoFecharStatus_) aoFecharStatus_();
}

}  // namespace plataforma
