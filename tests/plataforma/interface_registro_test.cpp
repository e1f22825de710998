// The recording interface that other layers' tests drive, and the choice of the
// process-wide interface from ZARVO_INTERFACE.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/PastaTemporaria.h"
#include "plataforma/Interface.h"

namespace plataforma {
namespace {

using testes::VariavelDeAmbiente;

// The queue of answers is used only by Retry/Cancel boxes; OK boxes answer vbOK without touching
// it.
TEST(InterfaceRegistro, GuardaCadaCaixaERespondeRepetirCancelarDaFila) {
  InterfaceRegistro ui;
  // Two retries and then a cancel: the fifth box takes the last answer, and the sixth finds the
  // queue empty and cancels.
  ui.respostas = {vbRetry, vbRetry, vbCancel};
  struct Caso {
    Botoes botoes;
    int esperado;
  };
  // OK boxes answer OK and leave the queue to the Retry/Cancel boxes; an empty queue
  // cancels, as an unattended run would.
  const Caso casos[] = {
      {Botoes::OK, vbOK},
      {Botoes::RepetirCancelar, vbRetry},
      {Botoes::RepetirCancelar, vbRetry},
      {Botoes::OK, vbOK},
      {Botoes::RepetirCancelar, vbCancel},
      {Botoes::RepetirCancelar, vbCancel},
  };
  int n = 0;
  for (const auto& caso : casos) {
    const std::string texto = "caixa " + std::to_string(n++);
    EXPECT_EQ(ui.MsgBox(texto, Icone::Exclamacao, caso.botoes, "Atenção"), caso.esperado)
        << texto;
  }
  // Every box is recorded, whichever buttons it had, and the queue is used up.
  ASSERT_EQ(ui.mensagens.size(), std::size(casos));
  EXPECT_TRUE(ui.respostas.empty());
  // Index 2 is the third box, a Retry/Cancel box, recorded with its text, icon, buttons and title.
  EXPECT_EQ(ui.mensagens[2].texto, "caixa 2");
  EXPECT_EQ(ui.mensagens[2].icone, Icone::Exclamacao);
  EXPECT_EQ(ui.mensagens[2].botoes, Botoes::RepetirCancelar);
  EXPECT_EQ(ui.mensagens[2].titulo, "Atenção");
}

TEST(InterfaceRegistro, AcompanhaAJanelaDeStatusEOsEventos) {
  InterfaceRegistro ui;
  ui.MostrarJanelaStatus("Imprimindo comprovante de orçamento ...");
  ui.TrazerJanelaStatusAFrente();
  ui.TrazerJanelaStatusAFrente();
  ui.DoEvents();
  EXPECT_TRUE(ui.statusVisivel);
  EXPECT_EQ(ui.rotuloStatus, "Imprimindo comprovante de orçamento ...");
  // vezesAFrente counts every call, even when the window is already in front, and eventos counts
  // DoEvents calls.
  EXPECT_EQ(ui.vezesAFrente, 2);
  EXPECT_EQ(ui.eventos, 1);
  ui.FecharJanelaStatus();
  EXPECT_FALSE(ui.statusVisivel);
}

TEST(InterfaceRegistro, FechamentoDeForaChamaAAcaoDoPrograma) {
  InterfaceRegistro ui;
  ui.MostrarJanelaStatus("x");
  // With no action registered, a close from outside leaves the window shown.
  ui.SimularFechamentoStatus();  // without an action the close is ignored
  EXPECT_TRUE(ui.statusVisivel);
  int chamadas = 0;
  ui.AoFecharJanelaStatus([&] {
    ++chamadas;
    // The action may close the window itself, as the program's own action would.
    ui.FecharJanelaStatus();
  });
  ui.SimularFechamentoStatus();
  EXPECT_EQ(chamadas, 1);
  EXPECT_FALSE(ui.statusVisivel);
}

TEST(EscolhaDaInterface, RegistroEConsoleSaoEscolhidosPeloNomeSemCaixa) {
  // Both display variables are unset, so there is no graphical screen to choose.
  VariavelDeAmbiente semTela("DISPLAY", nullptr);
  VariavelDeAmbiente semWayland("WAYLAND_DISPLAY", nullptr);
  // Names are matched without regard to case.
  for (const char* nome : {"registro", "REGISTRO", "Registro"}) {
    VariavelDeAmbiente escolha("ZARVO_INTERFACE", nome);
    auto ui = EscolherInterface();
    EXPECT_NE(dynamic_cast<InterfaceRegistro*>(ui.get()), nullptr) << nome;
  }
  for (const char* nome : {"console", "CONSOLE"}) {
    VariavelDeAmbiente escolha("ZARVO_INTERFACE", nome);
    auto ui = EscolherInterface();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(dynamic_cast<InterfaceRegistro*>(ui.get()), nullptr) << nome;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ui->MsgBox("Teste", Icone::Nenhum, Botoes::OK, "T"), vbOK);
    // The console chosen this way writes its boxes to standard error, in the same "[title] text"
    // form.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[T] Teste\n") << nome;
  }
}

// With no screen, an absent or empty choice falls back to the console silently, while "gtk" or an
// unknown name falls back with a notice that names the variable and its value.
TEST(EscolhaDaInterface, SemTelaGraficaOuComNomeDesconhecidoUsaOConsoleEAvisa) {
  VariavelDeAmbiente semTela("DISPLAY", nullptr);
  VariavelDeAmbiente semWayland("WAYLAND_DISPLAY", nullptr);
  struct Caso {
    const char* valor;
    const char* aviso;  // part of the notice on standard error, or "" for none
  };
  const Caso casos[] = {
      {nullptr, ""},
      {"", ""},
      {"gtk", "ZARVO_INTERFACE=gtk"},
      {"janela", "ZARVO_INTERFACE=janela desconhecido"},
  };
  for (const auto& caso : casos) {
    const std::string nome = caso.valor ? caso.valor : "(ausente)";
    VariavelDeAmbiente escolha("ZARVO_INTERFACE", caso.valor);
    testing::internal::CaptureStderr();
    auto ui = EscolherInterface();
    // The notice is captured around the choice itself, separately from the box written afterwards.
    const std::string aviso = testing::internal::GetCapturedStderr();
    ASSERT_NE(ui, nullptr) << nome;
    EXPECT_EQ(dynamic_cast<InterfaceRegistro*>(ui.get()), nullptr) << nome;
    if (*caso.aviso) {
      EXPECT_NE(aviso.find(caso.aviso), std::string::npos) << nome << ": " << aviso;
    } else {
      EXPECT_EQ(aviso, "") << nome;
    }
    testing::internal::CaptureStderr();
    ui->MsgBox("Teste", Icone::Nenhum, Botoes::OK, "T");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[T] Teste\n") << nome;
  }
}

TEST(EscolhaDaInterface, AInterfaceDoProcessoPodeSerTrocadaEAtalhosUsamNa) {
  auto propria = std::make_unique<InterfaceRegistro>();
  InterfaceRegistro* registro = propria.get();
  registro->respostas = {vbRetry};
  // TrocarInterface installs the new interface and hands back the one it replaces, so it can be
  // restored at the end.
  auto anterior = TrocarInterface(std::move(propria));
  EXPECT_EQ(&InterfaceAtual(), registro);

  // With only a text, the MsgBox shortcut uses the application title, no icon and an OK button.
  EXPECT_EQ(MsgBox("Sem título"), vbOK);
  EXPECT_EQ(MsgBox("Tentar?", Icone::Critico, Botoes::RepetirCancelar, "ATENÇÃO!"), vbRetry);
  DoEvents();
  ASSERT_EQ(registro->mensagens.size(), 2u);
  EXPECT_EQ(registro->mensagens[0].titulo, kTituloAplicacao);
  EXPECT_EQ(registro->mensagens[0].icone, Icone::Nenhum);
  EXPECT_EQ(registro->mensagens[0].botoes, Botoes::OK);
  EXPECT_EQ(registro->mensagens[1].titulo, "ATENÇÃO!");
  EXPECT_EQ(registro->eventos, 1);

  // Without one set, the next use chooses afresh from the environment.
  auto devolvida = TrocarInterface(nullptr);
  EXPECT_EQ(devolvida.get(), registro);
  {
    VariavelDeAmbiente escolha("ZARVO_INTERFACE", "registro");
    Interface& nova = InterfaceAtual();
    EXPECT_NE(&nova, registro);
    EXPECT_NE(dynamic_cast<InterfaceRegistro*>(&nova), nullptr);
  }
  // Puts back the interface that was current before, so later tests see the process as they found
  // it.
  TrocarInterface(std::move(anterior));
}

}  // namespace
}  // namespace plataforma
