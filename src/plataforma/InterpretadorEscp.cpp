#include "plataforma/InterpretadorEscp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "plataforma/Texto.h"

namespace plataforma {
namespace {

constexpr unsigned char kESC = 0x1B, kGS = 0x1D;
constexpr int kTabulacao = 8;  // the printers' default tab stops, in characters

// Bytes of argument after ESC and its command letter, for the commands of fixed length.
// Commands that carry data of their own length are read apart (ArgumentosVariaveis).
int ArgumentosFixos(unsigned char comando) {
  switch (comando) {
    case ' ': case '!': case '%': case '+': case '-': case '/': case '3': case 'A': case 'C':
    case 'J': case 'I': case 'N': case 'Q': case 'R': case 'S': case 'U': case 'W': case 'a':
    case 'h': case 'j': case 'k': case 'l': case 'p': case 'q': case 'r': case 's': case 't':
    case 'x': case 0x19:
      return 1;
    case '$': case '\\': case '?': case 'c': case 'd': case 'e': case 'f':
      return 2;
    case '&': case ':': case 'X':
      return 3;
    default:
      // ESC 0..9, ESC @, E..H, M, O, P, T, g, < = > and ESC SI/SO take none; so does an
      // unknown command, as the least that can be lost of the text that follows.
      return 0;
  }
}

// Bytes per column of a graphics line of ESC *, by its density.
size_t BytesPorColuna(unsigned char densidade) {
  if (densidade >= 32 && densidade <= 40) return 3;
  if (densidade >= 71 && densidade <= 73) return 6;
  return 1;
}

class Interpretador {
 public:
  explicit Interpretador(std::string_view bytes) : b_(bytes) {}

  DocumentoEscp Executar() {
    while (i_ < b_.size()) {
      const auto c = static_cast<unsigned char>(b_[i_++]);
      if (c == kESC) Escape();
      else if (c == kGS) Grupo();
      else if (c < 0x20 || c == 0x7F) Controle(c);
      else Caractere(c);
    }
    if (PaginaUsada()) FecharPagina();
    return std::move(doc_);
  }

 private:
  // Byte `n` after the current position, or -1 past the end of the job.
  int Byte(size_t n) const { return i_ + n < b_.size() ? static_cast<unsigned char>(b_[i_ + n]) : -1; }
  // Skips `n` bytes; a command cut short by the end of the job ends there.
  void Pular(size_t n) { i_ = std::min(b_.size(), i_ + n); }
  size_t Numero16(size_t n) const { return Byte(n) < 0 || Byte(n + 1) < 0 ? 0 : Byte(n) + 256u * Byte(n + 1); }

  void Controle(unsigned char c) {
    switch (c) {
      case '\r': x_ = 0; break;
      case '\n': case '\v': AvancarLinha(); break;
      case '\f': AvancarPagina(); break;
      case '\t': {
        // A tab stop past the right margin does not exist: the carriage stays, as on the
        // printer, and no run of tabs can carry it off the page.
        const int proximo = (x_ / (kTabulacao * Largura()) + 1) * kTabulacao * Largura();
        if (proximo <= kMargemDireitaEscp) x_ = proximo;
        break;
      }
      case '\b': x_ = std::max(0, x_ - Largura()); break;
      case 0x0F: condensado_ = true; break;        // SI
      case 0x12: condensado_ = false; break;       // DC2
      case 0x0E: expandidoLinha_ = true; break;    // SO
      case 0x14: expandidoLinha_ = false; break;   // DC4
      default: break;  // NUL, BEL, DC1, DC3, CAN, DEL...: nothing to draw
    }
  }

  void Escape() {
    const int comando = Byte(0);
    if (comando < 0) return;
    Pular(1);
    switch (comando) {
      case 0x0F: condensado_ = true; return;
      case 0x0E: expandidoLinha_ = true; return;
      case '@':
        condensado_ = expandidoLinha_ = expandidoFixo_ = false;
        pica_ = kLarguraPica;
        return;
      case 'P': pica_ = 12; return;
      case 'M': pica_ = 10; return;
      case 'g': pica_ = 8; return;
      case 'w': Cortar(CorteEscp::Total); return;
      case 'm': case 'i': Cortar(CorteEscp::Parcial); return;
      case 'W':
        // 1 and '1' turn it on, 0 and '0' off; turning it off also ends an SO.
        if (Byte(0) >= 0) {
          expandidoFixo_ = (Byte(0) & 1) != 0;
          if (!expandidoFixo_) expandidoLinha_ = false;
        }
        Pular(1);
        return;
      case '!':
        if (Byte(0) >= 0) {
          condensado_ = (Byte(0) & 0x04) != 0;
          expandidoFixo_ = (Byte(0) & 0x20) != 0;
          pica_ = (Byte(0) & 0x01) ? 10 : kLarguraPica;
        }
        Pular(1);
        return;
      case 'C': ComprimentoPagina(); return;
      case '*': Pular(3 + Numero16(1) * BytesPorColuna(static_cast<unsigned char>(std::max(Byte(0), 0)))); return;
      case 'K': case 'L': case 'Y': case 'Z': Pular(2 + Numero16(0)); return;
      case '^': Pular(3 + 2 * Numero16(1)); return;
      case '(': Pular(3 + Numero16(1)); return;
      case 'B': case 'D': case 'b': AteNulo(); return;
      default: Pular(static_cast<size_t>(ArgumentosFixos(static_cast<unsigned char>(comando)))); return;
    }
  }

  // GS commands are ESC/POS, sent by a roll printer's cut or set-up strings; only the
  // cut matters here, the others are skipped with their one argument.
  void Grupo() {
    const int comando = Byte(0);
    if (comando < 0) return;
    Pular(1);
    if (comando != 'V') {
      Pular(1);
      return;
    }
    const int modo = Byte(0);
    Pular(modo == 65 || modo == 66 ? 2 : 1);
    Cortar(modo == 1 || modo == 49 || modo == 66 ? CorteEscp::Parcial : CorteEscp::Total);
  }

  void AteNulo() {
    while (i_ < b_.size() && b_[i_] != '\0') ++i_;
    Pular(1);
  }

  void ComprimentoPagina() {
    const int n = Byte(0);
    if (n < 0) return;
    Pular(1);
    int linhas = n;
    if (n == 0) {
      const int polegadas = Byte(0);
      Pular(1);
      linhas = std::max(polegadas, 0) * kLinhasPorPolegada;
    }
    // A length of zero is not a page; the printer keeps the one it had.
    if (linhas <= 0) return;
    doc_.linhasPorPagina = linhas;
    comprimentoDefinido_ = true;
    doc_.papel = PapelEscp::Formulario;
  }

  int Largura() const {
    int l = pica_;
    if (condensado_) l = pica_ == kLarguraPica ? kLarguraCondensada : pica_ == 10 ? 6 : pica_;
    return expandidoLinha_ || expandidoFixo_ ? 2 * l : l;
  }

  AtributosEscp Atributos() const { return {condensado_, expandidoLinha_ || expandidoFixo_}; }

  void Caractere(unsigned char c) {
    // The five bytes the code page leaves undefined decode to C1 controls: not printed.
    const char32_t u = CaractereWindows1252(c);
    if (u >= 0x80 && u < 0xA0) return;
    const int largura = Largura();
    if (x_ > 0 && x_ + largura > kMargemDireitaEscp) AvancarLinha();
    const AtributosEscp a = Atributos();
    auto& trechos = pagina_.trechos;
    if (trechos.empty() || trechos.back().linha != linha_ || trechos.back().Fim() != x_ ||
        trechos.back().largura != largura || !(trechos.back().atributos == a))
      trechos.push_back({linha_, x_, largura, a, {}});
    trechos.back().texto += CodificarUtf8(u);
    Usar(linha_);
    x_ += largura;
  }

  void Usar(int linha) {
    pagina_.linhas = std::max(pagina_.linhas, linha + 1);
    usada_ = true;
  }

  void AvancarLinha() {
    x_ = 0;
    expandidoLinha_ = false;
    ++linha_;
    Usar(linha_ - 1);
    if (comprimentoDefinido_ && linha_ >= doc_.linhasPorPagina) {
      FecharPagina();
      // The paper now stands at the top of the next form: a form feed here feeds nothing.
      noTopoAposQuebra_ = true;
    }
  }

  void AvancarPagina() {
    doc_.papel = PapelEscp::Formulario;
    x_ = 0;
    expandidoLinha_ = false;
    if (noTopoAposQuebra_ && !PaginaUsada()) {
      noTopoAposQuebra_ = false;
      return;
    }
    FecharPagina();
  }

  void Cortar(CorteEscp corte) {
    // A form printer has no cutter, and a cut with nothing above it makes no piece.
    if (doc_.papel == PapelEscp::Formulario || !PaginaUsada()) return;
    x_ = 0;
    pagina_.corte = corte;
    FecharPagina();
  }

  bool PaginaUsada() const { return usada_; }

  void FecharPagina() {
    doc_.paginas.push_back(std::move(pagina_));
    pagina_ = {};
    linha_ = 0;
    usada_ = false;
    noTopoAposQuebra_ = false;
  }

  std::string_view b_;
  size_t i_ = 0;
  DocumentoEscp doc_;
  PaginaEscp pagina_;
  int linha_ = 0;
  int x_ = 0;
  int pica_ = kLarguraPica;
  bool condensado_ = false;
  bool expandidoLinha_ = false;
  bool expandidoFixo_ = false;
  bool comprimentoDefinido_ = false;
  bool usada_ = false;
  bool noTopoAposQuebra_ = false;
};

}  // namespace

int TrechoEscp::Caracteres() const { return static_cast<int>(Len(texto)); }

int DocumentoEscp::LarguraUsada() const {
  int largura = 0;
  for (const PaginaEscp& p : paginas)
    for (const TrechoEscp& t : p.trechos) largura = std::max(largura, t.Fim());
  return largura;
}

DocumentoEscp InterpretarEscp(std::string_view bytes) { return Interpretador(bytes).Executar(); }

}  // namespace plataforma
