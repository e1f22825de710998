/*
 * Reads the message file's lines through LerLinhasArquivo and joins them with CR LF; a file that
 * cannot be read raises error 53.
 */
#include "app/imprime_orcamento/MensagemPdo.h"

#include <optional>
#include <vector>

#include "output/ArquivoTexto.h"
#include "plataforma/Erro.h"

namespace recibo {

std::string LerMensagemPdo(std::string_view caminho) {
  const std::optional<std::vector<std::string>> linhas = ModuloIntegrado::LerLinhasArquivo(caminho);
  if (!linhas) plataforma::Lancar(plataforma::erro::ArquivoNaoEncontrado);
  std::string texto;
  for (const std::string& linha : *linhas) texto += texto.empty() ? linha : "\r\n" + linha;
  return texto;
}

}  // namespace recibo
