/*
 * Looks up the current sale's salespeople, the documents merged into a document, the type-45
 * document near a moment, and whether a query opens on a database. Each lookup runs SQL through
 * Base(), except the trial query, which opens its own database. Results go either into the shared
 * roll state (Bobina()) or back as joined text. Func_Get_Vendedor only reads the list that
 * Func_Carregar_Vendedores leaves, so the loader must run first for the current LinkOrcamento.
 * Every record set opened here is handed to FecharRegistros once its rows are read.
 */
#include "output/ConsultasDocumentos.h"

#include <memory>
#include <string>

#include "config/GlobaisModulo.h"
#include "config/Senhas.h"
#include "db/motor/Database.h"
#include "output/BasePDO.h"
#include "output/Buscas.h"
#include "output/EstadoBobina.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

using plataforma::Variant;

// A main database that is not set becomes the numbered undefined-object error here, instead of a
// dereference of an empty handle.
motor::Database& Base() {
  auto& base = BasePrincipal();
  if (!base) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
  return *base;
}

// The Resultado column of every row, joined with ", ". Keys go back into SQL, so each
// must be a whole number: anything else is error 13 and nothing more is run.
std::string JuntarResultados(const std::string& sql, bool comoChaves) {
  auto rs = Base().OpenRecordset(sql);
  std::string lista;
  while (!rs->Eof()) {
    const Variant v = rs->Fields("Resultado").Value();
    const std::string texto = comoChaves ? std::to_string(plataforma::CLng(v)) : TextoDe(v);
    // The separator goes only between entries, so rows 5 and 7 give "5, 7" and no rows give "".
    lista += (lista.empty() ? "" : ", ") + texto;
    rs->MoveNext();
  }
  FecharRegistros(rs);
  return lista;
}

}  // namespace

void Func_Carregar_Vendedores() {
  auto& lista = Bobina().ListaVendedores;
  // Resets the list to one empty entry. Each row then fills that last entry and appends a fresh
  // empty one, which keeps the trailing empty entry in place.
  lista.assign(1, tpVendedor{});
  auto rs = Base().OpenRecordset(
      "SELECT TABELA_NOTA2.FUNCIONARIO, TABELA_FUN.NOME FROM " + Func_Prefixo_Base_PDO() +
      "TABELA_NOTA2 INNER JOIN TABELA_FUN ON TABELA_NOTA2.FUNCIONARIO = TABELA_FUN.CODIGO WHERE TABELA_NOTA2.LINK = " +
      std::to_string(LinkOrcamento()) +
      " GROUP BY TABELA_NOTA2.FUNCIONARIO, TABELA_FUN.NOME ORDER BY FIRST(TABELA_NOTA2.ITEM)");
  while (!rs->Eof()) {
    tpVendedor& v = lista.back();
    v.Codigo = plataforma::CLng(rs->Fields("Funcionario").Value());
    v.Nome = TextoDe(rs->Fields("Nome").Value());
    // The letter comes from the list size before the append: the first row sees size 1 and gets
    // Chr(65) = "A", the second gets "B".
    v.Letra = plataforma::Chr(65 + static_cast<long>(lista.size()) - 1);
    lista.emplace_back();
    rs->MoveNext();
  }
  FecharRegistros(rs);
}

std::string Func_Get_Vendedor(int32_t modo, int32_t codigo) {
  const auto& lista = Bobina().ListaVendedores;
  if (modo == 3) {
    std::string todos;
    // i + 1 < size stops before the trailing empty entry, so two salespeople give "A-ANA, B-JOAO"
    // and an empty list gives "".
    for (size_t i = 0; i + 1 < lista.size(); ++i)
      todos += (i ? ", " : "") + lista[i].Letra + "-" + lista[i].Nome;
    return todos;
  }
  if (modo < 0 || modo > 2) return {};
  // When a code appears twice, the first entry wins.
  for (size_t i = 0; i + 1 < lista.size(); ++i) {
    if (lista[i].Codigo != codigo) continue;
    if (modo == 0) return lista[i].Letra;
    if (modo == 1) return lista[i].Nome;
    return lista[i].Letra + "-" + lista[i].Nome;
  }
  return {};
}

std::string Func_Get_Notas_Juntadas(int32_t chave, bool numeros) {
  const std::string base = "SELECT LINK_ORIGEM AS RESULTADO FROM TABELA_JUNTAR_NOTAS WHERE LINK = " + std::to_string(chave);
  if (!numeros) return JuntarResultados(base, false);
  // Keys are read as whole numbers so they can go straight into the IN list: keys 5 and 7 give
  // "WHERE LINK IN (5, 7)".
  const std::string chaves = JuntarResultados(base, true);
  // With no merged documents, "IN ()" would be invalid SQL, so an empty result returns before that
  // query is built.
  if (plataforma::EmBranco(chaves)) return {};
  return JuntarResultados(
      "SELECT NUMERO AS RESULTADO FROM " + Func_Prefixo_Base_PDO() + "TABELA_NOTA1 WHERE LINK IN (" + chaves + ")", false);
}

bool Func_Testar_Consulta(const std::string& consulta, std::string& caminho) {
  if (plataforma::EmBranco(caminho)) caminho = CaminhoBase();
  std::unique_ptr<motor::Database> base;
  std::unique_ptr<motor::Recordset> rs;
  try {
    // The trial opens a separate database at `caminho`, leaving the main one untouched.
    base = motor::OpenDatabase(caminho, false, false, Func_Conexao_Senha_Base());
    rs = base->OpenRecordset(consulta);
    rs->Close();
    base->Close();
    return true;
  } catch (...) {
    // This cleanup runs whichever step threw; the database is closed only if it was opened.
    FecharRegistros(rs);
    try {
      if (base) base->Close();
    } catch (...) {
      // Already failing: the database goes below with its handle.
    }
    return false;
  }
}

void Func_Buscar_Nota_Tipo45(plataforma::Data momento) {
  auto& valor = Bobina().ValorNotaTipo45;
  valor = plataforma::Moeda();
  // Data values count days, so two seconds are 2 / 86400 ≈ 0.0000231 of a day before `momento`.
  const plataforma::Data antes{momento.valor - 2.0 / 86400.0};
  auto rs = Base().OpenRecordset("SELECT * FROM TABELA_NOTA1 WHERE DIA BETWEEN CDBL(CVDATE('" +
                                 plataforma::TextoDeData(antes) + "')) AND CDBL(CVDATE('" +
                                 plataforma::TextoDeData(momento) + "')) AND TIPO = 45 ");
  if (!rs->Eof()) {
    plataforma::Moeda v = plataforma::CCur(rs->Fields("Valor").Value());
    // A negative Valor is flipped: -12.50 is stored as 12.50.
    valor = v < plataforma::Moeda() ? -v : v;
  }
  FecharRegistros(rs);
}

}  // namespace ModuloIntegrado
