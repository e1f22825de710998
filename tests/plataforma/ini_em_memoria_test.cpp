// Profile reads of files kept in memory: a change made by this process or by any other
// program shows in the next read, and what is read is what a walk over the file finds;
// inside a LoteDePerfil the file is looked at once.
#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "fixtures/PastaTemporaria.h"
#include "fixtures/ZarvoIniCompleto.h"
#include "plataforma/Ini.h"
#include "plataforma/IniEmMemoria.h"
#include "plataforma/IniTexto.h"
#include "plataforma/Texto.h"

using namespace plataforma;
using testes::GravarBytes;
using testes::PastaTemporaria;
using testes::VariavelDeAmbiente;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A time an hour ago: a file dated then is old enough to be kept in memory.
fs::file_time_type UmaHoraAtras() {
  return std::chrono::time_point_cast<std::chrono::seconds>(fs::file_time_type::clock::now() - 1h);
}

// Waits until the kernel's coarse clock, the one file times come from, moves on, so
// that whatever is done next gets a change time of its own.
void EsperarOProximoTique() {
  plataforma::ini::Instante antes{}, agora{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &antes);
  do {
    std::this_thread::sleep_for(1ms);
    ::clock_gettime(CLOCK_REALTIME_COARSE, &agora);
  } while (agora.tv_sec == antes.tv_sec && agora.tv_nsec == antes.tv_nsec);
}

// Writes over the same inode, as an editor that saves in place does.
void ReescreverNoLugar(const fs::path& p, std::string_view bytes) { GravarBytes(p, bytes); }

// Writes a new file and renames it over the old one, as careful editors and tools do.
void SubstituirPorOutro(const fs::path& p, std::string_view bytes) {
  const fs::path novo = p.parent_path() / "novo.tmp";
  GravarBytes(novo, bytes);
  fs::rename(novo, p);
}

class IniEmMemoria : public ::testing::Test {
 protected:
  PastaTemporaria pasta;
  VariavelDeAmbiente windows{"ZARVO_PASTA_WINDOWS", pasta.Caminho().string()};
  fs::path ini = pasta / "ZARVO.INI";

  // The file with its time set an hour back, so that it is kept after its first read.
  void GravarAntigo(const fs::path& p, std::string_view bytes, fs::file_time_type quando = UmaHoraAtras()) {
    GravarBytes(p, bytes);
    fs::last_write_time(p, quando);
  }

  std::string Ler(std::string_view secao, std::string_view chave, std::string_view arquivo = "ZARVO.INI") {
    std::string valor;
    LerPerfil(secao, chave, "<padrao>", valor, 256, arquivo);
    return valor;
  }
};

}  // namespace

TEST_F(IniEmMemoria, LeituraVeAGravacaoDoProprioProcesso) {
  GravarAntigo(ini, "[S]\r\nK=antes\r\n");
  ASSERT_EQ(Ler("S", "K"), "antes");
  ASSERT_TRUE(GravarPerfil("S", "K", "depoi", "ZARVO.INI"));  // same size
  EXPECT_EQ(Ler("S", "K"), "depoi");
  ASSERT_TRUE(GravarPerfil("S", "Nova", "1", "ZARVO.INI"));
  ASSERT_TRUE(GravarPerfil("T", "K", "2", "ZARVO.INI"));
  EXPECT_EQ(Ler("S", "Nova"), "1");
  EXPECT_EQ(Ler("T", "K"), "2");
  EXPECT_EQ(Ler("S", "K"), "depoi");
}

// Every way another program changes the file, each after the old content was read and
// kept. The new content has the old size, and the file's time is set by hand, so that
// only the identity or the times of the file can tell the change.
TEST_F(IniEmMemoria, LeituraVeAMudancaFeitaPorOutroPrograma) {
  const struct {
    const char* nome;
    std::function<void(const fs::path&, fs::file_time_type)> mudar;
  } casos[] = {
      {"reescrito no lugar, outra hora",
       [](const fs::path& p, fs::file_time_type t) {
         ReescreverNoLugar(p, "[S]\r\nK=valor2\r\n");
         fs::last_write_time(p, t + 1s);
       }},
      {"reescrito no lugar, hora de antes devolvida",
       [](const fs::path& p, fs::file_time_type t) {
         EsperarOProximoTique();
         ReescreverNoLugar(p, "[S]\r\nK=valor2\r\n");
         fs::last_write_time(p, t);
       }},
      {"substituido por outro arquivo com a mesma hora",
       [](const fs::path& p, fs::file_time_type t) {
         SubstituirPorOutro(p, "[S]\r\nK=valor2\r\n");
         fs::last_write_time(p, t);
       }},
      {"gravado agora",
       [](const fs::path& p, fs::file_time_type) { ReescreverNoLugar(p, "[S]\r\nK=valor2\r\n"); }},
  };
  int n = 0;
  for (const auto& c : casos) {
    const std::string arquivo = "caso" + std::to_string(++n) + ".ini";
    const auto quando = UmaHoraAtras();
    GravarAntigo(pasta / arquivo, "[S]\r\nK=valor1\r\n", quando);
    ASSERT_EQ(Ler("S", "K", arquivo), "valor1") << c.nome;
    ASSERT_EQ(Ler("S", "K", arquivo), "valor1") << c.nome;
    c.mudar(pasta / arquivo, quando);
    EXPECT_EQ(Ler("S", "K", arquivo), "valor2") << c.nome;
    EXPECT_EQ(Ler("s", "k", arquivo), "valor2") << c.nome;
  }
}

TEST_F(IniEmMemoria, ArquivoQueSomeDaOPadraoEQueVoltaELido) {
  GravarAntigo(ini, "[S]\r\nK=valor1\r\n");
  ASSERT_EQ(Ler("S", "K"), "valor1");
  fs::remove(ini);
  EXPECT_EQ(Ler("S", "K"), "<padrao>");
  // Back with the same size and time, maybe even on the same inode.
  GravarAntigo(ini, "[S]\r\nK=valor2\r\n");
  EXPECT_EQ(Ler("S", "K"), "valor2");
  // A folder in its place is no file either.
  fs::remove(ini);
  fs::create_directory(ini);
  EXPECT_EQ(Ler("S", "K"), "<padrao>");
}

// A counter that the suite raises between our reads keeps its width: file size and
// inode stay, and the file's time may be the very tick of our previous read.
TEST_F(IniEmMemoria, ReescritasSeguidasDoMesmoTamanhoSaoTodasVistas) {
  for (int i = 1000; i < 1300; ++i) {
    const std::string contador = std::to_string(i);
    ReescreverNoLugar(ini, "[TEF]\r\nUltNota_0_ContadorIdentificacao=" + contador + "\r\n");
    ASSERT_EQ(Ler("TEF", "UltNota_0_ContadorIdentificacao"), contador);
  }
}

// The bare name finds "zarvo.ini" only while no "ZARVO.INI" is there, and the Windows
// folder may change between reads: what is kept belongs to the file found, not the name.
TEST_F(IniEmMemoria, NomeSimplesLeSempreOArquivoQueONomeAcha) {
  GravarAntigo(pasta / "zarvo.ini", "[S]\r\nK=minusculo\r\n");
  EXPECT_EQ(Ler("S", "K"), "minusculo");
  GravarAntigo(ini, "[S]\r\nK=maiusculo\r\n");
  EXPECT_EQ(Ler("S", "K"), "maiusculo");
  fs::remove(ini);
  EXPECT_EQ(Ler("S", "K"), "minusculo");

  PastaTemporaria outra;
  GravarAntigo(outra / "ZARVO.INI", "[S]\r\nK=outra pasta\r\n");
  VariavelDeAmbiente outraPasta{"ZARVO_PASTA_WINDOWS", outra.Caminho().string()};
  EXPECT_EQ(Ler("S", "K"), "outra pasta");
}

// More files than are kept, read in turns and changed meanwhile: the files that give
// way and the ones that take their place never mix. Each round dates its files a
// second apart from the round before.
TEST_F(IniEmMemoria, MuitosArquivosEmRodizio) {
  constexpr int kArquivos = 20;
  const auto quando = UmaHoraAtras();
  auto nome = [](int i) { return "est" + std::to_string(i) + ".ini"; };
  for (int i = 0; i < kArquivos; ++i)
    GravarAntigo(pasta / nome(i), "[S]\r\nK=" + std::to_string(i) + "\r\n", quando);
  for (int volta = 0; volta < 3; ++volta) {
    for (int i = 0; i < kArquivos; ++i) {
      const int n = (i * 7 + volta) % kArquivos;  // an order of its own for each round
      EXPECT_EQ(Ler("S", "K", nome(n)), std::to_string(n + 100 * volta)) << nome(n);
      EXPECT_EQ(Ler("S", "K", nome(n)), std::to_string(n + 100 * volta)) << nome(n);
    }
    for (int i = 0; i < kArquivos; ++i)
      GravarAntigo(pasta / nome(i), "[S]\r\nK=" + std::to_string(i + 100 * (volta + 1)) + "\r\n",
                   quando + std::chrono::seconds(volta + 1));
  }
}

// Threads reading while another program replaces the file never see a mix of the two
// contents nor the defaults. Every other file is dated in the past, each with a time
// of its own, so that some are kept in memory.
TEST_F(IniEmMemoria, LeiturasEmVariasTarefasEnquantoOArquivoMuda) {
  auto conteudo = [](int n) {
    const std::string v = std::to_string(n);
    return "[A]\r\nX=" + v + "\r\n[B]\r\nY=" + v + "\r\n";
  };
  const auto quando = UmaHoraAtras();
  GravarAntigo(ini, conteudo(0), quando);
  std::atomic<bool> fim{false};
  auto ler = [&] {
    while (!fim) {
      std::string x, y;
      LerPerfil("A", "X", "?", x, 16, "ZARVO.INI");
      LerPerfil("B", "Y", "?", y, 16, "ZARVO.INI");
      // Both reads may fall on either side of a replacement, but each sees a whole file.
      ASSERT_NE(x, "?");
      ASSERT_NE(y, "?");
      ASSERT_LE(std::stoi(x), std::stoi(y));
    }
  };
  std::vector<std::thread> leitores;
  for (int i = 0; i < 3; ++i) leitores.emplace_back(ler);
  for (int n = 1; n <= 200; ++n) {
    SubstituirPorOutro(ini, conteudo(n));
    if (n % 2 == 0) fs::last_write_time(ini, quando + std::chrono::seconds(n));
  }
  fim = true;
  for (auto& t : leitores) t.join();
  EXPECT_EQ(Ler("B", "Y"), "200");
}

// Every key of the complete settings file reads as a walk over the file reads it, by
// the names as written and as the suite's code may spell them, on the first read and
// from memory.
TEST_F(IniEmMemoria, ArquivoCompletoLeComoSemMemoria) {
  const std::string bytes = ParaWindows1252(testes::kZarvoIniCompleto);
  GravarAntigo(ini, bytes);

  struct Pedido {
    std::string secao, chave;
  };
  std::vector<Pedido> pedidos;
  std::string secao;
  size_t inicio = 0;
  const std::string_view texto = testes::kZarvoIniCompleto;
  while (inicio < texto.size()) {
    const size_t fim = std::min(texto.find('\n', inicio), texto.size());
    const std::string_view linha = texto.substr(inicio, fim - inicio);
    inicio = fim + 1;
    if (linha.starts_with('[')) {
      secao = linha.substr(1, linha.find(']') - 1);
      pedidos.push_back({secao, "NaoExiste"});
    } else if (const size_t igual = linha.find('='); igual != std::string_view::npos) {
      const std::string chave(linha.substr(0, igual));
      pedidos.push_back({secao, chave});
      pedidos.push_back({UCase(secao), LCase(chave)});
      pedidos.push_back({" " + secao + "\t", chave + " "});
      pedidos.push_back({secao + "x", chave});
    }
  }
  ASSERT_GT(pedidos.size(), 400u);  // the fixture was taken apart

  for (int leitura = 0; leitura < 2; ++leitura) {
    for (const auto& p : pedidos) {
      const auto semMemoria = ini::ProcurarValor(bytes, ParaWindows1252(p.secao), ParaWindows1252(p.chave));
      for (const long tamanho : {256L, 4L}) {
        std::string esperado = "<padrao>";
        if (semMemoria) esperado = DeWindows1252(*semMemoria);
        esperado = Left(esperado, tamanho - 1);
        std::string valor;
        EXPECT_EQ(LerPerfil(p.secao, p.chave, "<padrao>", valor, tamanho, "ZARVO.INI"), Len(esperado));
        EXPECT_EQ(valor, esperado) << "[" << p.secao << "] " << p.chave << " tamanho " << tamanho;
      }
    }
  }
}

// The index against the walk over files made of the lines that the rules treat apart:
// repeated sections and keys, comments, broken headers, NULs, every line end, names
// that differ only in letter case or blanks, accented names in the code page. A write
// that the index calls unchanged must be one that ComValor leaves unchanged.
TEST(IniIndice, AchaOQueAVarreduraAcha) {
  const std::string linhas[] = {
      "[A]", "[ a ]", "[B]", "[a", "[]", "[A]x", "\t[B] ; nota", "[\xC9]", "[\xE9 ]", "[A\xE7]", ";K=1",
      "K=1", " k = 2 ", "K", "=3", "L=\"q\"", std::string("k\0x=4", 5), std::string("M=a\0b", 5),
      "\xE9=5", "\xC9=6", "", "  ", "[K=7", "X=a=b", "x=", "L='z'", std::string("[B\0]", 4),
  };
  const char* fins[] = {"\r\n", "\n", "\r"};
  const std::string nomes[] = {"A", "a", " A ", "B", "", "[a", "K", "k", "L", "M", "X", "x",
                               "\xE9", "\xC9", "A\xC7", "a\xE7", " ", "=", ";K"};
  const std::string valores[] = {"", "1", "2", " 2 ", "\"q\"", "q", "a=b", "a"};
  auto gravavel = [](std::string_view chave) {
    const std::string_view c = SemBrancos(chave);
    return !c.empty() && c.find('=') == std::string_view::npos && c.front() != '[' && c.front() != ';';
  };
  std::mt19937 gerador(4321);
  for (int arquivo = 0; arquivo < 500; ++arquivo) {
    std::string conteudo;
    const int n = static_cast<int>(gerador() % 14);
    for (int i = 0; i < n; ++i) {
      conteudo += linhas[gerador() % std::size(linhas)];
      if (i + 1 < n || gerador() % 2) conteudo += fins[gerador() % std::size(fins)];
    }
    const ini::Indice indice(conteudo);
    for (const auto& secao : nomes) {
      for (const auto& chave : nomes) {
        const auto* achada = indice.Procurar(secao, chave);
        const auto valor = achada ? std::optional(achada->valor) : std::nullopt;
        EXPECT_EQ(valor, ini::ProcurarValor(conteudo, secao, chave))
            << testing::PrintToString(conteudo) << " [" << secao << "] " << chave;
        if (!gravavel(chave)) continue;
        for (const auto& v : valores) {
          EXPECT_EQ(achada && achada->escrito == v, ini::ComValor(conteudo, secao, chave, v) == conteudo)
              << testing::PrintToString(conteudo) << " [" << secao << "] " << chave << "=" << v;
        }
      }
    }
  }
  // Names holding a NUL match nothing, as in the walk.
  const ini::Indice indice("[A]\r\nK=1\r\n");
  EXPECT_EQ(indice.Procurar(std::string("A\0", 2), "K"), nullptr);
  EXPECT_EQ(indice.Procurar("A", std::string("K\0", 2)), nullptr);
}

// A LoteDePerfil is one reading of the files: each is looked at once, when first read in
// the scope, and other programs' changes after that wait for the scope's end.
namespace {

class LoteDePerfilTeste : public IniEmMemoria {};

}  // namespace

// Each change would show in the next read outside a scope (the tests above); inside one
// it shows only once the scope has ended, and a new scope looks at the file afresh.
TEST_F(LoteDePerfilTeste, MudancaDeOutroProgramaEsperaOFimDoLote) {
  const struct {
    const char* nome;
    std::optional<std::string> antes;  // nothing: the file is missing at the first read
    std::function<void(const fs::path&)> mudar;
    const char* depois;
  } casos[] = {
      {"reescrito no lugar, outra hora", "[S]\r\nK=valor1\r\n",
       [](const fs::path& p) {
         ReescreverNoLugar(p, "[S]\r\nK=valor2\r\n");
         fs::last_write_time(p, UmaHoraAtras() + 1s);
       },
       "valor2"},
      {"substituido por outro arquivo", "[S]\r\nK=valor1\r\n",
       [](const fs::path& p) { SubstituirPorOutro(p, "[S]\r\nK=valor2\r\n"); }, "valor2"},
      {"removido", "[S]\r\nK=valor1\r\n", [](const fs::path& p) { fs::remove(p); }, "<padrao>"},
      {"criado", std::nullopt, [](const fs::path& p) { GravarBytes(p, "[S]\r\nK=valor2\r\n"); }, "valor2"},
  };
  for (const auto& c : casos) {
    PastaTemporaria outra;
    VariavelDeAmbiente windowsDoCaso{"ZARVO_PASTA_WINDOWS", outra.Caminho().string()};
    const fs::path arquivo = outra / "ZARVO.INI";
    if (c.antes) GravarAntigo(arquivo, *c.antes);
    const std::string antes = c.antes ? "valor1" : "<padrao>";
    {
      const LoteDePerfil lote;
      ASSERT_EQ(Ler("S", "K"), antes) << c.nome;
      c.mudar(arquivo);
      EXPECT_EQ(Ler("S", "K"), antes) << c.nome;
      EXPECT_EQ(Ler("s", "k"), antes) << c.nome;
    }
    EXPECT_EQ(Ler("S", "K"), c.depois) << c.nome;
    const LoteDePerfil outro;
    EXPECT_EQ(Ler("S", "K"), c.depois) << c.nome;
  }
}

// A write of this process shows in the next read of the scope, by whatever name or
// thread it was made: the written file may be the one read under another name.
TEST_F(LoteDePerfilTeste, GravacaoDoProprioProcessoEVistaNaHora) {
  const struct {
    const char* nome;
    bool existe;  // the file is there at the first read
    std::function<bool(const fs::path& pasta)> gravar;
  } casos[] = {
      {"mesmo nome", true, [](const fs::path&) { return GravarPerfil("S", "K", "depois", "ZARVO.INI"); }},
      {"caminho completo", true,
       [](const fs::path& p) { return GravarPerfil("S", "K", "depois", (p / "ZARVO.INI").string()); }},
      {"outra caixa", true, [](const fs::path&) { return GravarPerfil("S", "K", "depois", "zarvo.ini"); }},
      {"por um link", true,
       [](const fs::path& p) {
         fs::create_symlink(p / "ZARVO.INI", p / "link.ini");
         return GravarPerfil("S", "K", "depois", "link.ini");
       }},
      {"outra tarefa", true,
       [](const fs::path&) {
         bool gravou = false;
         std::thread([&] { gravou = GravarPerfil("S", "K", "depois", "ZARVO.INI"); }).join();
         return gravou;
       }},
      {"arquivo que faltava", false, [](const fs::path&) { return GravarPerfil("S", "K", "depois", "ZARVO.INI"); }},
  };
  for (const auto& c : casos) {
    PastaTemporaria outra;
    VariavelDeAmbiente windowsDoCaso{"ZARVO_PASTA_WINDOWS", outra.Caminho().string()};
    if (c.existe) GravarAntigo(outra / "ZARVO.INI", "[S]\r\nK=antes\r\nL=1\r\n");
    const LoteDePerfil lote;
    ASSERT_EQ(Ler("S", "K"), c.existe ? "antes" : "<padrao>") << c.nome;
    ASSERT_TRUE(c.gravar(outra.Caminho())) << c.nome;
    EXPECT_EQ(Ler("S", "K"), "depois") << c.nome;
    EXPECT_EQ(Ler("S", "L"), c.existe ? "1" : "<padrao>") << c.nome;
  }
}

// What an inner scope looked at stays the outer scope's reading until the outermost
// scope ends.
TEST_F(LoteDePerfilTeste, LotesAninhados) {
  GravarAntigo(ini, "[S]\r\nK=valor1\r\n");
  GravarAntigo(pasta / "outro.ini", "[S]\r\nK=outro1\r\n");
  {
    const LoteDePerfil externo;
    ASSERT_EQ(Ler("S", "K"), "valor1");
    {
      const LoteDePerfil interno;
      SubstituirPorOutro(ini, "[S]\r\nK=valor2\r\n");
      EXPECT_EQ(Ler("S", "K"), "valor1");
      ASSERT_EQ(Ler("S", "K", "outro.ini"), "outro1");  // first looked at in the inner scope
    }
    SubstituirPorOutro(pasta / "outro.ini", "[S]\r\nK=outro2\r\n");
    EXPECT_EQ(Ler("S", "K"), "valor1");
    EXPECT_EQ(Ler("S", "K", "outro.ini"), "outro1");
    {
      const LoteDePerfil interno;
      ASSERT_TRUE(GravarPerfil("S", "K", "valor3", "ZARVO.INI"));
    }
    EXPECT_EQ(Ler("S", "K"), "valor3");  // an inner scope's write shows in the outer one
  }
  EXPECT_EQ(Ler("S", "K"), "valor3");
  EXPECT_EQ(Ler("S", "K", "outro.ini"), "outro2");
}

// A scope belongs to its thread: the others go on looking at the file on every read. A
// change of the Windows folder makes the bare name another file, also in a scope.
TEST_F(LoteDePerfilTeste, SoATarefaDoLoteESoOArquivoQueONomeAcha) {
  GravarAntigo(ini, "[S]\r\nK=valor1\r\n");
  const LoteDePerfil lote;
  ASSERT_EQ(Ler("S", "K"), "valor1");
  SubstituirPorOutro(ini, "[S]\r\nK=valor2\r\n");
  std::string lidoNaOutra;
  std::thread([&] { lidoNaOutra = Ler("S", "K"); }).join();
  EXPECT_EQ(lidoNaOutra, "valor2");
  EXPECT_EQ(Ler("S", "K"), "valor1");

  PastaTemporaria outra;
  GravarAntigo(outra / "ZARVO.INI", "[S]\r\nK=outra pasta\r\n");
  VariavelDeAmbiente outraPasta{"ZARVO_PASTA_WINDOWS", outra.Caminho().string()};
  EXPECT_EQ(Ler("S", "K"), "outra pasta");
}
