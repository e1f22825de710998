// Whole-file reads and replacements for small files that other programs read at any
// moment (settings files): a replacement is seen whole or not at all, and a crash in the
// middle leaves the old file in place.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace plataforma {

// Reads every byte of a regular file; false when it is missing, is not a regular file
// or cannot be read.
bool LerArquivoInteiro(const std::filesystem::path& caminho, std::string& conteudo);

// True when the file exists and may not be written: no write permission bit at all (the
// platform's read-only attribute) or no write access for this process.
bool ArquivoSomenteLeitura(const std::filesystem::path& caminho);

// Which symbolic links lead a replacement to its file. A job printed to a file in a
// folder that others may write must not follow a link planted there by someone else to
// a file of the printing user: such a job follows only the links of its own user.
enum class Ligacoes {
  Quaisquer,
  // Owned by this process's effective user, or by root: root could write the file
  // anyway, and the system's own names for devices (udev's links in /dev) are root's.
  DoUsuario,
};

enum class Destino {
  Resolvido,
  LigacaoInvalida,        // a link that could not be read, or a loop of links
  LigacaoDeOutroUsuario,  // refused under Ligacoes::DoUsuario
};

// The file that a replacement of `destino` writes (at the end of the links that the
// name itself is, each one checked against `ligacoes`, else `destino` itself) and the
// folder that receives it ("." for a bare name). Links among the folders of the path
// are not looked at. When the result is not Resolvido, `alvo` is empty and `pasta` ".".
Destino ResolverDestino(const std::filesystem::path& destino, std::filesystem::path& alvo,
                        std::filesystem::path& pasta, Ligacoes ligacoes = Ligacoes::Quaisquer);

// Writes `conteudo` to a new file in the same folder, flushes it to disk and renames it
// over `destino` (over the target of its symbolic links, as ResolverDestino finds it).
// An existing file keeps its permissions and, where allowed, its owner; a new one gets
// 0666 less the umask. A read-only or non-regular destination, or a link that
// `ligacoes` refuses, is refused. On any failure `destino` is as it was, the temporary
// file is gone, and the result is false. The temporary files of earlier replacements
// of the same file whose run is over (killed before its rename; see MarcaProcesso.h) are
// removed first.
bool SubstituirArquivo(const std::filesystem::path& destino, std::string_view conteudo,
                       Ligacoes ligacoes = Ligacoes::Quaisquer);

// Forces the folder's entries (files renamed into it, made or removed in it) to the
// disk, so that a power cut cannot take back what a program has reported done; an empty
// path is the current folder. False when the folder cannot be opened or forced (some
// network file systems cannot).
bool SincronizarPasta(const std::filesystem::path& pasta);

// Makes the folders of `pasta` that are missing, up to the first path that exists, each
// with `modo` less the umask; a folder that exists is never changed. With `forcar`, each
// new folder's entry in its parent is forced to the disk. True when `pasta` is a folder
// afterwards.
bool CriarPastas(const std::filesystem::path& pasta, mode_t modo = 0777, bool forcar = true);

// A file built whole beside its final name under a provisional one that says which
// run makes it, ".NAME.TASK-MACHINE-PID" (a number after it when that name is taken), and
// renamed into place only when it is done. Nothing is created here.
std::filesystem::path NomeProvisorio(const std::filesystem::path& destino, std::string_view tarefa);

// Removes from `pasta` the provisional files of `tarefa` (any NAME), with SQLite's
// journal files beside them, whose run is over: a run killed before its rename. Only
// regular files of this user are touched; those of live runs never, nor, for a day,
// those of other machines (MarcaProcesso.h).
void RemoverProvisoriosAbandonados(const std::filesystem::path& pasta, std::string_view tarefa);

}  // namespace plataforma
