/*
 * Text form of Interface: writes to a given output stream (standard error by default) and reads
 * answers from a given input. The status window becomes one printed line, written only when the
 * label changes or the window was closed. A box prints its title, a word for the icon and the text
 * with its line breaks made the terminal's. Retry/Cancel is asked only when `perguntar_` is set;
 * otherwise it answers Cancel.
 */
#include <unistd.h>

#include <iostream>
#include <string>

#include "plataforma/Interface.h"

namespace plataforma {
namespace {

// The trailing ": " lets the word run straight into the text; Nenhum adds no prefix.
const char* PalavraDoIcone(Icone icone) {
  switch (icone) {
    case Icone::Critico: return "Erro: ";
    case Icone::Exclamacao: return "Atenção: ";
    case Icone::Informacao: return "Informação: ";
    case Icone::Nenhum: break;
  }
  return "";
}

// Messages carry the platform's CR LF line breaks; a bare CR would send the cursor
// back over the line on a terminal. Continuation lines are indented under the first.
std::string TextoParaTerminal(const std::string& texto) {
  std::string saida;
  for (size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == '\r' || c == '\n') {
      // CR LF counts as one break: "a\r\nb" gives "a\n  b", not two line breaks.
      if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
      saida += "\n  ";
    } else {
      saida += c;
    }
  }
  return saida;
}

class InterfaceConsole : public Interface {
 public:
  InterfaceConsole(std::istream& entrada, std::ostream& saida, bool perguntar)
      : entrada_(entrada), saida_(saida), perguntar_(perguntar) {}

  void MostrarJanelaStatus(const std::string& rotulo) override {
    // The same label again while the window is shown prints nothing; after FecharJanelaStatus the
    // same label prints again.
    if (visivel_ && rotulo == rotulo_) return;
    visivel_ = true;
    rotulo_ = rotulo;
    saida_ << rotulo << '\n' << std::flush;
  }

  void TrazerJanelaStatusAFrente() override {}

  void FecharJanelaStatus() override { visivel_ = false; }

  int MsgBox(const std::string& texto, Icone icone, Botoes botoes,
             const std::string& titulo) override {
    saida_ << '[' << titulo << "] " << PalavraDoIcone(icone) << TextoParaTerminal(texto) << '\n';
    if (botoes == Botoes::OK) {
      // Flushed so the box is out before the program goes on, since a given stream may buffer.
      saida_ << std::flush;
      return vbOK;
    }
    if (!perguntar_) {
      // Nobody can answer: a Retry would loop for ever on an unattended run.
      saida_ << "Repetir (R) / Cancelar (C)? C\n" << std::flush;
      return vbCancel;
    }
    return PerguntarRepetir();
  }

  void DoEvents() override {}

 private:
  int PerguntarRepetir() {
    for (;;) {
      saida_ << "Repetir (R) / Cancelar (C)? " << std::flush;
      std::string linha;
      // At the end of the input the answer is Cancel, so a closed input cannot make the question
      // loop for ever.
      if (!std::getline(entrada_, linha)) {
        saida_ << '\n' << std::flush;
        return vbCancel;
      }
      // Blank lines ask again, and only the first non-blank character counts: "retry" means Retry,
      // while "x" asks again.
      const auto inicio = linha.find_first_not_of(" \t\r");
      if (inicio == std::string::npos) continue;
      const char c = linha[inicio];
      if (c == 'r' || c == 'R') return vbRetry;
      if (c == 'c' || c == 'C') return vbCancel;
    }
  }

  std::istream& entrada_;
  std::ostream& saida_;
  const bool perguntar_;
  bool visivel_ = false;
  std::string rotulo_;
};

}  // namespace

std::unique_ptr<Interface> CriarInterfaceConsole(std::istream& entrada, std::ostream& saida,
                                                bool perguntar) {
  return std::make_unique<InterfaceConsole>(entrada, saida, perguntar);
}

std::unique_ptr<Interface> CriarInterfaceConsole() {
  // Asks only when standard input is a terminal; piped or redirected input gets Cancel.
  return CriarInterfaceConsole(std::cin, std::cerr, isatty(STDIN_FILENO) == 1);
}

}  // namespace plataforma
