// Schema changes of the database layer: requests queued in three lists (tables, fields,
// indexes) and run together in that order, each as Jet DDL and catalogue changes on
// local tables or as Transact-SQL through the pass-through command on SQL Server, where
// new tables are linked into the file and every link is refreshed at the end. Failures
// that mean "already done" are passed over, so the same queue can run again.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include "db/Camada_BaseDados.h"
#include "plataforma/Interface.h"
#include "plataforma/Texto.h"

// Fills this queued record for the table list. Members this call does not set, such as Campo or
// Indice, keep the values of the default-constructed record that emplace_back made.
void Camada_BaseDados_Estrutura::AddTabela(int32_t newTipoOperacao, std::string newTabela,
                                           std::string newCamposSeparadosPorVirgula, std::string newTabelaDestino,
                                           bool newIgnorarErro) {
  TipoOperacao = newTipoOperacao;
  Tabela = std::move(newTabela);
  CamposSeparadosPorVirgula = std::move(newCamposSeparadosPorVirgula);
  TabelaDestino = std::move(newTabelaDestino);
  IgnorarErro = newIgnorarErro;
  // A request counts as not done until ExecutarLista marks it after its executor returns. Procurar
  // reports this flag.
  Criado = false;
}

// ValorPadrao and CampoTexto are read only by operation 3, the default-value change. The other
// field operations pass empty and false for them.
void Camada_BaseDados_Estrutura::AddCampo(int32_t newTipoOperacao, std::string newTabela, std::string newCampo,
                                          std::string newCampoDestino, std::string newValorPadrao,
                                          bool newCampoTexto, bool newIgnorarErro) {
  TipoOperacao = newTipoOperacao;
  Tabela = std::move(newTabela);
  Campo = std::move(newCampo);
  CampoDestino = std::move(newCampoDestino);
  ValorPadrao = std::move(newValorPadrao);
  CampoTexto = newCampoTexto;
  IgnorarErro = newIgnorarErro;
  Criado = false;
}

// Unico and Primario are read only by operation 3's sibling, index creation (operation 0).
// IndiceDestino is read only by the rename (operation 2).
void Camada_BaseDados_Estrutura::AddIndice(int32_t newTipoOperacao, std::string newTabela, std::string newIndice,
                                           std::string newCamposSeparadosPorVirgula, bool newUnico,
                                           bool newPrimario, std::string newIndiceDestino, bool newIgnorarErro) {
  TipoOperacao = newTipoOperacao;
  Tabela = std::move(newTabela);
  Indice = std::move(newIndice);
  CamposSeparadosPorVirgula = std::move(newCamposSeparadosPorVirgula);
  Unico = newUnico;
  Primario = newPrimario;
  IndiceDestino = std::move(newIndiceDestino);
  IgnorarErro = newIgnorarErro;
  Criado = false;
}

void Camada_BaseDados_Estrutura::AddCampoValor(std::string newCampo, std::string newValor) {
  comCampo = std::move(newCampo);
  comValor = std::move(newValor);
}

namespace {

using Lista = std::vector<Camada_BaseDados_Estrutura>;
using Numeros = std::initializer_list<long>;

constexpr const char* kRotina = "Camada_BaseDados.ESTRUTURA_Executar";
constexpr const char* kQuebra = "\r\n";
constexpr long kTabelaEmUsoAccess = 3211;
constexpr long kTabelaEmUso = 3262;

// Shown with Retry and Cancel when a table is in use. Retry reruns the whole queue from the first
// list that is not yet empty.
const char* const kMensagemTabelaEmUso =
    "O banco de dados de Zarvo está com uma versão diferente do programa e precisa ser atualizado.\n"
    "A atualização no banco de dados não pode ser efetuada, pois algum módulo do Zarvo está em uso!\n"
    "Para que a atualização possa ser efetuada: \n"
    "-> Feche todos os módulos do Zarvo\n"
    "-> Pressione o botão Repetir";

// The failures each step passes over, for Access and for SQL Server: each says that the
// object is already as the request wants it.
struct Toleradas {
  Numeros access;
  Numeros sqlServer;
};

// Each pair holds the Access numbers first and the SQL Server numbers second. Tratar picks one
// list by the engine in use. kValorPadrao has an empty Access list, so on Access any failure in
// that step stops the run unless IgnorarErro is set.
const Toleradas kCriarTabela{{3010}, {2714}};
const Toleradas kDeletarTabela{{3376, 3265}, {3701}};
const Toleradas kRenomearTabela{{3010, 3265}, {15335, 15225}};
const Toleradas kCriarCampo{{3380, 3265}, {2705}};
const Toleradas kDeletarCampo{{3265, 3371, 3381}, {4924, 4902}};
const Toleradas kRenomearCampo{{3191, 3265}, {15335, 15248}};
const Toleradas kValorPadrao{{}, {3728}};
const Toleradas kCriarIndice{{3375, 3283}, {1913, 1902}};
const Toleradas kDeletarIndice{{3265, 3371, 3372}, {3701}};
const Toleradas kRenomearIndice{{3284, 3265}, {15335, 15248}};
const Toleradas kAtualizarVinculos{{3380, 3265}, {2705}};

// Unwinds the run: Retry starts it again, anything else has stopped it.
struct InterrupcaoEstrutura {
  // True when the user chose Retry. ESTRUTURA_Executar then loops again; false makes it return.
  bool repetir;
};

std::string SimNao(bool b) { return b ? "Sim" : "Não"; }

// For example, TextoEtapa("Deletando Tabela", {"Tabela: X"}) gives "Deletando Tabela\r\n\tTabela:
// X". This text is the detail passed to Erro_Tratar when a step stops.
std::string TextoEtapa(const char* titulo, std::initializer_list<std::string> linhas) {
  std::string texto = titulo;
  for (const std::string& l : linhas) texto += std::string(kQuebra) + "\t" + l;
  return texto;
}

// One request being carried out: runs its statements under the failure rule.
class Etapa {
 public:
  // toleradas is held by reference and always refers to one of the namespace-level tables above.
  Etapa(Camada_BaseDados& camada, bool mostrarErro, bool ignorarErro, const Toleradas& toleradas,
        std::string texto)
      : camada_(camada), mostrarErro_(mostrarErro), ignorarErro_(ignorarErro), toleradas_(toleradas),
        texto_(std::move(texto)) {}

  // A statement of the engine in use. True when it ran without any failure.
  bool Sql(const std::string& sql) {
    // Failures of COMANDO_Executar reach Acao as exceptions, so the same rule covers statements
    // and catalogue changes.
    return Acao([&] { camada_.COMANDO_Executar(sql, true, false, false); });
  }

  // A catalogue change or any other action. True when it ran without any failure.
  bool Acao(const std::function<void()>& acao) {
    // InterrupcaoEstrutura does not derive from std::exception. It passes through both handlers,
    // so a throw from Tratar unwinds past Acao to ESTRUTURA_Executar.
    try {
      acao();
      return true;
    } catch (const plataforma::ErroNumerado& falha) {
      Tratar(falha);
    } catch (const std::exception&) {
      // A failure that is not an ErroNumerado is turned into one by plataforma::ErroAtual, so
      // Tratar always sees a number.
      Tratar(plataforma::ErroAtual());
    }
    // Reaching here means Tratar passed the failure over. The caller may test this to skip
    // dependent work.
    return false;
  }

 private:
  void Tratar(const plataforma::ErroNumerado& falha) {
    long numero = falha.Numero();
    std::string descricao = falha.Descricao();
    const bool sqlServer = camada_.TipoBancoDados == Camada_BaseDados::kSqlServer;
    // On SQL Server the first entry of the engine's error list replaces the number and text. This
    // puts the server's own numbers, such as 2714, in place of the generic ODBC failure, and the
    // sqlServer lists above are written in those numbers.
    if (sqlServer && motor::Errors().Count() > 0) {
      numero = motor::Errors()[0].Number;
      descricao = motor::Errors()[0].Description;
    }
    // The table-in-use check comes before IgnorarErro, so even an ignored request asks the user.
    // 3211 counts only on Access, while 3262 counts on either engine.
    if ((!sqlServer && numero == kTabelaEmUsoAccess) || numero == kTabelaEmUso) {
      const int resposta = plataforma::MsgBox(kMensagemTabelaEmUso, plataforma::Icone::Critico,
                                              plataforma::Botoes::RepetirCancelar);
      // Retry restarts the run. Finished lists were emptied, but the interrupted list runs again
      // from its first entry, because ExecutarLista does not skip entries already marked Criado.
      // The tolerated "already done" numbers are what let those entries pass.
      if (resposta == plataforma::vbRetry) throw InterrupcaoEstrutura{true};
      // Cancel records and reports the failure, then stops the run.
      Parar(numero, descricao);
    }
    // IgnorarErro passes over every failure other than table-in-use, whatever its number.
    if (ignorarErro_) return;
    const Numeros& passam = sqlServer ? toleradas_.sqlServer : toleradas_.access;
    // For example, CREATE TABLE on an existing SQL Server table fails with 2714. That number is in
    // kCriarTabela.sqlServer, so the step returns false and the run goes on.
    if (std::find(passam.begin(), passam.end(), numero) != passam.end()) return;
    Parar(numero, descricao);
  }

  // Writes the number and text into the layer's error record before Erro_Tratar. Erro_Tratar
  // composes its message from that record, with vAtualizacao true for the update wording and
  // texto_ as detail. Its return value is ignored, so only the stop is thrown here; Erro_Tratar
  // itself may end the program on a lost connection.
  [[noreturn]] void Parar(long numero, const std::string& descricao) {
    camada_.ErroNumero = static_cast<int32_t>(numero);
    camada_.ErroDescricao = descricao;
    camada_.Erro_Tratar(mostrarErro_, kRotina, texto_, true, false);
    throw InterrupcaoEstrutura{false};
  }

  Camada_BaseDados& camada_;
  bool mostrarErro_;
  bool ignorarErro_;
  const Toleradas& toleradas_;
  std::string texto_;
};

// The field definitions of a CREATE TABLE in the server's types.
std::string CamposSqlServer(const Camada_BaseDados& camada, const std::string& campos) {
  // Splits the list at each comma, trims each piece and maps it through Est_TrocarTipoCampo. For
  // example, "Id COUNTER, Nome TEXT(50)" becomes "Id INT IDENTITY(1,1) NOT NULL,Nome
  // NVARCHAR(50)".
  std::string texto;
  size_t inicio = 0;
  for (;;) {
    const size_t fim = campos.find(',', inicio);
    // With fim at npos, substr takes the rest of the text, which is the last piece.
    const std::string peca = plataforma::Trim(campos.substr(inicio, fim == std::string::npos ? fim : fim - inicio));
    // inicio > 0 adds the separator even when the first piece mapped to empty text, so each piece
    // after the first is preceded by exactly one comma.
    if (!texto.empty() || inicio > 0) texto += ",";
    texto += camada.Est_TrocarTipoCampo(peca);
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return texto;
}

void ExecutarTabela(Camada_BaseDados& camada, bool mostrarErro, const Camada_BaseDados_Estrutura& r) {
  const bool sqlServer = camada.TipoBancoDados == Camada_BaseDados::kSqlServer;
  const std::string& t = r.Tabela;
  switch (r.TipoOperacao) {
    case 0: {
      Etapa e(camada, mostrarErro, r.IgnorarErro, kCriarTabela,
              TextoEtapa("Criando Tabela", {"Tabela: " + t, "Campos: " + r.CamposSeparadosPorVirgula}));
      // On Access the definitions go as written, in Jet types.
      if (!sqlServer) {
        e.Sql("CREATE TABLE " + t + "(" + r.CamposSeparadosPorVirgula + ")");
      } else if (e.Sql("CREATE TABLE " + t + "(" + CamposSqlServer(camada, r.CamposSeparadosPorVirgula) + ")")) {
        e.Acao([&] { camada.Est_Tabela_Vincular(t); });
      }
      break;
    }
    case 1: {
      Etapa e(camada, mostrarErro, r.IgnorarErro, kDeletarTabela, TextoEtapa("Deletando Tabela", {"Tabela: " + t}));
      e.Sql("DROP TABLE " + t);
      break;
    }
    case 2: {
      const std::string& d = r.TabelaDestino;
      Etapa e(camada, mostrarErro, r.IgnorarErro, kRenomearTabela,
              TextoEtapa("Alterando Nome de Tabela", {"Tabela: " + t, "Nova Tabela: " + d}));
      // The server renames through SP_RENAME. Access renames by setting the name in its catalogue.
      if (sqlServer) e.Sql("EXEC SP_RENAME '" + t + "', '" + d + "'");
      else e.Acao([&] { camada.BancoDados->TableDefs(t).Name(d); });
      break;
    }
    default:
      break;
  }
}

void ExecutarCampo(Camada_BaseDados& camada, bool mostrarErro, const Camada_BaseDados_Estrutura& r) {
  const bool sqlServer = camada.TipoBancoDados == Camada_BaseDados::kSqlServer;
  const std::string& t = r.Tabela;
  const std::string& c = r.Campo;
  switch (r.TipoOperacao) {
    case 0: {
      Etapa e(camada, mostrarErro, r.IgnorarErro, kCriarCampo,
              TextoEtapa("Criando Campo", {"Tabela: " + t, "Campo: " + c}));
      // Campo holds the whole definition, such as "Nome TEXT(50)". The server gets it mapped to
      // its own type, and Access gets it as written.
      e.Sql("ALTER TABLE " + t + (sqlServer ? " ADD " + camada.Est_TrocarTipoCampo(c) : " ADD COLUMN " + c));
      break;
    }
    case 1: {
      Etapa e(camada, mostrarErro, r.IgnorarErro, kDeletarCampo,
              TextoEtapa("Deletando Campo", {"Tabela: " + t, "Campo: " + c}));
      e.Sql("ALTER TABLE " + t + " DROP COLUMN " + c);
      break;
    }
    case 2: {
      const std::string& d = r.CampoDestino;
      Etapa e(camada, mostrarErro, r.IgnorarErro, kRenomearCampo,
              TextoEtapa("Alterando Nome de Campo", {"Tabela: " + t, "Campo: " + c, "Novo Campo: " + d}));
      if (sqlServer) e.Sql("EXEC SP_RENAME '" + t + ".[" + c + "]', '" + d + "', 'COLUMN'");
      else e.Acao([&] { camada.BancoDados->TableDefs(t).Fields(c).Name(d); });
      break;
    }
    case 3: {
      const std::string& v = r.ValorPadrao;
      // Text defaults are quoted for the statements only. For example, "ABC" with CampoTexto gives
      // 'ABC', while "0" without it stays 0. The Access catalogue receives v unquoted.
      const std::string valor = r.CampoTexto ? "'" + v + "'" : v;
      Etapa e(camada, mostrarErro, r.IgnorarErro, kValorPadrao,
              TextoEtapa("Alterando Valor Padrão de Campo",
                         {"Tabela: " + t, "Campo: " + c, "Valor Padrão: " + v, "Campo Texto: " + SimNao(r.CampoTexto)}));
      if (sqlServer) {
        // The constraint is named from table and field, such as [VP_CLIENTE_NOME]. It is dropped
        // first so that a new default replaces the old one.
        const std::string restricao = "[VP_" + t + "_" + c + "]";
        // Sql's results are not tested here, so a passed-over failure in one statement still lets
        // the next one run.
        e.Sql("ALTER TABLE " + t + " DROP CONSTRAINT " + restricao);
        e.Sql("ALTER TABLE " + t + " ADD CONSTRAINT " + restricao + " DEFAULT " + valor + " FOR " + c);
        // Rows that already exist with null in the field take the new default, so old and new rows
        // agree.
        e.Sql("UPDATE " + t + " SET " + c + " = " + valor + " WHERE " + c + " IS NULL");
      } else {
        e.Acao([&] { camada.BancoDados->TableDefs(t).Fields(c).DefaultValue(v); });
        // Access tests null with its ISNULL function where the server uses IS NULL.
        e.Sql("UPDATE " + t + " SET " + c + " = " + valor + " WHERE ISNULL(" + c + ")");
      }
      break;
    }
    default:
      break;
  }
}

void ExecutarIndice(Camada_BaseDados& camada, bool mostrarErro, const Camada_BaseDados_Estrutura& r) {
  const bool sqlServer = camada.TipoBancoDados == Camada_BaseDados::kSqlServer;
  const std::string& t = r.Tabela;
  const std::string& i = r.Indice;
  switch (r.TipoOperacao) {
    case 0: {
      const std::string& l = r.CamposSeparadosPorVirgula;
      Etapa e(camada, mostrarErro, r.IgnorarErro, kCriarIndice,
              TextoEtapa("Criando Índice", {"Tabela: " + t, "Índice: " + i, "Campos: " + l,
                                            "Índice Único: " + SimNao(r.Unico),
                                            "Índice Primário: " + SimNao(r.Primario)}));
      if (sqlServer) {
        // On the server, Primario makes the index clustered and places it on the PRIMARY
        // filegroup. The extra spaces around the keywords are harmless to the parser.
        e.Sql(std::string("CREATE ") + (r.Unico ? " UNIQUE " : "") + (r.Primario ? " CLUSTERED " : "") + " INDEX " + i +
              " ON " + t + " (" + l + ")" + (r.Primario ? " ON [PRIMARY]" : ""));
      } else {
        // On Access, Primario becomes the WITH PRIMARY clause of Jet DDL.
        e.Sql(std::string("CREATE ") + (r.Unico ? "UNIQUE" : "") + " INDEX " + i + " ON " + t + " (" + l + ")" +
              (r.Primario ? " WITH PRIMARY" : ""));
      }
      break;
    }
    case 1: {
      Etapa e(camada, mostrarErro, r.IgnorarErro, kDeletarIndice,
              TextoEtapa("Deletando Índice", {"Tabela: " + t, "Índice: " + i}));
      e.Sql("DROP INDEX " + i + " ON " + t);
      break;
    }
    case 2: {
      const std::string& d = r.IndiceDestino;
      Etapa e(camada, mostrarErro, r.IgnorarErro, kRenomearIndice,
              TextoEtapa("Alterando Nome de Índice", {"Tabela: " + t, "Índice: " + i, "Novo Índice: " + d}));
      if (sqlServer) e.Sql("EXEC SP_RENAME '" + t + ".[" + i + "]', '" + d + "', 'INDEX'");
      else e.Acao([&] { camada.BancoDados->TableDefs(t).Indexes(i).Name(d); });
      break;
    }
    default:
      break;
  }
}

using Executor = void (*)(Camada_BaseDados&, bool, const Camada_BaseDados_Estrutura&);

// Runs one list; a completed list is emptied. An interruption leaves it (and the lists
// after it) with the Criado flags of what was done.
void ExecutarLista(Camada_BaseDados& camada, bool mostrarErro, Lista& lista, Executor executar) {
  // Criado is set only after the executor returns, so an interruption thrown inside it leaves the
  // current entry and the ones after it false.
  for (Camada_BaseDados_Estrutura& pedido : lista) {
    executar(camada, mostrarErro, pedido);
    pedido.Criado = true;
  }
  // Emptying a finished list keeps a Retry from running it again. It also makes the Criado queries
  // answer false for its entries afterwards.
  lista = {};
}

// The links of the file to refresh: tables named TABELA_… that are links.
std::vector<std::string> VinculosParaAtualizar(const Camada_BaseDados& camada) {
  std::vector<std::string> nomes;
  // A table counts as a link when its name starts with TABELA_ in any case and its Connect string
  // is not empty.
  const motor::ColecaoTableDefs tabelas = camada.BancoDados->TableDefs();
  for (std::size_t i = 0; i < tabelas.Count(); ++i) {
    const motor::TableDef t = tabelas[i];
    if (plataforma::UCase(plataforma::Left(t.Name(), 7)) == "TABELA_" && !t.Connect().empty())
      nomes.push_back(t.Name());
  }
  return nomes;
}

// Returns the Criado flag of the first entry with the same operation, table and name, where the
// member pointer chooses which name to compare. It returns false when no entry matches, including
// after the list was emptied by a finished run.
bool Procurar(const Lista& lista, int32_t tipo, const std::string& tabela,
              std::string Camada_BaseDados_Estrutura::*membro, const std::string& nome) {
  for (const Camada_BaseDados_Estrutura& r : lista)
    if (r.TipoOperacao == tipo && r.Tabela == tabela && r.*membro == nome) return r.Criado;
  return false;
}

}  // namespace

// --- Queueing ---

void Camada_BaseDados::Est_Tabela_Criar(const std::string& vTabela, const std::string& vCamposSeparadosPorVirgula,
                                        bool vIgnorarErro) {
  // Within each list, requests run in the order they were queued. Across lists, tables always run
  // before fields and fields before indexes, whatever order the calls came in.
  EstruturaTabela.emplace_back().AddTabela(0, vTabela, vCamposSeparadosPorVirgula, "", vIgnorarErro);
}

void Camada_BaseDados::Est_Tabela_Deletar(const std::string& vTabela, bool vIgnorarErro) {
  EstruturaTabela.emplace_back().AddTabela(1, vTabela, "", "", vIgnorarErro);
}

void Camada_BaseDados::Est_Tabela_AlterarNome(const std::string& vTabela, const std::string& vTabelaDestino,
                                              bool vIgnorarErro) {
  EstruturaTabela.emplace_back().AddTabela(2, vTabela, "", vTabelaDestino, vIgnorarErro);
}

void Camada_BaseDados::Est_Campo_Criar(const std::string& vTabela, const std::string& vCampo, bool vIgnorarErro) {
  EstruturaCampo.emplace_back().AddCampo(0, vTabela, vCampo, "", "", false, vIgnorarErro);
}

void Camada_BaseDados::Est_Campo_Deletar(const std::string& vTabela, const std::string& vCampo, bool vIgnorarErro) {
  EstruturaCampo.emplace_back().AddCampo(1, vTabela, vCampo, "", "", false, vIgnorarErro);
}

void Camada_BaseDados::Est_Campo_AlterarNome(const std::string& vTabela, const std::string& vCampoOrigem,
                                             const std::string& vCampoDestino, bool vIgnorarErro) {
  EstruturaCampo.emplace_back().AddCampo(2, vTabela, vCampoOrigem, vCampoDestino, "", false, vIgnorarErro);
}

void Camada_BaseDados::Est_Campo_AlterarValorPadrao(const std::string& vTabela, const std::string& vCampo,
                                                    const std::string& vValorPadrao, bool vCampoTexto,
                                                    bool vIgnorarErro) {
  EstruturaCampo.emplace_back().AddCampo(3, vTabela, vCampo, "", vValorPadrao, vCampoTexto, vIgnorarErro);
}

void Camada_BaseDados::Est_Indice_Criar(const std::string& vTabela, const std::string& vCamposSeparadosPorVirgula,
                                        const std::string& vIndice, bool vUnico, bool vPrimario, bool vIgnorarErro) {
  EstruturaIndice.emplace_back().AddIndice(0, vTabela, vIndice, vCamposSeparadosPorVirgula, vUnico, vPrimario, "",
                                           vIgnorarErro);
}

void Camada_BaseDados::Est_Indice_Deletar(const std::string& vTabela, const std::string& vIndice, bool vIgnorarErro) {
  EstruturaIndice.emplace_back().AddIndice(1, vTabela, vIndice, "", false, false, "", vIgnorarErro);
}

void Camada_BaseDados::Est_Indice_AlterarNome(const std::string& vTabela, const std::string& vIndiceOrigem,
                                              const std::string& vIndiceDestino, bool vIgnorarErro) {
  EstruturaIndice.emplace_back().AddIndice(2, vTabela, vIndiceOrigem, "", false, false, vIndiceDestino, vIgnorarErro);
}

// --- The run ---

void Camada_BaseDados::ESTRUTURA_Executar(bool vMostrarErro) {
  // Without an open database nothing runs and the queued lists are kept.
  if (!BancoDados) return;
  for (;;) {
    try {
      ExecutarLista(*this, vMostrarErro, EstruturaTabela, ExecutarTabela);
      ExecutarLista(*this, vMostrarErro, EstruturaCampo, ExecutarCampo);
      ExecutarLista(*this, vMostrarErro, EstruturaIndice, ExecutarIndice);
      // Access has no links, so its run ends once the three lists are done.
      if (TipoBancoDados != kSqlServer) return;
      for (const std::string& nome : VinculosParaAtualizar(*this)) {
        // Each refresh runs with IgnorarErro false under kAtualizarVinculos. A Retry from here
        // reruns the loop, but the lists are already empty, so only the refreshes repeat.
        Etapa e(*this, vMostrarErro, false, kAtualizarVinculos, "Atualizando os vínculos das tabelas!");
        e.Acao([&] { BancoDados->TableDefs(nome).RefreshLink(); });
      }
      return;
    } catch (const InterrupcaoEstrutura& interrupcao) {
      // A stop leaves the unfinished lists in place with their Criado flags, for the caller to
      // query or run again.
      if (!interrupcao.repetir) return;
    }
  }
}

bool Camada_BaseDados::Est_Campo_Criado(int32_t vTipoOperacao, const std::string& vTabela,
                                        const std::string& vCampo) const {
  // Reports whether a queued field request has been carried out in the current or an interrupted
  // run.
  return Procurar(EstruturaCampo, vTipoOperacao, vTabela, &Camada_BaseDados_Estrutura::Campo, vCampo);
}

bool Camada_BaseDados::Est_Indice_Criado(int32_t vTipoOperacao, const std::string& vTabela,
                                         const std::string& vIndice) const {
  return Procurar(EstruturaIndice, vTipoOperacao, vTabela, &Camada_BaseDados_Estrutura::Indice, vIndice);
}

std::string Camada_BaseDados::Est_TrocarTipoCampo(const std::string& vCampo) const {
  // Keeps the name before the first space and maps the rest, uppercased, to a server type. For
  // example, "Valor CURRENCY" gives "Valor MONEY". Every word after the first space takes part in
  // the match, and any type not listed becomes BIT.
  const size_t espaco = vCampo.find(' ');
  // A definition without a type has nothing to map: it goes to the server as it is,
  // which refuses it with its own number.
  if (espaco == std::string::npos) return vCampo;
  std::string tipo = plataforma::UCase(vCampo.substr(espaco + 1));
  std::string tamanho;
  // This is a starts-with test. For example, "TEXT(80)" gives a length of 80, and a bare "TEXT"
  // gives 255.
  if (tipo.rfind("TEXT", 0) == 0) {
    const size_t abre = tipo.find('(');
    const size_t fecha = tipo.find(')');
    if (abre != std::string::npos && fecha != std::string::npos && fecha > abre)
      tamanho = plataforma::Trim(tipo.substr(abre + 1, fecha - abre - 1));
    // A text without its length takes the largest an Access text holds.
    if (tamanho.empty()) tamanho = "255";
    tipo = "TEXT";
  }
  std::string servidor;
  if (tipo == "TEXT") servidor = "NVARCHAR(" + tamanho + ")";
  else if (tipo == "MEMO") servidor = "NVARCHAR(MAX)";
  else if (tipo == "BYTE") servidor = "TINYINT";
  else if (tipo == "INTEGER") servidor = "SMALLINT";
  else if (tipo == "LONG") servidor = "INT";
  else if (tipo == "SINGLE") servidor = "REAL";
  else if (tipo == "DOUBLE") servidor = "FLOAT";
  else if (tipo == "DATE" || tipo == "DATETIME") servidor = "DATETIME";
  else if (tipo == "CURRENCY") servidor = "MONEY";
  else if (tipo == "COUNTER") servidor = "INT IDENTITY(1,1) NOT NULL";
  else servidor = "BIT";
  // The name and its trailing space are kept as they were, so only the type changes.
  return vCampo.substr(0, espaco + 1) + servidor;
}

void Camada_BaseDados::Est_Tabela_Vincular(const std::string& vTabela) {
  // Only SQL Server tables are linked. The local definition has the same name as the server table,
  // and its connect string comes from VinculoTabelaConfig.
  if (!BancoDados || TipoBancoDados != kSqlServer) return;
  motor::TableDef vinculo =
      BancoDados->CreateTableDef(vTabela, motor::atributo_tabela::SalvarSenhaVinculo, vTabela, VinculoTabelaConfig());
  BancoDados->TableDefs().Append(vinculo);
  // The refresh after Append lets later lookups by name, such as the refresh loop, find the new
  // link.
  BancoDados->TableDefs().Refresh();
}

void Camada_BaseDados::Est_Tabela_AtualizarVinculos() {
  if (!BancoDados || TipoBancoDados != kSqlServer) return;
  // Unlike the end of ESTRUTURA_Executar, this runs outside the failure rule, so any refresh
  // failure reaches the caller.
  for (const std::string& nome : VinculosParaAtualizar(*this)) BancoDados->TableDefs(nome).RefreshLink();
}
