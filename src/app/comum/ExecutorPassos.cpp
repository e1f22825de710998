/*
 * Builds the failure texts of the print procedure's step runner and wires them into its tolerant
 * policy. The first callback warns that the printout may have flaws; the second says that printing
 * was cancelled.
 */
#include "app/comum/ExecutorPassos.h"

#include <string>
#include <string_view>

#include "plataforma/Interface.h"

namespace recibo {
std::string TextoDaFalha(const plataforma::ErroNumerado& e) {
  const std::string& descricao = e.Descricao();
  // An engine's text that is a sentence already keeps its own full stop.
  const bool terminada = !descricao.empty() && std::string_view(".!?").find(descricao.back()) != std::string_view::npos;
  return "Ocorreu o erro " + std::to_string(e.Numero()) + " - " + descricao + (terminada ? "" : "!");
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
