/*
 * Runs LeitorMdb in a forked child and rebuilds its answers in the parent from a stream of typed
 * messages on a pipe. The child sends an opening message with the version and table names. For
 * each table it then sends a description, one message per row and an end-of-rows count, and it
 * closes with a final end and an exit code that tells how it ended. The parent polls the data pipe
 * and the child's stderr together, so warnings are counted while data flows and a silence longer
 * than esperaSegundos is caught. Malformed messages, timeouts and early ends go through
 * Danificado, which reaps the child and words the failure from its exit status.
 */
#include "app/importar_mdb/LeitorIsolado.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>

#include "app/importar_mdb/CanalLeitor.h"
#include "app/importar_mdb/FalhaImportacao.h"

#if defined(__SANITIZE_ADDRESS__)
// Defined under any of the sanitizers; LimitarMemoria then leaves the address-space limit off.
#define ZARVO_SANITIZADO 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define ZARVO_SANITIZADO 1
#endif
#endif

namespace importar_mdb {
namespace {

using canal::Tipo;

// Read size for both pipes, and the size of the stack buffers in Esperar and Concluir.
constexpr size_t kBloco = 64 * 1024;

// --- the child's side ---

[[noreturn]] void Sair(int codigo) { ::_exit(codigo); }

void Enviar(int fd, Tipo tipo, const canal::Escrita& escrita) {
  // Exit code 4 is not one Danificado interprets, so a parent still waiting reports only that the
  // reader stopped midway.
  if (!plataforma::GravarTudo(fd, escrita.Mensagem(tipo))) Sair(4);  // the import is gone
}

// The child's memory limit, for its signal handler.
unsigned long long limiteDoFilho = 0;

// The peak of the process's address space in bytes, read with async-signal-safe calls
// only; 0 when unknown.
unsigned long long PicoDeMemoria() {
  // Only open, read and close are used, since this runs inside a signal handler; a status longer
  // than the buffer is cut, and a VmPeak past the cut gives 0.
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char texto[4096];
  const ssize_t n = ::read(fd, texto, sizeof texto - 1);
  ::close(fd);
  if (n <= 0) return 0;
  texto[n] = '\0';
  const char* p = std::strstr(texto, "VmPeak:");
  if (!p) return 0;
  unsigned long long kb = 0;
  // Skips the blanks after the key, then reads the decimal kilobytes: "VmPeak:   2048 kB" gives
  // 2048 * 1024 = 2097152 bytes.
  for (p += 7; *p == ' ' || *p == '\t'; ++p) {
  }
  for (; *p >= '0' && *p <= '9'; ++p) kb = kb * 10 + static_cast<unsigned>(*p - '0');
  return kb * 1024;
}

// The library gives up by aborting (or by touching memory it did not get) when an
// allocation fails: a child that dies so near its limit ran out of memory, and says so
// with its exit code rather than by the signal.
void AoMorrer(int sinal) {
  // Half the limit is the threshold: with the default 2 GiB, a peak of 1 GiB or more counts as
  // running out of memory and exits with 3.
  if (limiteDoFilho > 0 && PicoDeMemoria() >= limiteDoFilho / 2) ::_exit(3);
  ::raise(sinal);  // the handler was reset: the child ends by the signal
}

void LimitarMemoria(unsigned long long bytes) {
#ifndef ZARVO_SANITIZADO
  // Soft and hard limit are the same, so the child cannot raise its own limit.
  const rlimit limite{bytes, bytes};
  ::setrlimit(RLIMIT_AS, &limite);
  limiteDoFilho = bytes;
  struct sigaction acao {};
  acao.sa_handler = AoMorrer;
  acao.sa_flags = SA_RESETHAND;
  for (const int sinal : {SIGABRT, SIGSEGV, SIGBUS}) ::sigaction(sinal, &acao, nullptr);
#else
  (void)bytes;
#endif
  // No core file from the child, however it ends.
  const rlimit semCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &semCore);
}

// Reads the whole file as the import asks for it, table after table, and ends.
[[noreturn]] void Ler(int fd, const std::string& caminho) {
  // The order of messages here is what the parent's methods expect: Abertura, then Tabela, the
  // Linha messages and FimLinhas for each table, then Fim.
  try {
    LeitorMdb leitor(caminho);
    canal::Escrita abertura;
    abertura.Texto(leitor.Versao());
    abertura.Numero(leitor.Tabelas().size());
    for (const std::string& t : leitor.Tabelas()) abertura.Texto(t);
    Enviar(fd, Tipo::Abertura, abertura);
    for (const std::string& nome : leitor.Tabelas()) {
      canal::Escrita descricao;
      descricao.Tabela(leitor.Descrever(nome));
      Enviar(fd, Tipo::Tabela, descricao);
      const unsigned long lidas = leitor.LerLinhas(nome, [&](const std::vector<plataforma::Variant>& valores) {
        canal::Escrita linha;
        // The value count goes first, so the parent can check it before reading the values.
        linha.Numero(valores.size());
        for (const plataforma::Variant& v : valores) linha.Valor(v);
        Enviar(fd, Tipo::Linha, linha);
      });
      canal::Escrita fim;
      fim.Numero(lidas);
      Enviar(fd, Tipo::FimLinhas, fim);
    }
    Enviar(fd, Tipo::Fim, canal::Escrita{});
    Sair(0);
  } catch (const FalhaImportacao& e) {
    // A failure of the reader's own crosses the pipe as text and is rethrown by Receber in the
    // parent; exit code 1 follows it.
    canal::Escrita falha;
    falha.Texto(e.what());
    Enviar(fd, Tipo::Falha, falha);
    Sair(1);
  } catch (const std::bad_alloc&) {
    // An allocation failure that surfaces as an exception also exits with 3, the code the parent
    // reads as running out of memory.
    Sair(3);
  } catch (...) {
    Sair(2);
  }
}

}  // namespace

LeitorIsolado::LeitorIsolado(const std::string& caminho, const LimitesLeitor& limites)
    : caminho_(caminho), limites_(limites) {
  // Two pipes: one for messages, one for the child's stderr, whose lines become the warnings
  // counted by avisos_.
  int dados[2], erros[2];
  if (::pipe2(dados, O_CLOEXEC) != 0) throw FalhaImportacao("não foi possível iniciar a leitura do arquivo do Access");
  if (::pipe2(erros, O_CLOEXEC) != 0) {
    ::close(dados[0]);
    ::close(dados[1]);
    throw FalhaImportacao("não foi possível iniciar a leitura do arquivo do Access");
  }
  dados_.Assumir(dados[0]);
  erros_.Assumir(erros[0]);
  filho_ = ::fork();
  // In the child, stdin and stdout go to /dev/null and stderr to the warnings pipe, the limits are
  // set, and Ler never returns, so the code below runs only in the parent.
  if (filho_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the import
    ::close(dados[0]);
    ::close(erros[0]);
    ::dup2(erros[1], STDERR_FILENO);
    ::close(erros[1]);
    const int nulo = ::open("/dev/null", O_RDWR);
    if (nulo >= 0) {
      ::dup2(nulo, STDIN_FILENO);
      ::dup2(nulo, STDOUT_FILENO);
    }
    LimitarMemoria(limites_.memoriaBytes);
    Ler(dados[1], caminho);
  }
  ::close(dados[1]);
  ::close(erros[1]);
  // The write ends are closed before this check, so a failed fork leaves none open, and once the
  // child closes its copy the parent sees the end of the data.
  if (filho_ < 0) throw FalhaImportacao("não foi possível iniciar a leitura do arquivo do Access");

  std::string mensagem;
  // Receber blocks, within the wait limit, for the child's opening message; a message of any other
  // type means the reader broke.
  if (Receber(mensagem) != static_cast<char>(Tipo::Abertura)) Danificado();
  canal::Leitura leitura(mensagem);
  versao_ = leitura.Texto();
  const uint64_t n = leitura.Numero();
  // A count larger than the message's size in bytes is rejected, so a corrupt count cannot drive
  // the loop far.
  if (n > mensagem.size()) Danificado();
  for (uint64_t i = 0; i < n; ++i) tabelas_.push_back(leitura.Texto());
}

LeitorIsolado::~LeitorIsolado() { Encerrar(); }

void LeitorIsolado::Encerrar() noexcept {
  // A child already reaped by Danificado or Concluir has filho_ at -1, and nothing is killed.
  if (filho_ <= 0) return;
  ::kill(filho_, SIGKILL);
  while (::waitpid(filho_, nullptr, 0) < 0 && errno == EINTR) {
  }
  filho_ = -1;
}

void LeitorIsolado::Esperar(size_t n) {
  using Relogio = std::chrono::steady_clock;
  auto ultimoDado = Relogio::now();
  const auto limite = std::chrono::duration<double>(limites_.esperaSegundos);
  char bloco[kBloco];
  // With 10000 bytes buffered and 6000 consumed, the first 6000 are erased and inicio_ returns to
  // 0; below half, the bytes stay, so the buffer is not moved on every message.
  if (inicio_ > 0 && inicio_ * 2 >= buffer_.size()) {
    buffer_.erase(0, inicio_);  // what was read goes once it is half the buffer
    inicio_ = 0;
  }
  while (buffer_.size() - inicio_ < n) {
    // The wait limit restarts with each call and with each block of data, so a reader that keeps
    // sending slowly is never timed out.
    const double resta = std::chrono::duration<double>(limite - (Relogio::now() - ultimoDado)).count();
    if (resta <= 0) Danificado();
    pollfd fds[2] = {{dados_.fd(), POLLIN, 0}, {erros_.fd(), POLLIN, 0}};
    // Once stderr has reached its end it is closed and no longer polled.
    const nfds_t quantos = erros_.Valido() ? 2 : 1;
    // Rounded up to whole milliseconds, so 0.0004 s left still waits 1 ms instead of polling with
    // 0.
    const int r = ::poll(fds, quantos, static_cast<int>(std::ceil(resta * 1000)));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) Danificado();
    // Warnings are drained whenever they are ready, so a child held up writing to stderr can go on
    // sending data.
    if (quantos == 2 && (fds[1].revents & (POLLIN | POLLHUP))) {
      const ssize_t lidos = ::read(erros_.fd(), bloco, sizeof bloco);
      if (lidos > 0) {
        avisos_.Receber(std::string_view(bloco, static_cast<size_t>(lidos)));
      } else if (lidos == 0) {
        erros_.Fechar();
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t lidos = ::read(dados_.fd(), bloco, sizeof bloco);
      if (lidos < 0 && errno == EINTR) continue;
      if (lidos <= 0) {  // the reader ended before it said everything
        fimDosDados_ = true;
        Danificado();
      }
      buffer_.append(bloco, static_cast<size_t>(lidos));
      ultimoDado = Relogio::now();
    }
  }
}

char LeitorIsolado::Receber(std::string& dados) {
  Esperar(canal::kCabecalho);
  uint32_t tamanho = 0;
  // A header is canal::kCabecalho bytes: the type byte, then four length bytes, least significant
  // first; bytes 10 01 00 00 give 0x0110 = 272.
  for (int i = 3; i >= 0; --i)
    tamanho = (tamanho << 8) | static_cast<uint8_t>(buffer_[inicio_ + 1 + static_cast<size_t>(i)]);
  // The length is checked before waiting for the body, so a corrupt header cannot make the parent
  // buffer an unbounded amount.
  if (tamanho > canal::kMaiorMensagem) Danificado();
  Esperar(canal::kCabecalho + tamanho);
  const char tipo = buffer_[inicio_];
  dados.assign(buffer_, inicio_ + canal::kCabecalho, tamanho);
  inicio_ += canal::kCabecalho + tamanho;
  // A Falha message becomes the reader's own FalhaImportacao here, whatever type the caller
  // expected.
  if (tipo == static_cast<char>(Tipo::Falha)) {
    canal::Leitura leitura(dados);
    throw FalhaImportacao(leitura.Texto());
  }
  return tipo;
}

void LeitorIsolado::Danificado() {
  // How the reader ended says what went wrong; it is stopped if it has not.
  std::string motivo = "a leitura não avançou por " +
                       std::to_string(static_cast<long>(std::lround(limites_.esperaSegundos))) + " segundos";
  int estado = 0;
  pid_t fim = 0;
  if (filho_ > 0) {
    // WNOHANG gives 0 for a child still running; a child already gone is reaped here and its
    // status read.
    fim = ::waitpid(filho_, &estado, WNOHANG);
    // A child that closed its end of the pipe is on its way out (its files close before
    // it can be waited for): a moment more tells how it ended.
    for (int i = 0; fim == 0 && fimDosDados_ && i < 200; ++i) {
      ::usleep(10000);
      // At most 200 tries of 10 ms, about two seconds, and only when the data pipe reached its
      // end.
      fim = ::waitpid(filho_, &estado, WNOHANG);
    }
    // Still running after that: it is killed and reaped, and the timeout message stands.
    if (fim == 0) {
      ::kill(filho_, SIGKILL);
      ::waitpid(filho_, &estado, 0);
    } else if (fim == filho_) {
      if (WIFSIGNALED(estado)) {
        motivo = "o leitor do Access parou com o sinal " + std::to_string(WTERMSIG(estado));
      } else if (WIFEXITED(estado) && WEXITSTATUS(estado) == 3) {
        // In MB: the default 2 GiB reads as 2048 MB.
        motivo = "a leitura precisou de mais memória que o limite de " +
                 std::to_string(limites_.memoriaBytes >> 20) + " MB";
      } else {
        motivo = "o leitor do Access parou no meio da leitura";
      }
    }
    filho_ = -1;
  }
  throw FalhaImportacao("o arquivo '" + caminho_ + "' está danificado (" + motivo + ")");
}

TabelaMdb LeitorIsolado::Descrever(const std::string& tabela) {
  std::string dados;
  // Any other message here, such as a row left unread from the table before, counts as damage.
  if (Receber(dados) != static_cast<char>(Tipo::Tabela)) Danificado();
  canal::Leitura leitura(dados);
  TabelaMdb t = leitura.Tabela();
  (void)tabela;  // the reader goes in the same order as Tabelas()
  return t;
}

unsigned long LeitorIsolado::LerLinhas(const std::string&,
                                       const std::function<void(const std::vector<plataforma::Variant>&)>& linha) {
  std::string dados;
  std::vector<plataforma::Variant> valores;
  for (;;) {
    const char tipo = Receber(dados);
    canal::Leitura leitura(dados);
    // FimLinhas carries the count that the child's LeitorMdb returned, which becomes this call's
    // result.
    if (tipo == static_cast<char>(Tipo::FimLinhas)) return static_cast<unsigned long>(leitura.Numero());
    if (tipo != static_cast<char>(Tipo::Linha)) Danificado();
    const uint64_t n = leitura.Numero();
    // The same bound as in the opening message: a count larger than the message's size is
    // rejected.
    if (n > dados.size()) Danificado();
    valores.clear();
    for (uint64_t i = 0; i < n; ++i) valores.push_back(leitura.Valor());
    linha(valores);
  }
}

void LeitorIsolado::Concluir() {
  std::string dados;
  if (Receber(dados) != static_cast<char>(Tipo::Fim)) Danificado();
  int estado = 0;
  // A blocking wait: the child has sent Fim and only has to exit.
  while (::waitpid(filho_, &estado, 0) < 0 && errno == EINTR) {
  }
  filho_ = -1;
  // Whatever the reader still had to say of its warnings.
  while (erros_.Valido()) {
    char bloco[kBloco];
    const ssize_t lidos = ::read(erros_.fd(), bloco, sizeof bloco);
    if (lidos <= 0) break;
    avisos_.Receber(std::string_view(bloco, static_cast<size_t>(lidos)));
  }
  avisos_.Concluir();
  // Even after a complete Fim, an exit by a signal or with a nonzero code fails the import.
  if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
    throw FalhaImportacao("o arquivo '" + caminho_ + "' está danificado (o leitor do Access não terminou bem)");
}

}  // namespace importar_mdb
