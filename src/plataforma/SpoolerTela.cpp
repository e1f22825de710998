// The screen printer, "tela:": the raw job is kept until it is concluded, then drawn as
// the paper would come out and shown in a window of the desktop, where the clerk prints
// it on a printer of the station or closes it. Printing sends the very bytes the job
// received, as if it had been opened on that printer; nothing is shown of a job
// abandoned before its end.
#include <algorithm>
#include <string>
#include <vector>

#include "plataforma/Diario.h"
#include "plataforma/Ini.h"
#include "plataforma/Interface.h"
#include "plataforma/InterpretadorEscp.h"
#include "plataforma/SpoolerDestinos.h"
#include "plataforma/Texto.h"
#include "plataforma/VisualizacaoPdf.h"

namespace plataforma {
namespace {

constexpr const char* kSemTela =
    "a impressora \"tela:\" mostra o comprovante numa janela e só funciona numa sessão gráfica; aqui não há tela";

class TrabalhoTela final : public TrabalhoGuardado {
 public:
  explicit TrabalhoTela(std::string documento) : documento_(std::move(documento)) {}

  std::string AvisoAposConcluir() const override { return aviso_; }
  bool FechadoSemImprimir() const override { return fechado_; }

 private:
  bool Entregar(const std::string& dados) override {
    const std::optional<DocumentoEscp> documento = LerParaDesenhar(dados, "A tela mostra");
    if (!documento) return false;
    std::string png;
    if (!DesenharPng(*documento, png)) {
      motivo_ = "O comprovante não pôde ser desenhado para a tela.";
      return false;
    }
    const std::optional<std::string> escolhida =
        InterfaceAtual().MostrarNaTela(documento_, png, ImpressorasDaEstacao());
    if (!escolhida) {
      fechado_ = true;
      motivo_ = "O comprovante foi fechado na tela sem ser impresso.";
      return false;
    }
    return Imprimir(*escolhida, dados);
  }

  // The job as it would have gone to `impressora` had it been opened there.
  bool Imprimir(const std::string& impressora, const std::string& dados) {
    AberturaImpressao aberta = AbrirImpressao(impressora, documento_, TipoDocumento::Bruto);
    Trabalho& registro = TrabalhoAtual();
    registro.tipoImpressora = "tela, impresso em " + registro.tipoImpressora;
    if (!aberta) {
      motivo_ = "A impressora \"" + impressora + "\", escolhida na tela, não pôde ser aberta" +
                (aberta.motivo.empty() ? "." : ": " + aberta.motivo);
      return false;
    }
    if (!aberta.trabalho->Escrever(dados) || !aberta.trabalho->Concluir()) {
      const std::string motivo = aberta.trabalho->MotivoFalha();
      motivo_ = "O comprovante não pôde ser entregue à impressora \"" + impressora + "\", escolhida na tela" +
                (motivo.empty() ? "." : ": " + motivo);
      return false;
    }
    aviso_ = aberta.trabalho->AvisoAposConcluir();
    return true;
  }

  std::string documento_;
  std::string aviso_;
  bool fechado_ = false;
};

std::string NomeDaTela(std::string_view resto) {
  return std::string(kPrefixoTela) + std::string(resto);
}

}  // namespace

std::vector<std::string> ImpressorasDaEstacao() {
  std::vector<std::string> nomes;
  const auto acrescentar = [&](const std::string& nome) {
    if (!EmBranco(nome) && !nome.starts_with(kPrefixoTela) && std::find(nomes.begin(), nomes.end(), nome) == nomes.end())
      nomes.push_back(nome);
  };
  for (const char* chave : {"Impressora1", "Impressora2"}) {
    std::string valor;
    LerPerfil("Imprime Bobina", chave, "", valor, 1024, "ZARVO.INI");
    acrescentar(Trim(valor));
  }
  for (const std::string& fila : FilasDeImpressao()) acrescentar(fila);
  return nomes;
}

AberturaImpressao AbrirImpressaoTela(std::string_view resto, std::string_view documento, TipoDocumento tipo) {
  if (!resto.empty())
    return Falha("A impressora \"" + NomeDaTela(resto) + "\" não existe: a tela se escreve só \"tela:\".");
  if (tipo == TipoDocumento::Pdf)
    return Falha("A impressora \"tela:\" mostra comprovantes de impressora matricial ou de bobina; este documento é "
                 "feito para impressora de página.");
  if (!InterfaceAtual().Grafica()) return Falha(std::string(kSemTela) + ".");
  std::string erro;
  if (!DesenhoDisponivel(erro)) return Falha("A impressora \"tela:\" não está disponível: " + erro + ".");
  return {std::make_unique<TrabalhoTela>(std::string(documento)), {}};
}

EstadoImpressora ConsultarImpressoraTela(std::string_view resto) {
  EstadoImpressora e;
  e.respondeu = true;
  e.situacao = "tela";
  if (!resto.empty()) {
    e.motivo = "a tela se escreve só \"tela:\"";
    return e;
  }
  e.existe = e.aceitaTrabalhos = true;
  return e;
}

}  // namespace plataforma
