// The user interface the platform gave: the status window, modal message boxes and
// the call that lets pending window events run. GTK 3 when a display is present, the
// console otherwise, and a recording form for tests; ZARVO_INTERFACE chooses.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plataforma {

enum class Icone { Nenhum, Critico, Exclamacao, Informacao };
enum class Botoes { OK, RepetirCancelar };

// Answers of a message box, with the platform's numbers.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbRetry = 4;

// Title of the application, used when a message names none: the name of the command
// that runs, which each command other than the print job sets when it starts.
inline constexpr const char* kTituloAplicacao = "imprime-orcamento";
const std::string& TituloAplicacao();
void DefinirTituloAplicacao(std::string titulo);

class Interface {
 public:
  virtual ~Interface() = default;
  // Shows the status window with its label; it stays until FecharJanelaStatus.
  virtual void MostrarJanelaStatus(const std::string& rotulo) = 0;
  // Brings the window to the front and paints it at once.
  virtual void TrazerJanelaStatusAFrente() = 0;
  virtual void FecharJanelaStatus() = 0;
  // Modal message box; returns vbOK, vbRetry or vbCancel.
  virtual int MsgBox(const std::string& texto, Icone icone, Botoes botoes,
                     const std::string& titulo) = 0;
  // Lets pending window events run (DoEvents).
  virtual void DoEvents() = 0;
  // True when the boxes show on a desktop, where nobody reads standard error: what the
  // console alone would have told must then come in a box as well.
  virtual bool Grafica() const { return false; }

  // The screen printer's window: `png` (the job's pages drawn one below the other) under
  // the title `titulo`, a choice among `impressoras` and the buttons Imprimir and
  // Fechar. Waits until it closes; the printer chosen to print on, or nothing when it
  // was closed without printing. Only a graphical interface shows it: the others say
  // nothing was chosen.
  virtual std::optional<std::string> MostrarNaTela(const std::string& titulo, const std::string& png,
                                                   const std::vector<std::string>& impressoras);

  // What to do when the user closes the status window by other means than the
  // program (a window manager's close); without it such a close is ignored.
  void AoFecharJanelaStatus(std::function<void()> acao) { aoFecharStatus_ = std::move(acao); }

 protected:
  std::function<void()> aoFecharStatus_;
};

// The process-wide interface, chosen on first use: ZARVO_INTERFACE=gtk|console|registro,
// else GTK when a display is present and GTK is built in, else the console.
Interface& InterfaceAtual();
// Replaces the process-wide interface (tests); returns the previous one.
std::unique_ptr<Interface> TrocarInterface(std::unique_ptr<Interface> nova);

// The choice above made afresh from the environment, without touching the
// process-wide interface.
std::unique_ptr<Interface> EscolherInterface();

// Shortcut for the common message box.
int MsgBox(const std::string& texto, Icone icone = Icone::Nenhum, Botoes botoes = Botoes::OK,
           const std::string& titulo = TituloAplicacao());
void DoEvents();

// Asks the program to end with `codigoSaida` once control is back in the program's own
// code: a window event's handler must not unwind through the toolkit. DoEvents and
// MsgBox end the program (ProgramaEncerrado) when they return with a request pending.
void PedirEncerramento(int codigoSaida);

// Console form: the box goes to standard error with its title; Retry/Cancel is asked
// on the terminal when standard input is one, else the answer is Cancel.
std::unique_ptr<Interface> CriarInterfaceConsole();
// The same over given streams (they must outlive it); `perguntar` says whether the
// input is a terminal that may be asked.
std::unique_ptr<Interface> CriarInterfaceConsole(std::istream& entrada, std::ostream& saida,
                                                bool perguntar);
// GTK 3 form; nullptr when GTK is not built in or no display can be opened.
std::unique_ptr<Interface> CriarInterfaceGtk();

// Recording form for tests: keeps every box and status call. An OK box answers vbOK;
// a Retry/Cancel box takes its answer from the front of `respostas`, vbCancel when
// the queue is empty.
class InterfaceRegistro : public Interface {
 public:
  struct Mensagem {
    std::string texto;
    Icone icone;
    Botoes botoes;
    std::string titulo;
  };
  void MostrarJanelaStatus(const std::string& rotulo) override;
  void TrazerJanelaStatusAFrente() override;
  void FecharJanelaStatus() override;
  int MsgBox(const std::string& texto, Icone icone, Botoes botoes, const std::string& titulo) override;
  void DoEvents() override { ++eventos; }
  bool Grafica() const override { return grafica; }
  // Records the window and answers with `escolhaNaTela`.
  std::optional<std::string> MostrarNaTela(const std::string& titulo, const std::string& png,
                                           const std::vector<std::string>& impressoras) override;
  // Acts as a user closing the status window from outside the program.
  void SimularFechamentoStatus();

  std::vector<Mensagem> mensagens;
  std::vector<int> respostas;  // consumed from the front
  std::string rotuloStatus;
  bool statusVisivel = false;
  int vezesAFrente = 0;
  int eventos = 0;
  bool grafica = false;  // records as a desktop's boxes would be shown
  struct Tela {
    std::string titulo;
    std::string png;
    std::vector<std::string> impressoras;
  };
  std::vector<Tela> telas;
  std::optional<std::string> escolhaNaTela;  // what each screen window answers
};

}  // namespace plataforma
