/*
 * Keeps one process-wide list of release actions, each stored once, and runs them in order of
 * registration whenever AntesDeEsperar is called.
 */
#include "plataforma/AntesDeEsperar.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "plataforma/Permanente.h"

namespace plataforma {
namespace {

struct Registro {
  std::mutex trava;
  std::vector<void (*)()> acoes;
};

Registro& Global() { return Permanente<Registro>(); }

}  // namespace

void SoltarAntesDeEsperar(void (*soltar)()) {
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
  if (std::find(r.acoes.begin(), r.acoes.end(), soltar) == r.acoes.end()) r.acoes.push_back(soltar);
}

void AntesDeEsperar() {
  // The list is copied and the lock released before the calls, so an action may register another
  // without deadlocking.
  std::vector<void (*)()> acoes;
  {
    Registro& r = Global();
    const std::lock_guard<std::mutex> guarda(r.trava);
    acoes = r.acoes;
  }
  for (void (*acao)() : acoes) acao();
}

}  // namespace plataforma
