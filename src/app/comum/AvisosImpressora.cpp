#include "app/comum/AvisosImpressora.h"

#include <sys/stat.h>

#include <cerrno>
#include <iostream>

#include "plataforma/Diario.h"
#include "plataforma/Ini.h"
#include "plataforma/Interface.h"
#include "plataforma/TextoSistema.h"

namespace recibo {
namespace {

constexpr const char* kArquivoEstacao = "ZARVO.INI";

// What keeps `caminho` from being looked at: nothing (""), its absence, or the system's
// reason (no permission, a disk or network error); `ausente` tells which.
std::string ProblemaDoCaminho(const std::string& caminho, const std::string& oQue, bool& ausente) {
  struct stat st {};
  ausente = false;
  if (::stat(caminho.c_str(), &st) == 0) return {};
  const int erro = errno;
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
  std::string problema = ProblemaDoCaminho(pasta, "a pasta de configurações", ausente);
  if (problema.empty()) problema = ProblemaDoCaminho(arquivo, "o arquivo de configurações", ausente);
  // Settings that are there but cannot be read say nothing of the printer.
  if (!problema.empty() && !ausente)
    return "As configurações da estação não puderam ser lidas: " + problema;
  std::string texto = "A estação não tem impressora de comprovantes definida: ";
  if (!problema.empty()) {
    texto += problema;
  } else {
    texto += chave + " da seção [Imprime Bobina] de " + arquivo + " está vazia.";
  }
  return texto + "\nPara definir a impressora, use: zarvo-config definir \"Imprime Bobina\" " + chave +
         " NOME_DA_FILA";
}

void AvisarImpressoraNaoAberta(const std::string& programa, const std::string& texto) {
  std::cerr << programa << ": " << texto << "\n";
  plataforma::AnotarMensagem(texto);
  if (plataforma::InterfaceAtual().Grafica()) plataforma::MsgBox(texto, plataforma::Icone::Critico);
}

void AvisarEntregaParada(const std::string& impressora, const std::string& aviso) {
  plataforma::MsgBox("O comprovante foi entregue à impressora \"" + impressora + "\", mas ainda não vai sair: " +
                         aviso + ".\nEle fica guardado na fila e sai quando a impressora voltar a imprimir.",
                     plataforma::Icone::Exclamacao);
}

}  // namespace recibo
