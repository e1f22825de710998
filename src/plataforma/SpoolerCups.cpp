// Printers that are CUPS queues, reached with libcups on the server the environment
// names (CUPS_SERVER, client.conf, else the local scheduler). The job is one document,
// raw or PDF, streamed as it is written; a job never concluded is cancelled.
#include <optional>
#include <string>

#include "plataforma/SpoolerDestinos.h"

#ifdef ZARVO_COM_CUPS
#include <cups/cups.h>
#endif

namespace plataforma {

#ifndef ZARVO_COM_CUPS

AberturaImpressao AbrirImpressaoCups(std::optional<std::string_view>, std::string_view, TipoDocumento) {
  return {nullptr, "Programa compilado sem CUPS: use uma impressora \"arquivo:CAMINHO\"."};
}

#else

namespace {

// Address family 0: whichever of IPv4 and IPv6 the server name resolves to.
constexpr int kQualquerFamilia = 0;

// A print utility must never hang on a server that does not answer: every connection
// gives up after these waits instead of the library's own, much longer ones.
constexpr int kEsperaConexaoMs = 3000;
constexpr double kEsperaRespostaSegundos = 5.0;
constexpr double kEsperaTrabalhoSegundos = 30.0;

struct FechaConexao {
  void operator()(http_t* http) const { httpClose(http); }
};
using Conexao = std::unique_ptr<http_t, FechaConexao>;

int Desistir(http_t*, void*) { return 0; }

// Without it libcups would ask for a password on the terminal when a server wants one.
const char* SemSenha(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

Conexao Conectar(double espera) {
  cupsSetPasswordCB2(SemSenha, nullptr);
  Conexao conexao(httpConnect2(cupsServer(), ippPort(), nullptr, kQualquerFamilia, cupsEncryption(), 1,
                               kEsperaConexaoMs, nullptr));
  if (conexao) httpSetTimeout(conexao.get(), espera, Desistir, nullptr);
  return conexao;
}

std::string UltimoErro() {
  const char* texto = cupsLastErrorString();
  return texto ? texto : "";
}

// The scheduler's own rule for queue names. Checking it here keeps odd names (empty,
// which libcups would take as "the default printer", paths, "fila@servidor") from ever
// reaching a request.
bool NomeDeFilaValido(std::string_view nome) {
  if (nome.empty() || nome.size() > 127) return false;
  for (char c : nome) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= ' ' || b == 127 || c == '/' || c == '\\' || c == '?' || c == '\'' || c == '"' ||
        c == '#' || c == '@')
      return false;
  }
  return true;
}

// One small request before the lookup: cupsGetNamedDest falls back, on any failure, to a
// network search through a connection of its own that has no short waits.
bool ServidorResponde(http_t* http) {
  ipp_t* pedido = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-name");
  ipp_t* resposta = cupsDoRequest(http, pedido, "/");
  if (!resposta) return false;
  ippDelete(resposta);
  return true;
}

void CancelarTrabalho(const std::string& fila, int numero) {
  Conexao conexao = Conectar(kEsperaRespostaSegundos);
  if (conexao) cupsCancelJob2(conexao.get(), fila.c_str(), numero, 0);
}

class TrabalhoCups final : public TrabalhoImpressao {
 public:
  TrabalhoCups(Conexao conexao, std::string fila, int numero)
      : conexao_(std::move(conexao)), fila_(std::move(fila)), numero_(numero) {}
  ~TrabalhoCups() override {
    if (!concluido_) Abandonar();
  }

  bool Escrever(std::string_view bytes) override {
    if (concluido_ || falhou_) return false;
    if (bytes.empty()) return true;
    if (cupsWriteRequestData(conexao_.get(), bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
      falhou_ = true;
      return false;
    }
    return true;
  }

  bool Concluir() override {
    if (concluido_) return false;
    // A document with a hole in it is worse than none.
    if (falhou_) {
      Abandonar();
      return false;
    }
    concluido_ = true;
    const ipp_status_t estado = cupsFinishDocument(conexao_.get(), fila_.c_str());
    conexao_.reset();
    if (estado > IPP_STATUS_OK_EVENTS_COMPLETE) {
      CancelarTrabalho(fila_, numero_);
      return false;
    }
    return true;
  }

 private:
  void Abandonar() {
    concluido_ = true;
    // Closing the connection cuts the document short, and the server drops it; the job
    // itself, left without a document, is then cancelled on a connection of its own.
    conexao_.reset();
    CancelarTrabalho(fila_, numero_);
  }

  Conexao conexao_;
  std::string fila_;
  int numero_;
  bool concluido_ = false;
  bool falhou_ = false;
};

}  // namespace

AberturaImpressao AbrirImpressaoCups(std::optional<std::string_view> fila, std::string_view documento,
                                     TipoDocumento tipo) {
  if (fila && !NomeDeFilaValido(*fila))
    return Falha("Nome de fila de impressão inválido: \"" + std::string(fila->substr(0, 64)) + "\".");
  const std::string nome(fila.value_or(""));
  const std::string titulo(documento);
  const char* formato = tipo == TipoDocumento::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;

  Conexao conexao = Conectar(kEsperaRespostaSegundos);
  if (!conexao)
    return Falha(std::string("Não foi possível conectar ao servidor de impressão ") + cupsServer() +
                 ": " + UltimoErro());
  if (!ServidorResponde(conexao.get()))
    return Falha(std::string("O servidor de impressão ") + cupsServer() +
                 " não respondeu: " + UltimoErro());

  // A null name asks libcups for the user's default destination.
  cups_dest_t* destino = cupsGetNamedDest(conexao.get(), fila ? nome.c_str() : nullptr, nullptr);
  if (!destino && !fila) return Falha("Nenhuma impressora padrão está definida no CUPS.");
  if (!destino) return Falha(UltimoErro());
  const std::string nomeFila = destino->name;
  cupsFreeDests(1, destino);

  const int numero = cupsCreateJob(conexao.get(), nomeFila.c_str(), titulo.c_str(), 0, nullptr);
  if (numero == 0) return Falha("A fila " + nomeFila + " recusou o trabalho: " + UltimoErro());
  if (cupsStartDocument(conexao.get(), nomeFila.c_str(), numero, titulo.c_str(), formato, 1) !=
      HTTP_STATUS_CONTINUE) {
    const std::string motivo = UltimoErro();
    conexao.reset();
    CancelarTrabalho(nomeFila, numero);
    return Falha("A fila " + nomeFila + " recusou o documento: " + motivo);
  }
  httpSetTimeout(conexao.get(), kEsperaTrabalhoSegundos, Desistir, nullptr);
  return {std::make_unique<TrabalhoCups>(std::move(conexao), nomeFila, numero), {}};
}

#endif

}  // namespace plataforma
