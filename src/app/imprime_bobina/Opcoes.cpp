/*
 * Turns the imprime-bobina argument list into an Opcoes value, or into the message that says why
 * it was refused. LerOpcoes walks the arguments once. Flags set booleans, options from a fixed
 * list consume the next argument and check it with Inteiro, Dinheiro or ListaDeNumeros, and
 * anything else is kept as a positional. After the walk, the document name, its optional key and
 * the values each document requires are checked against one another. A rejection comes back in
 * Leitura::erro, and the first problem found ends the read.
 */
#include "app/imprime_bobina/Opcoes.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>

#include "plataforma/Erro.h"

namespace bobina {
namespace {

// Accepts one to ten digits and nothing else: no sign, blank, point or comma. Ten digits stay far
// below the int64 limit, so std::stoll in Inteiro cannot overflow.
bool SoDigitos(const std::string& t) {
  return !t.empty() && t.size() <= 10 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Bounds are inclusive. For example, "64" with 0..1000 gives 64, while "-1", "+5" and "" fail
// SoDigitos and give nullopt.
std::optional<int64_t> Inteiro(const std::string& t, int64_t menor, int64_t maior) {
  if (!SoDigitos(t)) return std::nullopt;
  const int64_t n = std::stoll(t);
  if (n < menor || n > maior) return std::nullopt;
  return n;
}

// Money as the stores write it: digits, an optional decimal comma and up to four
// decimals; no thousands points, so that "100.5" is never read as 1005.
std::optional<plataforma::Moeda> Dinheiro(const std::string& t) {
  // With no comma, find returns npos and substr(0, npos) takes the whole text as the integer part.
  const size_t virgula = t.find(',');
  const std::string inteira = t.substr(0, virgula);
  const std::string decimais = virgula == std::string::npos ? "" : t.substr(virgula + 1);
  // The integer part must be there, so ",50" is refused. "1234,5678" passes these checks, while
  // "1234," and "1234,56789" do not.
  if (!SoDigitos(inteira) || inteira.size() > 12) return std::nullopt;
  if (virgula != std::string::npos && (decimais.empty() || decimais.size() > 4 || !SoDigitos(decimais)))
    return std::nullopt;
  try {
    // Only text that passed the shape checks reaches CCur. A conversion error it raises as
    // ErroNumerado becomes nullopt, so the caller reports a bad value instead of the program
    // failing.
    return plataforma::CCur(plataforma::Variant(t));
  } catch (const plataforma::ErroNumerado&) {
    return std::nullopt;
  }
}

// Bill numbers as an SQL list: whole numbers separated by commas, blanks allowed
// around each.
bool ListaDeNumeros(const std::string& t) {
  // Splits on commas from inicio onward. " 12 , 13" gives the items "12" and "13" and is accepted.
  // "12,,13" and "12," contain an empty item and are refused.
  size_t inicio = 0;
  while (true) {
    const size_t virgula = t.find(',', inicio);
    std::string item = t.substr(inicio, virgula == std::string::npos ? std::string::npos : virgula - inicio);
    // For an all-blank item, find_first_not_of gives npos and the erase empties it.
    // find_last_not_of then gives npos, and npos + 1 wraps to 0, so the second erase does nothing
    // and the empty item fails SoDigitos.
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
    if (!SoDigitos(item)) return false;
    if (virgula == std::string::npos) return true;
    inicio = virgula + 1;
  }
}

}  // namespace

const std::vector<std::string>& Documentos() {
  // Built once, on the first call. LerOpcoes checks the first positional against this list.
  static const std::vector<std::string> nomes = {"teste",          "vale",     "canhoto", "confissao",   "declaracao",
                                                 "parcelas-pagas", "mensagem", "prazos",  "parcelamento"};
  return nomes;
}

// Only the test slip may be printed without a key.
bool PedeChave(const std::string& documento) { return documento != "teste"; }

Leitura LerOpcoes(const std::vector<std::string>& a) {
  Leitura r;
  Opcoes& o = r.opcoes;
  std::vector<std::string> posicionais;
  // Stores the message in r.erro and returns r, so every rejection reads "return falha(...)". The
  // options read up to that point come back with it.
  const auto falha = [&](std::string m) {
    r.erro = std::move(m);
    return r;
  };
  for (size_t i = 0; i < a.size(); ++i) {
    const std::string& arg = a[i];
    // Takes the next argument by advancing i, so an option's value is never read again as an
    // option or positional. At the end of the list it gives nullopt. Any text is taken, so "--base
    // --pagina" makes "--pagina" the base.
    const auto valor = [&]() -> std::optional<std::string> {
      if (i + 1 >= a.size()) return std::nullopt;
      return a[++i];
    };
    // Help ends the read at once, so errors in later arguments are not reported.
    if (arg == "--help" || arg == "-h") {
      o.ajuda = true;
      return r;
    }
    if (arg == "--reduzido") { o.reduzido = true; continue; }
    if (arg == "--guilhotina-parcial") { o.guilhotinaParcial = true; continue; }
    if (arg == "--segunda-impressora") { o.segundaImpressora = true; continue; }
    if (arg == "--tipo56") { o.tipo56 = true; continue; }
    if (arg == "--compacto") { o.compacto = true; continue; }
    if (arg == "--sem-titulo") { o.semTitulo = true; continue; }
    if (arg == "--pagina") { o.pagina = true; continue; }
    // Any other argument starting with "--" must be an option that takes a value. A single-dash
    // argument such as "-x" falls through to the positionals and then fails the document-name
    // check.
    if (arg.rfind("--", 0) == 0) {
      static constexpr std::string_view kComValor[] = {
          "--base",  "--impressora", "--impressora-pagina", "--largura", "--fator",      "--total",  "--valor",
          "--total-prazo", "--tipo-vale", "--tipo",          "--numero",  "--duplicatas", "--arquivo"};
      if (std::find(std::begin(kComValor), std::end(kComValor), arg) == std::end(kComValor))
        return falha("opção desconhecida: " + arg);
      const auto v = valor();
      if (!v) return falha("a opção " + arg + " pede um valor.");
      if (arg == "--base") o.base = *v;
      else if (arg == "--impressora") o.impressora = *v;
      else if (arg == "--impressora-pagina") {
        o.impressoraPagina = *v;
        // Naming a page printer implies the page output.
        o.pagina = true;
      } else if (arg == "--largura") {
        const auto n = Inteiro(*v, 0, 1000);
        // Inteiro first bounds the value to 0..1000. Then only the four roll widths are accepted,
        // so "50" is refused.
        if (!n || (*n != 40 && *n != 48 && *n != 56 && *n != 64))
          return falha("a largura da bobina deve ser 40, 48, 56 ou 64 colunas: " + *v);
        o.largura = static_cast<int16_t>(*n);
      } else if (arg == "--fator") {
        const auto n = Inteiro(*v, 1, 8);
        if (!n) return falha("o fator da fonte destacada deve ser um número de 1 a 8: " + *v);
        o.fator = static_cast<int16_t>(*n);
      } else if (arg == "--total" || arg == "--valor" || arg == "--total-prazo") {
        const auto m = Dinheiro(*v);
        if (!m) return falha("o valor de " + arg + " deve ser um número como 1234,56 (sem ponto de milhar): " + *v);
        (arg == "--total" ? o.total : arg == "--valor" ? o.valor : o.totalPrazo) = *m;
      } else if (arg == "--tipo-vale" || arg == "--tipo") {
        const auto n = Inteiro(*v, 0, 32767);
        if (!n) return falha("o valor de " + arg + " deve ser um número: " + *v);
        if (arg == "--tipo") o.tipo = static_cast<int16_t>(*n);
        else o.tipoVale = static_cast<int16_t>(*n);
      } else if (arg == "--numero") {
        const auto n = Inteiro(*v, 0, std::numeric_limits<int32_t>::max());
        if (!n) return falha("o número do movimento deve ser um número: " + *v);
        o.numero = static_cast<int32_t>(*n);
      } else if (arg == "--duplicatas") {
        if (!ListaDeNumeros(*v))
          return falha("as duplicatas devem ser números inteiros separados por vírgula, como 12,13: " + *v);
        o.duplicatas = *v;
      } else if (arg == "--arquivo") {
        o.arquivo = *v;
      }
      continue;
    }
    posicionais.push_back(arg);
  }
  // The first positional is the document. An optional second one is the key, which must be 1 or
  // more.
  if (posicionais.empty()) return falha("falta o documento a imprimir.");
  if (posicionais.size() > 2) return falha("argumentos demais: " + posicionais[2]);
  o.documento = posicionais[0];
  const auto& docs = Documentos();
  if (std::find(docs.begin(), docs.end(), o.documento) == docs.end())
    return falha("documento desconhecido: " + o.documento);
  if (posicionais.size() == 2) {
    const auto n = Inteiro(posicionais[1], 1, std::numeric_limits<int32_t>::max());
    if (!n) return falha("a chave do documento deve ser um número inteiro positivo: " + posicionais[1]);
    o.chave = static_cast<int32_t>(*n);
  }
  if (o.base.empty()) return falha("falta a base de dados (--base CAMINHO).");
  // The checks below tie each document to the options it needs. The key requirement comes from
  // PedeChave, so every document but "teste" has a key past this point.
  if (PedeChave(o.documento) && !o.chave) return falha("o documento " + o.documento + " pede a chave do orçamento ou da venda.");
  if (o.documento == "vale" && !o.valor) return falha("o vale pede o seu valor (--valor).");
  if (o.documento == "parcelas-pagas" && !o.duplicatas) return falha("parcelas-pagas pede as duplicatas (--duplicatas 12,13).");
  if (o.documento == "mensagem" && !o.arquivo) return falha("mensagem pede o arquivo de mensagem (--arquivo CAMINHO).");
  // Applies whether --pagina was given directly or implied by --impressora-pagina.
  if (o.pagina && o.documento != "parcelamento") return falha("só o parcelamento sai na impressora de página.");
  // An explicitly empty name, as in --impressora-pagina "", is refused. Omitting the option is how
  // the system's default printer is chosen.
  if (o.impressoraPagina && o.impressoraPagina->empty())
    return falha("--impressora-pagina pede o nome da impressora; sem ela, use --pagina.");
  if (o.documento == "prazos" && !o.totalPrazo) return falha("prazos pede o total a prazo esperado (--total-prazo).");
  return r;
}

}  // namespace bobina
