// The CUPS module (libzarvo-cups.so): printers that are CUPS queues, reached with libcups
// on the server the environment names (CUPS_SERVER, client.conf, else the local
// scheduler). The job is one document, raw or PDF, streamed as it is written; a job never
// concluded is cancelled. Its queues' state, for the clerk and the technician.
#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "plataforma/Modulos.h"
#include "plataforma/SpoolerCups.h"
#include "plataforma/SpoolerDestinos.h"
#include "plataforma/TextoSistema.h"

#include <cups/cups.h>
#include <sys/stat.h>

namespace plataforma {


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

// The last request's failure in Portuguese: the status the server gave, else the
// server's own words; a connection that failed says why in the system's terms.
std::string UltimoErro() {
  switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND: return "a fila não existe neste servidor de impressão";
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return "a fila não está aceitando trabalhos (cupsaccept a libera)";
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED: return "o servidor de impressão não deu permissão a este usuário";
    case IPP_STATUS_ERROR_NOT_POSSIBLE: return "o servidor de impressão não pode fazer isso agora";
    case IPP_STATUS_ERROR_DEVICE: return "a impressora informou um erro";
    case IPP_STATUS_ERROR_TIMEOUT: return "a impressora não respondeu a tempo";
    case IPP_STATUS_ERROR_INTERNAL: return "erro interno do servidor de impressão";
    case IPP_STATUS_ERROR_BUSY: return "o servidor de impressão está ocupado";
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED: return "a fila não aceita este tipo de documento";
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: return "o servidor de impressão não está disponível";
    default: break;
  }
  const char* texto = cupsLastErrorString();
  return texto && *texto ? texto : "o servidor de impressão recusou o pedido";
}

// Why no connection to the print server could be made, after httpConnect2 failed: a
// local socket that is not there means the scheduler is not running; otherwise the
// system's reason when it kept one.
std::string MotivoSemConexao(int numero) {
  const char* servidor = cupsServer();
  if (servidor && *servidor == '/') {
    struct stat st {};
    return TextoDoErroSistema(::stat(servidor, &st) == 0 ? ECONNREFUSED : ENOENT);
  }
  switch (numero) {
    case ECONNREFUSED:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case ENETUNREACH:
    case ENETDOWN:
    case ETIMEDOUT: return TextoDoErroSistema(numero);
    default: return "o servidor não respondeu";
  }
}

// What a printer-state-reasons keyword means, without its "-error", "-warning" or
// "-report" ending; "" for one that says nothing to a clerk.
std::string MotivoDaFila(std::string_view motivo) {
  for (std::string_view fim : {"-error", "-warning", "-report"})
    if (motivo.size() > fim.size() && motivo.substr(motivo.size() - fim.size()) == fim) {
      motivo.remove_suffix(fim.size());
      break;
    }
  struct Par {
    std::string_view chave, texto;
  };
  static constexpr Par kMotivos[] = {
      {"none", ""},
      {"paused", "a fila foi parada (cupsenable a libera)"},
      {"offline", "a impressora está desligada ou desconectada"},
      {"media-empty", "acabou o papel"},
      {"media-needed", "falta papel"},
      {"media-jam", "o papel enroscou"},
      {"door-open", "a tampa da impressora está aberta"},
      {"cover-open", "a tampa da impressora está aberta"},
      {"interlock-open", "a tampa da impressora está aberta"},
      {"marker-supply-empty", "a fita ou a tinta acabou"},
      {"toner-empty", "a fita ou a tinta acabou"},
      {"marker-supply-low", "a fita ou a tinta está no fim"},
      {"toner-low", "a fita ou a tinta está no fim"},
      {"connecting-to-device", "conectando à impressora"},
      {"timed-out", "a impressora não respondeu"},
      {"shutdown", "a impressora está sendo desligada"},
      {"stopping", "a impressora está parando"},
      {"cups-missing-filter", "falta o filtro do CUPS para este tipo de documento"},
      {"other", "a impressora informou um problema"},
  };
  for (const Par& p : kMotivos)
    if (p.chave == motivo) return std::string(p.texto);
  return std::string(motivo);
}

// A reason that keeps a job from printing now: an error, and the states a printer
// reports without calling them errors.
bool MotivoImpede(std::string_view motivo) {
  if (motivo.size() > 6 && motivo.substr(motivo.size() - 6) == "-error") return true;
  for (std::string_view base : {"paused", "offline", "media-empty", "media-needed", "media-jam", "door-open",
                                "cover-open", "marker-supply-empty", "toner-empty"})
    if (motivo.substr(0, base.size()) == base) return true;
  return false;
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

// The queue's state through Get-Printer-Attributes on an open connection.
EstadoImpressora EstadoDaFila(http_t* http, const std::string& fila) {
  EstadoImpressora e;
  e.respondeu = true;
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   fila.c_str());
  ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const kAtributos[] = {"printer-state", "printer-is-accepting-jobs", "printer-state-reasons",
                                           "printer-state-message"};
  ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, kAtributos);
  ipp_t* resposta = cupsDoRequest(http, pedido, "/");
  if (!resposta || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
    if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) e.respondeu = resposta != nullptr;
    e.motivo = UltimoErro();
    ippDelete(resposta);
    return e;
  }
  e.existe = true;
  const int estado = ippGetInteger(ippFindAttribute(resposta, "printer-state", IPP_TAG_ENUM), 0);
  e.aceitaTrabalhos = ippGetBoolean(ippFindAttribute(resposta, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN), 0);
  e.parada = estado == IPP_PSTATE_STOPPED;
  e.situacao = e.parada ? "parada" : (estado == IPP_PSTATE_PROCESSING ? "imprimindo" : "pronta");
  bool impede = e.parada;
  std::string motivos;
  if (ipp_attribute_t* razoes = ippFindAttribute(resposta, "printer-state-reasons", IPP_TAG_KEYWORD)) {
    for (int i = 0; i < ippGetCount(razoes); ++i) {
      const char* razao = ippGetString(razoes, i, nullptr);
      if (!razao) continue;
      impede = impede || MotivoImpede(razao);
      const std::string texto = MotivoDaFila(razao);
      if (!texto.empty() && motivos.find(texto) == std::string::npos) motivos += (motivos.empty() ? "" : "; ") + texto;
    }
  }
  // The text a technician gave (cupsdisable -r, cupsreject -r) or the printer sent; the
  // scheduler's own defaults say nothing the state does not.
  if (const char* mensagem = ippGetString(ippFindAttribute(resposta, "printer-state-message", IPP_TAG_TEXT), 0, nullptr);
      mensagem && *mensagem && std::string_view(mensagem) != "Rejecting Jobs" && std::string_view(mensagem) != "Paused")
    motivos += (motivos.empty() ? "" : ": ") + std::string(mensagem);
  if (!e.aceitaTrabalhos)
    motivos = "a fila recusa trabalhos novos (cupsaccept a libera)" + std::string(motivos.empty() ? "" : "; ") + motivos;
  if (impede || !e.aceitaTrabalhos) e.motivo = motivos;
  if (impede && !e.parada) e.situacao = "com problema";
  ippDelete(resposta);
  return e;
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
    // A queue that is stopped took the job all the same: the clerk is told why it waits.
    if (Conexao consulta = Conectar(kEsperaRespostaSegundos)) {
      const EstadoImpressora e = EstadoDaFila(consulta.get(), fila_);
      if (e.existe && (e.parada || !e.motivo.empty()))
        aviso_ = e.motivo.empty() ? std::string("a fila está parada") : e.motivo;
    }
    return true;
  }

  std::string AvisoAposConcluir() const override { return aviso_; }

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
  std::string aviso_;
};

AberturaImpressao Abrir(std::optional<std::string_view> fila, std::string_view documento, TipoDocumento tipo) {
  if (fila && !NomeDeFilaValido(*fila))
    return Falha("Nome de fila de impressão inválido: \"" + std::string(fila->substr(0, 64)) + "\".");
  const std::string nome(fila.value_or(""));
  const std::string titulo(documento);
  const char* formato = tipo == TipoDocumento::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;

  errno = 0;
  Conexao conexao = Conectar(kEsperaRespostaSegundos);
  if (!conexao)
    return Falha(std::string("Não foi possível conectar ao servidor de impressão ") + cupsServer() + ": " +
                 MotivoSemConexao(errno) + ". Inicie o CUPS (sudo systemctl start cups) ou confira a variável CUPS_SERVER.");
  if (!ServidorResponde(conexao.get()))
    return Falha(std::string("O servidor de impressão ") + cupsServer() + " não respondeu: " + UltimoErro() + ".");

  // A null name asks libcups for the user's default destination.
  cups_dest_t* destino = cupsGetNamedDest(conexao.get(), fila ? nome.c_str() : nullptr, nullptr);
  if (!destino && !fila) return Falha("Nenhuma impressora padrão está definida no CUPS.");
  if (!destino) {
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND || cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
      return Falha("A fila \"" + nome + "\" não existe no servidor de impressão " + cupsServer() + ".");
    return Falha("A fila \"" + nome + "\" não pôde ser consultada: " + UltimoErro() + ".");
  }
  const std::string nomeFila = destino->name;
  cupsFreeDests(1, destino);

  const int numero = cupsCreateJob(conexao.get(), nomeFila.c_str(), titulo.c_str(), 0, nullptr);
  if (numero == 0) return Falha("A fila \"" + nomeFila + "\" recusou o trabalho: " + UltimoErro() + ".");
  if (cupsStartDocument(conexao.get(), nomeFila.c_str(), numero, titulo.c_str(), formato, 1) !=
      HTTP_STATUS_CONTINUE) {
    const std::string motivo = UltimoErro();
    conexao.reset();
    CancelarTrabalho(nomeFila, numero);
    return Falha("A fila \"" + nomeFila + "\" recusou o documento: " + motivo + ".");
  }
  httpSetTimeout(conexao.get(), kEsperaTrabalhoSegundos, Desistir, nullptr);
  return {std::make_unique<TrabalhoCups>(std::move(conexao), nomeFila, numero), {}};
}

// Asks `perguntar` about the queue on a connection of its own. A name CUPS would misread
// is answered as such without asking; a server that does not answer leaves the reason.
template <typename Resposta, typename Pergunta>
Resposta PerguntarSobreFila(std::string_view fila, Pergunta perguntar) {
  Resposta r;
  if (!NomeDeFilaValido(fila)) {
    r.respondeu = true;
    r.motivo = "nome de fila de impressão inválido";
    return r;
  }
  errno = 0;
  Conexao conexao = Conectar(kEsperaRespostaSegundos);
  if (!conexao) {
    r.motivo = std::string("o servidor de impressão ") + cupsServer() + " não responde (" + MotivoSemConexao(errno) + ")";
    return r;
  }
  return perguntar(conexao.get(), std::string(fila));
}

EstadoImpressora Consultar(std::string_view fila) { return PerguntarSobreFila<EstadoImpressora>(fila, EstadoDaFila); }

// A PWG media name ("iso_a4_210x297mm", "na_letter_8.5x11in") or an older one ("a4",
// "letter") as points; false when it names no size CUPS knows.
bool Papel(const char* nome, double& largura, double& altura) {
  if (!nome || !*nome) return false;
  pwg_media_t* m = pwgMediaForPWG(nome);
  if (!m) m = pwgMediaForLegacy(nome);
  if (!m) m = pwgMediaForPPD(nome);
  if (!m || m->width <= 0 || m->length <= 0) return false;
  largura = m->width * 72.0 / 2540.0;  // hundredths of a millimetre
  altura = m->length * 72.0 / 2540.0;
  return true;
}

DescricaoFila DescricaoDaFila(http_t* http, const std::string& nome) {
  DescricaoFila d;
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   nome.c_str());
  ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const kAtributos[] = {"printer-make-and-model", "document-format-supported", "media-default"};
  ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kAtributos);
  ipp_t* resposta = cupsDoRequest(http, pedido, "/");
  if (!resposta || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
    d.respondeu = resposta != nullptr || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
    d.motivo = UltimoErro();
    ippDelete(resposta);
    return d;
  }
  d.respondeu = d.existe = true;
  if (const char* modelo = ippGetString(ippFindAttribute(resposta, "printer-make-and-model", IPP_TAG_TEXT), 0, nullptr))
    d.modelo = modelo;
  bool pdf = false;
  if (ipp_attribute_t* formatos = ippFindAttribute(resposta, "document-format-supported", IPP_TAG_MIMETYPE))
    for (int i = 0; i < ippGetCount(formatos); ++i)
      if (const char* f = ippGetString(formatos, i, nullptr); f && std::string_view(f) == "application/pdf") pdf = true;
  // "Local Raw Printer" is what lpadmin -m raw makes.
  d.pagina = pdf && d.modelo != "Local Raw Printer";
  Papel(ippGetString(ippFindAttribute(resposta, "media-default", IPP_TAG_ZERO), 0, nullptr), d.larguraPts, d.alturaPts);
  ippDelete(resposta);
  return d;
}

DescricaoFila Descrever(std::string_view fila) { return PerguntarSobreFila<DescricaoFila>(fila, DescricaoDaFila); }

std::vector<std::string> Listar(std::string* motivo) {
  std::vector<std::string> filas;
  errno = 0;
  Conexao conexao = Conectar(kEsperaRespostaSegundos);
  if (!conexao || !ServidorResponde(conexao.get())) {
    if (motivo)
      *motivo = std::string("o servidor de impressão ") + cupsServer() + " não responde (" +
                (conexao ? UltimoErro() : MotivoSemConexao(errno)) + ")";
    return filas;
  }
  ipp_t* pedido = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  ipp_t* resposta = cupsDoRequest(conexao.get(), pedido, "/");
  for (ipp_attribute_t* a = ippFindAttribute(resposta, "printer-name", IPP_TAG_NAME); a;
       a = ippFindNextAttribute(resposta, "printer-name", IPP_TAG_NAME))
    if (const char* nome = ippGetString(a, 0, nullptr)) filas.emplace_back(nome);
  ippDelete(resposta);
  std::sort(filas.begin(), filas.end());
  return filas;
}


}  // namespace

}  // namespace plataforma

ZARVO_VERSAO_MODULO(plataforma::FuncoesCups);
ZARVO_ENTRADA_MODULO const plataforma::FuncoesCups zarvo_modulo_cups{plataforma::Abrir, plataforma::Consultar,
                                                                      plataforma::Listar, plataforma::Descrever};
