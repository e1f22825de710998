// The keys that the writers of configINI save, writer by writer, each with the property
// it comes from and the text form the file receives. The writers walk these rows; the
// settings command uses them to show and to set one key the way its writer would.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "config/configINI.h"
#include "plataforma/Valor.h"

namespace ModuloIntegrado {

using PropriedadeINI =
    std::variant<std::string configINI::*, int16_t configINI::*, int32_t configINI::*,
                 double configINI::*, plataforma::Data configINI::*, bool configINI::*,
                 plataforma::Moeda configINI::*>;

struct ChaveGravada {
  std::string_view secao;
  std::string_view chave;
  PropriedadeINI propriedade;
  // "SIM" for -1, "NAO" for 0 and "ZARVO" for any other value of a Long.
  bool tresValores = false;
  // The file written; empty for the one named by NomeArquivoINI.
  std::string_view arquivo;
};

// The text a key receives: "SIM"/"NAO" for a Boolean, decimal text for Integer and Long,
// the decimal comma without thousands separators or trailing zeros for Double and
// Currency, "HH:MM" for a time of day, a String unchanged.
std::string ValorGravado(const configINI& c, const ChaveGravada& chave);

// One writer and the keys it saves, in their order. SalvarMensagemBloqueto and
// GravarPropagandas write collections, not properties, and have no rows here;
// SalvarCertificadoNFe writes a fixed empty value.
struct Gravador {
  std::string_view nome;
  void (configINI::*salvar)();
  std::span<const ChaveGravada> chaves;
};

// Every writer with rows, in the class's order: SalvarCFG first.
std::span<const Gravador> Gravadores();

}  // namespace ModuloIntegrado
