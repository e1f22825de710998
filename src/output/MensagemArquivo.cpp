// A message template file printed on the roll with the sale's values in its
// placeholders.
#include <string>

#include "config/Arquivos.h"
#include "db/motor/recordset/Recordset.h"
#include "output/ArquivoTexto.h"
#include "output/Buscas.h"
#include "output/DocumentosBobina.h"
#include "output/EstadoBobina.h"
#include "output/FormatacaoTexto.h"
#include "output/TextoBobina.h"
#include "plataforma/Erro.h"
#include "plataforma/Formato.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

std::string NomeDe(std::unique_ptr<motor::Recordset>& rs) {
  if (!rs) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  return TextoDe(rs->Fields("Nome").Value());
}

}  // namespace

void Func_Imprimir_Mensagem_Arquivo(const std::string& caminho, const std::string& numeroOrcamento,
                                    plataforma::Data emissao) {
  if (!Func_Arquivo_Existe(caminho)) return;
  const auto linhas = LerLinhasArquivo(caminho);
  if (!linhas) return;
  std::string texto;
  for (size_t i = 0; i < linhas->size(); ++i) texto += (i ? "\r\n" : "") + Func_Normalizar_Texto((*linhas)[i]);
  // The text is upper case by now, so placeholders written in lower case match too.
  const plataforma::Variant momento(emissao);
  texto = plataforma::Replace(texto, "#NOMECLI#", NomeDe(RsCliente()));
  texto = plataforma::Replace(texto, "#NUMORCA#", numeroOrcamento);
  texto = plataforma::Replace(texto, "#DATAEMISSAO#", plataforma::Format(momento, "DD/MM/YYYY"));
  texto = plataforma::Replace(texto, "#HORAEMISSAO#", plataforma::Format(momento, "HH:MM:SS"));
  texto = plataforma::Replace(texto, "#FUNCIONARIO#", NomeDe(RsFuncionario()));
  ImprimirRegua('=');
  Func_Imprimir_Texto_Bobina(texto);
}

}  // namespace ModuloIntegrado
