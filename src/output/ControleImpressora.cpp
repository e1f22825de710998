#include "output/ControleImpressora.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "plataforma/Erro.h"
#include "plataforma/Interface.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace ModuloIntegrado {

std::string Func_Converter_String_Impressora(std::string_view texto) {
  if (texto.empty()) return "";
  std::string lista(texto);
  if (lista.back() != ',' && lista.back() != ';') lista += ';';

  // The separators are ASCII, which never occurs inside a multi-byte character, so the
  // fields can be cut byte by byte.
  std::string codigos;
  std::string campo;
  try {
    for (char c : lista) {
      if (c != ',' && c != ';') {
        campo.push_back(c);
        continue;
      }
      const int32_t codigo = plataforma::CLng(plataforma::Variant(campo));
      if (codigo < 0 || codigo > 255) plataforma::Lancar(plataforma::erro::ChamadaInvalida);
      codigos += plataforma::Chr(codigo);
      campo.clear();
    }
  } catch (...) {
    plataforma::MsgBox("String de abertura inválida!", plataforma::Icone::Critico);
    return "";
  }
  return codigos;
}

void Func_Aguardar_Segundos(int16_t segundos) {
  const double inicio = plataforma::SegundosMonotonicos();
  for (;;) {
    const double falta = segundos - (plataforma::SegundosMonotonicos() - inicio);
    if (falta <= 0) return;
    plataforma::DoEvents();
    // A short nap per turn keeps the window responsive without spinning a core.
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(falta, 0.01)));
  }
}

}  // namespace ModuloIntegrado
