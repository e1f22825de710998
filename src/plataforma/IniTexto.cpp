#include "plataforma/IniTexto.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "plataforma/Texto.h"

namespace plataforma::ini {

namespace {

struct Linha {
  size_t inicio = 0;   // first byte of the line
  size_t fim = 0;      // end of its text, before the line end
  size_t proxima = 0;  // first byte of the next line
};

constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

bool ProximaLinha(std::string_view s, size_t& pos, Linha& l) {
  if (pos == 0 && s.starts_with(kMarcaUtf8)) pos = kMarcaUtf8.size();
  if (pos >= s.size()) return false;
  l.inicio = pos;
  size_t i = pos;
  while (i < s.size() && s[i] != '\n' && s[i] != '\r') ++i;
  l.fim = i;
  if (i < s.size()) {
    ++i;
    if (s[i - 1] == '\r' && i < s.size() && s[i] == '\n') ++i;
  }
  l.proxima = i;
  pos = i;
  return true;
}

// New lines copy the ending of the file's first line, so a file written by Windows
// tools stays CR LF and one kept by Linux tools stays LF.
std::string_view FimDeLinhaDoArquivo(std::string_view s) {
  const size_t i = s.find_first_of("\r\n");
  if (i == std::string_view::npos) return "\r\n";
  if (s[i] == '\n') return "\n";
  return (i + 1 < s.size() && s[i + 1] == '\n') ? std::string_view("\r\n") : std::string_view("\r");
}

bool EhBranco(char c) { return c == ' ' || c == '\t'; }

enum class Tipo { Branca, Comentario, Secao, Chave, Outra };

struct Classe {
  Tipo tipo = Tipo::Outra;
  std::string_view nome;
  std::string_view valor;
  size_t depoisDoIgual = 0;  // offset in the line of the byte after "="
};

std::string_view SemAspas(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

Classe Classificar(std::string_view linha) {
  linha = AteNul(linha);
  Classe c;
  const std::string_view t = SemBrancos(linha);
  if (t.empty()) {
    c.tipo = Tipo::Branca;
    return c;
  }
  if (t.front() == ';') {
    c.tipo = Tipo::Comentario;
    return c;
  }
  if (t.front() == '[') {
    const size_t fecha = t.rfind(']');
    if (fecha == std::string_view::npos) return c;  // Outra
    c.tipo = Tipo::Secao;
    c.nome = SemBrancos(t.substr(1, fecha - 1));
    return c;
  }
  const size_t igual = linha.find('=');
  if (igual == std::string_view::npos) return c;
  c.tipo = Tipo::Chave;
  c.nome = SemBrancos(linha.substr(0, igual));
  c.valor = SemAspas(SemBrancos(linha.substr(igual + 1)));
  c.depoisDoIgual = igual + 1;
  return c;
}

// Outside the wanted section only headers matter; this skips the other lines without
// taking them apart.
bool PodeSerSecao(std::string_view linha) {
  for (char c : linha) {
    if (!EhBranco(c)) return c == '[';
  }
  return false;
}

const std::array<unsigned char, 256>& TabelaDeMaiusculas() {
  static const std::array<unsigned char, 256> tabela = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const int m = CodigoWindows1252(MaiusculaDe(CaractereWindows1252(static_cast<unsigned char>(b))));
      t[b] = static_cast<unsigned char>(m >= 0 ? m : b);
    }
    return t;
  }();
  return tabela;
}

// Where a key stands: the one walk over the file that reading and writing share, so
// both always take the same line for the key.
struct Local {
  bool achouSecao = false;
  bool achouChave = false;
  Linha linhaDaChave;
  Classe chave;
  Linha ultima;  // the section's last non-blank line (its header when it has none)
};

Local Localizar(std::string_view conteudo, std::string_view secao, std::string_view chave) {
  const bool utf8 = EhUtf8(conteudo);
  Local r;
  size_t pos = 0;
  Linha l;
  bool dentro = false;
  while (ProximaLinha(conteudo, pos, l)) {
    const std::string_view texto = conteudo.substr(l.inicio, l.fim - l.inicio);
    if (!dentro && !PodeSerSecao(texto)) continue;
    const Classe c = Classificar(texto);
    if (c.tipo == Tipo::Secao) {
      // Only the first section of the name counts: the next header ends the search.
      if (dentro) break;
      if (MesmoNome(c.nome, secao, utf8)) {
        dentro = r.achouSecao = true;
        r.ultima = l;
      }
      continue;
    }
    if (!dentro) continue;
    if (c.tipo == Tipo::Chave && MesmoNome(c.nome, chave, utf8)) {
      r.achouChave = true;
      r.linhaDaChave = l;
      r.chave = c;
      break;
    }
    if (c.tipo != Tipo::Branca) r.ultima = l;
  }
  return r;
}

// The name as MesmoNome sees it: without the blanks around it, every byte in upper
// case. Two names are the same exactly when these texts are equal.
void AcrescentarDobrado(std::string& destino, std::string_view nome, bool utf8) {
  nome = SemBrancos(nome);
  if (utf8) {
    destino.append(UCase(nome));
    return;
  }
  const auto& m = TabelaDeMaiusculas();
  for (char c : nome) destino.push_back(static_cast<char>(m[static_cast<unsigned char>(c)]));
}

}  // namespace

std::string_view AteNul(std::string_view s) {
  const size_t nul = s.find('\0');
  return nul == std::string_view::npos ? s : s.substr(0, nul);
}

bool EhUtf8(std::string_view s) {
  if (s.starts_with(kMarcaUtf8)) return true;
  const bool multiplos = std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return multiplos && Utf8Valido(s);
}

bool MesmoNome(std::string_view a, std::string_view b, bool utf8) {
  a = SemBrancos(a);
  b = SemBrancos(b);
  if (utf8) return UCase(a) == UCase(b);
  if (a.size() != b.size()) return false;
  const auto& m = TabelaDeMaiusculas();
  for (size_t i = 0; i < a.size(); ++i) {
    if (m[static_cast<unsigned char>(a[i])] != m[static_cast<unsigned char>(b[i])]) return false;
  }
  return true;
}

std::optional<std::string_view> ProcurarValor(std::string_view conteudo, std::string_view secao,
                                              std::string_view chave) {
  if (SemBrancos(chave).empty()) return std::nullopt;
  const Local local = Localizar(conteudo, secao, chave);
  if (!local.achouChave) return std::nullopt;
  return local.chave.valor;
}

Indice::Indice(std::string conteudo) : conteudo_(std::move(conteudo)), utf8_(EhUtf8(conteudo_)) {
  const std::string_view s(conteudo_);
  std::unordered_set<std::string> secoesVistas;
  std::string nome;
  size_t tamanhoDaSecao = 0;  // bytes of `nome` that hold the section and its NUL
  bool dentro = false;
  size_t pos = 0;
  Linha l;
  while (ProximaLinha(s, pos, l)) {
    const std::string_view texto = s.substr(l.inicio, l.fim - l.inicio);
    if (!dentro && !PodeSerSecao(texto)) continue;
    const Classe c = Classificar(texto);
    if (c.tipo == Tipo::Secao) {
      nome.clear();
      AcrescentarDobrado(nome, c.nome, utf8_);
      // A section that appeared before is never searched: Localizar stops at its first.
      dentro = secoesVistas.insert(nome).second;
      nome.push_back('\0');
      tamanhoDaSecao = nome.size();
      continue;
    }
    if (!dentro || c.tipo != Tipo::Chave || c.nome.empty()) continue;
    nome.resize(tamanhoDaSecao);
    AcrescentarDobrado(nome, c.nome, utf8_);
    const size_t depoisDoIgual = l.inicio + c.depoisDoIgual;
    chaves_.try_emplace(nome, Chave{c.valor, s.substr(depoisDoIgual, l.fim - depoisDoIgual)});
  }
}

const Indice::Chave* Indice::Procurar(std::string_view secao, std::string_view chave) const {
  // No line of the file holds a NUL in a name, and one in the request would make the
  // joined name ambiguous.
  constexpr std::string_view kNul("\0", 1);
  if (SemBrancos(chave).empty() || secao.find(kNul) != std::string_view::npos ||
      chave.find(kNul) != std::string_view::npos)
    return nullptr;
  // Settings are read a couple of hundred at a time; the name is built in one buffer per
  // thread rather than in a new string each time.
  thread_local std::string nome;
  nome.clear();
  AcrescentarDobrado(nome, secao, utf8_);
  nome.push_back('\0');
  AcrescentarDobrado(nome, chave, utf8_);
  const auto it = chaves_.find(std::string_view(nome));
  return it == chaves_.end() ? nullptr : &it->second;
}

std::string ComValor(std::string_view conteudo, std::string_view secao, std::string_view chave,
                     std::string_view valor) {
  const std::string_view fimDeLinha = FimDeLinhaDoArquivo(conteudo);
  const std::string_view nomeChave = SemBrancos(chave);
  const Local local = Localizar(conteudo, secao, nomeChave);
  if (local.achouChave) {
    std::string r;
    r.reserve(conteudo.size() + valor.size());
    r.append(conteudo.substr(0, local.linhaDaChave.inicio + local.chave.depoisDoIgual));
    r.append(valor);
    r.append(conteudo.substr(local.linhaDaChave.fim));
    return r;
  }

  std::string linhaNova;
  linhaNova.append(nomeChave).append("=").append(valor).append(fimDeLinha);
  std::string r;
  r.reserve(conteudo.size() + linhaNova.size() + secao.size() + 8);
  if (local.achouSecao) {
    const Linha& ultima = local.ultima;
    // After the section's last non-blank line, so the blank lines that set it apart
    // from the next section stay where they were.
    r.append(conteudo.substr(0, ultima.proxima));
    if (ultima.proxima == ultima.fim) r.append(fimDeLinha);  // last line, without an end
    r.append(linhaNova);
    r.append(conteudo.substr(ultima.proxima));
    return r;
  }
  r.append(conteudo);
  if (!r.empty() && r.back() != '\n' && r.back() != '\r') r.append(fimDeLinha);
  r.append("[").append(SemBrancos(secao)).append("]").append(fimDeLinha);
  r.append(linhaNova);
  return r;
}

}  // namespace plataforma::ini
