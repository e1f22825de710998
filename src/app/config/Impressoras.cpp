/*
 * Builds the zarvo-config printer report and the check run before a printer name is saved. Each
 * name is classified by its prefix as screen, file or preview, and otherwise treated as a CUPS
 * queue. The spooler queries ConsultarImpressora and ConsultarTipoDeFila supply the state shown
 * for it. MostrarImpressoras reads both receipt-printer keys from a fresh configINI, then lists
 * every queue the spooler reports. ProblemaDaImpressora applies the same classification but
 * returns only what would stop printing.
 */
#include "app/config/Impressoras.h"

#include <string>
#include <vector>

#include "config/configINI.h"
#include "plataforma/Ini.h"
#include "plataforma/Spooler.h"

namespace zarvo_config {
namespace {

// "pronta, aceita trabalhos", "parada, aceita trabalhos: acabou o papel", ...
std::string Situacao(const plataforma::EstadoImpressora& e) {
  // An empty situation is shown as "pronta". For example, "parada", accepting jobs, with reason
  // "acabou o papel", gives "parada, aceita trabalhos: acabou o papel".
  std::string texto = e.situacao.empty() ? std::string("pronta") : e.situacao;
  texto += e.aceitaTrabalhos ? ", aceita trabalhos" : ", não aceita trabalhos";
  if (!e.motivo.empty()) texto += ": " + e.motivo;
  return texto;
}

// A file printer or a preview: the job is written to a file.
bool GravaEmArquivo(const std::string& nome) {
  return nome.starts_with(plataforma::kPrefixoArquivo) || nome.starts_with(plataforma::kPrefixoVisualizar);
}

// How the queue takes the receipt, and who said so.
std::string Tipo(const plataforma::TipoDeFila& t) {
  // When the spooler gave no answer, its reason is shown instead of a type.
  if (!t.respondeu) return "tipo desconhecido: " + t.motivo;
  std::string texto = t.pagina ? "de página: recebe o comprovante desenhado em PDF"
                               : "bruta: recebe os códigos ESC/P";
  // A type forced in ZARVO.INI is named as such, and this takes precedence over the model the
  // queue reports.
  if (t.forcado) texto += std::string(" (definido em [") + plataforma::kSecaoTipoImpressora + "] do ZARVO.INI)";
  else if (!t.modelo.empty()) texto += " (" + t.modelo + ")";
  return texto;
}

void MostrarImpressora(std::ostream& saida, const std::string& chave, const std::string& nome) {
  saida << "[Imprime Bobina] " << chave << "=" << nome << "\n";
  // A name made only of spaces and tabs counts as unset, and the spooler is not asked about it.
  if (nome.find_first_not_of(" \t") == std::string::npos) {
    saida << "  nenhuma impressora definida: zarvo-config definir \"Imprime Bobina\" " << chave << " NOME_DA_FILA\n";
    return;
  }
  const plataforma::EstadoImpressora e = plataforma::ConsultarImpressora(nome);
  const bool arquivo = GravaEmArquivo(nome);
  // The screen, file and preview prefixes are tested before the spooler's reply is used, since
  // those printers are not CUPS queues; for them `existe` tells whether the screen or file can be
  // used.
  if (nome.starts_with(plataforma::kPrefixoTela)) {
    saida << "  " << (e.existe ? "tela: mostra o comprovante numa janela, de onde se imprime numa impressora escolhida "
                                 "ali (só numa sessão gráfica)"
                               : "tela: " + e.motivo)
          << "\n";
  } else if (arquivo) {
    saida << "  " << (e.existe ? e.situacao + ": pode ser gravado" : "não pode ser gravado: " + e.motivo) << "\n";
  } else if (!e.respondeu) {
    saida << "  fila do CUPS: " << e.motivo << "\n";
  } else if (!e.existe) {
    saida << "  fila do CUPS: " << (e.motivo.empty() ? "não existe" : e.motivo) << "\n";
  } else {
    saida << "  fila do CUPS: existe, " << Situacao(e) << "\n";
    saida << "  " << Tipo(plataforma::ConsultarTipoDeFila(nome)) << "\n";
  }
}

}  // namespace

std::string ProblemaDaImpressora(const std::string& nome) {
  // A blank name yields no warning here.
  if (nome.find_first_not_of(" \t") == std::string::npos) return {};
  const plataforma::EstadoImpressora e = plataforma::ConsultarImpressora(nome);
  if (e.existe) return {};
  // When the spooler did not answer, its reason is returned whatever the printer's kind.
  if (!e.respondeu) return e.motivo;
  const bool arquivo = GravaEmArquivo(nome);
  if (arquivo) return "não pode ser gravado: " + e.motivo;
  return e.motivo.empty() ? "a fila não existe" : e.motivo;
}

int MostrarImpressoras(std::ostream& saida) {
  saida << "# " << plataforma::CaminhoPerfil("ZARVO.INI").string() << "\n";
  const ModuloIntegrado::configINI ini;
  MostrarImpressora(saida, "Impressora1", ini.BOBINAS_Impressora1);
  MostrarImpressora(saida, "Impressora2", ini.BOBINAS_Impressora2);

  std::string motivo;
  // FilasDeImpressao fills `motivo` when it cannot list the queues. An empty `motivo` with no
  // queues means the spooler answered with none, which brings the lpadmin hint.
  const std::vector<std::string> filas = plataforma::FilasDeImpressao(&motivo);
  saida << "# filas do CUPS que a estação pode usar\n";
  if (!motivo.empty()) {
    saida << "  " << motivo << "\n";
  } else if (filas.empty()) {
    saida << "  nenhuma fila (crie uma com lpadmin -p NOME -E -v DISPOSITIVO -m raw)\n";
  }
  for (const std::string& fila : filas)
    saida << fila << ": " << Situacao(plataforma::ConsultarImpressora(fila)) << "; "
          << Tipo(plataforma::ConsultarTipoDeFila(fila)) << "\n";
  // Always 0, whatever the printers or the spooler said.
  return 0;
}

}  // namespace zarvo_config
