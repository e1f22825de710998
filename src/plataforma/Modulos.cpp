#include "plataforma/Modulos.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "plataforma/Permanente.h"

namespace plataforma {
namespace {

namespace fs = std::filesystem;

// The folder of the running program, from the kernel rather than argv[0].
fs::path PastaDoPrograma() {
  std::error_code ec;
  const fs::path programa = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : programa.parent_path();
}

// Installed: bin/ beside lib/zarvo-imprime/. In the build folder the commands sit beside
// the modules, and the test and fuzz programs one folder below.
std::vector<fs::path> Candidatos(const std::string& arquivo) {
  const fs::path pasta = PastaDoPrograma();
  if (pasta.empty()) return {};
  return {pasta.parent_path() / "lib" / "zarvo-imprime" / arquivo, pasta / arquivo, pasta.parent_path() / arquivo};
}

struct Carregado {
  void* handle = nullptr;
  std::string erro;
};

// A global's destructor may be the first to need a module.
struct Carregados {
  std::mutex trava;
  std::map<std::string, Carregado, std::less<>> porNome;
};

}  // namespace

const void* EntradaDoModulo(std::string_view nome, const char* simbolo, std::string& erro) {
  Carregados& registro = Permanente<Carregados>();
  auto& carregados = registro.porNome;
  const std::lock_guard<std::mutex> guarda(registro.trava);
  auto it = carregados.find(nome);
  if (it == carregados.end()) {
    const std::string arquivo = "lib" + std::string(nome) + ".so";
    Carregado c;
    std::string tentativas;
    for (const fs::path& candidato : Candidatos(arquivo)) {
      std::error_code ec;
      if (!fs::exists(candidato, ec)) {
        tentativas += (tentativas.empty() ? "" : ", ") + candidato.parent_path().string();
        continue;
      }
      // Never unloaded: objects it made live as long as the program.
      c.handle = ::dlopen(candidato.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!c.handle) {
        const char* motivo = ::dlerror();
        c.erro = "o módulo " + arquivo + " não pôde ser carregado: " + (motivo ? motivo : "erro desconhecido");
      }
      break;
    }
    if (!c.handle && c.erro.empty())
      c.erro = "o módulo " + arquivo + " não foi encontrado (procurado em " + tentativas +
               "); reinstale o zarvo-imprime";
    it = carregados.emplace(std::string(nome), std::move(c)).first;
  }
  if (!it->second.handle) {
    erro = it->second.erro;
    return nullptr;
  }
  if (const void* entrada = ::dlsym(it->second.handle, simbolo)) return entrada;
  erro = "o módulo lib" + std::string(nome) + ".so não tem a entrada " + simbolo + " (versão diferente?)";
  return nullptr;
}

}  // namespace plataforma
