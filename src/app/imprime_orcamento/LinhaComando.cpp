#include "app/imprime_orcamento/LinhaComando.h"

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace recibo {
namespace {

// Takes the text before the first ";" and drops it with the ";" from `resto`. Without a
// ";" the field has no end: error 5, as cutting at position -1 would be.
std::string Campo(std::string& resto) {
  const long fim = plataforma::InStr(resto, ";");
  if (fim == 0) plataforma::Lancar(plataforma::erro::ChamadaInvalida);
  std::string campo = plataforma::Left(resto, fim - 1);
  resto = plataforma::Mid(resto, fim + 1);
  return campo;
}

}  // namespace

std::string JuntarArgumentos(int argc, const char* const* argv) {
  std::string linha;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) linha += ' ';
    linha += argv[i];
  }
  return linha;
}

std::optional<ParametrosLinhaComando> LerLinhaComando(std::string_view linha) {
  std::string resto = plataforma::Trim(linha);
  if (resto.empty() || plataforma::InStr(resto, ";") == 0) return std::nullopt;
  ParametrosLinhaComando p;
  p.caminho = Campo(resto);
  // Everything after the path is read upper-cased, as the whole line always was.
  resto = plataforma::UCase(resto);
  p.link = plataforma::CLng(plataforma::Variant(Campo(resto)));
  p.impressora = plataforma::CInt(plataforma::Variant(plataforma::CLng(plataforma::Variant(Campo(resto)))));
  if (!plataforma::Trim(resto).empty()) p.reimpressao = plataforma::CBool(plataforma::Variant(Campo(resto)));
  if (!plataforma::Trim(resto).empty()) return std::nullopt;
  return p;
}

}  // namespace recibo
