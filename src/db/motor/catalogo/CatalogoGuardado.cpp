#include "db/motor/catalogo/CatalogoGuardado.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
#include "plataforma/Descritor.h"
#include "plataforma/PastasUsuario.h"
#include "plataforma/Permanente.h"
#include "plataforma/TextoSistema.h"

namespace motor::interno {
namespace {

namespace fs = std::filesystem;

// The file: the signature, the format's version, SQLite's source id, the number of
// entries, then per entry its key (two 64-bit words), its length, the exact text of the
// schema rows it was made from, its description (GravarEsquema) and a sum of both.
// Entries are checked and read only when asked for, so that a process pays for the
// tables it uses, not for the whole file.
constexpr std::string_view kAssinatura = "ZARVO-CATALOGO-SQLITE\n";
constexpr uint32_t kVersaoFormato = 3;
// A store's tables with room for a few schema changes; when the file is written again
// the entries this process used go last (newest), so that the others age out first.
constexpr size_t kMaximoEntradas = 512;
// An entry (a table of a few hundred columns fits) is never larger: a larger one is not
// kept. So a file is never larger than this, and a larger one is none of ours.
constexpr size_t kMaximoPorEntrada = 64 * 1024;
constexpr size_t kTamanhoMaximo = 4096 + kMaximoEntradas * (kMaximoPorEntrada + 32);

using Chave = std::pair<uint64_t, uint64_t>;

struct Entrada {
  std::string bytes;  // the text, the description and their sum, as the file keeps them
  std::shared_ptr<const EsquemaSqlite> lida;
  std::string texto;  // once read
  bool invalida = false;
};

struct Registro {
  std::mutex trava;
  bool carregado = false;
  std::map<Chave, Entrada> entradas;
  std::vector<Chave> usadas;  // asked for or added by this process, in that order
  bool mudou = false;         // entries added that the file does not have
  bool avisado = false;       // the line on why there is no cache was written
};

Registro& Global() { return plataforma::Permanente<Registro>(); }

// Says once, on the error output, why the station's cache is not used.
void Avisar(Registro& r, const std::string& motivo) {
  if (std::exchange(r.avisado, true)) return;
  std::fprintf(stderr, "%s: o catálogo guardado na estação não é usado: %s.\n", program_invocation_short_name,
               motivo.c_str());
}

// The user's own folder, writable by nobody else: what another user may write could
// answer for a table with a description of its choosing.
bool PastaSoDoUsuario(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The cache's folder when it may be used (made first when `criar` and it is missing);
// nothing, said once, when it may not; nothing, silently, when it is missing or set off.
std::optional<fs::path> Pasta(Registro& r, bool criar) {
  const auto pasta = plataforma::PastaCache();
  if (!pasta) return std::nullopt;
  if (!pasta->is_absolute()) {
    Avisar(r, "a pasta " + pasta->string() + " não é um caminho absoluto (a pasta pessoal é desconhecida?)");
    return std::nullopt;
  }
  // The missing folders are made 0700; one that exists is never changed.
  if (criar) plataforma::CriarPastas(*pasta, 0700, /*forcar=*/false);
  struct stat st {};
  if (::stat(pasta->c_str(), &st) != 0) return std::nullopt;
  if (!S_ISDIR(st.st_mode)) {
    Avisar(r, pasta->string() + " não é uma pasta");
    return std::nullopt;
  }
  if (st.st_uid != ::geteuid()) {
    Avisar(r, "a pasta " + pasta->string() + " pertence a outro usuário");
    return std::nullopt;
  }
  if (!PastaSoDoUsuario(st)) {
    Avisar(r, "a pasta " + pasta->string() + " pode ser alterada por outros usuários");
    return std::nullopt;
  }
  return pasta;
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

std::string ComSoma(const std::string& texto, const EsquemaSqlite& esquema) {
  std::string s;
  GravarTexto(s, texto);
  GravarEsquema(esquema, s);
  GravarU64(s, Soma(s));
  return s;
}

// The file's bytes, when it is the user's own regular file of a size the format allows;
// nothing, said once, when it is something else; nothing when it is missing.
std::optional<std::string> LerBytes(Registro& r, const fs::path& arquivo) {
  // Not following a link nor waiting on a FIFO under the name.
  const plataforma::Descritor fd(::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.Valido()) {
    if (errno == ELOOP)
      Avisar(r, "o arquivo " + arquivo.string() + " não é um arquivo comum (é uma ligação simbólica)");
    else if (errno != ENOENT)
      Avisar(r, "o arquivo " + arquivo.string() + " não pode ser lido (" + plataforma::TextoDoErroSistema(errno) + ")");
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Avisar(r, "o arquivo " + arquivo.string() + " não é um arquivo comum");
    return std::nullopt;
  }
  if (st.st_uid != ::geteuid()) {
    Avisar(r, "o arquivo " + arquivo.string() + " pertence a outro usuário");
    return std::nullopt;
  }
  if (static_cast<uint64_t>(st.st_size) > kTamanhoMaximo) {
    Avisar(r, "o arquivo " + arquivo.string() + " é grande demais para ser um catálogo");
    return std::nullopt;
  }
  std::string conteudo(static_cast<size_t>(st.st_size), '\0');
  size_t lidos = 0;
  while (lidos < conteudo.size()) {
    const ssize_t n = ::read(fd.fd(), conteudo.data() + lidos, conteudo.size() - lidos);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    lidos += static_cast<size_t>(n);
  }
  conteudo.resize(lidos);
  return conteudo;
}

// The entries of the file, oldest first, unread; nothing when the file is missing, may
// not be used, or its frame is not exactly what this version writes.
void LerArquivo(Registro& r, std::vector<std::pair<Chave, std::string>>& saida) {
  saida.clear();
  const auto pasta = Pasta(r, false);
  if (!pasta) return;
  const auto conteudo = LerBytes(r, *pasta / "catalogo-sqlite");
  if (!conteudo) return;
  const std::string cabecalho = Cabecalho();
  if (conteudo->compare(0, cabecalho.size(), cabecalho) != 0) return;
  std::string_view corpo(*conteudo);
  corpo.remove_prefix(cabecalho.size());
  uint32_t n = 0;
  if (!LerU32(corpo, n) || n > kMaximoEntradas) return;
  std::vector<std::pair<Chave, std::string>> lidas;
  lidas.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    Chave chave;
    std::string bytes;
    if (!LerU64(corpo, chave.first) || !LerU64(corpo, chave.second) || !LerTexto(corpo, bytes) || bytes.size() < 8 ||
        bytes.size() > kMaximoPorEntrada)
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
  LerArquivo(r, lidas);
  for (auto& [chave, bytes] : lidas) r.entradas.try_emplace(chave, Entrada{std::move(bytes), nullptr, {}, false});
}

// The entry's text and description, checked against their sum and read on first use;
// null when it is damaged.
std::shared_ptr<const EsquemaSqlite> Ler(Entrada& e) {
  if (e.lida || e.invalida) return e.lida;
  std::string_view corpo(e.bytes);
  corpo.remove_suffix(8);
  std::string_view fim(e.bytes);
  fim.remove_prefix(corpo.size());
  uint64_t soma = 0;
  auto esquema = std::make_shared<EsquemaSqlite>();
  if (LerU64(fim, soma) && soma == Soma(corpo) && LerTexto(corpo, e.texto) && LerEsquema(corpo, *esquema) &&
      corpo.empty())
    e.lida = esquema;
  else
    e.invalida = true;
  return e.lida;
}

void Usar(Registro& r, const Chave& chave) {
  for (const Chave& c : r.usadas)
    if (c == chave) return;
  r.usadas.push_back(chave);
}

// A cache: written without forcing it to the disk (a file damaged by a crash is
// recognised and ignored), under a provisional name, then renamed.
bool Escrever(const fs::path& pasta, const std::string& conteudo) {
  const fs::path arquivo = pasta / "catalogo-sqlite";
  // Writes killed before their rename leave their provisional files behind.
  plataforma::RemoverProvisoriosAbandonados(pasta, "catalogo");
  const fs::path provisorio = plataforma::NomeProvisorio(arquivo, "catalogo");
  const int fd = ::open(provisorio.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool gravou = plataforma::GravarTudo(fd, conteudo);
  const bool ok = ::close(fd) == 0 && gravou && ::rename(provisorio.c_str(), arquivo.c_str()) == 0;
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
  // Only the very text the entry was made from: another text with the same fingerprint
  // is described afresh (and its entry replaces this one).
  if (!esquema || it->second.texto != chave.texto) return nullptr;
  Usar(r, it->first);
  return esquema;
}

void GuardarEsquema(const ImpressaoDigital& chave, std::shared_ptr<const EsquemaSqlite> esquema) {
  // Programs often end without closing their databases: what they learnt is written at
  // their exit all the same.
  static const bool naSaida = std::atexit([] { GravarCatalogoGuardado(); }) == 0;
  (void)naSaida;
  std::string bytes = ComSoma(chave.texto, *esquema);
  if (bytes.size() > kMaximoPorEntrada) return;
  Registro& r = Global();
  const std::lock_guard<std::mutex> guarda(r.trava);
  Carregar(r);
  const Chave c{chave.a, chave.b};
  Entrada& e = r.entradas[c];
  e.bytes = std::move(bytes);
  e.lida = std::move(esquema);
  e.texto = chave.texto;
  e.invalida = false;
  Usar(r, c);
  r.mudou = true;
}

void GravarCatalogoGuardado() noexcept {
  try {
    Registro& r = Global();
    const std::lock_guard<std::mutex> guarda(r.trava);
    if (!r.mudou) return;
    const auto pasta = Pasta(r, true);
    if (!pasta) return;
    // Another process may have written the file since it was loaded: its entries stay,
    // oldest first, then this process's, the newest last; beyond the bound the oldest go.
    std::vector<std::pair<Chave, std::string>> lidas;
    LerArquivo(r, lidas);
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
    if (Escrever(*pasta, conteudo)) r.mudou = false;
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
  r.avisado = false;
}

}  // namespace motor::interno
