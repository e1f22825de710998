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

std::optional<ParametrosLinhaComando> LerLinhaComando(std::string_view linha, std::string* recusado) {
  std::string resto = plataforma::Trim(linha);
  if (resto.empty() || plataforma::InStr(resto, ";") == 0) return std::nullopt;
  ParametrosLinhaComando p;
  // Says, before a field is converted, what a failure of it is about.
  const auto antes = [&](const std::string& texto) {
    if (recusado) *recusado = texto;
  };
  p.caminho = Campo(resto);
  // Everything after the path is read upper-cased, as the whole line always was.
  resto = plataforma::UCase(resto);
  antes("O campo 2 (ORCAMENTO) não termina com \";\".");
  std::string campo = Campo(resto);
  antes("O campo 2 (ORCAMENTO) é \"" + campo + "\": ele precisa ser a chave do orçamento, um número inteiro.");
  p.link = plataforma::CLng(plataforma::Variant(campo));
  antes("O campo 3 (IMPRESSORA) não termina com \";\".");
  campo = Campo(resto);
  antes("O campo 3 (IMPRESSORA) é \"" + campo + "\": ele precisa ser um número inteiro (1 usa a Impressora1, "
        "qualquer outro a Impressora2).");
  p.impressora = plataforma::CInt(plataforma::Variant(plataforma::CLng(plataforma::Variant(campo))));
  if (!plataforma::Trim(resto).empty()) {
    antes("O campo 4 (REIMPRESSAO) não termina com \";\".");
    campo = Campo(resto);
    antes("O campo 4 (REIMPRESSAO) é \"" + campo + "\": ele aceita -1 ou TRUE (é reimpressão) e 0 ou FALSE (não "
          "é); SIM e NAO não valem aqui.");
    p.reimpressao = plataforma::CBool(plataforma::Variant(campo));
  }
  antes("");
  if (!plataforma::Trim(resto).empty()) return std::nullopt;
  return p;
}

}  // namespace recibo
