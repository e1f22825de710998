// zarvo-config: shows and sets the station settings (ZARVO.INI in the settings folder)
// for technicians, through configINI and the rows of its writers, so that nobody has to
// edit the file by hand.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "config/GlobaisModulo.h"
#include "config/configINI.h"
#include "config/configINI_Gravacao.h"
#include "plataforma/ArquivoAtomico.h"
#include "plataforma/Ini.h"
#include "plataforma/IniTexto.h"

namespace {

using ModuloIntegrado::ChaveGravada;
using ModuloIntegrado::configINI;

constexpr int kSaidaOk = 0;
constexpr int kSaidaUsoErrado = 2;
constexpr int kSaidaFalha = 3;
constexpr int kSaidaRecusado = 4;

constexpr std::string_view kUso =
    "Uso: zarvo-config mostrar\n"
    "     zarvo-config definir SEÇÃO CHAVE VALOR\n"
    "\n"
    "Mostra e altera as configurações da estação (ZARVO.INI na pasta de\n"
    "configurações: $ZARVO_PASTA_WINDOWS, senão $XDG_CONFIG_HOME/zarvo, senão\n"
    "~/.config/zarvo).\n"
    "\n"
    "  mostrar   lista cada configuração: [seção] chave=valor e de onde veio\n"
    "            (arquivo ou padrão), depois da codificação do arquivo\n"
    "            (Windows-1252 ou UTF-8).\n"
    "  definir   grava um valor. Recusa uma chave que o Zarvo não lê e um valor\n"
    "            que não seria lido de volta como foi dado (por exemplo \"nao\" em\n"
    "            vez de \"NAO\", um número grande demais para a chave, \"9:30\" em\n"
    "            vez de \"09:30\"). Seção e chave valem sem diferença de maiúsculas.\n"
    "  --help    mostra este texto\n"
    "\n"
    "Formatos: sim/não \"SIM\" ou \"NAO\"; números inteiros \"-1\"; decimais com\n"
    "vírgula \"7,5\"; horas \"HH:MM\".\n"
    "\n"
    "Saída: 0 feito; 2 uso errado; 3 o arquivo não pôde ser gravado (nada mudou);\n"
    "4 chave desconhecida ou valor recusado (nada mudou).\n";

constexpr std::string_view kArquivo = "ZARVO.INI";

// The keys creation reads and a writer saves; the payment keys are only written.
struct Chave {
  const ChaveGravada* gravada = nullptr;  // null for a bloqueto line
  int linha = -1;
  std::string secao, chave;
};

std::vector<Chave> Chaves() {
  std::vector<Chave> r;
  for (const auto& gravador : ModuloIntegrado::Gravadores()) {
    if (gravador.nome == "SalvarPendencia") continue;
    for (const ChaveGravada& k : gravador.chaves) r.push_back({&k, -1, std::string(k.secao), std::string(k.chave)});
  }
  for (int n = 0; n <= 5; ++n) r.push_back({nullptr, n, "Imprime Bloqueto", "Linha" + std::to_string(n)});
  return r;
}

// The value of the key as the loaded object holds it, in the form its writer saves.
std::string Valor(const configINI& c, const Chave& k) {
  if (k.gravada) return ModuloIntegrado::ValorGravado(c, *k.gravada);
  const auto& linhas = ModuloIntegrado::LinhasBloqueto();
  // The object's own six lines are the last ones added.
  const size_t i = linhas.size() - 6 + static_cast<size_t>(k.linha);
  return linhas.size() >= 6 ? linhas[i].Texto : std::string();
}

std::string ArquivoDaChave(const Chave& k) {
  return k.gravada && !k.gravada->arquivo.empty() ? std::string(k.gravada->arquivo) : std::string(kArquivo);
}

int Mostrar() {
  const char* codificacao = "ausente: valem os padrões";
  switch (plataforma::CodificacaoDoPerfil(kArquivo)) {
    case plataforma::CodificacaoPerfil::Utf8: codificacao = "UTF-8"; break;
    case plataforma::CodificacaoPerfil::Windows1252: codificacao = "Windows-1252"; break;
    case plataforma::CodificacaoPerfil::Ausente: break;
  }
  std::cout << "# " << plataforma::CaminhoPerfil(kArquivo).string() << " (" << codificacao << ")\n";
  configINI c;
  for (const Chave& k : Chaves()) {
    const bool noArquivo = plataforma::ChaveNoPerfil(k.secao, k.chave, ArquivoDaChave(k));
    std::cout << "[" << k.secao << "] " << k.chave << "=" << Valor(c, k) << "\t("
              << (noArquivo ? "arquivo" : "padrão") << ")\n";
  }
  return kSaidaOk;
}

// A private scratch folder, made by mkdtemp (a fresh name, mode 0700) so that nobody
// sharing the temporary folder can plant a file or link in it, and removed with
// everything in it when the object ends.
class PastaRascunho {
 public:
  PastaRascunho() {
    std::error_code ec;
    std::string modelo = (std::filesystem::temp_directory_path(ec) / "zarvo-config-XXXXXX").string();
    if (ec) modelo = "/tmp/zarvo-config-XXXXXX";
    if (::mkdtemp(modelo.data()) != nullptr) caminho_ = modelo;
  }
  ~PastaRascunho() {
    std::error_code ec;
    if (!caminho_.empty()) std::filesystem::remove_all(caminho_, ec);
  }
  PastaRascunho(const PastaRascunho&) = delete;
  PastaRascunho& operator=(const PastaRascunho&) = delete;

  bool Criada() const { return !caminho_.empty(); }
  const std::filesystem::path& Caminho() const { return caminho_; }

 private:
  std::filesystem::path caminho_;
};

// Points the settings folder elsewhere while it lives, and back to where it was.
class PastaWindowsDesviada {
 public:
  explicit PastaWindowsDesviada(const std::filesystem::path& outra) : real_(plataforma::PastaWindows()) {
    ::setenv("ZARVO_PASTA_WINDOWS", outra.c_str(), 1);
  }
  ~PastaWindowsDesviada() {
    ::setenv("ZARVO_PASTA_WINDOWS", real_.c_str(), 1);
    ModuloIntegrado::LiberarLinhasBloqueto();
  }
  PastaWindowsDesviada(const PastaWindowsDesviada&) = delete;
  PastaWindowsDesviada& operator=(const PastaWindowsDesviada&) = delete;

 private:
  std::filesystem::path real_;
};

// The value as a new load would see it, found on a copy of the station's files in a
// scratch folder: the real reader decides, and the real file is not touched.
std::optional<std::string> LidoDeVolta(const Chave& k, const std::string& valor) {
  const PastaRascunho copia;
  if (!copia.Criada()) return std::nullopt;
  for (const std::string& arquivo : {std::string(kArquivo), ArquivoDaChave(k)}) {
    std::string bytes;
    if (plataforma::LerArquivoInteiro(plataforma::CaminhoPerfil(arquivo), bytes) &&
        !plataforma::SubstituirArquivo(copia.Caminho() / arquivo, bytes))
      return std::nullopt;
  }
  const PastaWindowsDesviada desvio(copia.Caminho());
  if (!plataforma::GravarPerfil(k.secao, k.chave, valor, ArquivoDaChave(k))) return std::nullopt;
  ModuloIntegrado::LiberarLinhasBloqueto();
  configINI c;
  return Valor(c, k);
}

int Definir(const std::string& secao, const std::string& chave, const std::string& valor) {
  const Chave* achada = nullptr;
  const std::vector<Chave> chaves = Chaves();
  for (const Chave& k : chaves)
    if (plataforma::ini::MesmoNome(k.secao, secao, true) && plataforma::ini::MesmoNome(k.chave, chave, true))
      achada = &k;
  if (!achada) {
    std::cerr << "zarvo-config: a chave \"" << chave << "\" da seção \"" << secao
              << "\" não é uma configuração da estação. Use \"zarvo-config mostrar\" para ver as chaves.\n";
    return kSaidaRecusado;
  }
  const std::optional<std::string> lido = LidoDeVolta(*achada, valor);
  if (!lido) {
    std::cerr << "zarvo-config: não foi possível conferir o valor numa cópia do arquivo.\n";
    return kSaidaFalha;
  }
  if (*lido != valor) {
    std::cerr << "zarvo-config: o valor \"" << valor << "\" não seria lido de volta como foi dado (seria lido como \""
              << *lido << "\"). Nada foi gravado.\n";
    return kSaidaRecusado;
  }
  if (!plataforma::GravarPerfil(achada->secao, achada->chave, valor, ArquivoDaChave(*achada))) {
    std::cerr << "zarvo-config: não foi possível gravar " << plataforma::CaminhoPerfil(ArquivoDaChave(*achada)).string()
              << " (arquivo somente leitura, disco cheio ou pasta inexistente). Nada mudou.\n";
    return kSaidaFalha;
  }
  std::cout << "[" << achada->secao << "] " << achada->chave << "=" << valor << "\n";
  return kSaidaOk;
}

}  // namespace

int main(int argc, char** argv) {
  ModuloIntegrado::NomeArquivoINI() = std::string(kArquivo);
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << kUso;
      return kSaidaOk;
    }
  }
  if (args.size() == 1 && args[0] == "mostrar") return Mostrar();
  if (args.size() == 4 && args[0] == "definir") return Definir(args[1], args[2], args[3]);
  std::cerr << "zarvo-config: uso errado.\nUse \"zarvo-config --help\" para ver o uso.\n";
  return kSaidaUsoErrado;
}
