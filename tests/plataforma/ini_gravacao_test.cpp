// Writing private-profile files: only the value written changes, every other byte stays,
// and a failed write leaves the file as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>
#include <utility>

#include "fixtures/PastaTemporaria.h"
#include "fixtures/ProcessoMorto.h"
#include "fixtures/Substituicoes.h"
#include "plataforma/Ini.h"

using namespace plataforma;
using testes::Bytes;
using testes::GravarBytes;
using testes::LerBytes;
using testes::PastaTemporaria;
using testes::VariavelDeAmbiente;

namespace {

// Each test gets its own temporary folder and points ZARVO_PASTA_WINDOWS at it, so the bare name
// "ZARVO.INI" resolves inside that folder. Members are built in declaration order, so pasta must
// stay first: windows and ini both use its path.
class IniGravacao : public ::testing::Test {
 protected:
  PastaTemporaria pasta;
  VariavelDeAmbiente windows{"ZARVO_PASTA_WINDOWS", pasta.Caminho().string()};
  std::filesystem::path ini = pasta / "ZARVO.INI";

  // Reads with "<ausente>" as the default, so a missing key comes back as that marker while a
  // present empty value comes back as "". The count LerPerfil returns is ignored here.
  std::string Ler(std::string_view secao, std::string_view chave, std::string_view arquivo = "ZARVO.INI") {
    std::string valor;
    LerPerfil(secao, chave, "<ausente>", valor, 1024, arquivo);
    return valor;
  }
};

// One row of the table: the file's bytes before the write, the section, key and value written, and
// the exact bytes expected after it. nome is streamed with any failure to name the row.
struct CasoGravacao {
  const char* nome;
  std::string antes;
  const char* secao;
  const char* chave;
  std::string valor;
  std::string depois;
};

// Worked example from the first row: "sec"/"CHAVE" finds "[Sec]"/"Chave" despite letter case and
// blanks. Only the text after '=' is replaced, so "  Chave  =  velho  " becomes "  Chave  =novo".
// A new key goes after the section's last non-blank line, ahead of blank lines. It reuses the
// file's CR LF, LF or CR endings, and an empty file gets CR LF.
const CasoGravacao kCasos[] = {
    {"troca so o valor", "[Sec]\r\n  Chave  =  velho  \r\nOutra=1\r\n", "sec", "CHAVE", "novo",
     "[Sec]\r\n  Chave  =novo\r\nOutra=1\r\n"},
    {"chave nova depois da ultima linha nao branca", "[A]\r\nx=1\r\n; nota\r\n\r\n\r\n[B]\r\ny=2\r\n", "A", "z", "3",
     "[A]\r\nx=1\r\n; nota\r\nz=3\r\n\r\n\r\n[B]\r\ny=2\r\n"},
    {"secao vazia", "[A]\r\n\r\n[B]\r\n", "A", "k", "v", "[A]\r\nk=v\r\n\r\n[B]\r\n"},
    {"secao na ultima linha sem fim", "[A]", "A", "k", "v", "[A]\r\nk=v\r\n"},
    {"ultima chave sem fim, arquivo LF", "[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v\n"},
    {"secao nova no fim", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
    {"secao nova sem fim de linha", "[A]\nx=1", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
    {"arquivo vazio", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
    {"fins CR", "[A]\rx=1\r", "A", "k", "v", "[A]\rx=1\rk=v\r"},
    {"primeira secao repetida", "[A]\r\nx=1\r\n[B]\r\n[a]\r\nk=old\r\n", "A", "k", "new",
     "[A]\r\nx=1\r\nk=new\r\n[B]\r\n[a]\r\nk=old\r\n"},
    {"linha sem igual nao e a chave", "[A]\r\nk\r\n", "A", "k", "v", "[A]\r\nk\r\nk=v\r\n"},
    {"comentario com o nome da chave", "[A]\r\n;k=1\r\n", "A", "k", "v", "[A]\r\n;k=1\r\nk=v\r\n"},
    {"colchete sem fecho fica na secao", "[A]\r\n[quebrada\r\n", "A", "k", "v", "[A]\r\n[quebrada\r\nk=v\r\n"},
    {"bytes depois de NUL sao trocados", Bytes("[A]\r\nk=ab\0cd\r\n"), "A", "k", "v", "[A]\r\nk=v\r\n"},
    {"chave com branco final", "[Caixa]\r\n", "Caixa", "PermitePDO_Atacado ", "SIM",
     "[Caixa]\r\nPermitePDO_Atacado=SIM\r\n"},
    {"secao e valor em Windows-1252", "", "Preço", "Margem", "Açúcar", "[Pre\xE7o]\r\nMargem=A\xE7\xFA" "car\r\n"},
    {"secao acentuada existente sem caixa", "[PRE\xC7O]\r\nmargem=1\r\n", "preço", "Margem", "2",
     "[PRE\xC7O]\r\nmargem=2\r\n"},
    {"caractere fora da pagina vira ?", "", "S", "k", "Ω", "[S]\r\nk=?\r\n"},
    {"valor vazio fica presente", "[A]\r\nk=1\r\n", "A", "k", "", "[A]\r\nk=\r\n"},
    // A value cannot add lines of its own.
    {"valor cortado no CR LF", "[A]\r\nk=1\r\n", "A", "k", "2\r\n[B]\r\nx=1", "[A]\r\nk=2\r\n"},
    {"valor cortado no LF", "[A]\r\nk=1\r\n", "A", "k", "2\n[B]", "[A]\r\nk=2\r\n"},
    {"valor cortado no CR", "[A]\r\nk=1\r\n", "A", "k", "2\r[B]", "[A]\r\nk=2\r\n"},
    {"valor cortado no NUL", "[A]\r\nk=1\r\n", "A", "k", Bytes("2\0x"), "[A]\r\nk=2\r\n"},
};

// A batch of writes: each file is replaced once at its end, with every value in the order
// written (the last of one key wins); reads meanwhile see the file as it was; a file that
// cannot be written makes the batch fail and stays as it was.
TEST_F(IniGravacao, LoteGravaCadaArquivoUmaVezSo) {
  // Known starting value, so the read inside the batch can show that nothing reached the disk yet.
  GravarBytes(ini, "[A]\r\nk=antes\r\n");
  // Substituicoes watches the folder. Contar is compared below as a map from file name to
  // replacement count. Without Valido those counts would mean nothing.
  testes::Substituicoes substituicoes(pasta.Caminho());
  ASSERT_TRUE(substituicoes.Valido());
  {
    // While lote is alive, the writes below are collected. Concluir applies them.
    LoteDeGravacao lote;
    // A hundred distinct keys, plus the two writes to "A", still add up to a single replacement of
    // ZARVO.INI.
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(GravarPerfil("B", "k" + std::to_string(i), std::to_string(i), "ZARVO.INI"));
    EXPECT_TRUE(GravarPerfil("A", "k", "primeiro", "ZARVO.INI"));
    EXPECT_TRUE(GravarPerfil("A", "k", "depois", "ZARVO.INI"));
    // A second file in the same batch gets its own replacement.
    EXPECT_TRUE(GravarPerfil("intl", "sDecimal", ",", "win.ini"));
    EXPECT_EQ(Ler("A", "k"), "antes");
    // Concluir reports true here because both files could be written.
    EXPECT_TRUE(lote.Concluir());
  }
  // 102 writes to ZARVO.INI and one to win.ini give exactly {ZARVO.INI: 1, win.ini: 1}. The empty
  // map expected at the next check shows each Contar covers only what happened since the previous
  // call.
  EXPECT_EQ(substituicoes.Contar(), (std::map<std::string, int>{{"ZARVO.INI", 1}, {"win.ini", 1}}));
  // Both "primeiro" and "depois" went to A/k inside the batch. The later one is what lands.
  EXPECT_EQ(Ler("A", "k"), "depois");
  EXPECT_EQ(Ler("B", "k99"), "99");
  EXPECT_EQ(Ler("intl", "sDecimal", "win.ini"), ",");

  // Nothing to change: no replacement at all.
  {
    // This batch ends without Concluir. Since "depois" is already the stored value, the expected
    // count is zero either way.
    LoteDeGravacao lote;
    GravarPerfil("A", "k", "depois", "ZARVO.INI");
  }
  EXPECT_TRUE(substituicoes.Contar().empty());

  // Root can write a file whatever its mode bits, so the failure below would not happen. The block
  // is skipped when running as root.
  if (::geteuid() != 0) {
    // Read-only file: the failure shows up both in GravarPerfil inside the batch and in Concluir.
    // The read afterwards proves the old content stayed.
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read);
    LoteDeGravacao lote;
    EXPECT_FALSE(GravarPerfil("A", "k", "outro", "ZARVO.INI"));
    EXPECT_FALSE(lote.Concluir());
    EXPECT_EQ(Ler("A", "k"), "depois");
  }
}

}  // namespace

TEST_F(IniGravacao, MudaSoOValorEscrito) {
  // Each row rewrites the file from scratch, so no row depends on the one before.
  for (const auto& c : kCasos) {
    GravarBytes(ini, c.antes);
    EXPECT_TRUE(GravarPerfil(c.secao, c.chave, c.valor, "ZARVO.INI")) << c.nome;
    EXPECT_EQ(LerBytes(ini), c.depois) << c.nome;
  }
}

// A file as found in the field: a comment before any section, tabs, trailing blanks, text after a
// section's closing bracket, a commented copy of a key, a line without '=', an unclosed bracket
// and a last line without an ending. The expected bytes below differ only where the five writes
// land.
TEST_F(IniGravacao, ArquivoDeCampoGuardaCadaByte) {
  GravarBytes(ini,
              "; Configura\xE7\xE3o da esta\xE7\xE3o\r\n"
              "\r\n"
              "[Nota Fiscal]\r\n"
              "Nome = LX300   \r\n"
              "\tPedeNumero=1\r\n"
              "\r\n"
              "[Imprime Bobina]   ; impressoras\r\n"
              "Impressora1 =  \"EPSON TM\"\r\n"
              "; Impressora2=antiga\r\n"
              "   Impressora2=\r\n"
              "48Colunas=SIM\r\n"
              "\r\n"
              "\r\n"
              "[Opera\xE7\xE3o]\r\n"
              "Modo=1\r\n"
              "lixo sem igual\r\n"
              "[quebrada\r\n"
              "Servidor=C:\\DADOS\\");
  // Matches "   Impressora2=" by key without letter case and keeps its leading blanks. The
  // commented "; Impressora2=antiga" is passed over.
  EXPECT_TRUE(GravarPerfil("Imprime Bobina", "impressora2", "EPSON2", "ZARVO.INI"));
  // The section is found without letter case. The new key lands after "48Colunas=SIM", ahead of
  // the two blank lines.
  EXPECT_TRUE(GravarPerfil("imprime bobina", "Cab_Fone", "SIM", "ZARVO.INI"));
  // "[quebrada" opens no section, so the last section is still the one named in UTF-8 here and
  // stored in Windows-1252 in the file. The new key follows the unterminated last line, which
  // first gets its CR LF.
  EXPECT_TRUE(GravarPerfil("Operação", "Email_OutlookExpress", "NAO", "ZARVO.INI"));
  // A section that is absent is appended at the very end, with its name written in Windows-1252.
  EXPECT_TRUE(GravarPerfil("Preço", "MargemLucro", "10,5", "ZARVO.INI"));
  // "Nome = LX300   " becomes "Nome =LX350": blanks before '=' stay, and those of the old value
  // go.
  EXPECT_TRUE(GravarPerfil("Nota Fiscal", "Nome", "LX350", "ZARVO.INI"));
  EXPECT_EQ(LerBytes(ini),
            "; Configura\xE7\xE3o da esta\xE7\xE3o\r\n"
            "\r\n"
            "[Nota Fiscal]\r\n"
            "Nome =LX350\r\n"
            "\tPedeNumero=1\r\n"
            "\r\n"
            "[Imprime Bobina]   ; impressoras\r\n"
            "Impressora1 =  \"EPSON TM\"\r\n"
            "; Impressora2=antiga\r\n"
            "   Impressora2=EPSON2\r\n"
            "48Colunas=SIM\r\n"
            "Cab_Fone=SIM\r\n"
            "\r\n"
            "\r\n"
            "[Opera\xE7\xE3o]\r\n"
            "Modo=1\r\n"
            "lixo sem igual\r\n"
            "[quebrada\r\n"
            "Servidor=C:\\DADOS\\\r\n"
            "Email_OutlookExpress=NAO\r\n"
            "[Pre\xE7o]\r\n"
            "MargemLucro=10,5\r\n");
  // Reading strips the pair of double quotes that the file keeps.
  EXPECT_EQ(Ler("Imprime Bobina", "Impressora1"), "EPSON TM");
  // Backslashes, including a final one, read back unchanged.
  EXPECT_EQ(Ler("Operação", "Servidor"), "C:\\DADOS\\");
}

TEST_F(IniGravacao, IdaEVolta) {
  // A key name with a trailing blank is written and then read under that same name.
  EXPECT_TRUE(GravarPerfil("Caixa", "PermitePDO_Varejo ", "NAO", "ZARVO.INI"));
  EXPECT_TRUE(GravarPerfil("Operação", "Servidor", "\\\\servidor\\zarvo", "ZARVO.INI"));
  // Semicolons inside a value are part of the value, not a comment.
  EXPECT_TRUE(GravarPerfil("Imprime Bobina", "StringAbertura", "27; 51; 18", "ZARVO.INI"));
  // A value with accents is converted on write and comes back as the same UTF-8 text.
  EXPECT_TRUE(GravarPerfil("Imprime Bobina", "Mensagem01_PDO", "Preço válido por 5 dias", "ZARVO.INI"));
  EXPECT_EQ(Ler("Caixa", "PermitePDO_Varejo "), "NAO");
  EXPECT_EQ(Ler("OPERAÇÃO", "servidor"), "\\\\servidor\\zarvo");
  EXPECT_EQ(Ler("Imprime Bobina", "StringAbertura"), "27; 51; 18");
  EXPECT_EQ(Ler("Imprime Bobina", "Mensagem01_PDO"), "Preço válido por 5 dias");
  // As on the platform, blanks around a value and one pair of quotes do not survive.
  EXPECT_TRUE(GravarPerfil("S", "K", "  x  ", "ZARVO.INI"));
  EXPECT_EQ(Ler("S", "K"), "x");
  // " 'x' " is trimmed to "'x'", and then one pair of single quotes comes off, giving "x".
  EXPECT_TRUE(GravarPerfil("S", "K", " 'x' ", "ZARVO.INI"));
  EXPECT_EQ(Ler("S", "K"), "x");
  // Only the outer double quotes come off, so the inner single quotes survive.
  EXPECT_TRUE(GravarPerfil("S", "K", "\"'x'\"", "ZARVO.INI"));
  EXPECT_EQ(Ler("S", "K"), "'x'");
}

// Each rejected name could not be found again by a read: a line break or NUL in a name, an empty
// or all-blank key, '=' in the key, or a key that starts with '[' or ';' after blanks.
TEST_F(IniGravacao, NomesQueOArquivoNaoDevolveriaSaoRecusados) {
  const std::string antes = "[A]\r\nk=1\r\n";
  const struct {
    std::string secao, chave;
  } casos[] = {
      {"A\r\nB", "k"}, {"A", "k\n"}, {"A\r", "k"}, {"A", ""},  {"A", "   "},
      {"A", "a=b"},    {"A", "[k"},  {"A", " ;k"}, {Bytes("A\0B"), "k"}, {"A", Bytes("k\0")},
  };
  GravarBytes(ini, antes);
  for (const auto& c : casos) {
    EXPECT_FALSE(GravarPerfil(c.secao, c.chave, "v", "ZARVO.INI")) << c.secao << "/" << c.chave;
  }
  // An empty file name, and one with bytes after a NUL, are refused too.
  EXPECT_FALSE(GravarPerfil("A", "k", "v", ""));
  EXPECT_FALSE(GravarPerfil("A", "k", "v", Bytes("ZARVO.INI\0x")));
  EXPECT_EQ(LerBytes(ini), antes);
  // The folder still holds only ZARVO.INI, so no rejected call created a file or left a temporary
  // one.
  EXPECT_EQ(pasta.Conteudo(), std::vector<std::string>{"ZARVO.INI"});
}

TEST_F(IniGravacao, FalhaNaoMudaNada) {
  const std::string antes = "[A]\r\nk=1\r\n";
  GravarBytes(ini, antes);
  // Owner and group can read but nobody can write.
  std::filesystem::permissions(ini, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  EXPECT_FALSE(GravarPerfil("A", "k", "2", "ZARVO.INI"));
  EXPECT_FALSE(GravarPerfil("A", "k", "1", "ZARVO.INI"));  // even with nothing to change
  EXPECT_FALSE(GravarPerfil("B", "k", "1", "ZARVO.INI"));
  EXPECT_EQ(LerBytes(ini), antes);

  // A folder given with the name is not created.
  const auto longe = pasta / "nao" / "existe.ini";
  // The name carries a folder that does not exist. Unlike the Windows folder in
  // CriaAPastaWindowsEONomeComoDado, that folder must not be created.
  EXPECT_FALSE(GravarPerfil("A", "k", "1", longe.string()));
  EXPECT_FALSE(std::filesystem::exists(pasta / "nao"));

  // A directory under the name cannot be replaced.
  std::filesystem::create_directory(pasta / "dir.ini");
  // A directory stands where the file would go. The write fails and the directory stays.
  EXPECT_FALSE(GravarPerfil("A", "k", "1", "dir.ini"));
  EXPECT_TRUE(std::filesystem::is_directory(pasta / "dir.ini"));
  // After every failure above, the folder holds only what was there before, with no leftovers.
  EXPECT_EQ(pasta.Conteudo(), (std::vector<std::string>{"ZARVO.INI", "dir.ini"}));
}

TEST_F(IniGravacao, ManterPermissoesESemRestos) {
  GravarBytes(ini, "[A]\r\nk=1\r\n");
  // Mode 0640: owner reads and writes, group reads.
  std::filesystem::permissions(ini, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                        std::filesystem::perms::group_read);
  // Five writes in a row must each keep the mode and leave no extra file, which the next lines
  // check.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(GravarPerfil("A", "k", std::to_string(i), "ZARVO.INI"));
  struct stat st {};
  ASSERT_EQ(::stat(ini.c_str(), &st), 0);
  // The mask 07777 keeps the permission, setuid, setgid and sticky bits, so the whole mode must be
  // 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(pasta.Conteudo(), std::vector<std::string>{"ZARVO.INI"});
}

// Writing the value already stored returns true without replacing the file.
TEST_F(IniGravacao, MesmoValorNaoReescreveOArquivo) {
  GravarBytes(ini, "[intl]\r\nsDecimal=,\r\n");
  struct stat antes {}, depois {};
  ASSERT_EQ(::stat(ini.c_str(), &antes), 0);
  EXPECT_TRUE(GravarPerfil("intl", "sDecimal", ",", "ZARVO.INI"));
  ASSERT_EQ(::stat(ini.c_str(), &depois), 0);
  // An unchanged inode number shows the file was not replaced.
  EXPECT_EQ(antes.st_ino, depois.st_ino);
}

// outra overrides the fixture's variable for this test and names a folder that does not exist yet.
// GravarPerfil creates it.
TEST_F(IniGravacao, CriaAPastaWindowsEONomeComoDado) {
  const auto nova = pasta / "config" / "zarvo";
  VariavelDeAmbiente outra{"ZARVO_PASTA_WINDOWS", nova.string()};
  EXPECT_TRUE(GravarPerfil("NFe", "Certificado", "", "CertNFe.ini"));
  // An empty value still writes "Certificado=".
  EXPECT_EQ(LerBytes(nova / "CertNFe.ini"), "[NFe]\r\nCertificado=\r\n");
}

// A file on disk whose name differs only in letter case is found and updated in place. The folder
// listing shows no second file with the exact name.
TEST_F(IniGravacao, NomeSimplesAchadoSemCaixaEAtualizado) {
  GravarBytes(pasta / "zarvo.ini", "[A]\nk=1\n");
  EXPECT_TRUE(GravarPerfil("A", "k", "2", "ZARVO.INI"));
  EXPECT_EQ(LerBytes(pasta / "zarvo.ini"), "[A]\nk=2\n");
  EXPECT_EQ(pasta.Conteudo(), std::vector<std::string>{"zarvo.ini"});
}

// ZARVO.INI is a symbolic link into another folder. The write must reach the target and leave the
// link a link.
TEST_F(IniGravacao, LigacaoSimbolicaContinuaLigacao) {
  std::filesystem::create_directory(pasta / "real");
  GravarBytes(pasta / "real" / "estacao.ini", "[A]\r\nk=1\r\n");
  std::filesystem::create_symlink(pasta / "real" / "estacao.ini", ini);
  EXPECT_TRUE(GravarPerfil("A", "k", "2", "ZARVO.INI"));
  EXPECT_TRUE(std::filesystem::is_symlink(ini));
  EXPECT_EQ(LerBytes(pasta / "real" / "estacao.ini"), "[A]\r\nk=2\r\n");
}

TEST_F(IniGravacao, EntradaRuimGuardaOResto) {
  // A fixed seed gives the same 256 KB of random bytes on every run.
  std::mt19937 gerador(777);
  std::string lixo(256 * 1024, '\0');
  for (auto& b : lixo) b = static_cast<char>(gerador() & 0xFF);
  GravarBytes(ini, lixo);
  EXPECT_TRUE(GravarPerfil("Nova", "K", "V", "ZARVO.INI"));
  const std::string depois = LerBytes(ini);
  ASSERT_GT(depois.size(), lixo.size());
  EXPECT_EQ(depois.substr(0, lixo.size()), lixo);
  // The new "[Nova]\r\nK=V\r\n" takes 13 bytes. Line ends the writer adds must keep the growth
  // under 20, and every old byte before it must stay.
  EXPECT_LT(depois.size() - lixo.size(), 20u);
  EXPECT_EQ(Ler("Nova", "K"), "V");

  // A key in the middle of a few megabytes: only its value changes.
  std::string grande;
  // About 60000 sections of two lines each. The expected file is this same string with only "valor
  // 30000" swapped.
  for (int i = 0; i < 60000; ++i)
    grande += "[Secao" + std::to_string(i) + "]\r\nChave=valor " + std::to_string(i) + "\r\n";
  GravarBytes(ini, grande);
  EXPECT_TRUE(GravarPerfil("Secao30000", "Chave", "trocado", "ZARVO.INI"));
  // The closing bracket in alvo keeps find from landing on a longer section name that starts with
  // "Secao30000".
  const std::string alvo = "[Secao30000]\r\nChave=";
  const size_t pos = grande.find(alvo) + alvo.size();
  grande.replace(pos, std::string("valor 30000").size(), "trocado");
  EXPECT_EQ(LerBytes(ini), grande);

  // A line of 100 KB before the key and another as the old value.
  const std::string longo(100 * 1024, 'x');
  // A 100 KB line without '=' comes before the key, and the old value is another 100 KB. LF
  // endings must stay LF.
  GravarBytes(ini, "[S]\n" + longo + "\nK=" + longo + "\n[T]\n");
  EXPECT_TRUE(GravarPerfil("S", "K", "curto", "ZARVO.INI"));
  EXPECT_EQ(LerBytes(ini), "[S]\n" + longo + "\nK=curto\n[T]\n");
}

// Two programs setting different keys of one file at once lose nothing.
TEST_F(IniGravacao, GravacoesSimultaneasNaoSePerdem) {
  // Two threads write 40 keys each into separate sections of one file. Every key must survive, so
  // no write may be based on a copy of the file that misses the other thread's last write.
  constexpr int kPorTarefa = 40;
  auto gravar = [](const std::string& secao) {
    for (int i = 0; i < kPorTarefa; ++i)
      EXPECT_TRUE(GravarPerfil(secao, "Chave" + std::to_string(i), std::to_string(i), "ZARVO.INI"));
  };
  std::thread a(gravar, "A"), b(gravar, "B");
  a.join();
  b.join();
  for (const char* secao : {"A", "B"}) {
    for (int i = 0; i < kPorTarefa; ++i) EXPECT_EQ(Ler(secao, "Chave" + std::to_string(i)), std::to_string(i));
  }
  // No temporary file is left behind after the concurrent writes.
  EXPECT_EQ(pasta.Conteudo(), std::vector<std::string>{"ZARVO.INI"});
}

// Two programs writing one file, one through a link in another folder and one through
// the file's own path, take turns all the same and lose nothing.
TEST_F(IniGravacao, GravacoesPorLigacaoEPeloCaminhoRealNaoSePerdem) {
  // Each process makes 300 writes: one through a link in another folder, the other through the
  // real path. The two paths differ, yet the writers must still take turns on the one file.
  constexpr int kPorProcesso = 300;
  std::filesystem::create_directory(pasta / "real");
  std::filesystem::create_directory(pasta / "outra");
  const auto real = pasta / "real" / "estacao.ini";
  const auto ligacao = pasta / "outra" / "ZARVO.INI";
  GravarBytes(real, "");
  std::filesystem::create_symlink(real, ligacao);

  std::vector<pid_t> filhos;
  for (const auto& [caminho, secao] : {std::pair{ligacao, "PelaLigacao"}, std::pair{real, "PeloReal"}}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // Child process: it records whether every write succeeded. _exit ends it without running
    // destructors or exit handlers, leaving cleanup to the parent.
    if (pid == 0) {
      bool tudo = true;
      for (int i = 0; i < kPorProcesso; ++i)
        tudo = GravarPerfil(secao, "Chave" + std::to_string(i), std::to_string(i), caminho.string()) && tudo;
      ::_exit(tudo ? 0 : 1);
    }
    filhos.push_back(pid);
  }
  // A writer that hangs is killed rather than holding up the run.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (const pid_t pid : filhos) {
    int estado = 0;
    // WNOHANG returns 0 while the child still runs. The loop polls every 5 ms until the child
    // exits or the deadline passes.
    while (::waitpid(pid, &estado, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > limite) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &estado, 0);
        ADD_FAILURE() << "writer " << pid << " did not finish in time";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "a write failed in " << pid;
  }

  // All 600 keys are read through the real path, with a 64-character buffer.
  int perdidas = 0;
  for (const char* secao : {"PelaLigacao", "PeloReal"}) {
    for (int i = 0; i < kPorProcesso; ++i) {
      std::string valor;
      LerPerfil(secao, "Chave" + std::to_string(i), "<ausente>", valor, 64, real.string());
      if (valor != std::to_string(i)) ++perdidas;
    }
  }
  EXPECT_EQ(perdidas, 0) << "of " << 2 * kPorProcesso << " keys";
  // The link must still be a link after 300 writes through it.
  EXPECT_TRUE(std::filesystem::is_symlink(ligacao));
}

// A writer killed before its rename leaves its temporary file behind. The next writer of
// the same file removes those of this machine's processes that are gone, and of other
// stations' runs only once they have not changed for a day; it leaves alone the files of
// live processes, of other files, and names that are not such temporary files.
TEST_F(IniGravacao, TemporariosDeProcessosQueSeForamSaoRemovidos) {
  GravarBytes(ini, "[A]\r\nk=1\r\n");
  const pid_t filho = testes::PidDeProcessoMorto();
  const std::string morto = testes::MarcaDe(filho);
  const std::string vivo = testes::MarcaDe(::getpid());
  const std::string outroVivo = testes::MarcaDe(::getppid());
  const std::string outraMaquina = testes::MarcaDeOutraMaquina(filho);

  const struct {
    std::string nome;
    bool fica;
    bool velho = false;
  } casos[] = {
      {".ZARVO.INI." + morto + ".1.tmp", false},
      {".ZARVO.INI." + morto + ".27.tmp", false},
      {".ZARVO.INI." + vivo + ".999999.tmp", true},
      {".ZARVO.INI." + outroVivo + ".3.tmp", true},
      {".ZARVO.INI." + outraMaquina + ".4.tmp", true},
      {".ZARVO.INI." + outraMaquina + ".5.tmp", false, true},
      {".ZARVO.INI." + std::to_string(filho) + ".6.tmp", true},  // an older version's: whose is unknown
      {".ZARVO.INI." + std::to_string(filho) + ".7.tmp", false, true},
      {".OUTRO.INI." + morto + ".1.tmp", true},
      {".ZARVO.INI." + morto + ".1.tmp.bak", true},
      {".ZARVO.INI." + morto + ".tmp", true},
      {".ZARVO.INI.x" + morto + ".1.tmp", true},
      {"ZARVO.INI." + morto + ".1.tmp", true},
  };
  for (const auto& c : casos) {
    // Every file gets 1000 bytes. Envelhecer ages only the rows marked velho.
    GravarBytes(pasta / c.nome, std::string(1000, 'x'));
    if (c.velho) testes::Envelhecer(pasta / c.nome);
  }

  // This one ordinary write must do the cleanup as well as its own change.
  EXPECT_TRUE(GravarPerfil("A", "k", "2", "ZARVO.INI"));
  EXPECT_EQ(LerBytes(ini), "[A]\r\nk=2\r\n");
  for (const auto& c : casos)
    EXPECT_EQ(std::filesystem::exists(pasta / c.nome), c.fica) << c.nome;
}
