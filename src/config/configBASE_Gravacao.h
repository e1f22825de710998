// The store settings that the writers of configBASE save, one row each: a column of the
// settings row of TABELA_CONFIG or a store-wide switch of Tabela_Habilita, with its
// property and its text form. The settings command uses them to show and to set one
// setting the way the writers save it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/configBASE.h"
#include "plataforma/Valor.h"

namespace ModuloIntegrado {

using PropriedadeBASE = std::variant<std::string configBASE::*, plataforma::Moeda configBASE::*,
                                     int32_t configBASE::*, int16_t configBASE::*, bool configBASE::*>;

struct ConfiguracaoBASE {
  std::string_view tabela;  // "TABELA_CONFIG" or "Tabela_Habilita"
  std::string nome;         // the column, or the switch code in decimal
  std::string_view propriedade;  // the switch's property; empty for a column
  PropriedadeBASE destino;
  int32_t codigo = 0;  // the switch code; 0 for a column
};

// Every column that creation reads, in its order, then the 124 switches in theirs.
const std::vector<ConfiguracaoBASE>& ConfiguracoesBASE();

// "SIM"/"NAO" for a Boolean, decimal text for Integer and Long, the decimal comma
// without thousands separators or trailing zeros for Currency, a String unchanged.
std::string TextoDaConfiguracao(const configBASE& c, const ConfiguracaoBASE& k);

// Sets the property from a text: numbers as CInt, CLng and CCur read them (so "7,5"
// becomes 8 in an Integer), Booleans only from "SIM" and "NAO". A text that is no value
// of the type is error 13, a number out of the type's range error 6; the property is
// then unchanged.
void DefinirPeloTexto(configBASE& c, const ConfiguracaoBASE& k, const std::string& texto);

// Saves the setting with the writer that covers it: switch 9131 with
// Sub_Grava_Contingencia, any other switch through Func_Habilitacao alone, the backup
// columns with GravacaoBackup, "UltimoCodPro" with GravacaoUltimoCodigoProduto,
// "TAMANHO_DataAviso" with SalvarTamanhoDataAviso, every other column with
// GravacaoGeral (the whole row and every switch). Failures pass to the caller as the
// writers pass them.
void GravarConfiguracao(configBASE& c, const ConfiguracaoBASE& k);

}  // namespace ModuloIntegrado
