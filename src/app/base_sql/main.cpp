// zarvo-base-sql: runs scripts of Jet SQL statements on a store database through the
// engine, the way the demo store is built from exemplos/ (esquema.sql, then the rows).
// With --criar it makes the database first; a build that fails leaves no half-made file.
#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "db/Camada_BaseDados.h"
#include "db/ScriptJet.h"
#include "db/motor/Database.h"
#include "db/motor/servidor/ServidorUnixOdbc.h"
#include "plataforma/ArquivoAtomico.h"
#include "plataforma/Diario.h"
#include "plataforma/Erro.h"
#include "plataforma/Interface.h"
#include "plataforma/TextoSistema.h"

namespace {

constexpr int kSaidaOk = 0;
constexpr int kSaidaUsoErrado = 2;
constexpr int kSaidaFalha = 3;

constexpr std::string_view kUso =
    "Uso: zarvo-base-sql [--criar] BASE SCRIPT.sql...\n"
    "\n"
    "Executa, em ordem, os comandos Jet SQL dos scripts na base de dados BASE.\n"
    "Um comando termina na linha que termina com \";\"; linhas que começam com \"--\"\n"
    "são comentários. Os textos dos scripts são UTF-8.\n"
    "Os comandos de estrutura (CREATE TABLE, CREATE [UNIQUE] INDEX e ALTER TABLE\n"
    "... ADD COLUMN) atualizam a base como o Zarvo a atualiza: tabelas, campos e\n"
    "índices que já existem são mantidos, e o script pode ser executado de novo.\n"
    "\n"
    "  --criar   cria a base antes (recusa um arquivo que já existe); se algum\n"
    "            comando falhar, a base criada é apagada. Numa base que já\n"
    "            existia, os comandos anteriores à falha ficam feitos.\n"
    "  --help    mostra este texto\n"
    "\n"
    "Exemplo:\n"
    "  zarvo-base-sql --criar ZARVO.MDB exemplos/esquema.sql exemplos/loja-demo.sql\n"
    "\n"
    "Saída: 0 tudo executado; 2 uso errado; 3 falha da base de dados ou de um script\n"
    "(a mensagem \"Ocorreu o erro N - texto\" vai para a saída de erros).\n";

constexpr const char* kTarefa = "criando";

struct Pedido {
  bool criar = false;
  std::string base;
  std::vector<std::string> scripts;
};

// The command line settled the run before any work: --help, or a wrong usage already
// reported. main() exits with the status.
struct SaidaAntecipada {
  int codigo;
};

[[noreturn]] void UsoErrado(const std::string& motivo) {
  std::cerr << "zarvo-base-sql: " << motivo << "\nUse \"zarvo-base-sql --help\" para ver o uso.\n";
  throw SaidaAntecipada{kSaidaUsoErrado};
}

// Reads the command line. "--" ends the options, so a file whose name starts with "-"
// can still be named.
Pedido LerLinhaDeComando(int argc, char** argv) {
  Pedido pedido;
  std::vector<std::string> posicionais;
  bool fimDasOpcoes = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!fimDasOpcoes && arg.starts_with("-") && arg != "-") {
      if (arg == "--") {
        fimDasOpcoes = true;
      } else if (arg == "--help" || arg == "-h") {
        std::cout << kUso;
        throw SaidaAntecipada{kSaidaOk};
      } else if (arg == "--criar") {
        pedido.criar = true;
      } else {
        UsoErrado("opção desconhecida: " + std::string(arg));
      }
      continue;
    }
    posicionais.emplace_back(arg);
  }
  if (posicionais.empty()) UsoErrado("falta o caminho da base de dados.");
  if (posicionais.size() == 1) UsoErrado("falta pelo menos um script.");
  pedido.base = posicionais.front();
  pedido.scripts.assign(posicionais.begin() + 1, posicionais.end());
  return pedido;
}

// The whole script, read before the database is touched, so that a missing script
// never leaves a half-built database behind.
std::string LerScript(const std::string& caminho) {
  std::error_code ec;
  const auto estado = std::filesystem::status(caminho, ec);
  if (!std::filesystem::exists(estado))
    throw plataforma::ErroNumerado(plataforma::erro::ArquivoNaoEncontrado,
                                   caminho + ": " + plataforma::TextoDoErro(plataforma::erro::ArquivoNaoEncontrado));
  std::ifstream f(caminho, std::ios::binary);
  if (!f || std::filesystem::is_directory(estado))
    throw plataforma::ErroNumerado(plataforma::erro::ErroDeCaminho,
                                   caminho + ": " + plataforma::TextoDoErro(plataforma::erro::ErroDeCaminho));
  std::string texto{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  if (f.bad())
    throw plataforma::ErroNumerado(plataforma::erro::ErroDeCaminho,
                                   caminho + ": " + plataforma::TextoDoErro(plataforma::erro::ErroDeCaminho));
  return texto;
}

// Removes the database this run created unless the run reached its end. Declared before
// the database handle, so the file is closed before it is removed.
class BaseCriada {
 public:
  explicit BaseCriada(std::string caminho) : caminho_(std::move(caminho)) {}
  ~BaseCriada() {
    if (concluida_) return;
    std::error_code ec;
    std::filesystem::remove(caminho_, ec);
    for (const char* sufixo : {"-journal", "-wal", "-shm"}) std::filesystem::remove(caminho_ + sufixo, ec);
  }
  BaseCriada(const BaseCriada&) = delete;
  BaseCriada& operator=(const BaseCriada&) = delete;
  void Concluir() { concluida_ = true; }

 private:
  std::string caminho_;
  bool concluida_ = false;
};

// A failure to open or create names the file unless the engine's text already does.
plataforma::ErroNumerado ComCaminho(const plataforma::ErroNumerado& e, const std::string& caminho) {
  if (e.Descricao().find(caminho) != std::string::npos) return e;
  return plataforma::ErroNumerado(e.Numero(), caminho + ": " + e.Descricao());
}

void Executar(const Pedido& pedido) {
  plataforma::TrabalhoAtual().base = pedido.base;
  plataforma::TrabalhoAtual().documento = pedido.criar ? "--criar" : "";
  std::vector<std::string> textos;
  for (const std::string& s : pedido.scripts) textos.push_back(LerScript(s));

  // A new store is built under a provisional name beside its own and takes its name
  // only when every script ran: a run killed half-way leaves no half-built store there
  // (and the next run in the folder removes what it left).
  std::string caminho = pedido.base;
  std::optional<BaseCriada> criada;
  std::unique_ptr<motor::Database> base;
  try {
    if (pedido.criar) {
      const std::filesystem::path destino(pedido.base);
      std::error_code ec;
      if (pedido.base.empty() || std::filesystem::exists(std::filesystem::symlink_status(destino, ec)))
        throw plataforma::ErroNumerado(motor::jet::BaseJaExiste, motor::TextoJet(motor::jet::BaseJaExiste));
      plataforma::RemoverProvisoriosAbandonados(destino.has_parent_path() ? destino.parent_path() : ".", kTarefa);
      caminho = plataforma::NomeProvisorio(destino, kTarefa).string();
      base = motor::CreateDatabase(caminho);
      criada.emplace(caminho);
    } else {
      base = motor::OpenDatabase(caminho);
    }
  } catch (const plataforma::ErroNumerado& e) {
    throw ComCaminho(e, pedido.base);
  }

  base->Close();
  base.reset();
  // Through the database layer, as the suite's programs change a store.
  Camada_BaseDados camada;
  try {
    camada.BASE_Definir(caminho, "", true);
  } catch (const plataforma::ErroNumerado& e) {
    throw ComCaminho(e, pedido.base);
  }
  std::size_t comandos = 0;
  for (std::size_t i = 0; i < textos.size(); ++i) {
    db::ExecutarScriptLoja(camada, textos[i], pedido.scripts[i]);
    comandos += db::DividirScriptJet(textos[i]).size();
  }
  camada.BancoDados.reset();
  if (criada) {
    // Another program that made a file of that name meanwhile keeps it.
    if (::renameat2(AT_FDCWD, caminho.c_str(), AT_FDCWD, pedido.base.c_str(), RENAME_NOREPLACE) != 0)
      throw plataforma::ErroNumerado(motor::jet::BaseJaExiste,
                                     pedido.base + ": " + motor::TextoJet(motor::jet::BaseJaExiste) + " (" +
                                         plataforma::TextoDoErroSistema(errno) + ")");
    criada->Concluir();
    // The new name is on the disk before the store is reported made.
    plataforma::SincronizarPasta(std::filesystem::path(pedido.base).parent_path());
  }
  std::cout << pedido.base << ": " << comandos << (comandos == 1 ? " comando executado" : " comandos executados")
            << " de " << textos.size() << (textos.size() == 1 ? " script.\n" : " scripts.\n");
}

}  // namespace

namespace {

int Principal(int argc, char** argv) {
  plataforma::DefinirTituloAplicacao("zarvo-base-sql");
  motor::DefinirServidorOdbc(motor::CriarServidorUnixOdbc());
  try {
    Executar(LerLinhaDeComando(argc, argv));
    return kSaidaOk;
  } catch (const SaidaAntecipada& s) {
    return s.codigo;
  } catch (...) {
    const plataforma::ErroNumerado e = plataforma::ErroAtual();
    std::string texto = e.Descricao();
    if (texto.empty() || std::string_view(".!?").find(texto.back()) == std::string_view::npos) texto += '!';
    std::cerr << "Ocorreu o erro " << e.Numero() << " - " << texto << '\n';
    plataforma::AnotarMensagem("Ocorreu o erro " + std::to_string(e.Numero()) + " - " + texto);
    return kSaidaFalha;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Principal(argc, argv);
  plataforma::RegistrarFimDoTrabalho(status);
  return status;
}
