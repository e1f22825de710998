// The receipt's print line: exactly 130 characters, values placed at 1-based columns by
// overwriting from that column on; whatever would pass column 130 is dropped.
#pragma once

#include <string>
#include <string_view>

namespace recibo {

class LinhaImpressao {
 public:
  static constexpr long kColunas = 130;

  LinhaImpressao() { Limpar(); }
  void Limpar() { Preencher(U' '); }
  void Preencher(char32_t c) { texto_.assign(kColunas, c); }
  // Column below 1 is error 5.
  void Colocar(long coluna, std::string_view valor);
  std::string Texto() const;

 private:
  std::u32string texto_;
};

// The value padded with blanks on the left to `largura` characters. A value wider than
// its field cannot be padded: error 5, and the value is never cut.
std::string AlinharDireita(std::string_view valor, long largura);

}  // namespace recibo
