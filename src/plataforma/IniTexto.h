// The text of a private-profile file, handled as the bytes it holds on disk: finding
// the value of one key, and producing the file with one key set while every other byte
// stays. Names and values here are already in the file's encoding: Windows-1252, the
// suite's, or UTF-8 for a file that a Linux editor saved so (see EhUtf8).
//
// How lines read:
// - A line ends at CR LF, LF or a lone CR; the last line may lack its end.
// - A UTF-8 byte order mark at the start of the file belongs to no line.
// - A NUL byte ends the readable text of its line, as it ends a C string on the
//   platform; the bytes after it are kept on writes but never read.
// - Blanks (spaces and tabs) around a line, a name or a value do not count.
// - A line starting with ";" is a comment: never a section, never a key.
// - A line starting with "[" that holds a "]" opens the section named by the text up to
//   its last "]" ("[]" is a section with an empty name). A "[" without "]" opens
//   nothing and is no key: the section before it goes on.
// - Any other line holding "=" is a key: the name is the text before the first "=".
//   A line without "=" is no key. Keys before the first section belong to none.
// - With the same section twice, only the first counts; inside it the first key wins.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plataforma::ini {

// True for a file that is valid UTF-8 and holds at least one multi-byte character (or
// starts with the UTF-8 byte order mark). A Windows-1252 file with accented letters is
// practically never valid UTF-8; a file of plain ASCII is taken as Windows-1252, which
// reads the same.
bool EhUtf8(std::string_view conteudo);

// Names compare without letter case (the platform's mapping over the Windows-1252
// repertoire, in either encoding) and without the blanks around them.
bool MesmoNome(std::string_view a, std::string_view b, bool utf8 = false);

// The text up to its first NUL, where a C string on the platform ends.
std::string_view AteNul(std::string_view s);

// The value of the key: what follows the first "=" without the blanks around it and
// without one pair of enclosing quotes (' or ") that match. Nothing when the section or
// the key is missing, or when `chave` is empty.
std::optional<std::string_view> ProcurarValor(std::string_view conteudo, std::string_view secao,
                                              std::string_view chave);

// Every key of one file, taken by the same rules as ProcurarValor, for a file that is
// read many times: one walk over the file builds it, and each lookup is then one
// search instead of a walk. The values point into the bytes that the index holds.
class Indice {
 public:
  explicit Indice(std::string conteudo);
  Indice(const Indice&) = delete;
  Indice& operator=(const Indice&) = delete;

  struct Chave {
    std::string_view valor;    // what ProcurarValor gives
    std::string_view escrito;  // every byte after the "=" up to the line end: what ComValor replaces
  };

  // The key that ProcurarValor(conteudo, secao, chave) and ComValor take; nullptr when
  // ProcurarValor finds nothing. Names are in the file's encoding.
  const Chave* Procurar(std::string_view secao, std::string_view chave) const;

  // EhUtf8 of the file.
  bool Utf8() const { return utf8_; }

 private:
  std::string conteudo_;
  bool utf8_ = false;
  // Section and key names compared without letter case or blanks, joined by a NUL that
  // no name holds; only the first section of a name and its first key of a name count.
  struct Hash {
    using is_transparent = void;  // so that a lookup needs no std::string of its own
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Chave, Hash, std::equal_to<>> chaves_;
};

// The file with the key set to `valor`. An existing key keeps everything up to and
// including its "="; what followed is replaced. A missing key goes after the last
// non-blank line of the section; a missing section goes at the end of the file. New
// lines end as the file's first line does (CR LF when it has none). The caller makes
// sure that no name or value holds a line break or NUL and that the key has no "=".
std::string ComValor(std::string_view conteudo, std::string_view secao, std::string_view chave,
                     std::string_view valor);

}  // namespace plataforma::ini
