// The process-wide server transport of pass-through queries and links.
#include "db/motor/servidor/Servidor.h"

#include "db/motor/ErrosJet.h"

namespace motor {
namespace {

// A function-local static is built on first use, so the slot exists whatever order files are
// initialised in.
std::shared_ptr<ServidorOdbc>& Instalado() {
  static std::shared_ptr<ServidorOdbc> servidor;
  return servidor;
}

}  // namespace

void DefinirServidorOdbc(std::shared_ptr<ServidorOdbc> servidor) { Instalado() = std::move(servidor); }

// Returns a copy of the shared pointer, so a caller keeps its transport alive even if another is
// installed meanwhile.
std::shared_ptr<ServidorOdbc> ServidorOdbcAtual() { return Instalado(); }

void FalharNoServidor(long numeroNativo, const std::string& texto) {
  throw RegistrarFalha(ErroJet(jet::FalhaOdbc), {{numeroNativo, texto}});
}

void FalharNoServidor(std::vector<ErroMotor> diagnosticos, bool conexao, std::string_view origem) {
  throw RegistrarFalha(conexao ? ErroJet(jet::FalhaConexaoOdbc, {origem}) : ErroJet(jet::FalhaOdbc),
                       std::move(diagnosticos));
}

}  // namespace motor
