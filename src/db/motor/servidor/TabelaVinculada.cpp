// Links as tables of the statements: a SQLite virtual table over the server table that a
// link names. Reads send a SELECT with the conditions SQLite can hand over (equalities and
// ranges on columns, the row number of a row already read) as parameters; inserts,
// updates and deletes send the matching statement with the row's key. Values travel as
// parameters, never inside the statement's text.
//
// Server rows have no number of their own, so each row gets one the first time it is read
// through this connection, kept with the row's key (the primary index's fields, else the
// first unique index's, else every field): the same row always has the same number, and
// a number leads back to its row for an update or a delete.
#include <sqlite3.h>

#include <charconv>
#include <cstring>
#include <system_error>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/motor/Conexao.h"
#include "db/motor/ErrosJet.h"
#include "db/motor/TextoSql.h"
#include "db/motor/servidor/Servidor.h"
#include "db/motor/sql/Emissor.h"
#include "plataforma/Texto.h"

namespace motor::interno {
namespace {

using plataforma::Variant;

constexpr const char* kModulo = "motor_vinculo";
// What the server may take to answer one statement, as the engine allows an ODBC query.
constexpr long kTempoLimite = 60;

// A name as the server reads it: "dbo.TABELA" part by part, each in brackets.
std::string Colchetes(std::string_view nome) {
  std::string r;
  size_t inicio = 0;
  for (;;) {
    size_t fim = nome.find('.', inicio);
    const std::string_view parte = nome.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio);
    if (!r.empty()) r += ".";
    if (parte.size() >= 2 && parte.front() == '[' && parte.back() == ']') {
      r += parte;
    } else {
      r += "[" + plataforma::Replace(std::string(parte), "]", "]]") + "]";
    }
    if (fim == std::string_view::npos) break;
    inicio = fim + 1;
  }
  return r;
}

// The column's type as the engine's own tables declare it, so that comparisons and
// affinities behave as on a local table.
std::string Declarado(const InfoCampo& c) {
  switch (c.tipo) {
    case TipoCampo::Text: return "VARCHAR(" + std::to_string(c.tamanho > 0 ? c.tamanho : 255) + ") COLLATE NOCASE";
    case TipoCampo::Memo: return "LONGTEXT COLLATE NOCASE";
    case TipoCampo::Byte: return "TINYINT";
    case TipoCampo::Integer: return "SMALLINT";
    case TipoCampo::Long: return "INTEGER";
    case TipoCampo::Single: return "SINGLE";
    case TipoCampo::Double: return "DOUBLE";
    case TipoCampo::Currency: return "CURRENCY";
    case TipoCampo::Date: return "DATETIME";
    case TipoCampo::Boolean: return "BOOLEAN";
    case TipoCampo::Binary:
    case TipoCampo::LongBinary: return "BLOB";
  }
  return "";
}

// A value from SQLite for a field of the link: what the server is sent.
Variant ParaServidor(sqlite3_value* v, const InfoCampo& campo) {
  const Variant lido = sqlite3_value_type(v) == SQLITE_NULL ? Variant::Null() : LerValor(v);
  if (lido.IsNull()) return lido;
  switch (campo.tipo) {
    case TipoCampo::Date:
      if (sqlite3_value_type(v) == SQLITE_INTEGER || sqlite3_value_type(v) == SQLITE_FLOAT)
        return Variant(plataforma::Data{sqlite3_value_double(v)});
      break;
    case TipoCampo::Boolean:
      if (sqlite3_value_type(v) == SQLITE_INTEGER || sqlite3_value_type(v) == SQLITE_FLOAT)
        return Variant(sqlite3_value_double(v) != 0);
      break;
    case TipoCampo::Currency:
      if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return Variant(plataforma::Moeda::DeInteiro(sqlite3_value_int64(v)));
      break;
    default: break;
  }
  return ConverterParaCampo(lido, campo.tipo);
}

// A value the server sent, as the link's field keeps it. A number that comes as text is
// written with a decimal point, whatever the station's regional settings say.
Variant DoServidor(const Variant& v, const InfoCampo& campo) {
  const std::string* texto = v.ComoString();
  if (texto && campo.tipo == TipoCampo::Currency) {
    plataforma::NumeroLido n;
    if (plataforma::LerNumeroRegional(plataforma::Replace(*texto, ".", ","), n)) return Variant(plataforma::MoedaDeDecimal(n));
  } else if (texto && (campo.tipo == TipoCampo::Double || campo.tipo == TipoCampo::Single ||
                       campo.tipo == TipoCampo::Long || campo.tipo == TipoCampo::Integer || campo.tipo == TipoCampo::Byte)) {
    double d = 0;
    const auto [fim, erro] = std::from_chars(texto->data(), texto->data() + texto->size(), d);
    if (erro == std::errc() && fim == texto->data() + texto->size()) {
      try {
        return ConverterParaCampo(Variant(d), campo.tipo);
      } catch (const plataforma::ErroNumerado&) {
        return Variant(d);
      }
    }
  }
  try {
    return ConverterParaCampo(v, campo.tipo);
  } catch (const plataforma::ErroNumerado&) {
    return v;
  }
}

// The text that tells one row's key from another's.
std::string TextoDaChave(const std::vector<Variant>& chave) {
  std::string r;
  for (const Variant& v : chave) {
    if (v.IsNull()) r += "N";
    else if (auto s = v.ComoString()) r += "S" + *s;
    else if (auto d = v.ComoData()) r += "D" + TextoDouble(d->valor);
    else r += "#" + TextoDouble(plataforma::CDbl(v));
    r += '\x1f';
  }
  return r;
}

// SQLite sees the base; the rest is this module's.
struct Tabela : sqlite3_vtab {
  Tabela() : sqlite3_vtab{} {}
  Conexao* conexao = nullptr;
  std::shared_ptr<const InfoTabela> info;
  std::vector<int> colunasChave;  // positions in info->campos
  std::map<sqlite3_int64, std::vector<Variant>> chaves;  // row number -> key values
  std::map<std::string, sqlite3_int64> numeros;           // key text -> row number
  sqlite3_int64 proximo = 1;

  sqlite3_int64 Numero(std::vector<Variant> chave) {
    const std::string texto = TextoDaChave(chave);
    auto it = numeros.find(texto);
    if (it != numeros.end()) return it->second;
    const sqlite3_int64 n = proximo++;
    numeros.emplace(texto, n);
    chaves.emplace(n, std::move(chave));
    return n;
  }

  void TrocarChave(sqlite3_int64 n, std::vector<Variant> nova) {
    auto it = chaves.find(n);
    if (it != chaves.end()) numeros.erase(TextoDaChave(it->second));
    numeros[TextoDaChave(nova)] = n;
    chaves[n] = std::move(nova);
  }

  // " WHERE k1 = ? AND k2 IS NULL …" for the row of that key, its values added to `p`.
  std::string OndeChave(const std::vector<Variant>& chave, ParametrosServidor& p) const {
    std::string r;
    for (size_t i = 0; i < colunasChave.size(); ++i) {
      r += (i ? " AND " : " WHERE ") + Colchetes(info->campos[colunasChave[i]].nome);
      if (chave[i].IsNull()) {
        r += " IS NULL";
      } else {
        r += " = ?";
        p.push_back(chave[i]);
      }
    }
    return r;
  }

  std::string Origem() const { return Colchetes(info->origem.empty() ? info->nome : info->origem); }
};

struct Cursor : sqlite3_vtab_cursor {
  Cursor() : sqlite3_vtab_cursor{} {}
  std::vector<std::vector<Variant>> linhas;
  std::vector<sqlite3_int64> numeros;
  size_t atual = 0;
};

Tabela* DaTabela(sqlite3_vtab* v) { return static_cast<Tabela*>(v); }
Cursor* DoCursor(sqlite3_vtab_cursor* c) { return static_cast<Cursor*>(c); }

// Keeps a failure for the statement's caller and gives SQLite its text.
int Falhou(Tabela* t, std::exception_ptr erro, const std::string& texto) {
  t->conexao->erroInterno = std::move(erro);
  sqlite3_free(t->zErrMsg);
  t->zErrMsg = sqlite3_mprintf("%s", texto.c_str());
  return SQLITE_ERROR;
}

template <typename F>
int Proteger(Tabela* t, F&& corpo) {
  try {
    return corpo();
  } catch (const plataforma::ErroNumerado& e) {
    return Falhou(t, std::current_exception(), e.Descricao());
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  } catch (const std::exception& e) {
    return Falhou(t, std::make_exception_ptr(ErroJet(jet::FalhaOdbc)), e.what());
  }
}

std::shared_ptr<ServidorOdbc> Servidor(const InfoTabela& info) {
  std::shared_ptr<ServidorOdbc> servidor = ServidorOdbcAtual();
  if (!servidor)
    sql::FalharOdbc("A tabela vinculada '" + info.nome + "' depende de uma conexão ODBC, que não está disponível.");
  return servidor;
}

int Conectar(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** saida, char** erro) {
  auto* conexao = static_cast<Conexao*>(aux);
  std::shared_ptr<const InfoTabela> info = argc > 3 ? conexao->VinculoPorId(std::atol(argv[3])) : nullptr;
  if (!info || info->campos.empty()) {
    *erro = sqlite3_mprintf("vínculo desconhecido");
    return SQLITE_ERROR;
  }
  std::string ddl = "CREATE TABLE x(";
  for (size_t i = 0; i < info->campos.size(); ++i)
    ddl += (i ? ", " : "") + Aspas(info->campos[i].nome) + " " + Declarado(info->campos[i]);
  ddl += ")";
  const int rc = sqlite3_declare_vtab(db, ddl.c_str());
  if (rc != SQLITE_OK) return rc;

  auto t = std::make_unique<Tabela>();
  t->conexao = conexao;
  t->info = info;
  const InfoIndice* chave = nullptr;
  for (const auto& ind : info->indices)
    if (ind.primario) chave = &ind;
  if (!chave)
    for (const auto& ind : info->indices)
      if (ind.unico && !chave) chave = &ind;
  if (chave) {
    for (const auto& nome : chave->colunas)
      for (size_t i = 0; i < info->campos.size(); ++i)
        if (IgualSemCaixa(info->campos[i].nome, nome)) t->colunasChave.push_back(static_cast<int>(i));
  }
  if (t->colunasChave.empty() || (chave && t->colunasChave.size() != chave->colunas.size())) {
    t->colunasChave.clear();
    for (size_t i = 0; i < info->campos.size(); ++i)
      if (info->campos[i].tipo != TipoCampo::Memo && info->campos[i].tipo != TipoCampo::LongBinary)
        t->colunasChave.push_back(static_cast<int>(i));
  }
  *saida = t.release();
  return SQLITE_OK;
}

int Desconectar(sqlite3_vtab* v) {
  std::unique_ptr<Tabela> t(DaTabela(v));
  return SQLITE_OK;
}

// The plan: idxNum 1 looks a row up by its number; 0 sends the conditions listed in
// idxStr, one "column:operator;" each, their values in the order of argv.
int MelhorIndice(sqlite3_vtab* v, sqlite3_index_info* info) {
  Tabela* t = DaTabela(v);
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    if (c.usable && c.iColumn < 0 && c.op == SQLITE_INDEX_CONSTRAINT_EQ) {
      info->aConstraintUsage[i].argvIndex = 1;
      info->aConstraintUsage[i].omit = 1;
      info->idxNum = 1;
      info->estimatedCost = 1;
      info->estimatedRows = 1;
      info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
      return SQLITE_OK;
    }
  }
  std::string plano;
  int argumentos = 0;
  std::vector<bool> igual(t->info->campos.size(), false);
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    if (!c.usable || c.iColumn < 0) continue;
    const char* op = nullptr;
    switch (c.op) {
      case SQLITE_INDEX_CONSTRAINT_EQ: op = "="; break;
      case SQLITE_INDEX_CONSTRAINT_GT: op = ">"; break;
      case SQLITE_INDEX_CONSTRAINT_GE: op = ">="; break;
      case SQLITE_INDEX_CONSTRAINT_LT: op = "<"; break;
      case SQLITE_INDEX_CONSTRAINT_LE: op = "<="; break;
      default: break;
    }
    if (!op) continue;
    // SQLite checks every condition again on the rows sent: the server only narrows them.
    info->aConstraintUsage[i].argvIndex = ++argumentos;
    plano += std::to_string(c.iColumn) + ":" + op + ";";
    if (c.op == SQLITE_INDEX_CONSTRAINT_EQ) igual[c.iColumn] = true;
  }
  bool chaveInteira = !t->colunasChave.empty();
  for (int k : t->colunasChave) chaveInteira = chaveInteira && igual[k];
  info->idxNum = 0;
  info->idxStr = sqlite3_mprintf("%s", plano.c_str());
  info->needToFreeIdxStr = 1;
  if (chaveInteira) {
    info->estimatedCost = 10;
    info->estimatedRows = 1;
  } else {
    info->estimatedCost = 1e6 / (1 + 10.0 * argumentos);
    info->estimatedRows = argumentos ? 100 : 100000;
  }
  return SQLITE_OK;
}

int AbrirCursor(sqlite3_vtab*, sqlite3_vtab_cursor** saida) {
  *saida = std::make_unique<Cursor>().release();  // SQLite owns it until FecharCursor
  return SQLITE_OK;
}

int FecharCursor(sqlite3_vtab_cursor* c) {
  std::unique_ptr<Cursor> cursor(DoCursor(c));
  return SQLITE_OK;
}

int Filtrar(sqlite3_vtab_cursor* c, int idxNum, const char* idxStr, int argc, sqlite3_value** argv) {
  Cursor* cursor = DoCursor(c);
  Tabela* t = DaTabela(c->pVtab);
  return Proteger(t, [&] {
    cursor->linhas.clear();
    cursor->numeros.clear();
    cursor->atual = 0;
    const auto& campos = t->info->campos;
    std::string sql = "SELECT ";
    for (size_t i = 0; i < campos.size(); ++i) sql += (i ? ", " : "") + Colchetes(campos[i].nome);
    sql += " FROM " + t->Origem();
    ParametrosServidor p;
    if (idxNum == 1) {
      if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) return SQLITE_OK;
      const auto achada = t->chaves.find(sqlite3_value_int64(argv[0]));
      if (achada == t->chaves.end()) return SQLITE_OK;
      sql += t->OndeChave(achada->second, p);
    } else {
      std::string onde;
      const std::string plano = idxStr ? idxStr : "";
      size_t inicio = 0;
      for (int k = 0; k < argc; ++k) {
        const size_t fim = plano.find(';', inicio);
        if (fim == std::string::npos) break;
        const std::string item = plano.substr(inicio, fim - inicio);
        inicio = fim + 1;
        const size_t dois = item.find(':');
        const int coluna = std::atoi(item.c_str());
        const std::string op = item.substr(dois + 1);
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) return SQLITE_OK;  // no row compares with Null
        Variant valor;
        try {
          valor = ParaServidor(argv[k], campos[coluna]);
        } catch (const plataforma::ErroNumerado&) {
          continue;  // a value of another kind: SQLite compares it itself
        }
        onde += (onde.empty() ? " WHERE " : " AND ") + Colchetes(campos[coluna].nome) + " " + op + " ?";
        p.push_back(std::move(valor));
      }
      sql += onde;
    }
    ResultadoServidor r = Servidor(*t->info)->Consultar(t->info->connect, sql, kTempoLimite, p);
    cursor->linhas.reserve(r.linhas.size());
    for (auto& linha : r.linhas) {
      std::vector<Variant> valores;
      valores.reserve(campos.size());
      for (size_t i = 0; i < campos.size(); ++i)
        valores.push_back(i < linha.size() ? DoServidor(linha[i], campos[i]) : Variant::Null());
      std::vector<Variant> chave;
      for (int k : t->colunasChave) chave.push_back(valores[k]);
      cursor->numeros.push_back(t->Numero(std::move(chave)));
      cursor->linhas.push_back(std::move(valores));
    }
    return SQLITE_OK;
  });
}

int Proxima(sqlite3_vtab_cursor* c) {
  ++DoCursor(c)->atual;
  return SQLITE_OK;
}

int Fim(sqlite3_vtab_cursor* c) { return DoCursor(c)->atual >= DoCursor(c)->linhas.size(); }

int ColunaDoCursor(sqlite3_vtab_cursor* c, sqlite3_context* ctx, int i) {
  // An UPDATE that leaves the column alone needs no value of it.
  if (sqlite3_vtab_nochange(ctx)) return SQLITE_OK;
  ResultarArmazenado(ctx, DoCursor(c)->linhas[DoCursor(c)->atual][i]);
  return SQLITE_OK;
}

int NumeroDaLinha(sqlite3_vtab_cursor* c, sqlite_int64* saida) {
  *saida = DoCursor(c)->numeros[DoCursor(c)->atual];
  return SQLITE_OK;
}

int Gravar(sqlite3_vtab* v, int argc, sqlite3_value** argv, sqlite_int64* numero) {
  Tabela* t = DaTabela(v);
  if (t->conexao->SomenteLeitura()) return SQLITE_READONLY;
  return Proteger(t, [&] {
    const auto& campos = t->info->campos;
    std::shared_ptr<ServidorOdbc> servidor = Servidor(*t->info);
    ParametrosServidor p;
    if (argc == 1) {
      const auto achada = t->chaves.find(sqlite3_value_int64(argv[0]));
      if (achada == t->chaves.end()) return SQLITE_OK;
      servidor->Executar(t->info->connect, "DELETE FROM " + t->Origem() + t->OndeChave(achada->second, p),
                         kTempoLimite, p);
      return SQLITE_OK;
    }
    std::vector<Variant> novos(campos.size());
    for (size_t i = 0; i < campos.size(); ++i)
      if (!sqlite3_value_nochange(argv[2 + i])) novos[i] = ParaServidor(argv[2 + i], campos[i]);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
      // A field left Null is left out: the server's default (or its counter) fills it.
      std::string nomes, marcas;
      for (size_t i = 0; i < campos.size(); ++i) {
        if (novos[i].IsNull() || novos[i].IsEmpty()) continue;
        nomes += (nomes.empty() ? "" : ", ") + Colchetes(campos[i].nome);
        marcas += marcas.empty() ? "?" : ", ?";
        p.push_back(novos[i]);
      }
      const std::string sql = nomes.empty() ? "INSERT INTO " + t->Origem() + " DEFAULT VALUES"
                                            : "INSERT INTO " + t->Origem() + " (" + nomes + ") VALUES (" + marcas + ")";
      servidor->Executar(t->info->connect, sql, kTempoLimite, p);
      std::vector<Variant> chave;
      for (int k : t->colunasChave) chave.push_back(novos[k].IsEmpty() ? Variant::Null() : novos[k]);
      *numero = t->Numero(std::move(chave));
      return SQLITE_OK;
    }
    const sqlite3_int64 n = sqlite3_value_int64(argv[0]);
    const auto achada = t->chaves.find(n);
    if (achada == t->chaves.end()) return SQLITE_OK;
    const std::vector<Variant> antiga = achada->second;
    std::vector<Variant> nova = antiga;
    std::string sets;
    for (size_t i = 0; i < campos.size(); ++i) {
      if (sqlite3_value_nochange(argv[2 + i])) continue;
      bool mesmaChave = false;
      for (size_t k = 0; k < t->colunasChave.size(); ++k) {
        if (t->colunasChave[k] != static_cast<int>(i)) continue;
        // A key field written with the value it has stays out of the SET: the server
        // refuses any write to a counter.
        mesmaChave = TextoDaChave({antiga[k]}) == TextoDaChave({novos[i].IsEmpty() ? Variant::Null() : novos[i]});
        nova[k] = novos[i].IsEmpty() ? Variant::Null() : novos[i];
      }
      if (mesmaChave) continue;
      sets += (sets.empty() ? "" : ", ") + Colchetes(campos[i].nome) + " = ?";
      p.push_back(novos[i].IsEmpty() ? Variant::Null() : novos[i]);
    }
    if (sets.empty()) return SQLITE_OK;
    servidor->Executar(t->info->connect, "UPDATE " + t->Origem() + " SET " + sets + t->OndeChave(antiga, p),
                       kTempoLimite, p);
    t->TrocarChave(n, std::move(nova));
    return SQLITE_OK;
  });
}

const sqlite3_module kModuloVinculo = {
    /* iVersion */ 1,
    /* xCreate */ Conectar,
    /* xConnect */ Conectar,
    /* xBestIndex */ MelhorIndice,
    /* xDisconnect */ Desconectar,
    /* xDestroy */ Desconectar,
    /* xOpen */ AbrirCursor,
    /* xClose */ FecharCursor,
    /* xFilter */ Filtrar,
    /* xNext */ Proxima,
    /* xEof */ Fim,
    /* xColumn */ ColunaDoCursor,
    /* xRowid */ NumeroDaLinha,
    /* xUpdate */ Gravar,
    /* xBegin */ nullptr,
    /* xSync */ nullptr,
    /* xCommit */ nullptr,
    /* xRollback */ nullptr,
    /* xFindFunction */ nullptr,
    /* xRename */ nullptr,
    /* xSavepoint */ nullptr,
    /* xRelease */ nullptr,
    /* xRollbackTo */ nullptr,
    /* xShadowName */ nullptr,
};

// The definition's text: a link whose server, table, fields or indexes changed makes a
// table of its own.
std::string Assinatura(const InfoTabela& v) {
  std::string r = v.nome + '\x1e' + v.connect + '\x1e' + v.origem;
  for (const auto& c : v.campos)
    r += '\x1e' + c.nome + ':' + std::to_string(static_cast<int>(c.tipo)) + ':' + std::to_string(c.tamanho);
  for (const auto& i : v.indices) {
    r += '\x1d' + i.nome + (i.unico ? "U" : "") + (i.primario ? "P" : "");
    for (const auto& c : i.colunas) r += ':' + c;
  }
  return r;
}

}  // namespace

void RegistrarModuloVinculos(sqlite3* db, Conexao* conexao) {
  sqlite3_create_module_v2(db, kModulo, &kModuloVinculo, conexao, nullptr);
}

std::shared_ptr<const InfoTabela> Conexao::VinculoPorId(long id) const {
  const auto it = vinculos_.find(id);
  return it == vinculos_.end() ? nullptr : it->second;
}

void Conexao::GarantirVinculo(const InfoTabela& vinculo) {
  Servidor(vinculo);  // fails now, naming the link, when no transport is installed
  if (vinculo.campos.empty())
    sql::FalharOdbc("A tabela vinculada '" + vinculo.nome + "' não tem campos registrados: atualize o vínculo.");
  long& id = idsVinculos_[Assinatura(vinculo)];
  if (id == 0) {
    id = static_cast<long>(idsVinculos_.size());
    auto copia = std::make_shared<InfoTabela>(vinculo);
    copia->esquema = "temp";
    vinculos_[id] = std::move(copia);
  }
  const std::string usando = std::string(kModulo) + "(" + std::to_string(id) + ")";
  std::string atual;
  {
    Stmt st = Preparar("SELECT sql FROM temp.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                       Contexto::Consulta);
    VincularTexto(st.get(), 1, vinculo.nome);
    if (Passo(st.get(), Contexto::Consulta) == SQLITE_ROW) atual = TextoColuna(st.get(), 0);
  }
  // The statement that made the table ends with the number of the definition it reads.
  if (atual.size() >= usando.size() && atual.compare(atual.size() - usando.size(), usando.size(), usando) == 0) {
    vinculoAtual_[Minusculas(vinculo.nome)] = id;
    return;
  }
  if (!atual.empty()) Executar("DROP TABLE temp." + Aspas(vinculo.nome), Contexto::Ddl);
  Executar("CREATE VIRTUAL TABLE temp." + Aspas(vinculo.nome) + " USING " + usando, Contexto::Ddl);
  vinculoAtual_[Minusculas(vinculo.nome)] = id;
}

}  // namespace motor::interno
