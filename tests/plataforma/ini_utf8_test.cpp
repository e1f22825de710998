// Settings files saved as UTF-8 by a Linux editor: recognised by their bytes, read and
// written in UTF-8, while Windows-1252 files stay as the suite keeps them.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/PastaTemporaria.h"
#include "plataforma/Ini.h"
#include "plataforma/IniTexto.h"

using namespace plataforma;
using testes::GravarBytes;
using testes::LerBytes;
using testes::PastaTemporaria;
using testes::VariavelDeAmbiente;

namespace {

// EhUtf8 is true only when the bytes hold non-ASCII text that is all well-formed UTF-8. The rows
// show that empty and pure ASCII are false, a byte order mark counts, and truncated, overlong and
// surrogate forms are false.
TEST(IniUtf8, ReconheceUtf8SoPelosBytes) {
  const struct {
    const char* nome;
    std::string bytes;
    bool utf8;
  } casos[] = {
      {"vazio", "", false},
      {"só ASCII", "[Nota Fiscal]\r\nNome=X\r\n", false},
      {"acentos em UTF-8", "[Opera\xC3\xA7\xC3\xA3o]\nModo=SIM\n", true},
      {"acentos em Windows-1252", "[Opera\xE7\xE3o]\r\nModo=SIM\r\n", false},
      {"marca de ordem e ASCII", "\xEF\xBB\xBF[A]\nB=1\n", true},
      {"sequência cortada no fim", "x=\xC3", false},
      {"forma longa demais", "x=\xC0\x80", false},
      {"metade de par substituto", "x=\xED\xA0\x80", false},
      {"quatro bytes", "x=\xF0\x9F\x98\x80", true},
      {"1252 que parece começo de UTF-8", "Pre\xE7o=1\r\n", false},
  };
  for (const auto& caso : casos) EXPECT_EQ(ini::EhUtf8(caso.bytes), caso.utf8) << caso.nome;
}

class IniUtf8Arquivo : public ::testing::Test {
 protected:
  PastaTemporaria pasta;
  VariavelDeAmbiente windows{"ZARVO_PASTA_WINDOWS", pasta.Caminho().string()};

  // tamanho defaults to 1024 so most reads are not cut.
  std::string Ler(std::string_view secao, std::string_view chave, long tamanho = 1024) {
    std::string valor;
    LerPerfil(secao, chave, "<ausente>", valor, tamanho, "ZARVO.INI");
    return valor;
  }
};

TEST_F(IniUtf8Arquivo, SecoesAcentuadasDeArquivoUtf8SaoAchadas) {
  // A UTF-8 file with a byte order mark and accented section names in both letter cases.
  GravarBytes(pasta / "ZARVO.INI",
              "\xEF\xBB\xBF[Opera\xC3\xA7\xC3\xA3o]\nServidor=/srv/zarvo\n[PRE\xC3\x87O]\nMargemLucro=35,5\n"
              "[Contas Banc\xC3\xA1rias]\nContaParaDinheiro=11\n[Imprime Bloqueto]\nLinha0=N\xC3\xA3o receber\n");
  EXPECT_EQ(CodificacaoDoPerfil("ZARVO.INI"), CodificacaoPerfil::Utf8);
  EXPECT_EQ(Ler("Operação", "Servidor"), "/srv/zarvo");
  EXPECT_EQ(Ler("Preço", "MargemLucro"), "35,5");  // letter case folded over accents too
  EXPECT_EQ(Ler("Contas Bancárias", "ContaParaDinheiro"), "11");
  // Values are cut in characters, not bytes.
  EXPECT_EQ(Ler("Imprime Bloqueto", "Linha0", 4), "Não");
  // ChaveNoPerfil reports whether the key exists in the section, with no value involved.
  EXPECT_TRUE(ChaveNoPerfil("Operação", "Servidor", "ZARVO.INI"));
  EXPECT_FALSE(ChaveNoPerfil("Operação", "Modo", "ZARVO.INI"));
}

TEST_F(IniUtf8Arquivo, CadaArquivoGuardaASuaCodificacaoEOsFinsDeLinha) {
  // A UTF-8 file with LF endings keeps both. New sections and values are appended in UTF-8 with
  // LF.
  GravarBytes(pasta / "ZARVO.INI", "[Opera\xC3\xA7\xC3\xA3o]\nModo=NAO\n");
  ASSERT_TRUE(GravarPerfil("Operação", "Modo", "SIM", "ZARVO.INI"));
  ASSERT_TRUE(GravarPerfil("Preço", "TabelaPreco", "2", "ZARVO.INI"));
  ASSERT_TRUE(GravarPerfil("Impressora PDO", "Fundo", "Promoção €", "ZARVO.INI"));
  EXPECT_EQ(LerBytes(pasta / "ZARVO.INI"),
            "[Opera\xC3\xA7\xC3\xA3o]\nModo=SIM\n[Pre\xC3\xA7o]\nTabelaPreco=2\n"
            "[Impressora PDO]\nFundo=Promo\xC3\xA7\xC3\xA3o \xE2\x82\xAC\n");
  EXPECT_EQ(Ler("Impressora PDO", "Fundo"), "Promoção €");

  // The same writes to a Windows-1252 file with CR LF keep that encoding and those endings.
  GravarBytes(pasta / "ZARVO.INI", "[Opera\xE7\xE3o]\r\nModo=NAO\r\n");
  EXPECT_EQ(CodificacaoDoPerfil("ZARVO.INI"), CodificacaoPerfil::Windows1252);
  ASSERT_TRUE(GravarPerfil("Operação", "Modo", "SIM", "ZARVO.INI"));
  ASSERT_TRUE(GravarPerfil("Preço", "TabelaPreco", "2", "ZARVO.INI"));
  EXPECT_EQ(LerBytes(pasta / "ZARVO.INI"), "[Opera\xE7\xE3o]\r\nModo=SIM\r\n[Pre\xE7o]\r\nTabelaPreco=2\r\n");
}

// Windows-1252 text whose bytes are also UTF-8 cannot stay Windows-1252: it would read
// back as other letters. The file turns UTF-8, and every key reads as it did.
TEST_F(IniUtf8Arquivo, Texto1252QueSeLeriaComoUtf8TornaOArquivoUtf8) {
  struct Caso {
    const char* nome;
    std::string antes;
    const char* chave;
    const char* valor;
  };
  // In each row, writing the value turns the file into UTF-8. A value wrapped in single quotes is
  // expected back without them.
  const Caso casos[] = {
      {"arquivo só ASCII", "[B]\r\nj=1\r\n", "k", "'xï»¿'"},
      {"some o único byte que não era UTF-8", "[B]\r\nj=\xC3\xA9\r\nk=\xE9\r\n", "k", "x"},
  };
  for (const auto& caso : casos) {
    GravarBytes(pasta / "ZARVO.INI", caso.antes);
    // j is read before the write and compared after it, so converting the file must not change how
    // existing keys read.
    const std::string j = Ler("B", "j");
    ASSERT_TRUE(GravarPerfil("B", caso.chave, caso.valor, "ZARVO.INI")) << caso.nome;
    EXPECT_EQ(CodificacaoDoPerfil("ZARVO.INI"), CodificacaoPerfil::Utf8) << caso.nome;
    EXPECT_EQ(Ler("B", "j"), j) << caso.nome;
    std::string esperado = caso.valor;
    if (esperado.front() == '\'') esperado = esperado.substr(1, esperado.size() - 2);
    EXPECT_EQ(Ler("B", caso.chave), esperado) << caso.nome;
  }
  // Windows-1252 text that is no UTF-8 keeps the file as it was.
  GravarBytes(pasta / "ZARVO.INI", "[B]\r\nj=1\r\n");
  ASSERT_TRUE(GravarPerfil("B", "k", "Preço", "ZARVO.INI"));
  EXPECT_EQ(LerBytes(pasta / "ZARVO.INI"), "[B]\r\nj=1\r\nk=Pre\xE7o\r\n");
}

}  // namespace
