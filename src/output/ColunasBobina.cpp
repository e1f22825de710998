/*
 * Sets the shared table header and column widths of a roll document from fixed tables indexed by
 * roll width. Each family holds one layout per supported width. Definir picks the layout for
 * LarguraBobina, copies its widths into the document's LarguraColunas and stores its header cut to
 * the roll width. An unsupported width changes neither, and a width of kMantem keeps the column's
 * current value.
 */
#include "output/ColunasBobina.h"

#include <optional>
#include <string>

#include "config/configINI.h"
#include "output/EstadoBobina.h"
#include "output/FormatacaoTexto.h"

namespace ModuloIntegrado {
namespace {

// One layout: widths of columns 1 to 4 (-1 leaves a column as it was) and the header.
struct Leiaute {
  // Columns 1 to 4 in print order. In kItensTabela, kParcelas and kParcelasPagas they add up to
  // the roll width, e.g. 4 + 10 + 13 + 13 = 40.
  int16_t larguras[4];
  const char* cabecalho;
};

// The layouts of one family, in the order 40, 48, 56 and 64 columns.
using Familia = Leiaute[4];

constexpr int16_t kMantem = -1;

// The one-line items family keeps column 4 as it is. Only the description column widens, by 8 for
// each step of roll width.
const Familia kItensUmaLinha = {
    {{8, 18, 13, kMantem}, "   QUANT DESCRICAO           VALOR TOTAL"},
    {{8, 26, 13, kMantem}, "   QUANT DESCRICAO                   VALOR TOTAL"},
    {{8, 34, 13, kMantem}, "   QUANT DESCRICAO                           VALOR TOTAL"},
    {{8, 42, 13, kMantem}, "   QUANT DESCRICAO                                   VALOR TOTAL"},
};
const Familia kItensTabela = {
    {{4, 10, 13, 13}, " ITEM    QUANT      VL UNIT     VL TOTAL"},
    {{4, 12, 16, 16}, " ITEM      QUANT      VALOR UNIT     VALOR TOTAL"},
    {{4, 14, 19, 19}, " ITEM   QUANTIDADE     VALOR UNITARIO        VALOR TOTAL"},
    {{4, 16, 22, 22}, " ITEM     QUANTIDADE        VALOR UNITARIO           VALOR TOTAL"},
};
// Column 1 is set to width 0 at every roll width in this family.
const Familia kPdoGradeExpandida = {
    {{0, 8, 14, 16}, "   QUANT X UNITARIO          VALOR TOTAL"},
    {{0, 12, 15, 18}, "  QUANTIDADE X VALOR UNITARIO        VALOR TOTAL"},
    {{0, 12, 19, 22}, "  QUANTIDADE X VALOR UNITARIO                VALOR TOTAL"},
    {{0, 12, 23, 26}, "  QUANTIDADE X VALOR UNITARIO                        VALOR TOTAL"},
};
const Familia kPdoValorBruto = {
    {{6, 11, 10, 10}, " QUANT   VL.UN.BRU  VL.UN.LIQ   VL.TOTAL"},
    {{9, 12, 12, 12}, "    QUANT   VL.UN.BRU   VL.UN.LIQ    VALOR TOTAL"},
    {{10, 14, 14, 15}, "     QUANT   VL.UN.BRUTO   VL.UN.LIQUIDO     VALOR TOTAL"},
    {{11, 15, 15, 20}, "      QUANT   VL.UN.BRUTO    VL.UN.LIQUIDO           VALOR TOTAL"},
};
const Familia kPdoLocal = {
    {{10, 7, 9, 11}, "(LOCAL)     QUANT X VL UNIT     VL TOTAL"},
    {{12, 7, 12, 14}, "(LOCAL)       QUANT X VALOR UNIT     VALOR TOTAL"},
    {{15, 8, 14, 16}, "(LOCAL)           QUANT X VALOR UNITARIO     VALOR TOTAL"},
    {{21, 10, 14, 16}, "(LOCAL)              QUANTIDADE X VALOR UNITARIO     VALOR TOTAL"},
};
const Familia kParcelas = {
    {{12, 9, 9, 10}, "VENCIMENTO  PARCELA  DUPLICATA     VALOR"},
    {{15, 11, 10, 12}, "VENCIMENTO     PARCELA    DUPLICATA        VALOR"},
    {{15, 12, 10, 19}, "VENCIMENTO     PARCELA     DUPLICATA               VALOR"},
    {{15, 12, 10, 27}, "VENCIMENTO     PARCELA     DUPLICATA                       VALOR"},
};
const Familia kParcelasPagas = {
    {{10, 10, 10, 10}, "DUPLICATA      VALOR     JUROS     TOTAL"},
    {{10, 12, 12, 14}, "DUPLICATA        VALOR       JUROS         TOTAL"},
    {{12, 14, 14, 16}, "DUPLICATA            VALOR         JUROS           TOTAL"},
    {{12, 16, 16, 20}, "DUPLICATA              VALOR           JUROS               TOTAL"},
};

// Maps the supported widths to a family index: 40→0, 48→1, 56→2, 64→3. Any other width has no
// layout.
std::optional<int> PosicaoDaLargura(int16_t largura) {
  switch (largura) {
    case 40: return 0;
    case 48: return 1;
    case 56: return 2;
    case 64: return 3;
    default: return std::nullopt;
  }
}

void Definir(const Familia& familia, std::string& cabecalho, LarguraColunas& colunas) {
  const int16_t largura = Bobina().LarguraBobina;
  const auto posicao = PosicaoDaLargura(largura);
  // Returning early leaves both the header and the widths as an earlier call set them.
  if (!posicao) return;
  const Leiaute& l = familia[*posicao];
  for (int i = 0; i < 4; ++i)
    if (l.larguras[i] != kMantem) colunas[i] = l.larguras[i];
  cabecalho = Func_Cortar_Texto(l.cabecalho, largura);
}

}  // namespace

void Func_Definir_Colunas_Itens() {
  EstadoBobina& b = Bobina();
  Definir(ConfiguracaoEstacao().BOBINAS_Pro_1Linha ? kItensUmaLinha : kItensTabela, b.CabecalhoItens, b.ColunasItens);
}

void Func_Definir_Colunas_Itens_PDO() {
  const configINI& ini = ConfiguracaoEstacao();
  const Familia* familia = &kPdoLocal;
  // Order of the settings: the expanded grid wins over one-line, gross value comes next, and the
  // location family is the fallback. For example, 1Linha and GradeExpandida both on give the
  // expanded grid.
  if (ini.BOBINAS_Pro_1Linha && !ini.BOBINAS_Pro_GradeExpandida_PDO) familia = &kItensUmaLinha;
  else if (ini.BOBINAS_Pro_GradeExpandida_PDO) familia = &kPdoGradeExpandida;
  else if (ini.BOBINAS_Pro_ValorBruto_PDO) familia = &kPdoValorBruto;
  EstadoBobina& b = Bobina();
  Definir(*familia, b.CabecalhoItensPDO, b.ColunasItensPDO);
}

void Func_Definir_Colunas_Parcelas() {
  EstadoBobina& b = Bobina();
  Definir(kParcelas, b.CabecalhoParcelas, b.ColunasParcelas);
}

void Func_Definir_Colunas_Parcelas_Pagas() {
  EstadoBobina& b = Bobina();
  Definir(kParcelasPagas, b.CabecalhoParcelasPagas, b.ColunasParcelasPagas);
}

}  // namespace ModuloIntegrado
