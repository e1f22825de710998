// What a command reports done survives a power cut from that moment: the calls the real
// programs make are recorded in order (a preloaded recorder), and every deleted journal,
// file renamed into place and folder made is forced to the disk, by a sync of its folder,
// before the program reports anything more or ends.
#include <filesystem>
#include <string>

#include "ReciboTeste.h"
#include "fixtures/Chamadas.h"
#include "fixtures/LojaTeste.h"

namespace testes {
namespace {

namespace fs = std::filesystem;

class Durabilidade : public ReciboTeste {
 protected:
  // The environment that has the program's calls recorded in `registro`.
  std::map<std::string, std::optional<std::string>> Gravando() const {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {{"LD_PRELOAD", ZARVO_GRAVAR_CHAMADAS_SO},
            {"ZARVO_GRAVAR_CHAMADAS", registro.string()},
            {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"}};
  }
  std::vector<std::string> Chamadas() const { return LinhasDasChamadas(registro); }

  fs::path registro = pasta / "chamadas.txt";
};

// The first receipt of a new store commits its settings and switch rows: each commit's
// journal, once deleted, is forced with the folder, so that a cut cannot bring it back
// and have SQLite roll a reported commit back (the receipt goes to a file of another
// folder, whose own sync would not force the store's).
TEST_F(Durabilidade, CadaCommitForcaAPastaDepoisDeApagarODiario) {
  fs::create_directory(pasta / "impressora");
  GravarBytes(pasta / "ZARVO.INI",
              "[Imprime Bobina]\r\nImpressora1=" + ImpressoraArquivo(pasta / "impressora" / "recibo.prn") + "\r\n");
  const Execucao e = Imprimir("", Gravando());
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_TRUE(ForcadoAntesDoRelato(Chamadas(), "unlink " + Base() + "-journal", pasta.Caminho()));
}

TEST_F(Durabilidade, BaseCriadaEstaNaPastaAntesDaLinhaDeSucesso) {
  const fs::path nova = pasta / "nova" / "LOJA.MDB";
  fs::create_directory(pasta / "nova");
  const Execucao e = ExecutarComando(ZARVO_BASE_SQL, {"--criar", nova.string(), (PastaExemplos() / "esquema.sql").string()},
                                     pasta.Caminho(), Gravando());
  ASSERT_EQ(e.status, 0) << e.erros;
  ASSERT_TRUE(fs::exists(nova));
  EXPECT_TRUE(ForcadoAntesDoRelato(Chamadas(), "rename ", pasta / "nova"));
}

// A station without its settings folder: each folder made is forced with its parent, up
// to the first that existed, and the two keys that change together are written in one
// replacement, before the values are reported.
TEST_F(Durabilidade, PastaNovaDaEstacaoEChavesJuntasNumaSoSubstituicao) {
  const fs::path casa = pasta / "casa";
  fs::create_directory(casa);
  auto ambiente = Gravando();
  ambiente["HOME"] = casa.string();
  ambiente["ZARVO_PASTA_WINDOWS"] = std::nullopt;
  ambiente["XDG_CONFIG_HOME"] = std::nullopt;
  ambiente["TMPDIR"] = pasta.Caminho().string();
  Execucao e = ExecutarComando(ZARVO_CONFIG, {"definir", "Operação", "Modo", "NAO"}, pasta.Caminho(), ambiente);
  ASSERT_EQ(e.status, 0) << e.erros;
  const fs::path ini = casa / ".config" / "zarvo" / "ZARVO.INI";
  ASSERT_TRUE(fs::exists(ini));
  const auto chamadas = Chamadas();
  EXPECT_TRUE(ForcadoAntesDoRelato(chamadas, "mkdir " + (casa / ".config").string(), casa));
  EXPECT_TRUE(ForcadoAntesDoRelato(chamadas, "mkdir " + (casa / ".config" / "zarvo").string(), casa / ".config"));
  EXPECT_TRUE(ForcadoAntesDoRelato(chamadas, "rename ", casa / ".config" / "zarvo"));

  GravarBytes(ini, "[Operação]\nModo=NAO\nMisto=SIM\n");
  fs::remove(registro);
  e = ExecutarComando(ZARVO_CONFIG, {"definir", "Operação", "Modo", "SIM"}, pasta.Caminho(), ambiente);
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(LerBytes(ini), "[Operação]\nModo=SIM\nMisto=NAO\n");
  long substituicoes = 0;
  for (const std::string& l : Chamadas())
    if (l.rfind("rename ", 0) == 0 && l.ends_with(" " + ini.string())) ++substituicoes;
  EXPECT_EQ(substituicoes, 1);
}

}  // namespace
}  // namespace testes
