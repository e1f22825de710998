#include "app/ExecutorPassos.h"

#include <string>

#include "plataforma/Interface.h"

namespace recibo {
namespace {

std::string Falha(const plataforma::ErroNumerado& e) {
  return "Ocorreu o erro " + std::to_string(e.Numero()) + " - " + e.Descricao() + "!\n";
}

}  // namespace

ExecutorPassos::ExecutorPassos()
    : politica_(
          [](const plataforma::ErroNumerado& e) {
            plataforma::MsgBox(Falha(e) + "A impressão poderá conter falhas.", plataforma::Icone::Exclamacao);
          },
          [](const plataforma::ErroNumerado& e) {
            plataforma::MsgBox(Falha(e) + "A impressão foi cancelada!", plataforma::Icone::Critico);
          }) {}

}  // namespace recibo
