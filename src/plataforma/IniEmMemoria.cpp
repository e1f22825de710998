#include "plataforma/IniEmMemoria.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "plataforma/ArquivoAtomico.h"

namespace plataforma::ini {

namespace {

// A station has its settings file, "win.ini" and one or two others.
constexpr size_t kArquivosGuardados = 8;
// Settings files hold a few kilobytes; a file far larger is no settings file worth
// keeping the index of.
constexpr off_t kMaiorArquivoGuardado = 1 << 20;

int64_t Nanossegundos(const Instante& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

// What tells one state of a file from another without reading it. The change time is
// there for the programs that restore the modification time after writing (cp -p,
// touch -r): nobody can set it back.
struct Versao {
  dev_t dispositivo;
  ino_t inode;
  off_t tamanho;
  int64_t modificado;
  int64_t alterado;

  explicit Versao(const struct stat& st)
      : dispositivo(st.st_dev),
        inode(st.st_ino),
        tamanho(st.st_size),
        modificado(Nanossegundos(st.st_mtim)),
        alterado(Nanossegundos(st.st_ctim)) {}
  bool operator==(const Versao&) const = default;
};

// File times come from the kernel's coarse clock, which moves a tick at a time (a few
// milliseconds): a file written again in the tick of our reading may keep its time and
// size. The margin also covers a write that took its time just before we read and put
// its bytes in just after. File systems that keep whole seconds round down, hence the
// wider margin when the nanoseconds are zero.
bool MudouHaPouco(const struct stat& st, const Instante& leitura) {
  const int64_t margem = st.st_mtim.tv_nsec == 0 ? 2'000'000'000 : 20'000'000;
  return Nanossegundos(st.st_mtim) >= Nanossegundos(leitura) - margem;
}

// The files kept, shared by every thread of the process: a reader takes the index
// and searches it outside the lock, while another thread may replace the entry.
class Guardados {
 public:
  std::shared_ptr<const Indice> Procurar(std::string_view caminho, const Versao& versao) {
    std::lock_guard tranca(mutex_);
    const auto it = Achar(caminho);
    if (it == itens_.end() || it->versao != versao) return nullptr;
    it->uso = ++relogio_;
    return it->indice;
  }

  void Guardar(std::string_view caminho, const Versao& versao,
               std::shared_ptr<const Indice> indice) {
    std::lock_guard tranca(mutex_);
    auto it = Achar(caminho);
    if (it == itens_.end()) {
      if (itens_.size() < kArquivosGuardados) {
        it = itens_.insert(itens_.end(), Item{std::string(caminho), versao, nullptr, 0});
      } else {
        it = std::min_element(itens_.begin(), itens_.end(),
                              [](const Item& a, const Item& b) { return a.uso < b.uso; });
        it->caminho = caminho;
      }
    }
    it->versao = versao;
    it->indice = std::move(indice);
    it->uso = ++relogio_;
  }

  void Esquecer(std::string_view caminho) {
    std::lock_guard tranca(mutex_);
    if (const auto it = Achar(caminho); it != itens_.end()) itens_.erase(it);
  }

 private:
  struct Item {
    std::string caminho;
    Versao versao;
    std::shared_ptr<const Indice> indice;
    uint64_t uso;
  };

  std::vector<Item>::iterator Achar(std::string_view caminho) {
    return std::find_if(itens_.begin(), itens_.end(), [&](const Item& i) { return i.caminho == caminho; });
  }

  std::mutex mutex_;
  std::vector<Item> itens_;
  uint64_t relogio_ = 0;
};

Guardados& DoProcesso() {
  static Guardados guardados;
  return guardados;
}

// Profile writes of every thread, counted; a note of a scope holds the count it was
// taken under, so a write anywhere in the process makes every note of every scope void.
std::atomic<uint64_t> gravacoes{0};

// The scope of one thread. Its notes live until the outermost guard ends: an inner
// guard belongs to the same reading as the outer one.
struct Lote {
  int abertos = 0;
  struct Nota {
    std::string nome;
    std::shared_ptr<const Indice> indice;
    uint64_t gravacoes;
  };
  std::vector<Nota> notas;

  Nota* Achar(std::string_view nome) {
    const auto it = std::find_if(notas.begin(), notas.end(), [&](const Nota& n) { return n.nome == nome; });
    return it == notas.end() ? nullptr : &*it;
  }
};

thread_local Lote lote;

}  // namespace

Olhada Olhar(std::string caminho) {
  Olhada o;
  // Taken before the file is looked at: every change made after the look carries this
  // time or a later one.
  ::clock_gettime(CLOCK_REALTIME_COARSE, &o.antes);
  o.existe = ::stat(caminho.c_str(), &o.estado) == 0;
  o.caminho = std::move(caminho);
  return o;
}

std::shared_ptr<const Indice> ArquivoLido(const Olhada& olhada) {
  if (!olhada.existe || !S_ISREG(olhada.estado.st_mode)) {
    EsquecerArquivo(olhada.caminho);  // a file that disappears gives its memory back
    return nullptr;
  }
  const Versao versao(olhada.estado);
  if (auto indice = DoProcesso().Procurar(olhada.caminho, versao)) return indice;

  std::string bytes;
  if (!LerArquivoInteiro(olhada.caminho, bytes)) return nullptr;
  auto indice = std::make_shared<const Indice>(std::move(bytes));
  // The bytes belong to the version seen in the look only if the file still has it.
  struct stat depois {};
  if (olhada.estado.st_size <= kMaiorArquivoGuardado && !MudouHaPouco(olhada.estado, olhada.antes) &&
      ::stat(olhada.caminho.c_str(), &depois) == 0 && Versao(depois) == versao)
    DoProcesso().Guardar(olhada.caminho, versao, indice);
  else
    EsquecerArquivo(olhada.caminho);
  return indice;
}

void EsquecerArquivo(std::string_view caminho) { DoProcesso().Esquecer(caminho); }

void AbrirLote() { ++lote.abertos; }

void FecharLote() {
  if (--lote.abertos == 0) lote.notas.clear();
}

bool LoteAberto() { return lote.abertos > 0; }

std::optional<std::shared_ptr<const Indice>> VistoNoLote(std::string_view nome) {
  if (lote.abertos == 0) return std::nullopt;
  const Lote::Nota* nota = lote.Achar(nome);
  if (!nota || nota->gravacoes != gravacoes.load()) return std::nullopt;
  return nota->indice;
}

uint64_t GravacoesAteAgora() { return gravacoes.load(); }

void AnotarNoLote(std::string_view nome, std::shared_ptr<const Indice> indice, uint64_t gravacoesAntes) {
  if (lote.abertos == 0) return;
  if (Lote::Nota* nota = lote.Achar(nome)) {
    nota->indice = std::move(indice);
    nota->gravacoes = gravacoesAntes;
  } else {
    lote.notas.push_back({std::string(nome), std::move(indice), gravacoesAntes});
  }
}

void GravacaoTerminada() { gravacoes.fetch_add(1); }

}  // namespace plataforma::ini
