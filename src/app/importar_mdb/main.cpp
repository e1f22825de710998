// importar-mdb: converts the Access file of a store moving from Windows (Jet 3, Jet 4 or
// ACE) into a store database of the engine, tables, indexes and rows, every table's
// row count checked. A failure leaves no destination behind.
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/importar_mdb/FalhaImportacao.h"
#include "app/importar_mdb/Importacao.h"
#include "plataforma/Diario.h"
#include "plataforma/Interface.h"

namespace {

// Exit codes as the usage text describes them: 0 imported, 1 the import failed, 2 wrong usage,
// which also covers a source and destination that are one file.
constexpr int kSaidaOk = 0;
constexpr int kSaidaFalha = 1;
constexpr int kSaidaUsoErrado = 2;

// Printed on stdout only for --help or -h. Wrong usage prints a short line on stderr that points
// to --help instead of this text.
constexpr std::string_view kUso =
    "Uso: importar-mdb [--substituir] ORIGEM DESTINO\n"
    "\n"
    "Importa o arquivo do Access ORIGEM (.mdb do Access 97 a 2003, ou .accdb) para a\n"
    "base de dados DESTINO do Zarvo: as tabelas com os tipos e tamanhos dos campos,\n"
    "os índices (nomes, únicos, chave primária) e todas as linhas, com datas, valores\n"
    "Sim/Não, moeda e textos acentuados convertidos. O número de linhas de cada tabela\n"
    "é conferido no fim. Tabelas de sistema e tabelas vinculadas não são importadas.\n"
    "\n"
    "A base é montada num arquivo temporário na pasta de DESTINO e só recebe o nome\n"
    "DESTINO quando tudo deu certo: uma falha não deixa base pela metade.\n"
    "\n"
    "  --substituir   troca um DESTINO que já existe (sem ela, é recusado)\n"
    "  --help         mostra este texto\n"
    "\n"
    "Arquivos com senha de banco de dados do Access 97 a 2003 são lidos sem a senha.\n"
    "Arquivos do Jet 3 (Access 97) têm os textos na página de código do Windows\n"
    "(CP1252); outra pode ser dada na variável MDB_JET3_CHARSET (ex.: CP850).\n"
    "\n"
    "Exemplo:\n"
    "  importar-mdb /mnt/windows/ZARVO.MDB /srv/loja/ZARVO.MDB\n"
    "\n"
    "Saída: 0 importado; 1 a importação falhou (a mensagem diz o motivo, DESTINO fica\n"
    "como estava); 2 uso errado (também ORIGEM e DESTINO sendo o mesmo arquivo).\n";

// Thrown only by LerLinhaDeComando and caught in Principal, where it becomes exit code 2. motivo
// is the text shown after the program's name.
struct UsoErrado {
  std::string motivo;
};

struct Pedido {
  bool ajuda = false;
  importar_mdb::PedidoImportacao importacao;
};

// "--" ends the options, so that a file whose name starts with "-" can be named.
Pedido LerLinhaDeComando(int argc, char** argv) {
  // One pass over argv. Flags set fields of pedido and everything else is collected as a
  // positional. For example, "--substituir -- -a.mdb b.mdb" gives origem "-a.mdb" and destino
  // "b.mdb" with substituir set.
  Pedido pedido;
  std::vector<std::string> posicionais;
  bool fimDasOpcoes = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An argument is an option only before "--" and only when it starts with "-" and is not
    // exactly "-". So a lone "-", and every argument after "--", counts as a positional.
    if (!fimDasOpcoes && arg.starts_with("-") && arg != "-") {
      if (arg == "--") fimDasOpcoes = true;
      else if (arg == "--help" || arg == "-h") pedido.ajuda = true;
      else if (arg == "--substituir") pedido.importacao.substituir = true;
      else throw UsoErrado{"opção desconhecida: " + std::string(arg)};
    } else {
      posicionais.emplace_back(arg);
    }
  }
  // Help returns before the positionals are counted, so "--help" alone is accepted. An unknown
  // option anywhere in the line still throws first, inside the loop.
  if (pedido.ajuda) return pedido;
  // Exactly two names are required: one name, or three, is wrong usage. Empty names, passed as "",
  // are refused on the next line.
  if (posicionais.size() != 2) throw UsoErrado{"informe ORIGEM e DESTINO"};
  if (posicionais[0].empty() || posicionais[1].empty()) throw UsoErrado{"ORIGEM e DESTINO não podem ser vazios"};
  pedido.importacao.origem = posicionais[0];
  pedido.importacao.destino = posicionais[1];
  return pedido;
}

// The source and the destination name one file (the same name, or two names of it
// through a link): the converted store would replace the Access file that the store's
// other stations may still be using.
bool MesmoArquivo(const std::string& origem, const std::string& destino) {
  // Both structs start zeroed. If either stat fails, for instance because the destination does not
  // exist yet, the answer is false and a new destination passes. stat follows symbolic links, so
  // comparing device and inode also catches a link or a hard link to the source.
  struct stat a {}, b {};
  if (::stat(origem.c_str(), &a) != 0 || ::stat(destino.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// One line per table on a terminal, rewritten while its rows are copied.
void MostrarProgresso(const importar_mdb::Progresso& p) {
  // The "\r" returns to the start of the line so each update overwrites the last one. The newline
  // is written only when the table is done, so each finished table keeps its own line.
  std::cerr << "\r[" << p.posicao << "/" << p.total << "] " << p.tabela << ": " << p.linhas << " de "
            << p.linhasTabela << " linhas" << (p.concluida ? "\n" : "") << std::flush;
}

int Principal(int argc, char** argv) {
  plataforma::DefinirTituloAplicacao("importar-mdb");
  Pedido pedido;
  try {
    pedido = LerLinhaDeComando(argc, argv);
  } catch (const UsoErrado& e) {
    std::cerr << "importar-mdb: " << e.motivo << "\nUse \"importar-mdb --help\" para ver o uso.\n";
    return kSaidaUsoErrado;
  }
  if (pedido.ajuda) {
    std::cout << kUso;
    return kSaidaOk;
  }
  if (MesmoArquivo(pedido.importacao.origem, pedido.importacao.destino)) {
    std::cerr << "importar-mdb: ORIGEM e DESTINO são o mesmo arquivo (" << pedido.importacao.destino
              << "): a importação apagaria o arquivo do Access, que outras estações podem estar usando. "
                 "Escolha outro DESTINO.\nO arquivo ficou como estava.\n";
    return kSaidaUsoErrado;
  }
  plataforma::TrabalhoAtual().base = pedido.importacao.destino;
  plataforma::TrabalhoAtual().documento = pedido.importacao.origem;
  // Progress is drawn only when stderr is a terminal. Otherwise an empty std::function is passed,
  // so redirected output gets no carriage-return lines.
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  std::error_code erro;
  // Checked before the import so the failure message can say whether the destination was left as
  // it was or never created. symlink_status does not follow links, so a dangling link counts as
  // existing. With the error_code overload a failed check reads as "not existing" instead of
  // throwing.
  const bool destinoExistia = std::filesystem::exists(std::filesystem::symlink_status(pedido.importacao.destino, erro));
  const std::string destino =
      "O destino " + pedido.importacao.destino + (destinoExistia ? " ficou como estava.\n" : " não foi criado.\n");
  try {
    const auto resultado = importar_mdb::Importar(
        pedido.importacao, terminal ? MostrarProgresso : std::function<void(const importar_mdb::Progresso&)>{});
    // The summary's row total is the sum of each imported table's linhas.
    unsigned long linhas = 0;
    for (const auto& t : resultado.tabelas) linhas += t.linhas;
    std::cout << "importar-mdb: " << resultado.tabelas.size() << " tabela(s) e " << linhas << " linha(s) de "
              << pedido.importacao.origem << " (" << resultado.versao << ") importadas para "
              << pedido.importacao.destino << "\n";
    // The library's warnings stay off the terminal: one line of ours says there were some.
    if (resultado.avisos > 0)
      std::cerr << "importar-mdb: a biblioteca de leitura do Access deu " << resultado.avisos
                << " aviso(s) sobre o arquivo (o primeiro: \"" << resultado.primeiroAviso
                << "\"); confira os dados importados.\n";
    return kSaidaOk;
  } catch (const importar_mdb::FalhaImportacao& e) {
    // Ends a progress line that may still be open after its "\r", so the error starts on a line of
    // its own.
    if (terminal) std::cerr << "\n";
    std::cerr << "importar-mdb: Erro: " << e.what() << "\n" << destino;
    plataforma::AnotarMensagem(e.what());
  } catch (const std::exception& e) {
    if (terminal) std::cerr << "\n";
    std::cerr << "importar-mdb: Erro inesperado: " << e.what() << "\n" << destino;
    plataforma::AnotarMensagem(e.what());
  }
  return kSaidaFalha;
}

}  // namespace

int main(int argc, char** argv) {
  // The status is recorded through RegistrarFimDoTrabalho whichever path Principal returned by.
  const int status = Principal(argc, argv);
  plataforma::RegistrarFimDoTrabalho(status);
  return status;
}
