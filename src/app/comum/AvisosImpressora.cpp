#include "app/comum/AvisosImpressora.h"

#include <sys/stat.h>

#include <iostream>

#include "plataforma/Ini.h"
#include "plataforma/Interface.h"

namespace recibo {
namespace {

constexpr const char* kArquivoEstacao = "ZARVO.INI";

bool Existe(const std::string& caminho) {
  struct stat st {};
  return ::stat(caminho.c_str(), &st) == 0;
}

}  // namespace

std::string TextoSemImpressora(const std::string& chave) {
  const std::string arquivo = plataforma::CaminhoPerfil(kArquivoEstacao).string();
  const std::string pasta = plataforma::PastaWindows().string();
  std::string texto = "A estação não tem impressora de comprovantes definida: ";
  if (!Existe(pasta)) {
    texto += "a pasta de configurações " + pasta + " não existe.";
  } else if (!Existe(arquivo)) {
    texto += "o arquivo de configurações " + arquivo + " não existe.";
  } else {
    texto += chave + " da seção [Imprime Bobina] de " + arquivo + " está vazia.";
  }
  return texto + "\nPara definir a impressora, use: zarvo-config definir \"Imprime Bobina\" " + chave +
         " NOME_DA_FILA";
}

void AvisarImpressoraNaoAberta(const std::string& programa, const std::string& texto) {
  std::cerr << programa << ": " << texto << "\n";
  if (plataforma::InterfaceAtual().Grafica()) plataforma::MsgBox(texto, plataforma::Icone::Critico);
}

void AvisarEntregaParada(const std::string& impressora, const std::string& aviso) {
  plataforma::MsgBox("O comprovante foi entregue à impressora \"" + impressora + "\", mas ainda não vai sair: " +
                         aviso + ".\nEle fica guardado na fila e sai quando a impressora voltar a imprimir.",
                     plataforma::Icone::Exclamacao);
}

}  // namespace recibo
