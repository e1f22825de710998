// CUPS queues through the CUPS module, loaded the first time a job or a question needs a
// queue: a job to a file or a preview never loads libcups.
#include "plataforma/SpoolerCups.h"

#include "plataforma/Modulos.h"
#include "plataforma/SpoolerDestinos.h"

namespace plataforma {
namespace {

constexpr const char* kSemCups = "o suporte às filas do CUPS não está disponível: ";

const FuncoesCups* Cups(std::string& erro) { return Modulo<FuncoesCups>(kModuloCups, kEntradaCups, erro); }

}  // namespace

AberturaImpressao AbrirImpressaoCups(std::optional<std::string_view> fila, std::string_view documento,
                                     TipoDocumento tipo) {
  std::string erro;
  const FuncoesCups* cups = Cups(erro);
  if (!cups) return Falha("O suporte às filas do CUPS não está disponível: " + erro + ".");
  return cups->abrir(fila, documento, tipo);
}

EstadoImpressora ConsultarFilaCups(std::string_view fila) {
  std::string erro;
  if (const FuncoesCups* cups = Cups(erro)) return cups->consultar(fila);
  EstadoImpressora e;
  e.motivo = kSemCups + erro;
  return e;
}

std::vector<std::string> ListarFilasCups(std::string* motivo) {
  std::string erro;
  if (const FuncoesCups* cups = Cups(erro)) return cups->listar(motivo);
  if (motivo) *motivo = kSemCups + erro;
  return {};
}

}  // namespace plataforma
