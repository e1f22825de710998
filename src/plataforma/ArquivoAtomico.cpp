#include "plataforma/ArquivoAtomico.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "plataforma/Descritor.h"
#include "plataforma/MarcaProcesso.h"

namespace plataforma {

namespace {

// Removes the temporary file unless the rename has taken it.
class TemporarioPendente {
 public:
  explicit TemporarioPendente(std::filesystem::path p) : caminho_(std::move(p)) {}
  ~TemporarioPendente() {
    if (!caminho_.empty()) ::unlink(caminho_.c_str());
  }
  TemporarioPendente(const TemporarioPendente&) = delete;
  TemporarioPendente& operator=(const TemporarioPendente&) = delete;
  void Confirmar() { caminho_.clear(); }

 private:
  std::filesystem::path caminho_;
};

std::atomic<unsigned> contadorTemporarios{0};

// As many links as the system itself follows in one path (Linux's limit).
constexpr int kMaximoDeLigacoes = 40;

// The mark of a provisional name ("MACHINE-PID" or, as older versions wrote it, "PID")
// at the start of `texto`, and what follows it after a '-' or nothing; empty when the
// text does not start with one.
std::string_view MarcaNoInicio(std::string_view texto, std::string_view& resto) {
  const size_t primeiro = texto.find('-');
  const std::string_view antes = texto.substr(0, primeiro);
  size_t fim = primeiro;
  if (!SoDigitos(antes)) {
    if (primeiro == std::string_view::npos) return {};
    const size_t segundo = texto.find('-', primeiro + 1);
    if (!SoDigitos(texto.substr(primeiro + 1, segundo == std::string_view::npos ? std::string_view::npos
                                                                                 : segundo - primeiro - 1)))
      return {};
    fim = segundo;
  }
  resto = fim == std::string_view::npos ? std::string_view() : texto.substr(fim + 1);
  return texto.substr(0, fim);
}

// A writer killed between creating its temporary file and the rename leaves that file
// behind for good, and a settings file is saved on every start. The temporary names
// (".NAME.MACHINE-PID.COUNT.tmp") tell which run made each one: the next writer of the
// same file removes those whose run is over. The file of a live process, this one
// included, may be about to be renamed and is never touched.
void RemoverTemporariosAbandonados(const std::filesystem::path& pasta, const std::string& nome) {
  const std::string prefixo = "." + nome + ".";
  constexpr std::string_view sufixo = ".tmp";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string entrada = it->path().filename().string();
    if (entrada.size() <= prefixo.size() + sufixo.size() || !entrada.starts_with(prefixo) ||
        !entrada.ends_with(sufixo))
      continue;
    const std::string_view meio = std::string_view(entrada).substr(
        prefixo.size(), entrada.size() - prefixo.size() - sufixo.size());
    const size_t ponto = meio.find('.');
    if (ponto == std::string_view::npos || !SoDigitos(meio.substr(ponto + 1))) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!DeixadoPorExecucaoEncerrada(meio.substr(0, ponto), st)) continue;
    ::unlink(it->path().c_str());
  }
}

}  // namespace

std::filesystem::path NomeProvisorio(const std::filesystem::path& destino, std::string_view tarefa) {
  const std::filesystem::path pasta = destino.has_parent_path() ? destino.parent_path() : std::filesystem::path(".");
  const std::string base = "." + destino.filename().string() + "." + std::string(tarefa) + "-" + MarcaDoProcesso();
  std::error_code ec;
  for (int n = 0;; ++n) {
    std::filesystem::path nome = pasta / (n == 0 ? base : base + "-" + std::to_string(n));
    if (!std::filesystem::exists(std::filesystem::symlink_status(nome, ec))) return nome;
  }
}

void RemoverProvisoriosAbandonados(const std::filesystem::path& pasta, std::string_view tarefa) {
  const std::string marca = "." + std::string(tarefa) + "-";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string entrada = it->path().filename().string();
    const size_t posicao = entrada.rfind(marca);
    if (entrada.empty() || entrada.front() != '.' || posicao == std::string::npos || posicao == 0) continue;
    std::string_view resto = std::string_view(entrada).substr(posicao + marca.size());
    for (std::string_view sufixo : {"-journal", "-wal", "-shm"})
      if (resto.ends_with(sufixo)) {
        resto.remove_suffix(sufixo.size());
        break;
      }
    std::string_view depois;
    const std::string_view dono = MarcaNoInicio(resto, depois);
    if (dono.empty() || (!depois.empty() && !SoDigitos(depois))) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (!DeixadoPorExecucaoEncerrada(dono, st)) continue;
    ::unlink(it->path().c_str());
  }
}

bool LerArquivoInteiro(const std::filesystem::path& caminho, std::string& conteudo) {
  // O_NONBLOCK so that a FIFO left under the name cannot hang the reader.
  Descritor fd(::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.Valido()) return false;
  struct stat st {};
  if (::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  conteudo.clear();
  conteudo.reserve(static_cast<size_t>(st.st_size));
  char bloco[65536];
  for (;;) {
    const ssize_t n = ::read(fd.fd(), bloco, sizeof bloco);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    conteudo.append(bloco, static_cast<size_t>(n));
  }
}

bool ArquivoSomenteLeitura(const std::filesystem::path& caminho) {
  struct stat st {};
  if (::stat(caminho.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(caminho.c_str(), W_OK) != 0;
}

Destino ResolverDestino(const std::filesystem::path& destino, std::filesystem::path& alvo,
                        std::filesystem::path& pasta, Ligacoes ligacoes) {
  const auto falha = [&](Destino motivo) {
    alvo.clear();
    pasta = ".";
    return motivo;
  };
  // The links are followed one at a time, rather than the whole path resolved at once,
  // so that the owner of every link on the way is seen.
  alvo = destino;
  for (int passos = 0;; ++passos) {
    struct stat st {};
    // A name that cannot be looked at (missing, or a folder without access) is where the
    // file goes; creating or replacing it tells the rest.
    if (::lstat(alvo.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (ligacoes == Ligacoes::DoUsuario && st.st_uid != ::geteuid() && st.st_uid != 0)
      return falha(Destino::LigacaoDeOutroUsuario);
    if (passos == kMaximoDeLigacoes) return falha(Destino::LigacaoInvalida);
    std::error_code ec;
    const std::filesystem::path ligado = std::filesystem::read_symlink(alvo, ec);
    if (ec || ligado.empty()) return falha(Destino::LigacaoInvalida);
    alvo = ligado.is_absolute() ? ligado : alvo.parent_path() / ligado;
  }
  pasta = alvo.parent_path();
  if (pasta.empty()) pasta = ".";
  return Destino::Resolvido;
}

bool SubstituirArquivo(const std::filesystem::path& destino, std::string_view conteudo,
                       Ligacoes ligacoes) {
  std::filesystem::path alvo, pasta;
  if (ResolverDestino(destino, alvo, pasta, ligacoes) != Destino::Resolvido) return false;

  // Not following a link here: one that appeared since the resolution is refused as
  // not being a regular file.
  struct stat original {};
  const bool existe = ::lstat(alvo.c_str(), &original) == 0;
  if (existe) {
    if (!S_ISREG(original.st_mode) || ArquivoSomenteLeitura(alvo)) return false;
  } else if (errno != ENOENT) {
    return false;
  }

  RemoverTemporariosAbandonados(pasta, alvo.filename().string());

  const std::string base = "." + alvo.filename().string() + "." + MarcaDoProcesso() + ".";
  std::filesystem::path temporario;
  Descritor fd;
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    temporario = pasta / (base + std::to_string(++contadorTemporarios) + ".tmp");
    fd.Assumir(::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.Valido() || errno != EEXIST) break;
  }
  if (!fd.Valido()) return false;
  TemporarioPendente pendente(temporario);

  if (!GravarTudo(fd.fd(), conteudo)) return false;
  if (existe) {
    if (::fchmod(fd.fd(), original.st_mode & 07777) != 0) return false;
    // Only root may give a file away; anyone else keeps the new file as their own.
    [[maybe_unused]] const int dono = ::fchown(fd.fd(), original.st_uid, original.st_gid);
  }
  if (::fsync(fd.fd()) != 0 || !fd.Fechar()) return false;
  if (::rename(temporario.c_str(), alvo.c_str()) != 0) return false;
  pendente.Confirmar();

  // The rename itself reaches the disk with the folder's entry.
  SincronizarPasta(pasta);
  return true;
}

bool SincronizarPasta(const std::filesystem::path& pasta) {
  const Descritor dir(::open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.Valido() && ::fsync(dir.fd()) == 0;
}

bool CriarPastas(const std::filesystem::path& pasta, mode_t modo, bool forcar) {
  std::vector<std::filesystem::path> faltam;
  for (std::filesystem::path p = pasta; !p.empty() && p != p.root_path() && p != p.parent_path(); p = p.parent_path()) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) == 0) break;
    faltam.push_back(p);
  }
  for (auto it = faltam.rbegin(); it != faltam.rend(); ++it) {
    if (::mkdir(it->c_str(), modo) != 0 && errno != EEXIST) return false;
    // The new folder exists for good only once its parent's entry is on the disk.
    if (forcar) SincronizarPasta(it->parent_path());
  }
  struct stat st {};
  return ::stat(pasta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace plataforma
