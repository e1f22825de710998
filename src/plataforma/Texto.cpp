/*
 * Text routines in the style of BASIC string functions, where positions and lengths count UTF-8
 * characters and start at 1, plus conversion between UTF-8 and Windows-1252. Every routine walks
 * the text through TamanhoSequencia, which decodes one sequence and treats each invalid byte as a
 * one-byte character of its own, so no input ever stops a scan. Deslocamento turns a character
 * count into a byte offset for Left, Right, Mid and InStr. Negative counts or starts below 1 raise
 * erro::ChamadaInvalida through Lancar.
 */
#include "plataforma/Texto.h"

#include <array>

#include "plataforma/Erro.h"

namespace plataforma {
namespace {

// Length of the valid UTF-8 sequence that starts at s[i], or 1 for an invalid byte.
size_t TamanhoSequencia(std::string_view s, size_t i, char32_t* cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    if (cp) *cp = b0;
    return 1;
  }
  size_t n;
  char32_t v;
  // The lead byte gives the length, and its mask keeps the payload bits: 0xC3 0xA9 gives n=2 and
  // v=3, then (3<<6)|0x29 = 0xE9.
  if ((b0 & 0xE0) == 0xC0) {
    n = 2;
    v = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3;
    v = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4;
    v = b0 & 0x07;
  } else {
    if (cp) *cp = 0xFFFD;
    return 1;
  }
  // A sequence cut off by the end of the text is invalid, not read past the end.
  if (i + n > s.size()) {
    if (cp) *cp = 0xFFFD;
    return 1;
  }
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      if (cp) *cp = 0xFFFD;
      return 1;
    }
    v = (v << 6) | (b & 0x3F);
  }
  // Overlong forms such as 0xC0 0x80 (n=2, v=0), surrogates and values above 0x10FFFF are
  // rejected. Only the first byte is consumed, so the next byte is examined afresh.
  const bool longa = (n == 2 && v < 0x80) || (n == 3 && v < 0x800) || (n == 4 && v < 0x10000);
  if (longa || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
    if (cp) *cp = 0xFFFD;
    return 1;
  }
  if (cp) *cp = v;
  return n;
}

// Byte offset of character number `n` (0-based); s.size() when past the end.
size_t Deslocamento(std::string_view s, long n) {
  size_t i = 0;
  // A negative n leaves the offset at 0, and a count past the end stops at s.size().
  while (n > 0 && i < s.size()) {
    i += TamanhoSequencia(s, i, nullptr);
    --n;
  }
  return i;
}

// Index i holds the character for byte 0x80 + i. CaractereWindows1252 reads it, and
// CodigoWindows1252 searches it the other way.
constexpr std::array<char32_t, 32> kFaixa80{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

template <typename F>
std::string Mapear(std::string_view s, F f) {
  std::string r;
  r.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    char32_t c;
    size_t n = TamanhoSequencia(s, i, &c);
    // Only an invalid byte gives n == 1 with 0xFFFD. A well-formed U+FFFD is three bytes long and
    // still goes through f.
    if (n == 1 && c == 0xFFFD) {
      r.push_back(s[i]);  // invalid byte kept as it is
    } else if (const char32_t m = f(c); m < 0x80) {
      r.push_back(static_cast<char>(m));  // most text is ASCII: no encoding round trip
    } else {
      r += CodificarUtf8(m);
    }
    i += n;
  }
  return r;
}

}  // namespace

long Len(std::string_view s) {
  long n = 0;
  // Each invalid byte counts as one character.
  for (size_t i = 0; i < s.size(); i += TamanhoSequencia(s, i, nullptr)) ++n;
  return n;
}

bool Utf8Valido(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = TamanhoSequencia(s, i, nullptr);
    if (n == 1 && static_cast<unsigned char>(s[i]) >= 0x80) return false;
    i += n;
  }
  return true;
}

std::string Utf8Reparado(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t n = TamanhoSequencia(s, i, nullptr);
    // Each invalid byte becomes one fixed replacement sequence, while valid sequences are copied
    // byte for byte.
    if (n == 1 && static_cast<unsigned char>(s[i]) >= 0x80)
      r += "\xEF\xBF\xBD";
    else
      r.append(s.substr(i, n));
    i += n;
  }
  return r;
}

std::u32string DecodificarUtf8(std::string_view s) {
  std::u32string r;
  r.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    char32_t c;
    // Each invalid byte becomes its own U+FFFD.
    i += TamanhoSequencia(s, i, &c);
    r.push_back(c);
  }
  return r;
}

// There is no range check: the value is written in as many bytes as its size needs, for example
// 0xE9 as 0xC3 0xA9.
std::string CodificarUtf8(char32_t c) {
  std::string r;
  if (c < 0x80) {
    r.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    r.push_back(static_cast<char>(0xC0 | (c >> 6)));
    r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    r.push_back(static_cast<char>(0xE0 | (c >> 12)));
    r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    r.push_back(static_cast<char>(0xF0 | (c >> 18)));
    r.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return r;
}

std::string Left(std::string_view s, long n) {
  if (n < 0) Lancar(erro::ChamadaInvalida);
  // n past the end returns the whole text.
  return std::string(s.substr(0, Deslocamento(s, n)));
}

std::string Right(std::string_view s, long n) {
  if (n < 0) Lancar(erro::ChamadaInvalida);
  const long total = Len(s);
  // Asking for the whole length or more returns s. Otherwise the tail starts total - n characters
  // in: "abcd" with n=1 starts at offset 3.
  if (n >= total) return std::string(s);
  return std::string(s.substr(Deslocamento(s, total - n)));
}

std::string Mid(std::string_view s, long inicio) {
  if (inicio < 1) Lancar(erro::ChamadaInvalida);
  return std::string(s.substr(Deslocamento(s, inicio - 1)));
}

std::string Mid(std::string_view s, long inicio, long tamanho) {
  if (inicio < 1 || tamanho < 0) Lancar(erro::ChamadaInvalida);
  const size_t a = Deslocamento(s, inicio - 1);
  // The length is counted from a, so a tamanho running past the end just stops at the end.
  const size_t b = a + Deslocamento(s.substr(a), tamanho);
  return std::string(s.substr(a, b - a));
}

std::string Space(long n) {
  if (n < 0) Lancar(erro::ChamadaInvalida);
  return std::string(static_cast<size_t>(n), ' ');
}

std::string Repetir(long n, std::string_view caractere) {
  if (n < 0 || caractere.empty()) Lancar(erro::ChamadaInvalida);
  // Only the first character of caractere is repeated: "ab" with n=3 gives "aaa". An invalid first
  // byte is repeated alone.
  const std::string c(caractere.substr(0, TamanhoSequencia(caractere, 0, nullptr)));
  std::string r;
  r.reserve(c.size() * static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) r += c;
  return r;
}

std::string LTrim(std::string_view s) {
  // Only spaces are trimmed; tabs stay, unlike in SemBrancos.
  const size_t a = s.find_first_not_of(' ');
  return a == std::string_view::npos ? std::string() : std::string(s.substr(a));
}

std::string RTrim(std::string_view s) {
  const size_t b = s.find_last_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(0, b + 1));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

long InStr(std::string_view s, std::string_view procura) { return InStr(1, s, procura); }

long InStr(long inicio, std::string_view s, std::string_view procura) {
  if (inicio < 1) Lancar(erro::ChamadaInvalida);
  // Nothing is found in an empty text, not even an empty search.
  if (s.empty()) return 0;
  const size_t a = Deslocamento(s, inicio - 1);
  // Deslocamento cannot tell the end from past it, hence the count check. inicio = Len(s)+1 is
  // still allowed, so "abc" from 4 with an empty search returns 4.
  if (inicio - 1 > Len(s)) return 0;
  if (procura.empty()) return inicio;
  const size_t p = s.find(procura, a);
  if (p == std::string_view::npos) return 0;
  // The byte position is converted back to a 1-based character position.
  return Len(s.substr(0, p)) + 1;
}

long InStrRev(std::string_view s, std::string_view procura) {
  // An empty search matches after the last character.
  if (procura.empty()) return Len(s);
  const size_t p = s.rfind(procura);
  if (p == std::string_view::npos) return 0;
  return Len(s.substr(0, p)) + 1;
}

std::string Replace(std::string_view s, std::string_view procura, std::string_view troca) {
  // An empty search would match everywhere without advancing, so the text is returned unchanged.
  if (procura.empty()) return std::string(s);
  std::string r;
  size_t i = 0;
  for (;;) {
    const size_t p = s.find(procura, i);
    if (p == std::string_view::npos) break;
    r.append(s.substr(i, p - i));
    r.append(troca);
    // Matches do not overlap: replacing "aa" with "b" in "aaa" gives "ba".
    i = p + procura.size();
  }
  r.append(s.substr(i));
  return r;
}

char32_t MaiusculaDe(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  // Latin-1 lowercase letters sit 0x20 above their capitals, for example U+E9 goes to U+C9. 0xF7
  // is excluded from this shift.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  switch (c) {
    case 0xFF: return 0x178;
    case 0x161: return 0x160;
    case 0x153: return 0x152;
    case 0x17E: return 0x17D;
    default: return c;
  }
}

char32_t MinusculaDe(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  switch (c) {
    case 0x178: return 0xFF;
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    default: return c;
  }
}

std::string UCase(std::string_view s) { return Mapear(s, MaiusculaDe); }
std::string LCase(std::string_view s) { return Mapear(s, MinusculaDe); }

int CodigoWindows1252(char32_t c) {
  // Code points below 0x80 and 0xA0–0xFF are their own byte. Any other is looked for in the table,
  // giving -1 when absent.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (size_t i = 0; i < kFaixa80.size(); ++i)
    if (kFaixa80[i] == c) return static_cast<int>(0x80 + i);
  return -1;
}

char32_t CaractereWindows1252(unsigned char byte) {
  // Outside 0x80–0x9F the byte value is the code point.
  if (byte >= 0x80 && byte < 0xA0) return kFaixa80[byte - 0x80];
  return byte;
}

std::string ParaWindows1252(std::string_view utf8) {
  std::string r;
  r.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    // ASCII is the same byte in both: a run of it is copied whole.
    size_t fim = i;
    while (fim < utf8.size() && static_cast<unsigned char>(utf8[fim]) < 0x80) ++fim;
    if (fim > i) {
      r.append(utf8.data() + i, fim - i);
      i = fim;
      continue;
    }
    char32_t c;
    // An invalid byte decodes to 0xFFFD, which the table lacks, so it becomes '?'.
    i += TamanhoSequencia(utf8, i, &c);
    const int codigo = CodigoWindows1252(c);
    r.push_back(codigo < 0 ? '?' : static_cast<char>(codigo));
  }
  return r;
}

std::string DeWindows1252(std::string_view bytes) {
  std::string r;
  r.reserve(bytes.size());
  for (char b : bytes) {
    if (static_cast<unsigned char>(b) < 0x80) r.push_back(b);
    else r += CodificarUtf8(CaractereWindows1252(static_cast<unsigned char>(b)));
  }
  return r;
}

std::string Chr(long codigo) {
  if (codigo < 0 || codigo > 255) Lancar(erro::ChamadaInvalida);
  // The byte is read as Windows-1252 and returned as UTF-8: Chr(0xE9) gives the two bytes 0xC3
  // 0xA9.
  return CodificarUtf8(CaractereWindows1252(static_cast<unsigned char>(codigo)));
}

int Asc(std::string_view s) {
  if (s.empty()) Lancar(erro::ChamadaInvalida);
  char32_t c;
  // Only the first character is read. One with no Windows-1252 byte gives '?' (63).
  TamanhoSequencia(s, 0, &c);
  const int codigo = CodigoWindows1252(c);
  return codigo < 0 ? '?' : codigo;
}

bool EmBranco(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string_view SemBrancos(std::string_view s) {
  // The result is a view into s, so s must outlive it.
  const auto branco = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && branco(s.front())) s.remove_prefix(1);
  while (!s.empty() && branco(s.back())) s.remove_suffix(1);
  return s;
}

bool IgualSemCaixaAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Only A–Z are folded, so accented letters must match exactly.
  const auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (minuscula(a[i]) != minuscula(b[i])) return false;
  }
  return true;
}

}  // namespace plataforma
