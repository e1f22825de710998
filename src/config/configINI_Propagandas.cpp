// The advertisement lines of the station: "Propag.ini" in the suite's program folder,
// one line of text each, the list ending at the first blank line; Windows-1252 on disk as
// the suite keeps it, or UTF-8 for a file that a Linux editor saved so, which stays UTF-8.

#include <sstream>
#include <string>

#include "config/Arquivos.h"
#include "config/GlobaisModulo.h"
#include "config/configINI.h"
#include "plataforma/ArquivoAtomico.h"
#include "plataforma/Erro.h"
#include "plataforma/IniTexto.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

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
    std::string bytes;
    if (!plataforma::LerArquivoInteiro(caminho, bytes)) return;
    const bool utf8 = plataforma::ini::EhUtf8(bytes);
    if (utf8 && bytes.starts_with(kMarcaUtf8)) bytes.erase(0, kMarcaUtf8.size());
    std::istringstream arquivo(std::move(bytes));
    std::string bruta;
    while (LerLinha(arquivo, bruta)) {
      std::string linha = utf8 ? bruta : plataforma::DeWindows1252(bruta);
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
    const std::string caminho = CaminhoPrograma() + "Propag.ini";
    std::string antes;
    const bool utf8 = plataforma::LerArquivoInteiro(caminho, antes) && plataforma::ini::EhUtf8(antes);
    std::string conteudo = utf8 && antes.starts_with(kMarcaUtf8) ? std::string(kMarcaUtf8) : std::string();
    for (size_t i = 0; i + 1 < propagandas.size(); ++i)
      conteudo.append(utf8 ? propagandas[i] : plataforma::ParaWindows1252(propagandas[i])).append("\r\n");
    // Windows-1252 bytes that happen to form UTF-8 ("Ã©" written is "é" read) would not
    // read back as written: only a UTF-8 file says what was written then, so the file
    // turns UTF-8 whole, as the settings file's writer does.
    if (!utf8 && plataforma::ini::EhUtf8(conteudo)) conteudo = plataforma::DeWindows1252(conteudo);
    plataforma::SubstituirArquivo(caminho, conteudo);
  });
}

}  // namespace ModuloIntegrado
