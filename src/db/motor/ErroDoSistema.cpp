/*
 * Registers a pass-through SQLite VFS that forwards every call to the default VFS. Around the
 * calls that touch files, it records the errno left by a failed I/O or open, separately for each
 * thread. InstalarVfsQueAnotaFalhas installs it once as the default. After a failure,
 * TomarErroDoSistema returns that errno and clears it, and FalhaJetDoErroDoSistema and
 * LancarErroDoSistema map it to a Jet error: file not found, no permission, or a general disk
 * error.
 */
#include "db/motor/ErroDoSistema.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include "db/motor/ErrosJet.h"

namespace motor::interno {
namespace {

// Each thread sees only the errno noted by its own SQLite calls; zero means none has been noted.
thread_local int ultimoErro = 0;

// Notes errno when `rc` is a failure of the file system (not a short read past the end
// of a file, which is no failure, nor a lock someone else holds).
int Anotar(int rc) {
  // Extended result codes keep the primary code in the low byte, so SQLITE_IOERR_WRITE, for
  // example, still counts as SQLITE_IOERR.
  const int primario = rc & 0xFF;
  if ((primario == SQLITE_IOERR && rc != SQLITE_IOERR_SHORT_READ) || primario == SQLITE_CANTOPEN) {
    // An errno of zero leaves any value noted earlier in place.
    if (errno != 0) ultimoErro = errno;
  }
  return rc;
}

// Each file of ours holds the system VFS's file right after it.
struct Arquivo {
  sqlite3_file base;
  // Points into the same allocation, just past this struct; szOsFile in the VFS below reserves
  // room for both.
  sqlite3_file* real;
};

sqlite3_vfs* Real(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<Arquivo*>(f)->real; }

// Runs `chamada` with errno cleared, so that what it leaves there is its own.
template <typename F>
int Observar(F&& chamada) {
  // errno is cleared first, so a nonzero value afterwards was set during this call.
  errno = 0;
  return Anotar(chamada());
}

int Fechar(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Ler(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
  return Observar([&] { return Real(f)->pMethods->xRead(Real(f), p, n, o); });
}
int Gravar(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
  return Observar([&] { return Real(f)->pMethods->xWrite(Real(f), p, n, o); });
}
int Truncar(sqlite3_file* f, sqlite3_int64 n) {
  return Observar([&] { return Real(f)->pMethods->xTruncate(Real(f), n); });
}
int Sincronizar(sqlite3_file* f, int flags) {
  return Observar([&] { return Real(f)->pMethods->xSync(Real(f), flags); });
}
int Tamanho(sqlite3_file* f, sqlite3_int64* n) {
  return Observar([&] { return Real(f)->pMethods->xFileSize(Real(f), n); });
}
int Trancar(sqlite3_file* f, int nivel) {
  return Observar([&] { return Real(f)->pMethods->xLock(Real(f), nivel); });
}
int Destrancar(sqlite3_file* f, int nivel) {
  return Observar([&] { return Real(f)->pMethods->xUnlock(Real(f), nivel); });
}
int VerReserva(sqlite3_file* f, int* r) {
  return Observar([&] { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); });
}
int Controlar(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int Setor(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Caracteristicas(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int MapearShm(sqlite3_file* f, int i, int n, int e, void volatile** p) {
  return Observar([&] { return Real(f)->pMethods->xShmMap(Real(f), i, n, e, p); });
}
int TrancarShm(sqlite3_file* f, int o, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), o, n, flags); }
void BarreiraShm(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int DesmapearShm(sqlite3_file* f, int apagar) { return Real(f)->pMethods->xShmUnmap(Real(f), apagar); }
int Buscar(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
  return Observar([&] { return Real(f)->pMethods->xFetch(Real(f), o, n, p); });
}
int Soltar(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

// The fields are initialized by position, so they must follow the field order of
// sqlite3_io_methods, version 3.
const sqlite3_io_methods kMetodos = {
    3,         Fechar,       Ler,           Gravar,      Truncar,      Sincronizar, Tamanho,
    Trancar,   Destrancar,   VerReserva,    Controlar,   Setor,        Caracteristicas,
    MapearShm, TrancarShm,   BarreiraShm,   DesmapearShm, Buscar,      Soltar,
};

int Abrir(sqlite3_vfs* vfs, sqlite3_filename nome, sqlite3_file* f, int flags, int* saida) {
  auto* arquivo = reinterpret_cast<Arquivo*>(f);
  // The wrapped file sits right after Arquivo. Its pMethods is cleared so that the code below can
  // tell whether the wrapped open set it.
  arquivo->real = reinterpret_cast<sqlite3_file*>(arquivo + 1);
  arquivo->real->pMethods = nullptr;
  const int rc = Observar([&] { return Real(vfs)->xOpen(Real(vfs), nome, arquivo->real, flags, saida); });
  // SQLite closes a file whose methods are set, even when the open failed.
  arquivo->base.pMethods = arquivo->real->pMethods ? &kMetodos : nullptr;
  return rc;
}
int Apagar(sqlite3_vfs* vfs, const char* nome, int sincronizar) {
  return Observar([&] { return Real(vfs)->xDelete(Real(vfs), nome, sincronizar); });
}
int Acessar(sqlite3_vfs* vfs, const char* nome, int flags, int* r) {
  return Observar([&] { return Real(vfs)->xAccess(Real(vfs), nome, flags, r); });
}
int CaminhoCompleto(sqlite3_vfs* vfs, const char* nome, int n, char* saida) {
  return Observar([&] { return Real(vfs)->xFullPathname(Real(vfs), nome, n, saida); });
}
void* AbrirBiblioteca(sqlite3_vfs* vfs, const char* nome) { return Real(vfs)->xDlOpen(Real(vfs), nome); }
void ErroBiblioteca(sqlite3_vfs* vfs, int n, char* saida) { Real(vfs)->xDlError(Real(vfs), n, saida); }
void (*SimboloBiblioteca(sqlite3_vfs* vfs, void* b, const char* nome))(void) {
  return Real(vfs)->xDlSym(Real(vfs), b, nome);
}
void FecharBiblioteca(sqlite3_vfs* vfs, void* b) { Real(vfs)->xDlClose(Real(vfs), b); }
int Acaso(sqlite3_vfs* vfs, int n, char* saida) { return Real(vfs)->xRandomness(Real(vfs), n, saida); }
int Dormir(sqlite3_vfs* vfs, int micros) { return Real(vfs)->xSleep(Real(vfs), micros); }
int Agora(sqlite3_vfs* vfs, double* t) { return Real(vfs)->xCurrentTime(Real(vfs), t); }
int UltimoErro(sqlite3_vfs* vfs, int n, char* saida) { return Real(vfs)->xGetLastError(Real(vfs), n, saida); }
int Agora64(sqlite3_vfs* vfs, sqlite3_int64* t) { return Real(vfs)->xCurrentTimeInt64(Real(vfs), t); }
int DefinirChamada(sqlite3_vfs* vfs, const char* nome, sqlite3_syscall_ptr p) {
  return Real(vfs)->xSetSystemCall(Real(vfs), nome, p);
}
sqlite3_syscall_ptr ObterChamada(sqlite3_vfs* vfs, const char* nome) {
  return Real(vfs)->xGetSystemCall(Real(vfs), nome);
}
const char* ProximaChamada(sqlite3_vfs* vfs, const char* nome) { return Real(vfs)->xNextSystemCall(Real(vfs), nome); }

// If there is no default VFS, or it is older than version 3, that VFS is returned unwrapped. The
// wrapper forwards version-3 members (xCurrentTimeInt64, the system-call hooks), which an older
// VFS lacks.
sqlite3_vfs* Instalar() {
  sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  if (!real || real->iVersion < 3) return real;
  // The struct is static so that it outlives every connection. pAppData holds the wrapped VFS,
  // which Real(vfs) reads back, and szOsFile covers Arquivo plus the wrapped file.
  static sqlite3_vfs vfs = {
      3,
      static_cast<int>(sizeof(Arquivo)) + real->szOsFile,
      real->mxPathname,
      nullptr,
      "zarvo-falhas",
      real,
      Abrir,
      Apagar,
      Acessar,
      CaminhoCompleto,
      AbrirBiblioteca,
      ErroBiblioteca,
      SimboloBiblioteca,
      FecharBiblioteca,
      Acaso,
      Dormir,
      Agora,
      UltimoErro,
      Agora64,
      DefinirChamada,
      ObterChamada,
      ProximaChamada,
  };
  // Passing 1 makes this the default VFS, so connections opened without naming a VFS use it.
  sqlite3_vfs_register(&vfs, 1);
  return &vfs;
}

}  // namespace

void InstalarVfsQueAnotaFalhas() {
  // The function-local static runs Instalar only once, even when several threads call this first.
  static const sqlite3_vfs* instalado = Instalar();
  (void)instalado;
}

// The value is cleared on reading, so a later failure that sets no errno does not report an old
// one.
int TomarErroDoSistema() {
  const int numero = ultimoErro;
  ultimoErro = 0;
  return numero;
}

long FalhaJetDoErroDoSistema(int numero) {
  switch (numero) {
    case ENOENT:
    case ENOTDIR: return jet::ArquivoNaoEncontrado;
    case EACCES:
    case EPERM:
    case EROFS: return jet::SemPermissao;
    default: return jet::ErroDeDisco;
  }
}

void LancarErroDoSistema(int numero, std::string_view caminho) {
  const long falha = FalhaJetDoErroDoSistema(numero);
  // A general disk error is raised without the path; the other two carry the path as their
  // parameter.
  if (falha == jet::ErroDeDisco) LancarJet(falha);
  LancarJet(falha, {caminho});
}

}  // namespace motor::interno
