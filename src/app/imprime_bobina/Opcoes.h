// The command line of imprime-bobina: the document to print, the quote or sale key,
// the store database, the roll printer and the values some documents need. Every value
// that ends up in SQL is checked here to be a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plataforma/Valor.h"

namespace bobina {

struct Opcoes {
  std::string documento;
  std::optional<int32_t> chave;
  std::string base;
  std::optional<std::string> impressora;  // a printer name given on the command line
  bool segundaImpressora = false;         // BOBINAS_Impressora2 instead of Impressora1
  std::optional<int16_t> largura;         // LarguraBobina
  int16_t fator = 2;                      // FatorFonteDestacada
  bool reduzido = false;
  bool guilhotinaParcial = false;
  std::optional<plataforma::Moeda> total;
  std::optional<plataforma::Moeda> valor;       // ValorVale
  int16_t tipoVale = 1;
  std::optional<int16_t> tipo;                  // kind of the stub
  std::optional<std::string> duplicatas;        // ListaDuplicatas
  std::optional<std::string> arquivo;           // the message file
  std::optional<plataforma::Moeda> totalPrazo;  // TotalAPrazo
  std::optional<int32_t> numero;                // the breakdown by a cash-flow number
  bool tipo56 = false;
  bool compacto = false;
  bool semTitulo = false;
  bool pagina = false;                          // the plan on the page printer
  std::optional<std::string> impressoraPagina;  // that printer; else the system's default
  bool ajuda = false;
};

// The documents, as named on the command line.
const std::vector<std::string>& Documentos();
// Whether the document needs a key.
bool PedeChave(const std::string& documento);

// The options read from the arguments (without the program's name). A rejected command
// line comes back as the message that says why.
struct Leitura {
  Opcoes opcoes;
  std::string erro;
};
Leitura LerOpcoes(const std::vector<std::string>& argumentos);

}  // namespace bobina
