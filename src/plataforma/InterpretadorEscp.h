// Reads a raw ESC/P job, as the system sends it to a dot-matrix or roll printer, into a
// page model: the texts of each page with the row, the horizontal position and the print
// mode they were printed in. The preview printers draw this model; nothing here draws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// Horizontal positions are in 1/120 inch, the unit in which every ESC/P pitch is a whole
// number: a pica character is 12, a condensed one 7 (17.1 cpi), double width doubles it.
inline constexpr int kUnidadesPorPolegada = 120;
inline constexpr int kLarguraPica = 12;
inline constexpr int kLarguraCondensada = 7;
inline constexpr int kLinhasPorPolegada = 6;
// The form the receipt is printed on: 66 lines of 1/6 inch, 130 condensed columns.
inline constexpr int kLinhasFormulario = 66;
inline constexpr int kColunasFormulario = 130;
// Where the carriage of a narrow dot-matrix printer ends (8 inches): a character that
// would cross it goes to the start of the next line, as the printer does.
inline constexpr int kMargemDireitaEscp = 8 * kUnidadesPorPolegada;

struct AtributosEscp {
  bool condensado = false;
  bool expandido = false;  // double width, by SO for one line or ESC W 1 until ESC W 0
  bool operator==(const AtributosEscp&) const = default;
};

// Characters printed one after another on one row in one print mode.
struct TrechoEscp {
  int linha = 0;        // from 0, the top row of the page
  int posicao = 0;      // left edge of the first character, 1/120 inch from the left margin
  int largura = 0;      // of each character, 1/120 inch
  AtributosEscp atributos;
  std::string texto;    // UTF-8, decoded from Windows-1252

  int Caracteres() const;
  int Fim() const { return posicao + largura * Caracteres(); }
};

enum class CorteEscp { Nenhum, Total, Parcial };

struct PaginaEscp {
  std::vector<TrechoEscp> trechos;
  int linhas = 0;  // rows the page reached: the last row with text or a line feed, plus one
  CorteEscp corte = CorteEscp::Nenhum;  // how a roll piece was cut off at its end
};

// A job that sets a page length (ESC C) or feeds a form (FF) is a continuous form; any
// other is a roll, whose pieces end at the cutter.
enum class PapelEscp { Formulario, Bobina };

struct DocumentoEscp {
  PapelEscp papel = PapelEscp::Bobina;
  int linhasPorPagina = kLinhasFormulario;  // of the form; the last length the job set
  std::vector<PaginaEscp> paginas;

  // The right edge of the widest row of every page, 1/120 inch.
  int LarguraUsada() const;
};

// Reads every byte of the job. Nothing is refused: an unknown ESC command is skipped with
// the argument bytes ESC/P gives it, a command cut short by the end of the job is
// dropped, and a control byte without meaning here is ignored.
//
// - Text is Windows-1252; the five bytes the code page leaves undefined print nothing.
// - SI or ESC SI turns condensed print on, DC2 off; SO or ESC SO turns double width on
//   until the end of the line or DC4; ESC W n (1 or '1' on, 0 or '0' off) until changed;
//   ESC ! n sets both from bits 2 and 5; ESC @ resets them; ESC P, M and g choose 10, 12
//   and 15 cpi.
// - CR returns to the left margin; LF (and VT) also feeds one line; HT goes to the next
//   of the default tab stops, every 8 characters; BS steps one character back.
// - FF ends the page. ESC C n (or ESC C 0 m, in inches) sets the page length; once set,
//   a line feed that reaches it starts the next page, as a form printer's does.
// - ESC w and ESC m are the roll printers' full and partial cut (the station's default
//   cut strings), as are ESC i and GS V: on a roll each cut ends a piece.
DocumentoEscp InterpretarEscp(std::string_view bytes);

}  // namespace plataforma
