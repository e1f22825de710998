// CUPS queues through the CUPS module, loaded the first time a job or a question needs a
// queue: a job to a file or a preview never loads libcups. A raw job to a page printer is
// drawn and sent as a PDF (SpoolerPagina.cpp).
#include "plataforma/SpoolerCups.h"

#include "plataforma/Ini.h"
#include "plataforma/Modulos.h"
#include "plataforma/SpoolerDestinos.h"
#include "plataforma/Texto.h"

namespace plataforma {
namespace {

constexpr const char* kSemCups = "o suporte às filas do CUPS não está disponível: ";

const FuncoesCups* Cups(std::string& erro) { return Modulo<FuncoesCups>(kModuloCups, kEntradaCups, erro); }

}  // namespace

std::optional<bool> LerTipoDeImpressora(std::string_view valor) {
  const std::string v = LCase(Trim(valor));
  if (v == "bruta") return false;
  if (v == "pagina" || v == "página") return true;
  return std::nullopt;
}

std::optional<bool> TipoForcadoDaFila(std::string_view fila) {
  if (fila.empty()) return std::nullopt;
  std::string valor;
  LerPerfil(kSecaoTipoImpressora, fila, "", valor, 64, "ZARVO.INI");
  return LerTipoDeImpressora(valor);
}

TipoDeFila ConsultarTipoDeFila(std::string_view fila) {
  TipoDeFila t;
  if (const auto forcado = TipoForcadoDaFila(fila)) {
    t.respondeu = t.forcado = true;
    t.pagina = *forcado;
    return t;
  }
  std::string erro;
  const FuncoesCups* cups = Cups(erro);
  if (!cups) {
    t.motivo = kSemCups + erro;
    return t;
  }
  const DescricaoFila d = cups->descrever(fila);
  t.respondeu = d.respondeu && d.existe;
  t.pagina = d.pagina;
  t.modelo = d.modelo;
  t.motivo = d.motivo;
  return t;
}

AberturaImpressao AbrirImpressaoCups(std::optional<std::string_view> fila, std::string_view documento,
                                     TipoDocumento tipo) {
  std::string erro;
  const FuncoesCups* cups = Cups(erro);
  if (!cups) return Falha("O suporte às filas do CUPS não está disponível: " + erro + ".");
  if (tipo == TipoDocumento::Bruto && fila) {
    const std::optional<bool> forcado = TipoForcadoDaFila(*fila);
    // A queue set as raw takes the bytes without asking CUPS; otherwise its description
    // decides the kind, when nothing forces it, and gives the paper.
    if (forcado == false) return cups->abrir(fila, documento, tipo);
    const DescricaoFila d = cups->descrever(*fila);
    if (forcado.value_or(d.existe && d.pagina))
      return AbrirImpressaoPagina(cups->abrir(fila, documento, TipoDocumento::Pdf), d.larguraPts, d.alturaPts);
  }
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
