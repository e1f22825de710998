#include "plataforma/Ini.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "plataforma/ArquivoAtomico.h"
#include "plataforma/IniEmMemoria.h"
#include "plataforma/PastasUsuario.h"
#include "plataforma/Texto.h"

namespace plataforma {

namespace {

bool NomeSemPasta(std::string_view arquivo) { return arquivo.find('/') == std::string_view::npos; }

// What std::filesystem::path's "/" gives for a name without "/", without taking either
// side apart: every read of a setting builds the file's path.
std::string Juntar(std::string_view pasta, std::string_view nome) {
  std::string r(pasta);
  if (!r.empty() && r.back() != '/') r.push_back('/');
  r.append(nome);
  return r;
}

std::string TextoDaPastaWindows() {
  if (const char* p = std::getenv("ZARVO_PASTA_WINDOWS"); p && *p) return p;
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
  if (const char* p = std::getenv("XDG_CONFIG_HOME"); p && *p == '/') return Juntar(p, "zarvo");
  return (PastaPessoal() / ".config" / "zarvo").native();
}

// Windows file names ignore letter case: "ZARVO.INI" finds a "zarvo.ini" kept by a
// Linux tool. Among several such files the first in name order is taken, so the choice
// does not depend on the order of the folder's entries.
std::optional<std::filesystem::path> ProcurarSemCaixa(const std::filesystem::path& pasta,
                                                      std::string_view nome) {
  const std::string procurado = UCase(nome);
  std::optional<std::filesystem::path> melhor;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if (UCase(p.filename().string()) != procurado) continue;
    if (!melhor || p.filename() < melhor->filename()) melhor = p;
  }
  return melhor;
}

// Writers of the same folder take turns, so that two programs setting different keys
// of one file at the same moment do not lose each other's change. The folder is the one
// that holds the file itself, at the end of its links: writers that reach the file by
// different names take turns all the same. Readers need no turn: they always see a
// whole file.
class TrancaDaPasta {
 public:
  explicit TrancaDaPasta(const std::filesystem::path& pasta)
      : fd_(::open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~TrancaDaPasta() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  TrancaDaPasta(const TrancaDaPasta&) = delete;
  TrancaDaPasta& operator=(const TrancaDaPasta&) = delete;

 private:
  int fd_;
};

// Where a name points before any folder is searched: a bare name in the Windows folder,
// any other path as given.
std::string CaminhoDireto(std::string_view arquivo) {
  return NomeSemPasta(arquivo) ? Juntar(TextoDaPastaWindows(), arquivo) : std::string(arquivo);
}

// The file that a name stands for, looked at. A bare name that is in the Windows folder
// as given, as the station's files are, costs one stat; the rest take the way of
// CaminhoPerfil.
ini::Olhada OlharPerfil(std::string_view arquivo, std::string direto) {
  ini::Olhada exato = ini::Olhar(std::move(direto));
  if (exato.existe || !NomeSemPasta(arquivo)) return exato;
  return ini::Olhar(CaminhoPerfil(arquivo).native());
}

ini::Olhada OlharPerfil(std::string_view arquivo) { return OlharPerfil(arquivo, CaminhoDireto(arquivo)); }

// What the file holds, for a read. Inside a LoteDePerfil a name already looked at is
// not looked at again: the scope is one reading of the file.
std::shared_ptr<const ini::Indice> IndiceParaLer(std::string_view arquivo) {
  if (!ini::LoteAberto()) return ini::ArquivoLido(OlharPerfil(arquivo));
  std::string direto = CaminhoDireto(arquivo);
  if (auto visto = ini::VistoNoLote(direto)) return *std::move(visto);
  // Counted before the look: a write that ends after it voids the note.
  const uint64_t gravacoes = ini::GravacoesAteAgora();
  auto indice = ini::ArquivoLido(OlharPerfil(arquivo, direto));
  ini::AnotarNoLote(direto, indice, gravacoes);
  return indice;
}

// Every write, done, refused or needless, ends the scopes' trust in what they saw.
class FimDaGravacao {
 public:
  FimDaGravacao() = default;
  ~FimDaGravacao() { ini::GravacaoTerminada(); }
  FimDaGravacao(const FimDaGravacao&) = delete;
  FimDaGravacao& operator=(const FimDaGravacao&) = delete;
};

// Names and values as the file holds them. Text of the program is UTF-8 already.
std::string NaCodificacao(std::string_view texto, bool utf8) {
  return utf8 ? std::string(texto) : ParaWindows1252(texto);
}

bool TemQuebraOuNul(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

// Names that the file could not give back are refused rather than written wrong.
bool NomesGravaveis(std::string_view secao, std::string_view chave) {
  if (TemQuebraOuNul(secao) || TemQuebraOuNul(chave)) return false;
  const std::string_view c = SemBrancos(chave);
  return !c.empty() && c.find('=') == std::string_view::npos && c.front() != '[' && c.front() != ';';
}

}  // namespace

std::filesystem::path PastaWindows() { return TextoDaPastaWindows(); }

LoteDePerfil::LoteDePerfil() { ini::AbrirLote(); }
LoteDePerfil::~LoteDePerfil() { ini::FecharLote(); }

std::filesystem::path CaminhoPerfil(std::string_view arquivo) {
  arquivo = ini::AteNul(arquivo);
  if (!NomeSemPasta(arquivo)) return std::filesystem::path(arquivo);
  const std::filesystem::path pasta = PastaWindows();
  std::filesystem::path exato = pasta / std::filesystem::path(arquivo);
  std::error_code ec;
  if (arquivo.empty() || std::filesystem::exists(std::filesystem::symlink_status(exato, ec)))
    return exato;
  if (auto outro = ProcurarSemCaixa(pasta, arquivo)) return *outro;
  return exato;
}

long LerPerfil(std::string_view secao, std::string_view chave, std::string_view padrao,
               std::string& valor, long tamanho, std::string_view arquivo) {
  valor.clear();
  if (tamanho <= 0) return 0;
  const auto maximo = static_cast<unsigned long>(tamanho - 1);

  arquivo = ini::AteNul(arquivo);
  const auto indice = arquivo.empty() ? nullptr : IndiceParaLer(arquivo);
  const bool utf8 = indice && indice->Utf8();
  const auto* achado = indice ? indice->Procurar(NaCodificacao(ini::AteNul(secao), utf8),
                                                 NaCodificacao(ini::AteNul(chave), utf8))
                              : nullptr;
  if (achado) {
    if (utf8) {
      valor = Left(achado->valor, static_cast<long>(maximo));
    } else {
      // One byte of the code page is one character, so the cut can be made on bytes.
      valor = DeWindows1252(achado->valor.substr(0, std::min<unsigned long>(achado->valor.size(), maximo)));
    }
    return Len(valor);
  }
  valor = Left(ini::AteNul(padrao), static_cast<long>(maximo));
  return Len(valor);
}

namespace {

// One write, its names checked and its value cut at its first line break.
struct Escrita {
  std::string secao, chave, valor;
};

// The writes of the current thread's LoteDeGravacao, by file name in the order first
// written, with whether the file could be written when first asked (asked once per
// file: on a shared folder each look is a round trip); empty outside one.
struct ArquivoPendente {
  std::string nome;
  std::vector<Escrita> escritas;
  bool gravavel = false;
};
struct Pendentes {
  std::vector<ArquivoPendente> porArquivo;
  int abertos = 0;
};
thread_local std::optional<Pendentes> pendentes;

// Sets every value of `escritas` in the file in one replacement, under the folder's turn
// of the writers. True when the file holds them all afterwards.
bool AplicarNoArquivo(std::string_view arquivo, const std::vector<Escrita>& escritas) {
  // Saving the values the file already has (the regional settings, on every start)
  // leaves the file alone, but answers as a write would. Finding that out needs no turn
  // among the writers: files are only ever replaced whole.
  if (const ini::Olhada olhada = OlharPerfil(arquivo); olhada.existe) {
    const auto indice = ini::ArquivoLido(olhada);
    const bool utf8 = indice && indice->Utf8();
    bool todos = indice != nullptr;
    for (const Escrita& e : escritas) {
      const auto* atual =
          indice ? indice->Procurar(NaCodificacao(e.secao, utf8), NaCodificacao(e.chave, utf8)) : nullptr;
      todos = todos && atual && atual->escrito == NaCodificacao(e.valor, utf8);
    }
    if (todos) return !ArquivoSomenteLeitura(olhada.caminho);
  }

  if (NomeSemPasta(arquivo)) {
    CriarPastas(PastaWindows());
  }
  const std::filesystem::path caminho = CaminhoPerfil(arquivo);
  std::filesystem::path alvo, pasta;
  if (ResolverDestino(caminho, alvo, pasta) != Destino::Resolvido) return false;
  TrancaDaPasta tranca(pasta);

  std::string antes;
  struct stat st {};
  const bool existe = ::stat(caminho.c_str(), &st) == 0;
  if (existe) {
    if (!LerArquivoInteiro(caminho, antes)) return false;
  } else if (errno != ENOENT) {
    return false;
  }
  // The file keeps its encoding: one that a Linux editor saved as UTF-8 stays UTF-8.
  const bool utf8 = ini::EhUtf8(antes);
  std::string depois = antes;
  for (const Escrita& e : escritas)
    depois = ini::ComValor(depois, NaCodificacao(e.secao, utf8), NaCodificacao(e.chave, utf8),
                           NaCodificacao(e.valor, utf8));
  // Windows-1252 bytes that happen to form UTF-8 ("Ã©" is "é" written twice over) would
  // be read back as UTF-8: the text written, or another key's once the one byte that was
  // no UTF-8 is gone. Only a UTF-8 file then says what was written, so the file turns
  // UTF-8 whole, every line reading as before.
  if (!utf8 && ini::EhUtf8(depois)) depois = DeWindows1252(depois);
  // Another writer may have set the values meanwhile.
  if (existe && depois == antes) return !ArquivoSomenteLeitura(caminho);
  const bool gravou = SubstituirArquivo(caminho, depois);
  // What was kept of the file is stale now; dropping it lets the next read take the new
  // file without relying on the file system's times.
  ini::EsquecerArquivo(caminho.native());
  return gravou;
}

}  // namespace

LoteDeGravacao::LoteDeGravacao() {
  if (!pendentes) {
    pendentes.emplace();
    dono_ = true;
  }
  ++pendentes->abertos;
}

LoteDeGravacao::~LoteDeGravacao() { Concluir(); }

bool LoteDeGravacao::Concluir() {
  if (concluido_) return resultado_;
  concluido_ = true;
  if (--pendentes->abertos > 0 || !dono_) return resultado_;
  const Pendentes meus = std::move(*pendentes);
  pendentes.reset();
  const FimDaGravacao fim;
  for (const ArquivoPendente& p : meus.porArquivo)
    if (!AplicarNoArquivo(p.nome, p.escritas)) resultado_ = false;
  return resultado_;
}

bool GravarPerfil(std::string_view secao, std::string_view chave, std::string_view valor,
                  std::string_view arquivo) {
  // Declared first, so that it runs once the file on disk is the new one.
  const FimDaGravacao fim;
  if (arquivo.empty() || arquivo.find('\0') != std::string_view::npos) return false;
  if (!NomesGravaveis(secao, chave)) return false;
  // A line break in the value would start a line of its own (a key or a section that
  // nobody wrote): the value ends at the first one.
  const size_t quebra = valor.find_first_of(std::string_view("\r\n\0", 3));
  if (quebra != std::string_view::npos) valor = valor.substr(0, quebra);
  Escrita escrita{std::string(secao), std::string(chave), std::string(valor)};
  if (!pendentes) return AplicarNoArquivo(arquivo, {std::move(escrita)});
  // In a batch the write waits for its end; the answer is what the file allows now.
  auto& lista = pendentes->porArquivo;
  auto it = std::find_if(lista.begin(), lista.end(), [&](const auto& p) { return p.nome == arquivo; });
  if (it == lista.end())
    it = lista.insert(lista.end(), {std::string(arquivo), {}, !ArquivoSomenteLeitura(CaminhoPerfil(arquivo))});
  it->escritas.push_back(std::move(escrita));
  return it->gravavel;
}

bool ChaveNoPerfil(std::string_view secao, std::string_view chave, std::string_view arquivo) {
  arquivo = ini::AteNul(arquivo);
  const auto indice = arquivo.empty() ? nullptr : ini::ArquivoLido(OlharPerfil(arquivo));
  if (!indice) return false;
  const bool utf8 = indice->Utf8();
  return indice->Procurar(NaCodificacao(ini::AteNul(secao), utf8), NaCodificacao(ini::AteNul(chave), utf8)) != nullptr;
}

CodificacaoPerfil CodificacaoDoPerfil(std::string_view arquivo) {
  arquivo = ini::AteNul(arquivo);
  const auto indice = arquivo.empty() ? nullptr : ini::ArquivoLido(OlharPerfil(arquivo));
  if (!indice) return CodificacaoPerfil::Ausente;
  return indice->Utf8() ? CodificacaoPerfil::Utf8 : CodificacaoPerfil::Windows1252;
}

}  // namespace plataforma
