// The whole print job, run in-process on a generated store, against its floor: the same
// rows read with the SQLite C API and the same number of bytes written to a file. Cases
// cross a short and a long quote with a small and a large product table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/imprime_orcamento/Impressao.h"
#include "db/ScriptJet.h"
#include "db/motor/Motor.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"
#include "plataforma/Interface.h"

namespace {

namespace fs = std::filesystem;

constexpr long kPoucosProdutos = 2000;
constexpr long kMuitosProdutos = 200000;
constexpr long kItensCurto = 20;
constexpr long kItensLongo = 2000;

// The quote of each length: its LINK in TABELA_NOTA1.
long LinkDoOrcamento(long itens) { return itens == kItensCurto ? 1 : 2; }

std::string LerArquivo(const fs::path& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) throw std::runtime_error("sem " + caminho.string());
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void GravarArquivo(const fs::path& caminho, const std::string& bytes) {
  std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("não gravou " + caminho.string());
}

// A scratch folder removed at the end, with the environment variable and the current
// folder that the job reads put back as they were.
class PastaTrabalho {
 public:
  PastaTrabalho() {
    std::string modelo = (fs::temp_directory_path() / "zarvo-bench-XXXXXX").string();
    if (::mkdtemp(modelo.data()) == nullptr) throw std::runtime_error("mkdtemp");
    caminho_ = modelo;
  }
  ~PastaTrabalho() {
    std::error_code ec;
    fs::remove_all(caminho_, ec);
  }
  PastaTrabalho(const PastaTrabalho&) = delete;
  PastaTrabalho& operator=(const PastaTrabalho&) = delete;
  const fs::path& Caminho() const { return caminho_; }

 private:
  fs::path caminho_;
};

class Ambiente {
 public:
  Ambiente(const char* nome, const std::string& valor) : nome_(nome) {
    if (const char* v = std::getenv(nome)) {
      antes_ = v;
      tinha_ = true;
    }
    ::setenv(nome, valor.c_str(), 1);
  }
  ~Ambiente() {
    if (tinha_) ::setenv(nome_.c_str(), antes_.c_str(), 1);
    else ::unsetenv(nome_.c_str());
  }
  Ambiente(const Ambiente&) = delete;
  Ambiente& operator=(const Ambiente&) = delete;

 private:
  std::string nome_, antes_;
  bool tinha_ = false;
};

// The store's fixed rows: the store, customer 1 (category 1) and "CONSUMIDOR FINAL",
// employee 1, payment forms, categories, colour "AZ", a carrier, and the kit "KIT"
// made of C1 and C2 (C2 asks for the unit number).
const std::vector<std::string> kLinhasFixas = {
    "INSERT INTO TABELA_EMPRESA (Usuario, Nome, Cidade, UF, Filial, NumeroSerie) "
    "VALUES ('LOJA', 'Loja de Teste Ltda', 'Campinas', 'SP', 1, '100-00001')",
    "INSERT INTO TABELA_CLI (CODIGO, Nome, Endereco_Logradouro, Endereco_Numero, Endereco_Complemento, Bairro, "
    "Cidade, UF, CEP, Telefone, Contato, CIC, IE, Endereco_Logradouro_ENT, Endereco_Numero_Ent, Bairro_ENT, "
    "Cidade_ENT, UF_ENT, CATEGORIA) VALUES (1, 'José da Conceição', 'Rua das Flores', '10', 'Fundos', 'Centro', "
    "'Campinas', 'SP', '13010-000', '(19) 3232-0000', 'Maria', '12345678909', 'isento', 'Av. Brasil', '500', "
    "'Jardim', 'Sumaré', 'SP', 1)",
    "INSERT INTO TABELA_CLI (CODIGO, Nome) VALUES (2, 'CONSUMIDOR FINAL')",
    "INSERT INTO TABELA_FUN (CODIGO, Nome) VALUES (1, 'João Vendedor')",
    "INSERT INTO TABELA_PGTO (CODIGO, Descricao, Juros) VALUES (1, 'Cartão de crédito', 2)",
    "INSERT INTO TABELA_PGTO (CODIGO, Descricao, Juros) VALUES (2, 'Boleto', 0)",
    "INSERT INTO TABELA_CATEG (CODIGO, Descricao, CatDesconto) VALUES (1, 'Atacado', 10)",
    "INSERT INTO TABELA_CATEG (CODIGO, Descricao, CatDesconto) VALUES (2, 'Revenda', 12.5)",
    "INSERT INTO TABELA_COR (CODIGO, Nome) VALUES ('AZ', 'Azul')",
    "INSERT INTO TABELA_TRANS (CODIGO, Nome) VALUES (1, 'Transportes Rápido')",
    "INSERT INTO TABELA_PRO (CODIGO, Descricao, UNIDADE, LOCALIZACAO, Composicao, PEDE_SERIE) "
    "VALUES ('KIT', 'Kit churrasco', 'CJ', 'B-02', TRUE, FALSE)",
    "INSERT INTO TABELA_PRO (CODIGO, Descricao, UNIDADE, LOCALIZACAO, Composicao, PEDE_SERIE) "
    "VALUES ('C1', 'Espeto inox', 'UN', '', FALSE, FALSE)",
    "INSERT INTO TABELA_PRO (CODIGO, Descricao, UNIDADE, LOCALIZACAO, Composicao, PEDE_SERIE) "
    "VALUES ('C2', 'Termômetro digital', 'UN', '', FALSE, TRUE)",
    "INSERT INTO TABELA_COMPOSICAO (ORIGEM, Codigo, Quantidade) VALUES ('KIT', 'C1', 2)",
    "INSERT INTO TABELA_COMPOSICAO (ORIGEM, Codigo, Quantidade) VALUES ('KIT', 'C2', 1)",
    "INSERT INTO TABELA_NOTA1 (LINK, Numero, Dia, StatusPDO, CLIENTE, Funcionario, Formapgto, FRETE) "
    "VALUES (1, 57, #03/05/2024 14:07:09#, 1, 1, 1, 1, 0)",
    "INSERT INTO TABELA_NOTA1 (LINK, Numero, Dia, StatusPDO, CLIENTE, Funcionario, Formapgto, FRETE) "
    "VALUES (2, 58, #03/05/2024 15:30:00#, 1, 1, 1, 1, 0)",
};

// The items of quote `link`: item N takes a product spread over the whole table
// (104729 is prime, so the codes do not cluster), every tenth from the fifth on a colour
// and size, every seventh from the fourth a unit number, and every fiftieth from the
// tenth the kit.
std::string ItensDoOrcamento(long link, long itens, long produtos) {
  const std::string n = "N";
  return "INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, QUANTIDADE, VALOR, DESCONTO, COR, TAMANHO, NUMERO_SERIE, "
         "SITUACAO) SELECT " +
         std::to_string(link) +
         ", N, IIf(N Mod 50 = 10, 'KIT', 'P' & Format(((N * 104729) Mod " + std::to_string(produtos) +
         ") + 1, '000000')), (N Mod 5) + 1, ((N Mod 5) + 1) * 12.5 - IIf(N Mod 4 = 0, 1.5, 0), "
         "IIf(N Mod 4 = 0, 1.5, 0), IIf(N Mod 10 = 5, 'AZ', Null), IIf(N Mod 10 = 5, 'M', Null), "
         "IIf(N Mod 7 = 4, 'SN-' & N, Null), FALSE FROM NUMEROS WHERE N <= " +
         std::to_string(itens);
}

// A store database of `produtos` products "P000001"... and both quotes, made through
// the engine: the schema script, the fixed rows, then a table of numbers filled by
// doubling, from which each bulk insert selects its rows in one statement.
void CriarLoja(const std::string& caminho, long produtos) {
  auto base = motor::CreateDatabase(caminho);
  db::ExecutarScriptJet(*base, LerArquivo(fs::path(ZARVO_PASTA_EXEMPLOS) / "esquema.sql"), "esquema.sql");
  for (const std::string& sql : kLinhasFixas) base->Execute(sql);
  base->Execute("CREATE TABLE NUMEROS (N LONG)");
  base->Execute("INSERT INTO NUMEROS (N) VALUES (1)");
  const long ate = std::max(produtos, kItensLongo);
  for (long n = 1; n < ate; n *= 2)
    base->Execute("INSERT INTO NUMEROS (N) SELECT N + " + std::to_string(n) + " FROM NUMEROS WHERE N + " +
                  std::to_string(n) + " <= " + std::to_string(ate));
  base->Execute(
      "INSERT INTO TABELA_PRO (CODIGO, Descricao, UNIDADE, LOCALIZACAO, Composicao, PEDE_SERIE) "
      "SELECT 'P' & Format(N, '000000'), 'PRODUTO NUMERO ' & N, IIf(N Mod 3 = 0, 'CX', 'UN'), "
      "IIf(N Mod 4 = 0, '', 'L-' & (N Mod 100)), FALSE, FALSE FROM NUMEROS WHERE N <= " +
      std::to_string(produtos));
  base->Execute(ItensDoOrcamento(LinkDoOrcamento(kItensCurto), kItensCurto, produtos));
  base->Execute(ItensDoOrcamento(LinkDoOrcamento(kItensLongo), kItensLongo, produtos));
  base->Execute("DROP TABLE NUMEROS");
  base->Close();
}

// One job as the program runs it, in this process: fresh globals, a recording interface,
// and the globals released at the end as the end of the process would. Gives the exit
// status and the number of message boxes the job showed.
struct Resultado {
  int status = -1;
  size_t mensagens = 0;
};

Resultado ExecutarTrabalho(const std::string& linha) {
  plataforma::Globais::Reiniciar();
  auto antes = plataforma::TrocarInterface(std::make_unique<plataforma::InterfaceRegistro>());
  Resultado r;
  try {
    r.status = recibo::Form_Activate(linha);
  } catch (const plataforma::ProgramaEncerrado& e) {
    r.status = e.codigoSaida;
  }
  plataforma::Globais::Reiniciar();
  const auto registro = plataforma::TrocarInterface(std::move(antes));
  r.mensagens = static_cast<const plataforma::InterfaceRegistro&>(*registro).mensagens.size();
  return r;
}

// The station (ZARVO.INI printing to a file of its folder, which is also the current
// folder) and the stores, made once per process; each case warmed up by one job, whose
// receipt size is kept for the floor.
class Bancada {
 public:
  static Bancada& Instancia() {
    static Bancada b;
    return b;
  }

  const fs::path& Recibo() const { return recibo_; }
  fs::path Pasta() const { return pasta_.Caminho(); }

  std::string Loja(long produtos) {
    auto it = lojas_.find(produtos);
    if (it != lojas_.end()) return it->second;
    const fs::path pasta = pasta_.Caminho() / ("loja" + std::to_string(produtos));
    fs::create_directory(pasta);
    const std::string caminho = (pasta / "ZARVO.MDB").string();
    CriarLoja(caminho, produtos);
    return lojas_[produtos] = caminho;
  }

  std::string Linha(long itens, long produtos) {
    return Loja(produtos) + ";" + std::to_string(LinkDoOrcamento(itens)) + ";1;";
  }

  // Runs the case's job once (the first on a store creates its settings rows) and gives
  // the number of bytes it printed; 0 when the job failed or showed a message (a product
  // of the generated quote not found, say).
  size_t Aquecer(long itens, long produtos) {
    const auto chave = std::make_pair(itens, produtos);
    if (auto it = bytes_.find(chave); it != bytes_.end()) return it->second;
    std::error_code ec;
    fs::remove(recibo_, ec);
    const Resultado r = ExecutarTrabalho(Linha(itens, produtos));
    if (r.status != recibo::saida::Impresso || r.mensagens != 0) return 0;
    return bytes_[chave] = LerArquivo(recibo_).size();
  }

 private:
  Bancada()
      : recibo_(pasta_.Caminho() / "recibo.prn"),
        pastaWindows_("ZARVO_PASTA_WINDOWS", pasta_.Caminho().string()),
        interface_("ZARVO_INTERFACE", "registro"),
        pastaAntes_(fs::current_path()) {
    GravarArquivo(pasta_.Caminho() / "ZARVO.INI",
                  "[Imprime Bobina]\r\nImpressora1=arquivo:" + recibo_.string() + "\r\n");
    fs::current_path(pasta_.Caminho());
  }
  ~Bancada() {
    std::error_code ec;
    fs::current_path(pastaAntes_, ec);
  }

  PastaTrabalho pasta_;
  fs::path recibo_;
  Ambiente pastaWindows_;
  Ambiente interface_;
  fs::path pastaAntes_;
  std::map<long, std::string> lojas_;
  std::map<std::pair<long, long>, size_t> bytes_;
};

// The bytes of the warm-up job, or 0 after marking the case skipped when it did not
// print cleanly.
size_t Aquecido(benchmark::State& state, Bancada& bancada, long itens, long produtos) {
  const size_t bytes = bancada.Aquecer(itens, produtos);
  if (bytes == 0) state.SkipWithError("the warm-up job did not print cleanly");
  return bytes;
}

void BM_Trabalho(benchmark::State& state) {
  const long itens = state.range(0), produtos = state.range(1);
  auto& bancada = Bancada::Instancia();
  const size_t bytes = Aquecido(state, bancada, itens, produtos);
  if (bytes == 0) return;
  const std::string linha = bancada.Linha(itens, produtos);
  int status = recibo::saida::Impresso;
  for (auto _ : state) status = ExecutarTrabalho(linha).status;
  if (status != recibo::saida::Impresso) state.SkipWithError("the job did not print");
  state.counters["bytes"] = static_cast<double>(bytes);
}

// ---- The floor

class Sqlite {
 public:
  explicit Sqlite(const std::string& caminho) {
    sqlite3* bruto = nullptr;
    const int rc = sqlite3_open_v2(caminho.c_str(), &bruto, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(bruto);
    if (rc != SQLITE_OK) Falhar();
  }
  sqlite3* get() const { return db_.get(); }
  [[noreturn]] void Falhar() const { throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_.get())); }

 private:
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, &sqlite3_close};
};

class Comando {
 public:
  Comando(const Sqlite& db, const char* sql) : db_(db) {
    sqlite3_stmt* bruto = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql, -1, &bruto, nullptr) != SQLITE_OK) db.Falhar();
    st_.reset(bruto);
  }
  Comando& Texto(int i, const std::string& v) {
    sqlite3_bind_text(st_.get(), i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Comando& Inteiro(int i, long long v) {
    sqlite3_bind_int64(st_.get(), i, v);
    return *this;
  }
  // The next row with every column read as its storage class; false at the end.
  bool Proxima() {
    const int rc = sqlite3_step(st_.get());
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) db_.Falhar();
    for (int c = 0, n = sqlite3_column_count(st_.get()); c < n; ++c) {
      switch (sqlite3_column_type(st_.get(), c)) {
        case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st_.get(), c)); break;
        case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st_.get(), c)); break;
        case SQLITE_TEXT: benchmark::DoNotOptimize(sqlite3_column_text(st_.get(), c)); break;
        case SQLITE_BLOB: benchmark::DoNotOptimize(sqlite3_column_blob(st_.get(), c)); break;
        default: break;
      }
    }
    return true;
  }
  long long ColunaInteiro(int c) const { return sqlite3_column_int64(st_.get(), c); }
  std::string ColunaTexto(int c) const {
    const unsigned char* t = sqlite3_column_text(st_.get(), c);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
  // Every row, then ready for new parameters.
  int TodasEReiniciar() {
    int n = 0;
    while (Proxima()) ++n;
    Reiniciar();
    return n;
  }
  void Reiniciar() {
    sqlite3_reset(st_.get());
    sqlite3_clear_bindings(st_.get());
  }

 private:
  const Sqlite& db_;
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> st_{nullptr, &sqlite3_finalize};
};

struct ItemLido {
  std::string codigo, cor;
};

// The rows one job reads: the store, the quote's header, its items joined with their
// products, the customer, employee, payment form and category, the settings row and the
// feature switches; per item its product, its colour where it has one, and a kit's
// components with their products. Returns the number of items.
size_t LerComoOTrabalho(const std::string& caminho, long link, const std::vector<long long>& habilitacoes) {
  Sqlite db(caminho);
  Comando(db, "SELECT * FROM TABELA_EMPRESA").TodasEReiniciar();

  Comando cabecalho(db, "SELECT * FROM TABELA_NOTA1 WHERE LINK = ?1");
  if (!cabecalho.Inteiro(1, link).Proxima()) throw std::runtime_error("sem cabeçalho");
  const long long cliente = cabecalho.ColunaInteiro(4), funcionario = cabecalho.ColunaInteiro(5),
                  formaPgto = cabecalho.ColunaInteiro(6);

  std::vector<ItemLido> itens;
  Comando juncao(db,
                 "SELECT QUANTIDADE, VALOR, DESCONTO, DESCRICAO, TABELA_NOTA2.CODIGO AS CODPRO, TABELA_NOTA2.COR, "
                 "TABELA_NOTA2.TAMANHO, TABELA_NOTA2.NUMERO_SERIE FROM TABELA_NOTA2, TABELA_PRO WHERE LINK = ?1 "
                 "AND TABELA_NOTA2.SITUACAO = 0 AND TABELA_NOTA2.CODIGO = TABELA_PRO.CODIGO ORDER BY ITEM");
  juncao.Inteiro(1, link);
  while (juncao.Proxima()) itens.push_back({juncao.ColunaTexto(4), juncao.ColunaTexto(5)});

  Comando clientes(db, "SELECT * FROM TABELA_CLI WHERE CODIGO = ?1");
  if (!clientes.Inteiro(1, cliente).Proxima()) throw std::runtime_error("sem cliente");
  const long long categoria = clientes.ColunaInteiro(20);
  Comando(db, "SELECT * FROM TABELA_FUN WHERE CODIGO = ?1").Inteiro(1, funcionario).TodasEReiniciar();
  Comando(db, "SELECT * FROM TABELA_PGTO WHERE CODIGO = ?1").Inteiro(1, formaPgto).TodasEReiniciar();
  Comando(db, "SELECT * FROM TABELA_CATEG WHERE CODIGO = ?1").Inteiro(1, categoria).TodasEReiniciar();

  Comando(db, "SELECT * FROM TABELA_CONFIG").TodasEReiniciar();
  Comando habilita(db, "SELECT * FROM Tabela_Habilita WHERE Codigo = ?1 AND Funcionario = ?2");
  for (long long codigo : habilitacoes) habilita.Inteiro(1, codigo).Inteiro(2, 0).TodasEReiniciar();

  Comando produto(db, "SELECT * FROM TABELA_PRO WHERE CODIGO = ?1");
  Comando cor(db, "SELECT * FROM TABELA_COR WHERE CODIGO = ?1");
  Comando partes(db, "SELECT * FROM TABELA_COMPOSICAO WHERE ORIGEM = ?1");
  for (const ItemLido& item : itens) {
    if (!produto.Texto(1, item.codigo).Proxima()) throw std::runtime_error("sem produto " + item.codigo);
    const bool kit = produto.ColunaInteiro(4) != 0;
    produto.Reiniciar();
    if (!item.cor.empty()) cor.Texto(1, item.cor).TodasEReiniciar();
    if (!kit) continue;
    std::vector<std::string> componentes;
    partes.Texto(1, item.codigo);
    while (partes.Proxima()) componentes.push_back(partes.ColunaTexto(1));
    partes.Reiniciar();
    for (const std::string& c : componentes) produto.Texto(1, c).TodasEReiniciar();
  }
  return itens.size();
}

void GravarBytes(const fs::path& caminho, const std::string& bytes) {
  const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("open " + caminho.string());
  const bool inteiro = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  if (!inteiro) throw std::runtime_error("write " + caminho.string());
}

void BM_Piso(benchmark::State& state) {
  const long itens = state.range(0), produtos = state.range(1);
  auto& bancada = Bancada::Instancia();
  const size_t bytes = Aquecido(state, bancada, itens, produtos);
  if (bytes == 0) return;
  const std::string caminho = bancada.Loja(produtos);
  // The switches the job reads are the store-wide rows its first run created.
  std::vector<long long> habilitacoes;
  {
    Sqlite db(caminho);
    Comando c(db, "SELECT Codigo FROM Tabela_Habilita WHERE Funcionario = 0 ORDER BY rowid");
    while (c.Proxima()) habilitacoes.push_back(c.ColunaInteiro(0));
  }
  if (habilitacoes.size() != 124) {
    state.SkipWithError("the store does not hold the 124 switches");
    return;
  }
  const std::string recibo(bytes, 'x');
  const fs::path destino = bancada.Pasta() / "piso.prn";
  for (auto _ : state) {
    try {
      if (LerComoOTrabalho(caminho, LinkDoOrcamento(itens), habilitacoes) != static_cast<size_t>(itens)) {
        state.SkipWithError("the items query did not give every item");
        break;
      }
      GravarBytes(destino, recibo);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Each case's job next to its floor.
void Casos() {
  for (const auto& [itens, produtos] : {std::pair{kItensCurto, kPoucosProdutos}, std::pair{kItensCurto, kMuitosProdutos},
                                        std::pair{kItensLongo, kPoucosProdutos}}) {
    for (auto* b : {benchmark::RegisterBenchmark("BM_Trabalho", BM_Trabalho),
                    benchmark::RegisterBenchmark("BM_Piso", BM_Piso)})
      b->Args({itens, produtos})->Unit(benchmark::kMillisecond)->MinTime(1.0);
  }
}

const bool kRegistrados = (Casos(), true);

}  // namespace
