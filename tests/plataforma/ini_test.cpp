// Reading private-profile files, and where a bare file name lives.
#include "plataforma/Ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "fixtures/PastaTemporaria.h"
#include "plataforma/Texto.h"

using namespace plataforma;
using testes::Bytes;
using testes::GravarBytes;
using testes::PastaTemporaria;
using testes::VariavelDeAmbiente;

namespace {

// Same folder setup as the writing tests, with ZARVO_PASTA_WINDOWS pointing at a fresh temporary
// folder.
class Ini : public ::testing::Test {
 protected:
  PastaTemporaria pasta;
  VariavelDeAmbiente windows{"ZARVO_PASTA_WINDOWS", pasta.Caminho().string()};

  // Returns the value and checks that the count agrees with it.
  std::string Ler(std::string_view secao, std::string_view chave, std::string_view padrao = "<padrao>",
                  long tamanho = 256, std::string_view arquivo = "ZARVO.INI") {
    // valor starts with leftover text, so a read that does not overwrite the output shows up.
    // Every row also checks that the returned count matches Len of the value.
    std::string valor = "lixo anterior";
    const long n = LerPerfil(secao, chave, padrao, valor, tamanho, arquivo);
    EXPECT_EQ(n, Len(valor)) << secao << "/" << chave;
    return valor;
  }
};

struct CasoLeitura {
  const char* nome;
  // Rows hold file bytes in Windows-1252 and expect results in UTF-8, so each read also checks the
  // conversion.
  std::string conteudo;  // bytes of the file, Windows-1252
  const char* secao;
  const char* chave;
  long tamanho;
  std::string esperado;  // UTF-8
};

// Cuts keep at most tamanho - 1 characters. "NAOX" with 4 gives "NAO". "A\xE7\xE3o" with 3 gives
// "Aç", counted in characters. Quotes come off before the cut, so "\"abcdef\"" with 4 gives "abc".
// The default is cut too, so "<padrao>" with 4 gives "<pa". Zero or negative sizes give "".
const CasoLeitura kCasosLeitura[] = {
    {"valor simples", "[Imprime Bobina]\r\nImpressora1=EPSON\r\n", "Imprime Bobina", "Impressora1", 100, "EPSON"},
    {"nomes sem caixa", "[Imprime Bobina]\r\nImpressora1=EPSON\r\n", "IMPRIME bobina", "impressora1", 100, "EPSON"},
    {"brancos em volta no arquivo", "  [  Nota Fiscal  ]  \r\n \t Nome \t =  \t LX300 \t \r\n", "Nota Fiscal", "Nome", 100, "LX300"},
    {"brancos em volta no pedido", "[Caixa]\r\nPermitePDO_Atacado=SIM\r\n", " Caixa ", "PermitePDO_Atacado ", 100, "SIM"},
    {"chave gravada com branco final", "[Caixa]\r\nPermitePDO_Atacado =SIM\r\n", "Caixa", "PermitePDO_Atacado ", 100, "SIM"},
    {"secao acentuada em Windows-1252", "[Opera\xE7\xE3o]\r\nModo=SIM\r\n", "Operação", "Modo", 100, "SIM"},
    {"acentos sem caixa", "[Pre\xE7o]\r\nMargemLucro=10\r\n", "PREÇO", "margemlucro", 100, "10"},
    {"valor acentuado vira UTF-8", "[S]\r\nT=Caf\xE9 \x80 5\r\n", "S", "T", 100, "Café € 5"},
    {"aspas duplas tiradas", "[S]\r\nK=\"  a b  \"\r\n", "S", "K", 100, "  a b  "},
    {"aspas simples tiradas", "[S]\r\nK='x'\r\n", "S", "K", 100, "x"},
    {"aspas que nao casam ficam", "[S]\r\nK=\"x'\r\n", "S", "K", 100, "\"x'"},
    {"uma aspa so fica", "[S]\r\nK=\"\r\n", "S", "K", 100, "\""},
    {"so um par de aspas sai", "[S]\r\nK=\"\"x\"\"\r\n", "S", "K", 100, "\"x\""},
    {"valor com igual", "[S]\r\nK=a=b\r\n", "S", "K", 100, "a=b"},
    {"valor vazio nao e ausente", "[S]\r\nK=\r\n", "S", "K", 100, ""},
    {"primeira chave vence", "[S]\r\nK=1\r\nk=2\r\n", "S", "K", 100, "1"},
    {"primeira secao vence", "[S]\r\nA=1\r\n[s]\r\nA=2\r\n", "S", "A", 100, "1"},
    {"chave so na segunda secao igual", "[S]\r\nA=1\r\n[T]\r\n[S]\r\nB=2\r\n", "S", "B", 100, "<padrao>"},
    {"chave de outra secao", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n", "S", "B", 100, "<padrao>"},
    {"chave antes de qualquer secao", "K=1\r\n[S]\r\n", "S", "K", 100, "<padrao>"},
    {"comentario nao e chave", "[S]\r\n;K=1\r\n  ; K=2\r\nK=3\r\n", "S", "K", 100, "3"},
    {"pedido de chave comentada", "[S]\r\n;K=1\r\n", "S", ";K", 100, "<padrao>"},
    {"linha sem igual nao e chave", "[S]\r\nK\r\nK=4\r\n", "S", "K", 100, "4"},
    {"colchete sem fecho nao abre secao", "[S]\r\n[quebrada\r\nK=5\r\n", "S", "K", 100, "5"},
    {"colchete sem fecho nao e chave", "[S]\r\n[K=1\r\n", "S", "[K", 100, "<padrao>"},
    {"secao sem nome", "[]\r\nK=6\r\n", "", "K", 100, "6"},
    {"texto depois do fecho", "[S] ; nota\r\nK=7\r\n", "S", "K", 100, "7"},
    {"fecho mais a direita", "[a]b]\r\nK=8\r\n", "a]b", "K", 100, "8"},
    {"chave vazia nunca casa", "[S]\r\n=9\r\n", "S", "", 100, "<padrao>"},
    {"fins LF", "[S]\nA=1\nK=2\n", "S", "K", 100, "2"},
    {"fins CR sozinhos", "[S]\rA=1\rK=3\r", "S", "K", 100, "3"},
    {"ultima linha sem fim", "[S]\r\nK=4", "S", "K", 100, "4"},
    {"fins misturados", "[S]\nA=1\r\nB=2\rK=5", "S", "K", 100, "5"},
    {"NUL encerra a linha", Bytes("[S]\r\nK=ab\0cd\r\nL\0=1\r\n"), "S", "K", 100, "ab"},
    {"chave depois de NUL nao existe", Bytes("[S]\r\nL\0=1\r\n"), "S", "L", 100, "<padrao>"},
    // Cuts: at most tamanho - 1 characters.
    {"corta em tamanho menos um", "[S]\r\nCab_Endereco=NAOX\r\n", "S", "Cab_Endereco", 4, "NAO"},
    {"corta numero", "[TEF]\r\nUltNota_0_ContadorIdentificacao=123\r\n", "TEF", "UltNota_0_ContadorIdentificacao", 3, "12"},
    {"corta conta caracteres", "[S]\r\nK=A\xE7\xE3o\r\n", "S", "K", 3, "Aç"},
    {"tamanho um da vazio", "[S]\r\nK=abc\r\n", "S", "K", 1, ""},
    {"tamanho zero da vazio", "[S]\r\nK=abc\r\n", "S", "K", 0, ""},
    {"tamanho negativo da vazio", "[S]\r\nK=abc\r\n", "S", "K", -5, ""},
    {"padrao tambem cortado", "[S]\r\n", "S", "K", 4, "<pa"},
    {"corte depois das aspas", "[S]\r\nK=\"abcdef\"\r\n", "S", "K", 4, "abc"},
};

}  // namespace

TEST_F(Ini, LeComoAPlataforma) {
  // Each row overwrites ZARVO.INI, so rows do not carry state between them.
  for (const auto& c : kCasosLeitura) {
    GravarBytes(pasta / "ZARVO.INI", c.conteudo);
    EXPECT_EQ(Ler(c.secao, c.chave, "<padrao>", c.tamanho), c.esperado) << c.nome;
  }
}

// The folder has no ZARVO.INI, so every read here falls back to the default.
TEST_F(Ini, SemArquivoDaOPadraoCortado) {
  EXPECT_EQ(Ler("Imprime Bobina", "StringAbertura", "27; 51; 18", 100), "27; 51; 18");
  EXPECT_EQ(Ler("S", "K", "SIM", 3), "SI");
  // The cut counts characters: "ação" with 3 keeps two characters, "aç".
  EXPECT_EQ(Ler("S", "K", "ação", 3), "aç");
  // The default is not trimmed: the bloqueto lines default to one blank.
  EXPECT_EQ(Ler("Imprime Bloqueto", "Linha0", " ", 42), " ");
  EXPECT_EQ(Ler("S", "K", "x", 0), "");
  // An empty file name reads as no file, and the default comes back.
  EXPECT_EQ(Ler("S", "K", "x", 100, ""), "x");
}

// A directory under the name, a path through a missing folder and an empty file all give the
// default.
TEST_F(Ini, ArquivoIlegivelOuPastaDaOPadrao) {
  std::filesystem::create_directory(pasta / "pasta.ini");
  EXPECT_EQ(Ler("S", "K", "d", 10, "pasta.ini"), "d");
  EXPECT_EQ(Ler("S", "K", "d", 10, (pasta / "nao" / "existe.ini").string()), "d");
  GravarBytes(pasta / "vazio.ini", "");
  EXPECT_EQ(Ler("S", "K", "d", 10, "vazio.ini"), "d");
}

// A bare name is looked up only in the Windows folder, and a name with a folder is used as given.
// So "Propag.ini" alone misses the copy in outra.
TEST_F(Ini, NomeSimplesVemDaPastaWindowsECaminhoVemComoDado) {
  GravarBytes(pasta / "win.ini", "[intl]\r\nsDecimal=,\r\n");
  EXPECT_EQ(Ler("intl", "sDecimal", "?", 10, "win.ini"), ",");
  PastaTemporaria outra;
  GravarBytes(outra / "Propag.ini", "[S]\r\nK=fora\r\n");
  EXPECT_EQ(Ler("S", "K", "?", 10, (outra / "Propag.ini").string()), "fora");
  EXPECT_EQ(Ler("S", "K", "?", 10, "Propag.ini"), "?");
}

// The lookup of a bare name ignores letter case.
TEST_F(Ini, NomeSimplesAchadoSemCaixa) {
  GravarBytes(pasta / "zarvo.ini", "[S]\r\nK=minusculo\r\n");
  EXPECT_EQ(CaminhoPerfil("ZARVO.INI"), pasta / "zarvo.ini");
  EXPECT_EQ(Ler("S", "K", "?", 20, "ZARVO.INI"), "minusculo");
  // The exact name wins over the others.
  GravarBytes(pasta / "ZARVO.INI", "[S]\r\nK=exato\r\n");
  EXPECT_EQ(Ler("S", "K", "?", 20, "ZARVO.INI"), "exato");
  EXPECT_EQ(Ler("S", "K", "?", 20, "zarvo.ini"), "minusculo");
  // Among inexact matches the first in name order, whatever the folder's order.
  EXPECT_EQ(CaminhoPerfil("Zarvo.Ini"), pasta / "ZARVO.INI");
  // Nothing that matches: the name as given.
  EXPECT_EQ(CaminhoPerfil("CertNFe.ini"), pasta / "CertNFe.ini");
  // Names with a folder are Linux paths and keep their letter case.
  EXPECT_EQ(CaminhoPerfil((pasta / "ZARVO.ini").string()), pasta / "ZARVO.ini");
}

// The folder is chosen in this order: a non-empty ZARVO_PASTA_WINDOWS; else XDG_CONFIG_HOME plus
// "/zarvo" when that path is absolute; else HOME plus "/.config/zarvo".
TEST(IniPasta, OrdemDasVariaveis) {
  VariavelDeAmbiente xdg{"XDG_CONFIG_HOME", "/xdg"};
  VariavelDeAmbiente home{"HOME", "/casa"};
  {
    VariavelDeAmbiente w{"ZARVO_PASTA_WINDOWS", "/janelas"};
    EXPECT_EQ(PastaWindows(), std::filesystem::path("/janelas"));
  }
  {
    VariavelDeAmbiente w{"ZARVO_PASTA_WINDOWS", ""};
    EXPECT_EQ(PastaWindows(), std::filesystem::path("/xdg/zarvo"));
  }
  // From here on ZARVO_PASTA_WINDOWS is unset, not just empty, and both give the same fallback.
  VariavelDeAmbiente w{"ZARVO_PASTA_WINDOWS", std::nullopt};
  EXPECT_EQ(PastaWindows(), std::filesystem::path("/xdg/zarvo"));
  {
    VariavelDeAmbiente relativo{"XDG_CONFIG_HOME", "relativo"};
    EXPECT_EQ(PastaWindows(), std::filesystem::path("/casa/.config/zarvo"));
  }
  VariavelDeAmbiente semXdg{"XDG_CONFIG_HOME", std::nullopt};
  EXPECT_EQ(PastaWindows(), std::filesystem::path("/casa/.config/zarvo"));
  EXPECT_EQ(CaminhoPerfil("ZARVO.INI"), std::filesystem::path("/casa/.config/zarvo/ZARVO.INI"));
}

// Files as they come from the field: binary garbage, NUL bytes, huge lines, big files.
TEST_F(Ini, EntradaRuimDaResultadoClaro) {
  // A fixed seed makes the garbage bytes the same on every run. A proper section after them must
  // still be found.
  std::mt19937 gerador(20240305);
  std::string lixo(256 * 1024, '\0');
  for (auto& b : lixo) b = static_cast<char>(gerador() & 0xFF);
  GravarBytes(pasta / "lixo.ini", lixo + "\r\n[S]\r\nK=achado\r\n");
  EXPECT_EQ(Ler("S", "K", "?", 100, "lixo.ini"), "achado");
  // Odd section names against garbage only need to return, with the count matching the value.
  for (const char* secao : {"", "S", "\xFF", "["}) Ler(secao, "K", "?", 100, "lixo.ini");

  const std::string longo(100 * 1024, 'x');
  // The file holds a 100 KB value, a 100 KB line without '=', a 100 KB line with an unclosed
  // bracket, and then K with 100 KB of 'x' plus "y" and no final line end.
  GravarBytes(pasta / "longo.ini", "[S]\r\nLixo=" + longo + "\r\n" + longo + "\r\n[" + longo +
                                       "\r\nK=" + longo + "y");
  // 100 keeps 99 characters. 200 KB holds the whole 102401-character value.
  EXPECT_EQ(Ler("S", "K", "?", 100, "longo.ini"), std::string(99, 'x'));
  EXPECT_EQ(Ler("S", "K", "?", 200 * 1024, "longo.ini"), longo + "y");

  // A few megabytes: the key in the last of many sections.
  std::string grande;
  // 80000 sections take more than 2 MB. The last one is looked up with its name in another letter
  // case.
  for (int i = 0; i < 80000; ++i) grande += "[Secao" + std::to_string(i) + "]\r\nChave=valor " + std::to_string(i) + "\r\n";
  ASSERT_GT(grande.size(), 2u * 1024 * 1024);
  GravarBytes(pasta / "grande.ini", grande);
  EXPECT_EQ(Ler("secao79999", "CHAVE", "?", 100, "grande.ini"), "valor 79999");
}
