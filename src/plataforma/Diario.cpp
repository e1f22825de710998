/*
 * Records one line for each run of a job. Through the run, the job's fields, a failure message and
 * the time spent waiting for other stations gather in one shared state, along with the start time.
 * RegistrarFimDoTrabalho turns them, once, into a RegistroDiario. It tries the journal's socket,
 * then syslog's, then a size-bounded file in the user's state folder, and finally stderr. The file
 * holds ten tab-separated fields per line, which LerArquivoDoDiario reads back.
 */
#include "plataforma/Diario.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "plataforma/ArquivoAtomico.h"
#include "plataforma/Descritor.h"
#include "plataforma/PastasUsuario.h"
#include "plataforma/Permanente.h"

namespace plataforma {
namespace {

using Relogio = std::chrono::steady_clock;

// The run's own figures, from the start of the process.
struct Estado {
  // Guards mensagem, espera and the copy of the job's fields taken at the end, since several
  // threads may annotate.
  std::mutex trava;
  Trabalho trabalho;
  std::string mensagem;
  std::chrono::milliseconds espera{0};
  // A steady clock, so changes to the wall clock during the run do not alter the reported
  // duration.
  Relogio::time_point inicio = Relogio::now();
  // Set by the first RegistrarFimDoTrabalho; every later call returns without recording.
  std::atomic<bool> registrado{false};
};

Estado& Global() { return Permanente<Estado>(); }
// Taken at the start of the program, so that the duration counts from there.
[[maybe_unused]] const bool iniciado = (Global(), true);

// The file keeps a bounded tail of records: past this size, the older half goes.
constexpr off_t kTamanhoMaximoArquivo = 256 * 1024;
// Messages are cut to this many characters before being kept.
constexpr size_t kMaiorMensagem = 1000;

// Tabs and line breaks become spaces, so a field can never split a file line or the syslog line.
std::string SemQuebras(std::string_view texto, size_t maximo = std::string::npos) {
  std::string r;
  for (const char c : texto.substr(0, std::min(maximo, texto.size()))) r += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
  return r;
}

std::string Resultado(int status) {
  switch (status) {
    case 0: return "concluído";
    case 1: return "terminou sem imprimir (1)";
    case 2: return "linha de comando rejeitada (2)";
    case 3: return "falha na base de dados ou na inicialização (3)";
    default: return "terminou com " + std::to_string(status);
  }
}

// The human line of the record: what the journal's MESSAGE and syslog's text say.
std::string Resumo(const RegistroDiario& r) {
  // With comando X, documento 12, base loja, impressora p1 (bobina), status 0 and 350 ms, this
  // gives "X 12 de loja em p1 (bobina): concluído em 350 ms".
  std::string s = r.comando;
  if (!r.documento.empty()) s += " " + r.documento;
  if (!r.base.empty()) s += " de " + r.base;
  if (!r.impressora.empty()) s += " em " + r.impressora + (r.tipoImpressora.empty() ? "" : " (" + r.tipoImpressora + ")");
  s += ": " + Resultado(r.status) + " em " + std::to_string(r.duracaoMs) + " ms";
  if (r.esperaMs > 0) s += ", " + std::to_string(r.esperaMs) + " ms esperando outra estação";
  if (r.status != 0 && !r.mensagem.empty()) s += ": " + r.mensagem;
  return s;
}

// Sends one datagram to the Unix socket at `caminho`; false when nobody takes it.
bool EnviarDatagrama(const std::string& caminho, const std::string& dados) {
  sockaddr_un endereco{};
  endereco.sun_family = AF_UNIX;
  // The path must leave room for its terminating zero in sun_path; a longer one is not sent.
  if (caminho.size() >= sizeof endereco.sun_path) return false;
  // The zero-initialized address supplies the terminator after the copied bytes.
  caminho.copy(endereco.sun_path, caminho.size());
  const Descritor s(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!s.Valido()) return false;
  // A datagram sent only in part counts as not taken, so the next destination is tried.
  return ::sendto(s.fd(), dados.data(), dados.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&endereco),
                  sizeof endereco) == static_cast<ssize_t>(dados.size());
}

std::string Socket(const char* variavel, const char* padrao) {
  const char* v = std::getenv(variavel);
  // An empty variable counts as unset.
  return v && *v ? v : padrao;
}

// journald's native protocol: one datagram of FIELD=value lines (a value with a line
// break goes as its length in 64 bits and its bytes).
void Campo(std::string& d, const char* nome, std::string_view valor) {
  // For a value with a line break, "a\nb" goes as the name, a line break, the length 3 in eight
  // bytes (lowest first), the three bytes and a final line break.
  if (valor.find('\n') == std::string_view::npos) {
    d += nome;
    d += '=';
    d += valor;
    d += '\n';
    return;
  }
  d += nome;
  d += '\n';
  uint64_t n = valor.size();
  for (int i = 0; i < 8; ++i) d += static_cast<char>((n >> (8 * i)) & 0xFF);
  d += valor;
  d += '\n';
}

bool ParaOJournal(const RegistroDiario& r) {
  std::string d;
  Campo(d, "MESSAGE", Resumo(r));
  // A success goes at informational level (6), a failure at error level (3).
  Campo(d, "PRIORITY", r.status == 0 ? "6" : "3");
  Campo(d, "SYSLOG_IDENTIFIER", r.comando);
  Campo(d, "ZARVO_TRABALHO", "1");
  Campo(d, "ZARVO_COMANDO", r.comando);
  if (!r.base.empty()) Campo(d, "ZARVO_BASE", r.base);
  if (!r.documento.empty()) Campo(d, "ZARVO_DOCUMENTO", r.documento);
  if (!r.impressora.empty()) Campo(d, "ZARVO_IMPRESSORA", r.impressora);
  if (!r.tipoImpressora.empty()) Campo(d, "ZARVO_TIPO_IMPRESSORA", r.tipoImpressora);
  Campo(d, "ZARVO_STATUS", std::to_string(r.status));
  if (!r.mensagem.empty()) Campo(d, "ZARVO_MENSAGEM", r.mensagem);
  Campo(d, "ZARVO_DURACAO_MS", std::to_string(r.duracaoMs));
  Campo(d, "ZARVO_ESPERA_MS", std::to_string(r.esperaMs));
  return EnviarDatagrama(Socket("ZARVO_SOCKET_JOURNAL", "/run/systemd/journal/socket"), d);
}

// The classic syslog line (facility user): the fields as name=value after the summary.
bool ParaOSyslog(const RegistroDiario& r) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  char quando[32];
  std::strftime(quando, sizeof quando, "%b %e %H:%M:%S", &local);
  // The priority is the user facility (8) plus the level: <14> for success, <11> for failure.
  std::string d = "<" + std::to_string(8 + (r.status == 0 ? 6 : 3)) + ">" + quando + " " + r.comando + "[" +
                  std::to_string(::getpid()) + "]: " + Resumo(r) + " [status=" + std::to_string(r.status) +
                  " base=" + r.base + " documento=" + r.documento + " impressora=" + r.impressora + "]";
  return EnviarDatagrama(Socket("ZARVO_SOCKET_SYSLOG", "/dev/log"), d);
}

// Appends the line under the file's lock (so that the processes of many stations' jobs
// never mix their lines), first dropping the older half when the file is full.
bool ParaOArquivo(const RegistroDiario& r) {
  const auto arquivo = ArquivoDoDiario();
  // The missing folders are the user's alone.
  if (!arquivo || !CriarPastas(arquivo->parent_path(), 0700, /*forcar=*/false)) return false;
  // O_NOFOLLOW refuses a link under the file's name. O_APPEND makes each write land at the current
  // end, even after the file is truncated below.
  const Descritor fd(::open(arquivo->c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd.Valido()) return false;
  struct stat st {};
  // The exclusive lock waits for any other process that is writing; a name that is not a regular
  // file is refused.
  if (::flock(fd.fd(), LOCK_EX) != 0 || ::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // For a 300 KiB file, the cut is the first line break at or after 150 KiB, and only what follows
  // it is kept. With no line break there, the file is emptied.
  if (st.st_size > kTamanhoMaximoArquivo) {
    std::string conteudo(static_cast<size_t>(st.st_size), '\0');
    const ssize_t lidos = ::pread(fd.fd(), conteudo.data(), conteudo.size(), 0);
    if (lidos > 0) {
      conteudo.resize(static_cast<size_t>(lidos));
      size_t corte = conteudo.find('\n', conteudo.size() / 2);
      corte = corte == std::string::npos ? conteudo.size() : corte + 1;
      // After truncating to zero, the appended tail starts the file again; a failure here still
      // lets the new line be written.
      if (::ftruncate(fd.fd(), 0) == 0) (void)GravarTudo(fd.fd(), std::string_view(conteudo).substr(corte));
    }
  }
  const bool gravou = GravarTudo(fd.fd(), LinhaDoDiario(r) + "\n");
  ::flock(fd.fd(), LOCK_UN);
  return gravou;
}

// n tabs give n+1 fields, and empty fields are kept: "a\t\tb" gives three.
std::vector<std::string> Campos(std::string_view linha) {
  std::vector<std::string> campos;
  size_t inicio = 0;
  for (;;) {
    const size_t tab = linha.find('\t', inicio);
    campos.emplace_back(linha.substr(inicio, tab == std::string_view::npos ? std::string_view::npos : tab - inicio));
    if (tab == std::string_view::npos) return campos;
    inicio = tab + 1;
  }
}

}  // namespace

Trabalho& TrabalhoAtual() { return Global().trabalho; }

void AnotarMensagem(std::string_view texto) {
  Estado& e = Global();
  const std::lock_guard<std::mutex> guarda(e.trava);
  e.mensagem = SemQuebras(texto, kMaiorMensagem);
}

void AnotarEspera(std::chrono::milliseconds tempo) {
  Estado& e = Global();
  const std::lock_guard<std::mutex> guarda(e.trava);
  e.espera += tempo;
}

void RegistrarFimDoTrabalho(int status) noexcept {
  try {
    Estado& e = Global();
    // Whatever else happens, only the first call records.
    if (e.registrado.exchange(true)) return;
    RegistroDiario r;
    {
      const std::lock_guard<std::mutex> guarda(e.trava);
      r.quando = QuandoDoDiario(std::time(nullptr));
      // With no command set, the program's own short name stands in.
      r.comando = e.trabalho.comando.empty() ? program_invocation_short_name : e.trabalho.comando;
      r.base = SemQuebras(e.trabalho.base);
      r.documento = SemQuebras(e.trabalho.documento);
      r.impressora = SemQuebras(e.trabalho.impressora);
      r.tipoImpressora = e.trabalho.tipoImpressora;
      r.status = status;
      // The message goes out only with a failure status.
      r.mensagem = status == 0 ? std::string() : e.mensagem;
      // Measured from Estado's construction, which the file-scope initializer forces at program
      // start.
      r.duracaoMs = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now() - e.inicio).count());
      r.esperaMs = static_cast<long>(e.espera.count());
    }
    // Each destination is tried only when the one before it failed; the file is the last before
    // stderr.
    if (ParaOJournal(r) || ParaOSyslog(r) || ParaOArquivo(r)) return;
    std::fprintf(stderr, "%s: o trabalho não pôde ser registrado (sem journal, syslog ou pasta de estado gravável): %s\n",
                 r.comando.c_str(), Resumo(r).c_str());
  } catch (...) {
  }
}

std::string QuandoDoDiario(std::time_t t) {
  std::tm local{};
  ::localtime_r(&t, &local);
  char texto[32];
  std::strftime(texto, sizeof texto, "%Y-%m-%d %H:%M:%S", &local);
  return texto;
}

std::optional<std::filesystem::path> ArquivoDoDiario() {
  std::filesystem::path pasta;
  // XDG_STATE_HOME counts only when it is an absolute path; otherwise the home folder's
  // .local/state is used.
  if (const char* p = std::getenv("XDG_STATE_HOME"); p && *p == '/') pasta = p;
  else pasta = PastaPessoal() / ".local" / "state";
  // A home folder that is not absolute gives no file, so ParaOArquivo and LerArquivoDoDiario do
  // nothing.
  if (!pasta.is_absolute()) return std::nullopt;
  return pasta / "zarvo" / "registro";
}

std::string LinhaDoDiario(const RegistroDiario& r) {
  // Ten fields in the order LerLinhaDoDiario expects; each text passes through SemQuebras, so no
  // value adds a tab.
  return SemQuebras(r.quando) + "\t" + SemQuebras(r.comando) + "\t" + SemQuebras(r.base) + "\t" +
         SemQuebras(r.documento) + "\t" + SemQuebras(r.impressora) + "\t" + SemQuebras(r.tipoImpressora) + "\t" +
         std::to_string(r.status) + "\t" + std::to_string(r.duracaoMs) + "\t" + std::to_string(r.esperaMs) + "\t" +
         SemQuebras(r.mensagem);
}

std::optional<RegistroDiario> LerLinhaDoDiario(std::string_view linha) {
  const std::vector<std::string> c = Campos(linha);
  // A line without exactly ten fields is skipped by LerArquivoDoDiario.
  if (c.size() != 10) return std::nullopt;
  RegistroDiario r;
  r.quando = c[0];
  r.comando = c[1];
  r.base = c[2];
  r.documento = c[3];
  r.impressora = c[4];
  r.tipoImpressora = c[5];
  char* fim = nullptr;
  r.status = static_cast<int>(std::strtol(c[6].c_str(), &fim, 10));
  // The status must be a complete integer, while duration and wait take whatever number they start
  // with, or 0.
  if (c[6].empty() || *fim) return std::nullopt;
  r.duracaoMs = std::strtol(c[7].c_str(), nullptr, 10);
  r.esperaMs = std::strtol(c[8].c_str(), nullptr, 10);
  r.mensagem = c[9];
  return r;
}

std::vector<RegistroDiario> LerArquivoDoDiario() {
  std::vector<RegistroDiario> registros;
  const auto arquivo = ArquivoDoDiario();
  if (!arquivo) return registros;
  // "e" is glibc's close-on-exec flag for fopen.
  std::FILE* f = std::fopen(arquivo->c_str(), "re");
  if (!f) return registros;
  char* linha = nullptr;
  size_t capacidade = 0;
  ssize_t n;
  while ((n = ::getline(&linha, &capacidade, f)) > 0) {
    std::string_view l(linha, static_cast<size_t>(n));
    // A last line without its line break is read as well.
    if (l.ends_with('\n')) l.remove_suffix(1);
    // Lines that do not parse, such as one cut by the trimming, are left out rather than ending
    // the read.
    if (auto r = LerLinhaDoDiario(l)) registros.push_back(std::move(*r));
  }
  std::free(linha);
  std::fclose(f);
  return registros;
}

}  // namespace plataforma
