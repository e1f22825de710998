#include "db/motor/catalogo/CatalogoGuardado.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "plataforma/ArquivoAtomico.h"
#include "plataforma/PastasUsuario.h"
#include "plataforma/Permanente.h"

namespace motor::interno {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAssinatura = "ZARVO-CATALOGO-SQLITE\n";
constexpr uint32_t kVersaoFormato = 1;
// A store's tables several times over (a few files, a few schema changes); an entry is
// a few kilobytes at most.
constexpr size_t kMaximoEntradas = 2048;

using Chave = std::pair<uint64_t, uint64_t>;

struct Registro {
  std::mutex trava;
  bool carregado = false;
  std::map<Chave, std::shared_ptr<const EsquemaSqlite>> entradas;
  std::deque<Chave> ordem;  // oldest first
  std::map<Chave, std::shared_ptr<const EsquemaSqlite>> novas;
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

// The entries of the file, oldest first; nothing when it is missing or not exactly a
// file this version wrote.
void LerArquivo(std::vector<std::pair<Chave, std::shared_ptr<const EsquemaSqlite>>>& saida) {
  saida.clear();
  const auto arquivo = Arquivo();
  std::string conteudo;
  if (!arquivo || !plataforma::LerArquivoInteiro(*arquivo, conteudo)) return;
  const std::string cabecalho = Cabecalho();
  if (conteudo.size() < cabecalho.size() + 8 || conteudo.compare(0, cabecalho.size(), cabecalho) != 0) return;
  std::string_view corpo(conteudo);
  corpo.remove_suffix(8);
  std::string_view fim(conteudo);
  fim.remove_prefix(corpo.size());
  uint64_t soma = 0;
  if (!LerU64(fim, soma) || soma != Soma(corpo)) return;
  corpo.remove_prefix(cabecalho.size());
  uint32_t n = 0;
  if (!LerU32(corpo, n) || n > kMaximoEntradas) return;
  std::vector<std::pair<Chave, std::shared_ptr<const EsquemaSqlite>>> lidas;
  for (uint32_t i = 0; i < n; ++i) {
    Chave chave;
    uint32_t tamanho = 0;
    if (!LerU64(corpo, chave.first) || !LerU64(corpo, chave.second) || !LerU32(corpo, tamanho) ||
        tamanho > corpo.size())
      return;
    std::string_view entrada = corpo.substr(0, tamanho);
    corpo.remove_prefix(tamanho);
    auto esquema = std::make_shared<EsquemaSqlite>();
    if (!LerEsquema(entrada, *esquema) || !entrada.empty()) return;
    lidas.emplace_back(chave, std::move(esquema));
  }
  if (!corpo.empty()) return;
  saida = std::move(lidas);
}

void Acrescentar(Registro& r, const Chave& chave, std::shared_ptr<const EsquemaSqlite> esquema) {
  if (r.entradas.emplace(chave, std::move(esquema)).second) r.ordem.push_back(chave);
  while (r.ordem.size() > kMaximoEntradas) {
    r.entradas.erase(r.ordem.front());
    r.ordem.pop_front();
  }
}

void Carregar(Registro& r) {
  if (r.carregado) return;
  r.carregado = true;
  std::vector<std::pair<Chave, std::shared_ptr<const EsquemaSqlite>>> lidas;
  LerArquivo(lidas);
  for (auto& [chave, esquema] : lidas) Acrescentar(r, chave, std::move(esquema));
}

// A cache: written without forcing it to the disk (a file damaged by a crash is
// recognised by its sum and ignored), under a provisional name, then renamed.
bool Escrever(const fs::path& arquivo, const std::string& conteudo) {
  std::error_code ec;
  fs::create_directories(arquivo.parent_path(), ec);
  ::chmod(arquivo.parent_path().c_str(), 0700);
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
  return it == r.entradas.end() ? nullptr : it->second;
}

void GuardarEsquema(const ImpressaoDigital& chave, std::shared_ptr<const EsquemaSqlite> esquema) {
  // Programs often end without closing their databases: what they learnt is written at
  // their exit all the same.
  static const bool naSaida = std::atexit([] { GravarCatalogoGuardado(); }) == 0;
  (void)naSaida;
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
  Carregar(r);
  r.novas[{chave.a, chave.b}] = esquema;
  Acrescentar(r, {chave.a, chave.b}, std::move(esquema));
}

void GravarCatalogoGuardado() noexcept {
  try {
    Registro& r = Global();
    const std::lock_guard<std::mutex> guarda(r.trava);
    if (r.novas.empty()) return;
    const auto arquivo = Arquivo();
    if (!arquivo) return;
    // Another process may have written the file since it was loaded: its entries stay.
    std::vector<std::pair<Chave, std::shared_ptr<const EsquemaSqlite>>> lidas;
    LerArquivo(lidas);
    Registro juntas;
    for (auto& [chave, esquema] : lidas) Acrescentar(juntas, chave, std::move(esquema));
    for (auto& [chave, esquema] : r.novas) Acrescentar(juntas, chave, esquema);
    std::string conteudo = Cabecalho();
    GravarU32(conteudo, static_cast<uint32_t>(juntas.ordem.size()));
    std::string entrada;
    for (const Chave& chave : juntas.ordem) {
      entrada.clear();
      GravarEsquema(*juntas.entradas.at(chave), entrada);
      GravarU64(conteudo, chave.first);
      GravarU64(conteudo, chave.second);
      GravarTexto(conteudo, entrada);
    }
    GravarU64(conteudo, Soma(conteudo));
    if (Escrever(*arquivo, conteudo)) r.novas.clear();
  } catch (...) {
    // A cache that could not be written is made again by a later process.
  }
}

void EsquecerCatalogoGuardado() {
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
  r.carregado = false;
  r.entradas.clear();
  r.ordem.clear();
  r.novas.clear();
}

}  // namespace motor::interno
