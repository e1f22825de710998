/*
 * Prints free text on the roll, word-wrapped to the roll's width. Func_Imprimir_Texto_Bobina
 * stores the normalised text as shared pending state and then takes words from it one at a time
 * through Func_Proxima_Palavra. The two functions must run in that order, since the word function
 * only reads what the printer stored.
 */
#include "output/TextoBobina.h"

#include <utility>

#include "output/EstadoBobina.h"
#include "output/FormatacaoTexto.h"
#include "plataforma/Globais.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

struct TextoPendente {
  std::string texto;
};

// The pending text lives in Globais, so both functions see the same string between calls.
std::string& Pendente() { return plataforma::Globais::Obter<TextoPendente>().texto; }

}  // namespace

std::string Func_Proxima_Palavra() {
  std::string& pendente = Pendente();
  const size_t espaco = pendente.find(' ');
  if (espaco == std::string::npos) return std::exchange(pendente, std::string());
  const size_t quebra = pendente.find('\n');
  const size_t corte = (quebra != std::string::npos && quebra < espaco) ? quebra : espaco;
  std::string palavra = pendente.substr(0, corte + 1);
  pendente.erase(0, corte + 1);
  return palavra;
}

void Func_Imprimir_Texto_Bobina(std::string_view texto) {
  const long largura = Bobina().LarguraBobina;
  Pendente() = plataforma::Trim(Func_Normalizar_Texto(texto));
  std::string linha;
  for (;;) {
    std::string palavra = Func_Proxima_Palavra();
    if (palavra.empty()) break;
    const bool terminaEmQuebra = !linha.empty() && linha.back() == '\n';
    // Using >= keeps lines under the width: at width 40, a 35-character line plus a 5-character
    // word prints the line first.
    if (terminaEmQuebra || plataforma::Len(linha) + plataforma::Len(palavra) >= largura) {
      // The line break that ended the source line goes, as the printer adds its own; a
      // bare line feed takes only itself, never the character before it.
      if (terminaEmQuebra) {
        linha.pop_back();
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      }
      ImprimirBobina(linha);
      linha = std::move(palavra);
    } else {
      linha += palavra;
    }
  }
  // The last line always prints, even when empty, which is why an empty text gives one empty line.
  ImprimirBobina(linha);
  Pendente().clear();
}

}  // namespace ModuloIntegrado
