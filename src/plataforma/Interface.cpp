/*
 * Holds the process-wide interface in a function-local static that starts empty, is filled by
 * InterfaceAtual through EscolherInterface on first use, and can be swapped by TrocarInterface.
 * The free MsgBox and DoEvents go through that interface and, once it returns, act on an end
 * request that PedirEncerramento left behind, so a window handler only stores the exit code. The
 * application title lives in another static, seeded from kTituloAplicacao.
 */
#include "plataforma/Interface.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "plataforma/AntesDeEsperar.h"
#include "plataforma/Diario.h"
#include "plataforma/Erro.h"
#include "plataforma/InterfaceGtk.h"
#include "plataforma/Modulos.h"
#include "plataforma/Texto.h"

namespace plataforma {
namespace {

std::unique_ptr<Interface>& Atual() {
  static std::unique_ptr<Interface> atual;
  return atual;
}

// An empty value counts as unset: DISPLAY set to "" gives false, just as a missing DISPLAY does.
bool VariavelDefinida(const char* nome) {
  const char* v = std::getenv(nome);
  return v != nullptr && *v != '\0';
}

// A display is worth trying only when the session names one; GTK would otherwise
// spend time failing to open a default display.
std::unique_ptr<Interface> GtkSeHouverTela() {
  if (!VariavelDefinida("DISPLAY") && !VariavelDefinida("WAYLAND_DISPLAY")) return nullptr;
  return CriarInterfaceGtk();
}

// -1 means no request is pending; any code of 0 or more is pending.
int& EncerramentoPedido() {
  static int codigo = -1;
  return codigo;
}

void EncerrarSePedido() {
  const int codigo = EncerramentoPedido();
  if (codigo < 0) return;
  // Reset before ending, so a MsgBox or DoEvents reached while EncerrarPrograma runs finds no
  // request and does not start the end again.
  EncerramentoPedido() = -1;
  EncerrarPrograma(codigo);
}

}  // namespace

// Default for the forms that are not graphical: no window is shown and nothing is chosen.
std::optional<std::string> Interface::MostrarNaTela(const std::string&, const std::string&,
                                                   const std::vector<std::string>&) {
  return std::nullopt;
}

std::unique_ptr<Interface> CriarInterfaceGtk() {
  std::string erro;
  // A null result comes with its reason in `erro`, which is printed before giving up on GTK.
  const FuncoesGtk* gtk = Modulo<FuncoesGtk>(kModuloGtk, kEntradaGtk, erro);
  if (!gtk) {
    std::cerr << "As janelas do GTK não estão disponíveis: " << erro << ".\n";
    return nullptr;
  }
  return gtk->criar();
}

std::unique_ptr<Interface> EscolherInterface() {
  // An unset variable reads as empty and falls through to the automatic choice without a warning.
  // The names ignore ASCII case, so "GTK" or "Console" match.
  const char* pedido = std::getenv("ZARVO_INTERFACE");
  const std::string_view nome = pedido ? pedido : "";
  if (IgualSemCaixaAscii(nome, "registro")) return std::make_unique<InterfaceRegistro>();
  if (IgualSemCaixaAscii(nome, "console")) return CriarInterfaceConsole();
  if (IgualSemCaixaAscii(nome, "gtk")) {
    // Asking for gtk with no display or no module falls back to the console rather than leaving
    // the program without an interface.
    if (auto gtk = GtkSeHouverTela()) return gtk;
    std::cerr << "ZARVO_INTERFACE=gtk: nenhuma tela gráfica disponível; usando o console.\n";
    return CriarInterfaceConsole();
  }
  if (!nome.empty()) {
    std::cerr << "ZARVO_INTERFACE=" << nome
              << " desconhecido (use gtk, console ou registro); escolha automática.\n";
  }
  if (auto gtk = GtkSeHouverTela()) return gtk;
  return CriarInterfaceConsole();
}

Interface& InterfaceAtual() {
  auto& atual = Atual();
  // The first call chooses; later calls return the same object until TrocarInterface replaces it.
  // After TrocarInterface(nullptr), the next call chooses again from the environment.
  if (!atual) atual = EscolherInterface();
  return *atual;
}

std::unique_ptr<Interface> TrocarInterface(std::unique_ptr<Interface> nova) {
  // Handing the previous interface back lets a test put it back afterwards.
  auto anterior = std::move(Atual());
  Atual() = std::move(nova);
  return anterior;
}

namespace {
std::string& Titulo() {
  static std::string titulo = kTituloAplicacao;
  return titulo;
}
}  // namespace

const std::string& TituloAplicacao() { return Titulo(); }
void DefinirTituloAplicacao(std::string titulo) {
  // The program's name: the journal's record says which command ran.
  if (TrabalhoAtual().comando.empty()) TrabalhoAtual().comando = titulo;
  Titulo() = std::move(titulo);
}

int MsgBox(const std::string& texto, Icone icone, Botoes botoes, const std::string& titulo) {
  AnotarMensagem(texto);  // for the station's journal
  AntesDeEsperar();  // a person may take minutes to answer
  const int resposta = InterfaceAtual().MsgBox(texto, icone, botoes, titulo);
  // A handler that ran while the box was open may have asked to end; it is honoured here, after
  // the toolkit has returned.
  EncerrarSePedido();
  return resposta;
}

void DoEvents() {
  InterfaceAtual().DoEvents();
  EncerrarSePedido();
}

// Only records the code; nothing ends until the next MsgBox or DoEvents returns.
void PedirEncerramento(int codigoSaida) { EncerramentoPedido() = codigoSaida; }

}  // namespace plataforma
