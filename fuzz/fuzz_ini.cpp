// The profile reader and writer on a file made of the input. The input is three lines,
// the section, the key and the value to write (bytes of the file's code page,
// Windows-1252), followed by the bytes of the file. After GravarPerfil the written key
// reads back as a read gives a value (blanks and one pair of quotes dropped), every other
// key of the file reads as before, and a refused write leaves the file as it was.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Comum.h"
#include "plataforma/Ini.h"
#include "plataforma/IniTexto.h"
#include "plataforma/Texto.h"

namespace {

constexpr long kTamanho = 1L << 20;
constexpr std::string_view kAusente = "\x01<ausente>";

// Takes the text up to the next "\n" off `resto`; nothing when there is no "\n".
std::optional<std::string> TirarLinha(std::string_view& resto) {
  const size_t fim = resto.find('\n');
  if (fim == std::string_view::npos) return std::nullopt;
  std::string linha(resto.substr(0, fim));
  resto.remove_prefix(fim + 1);
  return linha;
}

std::string_view SemBrancosIni(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// What a read gives for a value written as `valor` (UTF-8): it ends at the first line
// break or NUL, loses the blanks around it and one pair of matching enclosing quotes.
std::string LidoDe(std::string_view valor) {
  valor = valor.substr(0, valor.find_first_of(std::string_view("\r\n\0", 3)));
  valor = SemBrancosIni(valor);
  if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
    valor = valor.substr(1, valor.size() - 2);
  return std::string(valor);
}

// Whether the writer must take these names (Ini.h lists what it refuses).
bool NomesAceitos(std::string_view secao, std::string_view chave) {
  const std::string_view proibidos("\r\n\0", 3);
  if (secao.find_first_of(proibidos) != std::string_view::npos) return false;
  if (chave.find_first_of(proibidos) != std::string_view::npos) return false;
  const std::string_view c = SemBrancosIni(chave);
  return !c.empty() && c.find('=') == std::string_view::npos && c.front() != '[' && c.front() != ';';
}

// Section and key names that the file's lines hold (in the file's code page), paired
// with the section they appear in and with the section being written: the keys whose
// values must not move. A rough reading is enough, since every pair is only read. Each
// read takes the whole file apart again (a file changed moments ago is never kept), so
// the first 32 lines give the pairs.
std::vector<std::pair<std::string, std::string>> ParesDoArquivo(std::string_view conteudo,
                                                                const std::string& secaoGravada) {
  std::set<std::pair<std::string, std::string>> pares;
  std::optional<std::string> secao;
  size_t inicio = 0;
  for (int linhas = 0; inicio < conteudo.size() && linhas < 32; ++linhas) {
    size_t fim = conteudo.find_first_of("\r\n", inicio);
    if (fim == std::string_view::npos) fim = conteudo.size();
    const std::string_view linha = SemBrancosIni(plataforma::ini::AteNul(conteudo.substr(inicio, fim - inicio)));
    inicio = fim + 1;
    if (linha.empty() || linha.front() == ';') continue;
    if (linha.front() == '[') {
      const size_t fecha = linha.rfind(']');
      if (fecha != std::string_view::npos) secao = std::string(linha.substr(1, fecha - 1));
      continue;
    }
    const size_t igual = linha.find('=');
    if (igual == std::string_view::npos) continue;
    const std::string chave(linha.substr(0, igual));
    if (secao) pares.emplace(*secao, chave);
    pares.emplace(secaoGravada, chave);
  }
  return {pares.begin(), pares.end()};
}

std::string Ler(const std::string& secao1252, const std::string& chave1252, const std::string& arquivo) {
  std::string valor;
  plataforma::LerPerfil(plataforma::DeWindows1252(secao1252), plataforma::DeWindows1252(chave1252), kAusente,
                        valor, kTamanho, arquivo);
  return valor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  static const fuzz::PastaDeRascunho pasta;
  static const std::string arquivo = pasta.Caminho("ZARVO.INI");

  const std::string entrada = fuzz::Texto(dados, tamanho);
  std::string_view resto = entrada;
  const auto secao1252 = TirarLinha(resto);
  const auto chave1252 = TirarLinha(resto);
  const auto valor1252 = TirarLinha(resto);
  if (!secao1252 || !chave1252 || !valor1252) return 0;
  const std::string conteudo(resto);

  // Names are handed over as the program has them, in UTF-8; only names that come back
  // as the same bytes can be asked for again.
  const std::string secao = plataforma::DeWindows1252(*secao1252), chave = plataforma::DeWindows1252(*chave1252),
                    valor = plataforma::DeWindows1252(*valor1252);
  const bool fiel = plataforma::ParaWindows1252(secao) == *secao1252 &&
                    plataforma::ParaWindows1252(chave) == *chave1252 &&
                    plataforma::ParaWindows1252(valor) == *valor1252;

  fuzz::GravarArquivo(arquivo, conteudo);
  const auto pares = ParesDoArquivo(conteudo, *secao1252);
  std::vector<std::string> antes;
  antes.reserve(pares.size());
  for (const auto& [s, k] : pares) antes.push_back(Ler(s, k, arquivo));

  const bool gravou = plataforma::GravarPerfil(secao, chave, valor, arquivo);
  const std::string depois = fuzz::LerArquivo(arquivo);
  if (!gravou) {
    if (depois != conteudo) fuzz::Falhar("gravação recusada mudou o arquivo");
    if (fiel && NomesAceitos(secao, chave))
      fuzz::Falhar("gravação recusada de nomes aceitáveis: [%s] %s", fuzz::Visivel(*secao1252).c_str(),
                   fuzz::Visivel(*chave1252).c_str());
    return 0;
  }
  if (!NomesAceitos(secao, chave))
    fuzz::Falhar("nomes que não voltam foram gravados: [%s] %s", fuzz::Visivel(*secao1252).c_str(),
                 fuzz::Visivel(*chave1252).c_str());

  if (fiel) {
    const std::string lido = Ler(*secao1252, *chave1252, arquivo);
    if (lido != LidoDe(valor))
      fuzz::Falhar("[%s] %s gravada com \"%s\" lê \"%s\"", fuzz::Visivel(*secao1252).c_str(),
                   fuzz::Visivel(*chave1252).c_str(), fuzz::Visivel(valor).c_str(), fuzz::Visivel(lido).c_str());
  }
  for (size_t i = 0; i < pares.size(); ++i) {
    const auto& [s, k] = pares[i];
    if (plataforma::ini::MesmoNome(s, *secao1252) && plataforma::ini::MesmoNome(k, *chave1252)) continue;
    const std::string agora = Ler(s, k, arquivo);
    if (agora != antes[i])
      fuzz::Falhar("[%s] %s mudou de \"%s\" para \"%s\" ao gravar [%s] %s", fuzz::Visivel(s).c_str(),
                   fuzz::Visivel(k).c_str(), fuzz::Visivel(antes[i]).c_str(), fuzz::Visivel(agora).c_str(),
                   fuzz::Visivel(*secao1252).c_str(), fuzz::Visivel(*chave1252).c_str());
  }
  return 0;
}
