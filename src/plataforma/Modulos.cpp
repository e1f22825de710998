#include "plataforma/Modulos.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "plataforma/Descritor.h"
#include "plataforma/Permanente.h"
#include "plataforma/TextoSistema.h"

namespace plataforma {
namespace {

namespace fs = std::filesystem;

#if defined(__x86_64__)
constexpr int kMaquina = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMaquina = EM_AARCH64;
#elif defined(__i386__)
constexpr int kMaquina = EM_386;
#elif defined(__arm__)
constexpr int kMaquina = EM_ARM;
#elif defined(__riscv)
constexpr int kMaquina = EM_RISCV;
#else
#error "unknown machine"
#endif

#if __SIZEOF_POINTER__ == 8
using Cabecalho = Elf64_Ehdr;
using Segmento = Elf64_Phdr;
constexpr unsigned char kClasse = ELFCLASS64;
#else
using Cabecalho = Elf32_Ehdr;
using Segmento = Elf32_Phdr;
constexpr unsigned char kClasse = ELFCLASS32;
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kOrdem = ELFDATA2LSB;
#else
constexpr unsigned char kOrdem = ELFDATA2MSB;
#endif

// The folder of the running program, from the kernel rather than argv[0].
fs::path PastaDoPrograma() {
  std::error_code ec;
  const fs::path programa = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : programa.parent_path();
}

bool Dentro(const fs::path& pasta, const fs::path& raiz) {
  const std::string p = pasta.lexically_normal().string(), r = raiz.lexically_normal().string();
  return p == r || (p.size() > r.size() && p.compare(0, r.size(), r) == 0 && (r.back() == '/' || p[r.size()] == '/'));
}

// Where the modules are: the folder the build put them in, for a program of the build
// tree (the commands, and the test and benchmark programs below them); else the
// installation's lib/zarvo-imprime/ beside its bin/.
fs::path PastaDosModulos() {
  const fs::path programa = PastaDoPrograma();
  if (programa.empty()) return {};
#ifdef ZARVO_PASTA_MODULOS_COMPILACAO
  const fs::path compilacao(ZARVO_PASTA_MODULOS_COMPILACAO);
  if (Dentro(programa, compilacao)) return compilacao;
#endif
  return programa.parent_path() / "lib" / "zarvo-imprime";
}

// Root's or the user's, and writable by nobody else: what another user may have put or
// changed is never loaded.
bool SoDoUsuario(const struct stat& st) {
  return (st.st_uid == 0 || st.st_uid == ::geteuid()) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// What is wrong with the shared object open in `fd` (size `tamanho`), or "" when it is a
// whole ELF of this machine: its headers and every loaded segment lie within the file (a
// file cut short would be mapped past its end and kill the program when touched).
std::string ProblemaDoElf(int fd, off_t tamanho) {
  Cabecalho c{};
  if (::pread(fd, &c, sizeof c, 0) != static_cast<ssize_t>(sizeof c) || c.e_ident[EI_MAG0] != ELFMAG0 ||
      c.e_ident[EI_MAG1] != ELFMAG1 || c.e_ident[EI_MAG2] != ELFMAG2 || c.e_ident[EI_MAG3] != ELFMAG3)
    return "está danificado (não é uma biblioteca)";
  if (c.e_ident[EI_CLASS] != kClasse || c.e_ident[EI_DATA] != kOrdem || c.e_machine != kMaquina)
    return "é de outra arquitetura";
  if (c.e_type != ET_DYN || c.e_phentsize != sizeof(Segmento) || c.e_phnum == 0)
    return "está danificado";
  const auto cabe = [&](uint64_t inicio, uint64_t tamanhoParte) {
    return inicio <= static_cast<uint64_t>(tamanho) && tamanhoParte <= static_cast<uint64_t>(tamanho) - inicio;
  };
  if (!cabe(c.e_phoff, static_cast<uint64_t>(c.e_phnum) * sizeof(Segmento))) return "está danificado";
  if (c.e_shoff != 0 && !cabe(c.e_shoff, static_cast<uint64_t>(c.e_shnum) * c.e_shentsize))
    return "está danificado";
  std::vector<Segmento> segmentos(c.e_phnum);
  const auto bytes = static_cast<ssize_t>(segmentos.size() * sizeof(Segmento));
  if (::pread(fd, segmentos.data(), static_cast<size_t>(bytes), static_cast<off_t>(c.e_phoff)) != bytes)
    return "está danificado";
  for (const Segmento& s : segmentos)
    if (s.p_type == PT_LOAD && !cabe(s.p_offset, s.p_filesz)) return "está danificado";
  return {};
}

struct Carregado {
  void* handle = nullptr;
  const VersaoModulo* versao = nullptr;  // of the module, once it is found to be of this program
  std::string erro;
};

std::string NaoEncontrado(const std::string& arquivo, const std::string& onde) {
  return "o módulo " + arquivo + " não foi encontrado (" + onde + "); reinstale o zarvo-imprime";
}

// Loads `arquivo` from `pasta` when it may be loaded; the handle, or why not.
Carregado Carregar(const fs::path& pasta, const std::string& arquivo) {
  Carregado c;
  const fs::path caminho = pasta / arquivo;
  const std::string nome = "o módulo " + caminho.string() + " ";
  struct stat sp {};
  if (::stat(pasta.c_str(), &sp) != 0 || !S_ISDIR(sp.st_mode)) {
    c.erro = NaoEncontrado(arquivo, "procurado em " + pasta.string());
    return c;
  }
  // Opened without following a link or waiting on a FIFO; what is checked is what loads.
  Descritor fd(::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  if (!fd.Valido()) {
    if (errno == ENOENT) {
      c.erro = NaoEncontrado(arquivo, "procurado em " + pasta.string());
    } else if (errno == ELOOP) {
      c.erro = nome + "não é carregado: é uma ligação simbólica";
    } else {
      c.erro = nome + "não pôde ser aberto: " + TextoDoErroSistema(errno);
    }
    return c;
  }
  struct stat st {};
  if (::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode)) {
    c.erro = nome + "não é carregado: não é um arquivo comum";
    return c;
  }
  if (!SoDoUsuario(st) || !SoDoUsuario(sp)) {
    c.erro = nome + "não é carregado: ele ou a sua pasta pertence a outro usuário ou pode ser alterado por outros "
                    "usuários; reinstale o zarvo-imprime";
    return c;
  }
  if (const std::string problema = ProblemaDoElf(fd.fd(), st.st_size); !problema.empty()) {
    c.erro = nome + problema + "; reinstale o zarvo-imprime";
    return c;
  }
  // Loaded by its name: nobody but the user and root may change the file or its folder
  // since it was looked at. Never unloaded: objects it made live as long as the program.
  c.handle = ::dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!c.handle) {
    const char* motivo = ::dlerror();
    c.erro = nome + "não pôde ser carregado: " + (motivo ? motivo : "erro desconhecido");
    return c;
  }
  c.versao = static_cast<const VersaoModulo*>(::dlsym(c.handle, "zarvo_versao_modulo"));
  if (!c.versao || c.versao->marca != kMarcaModulo || c.versao->interface != kInterfaceModulos) {
    c.erro = nome + "não é desta versão do programa; reinstale o zarvo-imprime";
    c.handle = nullptr;  // kept loaded (it may have made objects), never used
  }
  return c;
}

// A global's destructor may be the first to need a module.
struct Carregados {
  std::mutex trava;
  std::map<std::string, Carregado, std::less<>> porNome;
};

}  // namespace

const void* EntradaDoModulo(std::string_view nome, const char* simbolo, size_t tamanho, std::string& erro) {
  Carregados& registro = Permanente<Carregados>();
  auto& carregados = registro.porNome;
  const std::lock_guard<std::mutex> guarda(registro.trava);
  const std::string arquivo = "lib" + std::string(nome) + ".so";
  auto it = carregados.find(nome);
  if (it == carregados.end()) {
    const fs::path pasta = PastaDosModulos();
    Carregado c;
    if (pasta.empty()) {
      c.erro = NaoEncontrado(arquivo, "a pasta do programa é desconhecida");
    } else {
      c = Carregar(pasta, arquivo);
    }
    it = carregados.emplace(std::string(nome), std::move(c)).first;
  }
  const Carregado& carregado = it->second;
  if (!carregado.handle) {
    erro = carregado.erro;
    return nullptr;
  }
  const void* entrada = ::dlsym(carregado.handle, simbolo);
  if (!entrada || carregado.versao->tamanhoTabela != tamanho) {
    erro = "o módulo " + arquivo + " não é desta versão do programa; reinstale o zarvo-imprime";
    return nullptr;
  }
  return entrada;
}

}  // namespace plataforma
