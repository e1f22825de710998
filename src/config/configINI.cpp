#include "config/configINI.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "config/GlobaisModulo.h"
#include "plataforma/Erro.h"
#include "plataforma/Ini.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {

configINI::configINI() {
  // A load is one logical reading of the settings: each file is looked at once. A change
  // made by another program during these few hundred microseconds is seen by the next
  // load; the writes below are seen at once.
  const plataforma::LoteDePerfil lote;
  CarregarChaves();
  GravarConfiguracoesRegionais();
  plataforma::PularSeFalhar([&] { LerPropagandas(); });
}

configINI::~configINI() { LiberarLinhasBloqueto(); }

std::string configINI::Busca_Valor_do_INI(std::string_view Chave, std::string_view Legenda,
                                          std::string_view DEFAULT, long Tamanho,
                                          std::string_view ArquivoINI) {
  // The value holds exactly the characters copied, as the buffer's first ones would.
  std::string valor;
  ultimoResultado_ = plataforma::LerPerfil(Chave, Legenda, DEFAULT, valor, Tamanho, ArquivoINI);
  return valor;
}

// The suite's programs read and write numbers and dates in the Brazilian forms, so
// every creation forces them on the station, whatever it had.
void configINI::GravarConfiguracoesRegionais() {
  static constexpr std::pair<const char*, const char*> kValores[] = {
      {"sThousand", "."},
      {"sDecimal", ","},
      {"sDate", "/"},
      {"sTime", ":"},
      {"sShortDate", "dd/MM/yyyy"},
      {"sLongDate", "dddd', 'dd' 'MMMM', 'yyyy"},
      {"iNegCurr", "2"},
      {"ICurrDigits", "2"},
      {"iCurrency", "0"},
      {"sCurrency", "R$"},
  };
  // A station without its settings folder keeps it that way: reading the settings (a
  // print) must not leave a folder behind; the settings writers make it when they save.
  std::error_code ec;
  if (!std::filesystem::is_directory(plataforma::PastaWindows(), ec)) return;
  const plataforma::LoteDeGravacao lote;  // win.ini replaced once, when it changes at all
  for (const auto& [chave, valor] : kValores) {
    plataforma::PularSeFalhar([&] {
      ultimoResultado_ = plataforma::GravarPerfil("intl", chave, valor, "win.ini") ? 1 : 0;
    });
  }
}

}  // namespace ModuloIntegrado
