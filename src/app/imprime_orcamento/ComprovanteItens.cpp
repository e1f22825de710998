// The item lines of the receipt: one or two lines per item with its prices after the
// item's own and the category's discounts, then one line per component of a kit; the
// printed totals add up to the running sum.
#include <string>

#include "app/comum/CamposRecibo.h"
#include "app/imprime_orcamento/Comprovante.h"
#include "config/GlobaisModulo.h"
#include "config/configBASE.h"
#include "db/motor/Database.h"
#include "output/Buscas.h"
#include "output/FormatacaoNumeros.h"
#include "output/TotalDocumento.h"
#include "plataforma/Erro.h"
#include "plataforma/Formato.h"
#include "plataforma/Globais.h"
#include "plataforma/Interface.h"
#include "plataforma/Texto.h"

namespace recibo {
namespace {

using plataforma::Format;
using plataforma::Left;
using plataforma::Moeda;
using plataforma::Trim;
using plataforma::Variant;

// Money format shared by the unit prices and the line totals.
constexpr const char* kMoeda = "#,###,##0.00";

// Division as the platform does it: a zero divisor is error 11, or 6 for 0 / 0.
double Dividir(double a, double b) {
  if (b == 0) plataforma::Lancar(a == 0 ? plataforma::erro::Estouro : plataforma::erro::DivisaoPorZero);
  return a / b;
}

// Equality seek on the recordset's current index; on a match the cursor stays there, and later
// DoProduto reads take the found row.
bool Buscar(motor::Recordset& rs, const Variant& chave) {
  rs.Seek("=", {chave});
  return !rs.NoMatch();
}

// A text value between apostrophes in a Jet statement, its own apostrophes doubled so
// that no code can end the literal.
std::string Literal(const std::string& texto) { return "'" + plataforma::Replace(texto, "'", "''") + "'"; }

// Walks the quote's items with the product table open throughout. Each Buscar moves that table's
// cursor. Componentes moves it to each component, so it must stay the last thing Item does.
class ImpressaoItens {
 public:
  explicit ImpressaoItens(Comprovante& c) : c_(c), p_(c.passos) {}

  // fim starts true before each step, so if the step does not complete, the loop stops instead of
  // repeating the same item. The product table is closed after the last item.
  void Executar() {
    p_.Passo([&] { produtos_ = ModuloIntegrado::AbrirTabelaIndexada("TABELA_PRO", "ID_PRO", true); });
    bool fim = true;
    p_.Passo([&] { fim = Aberto(c_.itens).Eof(); });
    while (!fim) {
      Item();
      fim = true;
      p_.Passo([&] {
        Aberto(c_.itens).MoveNext();
        fim = c_.itens->Eof();
      });
    }
    ModuloIntegrado::FecharRegistros(produtos_);
  }

 private:
  Variant DoItem(const char* campo) { return Campo(Aberto(c_.itens), campo); }
  Variant DoProduto(const char* campo) { return Campo(Aberto(produtos_), campo); }
  // Only a discount above zero counts; zero or a negative value leaves the prices untouched.
  bool ComDescontoCategoria() const { return c_.descontoCategoria > Moeda(); }
  double Categoria() const { return c_.descontoCategoria.ParaDouble(); }

  // An item whose product is missing gets a message and is skipped entirely: no line is printed
  // and nothing is added to the sum. The print line is cleared so nothing from the previous item
  // carries over.
  void Item() {
    std::string codigo;
    p_.Passo([&] { codigo = TextoOuVazio(DoItem("CODPRO")); });
    if (p_.Se([&] { return !Buscar(Aberto(produtos_), Variant(codigo)); })) {
      plataforma::MsgBox("Produto " + codigo + " não foi encontrado!", plataforma::Icone::Critico);
      return;
    }
    c_.linha.Limpar();
    p_.Passo([&] { c_.linha.Colocar(1, Quantidade(plataforma::CDbl(DoItem("QUANTIDADE")))); });
    Identificacao(Trim(codigo));
    SegundaLinha();
    p_.Passo([&] {
      const std::string local = Left(Aparado(DoProduto("LOCALIZACAO")).empty() ? std::string("-")
                                                                              : TextoOuVazio(DoProduto("LOCALIZACAO")),
                                     11);
      c_.linha.Colocar(74, local);
    });
    Precos();
    Componentes(Trim(codigo));
  }

  // A fractional quantity keeps three decimals, so 2.5 prints as 2.500; a whole one prints without
  // decimals, so 3 prints as 3.
  static std::string Quantidade(double q) {
    return Format(q, plataforma::Int(q) != q ? "##0.000" : "######0");
  }

  // In the default layout the code starts at column 8 and the unit at 29, leaving the code 21
  // columns.
  void Identificacao(const std::string& codigo) {
    const bool un = c_.nomeCentralizadoUN;
    auto colocar = [&](long padrao, long variante, auto valor) {
      p_.Passo([&] { c_.linha.Colocar(un ? variante : padrao, valor()); });
    };
    auto codigoTexto = [&] { return codigo; };
    auto unidade = [&] { return Trim(Left(TextoOuVazio(DoProduto("UNIDADE")), 4)); };
    auto descricao = [&] { return Left(TextoOuVazio(DoItem("DESCRICAO")), 39); };
    // Where a long code reaches into the next field, the value placed later wins.
    if (un) {
      colocar(29, 8, unidade);
      colocar(34, 13, descricao);
      colocar(8, 53, codigoTexto);
    } else {
      colocar(8, 53, codigoTexto);
      colocar(29, 8, unidade);
      colocar(34, 13, descricao);
    }
  }

  // Colour, size and the unit's number go on a line of their own below the item.
  void SegundaLinha() {
    const std::string cor = Aparado(DoItem("COR"));
    const std::string serie = Aparado(DoItem("NUMERO_SERIE"));
    if (cor.empty() && serie.empty()) return;
    // Prints the first line as it stands and clears it. The colour text, location and prices then
    // fill a second line.
    c_.ImprimirLinhaNormalizada();
    c_.linha.Limpar();
    std::string texto;
    if (!cor.empty()) {
      p_.Passo([&] {
        auto cores = ModuloIntegrado::AbrirTabelaIndexada("TABELA_COR", "ID_COR", true);
        if (Buscar(*cores, DoItem("COR"))) texto = TextoOuVazio(Campo(*cores, "Nome")) + " / ";
        cores->Close();
      });
      p_.Passo([&] { texto += TextoOuVazio(DoItem("TAMANHO")); });
    }
    if (!serie.empty()) {
      // The separator is added only when colour text came before.
      if (!Trim(texto).empty()) texto += " / ";
      texto += TextoOuVazio(DoItem("NUMERO_SERIE"));
    }
    p_.Passo([&] { c_.linha.Colocar(37, Left(texto, 36)); });
  }

  // VALOR is the line total after the item's discount, and DESCONTO is the discount amount.
  // Example: VALOR 90, DESCONTO 10, quantity 2 gives gross unit 100 / 2 = 50.00 and discount 10 *
  // 100 / 100 = 10%. With a 5% category the discount becomes 100 - 95 * 90 / 100 = 14.50, and the
  // net unit 45 becomes 45 * 95 / 100 = 42.75.
  void Precos() {
    const double c = Categoria();
    if (!c_.semDescontoComVolumes) {
      p_.Passo([&] {
        const Moeda bruto = plataforma::CCur(DoItem("VALOR")) + Desconto();
        c_.linha.Colocar(85, AlinharDireita(Format(Dividir(bruto.ParaDouble(), Quantidade()), kMoeda), 12));
      });
      p_.Passo([&] {
        const Moeda desconto = Desconto();
        const Moeda bruto = desconto + plataforma::CCur(DoItem("VALOR"));
        // A zero gross value raises through Dividir: with no discount as well, 0 / 0 gives the
        // overflow error.
        double d = Dividir(desconto.ParaDouble() * 100, bruto.ParaDouble());
        if (ComDescontoCategoria()) d = 100 - (100 - c) * (100 - d) / 100;
        c_.linha.Colocar(97, AlinharDireita(Format(d, "#0.00"), 9));
      });
    }
    p_.Passo([&] {
      double liquido = Dividir(plataforma::CCur(DoItem("VALOR")).ParaDouble(), Quantidade());
      if (ComDescontoCategoria()) liquido = liquido * (100 - c) / 100;
      c_.linha.Colocar(106, AlinharDireita(Format(liquido, kMoeda), 12));
    });
    // Reset for each item: an item whose total cannot be computed adds nothing.
    std::string total;
    p_.Passo([&] {
      const Moeda liquido = ModuloIntegrado::Func_Total_Linha_Item(plataforma::CCur(DoItem("VALOR")),
                                                                   ComDescontoCategoria() ? c : 0.0);
      total = Format(Variant(liquido), kMoeda);
      c_.linha.Colocar(118, AlinharDireita(total, 13));
    });
    // The line is printed before the sum is updated. The sum is taken from the same formatted text
    // that was printed, so it matches the printed rounding.
    c_.ImprimirLinhaNormalizada();
    p_.Passo([&] { c_.somaItens += plataforma::CCur(Variant(total)); });
  }

  // A missing or blank discount counts as zero.
  Moeda Desconto() {
    const Variant d = DoItem("DESCONTO");
    return Presente(d) && !Aparado(d).empty() ? plataforma::CCur(d) : Moeda();
  }
  double Quantidade() { return plataforma::CDbl(DoItem("QUANTIDADE")); }

  // Kits are listed only outside restaurant mode and only when the item's product is marked as a
  // composition. The flag is read while the table still sits on the item's product.
  void Componentes(const std::string& codigo) {
    auto& base = plataforma::Globais::Obter<ModuloIntegrado::configBASE>();
    if (!p_.Se([&] {
          return !base.PD_Restaurante && Verdadeiro(DoProduto("Composicao"));
        }))
      return;
    std::unique_ptr<motor::Recordset> partes;
    p_.Passo([&] {
      partes = ModuloIntegrado::BasePrincipal()->OpenRecordset(
          "SELECT * FROM TABELA_COMPOSICAO WHERE ORIGEM = " + Literal(codigo), motor::TipoRecordset::Snapshot);
    });
    bool fim = true;
    p_.Passo([&] { fim = Aberto(partes).Eof(); });
    while (!fim) {
      Componente(*partes);
      fim = true;
      p_.Passo([&] {
        partes->MoveNext();
        fim = partes->Eof();
      });
    }
    ModuloIntegrado::FecharRegistros(partes);
  }

  // Moves the product table to the component. A missing component gets a message and only that
  // component is skipped. When the product asks for a serial number, a blank field for writing it
  // in is printed at column 77.
  void Componente(motor::Recordset& partes) {
    const Variant codigo = Campo(partes, "Codigo");
    if (p_.Se([&] { return !Buscar(Aberto(produtos_), codigo); })) {
      plataforma::MsgBox("O produto " + TextoOuVazio(codigo) + " da composição não foi encontrado !",
                         plataforma::Icone::Critico);
      return;
    }
    c_.linha.Limpar();
    p_.Passo([&] {
      c_.linha.Colocar(32, plataforma::CStr(Campo(partes, "Quantidade")) + " " +
                               Trim(Left(TextoOuVazio(DoProduto("Descricao")), 40)));
    });
    if (p_.Se([&] { return Verdadeiro(DoProduto("PEDE_SERIE")); }))
      p_.Passo([&] { c_.linha.Colocar(77, "Num.Serie |__________________________________________|"); });
    c_.ImprimirLinhaNormalizada();
  }

  Comprovante& c_;
  ExecutorPassos& p_;
  std::unique_ptr<motor::Recordset> produtos_;
};

}  // namespace

// One walker per call, so the product table is opened and closed within a single section.
void ImprimirItens(Comprovante& c) { ImpressaoItens(c).Executar(); }

}  // namespace recibo
