// unixODBC calls behind the server transport. Every handle is owned by a small RAII
// holder; a failed call turns the driver's diagnostic records into the engine's error
// list, the connection's own failures (SQLSTATE class 08) into 3151.
#include "db/motor/servidor/ServidorUnixOdbc.h"

#include "db/motor/servidor/OdbcModulo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "plataforma/Modulos.h"
#include "plataforma/Texto.h"

namespace motor {
namespace {

using plataforma::Variant;

// The driver manager's calls, from the ODBC module; set before the first handle is made
// (ServidorUnixOdbc::Carregar), so every call below finds it.
const FuncoesOdbc* odbc = nullptr;
// No null check: the handles that lead here are made only after Carregar has set odbc, and an
// unallocated holder returns before calling it.
const FuncoesOdbc& Odbc() { return *odbc; }

// Owns one ODBC handle of kind tipo; a connection handle is disconnected before it is freed. A
// failed allocation leaves h null, which callers test and which makes the destructor do nothing.
struct Manipulador {
  SQLSMALLINT tipo = 0;
  SQLHANDLE h = SQL_NULL_HANDLE;
  Manipulador() = default;
  Manipulador(SQLSMALLINT t, SQLHANDLE pai) : tipo(t) {
    if (!SQL_SUCCEEDED(Odbc().SQLAllocHandle(t, pai, &h))) h = SQL_NULL_HANDLE;
  }
  ~Manipulador() {
    if (h == SQL_NULL_HANDLE) return;
    if (tipo == SQL_HANDLE_DBC) Odbc().SQLDisconnect(h);
    Odbc().SQLFreeHandle(tipo, h);
  }
  Manipulador(Manipulador&& o) noexcept : tipo(o.tipo), h(o.h) { o.h = SQL_NULL_HANDLE; }
  // The handle held before goes with `o`.
  Manipulador& operator=(Manipulador&& o) noexcept {
    // Swapping instead of freeing hands the old handle to o, whose destructor then releases it.
    std::swap(tipo, o.tipo);
    std::swap(h, o.h);
    return *this;
  }
  Manipulador(const Manipulador&) = delete;
  Manipulador& operator=(const Manipulador&) = delete;
};

struct Diagnostico {
  std::vector<ErroMotor> registros;
  bool conexao = false;  // SQLSTATE 08…: the connection failed or was lost
};

// Reads records 1, 2, … until SQLGetDiagRec stops succeeding after the last one; each becomes a
// native number and message pair, in the driver's order.
Diagnostico LerDiagnosticos(SQLSMALLINT tipo, SQLHANDLE h) {
  Diagnostico d;
  for (SQLSMALLINT i = 1;; ++i) {
    // Five SQLSTATE characters plus the terminating null.
    SQLCHAR estado[6] = {};
    SQLINTEGER nativo = 0;
    SQLCHAR texto[SQL_MAX_MESSAGE_LENGTH] = {};
    SQLSMALLINT tamanho = 0;
    if (!SQL_SUCCEEDED(Odbc().SQLGetDiagRec(tipo, h, i, estado, &nativo, texto, sizeof texto, &tamanho))) break;
    const std::string sqlstate(reinterpret_cast<char*>(estado));
    // Class 08 on any handle, or a timeout (HYT00) on the connection handle itself, marks the
    // failure as the connection's: the cached connection is dropped and the error becomes 3151.
    if (sqlstate.rfind("08", 0) == 0 || (sqlstate == "HYT00" && tipo == SQL_HANDLE_DBC)) d.conexao = true;
    d.registros.push_back({static_cast<long>(nativo), reinterpret_cast<char*>(texto)});
  }
  return d;
}

// The name a failed connection is reported by: the data source or the server, never
// the whole connect string.
std::string Origem(const std::string& connect) {
  // Keys are tried in list order and count only at the start or right after a ';', compared
  // upper-case while the value keeps its case: "ODBC;dsn=Vendas;UID=u" gives "Vendas"; a value
  // with no ';' after it runs to the end, as find gives npos.
  for (const char* chave : {"DSN=", "SERVER=", "SERVERNAME=", "DATABASE="}) {
    const std::string maiusculo = plataforma::UCase(connect);
    const size_t p = maiusculo.find(chave);
    if (p == std::string::npos || (p > 0 && maiusculo[p - 1] != ';')) continue;
    const size_t inicio = p + std::strlen(chave);
    return connect.substr(inicio, connect.find(';', inicio) - inicio);
  }
  // With none of the keys, the failure is reported under the fixed name "ODBC".
  return "ODBC";
}

// The connect string without the "ODBC;" that marks it in the engine's catalogue.
std::string ParaDriver(const std::string& connect) {
  // Compares the first five characters case-blind; a string shorter than five is kept whole.
  return plataforma::UCase(connect.substr(0, 5)) == "ODBC;" ? connect.substr(5) : connect;
}

// Maps an ODBC SQL type to a field type; BIGINT becomes Double. Any other type is Text when its
// column size is 1 to 255 and Memo otherwise, so VARCHAR(50) is Text while a reported size of 0
// gives Memo.
TipoCampo TipoDoServidor(SQLSMALLINT tipo, SQLULEN tamanho, SQLSMALLINT decimais) {
  switch (tipo) {
    case SQL_BIT: return TipoCampo::Boolean;
    case SQL_TINYINT: return TipoCampo::Byte;
    case SQL_SMALLINT: return TipoCampo::Integer;
    case SQL_INTEGER: return TipoCampo::Long;
    case SQL_BIGINT: return TipoCampo::Double;
    case SQL_REAL: return TipoCampo::Single;
    case SQL_FLOAT:
    case SQL_DOUBLE: return TipoCampo::Double;
    // MONEY arrives as DECIMAL(19,4).
    case SQL_DECIMAL:
    // Only precision 19 with scale 4 is taken as money; DECIMAL(18,2) reads as Double.
    case SQL_NUMERIC: return decimais == 4 && tamanho == 19 ? TipoCampo::Currency : TipoCampo::Double;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIMESTAMP: return TipoCampo::Date;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return TipoCampo::Memo;
    case SQL_BINARY:
    case SQL_VARBINARY: return TipoCampo::Binary;
    case SQL_LONGVARBINARY: return TipoCampo::LongBinary;
    default: return tamanho > 0 && tamanho <= 255 ? TipoCampo::Text : TipoCampo::Memo;
  }
}

std::string SemColchetes(std::string nome) {
  // "[dbo]" gives "dbo"; a name bracketed on one side only is kept as it is.
  if (nome.size() >= 2 && nome.front() == '[' && nome.back() == ']') return nome.substr(1, nome.size() - 2);
  return nome;
}

// Case-blind ASCII comparison position by position; lists of different lengths never match.
bool IguaisSemCaixa(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!plataforma::IgualSemCaixaAscii(a[i], b[i])) return false;
  return true;
}

// One bound value and the buffers the driver reads when the statement runs: the values
// travel apart from the statement's text, which never holds data.
struct ParametroOdbc {
  // The driver reads these buffers at execute time, not at binding, so each ParametroOdbc must
  // stay at one address from Vincular until SQLExecute.
  SQLLEN indicador = 0;
  SQLBIGINT inteiro = 0;
  double real = 0;
  unsigned char bit = 0;
  SQL_TIMESTAMP_STRUCT data{};
  std::string texto;

  SQLRETURN Vincular(SQLHSTMT st, SQLUSMALLINT n, const Variant& v) {
    // Empty and Null both go as SQL NULL; the declared VARCHAR carries nothing since the indicator
    // is SQL_NULL_DATA.
    if (v.IsNull() || v.IsEmpty()) {
      indicador = SQL_NULL_DATA;
      return Odbc().SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &indicador);
    }
    // The tests run in this order and the first match picks the binding, so a Boolean goes as BIT
    // before the integer test sees it.
    if (auto b = v.ComoBoolean()) {
      bit = *b ? 1 : 0;
      return Odbc().SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0, &bit, 0, nullptr);
    }
    if (v.ComoInteger() || v.ComoLong()) {
      // Integer and Long both widen to a 64-bit BIGINT.
      inteiro = plataforma::CLng(v);
      return Odbc().SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &inteiro, 0, nullptr);
    }
    if (auto d = v.ComoDouble()) {
      real = *d;
      return Odbc().SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &real, 0, nullptr);
    }
    if (auto m = v.ComoMoeda()) {
      // Money exact, as the server writes it: a decimal point and four places.
      const long long dm = m->Dezmilesimos();
      // The magnitude is taken in unsigned arithmetic so even the most negative value has one;
      // -12345 ten-thousandths splits into 1 and 2345 and is written "-1.2345", and 5 gives
      // "0.0005".
      const unsigned long long abs = dm < 0 ? 0ULL - static_cast<unsigned long long>(dm) : static_cast<unsigned long long>(dm);
      char fracao[8];
      std::snprintf(fracao, sizeof fracao, "%04llu", abs % 10000);
      texto = (dm < 0 ? "-" : "") + std::to_string(abs / 10000) + "." + fracao;
      indicador = static_cast<SQLLEN>(texto.size());
      return Odbc().SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, 19, 4, texto.data(), indicador, &indicador);
    }
    // Only date and time down to the second go over; the zero-initialised fraction stays 0.
    if (auto dt = v.ComoData()) {
      const plataforma::PartesData p = plataforma::DecomporData(*dt);
      data.year = static_cast<SQLSMALLINT>(p.ano);
      data.month = static_cast<SQLUSMALLINT>(p.mes);
      data.day = static_cast<SQLUSMALLINT>(p.dia);
      data.hour = static_cast<SQLUSMALLINT>(p.hora);
      data.minute = static_cast<SQLUSMALLINT>(p.minuto);
      data.second = static_cast<SQLUSMALLINT>(p.segundo);
      return Odbc().SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0, &data, 0, nullptr);
    }
    // Anything else goes as its text; the column size is at least 1 so an empty string still
    // binds.
    texto = plataforma::CStr(v);
    indicador = static_cast<SQLLEN>(texto.size());
    return Odbc().SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, std::max<SQLULEN>(1, texto.size()), 0,
                            texto.data(), indicador, &indicador);
  }
};

// Every public call holds mutex_ for its whole run, so the environment, the connection cache and
// the driver calls are used by one thread at a time; a connection is opened once per connect
// string and reused.
class ServidorUnixOdbc : public ServidorOdbc {
 public:
  // Nothing is loaded until a statement goes to the server.
  ServidorUnixOdbc() = default;

  long Executar(const std::string& connect, const std::string& sql, long tempoLimite,
                const ParametrosServidor& parametros) override {
    std::lock_guard trava(mutex_);
    Manipulador st = Enviar(connect, sql, tempoLimite, parametros);
    SQLLEN linhas = 0;
    // A failed row count, or -1 when the driver cannot tell, is answered as 0.
    if (!SQL_SUCCEEDED(Odbc().SQLRowCount(st.h, &linhas)) || linhas < 0) linhas = 0;
    return static_cast<long>(linhas);
  }

  ResultadoServidor Consultar(const std::string& connect, const std::string& sql, long tempoLimite,
                              const ParametrosServidor& parametros) override {
    std::lock_guard trava(mutex_);
    Manipulador st = Enviar(connect, sql, tempoLimite, parametros);
    return Ler(connect, st);
  }

  std::vector<Field> Colunas(const std::string& connect, const std::string& tabela) override {
    std::lock_guard trava(mutex_);
    // The never-true condition makes the server send no rows yet still describe the result's
    // columns, which Ler turns into Fields; the wait is limited by kTempoConexaoOdbc.
    Manipulador st = Enviar(connect, "SELECT * FROM " + tabela + " WHERE 1 = 0", kTempoConexaoOdbc, {});
    return Ler(connect, st).colunas;
  }

  std::vector<IndiceServidor> Indices(const std::string& connect, const std::string& tabela) override {
    std::lock_guard trava(mutex_);
    // "dbo.TABELA" names the schema and the table apart.
    const size_t ponto = tabela.rfind('.');
    // Splits at the last '.'; without a dot the schema is empty, its pointer stays null and the
    // driver is given no schema.
    std::string esquema = ponto == std::string::npos ? std::string() : SemColchetes(tabela.substr(0, ponto));
    std::string nome = SemColchetes(ponto == std::string::npos ? tabela : tabela.substr(ponto + 1));
    auto* pEsquema = esquema.empty() ? nullptr : reinterpret_cast<SQLCHAR*>(esquema.data());
    auto* pNome = reinterpret_cast<SQLCHAR*>(nome.data());

    std::vector<IndiceServidor> indices;
    {
      Manipulador st = NovoComando(connect);
      if (!SQL_SUCCEEDED(Odbc().SQLStatistics(st.h, nullptr, 0, pEsquema, esquema.empty() ? 0 : SQL_NTS, pNome, SQL_NTS,
                                       SQL_INDEX_ALL, SQL_QUICK)))
        Falhar(SQL_HANDLE_STMT, st.h, connect);
      const ResultadoServidor r = Ler(connect, st);
      // NON_UNIQUE (4), INDEX_NAME (6), TYPE (7), ORDINAL_POSITION (8), COLUMN_NAME (9).
      for (const auto& linha : r.linhas) {
        // Ler's columns are 0-based, so 5, 8, 6 and 3 are INDEX_NAME, COLUMN_NAME, TYPE and
        // NON_UNIQUE; rows lacking an index or column name are skipped.
        if (linha.size() < 9 || linha[5].IsNull() || linha[8].IsNull()) continue;
        // SQL_TABLE_STAT rows describe the table itself, not an index.
        if (plataforma::CLng(linha[6]) == SQL_TABLE_STAT) continue;
        const std::string indice = plataforma::CStr(linha[5]);
        // Indexes are kept in the order their names first appear; each row adds one column, in the
        // order the driver sends them.
        auto it = std::find_if(indices.begin(), indices.end(), [&](const IndiceServidor& i) { return i.nome == indice; });
        if (it == indices.end()) {
          // NON_UNIQUE equal to 0 marks a unique index; a null leaves it not unique.
          indices.push_back({indice, {}, !linha[3].IsNull() && plataforma::CLng(linha[3]) == 0, false});
          it = indices.end() - 1;
        }
        it->campos.push_back(plataforma::CStr(linha[8]));
      }
    }
    std::vector<std::string> chave;
    {
      Manipulador st = NovoComando(connect);
      // When SQLPrimaryKeys fails the key stays empty and no index is marked primary.
      if (SQL_SUCCEEDED(Odbc().SQLPrimaryKeys(st.h, nullptr, 0, pEsquema, esquema.empty() ? 0 : SQL_NTS, pNome, SQL_NTS))) {
        // COLUMN_NAME (4), KEY_SEQ (5).
        std::vector<std::pair<long, std::string>> colunas;
        for (const auto& linha : Ler(connect, st).linhas)
          if (linha.size() >= 5 && !linha[3].IsNull()) colunas.emplace_back(plataforma::CLng(linha[4]), plataforma::CStr(linha[3]));
        // Pairs sort by KEY_SEQ first, so the columns come out in key order whatever order the
        // rows arrived in.
        std::sort(colunas.begin(), colunas.end());
        for (auto& [seq, coluna] : colunas) chave.push_back(std::move(coluna));
      }
    }
    // Marks the first unique index whose columns equal the key case-blind and in the same order;
    // the break leaves at most one marked.
    for (auto& indice : indices)
      if (!chave.empty() && indice.unico && IguaisSemCaixa(indice.campos, chave)) {
        indice.primario = true;
        break;
      }
    return indices;
  }

 private:
  // Diagnostics are read from the handle before anything is freed; dropping the map entry makes
  // its holder disconnect and free the connection.
  [[noreturn]] void Falhar(SQLSMALLINT tipo, SQLHANDLE h, const std::string& connect) {
    Diagnostico d = LerDiagnosticos(tipo, h);
    // A connection that failed is opened again at the next use.
    if (d.conexao) conexoes_.erase(connect);
    FalharNoServidor(std::move(d.registros), d.conexao, Origem(connect));
  }

  // The ODBC module and the driver manager's environment, at the first connection.
  void Carregar(const std::string& connect) {
    // odbc is global, so the module is loaded once per process; a load failure is thrown as a
    // connection failure (3151) under the name taken from the connect string.
    if (!odbc) {
      std::string erro;
      odbc = plataforma::Modulo<FuncoesOdbc>(kModuloOdbc, kEntradaOdbc, erro);
      if (!odbc) FalharNoServidor({{0, "O suporte a ODBC não está disponível: " + erro + "."}}, true, Origem(connect));
    }
    // If the environment's allocation failed, h stays null, Conectar throws, and the next call
    // tries again.
    if (ambiente_.h != SQL_NULL_HANDLE) return;
    ambiente_ = Manipulador(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    // The ODBC 3 version is set on the environment before any connection handle is allocated from
    // it.
    if (ambiente_.h != SQL_NULL_HANDLE)
      Odbc().SQLSetEnvAttr(ambiente_.h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  }

  SQLHDBC Conectar(const std::string& connect) {
    Carregar(connect);
    if (ambiente_.h == SQL_NULL_HANDLE)
      FalharNoServidor({{0, "O gerenciador de drivers ODBC não pôde ser iniciado."}}, true, Origem(connect));
    // The key is the whole connect string, so strings that differ only in spacing or case open
    // separate connections.
    auto achada = conexoes_.find(connect);
    if (achada != conexoes_.end()) return achada->second->h;
    auto nova = std::make_unique<Manipulador>(SQL_HANDLE_DBC, ambiente_.h);
    // A failed allocation is explained by the environment's diagnostics, hence SQL_HANDLE_ENV.
    if (nova->h == SQL_NULL_HANDLE) Falhar(SQL_HANDLE_ENV, ambiente_.h, connect);
    // Both the login and the later connection waits are limited by kTempoConexaoOdbc.
    Odbc().SQLSetConnectAttr(nova->h, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(kTempoConexaoOdbc), 0);
    Odbc().SQLSetConnectAttr(nova->h, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(kTempoConexaoOdbc), 0);
    std::string texto = ParaDriver(connect);
    // With no window and SQL_DRIVER_NOPROMPT the driver must connect from the string alone and
    // never asks for missing values.
    const SQLRETURN rc = Odbc().SQLDriverConnect(nova->h, nullptr, reinterpret_cast<SQLCHAR*>(texto.data()), SQL_NTS,
                                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
      // Freeing the handle discards its diagnostics, so they are read first; h is then nulled so
      // the holder's destructor, run as nova goes out of scope during the throw, neither
      // disconnects nor frees it again.
      Diagnostico d = LerDiagnosticos(SQL_HANDLE_DBC, nova->h);
      Odbc().SQLFreeHandle(SQL_HANDLE_DBC, nova->h);  // never connected: no disconnect
      nova->h = SQL_NULL_HANDLE;
      // Any failure to connect is reported as 3151, whatever its SQLSTATE.
      FalharNoServidor(std::move(d.registros), true, Origem(connect));
    }
    SQLHDBC h = nova->h;
    // Only a connection that succeeded enters the cache.
    conexoes_.emplace(connect, std::move(nova));
    return h;
  }

  Manipulador NovoComando(const std::string& connect) {
    SQLHDBC dbc = Conectar(connect);
    Manipulador st(SQL_HANDLE_STMT, dbc);
    // A failed statement allocation is explained by the connection's diagnostics.
    if (st.h == SQL_NULL_HANDLE) Falhar(SQL_HANDLE_DBC, dbc, connect);
    return st;
  }

  Manipulador Enviar(const std::string& connect, const std::string& sql, long tempoLimite,
                     const ParametrosServidor& parametros) {
    Manipulador st = NovoComando(connect);
    // The timeout is in seconds; 0 lets the statement run with no limit.
    Odbc().SQLSetStmtAttr(st.h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(tempoLimite)), 0);
    // The ODBC calls take a non-const SQLCHAR pointer, hence the copy.
    std::string texto = sql;
    SQLRETURN rc;
    if (parametros.empty()) {
      rc = Odbc().SQLExecDirect(st.h, reinterpret_cast<SQLCHAR*>(texto.data()), SQL_NTS);
    } else {
      rc = Odbc().SQLPrepare(st.h, reinterpret_cast<SQLCHAR*>(texto.data()), SQL_NTS);
      if (!SQL_SUCCEEDED(rc)) Falhar(SQL_HANDLE_STMT, st.h, connect);
      // Sized once before binding and never grown, so every bound buffer keeps its address until
      // SQLExecute reads it.
      std::vector<ParametroOdbc> valores(parametros.size());
      for (size_t i = 0; i < parametros.size(); ++i)
        if (!SQL_SUCCEEDED(valores[i].Vincular(st.h, static_cast<SQLUSMALLINT>(i + 1), parametros[i])))
          Falhar(SQL_HANDLE_STMT, st.h, connect);
      rc = Odbc().SQLExecute(st.h);
    }
    // SQL_NO_DATA is accepted: an UPDATE or DELETE that touches no rows returns it.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) Falhar(SQL_HANDLE_STMT, st.h, connect);
    return st;
  }

  ResultadoServidor Ler(const std::string& connect, Manipulador& st) {
    ResultadoServidor r;
    SQLSMALLINT n = 0;
    // Columns are described once, then every row is fetched into memory before Ler returns.
    if (!SQL_SUCCEEDED(Odbc().SQLNumResultCols(st.h, &n))) Falhar(SQL_HANDLE_STMT, st.h, connect);
    for (SQLSMALLINT i = 1; i <= n; ++i) {
      SQLCHAR nome[256] = {};
      SQLSMALLINT tamanhoNome = 0, tipo = 0, decimais = 0, nulavel = 0;
      SQLULEN tamanho = 0;
      if (!SQL_SUCCEEDED(Odbc().SQLDescribeCol(st.h, i, nome, sizeof nome, &tamanhoNome, &tipo, &tamanho, &decimais, &nulavel)))
        Falhar(SQL_HANDLE_STMT, st.h, connect);
      const TipoCampo t = TipoDoServidor(tipo, tamanho, decimais);
      // Only Text keeps a size, the driver's column size; other types get 0. Names longer than the
      // 255-character buffer are cut short.
      r.colunas.emplace_back(reinterpret_cast<char*>(nome), t, t == TipoCampo::Text ? static_cast<long>(tamanho) : 0);
    }
    for (;;) {
      const SQLRETURN rc = Odbc().SQLFetch(st.h);
      if (rc == SQL_NO_DATA) break;
      if (!SQL_SUCCEEDED(rc)) Falhar(SQL_HANDLE_STMT, st.h, connect);
      std::vector<Variant> linha;
      // Columns are read in rising order, the order SQLGetData allows without driver extensions.
      for (SQLSMALLINT i = 1; i <= n; ++i) linha.push_back(LerValor(st.h, i, r.colunas[i - 1].Type(), connect));
      r.linhas.push_back(std::move(linha));
    }
    return r;
  }

  Variant LerValor(SQLHSTMT st, SQLSMALLINT coluna, TipoCampo tipo, const std::string& connect) {
    SQLLEN indicador = 0;
    // Integer-like types arrive as 64-bit values and are narrowed: Long to long, Byte and Integer
    // to a 16-bit Inteiro, Boolean to true for any non-zero.
    switch (tipo) {
      case TipoCampo::Boolean:
      case TipoCampo::Byte:
      case TipoCampo::Integer:
      case TipoCampo::Long: {
        SQLBIGINT v = 0;
        if (!SQL_SUCCEEDED(Odbc().SQLGetData(st, coluna, SQL_C_SBIGINT, &v, 0, &indicador))) Falhar(SQL_HANDLE_STMT, st, connect);
        if (indicador == SQL_NULL_DATA) return Variant::Null();
        if (tipo == TipoCampo::Boolean) return Variant(v != 0);
        if (tipo == TipoCampo::Long) return Variant(static_cast<long>(v));
        return Variant::Inteiro(static_cast<int16_t>(v));
      }
      case TipoCampo::Single:
      case TipoCampo::Double: {
        double v = 0;
        if (!SQL_SUCCEEDED(Odbc().SQLGetData(st, coluna, SQL_C_DOUBLE, &v, 0, &indicador))) Falhar(SQL_HANDLE_STMT, st, connect);
        return indicador == SQL_NULL_DATA ? Variant::Null() : Variant(v);
      }
      case TipoCampo::Date: {
        SQL_TIMESTAMP_STRUCT v{};
        if (!SQL_SUCCEEDED(Odbc().SQLGetData(st, coluna, SQL_C_TYPE_TIMESTAMP, &v, sizeof v, &indicador)))
          Falhar(SQL_HANDLE_STMT, st, connect);
        if (indicador == SQL_NULL_DATA) return Variant::Null();
        plataforma::PartesData p;
        p.ano = v.year;
        p.mes = v.month;
        p.dia = v.day;
        p.hora = v.hour;
        p.minuto = v.minute;
        p.segundo = v.second;
        // Fractions of a second are dropped.
        return Variant(plataforma::MontarData(p));
      }
      default: break;
    }
    // Texts, money and anything else as text, read in pieces of any length.
    std::string texto;
    char pedaco[4096];
    for (;;) {
      // Each piece holds at most 4095 characters plus the null the driver adds, and
      // SQL_SUCCESS_WITH_INFO means more remains: a 10000-character value comes as 4095, 4095 and
      // then 1810 with SQL_SUCCESS.
      const SQLRETURN rc = Odbc().SQLGetData(st, coluna, SQL_C_CHAR, pedaco, sizeof pedaco, &indicador);
      // SQL_NO_DATA on a later call means nothing was left to read.
      if (rc == SQL_NO_DATA) break;
      if (!SQL_SUCCEEDED(rc)) Falhar(SQL_HANDLE_STMT, st, connect);
      if (indicador == SQL_NULL_DATA) return Variant::Null();
      // indicador gives the length still to come, or SQL_NO_TOTAL, so any value at least the
      // buffer size means the piece filled it.
      const size_t recebido = (indicador == SQL_NO_TOTAL || indicador >= static_cast<SQLLEN>(sizeof pedaco))
                                  ? sizeof pedaco - 1
                                  : static_cast<size_t>(indicador);
      texto.append(pedaco, recebido);
      if (rc == SQL_SUCCESS) break;
    }
    if (tipo == TipoCampo::Currency) {
      // The server writes money with a decimal point.
      plataforma::NumeroLido n;
      // Points become commas before the regional reader, so "123.4567" is read as "123,4567"; text
      // it cannot read stays a string.
      if (plataforma::LerNumeroRegional(plataforma::Replace(texto, ".", ","), n))
        return Variant(plataforma::MoedaDeDecimal(n));
    }
    return Variant(texto);
  }

  std::mutex mutex_;
  Manipulador ambiente_;
  std::map<std::string, std::unique_ptr<Manipulador>> conexoes_;
};

}  // namespace

// Loads nothing; the module and the driver manager come with the first statement.
std::shared_ptr<ServidorOdbc> CriarServidorUnixOdbc() { return std::make_shared<ServidorUnixOdbc>(); }

}  // namespace motor
