/*
 * Builds the key of the layer's lookup from "|"-separated lists, in one of two forms.
 * ChaveSeekAccess turns the values into Variant key parts for an Access index seek.
 * SelecaoSeekSqlServer pairs each value with its field and format code to write a WHERE clause.
 * Both split their lists through DividirLista, and a value spelled NULL becomes a null key part or
 * an IS NULL test. On SQL Server a value is quoted only under format code 1; any other value must
 * pass the literal checks below, so no value can add SQL of its own.
 */
#include "db/Camada_BaseDados_Seek.h"

#include <cctype>

#include "db/motor/ErrosJet.h"
#include "plataforma/Texto.h"

namespace camada_bd {
namespace {

// An Access key has between one and five parts; ChaveSeekAccess throws for more, and for an empty
// list.
constexpr std::size_t kMaximoPartesAccess = 5;

// The comparison is on the upper-cased text, so "null" and "Null" also count, but " NULL" with a
// blank does not.
bool EhNulo(std::string_view valor) { return plataforma::UCase(valor) == "NULL"; }

std::string_view SemBrancos(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Optional sign, digits, optional decimal point.
bool EhNumero(std::string_view valor) {
  std::string_view s = SemBrancos(valor);
  // Only one leading sign is skipped, so "--5" fails on its second "-".
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
  bool digito = false, ponto = false;
  for (char c : s) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digito = true;
    } else if (c == '.' && !ponto) {
      ponto = true;
    } else {
      return false;
    }
  }
  // At least one digit is required, so "-", "." and an empty text are rejected even though each
  // passes the loop.
  return digito;
}

// A Jet date literal such as #12/31/2024 10:30 PM#: nothing inside can end it early.
bool EhDataJet(std::string_view valor) {
  std::string_view s = SemBrancos(valor);
  // The shortest accepted literal is "#1#"; "##" fails here.
  if (s.size() < 3 || s.front() != '#' || s.back() != '#') return false;
  bool digito = false;
  for (char c : s.substr(1, s.size() - 2)) {
    const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digito = true;
    } else if (std::string_view("/-:. APM").find(m) == std::string_view::npos) {
      return false;
    }
  }
  return digito;
}

// What a value without apostrophes may be: a literal of Jet's, never a piece of SQL.
bool EhLiteralSemAspas(std::string_view valor) {
  // Upper-casing the trimmed text lets " true " match; EhNumero and EhDataJet trim for themselves.
  const std::string m = plataforma::UCase(SemBrancos(valor));
  return EhNumero(valor) || m == "TRUE" || m == "FALSE" || EhDataJet(valor);
}

}  // namespace

std::vector<std::string> DividirLista(std::string_view lista) {
  std::vector<std::string> itens;
  // An empty list gives no items, while "15|" gives "15" and an empty item, the same as the
  // platform's Split.
  if (lista.empty()) return itens;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t barra = lista.find('|', inicio);
    if (barra == std::string_view::npos) {
      itens.emplace_back(lista.substr(inicio));
      return itens;
    }
    itens.emplace_back(lista.substr(inicio, barra - inicio));
    inicio = barra + 1;
  }
}

std::vector<plataforma::Variant> ChaveSeekAccess(std::string_view vValores) {
  const std::vector<std::string> valores = DividirLista(vValores);
  // ArgumentoInvalido here is the 3001 failure stated in the header.
  if (valores.empty() || valores.size() > kMaximoPartesAccess)
    throw motor::RegistrarFalha(motor::ErroJet(motor::jet::ArgumentoInvalido));
  std::vector<plataforma::Variant> chave;
  chave.reserve(valores.size());
  for (const std::string& v : valores)
    chave.push_back(EhNulo(v) ? plataforma::Variant::Null() : plataforma::Variant(v));
  return chave;
}

std::string LiteralTexto(std::string_view valor) {
  std::string r = "'";
  for (char c : valor) {
    // Each apostrophe is written twice, so "x'y" becomes 'x''y'.
    if (c == '\'') r += '\'';
    r += c;
  }
  r += '\'';
  return r;
}

std::string SelecaoSeekSqlServer(std::string_view vTabela, std::string_view vCampos,
                                 std::string_view vValores, std::string_view vFormato) {
  const std::vector<std::string> campos = DividirLista(vCampos);
  const std::vector<std::string> valores = DividirLista(vValores);
  const std::vector<std::string> formatos = DividirLista(vFormato);
  // A lookup without a key part would send "WHERE " alone to the server.
  if (valores.empty()) throw motor::RegistrarFalha(motor::ErroJet(motor::jet::ArgumentoInvalido));
  // Every value needs its own field and format; extra fields or formats beyond the values are
  // ignored.
  if (campos.size() < valores.size() || formatos.size() < valores.size())
    plataforma::Lancar(plataforma::erro::IndiceForaDoIntervalo);

  std::string condicao;
  for (std::size_t i = 0; i < valores.size(); ++i) {
    if (i > 0) condicao += " AND ";
    const std::string& valor = valores[i];
    // Example: fields "A|B", values "x'y|5" and formats "1|0" give "SELECT * FROM T WHERE A =
    // 'x''y' AND B = 5". A value of NULL uses the trimmed field name, whatever its format code.
    if (EhNulo(valor)) {
      condicao += " " + plataforma::Trim(campos[i]) + " IS " + " NULL ";
    } else if (plataforma::Trim(formatos[i]) == "1") {
      condicao += campos[i] + " = " + LiteralTexto(valor);
    } else {
      // An unquoted value is accepted only as a number, TRUE, FALSE or a #date# literal; anything
      // else throws TipoIncompativelCriterio and no statement is returned.
      if (!EhLiteralSemAspas(valor)) throw motor::RegistrarFalha(motor::ErroJet(motor::jet::TipoIncompativelCriterio));
      condicao += campos[i] + " = " + valor;
    }
  }
  return "SELECT * FROM " + std::string(vTabela) + " WHERE " + condicao;
}

}  // namespace camada_bd
