#include "db/motor/catalogo/CatalogoGuardado.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "plataforma/ArquivoAtomico.h"
#include "plataforma/PastasUsuario.h"
#include "plataforma/Permanente.h"

namespace motor::interno {
namespace {

namespace fs = std::filesystem;

// The file: the signature, the format's version, SQLite's source id, the number of
// entries, then per entry its key (two 64-bit words), its length, its description
// (GravarEsquema) and a sum of that description. Entries are checked and read only when
// asked for, so that a process pays for the tables it uses, not for the whole file.
constexpr std::string_view kAssinatura = "ZARVO-CATALOGO-SQLITE\n";
constexpr uint32_t kVersaoFormato = 2;
// A store's tables with room for a few schema changes; when the file is written again
// the entries this process used go last (newest), so that the others age out first.
constexpr size_t kMaximoEntradas = 512;

using Chave = std::pair<uint64_t, uint64_t>;

struct Entrada {
  std::string bytes;  // the description and its sum, as the file keeps them
  std::shared_ptr<const EsquemaSqlite> lida;
  bool invalida = false;
};

struct Registro {
  std::mutex trava;
  bool carregado = false;
  std::map<Chave, Entrada> entradas;
  std::vector<Chave> usadas;  // asked for or added by this process, in that order
  bool mudou = false;         // entries added that the file does not have
};

Registro& Global() { return plataforma::Permanente<Registro>(); }

std::optional<fs::path> Arquivo() {
  const auto pasta = plataforma::PastaCache();
  if (!pasta) return std::nullopt;
  return *pasta / "catalogo-sqlite";
}

// The file's form also depends on the SQLite that described the tables: another
// version may describe the same text otherwise.
std::string Cabecalho() {
  std::string s(kAssinatura);
  GravarU32(s, kVersaoFormato);
  GravarTexto(s, sqlite3_sourceid());
  return s;
}

uint64_t Soma(std::string_view bytes) {
  ImpressaoDigital d;
  d.Somar(bytes);
  return d.a ^ d.b;
}

std::string ComSoma(const EsquemaSqlite& esquema) {
  std::string s;
  GravarEsquema(esquema, s);
  GravarU64(s, Soma(s));
  return s;
}

// The entries of the file, oldest first, unread; nothing when the file is missing or its
// frame is not exactly what this version writes.
void LerArquivo(std::vector<std::pair<Chave, std::string>>& saida) {
  saida.clear();
  const auto arquivo = Arquivo();
  std::string conteudo;
  if (!arquivo || !plataforma::LerArquivoInteiro(*arquivo, conteudo)) return;
  const std::string cabecalho = Cabecalho();
  if (conteudo.compare(0, cabecalho.size(), cabecalho) != 0) return;
  std::string_view corpo(conteudo);
  corpo.remove_prefix(cabecalho.size());
  uint32_t n = 0;
  if (!LerU32(corpo, n) || n > kMaximoEntradas) return;
  std::vector<std::pair<Chave, std::string>> lidas;
  lidas.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    Chave chave;
    std::string bytes;
    if (!LerU64(corpo, chave.first) || !LerU64(corpo, chave.second) || !LerTexto(corpo, bytes) || bytes.size() < 8)
      return;
    lidas.emplace_back(chave, std::move(bytes));
  }
  if (!corpo.empty()) return;
  saida = std::move(lidas);
}

void Carregar(Registro& r) {
  if (r.carregado) return;
  r.carregado = true;
  std::vector<std::pair<Chave, std::string>> lidas;
  LerArquivo(lidas);
  for (auto& [chave, bytes] : lidas) r.entradas.try_emplace(chave, Entrada{std::move(bytes), nullptr, false});
}

// The entry's description, checked against its sum and read on first use; null when it
// is damaged.
std::shared_ptr<const EsquemaSqlite> Ler(Entrada& e) {
  if (e.lida || e.invalida) return e.lida;
  std::string_view corpo(e.bytes);
  corpo.remove_suffix(8);
  std::string_view fim(e.bytes);
  fim.remove_prefix(corpo.size());
  uint64_t soma = 0;
  auto esquema = std::make_shared<EsquemaSqlite>();
  if (LerU64(fim, soma) && soma == Soma(corpo) && LerEsquema(corpo, *esquema) && corpo.empty()) e.lida = esquema;
  else e.invalida = true;
  return e.lida;
}

void Usar(Registro& r, const Chave& chave) {
  for (const Chave& c : r.usadas)
    if (c == chave) return;
  r.usadas.push_back(chave);
}

// A cache: written without forcing it to the disk (a file damaged by a crash is
// recognised and ignored), under a provisional name, then renamed.
bool Escrever(const fs::path& arquivo, const std::string& conteudo) {
  std::error_code ec;
  fs::create_directories(arquivo.parent_path(), ec);
  ::chmod(arquivo.parent_path().c_str(), 0700);
  // Writes killed before their rename leave their provisional files behind.
  plataforma::RemoverProvisoriosAbandonados(arquivo.parent_path(), "catalogo");
  const fs::path provisorio = plataforma::NomeProvisorio(arquivo, "catalogo");
  const int fd = ::open(provisorio.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  size_t escrito = 0;
  while (escrito < conteudo.size()) {
    const ssize_t n = ::write(fd, conteudo.data() + escrito, conteudo.size() - escrito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    escrito += static_cast<size_t>(n);
  }
  const bool ok = ::close(fd) == 0 && escrito == conteudo.size() && ::rename(provisorio.c_str(), arquivo.c_str()) == 0;
  if (!ok) ::unlink(provisorio.c_str());
  return ok;
}

}  // namespace

std::shared_ptr<const EsquemaSqlite> EsquemaGuardado(const ImpressaoDigital& chave) {
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
  Carregar(r);
  const auto it = r.entradas.find({chave.a, chave.b});
  if (it == r.entradas.end()) return nullptr;
  auto esquema = Ler(it->second);
  if (esquema) Usar(r, it->first);
  return esquema;
}

void GuardarEsquema(const ImpressaoDigital& chave, std::shared_ptr<const EsquemaSqlite> esquema) {
  // Programs often end without closing their databases: what they learnt is written at
  // their exit all the same.
  static const bool naSaida = std::atexit([] { GravarCatalogoGuardado(); }) == 0;
  (void)naSaida;
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
  Carregar(r);
  const Chave c{chave.a, chave.b};
  Entrada& e = r.entradas[c];
  e.bytes = ComSoma(*esquema);
  e.lida = std::move(esquema);
  e.invalida = false;
  Usar(r, c);
  r.mudou = true;
}

void GravarCatalogoGuardado() noexcept {
  try {
    Registro& r = Global();
    const std::lock_guard<std::mutex> guarda(r.trava);
    if (!r.mudou) return;
    const auto arquivo = Arquivo();
    if (!arquivo) return;
    // Another process may have written the file since it was loaded: its entries stay,
    // oldest first, then this process's, the newest last; beyond the bound the oldest go.
    std::vector<std::pair<Chave, std::string>> lidas;
    LerArquivo(lidas);
    std::map<Chave, const std::string*> escolhidas;
    std::vector<Chave> ordem;
    const auto incluir = [&](const Chave& c, const std::string& bytes) {
      if (escolhidas.count(c)) return;
      escolhidas[c] = &bytes;
      ordem.push_back(c);
    };
    const std::set<Chave> usada(r.usadas.begin(), r.usadas.end());
    for (const auto& [chave, bytes] : lidas)
      if (!usada.count(chave)) incluir(chave, bytes);
    for (const Chave& c : r.usadas) {
      const Entrada& e = r.entradas.at(c);
      if (!e.invalida) incluir(c, e.bytes);
    }
    const size_t inicio = ordem.size() > kMaximoEntradas ? ordem.size() - kMaximoEntradas : 0;
    std::string conteudo = Cabecalho();
    GravarU32(conteudo, static_cast<uint32_t>(ordem.size() - inicio));
    for (size_t i = inicio; i < ordem.size(); ++i) {
      GravarU64(conteudo, ordem[i].first);
      GravarU64(conteudo, ordem[i].second);
      GravarTexto(conteudo, *escolhidas.at(ordem[i]));
    }
    if (Escrever(*arquivo, conteudo)) r.mudou = false;
  } catch (...) {
    // A cache that could not be written is made again by a later process.
  }
}

void EsquecerCatalogoGuardado() {
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
  r.carregado = false;
  r.entradas.clear();
  r.usadas.clear();
  r.mudou = false;
}

}  // namespace motor::interno
