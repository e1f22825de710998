// The console interface: message boxes on standard error, Retry/Cancel asked on a
// terminal and cancelled without one, the status label written once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "plataforma/Interface.h"

namespace plataforma {
namespace {

// The prompt printed before each Retry/Cancel answer is read; the tests count its copies to learn
// how many times the box asked.
constexpr const char* kPergunta = "Repetir (R) / Cancelar (C)? ";

// Counts every starting position of parte in texto, overlaps included, because the search resumes
// one character after each match rather than after the whole match.
size_t Ocorrencias(const std::string& texto, const std::string& parte) {
  size_t n = 0;
  for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

// OK boxes are written as "[title] " plus an icon prefix ("Erro: ", "Atenção: ", "Informação: ",
// or none for Icone::Nenhum), then the text and one newline, and they answer vbOK.
TEST(InterfaceConsole, CaixaOKEscreveTituloIconeETextoSemLerAEntrada) {
  struct Caso {
    Icone icone;
    const char* esperado;
  };
  const Caso casos[] = {
      {Icone::Nenhum, "[Atenção] Texto da caixa.\n"},
      {Icone::Critico, "[Atenção] Erro: Texto da caixa.\n"},
      {Icone::Exclamacao, "[Atenção] Atenção: Texto da caixa.\n"},
      {Icone::Informacao, "[Atenção] Informação: Texto da caixa.\n"},
  };
  for (const auto& caso : casos) {
    // The input holds an answer, so a box that read from it would move tellg away from 0.
    std::istringstream entrada("r\n");
    std::ostringstream saida;
    // The third argument says whether the input counts as a terminal: with true a Retry/Cancel box
    // waits for an answer, with false it cancels at once.
    auto ui = CriarInterfaceConsole(entrada, saida, true);
    EXPECT_EQ(ui->MsgBox("Texto da caixa.", caso.icone, Botoes::OK, "Atenção"), vbOK);
    EXPECT_EQ(saida.str(), caso.esperado);
    EXPECT_EQ(entrada.tellg(), 0) << "an OK box must not consume the terminal's input";
  }
}

// Each of "\r\n", "\r" and "\n" ends a line, and the next line is indented by two spaces, so
// "\r\n" yields one break and not two.
TEST(InterfaceConsole, QuebrasDeLinhaDaPlataformaViramLinhasRecuadas) {
  std::istringstream entrada;
  std::ostringstream saida;
  auto ui = CriarInterfaceConsole(entrada, saida, false);
  ui->MsgBox("Primeira\r\nSegunda\rTerceira\nQuarta", Icone::Nenhum, Botoes::OK, "T");
  EXPECT_EQ(saida.str(), "[T] Primeira\n  Segunda\n  Terceira\n  Quarta\n");
}

// Answers are matched case-insensitively after leading spaces, and a trailing "\r" is tolerated;
// "x", an empty line, a blank line and "sim" are refused and the question is asked again, so
// "x\n\n  \nr\n" asks 4 times. End of input cancels, and whatever follows an accepted answer is
// never read.
TEST(InterfaceConsole, RepetirCancelarPerguntaNoTerminalAteUmaRespostaValida) {
  struct Caso {
    const char* digitado;
    int esperado;
    size_t perguntas;
  };
  const Caso casos[] = {
      {"r\n", vbRetry, 1},
      {"R\n", vbRetry, 1},
      {"  repetir\n", vbRetry, 1},
      {"c\n", vbCancel, 1},
      {"Cancelar\r\n", vbCancel, 1},
      {"x\n\n  \nr\n", vbRetry, 4},
      {"sim\nc\nr\n", vbCancel, 2},
      {"", vbCancel, 1},          // end of input: nobody is there to answer
      {"talvez", vbCancel, 2},    // one wrong answer, then end of input
  };
  for (const auto& caso : casos) {
    std::istringstream entrada(caso.digitado);
    std::ostringstream saida;
    auto ui = CriarInterfaceConsole(entrada, saida, true);
    EXPECT_EQ(ui->MsgBox("Impressora desligada.", Icone::Critico, Botoes::RepetirCancelar,
                         "ATENÇÃO!"),
              caso.esperado)
        << '"' << caso.digitado << '"';
    const std::string escrito = saida.str();
    // rfind with position 0 only matches at the start, so this checks that the output begins with
    // the box line.
    EXPECT_EQ(escrito.rfind("[ATENÇÃO!] Erro: Impressora desligada.\n", 0), 0u) << escrito;
    EXPECT_EQ(Ocorrencias(escrito, kPergunta), caso.perguntas) << escrito;
  }
}

// Without a terminal, the prompt is still written with "C" after it, so the log shows what was
// chosen, and the input is left unread.
TEST(InterfaceConsole, SemTerminalRepetirCancelarCancelaSemLer) {
  std::istringstream entrada("r\n");
  std::ostringstream saida;
  auto ui = CriarInterfaceConsole(entrada, saida, false);
  EXPECT_EQ(ui->MsgBox("Falhou.", Icone::Exclamacao, Botoes::RepetirCancelar, "T"), vbCancel);
  EXPECT_EQ(saida.str(), "[T] Atenção: Falhou.\nRepetir (R) / Cancelar (C)? C\n");
  EXPECT_EQ(entrada.tellg(), 0);
}

// A label is written only when it differs from the one already shown, and bringing the window
// forward or running DoEvents writes nothing; once the window is closed, the same label is written
// again.
TEST(InterfaceConsole, RotuloDeStatusEscritoUmaVezPorExibicao) {
  std::istringstream entrada;
  std::ostringstream saida;
  auto ui = CriarInterfaceConsole(entrada, saida, false);
  ui->MostrarJanelaStatus("Imprimindo comprovante de orçamento ...");
  ui->TrazerJanelaStatusAFrente();
  ui->MostrarJanelaStatus("Imprimindo comprovante de orçamento ...");
  ui->DoEvents();
  EXPECT_EQ(saida.str(), "Imprimindo comprovante de orçamento ...\n");
  ui->MostrarJanelaStatus("Outro rótulo");
  ui->FecharJanelaStatus();
  ui->MostrarJanelaStatus("Outro rótulo");
  EXPECT_EQ(saida.str(),
            "Imprimindo comprovante de orçamento ...\nOutro rótulo\nOutro rótulo\n");
}

// The process's own standard input: not a terminal here, so a Retry/Cancel box
// cancels instead of waiting for an answer that will never come.
TEST(InterfaceConsole, FormaPadraoUsaStderrECancelaQuandoAEntradaNaoETerminal) {
  // A copy of the real standard input is kept so that it can be put back after the test.
  const int guardada = dup(STDIN_FILENO);
  ASSERT_GE(guardada, 0);
  const int nulo = open("/dev/null", O_RDONLY);
  ASSERT_GE(nulo, 0);
  // /dev/null now takes the place of standard input, so the default interface finds no terminal
  // there.
  ASSERT_EQ(dup2(nulo, STDIN_FILENO), STDIN_FILENO);
  // dup2 has already made its own descriptor, so the one from open is no longer needed.
  close(nulo);

  auto ui = CriarInterfaceConsole();
  // The default interface writes its boxes to standard error, which is captured here.
  testing::internal::CaptureStderr();
  const int resposta = ui->MsgBox("Tentar de novo?", Icone::Nenhum, Botoes::RepetirCancelar, "T");
  const std::string escrito = testing::internal::GetCapturedStderr();

  // Standard input is restored before the checks, so a failed expectation never leaves the rest of
  // the program reading /dev/null.
  dup2(guardada, STDIN_FILENO);
  close(guardada);
  EXPECT_EQ(resposta, vbCancel);
  EXPECT_EQ(escrito, "[T] Tentar de novo?\nRepetir (R) / Cancelar (C)? C\n");
}

}  // namespace
}  // namespace plataforma
