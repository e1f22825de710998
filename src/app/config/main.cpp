// zarvo-config: shows and sets the station settings (ZARVO.INI in the settings folder)
// for technicians, through configINI and the rows of its writers, so that nobody has to
// edit the file by hand; with --base, the store settings of a database through
// configBASE and its writers.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "app/comum/DadosEmpresa.h"
#include "app/config/Impressoras.h"
#include "app/config/Registro.h"
#include "db/motor/EsperaBloqueio.h"
#include "config/GlobaisModulo.h"
#include "config/Senhas.h"
#include "config/configBASE.h"
#include "config/configBASE_Gravacao.h"
#include "config/configINI.h"
#include "config/configINI_Gravacao.h"
#include "db/Camada_BaseDados.h"
#include "db/motor/Database.h"
#include "output/FormatacaoTexto.h"
#include "plataforma/ArquivoAtomico.h"
#include "plataforma/Diario.h"
#include "plataforma/MarcaProcesso.h"
#include "plataforma/Spooler.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"
#include "plataforma/Ini.h"
#include "plataforma/IniTexto.h"
#include "plataforma/Interface.h"

namespace {

using ModuloIntegrado::ChaveGravada;
using ModuloIntegrado::ConfiguracaoBASE;
using ModuloIntegrado::configINI;

constexpr int kSaidaOk = 0;
constexpr int kSaidaUsoErrado = 2;
constexpr int kSaidaFalha = 3;
constexpr int kSaidaRecusado = 4;

constexpr std::string_view kUso =
    "Uso: zarvo-config mostrar\n"
    "     zarvo-config definir SEÇÃO CHAVE VALOR\n"
    "     zarvo-config impressoras\n"
    "     zarvo-config registro [N]\n"
    "     zarvo-config --base BASE mostrar\n"
    "     zarvo-config --base BASE definir TABELA NOME VALOR\n"
    "\n"
    "Mostra e altera as configurações da estação (ZARVO.INI na pasta de\n"
    "configurações: $ZARVO_PASTA_WINDOWS, senão $XDG_CONFIG_HOME/zarvo, senão\n"
    "~/.config/zarvo) ou, com --base, as da loja na base de dados BASE.\n"
    "\n"
    "  mostrar   lista cada configuração: [seção] chave=valor e de onde veio\n"
    "            (arquivo ou padrão), depois da codificação do arquivo\n"
    "            (Windows-1252 ou UTF-8).\n"
    "  definir   grava um valor. Recusa uma chave que o Zarvo não lê e um valor\n"
    "            que não seria lido de volta como foi dado (por exemplo \"nao\" em\n"
    "            vez de \"NAO\", um número grande demais para a chave, \"9:30\" em\n"
    "            vez de \"09:30\"). Seção e chave valem sem diferença de maiúsculas.\n"
    "  impressoras  mostra Impressora1 e Impressora2 da estação e, para cada uma,\n"
    "            se a fila do CUPS existe, aceita trabalhos e está imprimindo ou\n"
    "            parada (e por quê), ou se o arquivo pode ser gravado; depois,\n"
    "            as filas do CUPS que a estação pode usar.\n"
    "  registro  os últimos N trabalhos da estação (padrão 20), do journal do\n"
    "            sistema e do arquivo da pasta de estado: quando, comando, loja,\n"
    "            documento, impressora, resultado e a mensagem do balconista.\n"
    "  --base    as configurações da loja: cada coluna da linha de TABELA_CONFIG\n"
    "            ([TABELA_CONFIG] COLUNA=valor) e cada uma das 124 habilitações\n"
    "            da loja em Tabela_Habilita ([Tabela_Habilita] CÓDIGO=valor, com o\n"
    "            nome da habilitação ao lado). Em definir, NOME é a coluna, ou o\n"
    "            código ou o nome da habilitação. Abrir as configurações acrescenta\n"
    "            à base a linha de TABELA_CONFIG e as habilitações que faltarem,\n"
    "            como qualquer programa do Zarvo. Uma coluna é gravada como a tela\n"
    "            de configurações a grava: a linha toda com os valores mostrados.\n"
    "  --help    mostra este texto (só como primeiro argumento: depois, \"-h\" é um\n"
    "            valor como qualquer outro)\n"
    "\n"
    "Formatos: sim/não \"SIM\" ou \"NAO\"; números inteiros \"-1\"; decimais com\n"
    "vírgula \"7,5\"; horas \"HH:MM\".\n"
    "\n"
    "Saída: 0 feito; 2 uso errado; 3 o arquivo ou a base não pôde ser aberto ou\n"
    "gravado, ou a base guarda as configurações no SQL Server (ainda não tratado);\n"
    "4 chave desconhecida ou valor recusado (nada mudou).\n";

constexpr std::string_view kArquivo = "ZARVO.INI";

// The keys creation reads and a writer saves; the payment keys are only written.
// `linha` of a key that the database engine reads itself (the wait for other stations).
constexpr int kChaveDoMotor = -2;

struct Chave {
  const ChaveGravada* gravada = nullptr;  // null for a bloqueto line or an engine key
  int linha = -1;
  std::string secao, chave;
  void (configINI::*salvar)() = nullptr;  // the first writer that saves the key
};

std::vector<Chave> Chaves() {
  std::vector<Chave> r;
  for (const auto& gravador : ModuloIntegrado::Gravadores()) {
    if (gravador.nome == "SalvarPendencia") continue;
    for (const ChaveGravada& k : gravador.chaves) {
      // A key saved by two writers ("F8Selecionar") is listed once.
      const bool repetida = std::any_of(r.begin(), r.end(), [&](const Chave& c) {
        return c.secao == k.secao && c.chave == k.chave;
      });
      if (!repetida) r.push_back({&k, -1, std::string(k.secao), std::string(k.chave), gravador.salvar});
    }
  }
  for (int n = 0; n <= 5; ++n) r.push_back({nullptr, n, "Imprime Bloqueto", "Linha" + std::to_string(n), nullptr});
  // Read by the database engine rather than by the settings object.
  r.push_back({nullptr, kChaveDoMotor, motor::interno::kSecaoEspera, motor::interno::kChaveEspera, nullptr});
  return r;
}

// The value of the key as the loaded object holds it, in the form its writer saves.
std::string Valor(const configINI& c, const Chave& k) {
  if (k.gravada) return ModuloIntegrado::ValorGravado(c, *k.gravada);
  if (k.linha == kChaveDoMotor) {
    // What the file holds, as the engine reads it, else the default wait in seconds.
    std::string texto;
    plataforma::LerPerfil(k.secao, k.chave, "", texto, 64, kArquivo);
    if (texto.empty()) return std::to_string(motor::interno::kEsperaPadraoMs / 1000);
    return texto;
  }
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
// Its name carries the run's mark ("zarvo-config-MACHINE-PID-XXXXXX"), so that a run
// killed before it could remove its folder has it removed by the next run.
class PastaRascunho {
 public:
  PastaRascunho() {
    std::error_code ec;
    std::filesystem::path temporaria = std::filesystem::temp_directory_path(ec);
    if (ec) temporaria = "/tmp";
    RemoverAbandonadas(temporaria);
    std::string modelo = (temporaria / ("zarvo-config-" + plataforma::MarcaDoProcesso() + "-XXXXXX")).string();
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
  // The scratch folders of this user's earlier runs whose process is gone.
  static void RemoverAbandonadas(const std::filesystem::path& temporaria) {
    constexpr std::string_view kPrefixo = "zarvo-config-";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(temporaria, ec), fim; !ec && it != fim; it.increment(ec)) {
      const std::string nome = it->path().filename().string();
      if (!nome.starts_with(kPrefixo)) continue;
      // "MACHINE-PID-XXXXXX": the mark is all but the last part.
      const std::string resto = nome.substr(kPrefixo.size());
      const size_t ultimo = resto.rfind('-');
      struct stat st {};
      if (ultimo == 0 || ultimo == std::string::npos || ::lstat(it->path().c_str(), &st) != 0 ||
          !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
          !plataforma::DeixadoPorExecucaoEncerrada(std::string_view(resto).substr(0, ultimo), st))
        continue;
      std::error_code remocao;
      std::filesystem::remove_all(it->path(), remocao);
    }
  }

  std::filesystem::path caminho_;
};

// Points the settings folder, and the program folder where the writers keep
// "Propag.ini", elsewhere while it lives, and back to where they were.
class PastaWindowsDesviada {
 public:
  explicit PastaWindowsDesviada(const std::filesystem::path& outra)
      : real_(plataforma::PastaWindows()), programa_(ModuloIntegrado::CaminhoPrograma()) {
    ::setenv("ZARVO_PASTA_WINDOWS", outra.c_str(), 1);
    ModuloIntegrado::CaminhoPrograma() = (outra / "").string();
  }
  ~PastaWindowsDesviada() {
    ::setenv("ZARVO_PASTA_WINDOWS", real_.c_str(), 1);
    ModuloIntegrado::CaminhoPrograma() = programa_;
    ModuloIntegrado::LiberarLinhasBloqueto();
  }
  PastaWindowsDesviada(const PastaWindowsDesviada&) = delete;
  PastaWindowsDesviada& operator=(const PastaWindowsDesviada&) = delete;

 private:
  std::filesystem::path real_;
  std::string programa_;
};

// What saving the value through the key's writer gives, found on a copy of the station's
// files in a scratch folder: the value a new load reads back, and the other keys of that
// writer that its rules change with it (SalvarCFG saves "Misto" as "NAO" while "Modo"
// is on). The real reader and writer decide; the real files are not touched.
struct Efeito {
  std::string lido;
  std::vector<std::pair<const Chave*, std::string>> outras;
};

std::optional<Efeito> EfeitoNaCopia(const std::vector<Chave>& chaves, const Chave& k, const std::string& valor) {
  const PastaRascunho copia;
  if (!copia.Criada()) return std::nullopt;
  for (const std::string& arquivo : {std::string(kArquivo), ArquivoDaChave(k)}) {
    std::string bytes;
    if (plataforma::LerArquivoInteiro(plataforma::CaminhoPerfil(arquivo), bytes) &&
        !plataforma::SubstituirArquivo(copia.Caminho() / arquivo, bytes))
      return std::nullopt;
  }
  const PastaWindowsDesviada desvio(copia.Caminho());
  std::vector<std::string> antes;
  {
    configINI c;
    for (const Chave& outra : chaves) antes.push_back(Valor(c, outra));
  }
  if (!plataforma::GravarPerfil(k.secao, k.chave, valor, ArquivoDaChave(k))) return std::nullopt;
  ModuloIntegrado::LiberarLinhasBloqueto();
  if (k.salvar) {
    configINI c;
    (c.*k.salvar)();
    ModuloIntegrado::LiberarLinhasBloqueto();
  }
  Efeito r;
  configINI c;
  r.lido = Valor(c, k);
  for (size_t i = 0; i < chaves.size(); ++i) {
    const Chave& outra = chaves[i];
    if (&outra == &k || outra.salvar != k.salvar || !k.salvar) continue;
    if (std::string depois = Valor(c, outra); depois != antes[i]) r.outras.emplace_back(&outra, std::move(depois));
  }
  return r;
}

bool GravarNoArquivo(const Chave& k, const std::string& valor) {
  return plataforma::GravarPerfil(k.secao, k.chave, valor, ArquivoDaChave(k));
}

// [Tipo de Impressora]: one key per queue, its name, "bruta" or "pagina".
int DefinirTipoDeImpressora(const std::string& fila, const std::string& valor) {
  if (!plataforma::LerTipoDeImpressora(valor)) {
    std::cerr << "zarvo-config: o tipo da impressora \"" << fila << "\" é \"bruta\" (recebe os códigos ESC/P) ou "
                 "\"pagina\" (recebe o comprovante desenhado em PDF), não \"" << valor << "\". Nada foi gravado.\n";
    return kSaidaRecusado;
  }
  bool gravou = false;
  {
    plataforma::LoteDeGravacao lote;
    gravou = plataforma::GravarPerfil(plataforma::kSecaoTipoImpressora, fila, valor, kArquivo);
    gravou = lote.Concluir() && gravou;
  }
  if (!gravou) {
    std::cerr << "zarvo-config: não foi possível gravar " << plataforma::CaminhoPerfil(kArquivo).string()
              << ". Nada mudou.\n";
    return kSaidaFalha;
  }
  std::cout << "[" << plataforma::kSecaoTipoImpressora << "] " << fila << "=" << valor << "\n";
  return kSaidaOk;
}

int Definir(const std::string& secao, const std::string& chave, const std::string& valor) {
  if (plataforma::ini::MesmoNome(secao, plataforma::kSecaoTipoImpressora, true))
    return DefinirTipoDeImpressora(chave, valor);
  const Chave* achada = nullptr;
  const std::vector<Chave> chaves = Chaves();
  for (const Chave& k : chaves)
    if (plataforma::ini::MesmoNome(k.secao, secao, true) && plataforma::ini::MesmoNome(k.chave, chave, true))
      achada = &k;
  if (!achada) {
    std::cerr << "zarvo-config: a chave \"" << chave << "\" da seção \"" << secao
              << "\" não é uma configuração da estação.";
    // Typed without its accents ("Operacao"), the name is still recognised for the hint.
    const std::string procurada = ModuloIntegrado::Func_Normalizar_Texto(secao + "\n" + chave);
    for (const Chave& k : chaves)
      if (ModuloIntegrado::Func_Normalizar_Texto(k.secao + "\n" + k.chave) == procurada) {
        std::cerr << " Você quis dizer: zarvo-config definir \"" << k.secao << "\" " << k.chave << " VALOR?";
        break;
      }
    std::cerr << " Use \"zarvo-config mostrar\" para ver as chaves.\n";
    return kSaidaRecusado;
  }
  if (achada->linha == kChaveDoMotor && !motor::interno::LerEsperaSegundos(valor)) {
    std::cerr << "zarvo-config: o valor \"" << valor << "\" não é um número de segundos (de 0 a 600, como 10 ou 2,5). "
                 "Nada foi gravado.\n";
    return kSaidaRecusado;
  }
  const std::optional<Efeito> efeito = EfeitoNaCopia(chaves, *achada, valor);
  if (!efeito) {
    std::cerr << "zarvo-config: não foi possível conferir o valor numa cópia do arquivo.\n";
    return kSaidaFalha;
  }
  if (efeito->lido != valor) {
    std::cerr << "zarvo-config: o valor \"" << valor << "\" não seria lido de volta como foi dado (seria lido como \""
              << efeito->lido << "\"). Nada foi gravado.\n";
    return kSaidaRecusado;
  }
  // The key and those its writer changes with it go in one replacement of the file: a
  // cut between two would leave a pair the writers never make.
  bool gravou = true;
  {
    plataforma::LoteDeGravacao lote;
    gravou = GravarNoArquivo(*achada, valor);
    for (const auto& [outra, texto] : efeito->outras) gravou = GravarNoArquivo(*outra, texto) && gravou;
    gravou = lote.Concluir() && gravou;
  }
  if (!gravou) {
    std::cerr << "zarvo-config: não foi possível gravar " << plataforma::CaminhoPerfil(ArquivoDaChave(*achada)).string()
              << " (arquivo somente leitura, disco cheio ou pasta que não pôde ser criada). Nada mudou.\n";
    return kSaidaFalha;
  }
  std::cout << "[" << achada->secao << "] " << achada->chave << "=" << valor << "\n";
  // A printer that would not print now is saved all the same (its queue may come
  // later), with a word of warning.
  if (plataforma::ini::MesmoNome(achada->secao, "Imprime Bobina", true) &&
      (plataforma::ini::MesmoNome(achada->chave, "Impressora1", true) ||
       plataforma::ini::MesmoNome(achada->chave, "Impressora2", true)))
    if (const std::string problema = zarvo_config::ProblemaDaImpressora(valor); !problema.empty())
      std::cerr << "zarvo-config: atenção: a impressora \"" << valor << "\" não imprimiria agora (" << problema
                << "); o valor foi gravado mesmo assim.\n";
  for (const auto& [outra, texto] : efeito->outras)
    std::cout << "[" << outra->secao << "] " << outra->chave << "=" << texto << "\n";
  return kSaidaOk;
}

// --- the store settings of a database (--base) ---

void FecharBase() { ModuloIntegrado::BasePrincipal().reset(); }

// Binds the job's connection and the database layer to `caminho` and loads the store
// identity, as the programs do before they read the store settings. A database that
// cannot be opened, or has no store identity, ends the program with status 3.
bool AbrirBase(const std::string& caminho) {
  using ModuloIntegrado::BasePrincipal;
  ModuloIntegrado::CaminhoBase() = caminho;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(caminho, ec)) {
    std::cerr << "zarvo-config: a base de dados " << caminho << " não existe.\n";
    return false;
  }
  try {
    BasePrincipal() = motor::OpenDatabase(caminho, false, false, ModuloIntegrado::Func_Conexao_Senha_Base());
    Camada_BaseDados& camada = plataforma::Globais::Obter<Camada_BaseDados>();
    camada.BASE_Definir(caminho, ModuloIntegrado::Func_Conexao_Senha_Base(), true);
    // The check on a copy of the file would write to the server itself, which the copy
    // still links to: such a store is refused before anything is read or written.
    if (camada.TipoBancoDados == Camada_BaseDados::kSqlServer) {
      std::cerr << "zarvo-config: a base de dados " << caminho
                << " guarda as configurações da loja no SQL Server (TABELA_CONFIG vinculada); --base ainda não "
                   "trata essas bases.\n";
      FecharBase();
      return false;
    }
  } catch (const plataforma::ErroNumerado& e) {
    std::cerr << "zarvo-config: a base de dados " << caminho << " não pôde ser aberta: erro " << e.Numero() << " - "
              << e.Descricao() << "\n";
    return false;
  }
  recibo::CarregarDadosEmpresa();
  return true;
}

int MostrarBase(const std::string& caminho) {
  if (!AbrirBase(caminho)) return kSaidaFalha;
  std::cout << "# " << caminho << "\n";
  const ModuloIntegrado::configBASE c;
  for (const ConfiguracaoBASE& k : ModuloIntegrado::ConfiguracoesBASE()) {
    std::cout << "[" << k.tabela << "] " << k.nome << "=" << ModuloIntegrado::TextoDaConfiguracao(c, k);
    if (!k.propriedade.empty()) std::cout << "\t(" << k.propriedade << ")";
    std::cout << "\n";
  }
  FecharBase();
  return kSaidaOk;
}

// Sets the property from `valor` and saves it with its writer; a failure is the
// value's or the database's, as its number says.
std::optional<plataforma::ErroNumerado> Gravar(const ConfiguracaoBASE& k, const std::string& valor) {
  try {
    ModuloIntegrado::configBASE c;
    ModuloIntegrado::DefinirPeloTexto(c, k, valor);
    ModuloIntegrado::GravarConfiguracao(c, k);
  } catch (const plataforma::ErroNumerado& e) {
    return e;
  }
  return std::nullopt;
}

// The check of a store setting, made on a copy of the database in a scratch folder: the
// value is saved there by its writer and read back by a new load of the settings.
struct Conferencia {
  bool feita = false;  // false when the copy could not be made
  std::optional<plataforma::ErroNumerado> recusa;
  std::string lido;
};

Conferencia ConferirNaCopia(const std::string& caminho, const ConfiguracaoBASE& k, const std::string& valor) {
  Conferencia r;
  const PastaRascunho pasta;
  if (!pasta.Criada()) return r;
  const std::filesystem::path copia = pasta.Caminho() / std::filesystem::path(caminho).filename();
  std::error_code ec;
  if (!std::filesystem::copy_file(caminho, copia, ec) || !AbrirBase(copia.string())) return r;
  r.feita = true;
  r.recusa = Gravar(k, valor);
  if (!r.recusa) {
    const ModuloIntegrado::configBASE c;
    r.lido = ModuloIntegrado::TextoDaConfiguracao(c, k);
  }
  FecharBase();
  return r;
}

int DefinirBase(const std::string& caminho, const std::string& tabela, const std::string& nome,
                const std::string& valor) {
  const ConfiguracaoBASE* achada = nullptr;
  for (const ConfiguracaoBASE& k : ModuloIntegrado::ConfiguracoesBASE())
    if (plataforma::ini::MesmoNome(k.tabela, tabela, true) &&
        (plataforma::ini::MesmoNome(k.nome, nome, true) ||
         (!k.propriedade.empty() && plataforma::ini::MesmoNome(k.propriedade, nome, true))))
      achada = &k;
  if (!achada) {
    std::cerr << "zarvo-config: \"" << nome << "\" de \"" << tabela
              << "\" não é uma configuração da loja. Use \"zarvo-config --base " << caminho
              << " mostrar\" para ver os nomes.\n";
    return kSaidaRecusado;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(caminho, ec)) {
    std::cerr << "zarvo-config: a base de dados " << caminho << " não existe.\n";
    return kSaidaFalha;
  }
  const Conferencia conferencia = ConferirNaCopia(caminho, *achada, valor);
  if (!conferencia.feita) {
    std::cerr << "zarvo-config: não foi possível conferir o valor numa cópia da base de dados.\n";
    return kSaidaFalha;
  }
  if (conferencia.recusa) {
    std::cerr << "zarvo-config: o valor \"" << valor << "\" foi recusado (erro " << conferencia.recusa->Numero()
              << " - " << conferencia.recusa->Descricao() << "). Nada foi gravado.\n";
    return kSaidaRecusado;
  }
  if (conferencia.lido != valor) {
    std::cerr << "zarvo-config: o valor \"" << valor << "\" não seria lido de volta como foi dado (seria lido como \""
              << conferencia.lido << "\"). Nada foi gravado.\n";
    return kSaidaRecusado;
  }
  if (!AbrirBase(caminho)) return kSaidaFalha;
  if (const auto falha = Gravar(*achada, valor)) {
    std::cerr << "zarvo-config: não foi possível gravar na base de dados " << caminho << ": erro " << falha->Numero()
              << " - " << falha->Descricao() << "\n";
    return kSaidaFalha;
  }
  // A switch's writer shows its own failure and carries on, so only reading the value
  // back tells whether it reached the database.
  std::string gravado;
  {
    const ModuloIntegrado::configBASE c;
    gravado = ModuloIntegrado::TextoDaConfiguracao(c, *achada);
  }
  FecharBase();
  if (gravado != valor) {
    std::cerr << "zarvo-config: o valor \"" << valor << "\" não foi gravado na base de dados " << caminho
              << " (lido de volta: \"" << gravado
              << "\"); outra estação pode estar gravando nela. Tente de novo.\n";
    return kSaidaFalha;
  }
  std::cout << "[" << achada->tabela << "] " << achada->nome << "=" << valor << "\n";
  return kSaidaOk;
}

int Rodar(const std::vector<std::string>& args) {
  if (args.size() >= 2 && args[0] == "--base") {
    const std::string& base = args[1];
    if (args.size() == 3 && args[2] == "mostrar") return MostrarBase(base);
    if (args.size() == 6 && args[2] == "definir") return DefinirBase(base, args[3], args[4], args[5]);
  }
  if (args.size() == 1 && args[0] == "mostrar") return Mostrar();
  if (args.size() == 1 && args[0] == "impressoras") return zarvo_config::MostrarImpressoras(std::cout);
  if (!args.empty() && args.size() <= 2 && args[0] == "registro") {
    long n = 20;
    if (args.size() == 2) {
      char* fim = nullptr;
      n = std::strtol(args[1].c_str(), &fim, 10);
      if (args[1].empty() || *fim || n <= 0) {
        std::cerr << "zarvo-config: registro N: N é o número de trabalhos a mostrar, um inteiro maior que zero (\""
                  << args[1] << "\" não é).\n";
        return kSaidaUsoErrado;
      }
    }
    return zarvo_config::MostrarRegistro(n, std::cout);
  }
  if (args.size() == 4 && args[0] == "definir") return Definir(args[1], args[2], args[3]);
  // Say what the command that was meant needs.
  std::string motivo = "uso errado";
  if (!args.empty() && args[0] == "definir")
    motivo = "definir precisa de SEÇÃO, CHAVE e VALOR (recebeu " + std::to_string(args.size() - 1) +
             "; um valor vazio se escreve \"\")";
  else if (args.size() >= 2 && args[0] == "--base" && (args.size() < 3 || args[2] == "definir"))
    motivo = "--base BASE definir precisa de TABELA, NOME e VALOR; --base BASE mostrar não leva mais nada";
  else if (!args.empty() && (args[0] == "mostrar" || args[0] == "impressoras"))
    motivo = args[0] + " não leva mais nada";
  else if (!args.empty() && args[0] != "registro")
    motivo = "comando desconhecido: \"" + args[0] + "\" (mostrar, definir, impressoras, registro ou --base)";
  std::cerr << "zarvo-config: " << motivo << ".\nUse \"zarvo-config --help\" para ver o uso.\n";
  plataforma::AnotarMensagem(motivo);
  return kSaidaUsoErrado;
}

}  // namespace

namespace {

int Principal(int argc, char** argv) {
  plataforma::DefinirTituloAplicacao("zarvo-config");
  ModuloIntegrado::NomeArquivoINI() = std::string(kArquivo);
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Only as the command: anywhere else "-h" may be a value to save, or a name.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUso;
    return kSaidaOk;
  }
  try {
    return Rodar(args);
  } catch (const plataforma::ProgramaEncerrado& fim) {
    // A store the settings cannot be read from (no TABELA_EMPRESA) was reported by the
    // loader; the scratch copies went with the stack.
    return fim.codigoSaida;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string documento;
  for (int i = 1; i < argc && i <= 3; ++i) documento += (documento.empty() ? "" : " ") + std::string(argv[i]);
  plataforma::TrabalhoAtual().documento = documento;  // the command and its key, never a value
  const int status = Principal(argc, argv);
  plataforma::RegistrarFimDoTrabalho(status);
  return status;
}
