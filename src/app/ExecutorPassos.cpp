/*
 * Builds the step runner's failure policy from two message boxes, both opening with the failure's
 * number and description: one warns that the printout may hold faults, the other says it was
 * cancelled.
 */
#include "app/ExecutorPassos.h"

#include <string>

#include "plataforma/Interface.h"

namespace recibo {
std::string TextoDaFalha(const plataforma::ErroNumerado& e) {
  return "Ocorreu o erro " + std::to_string(e.Numero()) + " - " + e.Descricao() + "!";
}

ExecutorPassos::ExecutorPassos()
    : politica_(
          [](const plataforma::ErroNumerado& e) {
            plataforma::MsgBox(TextoDaFalha(e) + "\nA impressão poderá conter falhas.", plataforma::Icone::Exclamacao);
          },
          [](const plataforma::ErroNumerado& e) {
            plataforma::MsgBox(TextoDaFalha(e) + "\nA impressão foi cancelada!", plataforma::Icone::Critico);
          }) {}

}  // namespace recibo
