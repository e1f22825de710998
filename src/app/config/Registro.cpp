/*
 * Gathers the station's job records for zarvo-config registro from two sources and prints them as
 * one fixed-width table. DoJournalctl runs journalctl for JSON lines tagged ZARVO_TRABALHO=1, and
 * LerJsonDoJournal pulls each record's fields out with the small string reader ValorJson.
 * MostrarRegistro merges those records with the ones in the state folder's file, sorts them by
 * time and keeps the last n. Caber pads or cuts each column so the rows line up.
 */
#include "app/config/Registro.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string_view>

#include "plataforma/Texto.h"

namespace zarvo_config {
namespace {

// The string value of "chave" in one line of journalctl's JSON; "" when it is not a
// string there.
std::string ValorJson(std::string_view linha, std::string_view chave) {
  // The key is matched together with its quotes and colon, with no space between them. A value
  // that is a number, an array or null does not match and gives "".
  const std::string procurada = "\"" + std::string(chave) + "\":\"";
  const size_t p = linha.find(procurada);
  if (p == std::string_view::npos) return {};
  std::string r;
  // Reads up to the first unescaped quote; a line that ends before one returns what was read so
  // far.
  for (size_t i = p + procurada.size(); i < linha.size(); ++i) {
    const char c = linha[i];
    if (c == '"') return r;
    // A backslash that is the line's last character is kept as an ordinary character.
    if (c != '\\' || i + 1 >= linha.size()) {
      r += c;
      continue;
    }
    const char e = linha[++i];
    switch (e) {
      case 'n': r += '\n'; break;
      case 't': r += '\t'; break;
      case 'r': r += '\r'; break;
      case 'u': {
        // With fewer than four characters left after the "u", the value stops there.
        if (i + 4 >= linha.size()) return r;
        const unsigned long cp = std::strtoul(std::string(linha.substr(i + 1, 4)).c_str(), nullptr, 16);
        i += 4;
        if (cp < 0x80) r += static_cast<char>(cp);
        else if (cp < 0x800) {
          r += static_cast<char>(0xC0 | (cp >> 6));
          r += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
          r += static_cast<char>(0xE0 | (cp >> 12));
          r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          r += static_cast<char>(0x80 | (cp & 0x3F));
        }
        break;
      }
      default: r += e; break;
    }
  }
  return r;
}

std::string QuandoDoJournal(const std::string& micros) {
  // __REALTIME_TIMESTAMP counts microseconds, so dividing by 1000000 gives seconds; for example,
  // "2500000" becomes 2. A missing value reads as 0.
  return plataforma::QuandoDoDiario(static_cast<std::time_t>(std::atoll(micros.c_str()) / 1000000));
}

std::string DoJournalctl(long n) {
  // Only when journalctl is there; what it cannot read (no journal, no permission) is none.
  const std::string comando = "journalctl --no-pager -q -o json -n " + std::to_string(n) + " ZARVO_TRABALHO=1 2>/dev/null";
  std::FILE* p = ::popen(comando.c_str(), "r");
  // If the command cannot be started, the result is empty, which reads as no journal records.
  if (!p) return {};
  std::string saida;
  char bloco[8192];
  size_t lidos;
  while ((lidos = std::fread(bloco, 1, sizeof bloco, p)) > 0) saida.append(bloco, lidos);
  ::pclose(p);
  return saida;
}

// The text cut to `largura` characters, the end kept for a path (its file name matters).
std::string Caber(const std::string& texto, long largura, bool fimImporta = false) {
  // A shorter text is padded with spaces to exactly `largura`. A longer one is cut and gets "…" at
  // the end, or at the front when fimImporta is set. For example, "centro.mdb" at width 6 with
  // fimImporta gives "…o.mdb".
  const long n = plataforma::Len(texto);
  if (n <= largura) return texto + plataforma::Space(largura - n);
  if (fimImporta) return "…" + plataforma::Right(texto, largura - 1);
  return plataforma::Left(texto, largura - 1) + "…";
}

std::string Resultado(int status) {
  // Codes 0 to 3 are the shared exit statuses and 4 is zarvo-config's refusal; any other status is
  // shown as a bare number.
  switch (status) {
    case 0: return "0 ok";
    case 1: return "1 não imprimiu";
    case 2: return "2 linha rejeitada";
    case 3: return "3 falha na base";
    case 4: return "4 recusado";
    default: return std::to_string(status);
  }
}

}  // namespace

std::vector<plataforma::RegistroDiario> LerJsonDoJournal(const std::string& saidaDoJournalctl) {
  std::vector<plataforma::RegistroDiario> r;
  size_t inicio = 0;
  while (inicio < saidaDoJournalctl.size()) {
    size_t fim = saidaDoJournalctl.find('\n', inicio);
    if (fim == std::string::npos) fim = saidaDoJournalctl.size();
    const std::string_view linha(saidaDoJournalctl.data() + inicio, fim - inicio);
    inicio = fim + 1;
    // The tag is checked again on each line, so an empty trailing line or any other entry is
    // skipped.
    if (ValorJson(linha, "ZARVO_TRABALHO") != "1") continue;
    plataforma::RegistroDiario d;
    d.quando = QuandoDoJournal(ValorJson(linha, "__REALTIME_TIMESTAMP"));
    d.comando = ValorJson(linha, "ZARVO_COMANDO");
    d.base = ValorJson(linha, "ZARVO_BASE");
    d.documento = ValorJson(linha, "ZARVO_DOCUMENTO");
    d.impressora = ValorJson(linha, "ZARVO_IMPRESSORA");
    d.tipoImpressora = ValorJson(linha, "ZARVO_TIPO_IMPRESSORA");
    // atoi and atol give 0 for a field the line lacks.
    d.status = std::atoi(ValorJson(linha, "ZARVO_STATUS").c_str());
    d.duracaoMs = std::atol(ValorJson(linha, "ZARVO_DURACAO_MS").c_str());
    d.esperaMs = std::atol(ValorJson(linha, "ZARVO_ESPERA_MS").c_str());
    d.mensagem = ValorJson(linha, "ZARVO_MENSAGEM");
    r.push_back(std::move(d));
  }
  return r;
}

int MostrarRegistro(long n, std::ostream& saida) {
  // The journal is asked for at most n entries and the file is read whole. After the merge,
  // stable_sort keeps records with equal `quando` texts in the order they were added, journal ones
  // first.
  std::vector<plataforma::RegistroDiario> todos = LerJsonDoJournal(DoJournalctl(n));
  const std::vector<plataforma::RegistroDiario> doArquivo = plataforma::LerArquivoDoDiario();
  todos.insert(todos.end(), doArquivo.begin(), doArquivo.end());
  std::stable_sort(todos.begin(), todos.end(),
                   [](const auto& a, const auto& b) { return a.quando < b.quando; });
  // Keeps only the newest n; for example, with 25 records and n = 20, the first five are erased.
  if (static_cast<long>(todos.size()) > n) todos.erase(todos.begin(), todos.end() - n);
  const auto arquivo = plataforma::ArquivoDoDiario();
  if (todos.empty()) {
    saida << "Nenhum trabalho registrado nesta estação (journal do sistema e "
          << (arquivo ? arquivo->string() : std::string("pasta de estado desconhecida")) << ").\n";
    return 0;
  }
  saida << Caber("Quando", 19) << "  " << Caber("Comando", 17) << "  " << Caber("Loja", 24) << "  "
        << Caber("Documento", 16) << "  " << Caber("Impressora", 22) << "  " << Caber("Resultado", 17)
        << "  Mensagem\n";
  for (const auto& r : todos) {
    std::string tempo = std::to_string(r.duracaoMs) + " ms";
    // The wait is shown only when it is positive. A clerk's message, if any, comes before the
    // times in parentheses.
    if (r.esperaMs > 0) tempo += ", esperou " + std::to_string(r.esperaMs) + " ms";
    saida << Caber(r.quando, 19) << "  " << Caber(r.comando, 17) << "  " << Caber(r.base, 24, true) << "  "
          << Caber(r.documento, 16) << "  " << Caber(r.impressora, 22, true) << "  " << Caber(Resultado(r.status), 17)
          << "  " << (r.mensagem.empty() ? "(" + tempo + ")" : r.mensagem + " (" + tempo + ")") << "\n";
  }
  return 0;
}

}  // namespace zarvo_config
