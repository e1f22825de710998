// Printers named "arquivo:PATH". A regular file (or a name not yet taken) receives the
// whole job in one atomic replacement when the job is concluded, so an abandoned or
// failed job never leaves a file behind; anything else that exists under the name (a
// character device such as /dev/usb/lp0, a FIFO) gets every write straight away. A name
// that is a symbolic link is followed only when the link is the printing user's own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "plataforma/ArquivoAtomico.h"
#include "plataforma/Descritor.h"
#include "plataforma/SpoolerDestinos.h"
#include "plataforma/TextoSistema.h"

namespace plataforma {
namespace {

namespace fs = std::filesystem;

class TrabalhoArquivo final : public TrabalhoGuardado {
 public:
  explicit TrabalhoArquivo(fs::path destino) : destino_(std::move(destino)) {}

 private:
  bool Entregar(const std::string& dados) override {
    // Resolved again: the name may have become someone else's link since the open.
    return SubstituirArquivo(destino_, dados, Ligacoes::DoUsuario);
  }

  fs::path destino_;
};

class TrabalhoDispositivo final : public TrabalhoImpressao {
 public:
  explicit TrabalhoDispositivo(Descritor fd) : fd_(std::move(fd)) {}

  bool Escrever(std::string_view bytes) override {
    if (!fd_.Valido()) return false;
    if (!GravarTudo(fd_.fd(), bytes)) {
      falhou_ = true;
      return false;
    }
    return true;
  }

  bool Concluir() override {
    if (!fd_.Valido()) return false;
    return fd_.Fechar() && !falhou_;
  }

 private:
  Descritor fd_;
  bool falhou_ = false;
};

std::string Erro(const std::string& oque, const fs::path& caminho, int numero) {
  return oque + " \"" + caminho.string() + "\": " + TextoDoErroSistema(numero) + ".";
}

// `alvo` is the device itself, its links already followed and checked: a link that
// appears under the name since then is not followed (O_NOFOLLOW) and fails the open.
AberturaImpressao AbrirDispositivo(const fs::path& caminho, const fs::path& alvo) {
  // Not blocking on the open itself: a FIFO without a reader fails at once instead of
  // hanging the job. Writes then wait for the device as usual.
  Descritor fd(::open(alvo.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  if (!fd.Valido()) return Falha(Erro("Não foi possível abrir o dispositivo", caminho, errno));
  const int flags = ::fcntl(fd.fd(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.fd(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int numero = errno;  // before the descriptor's close can change it
    return Falha(Erro("Não foi possível abrir o dispositivo", caminho, numero));
  }
  return {std::make_unique<TrabalhoDispositivo>(std::move(fd)), {}};
}

// A folder in which users other than its owner may create and rename files.
bool PastaAbertaAOutros(const fs::path& pasta) {
  struct stat st {};
  return ::stat(pasta.c_str(), &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A link among the folders of the path that another user planted in a shared sticky
// folder (/tmp): as the kernel's protected links, only links of the printing user, of
// the folder's owner or of root are followed there. The message, or "" when none.
std::string LigacaoDeOutroNaPasta(const fs::path& caminho) {
  fs::path prefixo;
  const fs::path pasta = caminho.parent_path();
  for (const fs::path& parte : pasta) {
    prefixo /= parte;
    struct stat ligacao {};
    if (::lstat(prefixo.c_str(), &ligacao) != 0 || !S_ISLNK(ligacao.st_mode)) continue;
    const fs::path acima = prefixo.has_parent_path() ? prefixo.parent_path() : fs::path(".");
    struct stat dono {};
    if (::stat(acima.c_str(), &dono) != 0) continue;
    const bool compartilhada = (dono.st_mode & S_ISVTX) && (dono.st_mode & (S_IWGRP | S_IWOTH));
    if (compartilhada && ligacao.st_uid != ::geteuid() && ligacao.st_uid != dono.st_uid && ligacao.st_uid != 0)
      return "Não é possível imprimir em \"" + caminho.string() + "\": a pasta \"" + prefixo.string() +
             "\" é uma ligação simbólica de outro usuário numa pasta compartilhada, que não é seguida.";
  }
  return {};
}

// Devices keep their own names under /dev, where only the system makes them.
bool EhDoSistema(const fs::path& alvo) { return alvo.string().rfind("/dev/", 0) == 0; }

}  // namespace

DestinoArquivo ExaminarDestinoArquivo(const fs::path& caminho) {
  const auto recusado = [](std::string motivo) { return DestinoArquivo{DestinoArquivo::Recusado, {}, std::move(motivo)}; };
  if (std::string motivo = LigacaoDeOutroNaPasta(caminho); !motivo.empty()) return recusado(std::move(motivo));
  // A link planted by another user in a shared folder would send the job over a file of
  // the printing user: only the user's own links are followed.
  fs::path alvo, pasta;
  switch (ResolverDestino(caminho, alvo, pasta, Ligacoes::DoUsuario)) {
    case Destino::Resolvido:
      break;
    case Destino::LigacaoDeOutroUsuario:
      return recusado("Não é possível imprimir em \"" + caminho.string() +
                      "\": é uma ligação simbólica de outro usuário, que não é seguida.");
    case Destino::LigacaoInvalida:
      return recusado("Não é possível imprimir em \"" + caminho.string() +
                      "\": a ligação simbólica não pôde ser seguida.");
  }

  struct stat st {};
  if (::stat(alvo.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return recusado(Erro("Não é possível imprimir em", caminho, EISDIR));
    // Another user's FIFO, socket or file where others may create names would hand the
    // receipt (customer data) to that user, or let it swap the file under the job.
    if (st.st_uid != ::geteuid() && !EhDoSistema(alvo) && PastaAbertaAOutros(pasta))
      return recusado("Não é possível imprimir em \"" + caminho.string() +
                      "\": pertence a outro usuário, numa pasta em que outros podem gravar.");
    if (!S_ISREG(st.st_mode)) return {DestinoArquivo::Dispositivo, alvo, {}};
    if (ArquivoSomenteLeitura(alvo)) return recusado(Erro("Não é possível substituir", caminho, EACCES));
  } else if (errno != ENOENT) {
    return recusado(Erro("Não é possível imprimir em", caminho, errno));
  }

  // The file is only written at the end of the job; the folder that will receive it is
  // checked now so that a printer that cannot exist fails the open, as a missing queue does.
  struct stat sp {};
  if (::stat(pasta.c_str(), &sp) != 0) return recusado(Erro("Pasta inacessível", pasta, errno));
  if (!S_ISDIR(sp.st_mode)) return recusado(Erro("Pasta inacessível", pasta, ENOTDIR));
  if (::access(pasta.c_str(), W_OK | X_OK) != 0) return recusado(Erro("Pasta sem permissão de escrita", pasta, errno));
  return {DestinoArquivo::Arquivo, alvo, {}};
}

EstadoImpressora ConsultarImpressoraArquivo(std::string_view texto, std::string_view tipo) {
  EstadoImpressora e;
  e.respondeu = true;
  if (texto.empty()) {
    e.motivo = "a impressora não diz o caminho do arquivo";
    return e;
  }
  const DestinoArquivo destino = ExaminarDestinoArquivo(fs::path{std::string(texto)});
  e.existe = e.aceitaTrabalhos = destino.tipo != DestinoArquivo::Recusado;
  e.situacao = destino.tipo == DestinoArquivo::Dispositivo ? "dispositivo" : std::string(tipo);
  e.motivo = destino.motivo;
  return e;
}

AberturaImpressao AbrirImpressaoArquivo(std::string_view texto) {
  if (texto.empty()) return Falha("Impressora \"arquivo:\" sem caminho.");
  const fs::path caminho{std::string(texto)};
  DestinoArquivo destino = ExaminarDestinoArquivo(caminho);
  switch (destino.tipo) {
    case DestinoArquivo::Recusado:
      return Falha(std::move(destino.motivo));
    case DestinoArquivo::Dispositivo:
      return AbrirDispositivo(caminho, destino.alvo);
    case DestinoArquivo::Arquivo:
      break;
  }
  return {std::make_unique<TrabalhoArquivo>(caminho), {}};
}

}  // namespace plataforma
