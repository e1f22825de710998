// The journal of the station's jobs: every run of a command leaves one record (command,
// store file, document, printer and its kind, exit status, the message the clerk saw,
// how long it took and how long it waited for other stations), so that a technician can
// tell the next day what happened. It goes to the system journal (journald's own socket,
// with fields of its own), else to syslog, else to a file of the user's state folder;
// never customer data or passwords.
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// What the run has learnt of its job so far; the commands fill in what they know.
struct Trabalho {
  std::string comando;         // the program's name
  std::string base;            // the store file
  std::string documento;       // the quote or document, as given
  std::string impressora;      // the printer's name
  std::string tipoImpressora;  // "fila do CUPS", "arquivo", "visualização", ...
};

Trabalho& TrabalhoAtual();

// The message the clerk saw last (a message box, or a line for the clerk on the error
// output): the record of a failed run carries it.
void AnotarMensagem(std::string_view texto);
// Time the run spent waiting for other stations' locks.
void AnotarEspera(std::chrono::milliseconds tempo);

// Writes this run's record with its exit status, once per process: to journald's socket
// ($ZARVO_SOCKET_JOURNAL, else /run/systemd/journal/socket), else to syslog's
// ($ZARVO_SOCKET_SYSLOG, else /dev/log), else to ArquivoDoDiario(); when none takes it,
// one line on the error output says so.
void RegistrarFimDoTrabalho(int status) noexcept;

// A record as the state folder's file keeps it (one line each, fields by tabs).
struct RegistroDiario {
  std::string quando;  // local time, "AAAA-MM-DD HH:MM:SS"
  std::string comando, base, documento, impressora, tipoImpressora;
  int status = 0;
  long duracaoMs = 0, esperaMs = 0;
  std::string mensagem;
};

// The moment `t` as a record keeps it (`RegistroDiario::quando`).
std::string QuandoDoDiario(std::time_t t);

// $XDG_STATE_HOME/zarvo/registro, else ~/.local/state/zarvo/registro; nothing without
// an absolute folder to put it in.
std::optional<std::filesystem::path> ArquivoDoDiario();
// The records of that file, oldest first.
std::vector<RegistroDiario> LerArquivoDoDiario();
// A record's line of that file, and back.
std::string LinhaDoDiario(const RegistroDiario& r);
std::optional<RegistroDiario> LerLinhaDoDiario(std::string_view linha);

}  // namespace plataforma
