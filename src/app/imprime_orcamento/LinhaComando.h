// The program's command line, "PATH;QUOTE;PRINTER;[REPRINT;]": the arguments joined by
// single spaces as the platform handed them to the program, split into the job's
// parameters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace recibo {

struct ParametrosLinhaComando {
  std::string caminho;  // the main database, letter case kept (Linux paths are case-sensitive)
  int32_t link = 0;
  int16_t impressora = 0;
  bool reimpressao = false;
};

std::string JuntarArgumentos(int argc, const char* const* argv);

// None when the line is empty, holds no ";" or has text after the fourth field: the
// program then ends at once. A field that does not convert raises its numbered failure
// (13 not a number, 6 out of range, 5 a field without its closing ";"); `recusado`, when
// given, then says which field, what it held and what it takes.
std::optional<ParametrosLinhaComando> LerLinhaComando(std::string_view linha, std::string* recusado = nullptr);

}  // namespace recibo
