// Private-profile (INI) files as the platform's profile functions read and write
// them: names compared without letter case, values cut to the buffer size, bare file
// names resolved in the folder that stands for the Windows folder, Windows-1252 on disk
// (or UTF-8, for a file that a Linux editor saved so: each file keeps its encoding).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace plataforma {

// The folder that stands for the Windows folder: $ZARVO_PASTA_WINDOWS, else
// $XDG_CONFIG_HOME/zarvo, else ~/.config/zarvo.
std::filesystem::path PastaWindows();

// A name without a folder ("/") lives in PastaWindows(); any other path is used as
// given. As Windows file names ignore letter case, a bare name that is missing there is
// looked up without letter case ("ZARVO.INI" finds "zarvo.ini"); when nothing matches,
// the name as given is the one a write creates.
std::filesystem::path CaminhoPerfil(std::string_view arquivo);

// GetPrivateProfileString: copies into `valor` the value of the key, or `padrao` when
// the file, the section or the key is missing, cut to tamanho - 1 characters; returns
// the number of characters copied. Section and key names compare without letter case,
// with surrounding blanks ignored; the value has surrounding blanks removed and one
// pair of enclosing quotes dropped, as the platform does. Comment lines (";"), lines
// without "=" and broken headers are never keys; IniTexto.h tells how lines read.
// The default is copied as given, blanks included (a default of one blank gives one
// blank). tamanho <= 0 gives the empty text and 0. Text passed in ends at its first NUL.
// Each read sees the file as it is at that moment, or, inside a LoteDePerfil, as it was
// when first read in it; what was taken apart of it is kept between reads while the
// file stays the same (IniEmMemoria.h).
long LerPerfil(std::string_view secao, std::string_view chave, std::string_view padrao,
               std::string& valor, long tamanho, std::string_view arquivo);

// WritePrivateProfileString: sets the value of the key, adding the key at the end of
// its section, or the section at the end of the file, when missing. Every other byte
// of the file stays as it was; the file is replaced atomically. Returns false when the
// file cannot be written (nothing is then changed): a read-only file, a missing folder
// (only the one of PastaWindows() is created), a name that the file could not give back
// (a line break or NUL in a name, an empty key, a key holding "=" or starting with "["
// or ";"). The value ends at its first line break or NUL, so that it cannot add lines.
// A new key is written with the blanks around its name removed.
bool GravarPerfil(std::string_view secao, std::string_view chave, std::string_view valor,
                  std::string_view arquivo);

// True when the file holds the key, whatever its value (the default of a read is then
// not used).
bool ChaveNoPerfil(std::string_view secao, std::string_view chave, std::string_view arquivo);

enum class CodificacaoPerfil { Ausente, Windows1252, Utf8 };
// How the file is read and written: UTF-8 when its bytes are valid UTF-8 holding some
// multi-byte character (ini::EhUtf8), else Windows-1252, as the suite keeps them.
CodificacaoPerfil CodificacaoDoPerfil(std::string_view arquivo);

// One reading of profile files made of many reads. While a guard is alive, the reads of
// its thread look at a file (stat) once, the first time its name is read, and then take
// its values from what was taken apart then: a change made by another program after that
// look shows only once the outermost guard has ended. A GravarPerfil of this process, of
// any file and in any thread, shows at once: the next read looks at its file again.
// Guards may be nested; outside them every read looks at the file.
class LoteDePerfil {
 public:
  LoteDePerfil();
  ~LoteDePerfil();
  LoteDePerfil(const LoteDePerfil&) = delete;
  LoteDePerfil& operator=(const LoteDePerfil&) = delete;
};

// One replacement per file for a run of writes (a writer that saves a hundred keys):
// while a guard of the thread is alive, GravarPerfil keeps its writes and answers whether
// the file may be written; when the outermost guard ends, each file is read once, under
// the writers' turn, gets every value in the order written, and is replaced once. Reads
// meanwhile see the files as they were. Guards may be nested.
class LoteDeGravacao {
 public:
  LoteDeGravacao();
  ~LoteDeGravacao();
  LoteDeGravacao(const LoteDeGravacao&) = delete;
  LoteDeGravacao& operator=(const LoteDeGravacao&) = delete;
  // Writes now (the outermost guard); false when a file could not be written.
  bool Concluir();

 private:
  bool dono_ = false;
  bool concluido_ = false;
  bool resultado_ = true;
};

}  // namespace plataforma
