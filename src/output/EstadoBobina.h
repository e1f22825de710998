// The roll printer as the shared module's roll documents see it: its width, the wide
// font and the cut sequences that the calling program sets before the first document,
// the column layouts chosen for that width, and the values the documents print from.
// Everything lives in the program's owner of global instances, so that a test starts
// with a fresh module.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plataforma/Valor.h"

class MPrinter;

namespace ModuloIntegrado {

class configINI;
class configBASE;

// Column widths of a layout, for the columns 1 to 4.
using LarguraColunas = std::array<int16_t, 4>;

// One salesperson of the current sale, as Func_Carregar_Vendedores lists them.
struct tpVendedor {
  int32_t Codigo = 0;
  std::string Nome;
  std::string Letra;
};

struct EstadoBobina {
  int16_t LarguraBobina = 0;         // 40, 48, 56 or 64 columns in normal print
  int16_t FatorFonteDestacada = 0;   // normal columns taken by one wide character
  bool CabecalhoReduzido = false;    // header of the name alone, customer without address
  std::string StringFonteDestacar;   // control bytes, already converted to characters
  std::string StringFonteNormal;
  std::string StringGuilhotina;
  std::string StringGuilhotinaParcial;
  bool UsarGuilhotinaParcial = false;  // consumed by the next footer

  std::string CabecalhoItens;
  LarguraColunas ColunasItens{};
  std::string CabecalhoItensPDO;
  LarguraColunas ColunasItensPDO{};
  std::string CabecalhoParcelas;
  LarguraColunas ColunasParcelas{};
  std::string CabecalhoParcelasPagas;
  LarguraColunas ColunasParcelasPagas{};

  int16_t TipoVale = 0;              // 1 change voucher, any other a credit return
  plataforma::Moeda ValorVale;
  std::string ListaDuplicatas;       // bill numbers of the paid instalments, "12, 13"
  plataforma::Moeda TotalAPrazo;     // credit total that the breakdown must match

  std::vector<tpVendedor> ListaVendedores{tpVendedor{}};  // always ends with an empty entry
  plataforma::Moeda ValorNotaTipo45;

  // The page printer of the instalment plan: a CUPS queue or "arquivo:PATH"; empty for
  // the system's default printer.
  std::string NomeImpressoraPagina;
};

EstadoBobina& Bobina();

// The highlighted width: LarguraBobina / FatorFonteDestacada, halves to the even
// neighbour. A factor of 0 is error 11, as the division is.
int16_t LarguraDestacada();

// The shared instances the roll documents print through and read.
MPrinter& ImpressoraBobina();
configINI& ConfiguracaoEstacao();
configBASE& ConfiguracaoBase();

// Sends one line of already normalised text (TextoOriginal True), ended with CR LF.
void ImprimirBobina(const std::string& texto);
// A rule of W characters c.
void ImprimirRegua(char c);

// The text of a field: "" for Null or Empty, the platform's CStr otherwise.
std::string TextoDe(const plataforma::Variant& valor);
// Not Null and not blank after trimming.
bool Presente(const plataforma::Variant& valor);

}  // namespace ModuloIntegrado
