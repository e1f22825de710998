/*
 * Runs the program under test as a child process and inspects the receipt files it writes.
 * IniciarComando starts a command in a test folder with the caller's environment changes, standard
 * input from /dev/null, and standard output and errors sent to hidden files. Aguardar waits for
 * the process, reads those files back and deletes them; ExecutarComando and ExecutarPrograma chain
 * the two. ReciboTeste seeds a store database with fixed rows and writes a ZARVO.INI naming two
 * printers, and its helpers read what was printed as Windows-1252 lines split at CR LF. Em,
 * NaColuna and TerminaEm compare text by column.
 */
#include "ReciboTeste.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "db/motor/Motor.h"
#include "fixtures/LojaTeste.h"
#include "plataforma/Texto.h"

// The parent's environment, copied into each child's.
extern char** environ;

namespace testes {

// Rows for every new test base: a company, a fully filled customer and a bare one, payment terms,
// categories, and products including 'KIT', made of two C1 and one C2 (C2 asks for a serial). It
// ends with order 57, which has one item.
const std::vector<std::string> kLojaBase = {
    "INSERT INTO TABELA_EMPRESA (Usuario, Nome, Cidade, UF, Filial, NumeroSerie) "
    "VALUES ('LOJA', 'Loja de Teste Ltda', 'Campinas', 'SP', 1, '100-00001')",
    "INSERT INTO TABELA_CLI (CODIGO, Nome, Endereco_Logradouro, Endereco_Numero, Endereco_Complemento, Bairro, "
    "Cidade, UF, CEP, Telefone, Contato, CIC, IE, Endereco_Logradouro_ENT, Endereco_Numero_Ent, Bairro_ENT, "
    "Cidade_ENT, UF_ENT) VALUES (1, 'José da Conceição', 'Rua das Flores', '10', 'Fundos', 'Centro', "
    "'Campinas', 'SP', '13010-000', '(19) 3232-0000', 'Maria', '12345678909', 'isento', 'Av. Brasil', '500', "
    "'Jardim', 'Sumaré', 'SP')",
    "INSERT INTO TABELA_CLI (CODIGO, Nome) VALUES (2, 'CONSUMIDOR FINAL')",
    "INSERT INTO TABELA_FUN (CODIGO, Nome) VALUES (1, 'João Vendedor')",
    "INSERT INTO TABELA_PGTO (CODIGO, Descricao, Juros) VALUES (1, 'Cartão de crédito', 2)",
    "INSERT INTO TABELA_PGTO (CODIGO, Descricao, Juros) VALUES (2, 'Boleto', 0)",
    "INSERT INTO TABELA_CATEG (CODIGO, Descricao, CatDesconto) VALUES (1, 'Atacado', 10)",
    "INSERT INTO TABELA_CATEG (CODIGO, Descricao, CatDesconto) VALUES (2, 'Revenda', 12.5)",
    "INSERT INTO TABELA_COR (CODIGO, Nome) VALUES ('AZ', 'Azul')",
    "INSERT INTO TABELA_TRANS (CODIGO, Nome) VALUES (1, 'Transportes Rápido')",
    "INSERT INTO TABELA_PRO (CODIGO, Descricao, UNIDADE, LOCALIZACAO, Composicao, PEDE_SERIE) "
    "VALUES ('P1', 'Caneta esferográfica azul', 'UN', 'A-01', FALSE, FALSE)",
    "INSERT INTO TABELA_PRO (CODIGO, Descricao, UNIDADE, LOCALIZACAO, Composicao, PEDE_SERIE) "
    "VALUES ('KIT', 'Kit churrasco', 'CJ', 'B-02', TRUE, FALSE)",
    "INSERT INTO TABELA_PRO (CODIGO, Descricao, UNIDADE, LOCALIZACAO, Composicao, PEDE_SERIE) "
    "VALUES ('C1', 'Espeto inox', 'UN', '', FALSE, FALSE)",
    "INSERT INTO TABELA_PRO (CODIGO, Descricao, UNIDADE, LOCALIZACAO, Composicao, PEDE_SERIE) "
    "VALUES ('C2', 'Termômetro digital', 'UN', '', FALSE, TRUE)",
    "INSERT INTO TABELA_COMPOSICAO (ORIGEM, Codigo, Quantidade) VALUES ('KIT', 'C1', 2)",
    "INSERT INTO TABELA_COMPOSICAO (ORIGEM, Codigo, Quantidade) VALUES ('KIT', 'C2', 1)",
    "INSERT INTO TABELA_NOTA1 (LINK, Numero, Dia, StatusPDO, CLIENTE, Funcionario, FRETE) "
    "VALUES (1, 57, #03/05/2024 14:07:09#, 1, 1, 1, 0)",
    "INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, QUANTIDADE, VALOR, DESCONTO, SITUACAO) "
    "VALUES (1, 1, 'P1', 2, 90, 10, FALSE)",
};

Execucao ExecutarPrograma(const std::vector<std::string>& argumentos, const std::filesystem::path& pasta,
                          const std::map<std::string, std::optional<std::string>>& ambiente) {
  return ExecutarComando(ZARVO_PROGRAMA, argumentos, pasta, ambiente);
}

Processo IniciarComando(const std::string& programa, const std::vector<std::string>& argumentos,
                        const std::filesystem::path& pasta,
                        const std::map<std::string, std::optional<std::string>>& ambiente, const std::string& nome) {
  // A map, so later assignments replace earlier ones and the child's environment comes out sorted
  // by name; entries without '=' are dropped.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string par = *e;
    const auto igual = par.find('=');
    if (igual != std::string::npos) env[par.substr(0, igual)] = par.substr(igual + 1);
  }
  // These are set before the caller's overrides, so an override can still replace them, or remove
  // them with nullopt.
  env["ZARVO_INTERFACE"] = "console";
  env["ZARVO_PASTA_WINDOWS"] = pasta.string();
  for (const auto& [nome, valor] : ambiente) {
    if (valor) env[nome] = *valor;
    else env.erase(nome);
  }
  // envp and argv point into these strings, which must stay alive until posix_spawn returns.
  std::vector<std::string> textosEnv;
  for (const auto& [nome, valor] : env) textosEnv.push_back(nome + "=" + valor);
  std::vector<char*> envp;
  for (auto& t : textosEnv) envp.push_back(t.data());
  envp.push_back(nullptr);

  // The program is both argv[0] and the path given to posix_spawn, which does no PATH search, so
  // it must be a usable path.
  std::vector<std::string> args = {programa};
  args.insert(args.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  Processo p;
  // The name keeps the files of processes started together in one folder apart.
  p.saida = pasta / ("." + nome + ".saida");
  p.erros = pasta / ("." + nome + ".erros");
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 1, p.saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&acoes, 2, p.erros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in the order added, so the opens above happen before this change of directory
  // and a relative pasta is resolved from the parent's directory.
  posix_spawn_file_actions_addchdir_np(&acoes, pasta.c_str());
  const int r = posix_spawn(&p.pid, argv[0], &acoes, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&acoes);
  // The actions are destroyed before the throw, so a failed spawn does not leak them.
  if (r != 0) throw std::runtime_error("posix_spawn falhou");
  return p;
}

Execucao Aguardar(const Processo& p) {
  int estado = 0;
  waitpid(p.pid, &estado, 0);
  Execucao e;
  // A process killed by signal 9 reports 137; a normal exit reports its own code.
  e.status = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
  e.saida = LerBytes(p.saida);
  e.erros = LerBytes(p.erros);
  // The capture files are deleted so the folder holds only what the program wrote.
  std::filesystem::remove(p.saida);
  std::filesystem::remove(p.erros);
  return e;
}

Execucao ExecutarComando(const std::string& programa, const std::vector<std::string>& argumentos,
                         const std::filesystem::path& pasta,
                         const std::map<std::string, std::optional<std::string>>& ambiente) {
  return Aguardar(IniciarComando(programa, argumentos, pasta, ambiente));
}

ReciboTeste::ReciboTeste() {
  CriarBaseLoja(Base());
  auto b = motor::OpenDatabase(Base());
  for (const std::string& sql : kLojaBase) b->Execute(sql);
  b->Close();
  // Written after the base is filled and closed; the INI uses CR LF line breaks.
  GravarBytes(pasta / "ZARVO.INI", "[Imprime Bobina]\r\nImpressora1=" + ImpressoraArquivo(pasta / "recibo.prn") +
                                       "\r\nImpressora2=" + ImpressoraArquivo(pasta / "recibo2.prn") + "\r\n");
}

void ReciboTeste::Sql(std::initializer_list<std::string> comandos) const {
  auto b = motor::OpenDatabase(Base());
  for (const std::string& sql : comandos) b->Execute(sql);
  b->Close();
}

Execucao ReciboTeste::Imprimir(const std::string& linha, const std::map<std::string, std::optional<std::string>>& ambiente) {
  // An empty line becomes the default argument Base() + ";1;1;", passed as a single argument.
  return ExecutarPrograma({linha.empty() ? Base() + ";1;1;" : linha}, pasta.Caminho(), ambiente);
}

std::string ReciboTeste::Bytes(const std::string& arquivo) const { return LerBytes(pasta / arquivo); }

std::vector<std::string> ReciboTeste::Linhas(const std::string& arquivo) const {
  return LinhasCrLf(plataforma::DeWindows1252(Bytes(arquivo)));
}

// rfind from position 0 tests for a prefix; the first match wins. With no match it records a
// non-fatal failure and returns an empty string, so the test goes on.
std::string ReciboTeste::LinhaQueComeca(const std::string& inicio) const {
  for (const std::string& l : Linhas())
    if (l.rfind(inicio, 0) == 0) return l;
  ADD_FAILURE() << "nenhuma linha começa com \"" << inicio << "\"";
  return {};
}

// Index from 0 of the first line containing trecho, or -1.
int ReciboTeste::Indice(const std::string& trecho) const {
  const auto linhas = Linhas();
  for (size_t i = 0; i < linhas.size(); ++i)
    if (linhas[i].find(trecho) != std::string::npos) return static_cast<int>(i);
  return -1;
}

std::string Em(const std::string& linha, long coluna, long n) {
  // A column past the end gives an empty string instead of calling Mid.
  if (coluna > plataforma::Len(linha)) return {};
  return plataforma::Mid(linha, coluna, n);
}

::testing::AssertionResult NaColuna(const std::string& linha, long coluna, const std::string& texto) {
  // Exactly Len(texto) characters are taken at the column.
  const std::string achado = Em(linha, coluna, plataforma::Len(texto));
  if (achado == texto) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "coluna " << coluna << ": \"" << achado << "\" em vez de \"" << texto
                                       << "\"\nlinha: \"" << linha << "\"";
}

long TerminaEm(const std::string& linha, const std::string& texto) {
  const long inicio = plataforma::InStr(linha, texto);
  // The last column of the match: if InStr gives 3 for a text of length 4, the result is 3 + 4 - 1
  // = 6; 0 stays 0.
  return inicio == 0 ? 0 : inicio + plataforma::Len(texto) - 1;
}

}  // namespace testes
