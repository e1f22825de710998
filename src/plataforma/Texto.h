// Text as the system counts it: std::string holding UTF-8, measured and cut in
// characters (code points), never bytes; plus the Windows-1252 code page in which
// text leaves the program (printer jobs, INI files).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plataforma {

// A byte that is not part of valid UTF-8 counts as one character and is kept as it is.
long Len(std::string_view s);
std::u32string DecodificarUtf8(std::string_view s);
std::string CodificarUtf8(char32_t c);
// True when every byte belongs to a well-formed sequence (no overlong forms,
// surrogates or code points past U+10FFFF).
bool Utf8Valido(std::string_view s);
// The text with each byte that belongs to no valid sequence replaced by U+FFFD.
std::string Utf8Reparado(std::string_view s);

// Left/Right/Mid count characters; a negative length or a start below 1 is error 5.
std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);
std::string Mid(std::string_view s, long inicio);
std::string Mid(std::string_view s, long inicio, long tamanho);

std::string Space(long n);
std::string Repetir(long n, std::string_view caractere);  // String$(n, c): first character of c

// Only the blank (U+0020) is trimmed; tabs and other white space stay.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

// 1-based character positions, 0 when not found; an empty search finds `inicio`.
long InStr(std::string_view s, std::string_view procura);
long InStr(long inicio, std::string_view s, std::string_view procura);
long InStrRev(std::string_view s, std::string_view procura);

std::string Replace(std::string_view s, std::string_view procura, std::string_view troca);

// Case mapping of the platform over the Windows-1252 repertoire (é↔É, ç↔Ç, ÿ↔Ÿ, š↔Š,
// œ↔Œ, ž↔Ž); characters outside it are left as they are.
char32_t MaiusculaDe(char32_t c);
char32_t MinusculaDe(char32_t c);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

// Windows-1252 <-> UTF-8. A character outside the code page becomes "?". The five
// unassigned bytes (0x81 0x8D 0x8F 0x90 0x9D) map to the C1 controls of the same value.
std::string ParaWindows1252(std::string_view utf8);
std::string DeWindows1252(std::string_view bytes);
// Code of one character in the code page, or -1 when it has none.
int CodigoWindows1252(char32_t c);
char32_t CaractereWindows1252(unsigned char byte);

// Chr(code) for a code 0..255 of the code page (error 5 outside); Asc of the first
// character (error 5 for empty text; "?" code for characters outside the code page).
std::string Chr(long codigo);
int Asc(std::string_view s);

// True when the text is empty or made of blanks only.
bool EmBranco(std::string_view s);

// Spaces and tabs removed from both ends (Trim keeps the tabs).
std::string_view SemBrancos(std::string_view s);

// Equal when only the case of ASCII letters differs: for fixed names (formats,
// settings), not for the system's text.
bool IgualSemCaixaAscii(std::string_view a, std::string_view b);

}  // namespace plataforma
