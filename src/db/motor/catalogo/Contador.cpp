/*
 * Builds, drops and reads back the triggers that number a COUNTER column that is not the table's
 * rowid. CriarContador makes the shared table motor_contadores and seeds the column's count there.
 * It then adds two AFTER INSERT triggers whose names are one of two prefixes followed by the same
 * suffix. ExcluirContador rebuilds those two names to drop the triggers, and CampoDoContador
 * parses the column back out of the numbering trigger's name. Both triggers write to the count row
 * keyed by the numbering trigger's name.
 */
#include "db/motor/catalogo/Contador.h"

#include <charconv>

#include "db/motor/Conexao.h"
#include "db/motor/TextoSql.h"

namespace motor::interno {
namespace {

// Prefix of the numbering trigger's name, which is also the key of the column's row in
// motor_contadores.
constexpr std::string_view kNumera = "motor_contador:";
// Prefix of the second trigger, which only moves the count past values given by the insert.
constexpr std::string_view kAcompanha = "motor_contador_dado:";

// "<length of the column's name>:<column>:<table>": unique in the schema, and the column
// read back whatever characters its name holds.
std::string Sufixo(const std::string& tabela, const std::string& campo) {
  // For table "Pedidos" and column "Num" this gives "3:Num:Pedidos"; the length lets
  // CampoDoContador find the column's end even when the name holds ':'.
  return std::to_string(campo.size()) + ":" + campo + ":" + tabela;
}

}  // namespace

void CriarContador(Conexao& c, const std::string& tabela, const std::string& campo, bool numerarExistentes) {
  const std::string numera = std::string(kNumera) + Sufixo(tabela, campo);
  const std::string acompanha = std::string(kAcompanha) + Sufixo(tabela, campo);
  // The key goes into the SQL text as a quoted literal, since it is also written into the
  // triggers' bodies.
  const std::string chave = Apostrofos(numera);
  const std::string t = Aspas(tabela), k = Aspas(campo);
  c.Executar(
      "CREATE TABLE IF NOT EXISTS motor_contadores (nome TEXT NOT NULL PRIMARY KEY, ultimo INTEGER NOT NULL DEFAULT 0)",
      Contexto::Ddl);
  if (numerarExistentes) {
    // row_number over rowid gives the rows 1..n in rowid order, overwriting any values the column
    // already had.
    c.Executar("UPDATE " + t + " SET " + k + " = q.n FROM (SELECT rowid AS r, row_number() OVER (ORDER BY rowid) AS n FROM " +
                   t + ") AS q WHERE " + t + ".rowid = q.r",
               Contexto::Ddl);
  }
  // Seeds the count with the column's maximum, or 0 when there are no values; a second call resets
  // the count to that maximum. With values 4 and 9 the count is 9, so the next numbered row gets
  // 10.
  c.Executar("INSERT INTO motor_contadores (nome, ultimo) VALUES (" + chave + ", (SELECT coalesce(max(" + k +
                 "), 0) FROM " + t + ")) ON CONFLICT (nome) DO UPDATE SET ultimo = excluded.ultimo",
             Contexto::Ddl);
  // The row is stored first with Null and then updated by rowid. The INSERT with 1 covers a count
  // row that is missing; otherwise the existing count is incremented.
  c.Executar("CREATE TRIGGER " + Aspas(numera) + " AFTER INSERT ON " + t + " FOR EACH ROW WHEN NEW." + k +
                 " IS NULL BEGIN INSERT INTO motor_contadores (nome, ultimo) VALUES (" + chave +
                 ", 1) ON CONFLICT (nome) DO UPDATE SET ultimo = ultimo + 1; UPDATE " + t + " SET " + k +
                 " = (SELECT ultimo FROM motor_contadores WHERE nome = " + chave + ") WHERE rowid = NEW.rowid; END",
             Contexto::Ddl);
  // Only raises the count: with count 10, inserting 50 makes it 50 and the next numbered row gets
  // 51, while inserting 7 leaves it at 10.
  c.Executar("CREATE TRIGGER " + Aspas(acompanha) + " AFTER INSERT ON " + t + " FOR EACH ROW WHEN NEW." + k +
                 " IS NOT NULL BEGIN INSERT INTO motor_contadores (nome, ultimo) VALUES (" + chave + ", NEW." + k +
                 ") ON CONFLICT (nome) DO UPDATE SET ultimo = max(ultimo, excluded.ultimo); END",
             Contexto::Ddl);
}

void ExcluirContador(Conexao& c, const std::string& tabela, const std::string& campo) {
  // IF EXISTS makes a missing trigger no error; the count row in motor_contadores is left in
  // place.
  for (const std::string_view prefixo : {kNumera, kAcompanha})
    c.Executar("DROP TRIGGER IF EXISTS " + Aspas(std::string(prefixo) + Sufixo(tabela, campo)), Contexto::Ddl);
}

std::string CampoDoContador(std::string_view gatilho) {
  // The second trigger's name does not match this prefix, so it also gives "".
  if (!gatilho.starts_with(kNumera)) return {};
  gatilho.remove_prefix(kNumera.size());
  size_t tamanho = 0;
  // "motor_contador:3:Num:Pedidos" leaves "3:Num:Pedidos" after the prefix; here tamanho becomes 3
  // and fim points at the first ':'.
  const auto [fim, erro] = std::from_chars(gatilho.data(), gatilho.data() + gatilho.size(), tamanho);
  if (erro != std::errc() || fim == gatilho.data() + gatilho.size() || *fim != ':') return {};
  gatilho.remove_prefix(static_cast<size_t>(fim - gatilho.data()) + 1);
  // Takes exactly tamanho characters, which must be followed by ':', giving "Num". The table part
  // is not checked.
  if (gatilho.size() < tamanho + 1 || gatilho[tamanho] != ':') return {};
  return std::string(gatilho.substr(0, tamanho));
}

}  // namespace motor::interno
