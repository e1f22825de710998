/*
 * Composes and raises the notices a printing command gives about its receipt printer.
 * TextoSemImpressora and TextoImpressoraNaoAberta only build text. The Avisar functions send a
 * text to standard error, and some also send it to the run's record through AnotarMensagem and to
 * a message box when the current interface is graphical. A caller can build a text with one of the
 * Texto functions and pass it to AvisarImpressoraNaoAberta. ProblemaDoCaminho turns a failed stat
 * of the settings folder or file into a sentence a technician can act on, and reports whether the
 * path is simply absent.
 */
#include "app/comum/AvisosImpressora.h"

#include <sys/stat.h>

#include <cerrno>
#include <iostream>

#include "plataforma/Diario.h"
#include "plataforma/Ini.h"
#include "plataforma/Interface.h"
#include "plataforma/Spooler.h"
#include "plataforma/TextoSistema.h"

namespace recibo {
namespace {

constexpr const char* kArquivoEstacao = "ZARVO.INI";

// What keeps `caminho` from being looked at: nothing (""), its absence, or the system's
// reason (no permission, a disk or network error); `ausente` tells which.
std::string ProblemaDoCaminho(const std::string& caminho, const std::string& oQue, bool& ausente) {
  struct stat st {};
  ausente = false;
  // A successful stat means the path can be looked at, so the result is empty and `ausente` stays
  // false.
  if (::stat(caminho.c_str(), &st) == 0) return {};
  // errno is copied at once, because the string building below calls the library and may change
  // it.
  const int erro = errno;
  // ENOTDIR also counts as absence: a part of the path that is a file rather than a folder means
  // the path cannot exist.
  ausente = erro == ENOENT || erro == ENOTDIR;
  if (ausente) return oQue + " " + caminho + " não existe.";
  if (erro == EACCES || erro == EPERM) return "sem permissão para ler " + oQue + " " + caminho + ".";
  return "erro de disco ou de rede ao ler " + oQue + " " + caminho + " (" + plataforma::TextoDoErroSistema(erro) +
         ").";
}

}  // namespace

std::string TextoSemImpressora(const std::string& chave) {
  const std::string arquivo = plataforma::CaminhoPerfil(kArquivoEstacao).string();
  const std::string pasta = plataforma::PastaWindows().string();
  bool ausente = false;
  // The folder is checked first, and the file only when the folder is fine, so a missing folder is
  // reported once rather than as a missing file inside it.
  std::string problema = ProblemaDoCaminho(pasta, "a pasta de configurações", ausente);
  if (problema.empty()) problema = ProblemaDoCaminho(arquivo, "o arquivo de configurações", ausente);
  // Settings that are there but cannot be read say nothing of the printer.
  if (!problema.empty() && !ausente)
    return "Chame o técnico: as configurações desta estação não puderam ser lidas.\n"
           "As configurações da estação não puderam ser lidas: " +
           problema;
  // Reached when the settings are absent, in which case `problema` names what is missing, or when
  // they are readable, in which case the key itself must be blank.
  std::string texto =
      "Chame o técnico para definir a impressora de comprovantes desta estação.\n"
      "A estação não tem impressora de comprovantes definida: ";
  if (!problema.empty()) {
    texto += problema;
  } else {
    texto += chave + " da seção [Imprime Bobina] de " + arquivo + " está vazia.";
  }
  // Every variant ends with the zarvo-config command that sets the key.
  return texto + "\nPara definir a impressora, use: zarvo-config definir \"Imprime Bobina\" " + chave +
         " NOME_DA_FILA";
}

std::string TextoImpressoraNaoAberta(const std::string& impressora, const std::string& motivo) {
  // What the clerk can do follows from where the open failed: a part of the program, the
  // print service or the queue's name is the technician's; anything else is most often
  // the printer itself.
  std::string conselho;
  // The screen prefix is tested first, so a screen printer gets the screen advice whatever the
  // reason says. The other tests match the spooler's reason text, and the first match wins.
  if (impressora.starts_with(plataforma::kPrefixoTela))
    conselho = "Chame o técnico: a impressora desta estação é a tela, e o comprovante não pôde ser mostrado nela.";
  else if (motivo.find("o módulo ") != std::string::npos)
    conselho = "Chame o técnico: falta uma parte do programa nesta estação (reinstale o zarvo-imprime).";
  else if (motivo.starts_with("Não foi possível conectar ao servidor de impressão") ||
           motivo.starts_with("O servidor de impressão"))
    conselho = "Chame o técnico: o serviço de impressão (CUPS) desta estação não está funcionando.";
  else if (motivo.find("não existe no servidor de impressão") != std::string::npos)
    conselho = "Chame o técnico: a impressora definida nesta estação não existe.";
  else
    conselho = "Verifique se a impressora está ligada, conectada e com papel e imprima de novo; se não der certo, "
               "chame o técnico.";
  // The reason goes on after a colon: its first letter is not a capital there.
  std::string detalhe = motivo;
  // The first letter is lowered only when the second is not also a capital, so an acronym stays as
  // it is. For example, "A fila parou" becomes "a fila parou", but "CUPS parou" is unchanged. Only
  // ASCII capitals are tested, so an accented initial is left alone.
  if (!detalhe.empty() && detalhe[0] >= 'A' && detalhe[0] <= 'Z' &&
      !(detalhe.size() > 1 && detalhe[1] >= 'A' && detalhe[1] <= 'Z'))
    detalhe[0] = static_cast<char>(detalhe[0] - 'A' + 'a');
  return conselho + "\nA impressora \"" + impressora + "\" não pôde ser aberta: " + detalhe;
}

void AvisarImpressoraNaoAberta(const std::string& programa, const std::string& texto) {
  // The line on standard error and the record are written under every interface; the box appears
  // only under a graphical one.
  std::cerr << programa << ": " << texto << "\n";
  plataforma::AnotarMensagem(texto);
  if (plataforma::InterfaceAtual().Grafica()) plataforma::MsgBox(texto, plataforma::Icone::Critico);
}

void AvisarVisualizacaoPronta(const std::string& programa, const std::string& impressora) {
  // Any printer whose name does not start with the preview prefix gives no notice. For
  // "visualizar:/tmp/r.pdf" the text names "/tmp/r.pdf".
  if (impressora.rfind(plataforma::kPrefixoVisualizar, 0) != 0) return;
  const std::string texto = "O comprovante foi desenhado em " + impressora.substr(plataforma::kPrefixoVisualizar.size()) +
                            " (nada foi para o papel).";
  std::cerr << programa << ": " << texto << "\n";
  if (plataforma::InterfaceAtual().Grafica()) plataforma::MsgBox(texto, plataforma::Icone::Informacao);
}

void AvisarFechadoSemImprimir(const std::string& programa) {
  const std::string texto = "O comprovante foi fechado na tela sem ser impresso.";
  std::cerr << programa << ": " << texto << "\n";
  // Only standard error and the record are written; no box is shown.
  plataforma::AnotarMensagem(texto);
}

void AvisarEntregaParada(const std::string& impressora, const std::string& aviso) {
  // This notice is always a box, whatever the interface, with no standard-error line and no
  // record, unlike the other notices.
  plataforma::MsgBox("Verifique se a impressora está ligada e tem papel: o comprovante sai quando ela voltar a "
                     "imprimir.\nO comprovante foi entregue à impressora \"" + impressora + "\", mas ainda não vai sair: " +
                         aviso + ".\nEle fica guardado na fila e sai quando a impressora voltar a imprimir.",
                     plataforma::Icone::Exclamacao);
}

}  // namespace recibo
