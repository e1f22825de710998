// The advertisement lines of the station: "Propag.ini" in the suite's program folder,
// one line of text each, Windows-1252 on disk, the list ending at the first blank line.

#include <fstream>
#include <string>

#include "config/Arquivos.h"
#include "config/GlobaisModulo.h"
#include "config/configINI.h"
#include "plataforma/ArquivoAtomico.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

// One line as the platform's line input gives it: ends at CR LF, CR or LF (files
// written on Linux end their lines with LF alone). False at the end of the file.
bool LerLinha(std::istream& entrada, std::string& linha) {
  linha.clear();
  int c = entrada.get();
  if (c == std::char_traits<char>::eof()) return false;
  while (c != std::char_traits<char>::eof() && c != '\r' && c != '\n') {
    linha.push_back(static_cast<char>(c));
    c = entrada.get();
  }
  if (c == '\r' && entrada.peek() == '\n') entrada.get();
  return true;
}

}  // namespace

void configINI::LerPropagandas() {
  auto& propagandas = Propagandas();
  propagandas.assign(1, std::string());

  const std::string caminho = CaminhoPrograma() + "Propag.ini";
  if (!Func_Arquivo_Existe(caminho)) return;

  // A failure while reading ends the list; the lines already stored stay.
  try {
    std::ifstream arquivo(caminho, std::ios::in | std::ios::binary);
    if (!arquivo.is_open()) return;
    std::string bruta;
    while (LerLinha(arquivo, bruta)) {
      std::string linha = plataforma::DeWindows1252(bruta);
      if (plataforma::EmBranco(linha)) break;
      propagandas.back() = std::move(linha);
      propagandas.emplace_back();
    }
  } catch (...) {
  }
}

void configINI::GravarPropagandas() {
  // The whole list goes to disk in one replacement: a station that stops half-way keeps
  // its old list rather than the first lines of the new one.
  plataforma::PularSeFalhar([&] {
    const auto& propagandas = Propagandas();
    std::string conteudo;
    for (size_t i = 0; i + 1 < propagandas.size(); ++i)
      conteudo.append(plataforma::ParaWindows1252(propagandas[i])).append("\r\n");
    plataforma::SubstituirArquivo(CaminhoPrograma() + "Propag.ini", conteudo);
  });
}

}  // namespace ModuloIntegrado
