// A POSIX file descriptor owned by one object, and the write loop that hands it every
// byte. Internal to the platform layer: the atomic file replacement and the device
// printers share them.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace plataforma {

class Descritor {
 public:
  explicit Descritor(int fd = -1) : fd_(fd) {}
  ~Descritor() { Fechar(); }
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  Descritor(Descritor&& outro) noexcept : fd_(std::exchange(outro.fd_, -1)) {}
  Descritor& operator=(Descritor&&) = delete;

  int fd() const { return fd_; }
  void Assumir(int fd) {
    Fechar();
    fd_ = fd;
  }
  bool Valido() const { return fd_ >= 0; }
  // Closing reports the last write errors of some file systems, so its result counts.
  bool Fechar() {
    if (fd_ < 0) return true;
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0;
  }

 private:
  int fd_;
};

// Writes every byte, resuming after partial writes and signals; false on the first error.
inline bool GravarTudo(int fd, std::string_view dados) {
  while (!dados.empty()) {
    const ssize_t n = ::write(fd, dados.data(), dados.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    dados.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace plataforma
