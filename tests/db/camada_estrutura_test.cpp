// The schema change engine of the database layer: the fixed order of a run, every step
// on local tables through the engine (run twice, stopped and inspected, ignored
// failures, the table-in-use Retry with a real second connection), the statements sent
// for SQL Server and its links, and the type mapping.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "fixtures/EsperaCurta.h"
#include "camada_base_temporaria.h"
#include "db/Camada_BaseDados.h"
#include "plataforma/Interface.h"
#include "plataforma/Valor.h"
#include "servidor_gravador.h"

namespace {

using plataforma::Botoes;
using plataforma::Icone;
using testes::BaseTemporaria;

// Exact text of the question shown when another connection holds the file; it is compared in full
// by both in-use tests.
const char* const kMensagemEmUso =
    "O banco de dados de Zarvo está com uma versão diferente do programa e precisa ser atualizado.\n"
    "A atualização no banco de dados não pode ser efetuada, pois algum módulo do Zarvo está em uso!\n"
    "Para que a atualização possa ser efetuada: \n"
    "-> Feche todos os módulos do Zarvo\n"
    "-> Pressione o botão Repetir";

// A local store with TABELA_CONFIG and TABELA_CLIENTE holding rows 1 JOAO and 2 MARIA, so that new
// defaults can be checked on existing rows.
std::string CriarLocal(BaseTemporaria& t) {
  return t.Criar("ZARVO.MDB", {"CREATE TABLE TABELA_CONFIG (SENHA TEXT(20))",
                               "CREATE TABLE TABELA_CLIENTE (CODIGO LONG, NOME TEXT(50))",
                               "INSERT INTO TABELA_CLIENTE VALUES (1, 'JOAO')",
                               "INSERT INTO TABELA_CLIENTE VALUES (2, 'MARIA')"});
}

// Field names in the table's own order.
std::vector<std::string> NomesCampos(const motor::TableDef& t) {
  std::vector<std::string> nomes;
  for (const motor::Field& f : t.Fields()) nomes.push_back(f.Name());
  return nomes;
}

// Queues one request of every step on local tables, in an order the run must not follow.
void EnfileirarTudo(Camada_BaseDados& c) {
  // TABELA_PRODUTO is only queued for creation further down, so the run has to make tables before
  // the fields and indexes that need them. The two true flags make this index primary and unique
  // (see ConferirTudo).
  c.Est_Indice_Criar("TABELA_PRODUTO", "CODIGO", "PrimaryKey", true, true, false);
  c.Est_Indice_Criar("TABELA_PRODUTO", "DESCRICAO, PRECO", "ID_DESCRICAO", false, false, false);
  c.Est_Indice_Criar("TABELA_CLIENTE", "NOME", "ID_NOME", false, false, false);
  // Renames the index created just above, so a rename has to run after creations of the same kind.
  c.Est_Indice_AlterarNome("TABELA_CLIENTE", "ID_NOME", "ID_NOME_CLIENTE", false);
  c.Est_Indice_Criar("TABELA_CLIENTE", "CODIGO", "ID_VELHO", false, false, false);
  // Deletes ID_VELHO, which is only created in the line above, so deletions also run after
  // creations.
  c.Est_Indice_Deletar("TABELA_CLIENTE", "ID_VELHO", false);
  c.Est_Campo_Criar("TABELA_PRODUTO", "ATIVO YESNO", false);
  c.Est_Campo_Criar("TABELA_CLIENTE", "LIMITE CURRENCY", false);
  // Numeric default 100 for LIMITE. The fourth argument, false, marks it as not text.
  c.Est_Campo_AlterarValorPadrao("TABELA_CLIENTE", "LIMITE", "100", false, false);
  c.Est_Campo_Criar("TABELA_CLIENTE", "UF TEXT(2)", false);
  // Text default SP for UF, with the text flag set to true.
  c.Est_Campo_AlterarValorPadrao("TABELA_CLIENTE", "UF", "SP", true, false);
  c.Est_Campo_Criar("TABELA_CLIENTE", "APELIDO TEXT(20)", false);
  // This rename needs the field APELIDO, which is created in the line above.
  c.Est_Campo_AlterarNome("TABELA_CLIENTE", "APELIDO", "FANTASIA", false);
  c.Est_Campo_Criar("TABELA_CLIENTE", "SOBRA LONG", false);
  c.Est_Campo_Deletar("TABELA_CLIENTE", "SOBRA", false);
  // Queued after the fields and indexes above that need it.
  c.Est_Tabela_Criar("TABELA_PRODUTO", "CODIGO LONG, DESCRICAO TEXT(40), PRECO CURRENCY", false);
  c.Est_Tabela_Criar("TABELA_TEMP", "X LONG", false);
  c.Est_Tabela_AlterarNome("TABELA_TEMP", "TABELA_TEMP2", false);
  c.Est_Tabela_Criar("TABELA_LIXO", "X LONG", false);
  // TABELA_LIXO is made and dropped in one run, so it must not exist afterwards.
  c.Est_Tabela_Deletar("TABELA_LIXO", false);
}

// After a second run of the same queue, a creation followed by a rename or a deletion
// makes the old object again (the rename then finds the new name taken and passes).
void ConferirTudo(Camada_BaseDados& c, bool segundaVez = false) {
  motor::Database& base = *c.BancoDados;
  const motor::TableDef produto = base.TableDefs("TABELA_PRODUTO");
  EXPECT_EQ(NomesCampos(produto), (std::vector<std::string>{"CODIGO", "DESCRICAO", "PRECO", "ATIVO"}));
  EXPECT_TRUE(produto.Indexes("PrimaryKey").Primary());
  EXPECT_TRUE(produto.Indexes("PrimaryKey").Unique());
  EXPECT_EQ(produto.Indexes("ID_DESCRICAO").Fields(), (std::vector<std::string>{"DESCRICAO", "PRECO"}));
  EXPECT_FALSE(produto.Indexes("ID_DESCRICAO").Unique());

  const motor::TableDef cliente = base.TableDefs("TABELA_CLIENTE");
  std::vector<std::string> campos = {"CODIGO", "NOME", "LIMITE", "UF", "FANTASIA"};
  if (segundaVez) campos.push_back("APELIDO");
  EXPECT_EQ(NomesCampos(cliente), campos);
  EXPECT_TRUE(c.Existe_Indice("TABELA_CLIENTE", "ID_NOME_CLIENTE"));
  EXPECT_EQ(c.Existe_Indice("TABELA_CLIENTE", "ID_NOME"), segundaVez);
  EXPECT_FALSE(c.Existe_Indice("TABELA_CLIENTE", "ID_VELHO"));
  // LIMITE's default is stored as the text 100.
  EXPECT_EQ(cliente.Fields("LIMITE").DefaultValue(), "100");
  // UF keeps the size 2 given in its definition.
  EXPECT_EQ(c.Tamanho_Campo("TABELA_CLIENTE", "UF"), 2);

  EXPECT_TRUE(c.Existe_Tabela("TABELA_TEMP2"));
  EXPECT_EQ(c.Existe_Tabela("TABELA_TEMP"), segundaVez);
  EXPECT_FALSE(c.Existe_Tabela("TABELA_LIXO"));

  // Rows already there take the new defaults; a new row too.
  c.COMANDO_Executar("INSERT INTO TABELA_CLIENTE (CODIGO, NOME) VALUES (3, 'NOVO')", true, false, false);
  // Row 3 was inserted without LIMITE and UF. Ordered by CODIGO, the loop checks rows 1, 2 and 3
  // in turn.
  auto rs = c.CONSULTA_Carregar("SELECT CODIGO, LIMITE, UF FROM TABELA_CLIENTE ORDER BY CODIGO", false, true);
  ASSERT_NE(rs, nullptr);
  for (int codigo = 1; codigo <= 3; ++codigo, rs->MoveNext()) {
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(plataforma::CLng(rs->Fields("CODIGO").Value()), codigo);
    EXPECT_EQ(plataforma::CStr(rs->Fields("LIMITE").Value()), "100") << codigo;
    EXPECT_EQ(plataforma::CStr(rs->Fields("UF").Value()), "SP") << codigo;
  }
}

// --- Local tables ---

TEST(CamadaEstrutura, ExecutaCadaPassoNaOrdemFixaEEsvaziaAsListas) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(CriarLocal(t), testes::kSenhaBase, false);
  EnfileirarTudo(c);

  // true asks the run to show any failure as a message; SemMostrarErroParaSemMensagem covers
  // false.
  c.ESTRUTURA_Executar(true);

  EXPECT_TRUE(t.Mensagens().empty()) << t.Mensagens().front().texto;
  EXPECT_EQ(c.ErroNumero, 0);
  // A run that ends without failure empties all three request lists.
  EXPECT_TRUE(c.EstruturaTabela.empty());
  EXPECT_TRUE(c.EstruturaCampo.empty());
  EXPECT_TRUE(c.EstruturaIndice.empty());
  ConferirTudo(c);
}

TEST(CamadaEstrutura, UmaSegundaExecucaoPassaPeloQueJaEstaFeito) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(CriarLocal(t), testes::kSenhaBase, false);
  EnfileirarTudo(c);
  // The first run must leave no message, so any message afterwards comes from repeating the queue.
  c.ESTRUTURA_Executar(true);
  ASSERT_TRUE(t.Mensagens().empty());

  // The same queue again: every failure now means "already done" and is passed over.
  EnfileirarTudo(c);
  c.ESTRUTURA_Executar(true);
  EXPECT_TRUE(t.Mensagens().empty()) << t.Mensagens().front().texto;
  EXPECT_TRUE(c.EstruturaCampo.empty());
  EXPECT_TRUE(c.EstruturaIndice.empty());
  EXPECT_EQ(c.ErroNumero, 0);
  // With true, ConferirTudo expects APELIDO, ID_NOME and TABELA_TEMP back, made a second time by
  // the repeated creations.
  ConferirTudo(c, true);
}

// Deleting or renaming what is not there (any more) means "already done" too.
TEST(CamadaEstrutura, ExcluirOuRenomearOQueNaoExistePassa) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(CriarLocal(t), testes::kSenhaBase, false);
  c.Est_Tabela_Deletar("TABELA_NENHUMA", false);
  c.Est_Tabela_AlterarNome("TABELA_NENHUMA", "TABELA_OUTRA", false);
  c.Est_Campo_Deletar("TABELA_CLIENTE", "NENHUM", false);
  c.Est_Campo_Deletar("TABELA_NENHUMA", "NENHUM", false);
  c.Est_Campo_AlterarNome("TABELA_CLIENTE", "NENHUM", "OUTRO", false);
  c.Est_Indice_Deletar("TABELA_CLIENTE", "ID_NENHUM", false);
  c.Est_Indice_Deletar("TABELA_NENHUMA", "ID_NENHUM", false);
  c.Est_Indice_AlterarNome("TABELA_CLIENTE", "ID_NENHUM", "ID_OUTRO", false);
  // Every one of the eight requests names something that does not exist, yet the run ends with no
  // message and empty lists.
  c.ESTRUTURA_Executar(true);
  EXPECT_TRUE(t.Mensagens().empty()) << t.Mensagens().front().texto;
  EXPECT_EQ(c.ErroNumero, 0);
  EXPECT_TRUE(c.EstruturaTabela.empty());
  EXPECT_TRUE(c.EstruturaCampo.empty());
  EXPECT_TRUE(c.EstruturaIndice.empty());
  // Renaming a missing table must not create TABELA_OUTRA.
  EXPECT_FALSE(c.Existe_Tabela("TABELA_OUTRA"));
  EXPECT_EQ(NomesCampos(c.BancoDados->TableDefs("TABELA_CLIENTE")), (std::vector<std::string>{"CODIGO", "NOME"}));
}

// A new name that differs only in letter case renames the table, its field and its
// index, keeping rows, fields, the index and the engine's catalogue of them.
TEST(CamadaEstrutura, RenomearSoMudandoMaiusculasEMinusculas) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(CriarLocal(t), testes::kSenhaBase, false);
  c.Est_Indice_Criar("TABELA_CLIENTE", "NOME", "ID_NOME", false, false, false);
  // A first run makes ID_NOME so that the rename below has an index to work on.
  c.ESTRUTURA_Executar(true);
  c.Est_Tabela_AlterarNome("TABELA_CLIENTE", "Tabela_Cliente", false);
  c.Est_Campo_AlterarNome("Tabela_Cliente", "NOME", "Nome", false);
  c.Est_Indice_AlterarNome("Tabela_Cliente", "ID_NOME", "Id_Nome", false);
  c.ESTRUTURA_Executar(true);
  EXPECT_TRUE(t.Mensagens().empty()) << t.Mensagens().front().texto;
  EXPECT_EQ(c.ErroNumero, 0);
  // Names are looked up without regard to letter case, so the old upper-case names still find the
  // renamed objects.
  const motor::TableDef tabela = c.BancoDados->TableDefs("TABELA_CLIENTE");
  EXPECT_EQ(tabela.Name(), "Tabela_Cliente");
  EXPECT_EQ(NomesCampos(tabela), (std::vector<std::string>{"CODIGO", "Nome"}));
  EXPECT_EQ(tabela.Indexes("ID_NOME").Name(), "Id_Nome");
  // The field keeps its size 50 across the rename.
  EXPECT_EQ(tabela.Fields("NOME").Size(), 50);
  auto rs = c.CONSULTA_Carregar("SELECT COUNT(*) FROM Tabela_Cliente", false, true);
  // Both rows survive the renames.
  EXPECT_EQ(plataforma::CLng(rs->Fields(0).Value()), 2);
}

TEST(CamadaEstrutura, SemBaseAbertaNaoFazNada) {
  // Captures messages while no base file is open.
  testes::RegistroTemporario registro;
  Camada_BaseDados c;
  c.Est_Tabela_Criar("TABELA_X", "A LONG", false);
  // With no base open, the run leaves the request queued and shows nothing.
  c.ESTRUTURA_Executar(true);
  EXPECT_EQ(c.EstruturaTabela.size(), 1u);
  EXPECT_TRUE(registro.Mensagens().empty());
}

TEST(CamadaEstrutura, FilaVaziaNaoFazNada) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(CriarLocal(t), testes::kSenhaBase, false);
  // An empty queue runs with no message and no error.
  c.ESTRUTURA_Executar(true);
  EXPECT_TRUE(t.Mensagens().empty());
  EXPECT_EQ(c.ErroNumero, 0);
}

TEST(CamadaEstrutura, UmaFalhaParaAExecucaoEDeixaAsListasParaInspecao) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(CriarLocal(t), testes::kSenhaBase, false);
  // Table requests run first, so TABELA_NOVA is made and its list emptied before the field
  // requests fail.
  c.Est_Tabela_Criar("TABELA_NOVA", "A LONG", false);
  c.Est_Campo_Criar("TABELA_CLIENTE", "BOM LONG", false);
  c.Est_Campo_Criar("TABELA_CLIENTE", "RUIM TIPO_QUE_NAO_EXISTE", false);
  c.Est_Campo_Criar("TABELA_CLIENTE", "DEPOIS LONG", false);
  c.Est_Indice_Criar("TABELA_CLIENTE", "NOME", "ID_NOME", false, false, false);

  // The run stops at RUIM. BOM is marked as made; DEPOIS and the index are never tried.
  c.ESTRUTURA_Executar(true);

  EXPECT_TRUE(c.EstruturaTabela.empty());
  EXPECT_TRUE(c.Est_Campo_Criado(0, "TABELA_CLIENTE", "BOM LONG"));
  EXPECT_FALSE(c.Est_Campo_Criado(0, "TABELA_CLIENTE", "RUIM TIPO_QUE_NAO_EXISTE"));
  EXPECT_FALSE(c.Est_Campo_Criado(0, "TABELA_CLIENTE", "DEPOIS LONG"));
  // The field list keeps all three requests, done or not, for inspection and for a rerun.
  EXPECT_EQ(c.EstruturaCampo.size(), 3u);
  ASSERT_EQ(c.EstruturaIndice.size(), 1u);
  EXPECT_FALSE(c.Est_Indice_Criado(0, "TABELA_CLIENTE", "ID_NOME"));
  EXPECT_FALSE(c.Existe_Campo("TABELA_CLIENTE", "DEPOIS"));
  EXPECT_FALSE(c.Existe_Indice("TABELA_CLIENTE", "ID_NOME"));

  EXPECT_NE(c.ErroNumero, 0);
  ASSERT_EQ(t.Mensagens().size(), 1u);
  const std::string& texto = t.Mensagens()[0].texto;
  // The message starts with the error number and the engine, then names the failed step and its
  // arguments after a blank line.
  EXPECT_EQ(texto.rfind("Ocorreu o erro " + std::to_string(c.ErroNumero) + " na ATUALIZAÇÃO da base de dados (Access).", 0),
            0u)
      << texto;
  EXPECT_NE(texto.find("\r\n\r\nCriando Campo\r\n\tTabela: TABELA_CLIENTE\r\n\tCampo: RUIM TIPO_QUE_NAO_EXISTE\r\n"),
            std::string::npos)
      << texto;
  EXPECT_NE(texto.find("(Camada_BaseDados.ESTRUTURA_Executar)"), std::string::npos);
  EXPECT_EQ(t.Mensagens()[0].icone, Icone::Critico);

  // Mended and run again, the run picks up where it stopped.
  c.EstruturaCampo[1].Campo = "RUIM TEXT(10)";
  // BOM is marked as made and is skipped. RUIM, DEPOIS and the index are made, and no new message
  // appears.
  c.ESTRUTURA_Executar(true);
  EXPECT_EQ(t.Mensagens().size(), 1u);
  EXPECT_TRUE(c.Existe_Campo("TABELA_CLIENTE", "DEPOIS"));
  EXPECT_TRUE(c.Existe_Indice("TABELA_CLIENTE", "ID_NOME"));
  EXPECT_TRUE(c.EstruturaCampo.empty());
}

TEST(CamadaEstrutura, SemMostrarErroParaSemMensagem) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(CriarLocal(t), testes::kSenhaBase, false);
  c.Est_Tabela_Criar("TABELA_X", "SEM_TIPO", false);
  // With false, the failure stays silent: the number and a description naming the step are still
  // recorded, and the request stays unmarked.
  c.ESTRUTURA_Executar(false);
  EXPECT_TRUE(t.Mensagens().empty());
  EXPECT_NE(c.ErroNumero, 0);
  EXPECT_NE(c.ErroDescricao.find("Criando Tabela\r\n\tTabela: TABELA_X\r\n\tCampos: SEM_TIPO"), std::string::npos);
  EXPECT_EQ(c.EstruturaTabela.size(), 1u);
  EXPECT_FALSE(c.EstruturaTabela[0].Criado);
}

TEST(CamadaEstrutura, IgnorarErroMarcaComoCriadoESegue) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(CriarLocal(t), testes::kSenhaBase, false);
  // A last argument of true ignores this request's failure: it is marked as made and the run goes
  // on to BOM and the index.
  c.Est_Campo_Criar("TABELA_CLIENTE", "RUIM TIPO_QUE_NAO_EXISTE", true);
  c.Est_Campo_Criar("TABELA_CLIENTE", "BOM LONG", false);
  // Ignoring also covers a default set on a field that does not exist.
  c.Est_Campo_AlterarValorPadrao("TABELA_CLIENTE", "NAO_EXISTE", "1", false, true);
  c.Est_Indice_Criar("TABELA_CLIENTE", "NOME", "ID_NOME", false, false, false);
  c.ESTRUTURA_Executar(true);
  EXPECT_TRUE(t.Mensagens().empty());
  EXPECT_TRUE(c.EstruturaCampo.empty());
  EXPECT_TRUE(c.Existe_Campo("TABELA_CLIENTE", "BOM"));
  EXPECT_TRUE(c.Existe_Indice("TABELA_CLIENTE", "ID_NOME"));
}

TEST(CamadaEstrutura, ValorPadraoQueFalhaNoAccessParaAExecucao) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(CriarLocal(t), testes::kSenhaBase, false);
  // Without the ignore flag, a default on a missing field stops the run on Access with error 3265,
  // before DEPOIS is made.
  c.Est_Campo_AlterarValorPadrao("TABELA_CLIENTE", "NAO_EXISTE", "1", false, false);
  c.Est_Campo_Criar("TABELA_CLIENTE", "DEPOIS LONG", false);
  c.ESTRUTURA_Executar(true);
  EXPECT_EQ(c.ErroNumero, 3265);
  ASSERT_EQ(t.Mensagens().size(), 1u);
  EXPECT_NE(t.Mensagens()[0].texto.find("Alterando Valor Padrão de Campo\r\n\tTabela: TABELA_CLIENTE\r\n\tCampo: "
                                        "NAO_EXISTE\r\n\tValor Padrão: 1\r\n\tCampo Texto: Não"),
            std::string::npos);
  EXPECT_FALSE(c.Existe_Campo("TABELA_CLIENTE", "DEPOIS"));
}

// Definitions and names that cannot make a valid statement end the run with a numbered
// failure; the request is not marked as done and nothing of it is left half made.
TEST(CamadaEstrutura, EntradasRuinsDaoFalhaNumeradaENaoSaoMarcadas) {
  struct Caso {
    const char* nome;
    void (*enfileirar)(Camada_BaseDados&);
    const char* tabelaQueNaoPodeExistir;
  };
  const Caso casos[] = {
      {"campo sem espaco", [](Camada_BaseDados& c) { c.Est_Tabela_Criar("TABELA_A", "CODIGO", false); }, "TABELA_A"},
      {"tipo desconhecido", [](Camada_BaseDados& c) { c.Est_Tabela_Criar("TABELA_B", "CODIGO NUMEROZ", false); },
       "TABELA_B"},
      {"nome com apostrofo", [](Camada_BaseDados& c) { c.Est_Tabela_Criar("TABELA_'C", "CODIGO LONG", false); },
       "TABELA_'C"},
      {"nome com colchete", [](Camada_BaseDados& c) { c.Est_Tabela_Criar("TABELA_[D", "CODIGO LONG", false); },
       "TABELA_[D"},
      {"padrao com apostrofo",
       [](Camada_BaseDados& c) { c.Est_Campo_AlterarValorPadrao("TABELA_CLIENTE", "NOME", "D'AVILA", true, false); },
       nullptr},
      {"campo com colchete", [](Camada_BaseDados& c) { c.Est_Campo_Criar("TABELA_CLIENTE", "A]B LONG", false); },
       nullptr},
      // Names Jet refuses (3125) are refused by renames too.
      {"tabela renomeada com ponto",
       [](Camada_BaseDados& c) { c.Est_Tabela_AlterarNome("TABELA_CLIENTE", "TABELA.X", false); }, "TABELA.X"},
      {"tabela renomeada sem nome", [](Camada_BaseDados& c) { c.Est_Tabela_AlterarNome("TABELA_CLIENTE", "", false); },
       nullptr},
      {"campo renomeado com exclamacao",
       [](Camada_BaseDados& c) { c.Est_Campo_AlterarNome("TABELA_CLIENTE", "NOME", "NO!ME", false); }, nullptr},
      {"campo renomeado com colchetes",
       [](Camada_BaseDados& c) { c.Est_Campo_AlterarNome("TABELA_CLIENTE", "NOME", "[NOME]", false); }, nullptr},
      {"campo renomeado com 65 letras",
       [](Camada_BaseDados& c) { c.Est_Campo_AlterarNome("TABELA_CLIENTE", "NOME", std::string(65, 'N'), false); },
       nullptr},
  };
  for (const Caso& caso : casos) {
    BaseTemporaria t;
    Camada_BaseDados c;
    c.BASE_Definir(CriarLocal(t), testes::kSenhaBase, false);
    caso.enfileirar(c);
    c.ESTRUTURA_Executar(true);
    EXPECT_NE(c.ErroNumero, 0) << caso.nome;
    EXPECT_EQ(t.Mensagens().size(), 1u) << caso.nome;
    // Table requests are checked when any remain, otherwise field requests; each case queues
    // exactly one request.
    const auto& lista = c.EstruturaTabela.empty() ? c.EstruturaCampo : c.EstruturaTabela;
    ASSERT_EQ(lista.size(), 1u) << caso.nome;
    EXPECT_FALSE(lista[0].Criado) << caso.nome;
    // Cases with a null name have no table name to look for.
    if (caso.tabelaQueNaoPodeExistir) {
      EXPECT_FALSE(c.Existe_Tabela(caso.tabelaQueNaoPodeExistir)) << caso.nome;
    }
    // TABELA_CLIENTE must keep exactly its two fields after every case.
    EXPECT_EQ(NomesCampos(c.BancoDados->TableDefs("TABELA_CLIENTE")), (std::vector<std::string>{"CODIGO", "NOME"}))
        << caso.nome;
  }
}

// Another program holds the file: the engine cannot change the table, the user is asked,
// and Retry runs the whole queue again once the other program has let go.
class InterfaceQueSolta : public plataforma::InterfaceRegistro {
 public:
  // Runs when the layer asks, before the question is recorded and answered, so the other
  // connection can let go while the question is open.
  std::function<void()> aoPerguntar;
  int MsgBox(const std::string& texto, Icone icone, Botoes botoes, const std::string& titulo) override {
    if (aoPerguntar) aoPerguntar();
    // The base class records the message and returns the next scripted answer from respostas.
    return InterfaceRegistro::MsgBox(texto, icone, botoes, titulo);
  }
};

// A direct SQLite connection that holds the store file inside an exclusive transaction until
// Soltar.
struct OutraConexao {
  sqlite3* db = nullptr;
  explicit OutraConexao(const std::string& caminho) {
    sqlite3_open(caminho.c_str(), &db);
    // BEGIN EXCLUSIVE keeps other connections from writing the file until the transaction ends.
    sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  }
  // COMMIT ends the transaction and lets go of the file. A second COMMIT, as from the destructor
  // after Soltar, finds no transaction; results of sqlite3_exec are not checked.
  void Soltar() {
    if (db) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  ~OutraConexao() {
    Soltar();
    sqlite3_close(db);
  }
};

TEST(CamadaEstrutura, TabelaEmUsoPerguntaERepeteDoComeco) {
  const testes::EsperaCurta espera;
  BaseTemporaria t;
  const std::string caminho = CriarLocal(t);
  auto interfaceNova = std::make_unique<InterfaceQueSolta>();
  InterfaceQueSolta& ui = *interfaceNova;
  // The old interface is kept so it can be put back at the end. The block below ends first, so c
  // and outra are gone while ui is still installed.
  auto antes = plataforma::TrocarInterface(std::move(interfaceNova));
  {
    Camada_BaseDados c;
    c.BASE_Definir(caminho, testes::kSenhaBase, false);
    c.Est_Campo_Criar("TABELA_CLIENTE", "PRIMEIRO LONG", false);
    c.Est_Campo_Criar("TABELA_CLIENTE", "SEGUNDO LONG", false);
    c.ESTRUTURA_Executar(true);  // the first is made before the other program holds the file
    ASSERT_TRUE(c.Existe_Campo("TABELA_CLIENTE", "PRIMEIRO"));

    // PRIMEIRO is queued again so that the repeated run meets something already made and passes
    // over it.
    c.Est_Campo_Criar("TABELA_CLIENTE", "PRIMEIRO LONG", false);
    c.Est_Campo_Criar("TABELA_CLIENTE", "TERCEIRO LONG", false);
    OutraConexao outra(caminho);
    // One Retry answer. When the question is asked, the callback commits the other transaction so
    // that the repeated run can succeed.
    ui.respostas = {plataforma::vbRetry};
    ui.aoPerguntar = [&] { outra.Soltar(); };
    c.ESTRUTURA_Executar(true);

    // Only one question was asked, so the attempt after Retry found the file free.
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].texto, kMensagemEmUso);
    EXPECT_EQ(ui.mensagens[0].icone, Icone::Critico);
    EXPECT_EQ(ui.mensagens[0].botoes, Botoes::RepetirCancelar);
    // After Retry the whole queue runs again: TERCEIRO is made, and the list ends empty with no
    // error.
    EXPECT_TRUE(c.Existe_Campo("TABELA_CLIENTE", "TERCEIRO"));
    EXPECT_TRUE(c.EstruturaCampo.empty());
    EXPECT_EQ(c.ErroNumero, 0);
  }
  plataforma::TrocarInterface(std::move(antes));
}

TEST(CamadaEstrutura, TabelaEmUsoCanceladaParaComONumero) {
  const testes::EsperaCurta espera;
  BaseTemporaria t;
  const std::string caminho = CriarLocal(t);
  Camada_BaseDados c;
  c.BASE_Definir(caminho, testes::kSenhaBase, false);
  c.Est_Campo_Criar("TABELA_CLIENTE", "NOVO LONG", false);
  OutraConexao outra(caminho);
  // The scripted answer to the in-use question is Cancel.
  t.Registro().respostas = {plataforma::vbCancel};
  c.ESTRUTURA_Executar(true);
  // Cancel ends the run with error 3211, which is shown after the question as a second message in
  // the update-failure format.
  EXPECT_EQ(c.ErroNumero, 3211);
  ASSERT_EQ(t.Mensagens().size(), 2u);
  EXPECT_EQ(t.Mensagens()[0].texto, kMensagemEmUso);
  EXPECT_NE(t.Mensagens()[1].texto.find("Ocorreu o erro 3211 na ATUALIZAÇÃO"), std::string::npos);
  // The request stays queued and unmarked.
  EXPECT_EQ(c.EstruturaCampo.size(), 1u);
  EXPECT_FALSE(c.EstruturaCampo[0].Criado);
}

// --- SQL Server ---

struct LojaSqlServer {
  // Members are built in the order declared, so the server is installed before c opens the file,
  // and c is destroyed before the server goes.
  BaseTemporaria t;
  testes::ServidorInstalado servidor;
  Camada_BaseDados c;
  LojaSqlServer() {
    c.BASE_Definir(t.CriarSqlServer("ODBC.MDB"), testes::kSenhaBase, false);
    // The ODBC file makes the layer take its SQL Server path.
    EXPECT_EQ(c.TipoBancoDados, Camada_BaseDados::kSqlServer);
  }
};

TEST(CamadaEstruturaSqlServer, CriarTabelaEnviaTiposDoServidorEVincula) {
  LojaSqlServer l;
  l.c.Est_Tabela_Criar("TABELA_X", "CODIGO COUNTER, NOME TEXT(40), VALOR CURRENCY", false);
  l.c.ESTRUTURA_Executar(true);

  EXPECT_TRUE(l.t.Mensagens().empty());
  ASSERT_EQ(l.servidor->enviados.size(), 1u);
  // COUNTER becomes INT IDENTITY(1,1) NOT NULL, TEXT(40) becomes NVARCHAR(40) and CURRENCY becomes
  // MONEY, joined by commas with no spaces.
  EXPECT_EQ(l.servidor->enviados[0],
            "CREATE TABLE TABELA_X(CODIGO INT IDENTITY(1,1) NOT NULL,NOME NVARCHAR(40),VALOR MONEY)");
  // After CREATE TABLE, the layer links the new table with the ODBC connect text; tempos[0]
  // records 270 for that call.
  EXPECT_EQ(l.servidor->connects[0], testes::kVinculoOdbc);
  EXPECT_EQ(l.servidor->tempos[0], 270);
  const motor::TableDef x = l.c.BancoDados->TableDefs("TABELA_X");
  EXPECT_EQ(x.Connect(), testes::kVinculoOdbc);
  EXPECT_EQ(x.SourceTableName(), "TABELA_X");
  // The link carries attribute bit 131072.
  EXPECT_TRUE(x.Attributes() & 131072);
  EXPECT_EQ(NomesCampos(x), (std::vector<std::string>{"CODIGO", "NOME"}));
  // Every link named TABELA_… is refreshed at the end (the local TABELA_MOV is no link).
  EXPECT_EQ(l.servidor->vinculosAtualizados,
            (std::vector<std::string>{"TABELA_X", "dbo.TABELA_CONFIG", "TABELA_X"}));
}

TEST(CamadaEstruturaSqlServer, TabelaQueJaExisteNaoEVinculadaDeNovo) {
  LojaSqlServer l;
  // The server answers CREATE TABLE with 2714, which the layer takes as already done.
  l.servidor->falhas = {{"CREATE TABLE", 2714, "There is already an object named 'TABELA_X' in the database."}};
  l.c.Est_Tabela_Criar("TABELA_X", "CODIGO LONG", false);
  l.c.ESTRUTURA_Executar(true);
  EXPECT_TRUE(l.t.Mensagens().empty());
  EXPECT_EQ(l.servidor->enviados.size(), 1u);
  // No link is made for the refused table, yet the request counts as done.
  EXPECT_FALSE(l.c.Existe_Tabela("TABELA_X"));
  EXPECT_TRUE(l.c.EstruturaTabela.empty());
}

TEST(CamadaEstruturaSqlServer, CadaPassoEnviaOTransactSql) {
  struct Caso {
    const char* nome;
    void (*enfileirar)(Camada_BaseDados&);
    std::vector<std::string> enviados;
  };
  // A default sends three statements: drop the old VP_<table>_<field> constraint, add the new one,
  // and fill the rows where the field is NULL. Text defaults are quoted.
  const Caso casos[] = {
      {"deletar tabela", [](Camada_BaseDados& c) { c.Est_Tabela_Deletar("TABELA_X", false); }, {"DROP TABLE TABELA_X"}},
      {"renomear tabela", [](Camada_BaseDados& c) { c.Est_Tabela_AlterarNome("TABELA_X", "TABELA_Y", false); },
       {"EXEC SP_RENAME 'TABELA_X', 'TABELA_Y'"}},
      {"criar campo", [](Camada_BaseDados& c) { c.Est_Campo_Criar("TABELA_X", "ATIVO YESNO", false); },
       {"ALTER TABLE TABELA_X ADD ATIVO BIT"}},
      {"deletar campo", [](Camada_BaseDados& c) { c.Est_Campo_Deletar("TABELA_X", "ATIVO", false); },
       {"ALTER TABLE TABELA_X DROP COLUMN ATIVO"}},
      {"renomear campo", [](Camada_BaseDados& c) { c.Est_Campo_AlterarNome("TABELA_X", "A", "B", false); },
       {"EXEC SP_RENAME 'TABELA_X.[A]', 'B', 'COLUMN'"}},
      {"padrao texto",
       [](Camada_BaseDados& c) { c.Est_Campo_AlterarValorPadrao("TABELA_X", "UF", "SP", true, false); },
       {"ALTER TABLE TABELA_X DROP CONSTRAINT [VP_TABELA_X_UF]",
        "ALTER TABLE TABELA_X ADD CONSTRAINT [VP_TABELA_X_UF] DEFAULT 'SP' FOR UF",
        "UPDATE TABELA_X SET UF = 'SP' WHERE UF IS NULL"}},
      {"indice primario",
       [](Camada_BaseDados& c) { c.Est_Indice_Criar("TABELA_X", "CODIGO", "PrimaryKey", true, true, false); },
       {"CREATE  UNIQUE  CLUSTERED  INDEX PrimaryKey ON TABELA_X (CODIGO) ON [PRIMARY]"}},
      {"indice simples",
       [](Camada_BaseDados& c) { c.Est_Indice_Criar("TABELA_X", "NOME,UF", "ID_NOME", false, false, false); },
       {"CREATE  INDEX ID_NOME ON TABELA_X (NOME,UF)"}},
      {"deletar indice", [](Camada_BaseDados& c) { c.Est_Indice_Deletar("TABELA_X", "ID_NOME", false); },
       {"DROP INDEX ID_NOME ON TABELA_X"}},
      {"renomear indice", [](Camada_BaseDados& c) { c.Est_Indice_AlterarNome("TABELA_X", "ID_A", "ID_B", false); },
       {"EXEC SP_RENAME 'TABELA_X.[ID_A]', 'ID_B', 'INDEX'"}},
  };
  // Each case gets a fresh server, so enviados holds only that step's statements.
  for (const Caso& caso : casos) {
    LojaSqlServer l;
    caso.enfileirar(l.c);
    l.c.ESTRUTURA_Executar(true);
    EXPECT_TRUE(l.t.Mensagens().empty()) << caso.nome;
    EXPECT_EQ(l.servidor->enviados, caso.enviados) << caso.nome;
  }
}

TEST(CamadaEstruturaSqlServer, PadraoNovoPassaPelaRestricaoQueNaoExistia) {
  LojaSqlServer l;
  // DROP CONSTRAINT on a field that has no default yet fails with 3728, and the run passes over
  // it.
  l.servidor->falhas = {{"DROP CONSTRAINT", 3728, "'VP_TABELA_X_QTD' is not a constraint."}};
  l.c.Est_Campo_AlterarValorPadrao("TABELA_X", "QTD", "0", false, false);
  l.c.ESTRUTURA_Executar(true);
  EXPECT_TRUE(l.t.Mensagens().empty());
  // All three statements are still sent, and the numeric default 0 goes unquoted.
  EXPECT_EQ(l.servidor->enviados.size(), 3u);
  EXPECT_EQ(l.servidor->enviados[1], "ALTER TABLE TABELA_X ADD CONSTRAINT [VP_TABELA_X_QTD] DEFAULT 0 FOR QTD");
}

TEST(CamadaEstruturaSqlServer, FalhaDoServidorParaComONumeroDoServidor) {
  LojaSqlServer l;
  // A failure whose number is not passed over: 1205 on ADD NOVO.
  l.servidor->falhas = {{"ADD NOVO", 1205, "Transaction was deadlocked."}};
  l.c.Est_Campo_Criar("TABELA_X", "NOVO LONG", false);
  l.c.Est_Campo_Criar("TABELA_X", "OUTRO LONG", false);
  l.c.ESTRUTURA_Executar(true);
  // The run stops with the server's number, and the message carries the server's own text.
  EXPECT_EQ(l.c.ErroNumero, 1205);
  ASSERT_EQ(l.t.Mensagens().size(), 1u);
  const std::string& texto = l.t.Mensagens()[0].texto;
  EXPECT_EQ(texto.rfind("Ocorreu o erro 1205 na ATUALIZAÇÃO da base de dados (SQL Server). Transaction was deadlocked.",
                        0),
            0u)
      << texto;
  // OUTRO is never sent, and both field requests stay queued.
  EXPECT_EQ(l.servidor->enviados.size(), 1u);
  EXPECT_EQ(l.c.EstruturaCampo.size(), 2u);
  // The connection details must stay out of the message.
  EXPECT_EQ(texto.find("segredo-odbc"), std::string::npos);
}

TEST(CamadaEstruturaSqlServer, AtualizacaoDosVinculosToleraCampoJaExistenteEParaNoResto) {
  {
    LojaSqlServer l;
    // The link refresh at the end of the run tolerates 2705 on a link, even when the queue is
    // empty.
    l.servidor->falhasVinculo = {{"dbo.TABELA_CONFIG", 2705, "Column names in each table must be unique."}};
    l.c.ESTRUTURA_Executar(true);
    EXPECT_TRUE(l.t.Mensagens().empty());
  }
  {
    LojaSqlServer l;
    // Any other refresh failure, here 208, stops the run with that number and a message naming the
    // link-refresh step.
    l.servidor->falhasVinculo = {{"dbo.TABELA_CONFIG", 208, "Invalid object name 'dbo.TABELA_CONFIG'."}};
    l.c.ESTRUTURA_Executar(true);
    EXPECT_EQ(l.c.ErroNumero, 208);
    ASSERT_EQ(l.t.Mensagens().size(), 1u);
    EXPECT_NE(l.t.Mensagens()[0].texto.find("\r\n\r\nAtualizando os vínculos das tabelas!\r\n\r\n"), std::string::npos);
  }
}

TEST(CamadaEstruturaSqlServer, SemServidorAAtualizacaoFalhaComODBC) {
  BaseTemporaria t;
  Camada_BaseDados c;
  c.BASE_Definir(t.CriarSqlServer("ODBC.MDB"), testes::kSenhaBase, false);
  c.Est_Campo_Criar("TABELA_X", "NOVO LONG", false);
  // With no server installed, the statement cannot be sent: ErroNumero is 3146, the request is
  // kept, and no message appears since the argument is false.
  c.ESTRUTURA_Executar(false);
  EXPECT_EQ(c.ErroNumero, 3146);
  EXPECT_EQ(c.EstruturaCampo.size(), 1u);
}

// --- Type mapping ---

TEST(CamadaEstrutura, TrocarTipoCampoParaOServidor) {
  Camada_BaseDados c;
  // The type after the name is replaced. NOT NULL is dropped from TEXT, TEXT without a size takes
  // 255, and a definition without a type comes back unchanged.
  const std::pair<const char*, const char*> casos[] = {
      {"NOME TEXT(50)", "NOME NVARCHAR(50)"},
      {"NOME text(8) NOT NULL", "NOME NVARCHAR(8)"},
      {"OBS MEMO", "OBS NVARCHAR(MAX)"},
      {"B BYTE", "B TINYINT"},
      {"I INTEGER", "I SMALLINT"},
      {"L LONG", "L INT"},
      {"S SINGLE", "S REAL"},
      {"D DOUBLE", "D FLOAT"},
      {"DATA DATE", "DATA DATETIME"},
      {"DATA DATETIME", "DATA DATETIME"},
      {"V CURRENCY", "V MONEY"},
      {"ID COUNTER", "ID INT IDENTITY(1,1) NOT NULL"},
      {"ATIVO YESNO", "ATIVO BIT"},
      {"ATIVO BIT", "ATIVO BIT"},
      {"L LONG NOT NULL", "L BIT"},
      {"NOME TEXT", "NOME NVARCHAR(255)"},
      {"SEMTIPO", "SEMTIPO"},
  };
  for (const auto& [access, servidor] : casos) EXPECT_EQ(c.Est_TrocarTipoCampo(access), servidor) << access;
}

TEST(CamadaEstrutura, CriadoResponderPeloPrimeiroPedidoIgual) {
  Camada_BaseDados c;
  // Two equal requests; only the second one is marked as made.
  c.Est_Campo_Criar("T", "A LONG", false);
  c.Est_Campo_Criar("T", "A LONG", false);
  c.EstruturaCampo[1].Criado = true;
  // Est_Campo_Criado answers from the first request with the same table and definition, so both
  // positions read false even though the second one is marked.
  EXPECT_FALSE(c.Est_Campo_Criado(0, "T", "A LONG"));
  EXPECT_FALSE(c.Est_Campo_Criado(1, "T", "A LONG"));
  c.Est_Indice_Criar("T", "A", "ID_A", false, false, false);
  c.EstruturaIndice[0].Criado = true;
  // Index requests match by table and name: ID_A finds the marked request, and ID_B finds none.
  EXPECT_TRUE(c.Est_Indice_Criado(0, "T", "ID_A"));
  EXPECT_FALSE(c.Est_Indice_Criado(0, "T", "ID_B"));
}

}  // namespace
