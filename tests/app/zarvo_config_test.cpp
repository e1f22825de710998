// zarvo-config, the settings command for technicians, run as a user runs it: the station
// settings of a scratch settings folder and the store settings of a real store database,
// what it shows, what it writes and what it refuses, with its exit status; then the
// settings file under a read-only file, a full disk, writers killed in the middle and
// writers running at once.
#include <fcntl.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ReciboTeste.h"
#include "db/motor/Motor.h"
#include "fixtures/CupsPrivado.h"
#include "fixtures/EsperaCurta.h"
#include "fixtures/LojaTeste.h"
#include "fixtures/PastaTemporaria.h"
#include "fixtures/ProcessoMorto.h"
#include "fixtures/ZarvoIniCompleto.h"
#include "plataforma/Ini.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace testes {
namespace {

namespace fs = std::filesystem;
using Ambiente = std::map<std::string, std::optional<std::string>>;

class ZarvoConfig : public ::testing::Test {
 protected:
  ZarvoConfig() { fs::create_directory(rascunhos); }

  // Runs zarvo-config with the settings folder `estacao` and its scratch folders made in
  // `rascunhos`, which therefore shows what a run leaves behind.
  Execucao Rodar(const std::vector<std::string>& args, Ambiente ambiente = {}) const {
    ambiente.emplace("TMPDIR", rascunhos.string());
    return ExecutarComando(ZARVO_CONFIG, args, estacao, ambiente);
  }
  Execucao Definir(const std::string& secao, const std::string& chave, const std::string& valor) const {
    return Rodar({"definir", secao, chave, valor});
  }
  // The line that `mostrar` prints for the key, without its end.
  static std::string Linha(const std::string& saida, const std::string& inicio) {
    std::istringstream linhas(saida);
    for (std::string l; std::getline(linhas, l);)
      if (l.starts_with(inicio)) return l;
    return "<sem a linha " + inicio + ">";
  }

  PastaTemporaria pasta;
  fs::path estacao = pasta.Caminho();
  fs::path ini = pasta / "ZARVO.INI";
  fs::path rascunhos = pasta / "rascunhos";
};

TEST_F(ZarvoConfig, MostrarDizDeOndeVemCadaValorEACodificacao) {
  Execucao e = Rodar({"mostrar"});
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(Linha(e.saida, "# "), "# " + ini.string() + " (ausente: valem os padrões)");
  EXPECT_EQ(Linha(e.saida, "[Operação] Modo="), "[Operação] Modo=SIM\t(padrão)");
  EXPECT_EQ(Linha(e.saida, "[Nota Fiscal] HFfinal="), "[Nota Fiscal] HFfinal=23:59\t(padrão)");

  // The same keys in a file from a Windows station and in one saved by a Linux editor.
  const struct {
    const char* codificacao;
    std::string bytes;
  } casos[] = {
      {"Windows-1252", plataforma::ParaWindows1252("[Operação]\r\nModo=NAO\r\n[Nota Fiscal]\r\nHFfinal=18:45\r\n")},
      {"UTF-8", "[Operação]\nModo=NAO\n[Nota Fiscal]\nHFfinal=18:45\n"},
  };
  for (const auto& c : casos) {
    GravarBytes(ini, c.bytes);
    e = Rodar({"mostrar"});
    ASSERT_EQ(e.status, 0) << e.erros;
    EXPECT_EQ(Linha(e.saida, "# "), "# " + ini.string() + " (" + c.codificacao + ")");
    EXPECT_EQ(Linha(e.saida, "[Operação] Modo="), "[Operação] Modo=NAO\t(arquivo)") << c.codificacao;
    EXPECT_EQ(Linha(e.saida, "[Nota Fiscal] HFfinal="), "[Nota Fiscal] HFfinal=18:45\t(arquivo)") << c.codificacao;
    EXPECT_EQ(Linha(e.saida, "[Nota Fiscal] HFinicial="), "[Nota Fiscal] HFinicial=12:00\t(padrão)");
    EXPECT_EQ(LerBytes(ini), c.bytes);
  }
}

TEST_F(ZarvoConfig, DefinirGravaNoFormatoDoArquivoOuRecusaSemMudarNada) {
  const std::string windows = plataforma::ParaWindows1252("[Operação]\r\nModo=SIM\r\n");
  const std::string utf8 = "[Operação]\nModo=SIM\n";
  const struct {
    const char* nome;
    std::string antes;
    std::vector<std::string> args;
    int status;
    std::string depois;  // empty: the file unchanged
  } casos[] = {
      {"Windows-1252 fica Windows-1252", windows, {"definir", "operação", "MODO", "NAO"}, 0,
       plataforma::ParaWindows1252("[Operação]\r\nModo=NAO\r\n")},
      {"UTF-8 fica UTF-8", utf8, {"definir", "Operação", "Modo", "NAO"}, 0, "[Operação]\nModo=NAO\n"},
      {"chave nova na secao acentuada", utf8, {"definir", "Operação", "Aguarde", "SIM"}, 0,
       "[Operação]\nModo=SIM\nAguarde=SIM\n"},
      // On-line and mixed mode are never saved together: the writer saves Misto as NAO
      // while Modo is on, and turning Modo on saves Misto off with it.
      {"misto com modo ligado", utf8, {"definir", "Operação", "Misto", "SIM"}, 4, ""},
      {"modo ligado desliga o misto", "[Operação]\nModo=NAO\nMisto=SIM\n", {"definir", "Operação", "Modo", "SIM"},
       0, "[Operação]\nModo=SIM\nMisto=NAO\n"},
      {"hora HH:MM", utf8, {"definir", "Nota Fiscal", "HFinicial", "09:30"}, 0,
       "[Operação]\nModo=SIM\n[Nota Fiscal]\nHFinicial=09:30\n"},
      {"nao minusculo", windows, {"definir", "Operação", "Modo", "nao"}, 4, ""},
      {"hora sem o zero", utf8, {"definir", "Nota Fiscal", "HFinicial", "9:30"}, 4, ""},
      {"chave que ninguem le", utf8, {"definir", "Operação", "Inventada", "1"}, 4, ""},
      {"secao errada", utf8, {"definir", "Operacao", "Modo", "NAO"}, 4, ""},
      {"argumentos a menos", utf8, {"definir", "Operação", "Modo"}, 2, ""},
      {"comando desconhecido", utf8, {"apagar", "Operação", "Modo", "NAO"}, 2, ""},
      {"--base sem comando", utf8, {"--base", (pasta / "ZARVO.MDB").string()}, 2, ""},
  };
  for (const auto& c : casos) {
    GravarBytes(ini, c.antes);
    const Execucao e = Rodar(c.args);
    EXPECT_EQ(e.status, c.status) << c.nome << ": " << e.erros;
    EXPECT_EQ(LerBytes(ini), c.depois.empty() ? c.antes : c.depois) << c.nome;
    if (c.status == 4) {
      EXPECT_NE(e.erros.find("zarvo-config: "), std::string::npos) << c.nome;
    }
  }
  // The check copies are made in private folders and none is left behind.
  EXPECT_TRUE(fs::is_empty(rascunhos));
}

// A section or key typed without its accents is refused, with the name it stands for.
TEST_F(ZarvoConfig, NomeSemAcentosRecusadoComASugestao) {
  const Execucao e = Definir("Operacao", "Modo", "NAO");
  EXPECT_EQ(e.status, 4);
  EXPECT_NE(e.erros.find("Você quis dizer: zarvo-config definir \"Operação\" Modo VALOR?"), std::string::npos)
      << e.erros;
  EXPECT_FALSE(fs::exists(ini));
}

// The station's printers and the queues of a real (private) CUPS server: a queue that
// prints, one that is stopped with its reason, one that refuses jobs, a missing one, a
// file printer, an empty key; then a server that is not running.
TEST_F(ZarvoConfig, ImpressorasMostraCadaFilaEOQueOCupsDizDela) {
  CupsPrivado cups;
  cups.AdicionarFilaArquivo("Balcao");
  cups.AdicionarFilaArquivo("Caixa2");
  cups.AdicionarFilaArquivo("Deposito");
  cups.PararFila("Caixa2", "sem papel");
  cups.RecusarTrabalhos("Deposito");
  const auto linhas = [&](const std::string& impressora1, const std::string& impressora2, Ambiente ambiente = {}) {
    GravarBytes(ini, "[Imprime Bobina]\r\nImpressora1=" + impressora1 + "\r\nImpressora2=" + impressora2 + "\r\n");
    const Execucao e = Rodar({"impressoras"}, std::move(ambiente));
    EXPECT_EQ(e.status, 0) << e.erros;
    return e.saida;
  };
  std::string saida = linhas("Caixa2", "Sumida");
  EXPECT_EQ(saida, "# " + ini.string() +
                       "\n"
                       "[Imprime Bobina] Impressora1=Caixa2\n"
                       "  fila do CUPS: existe, parada, aceita trabalhos: a fila foi parada (cupsenable a libera): sem papel\n"
                       "  bruta: recebe os códigos ESC/P (Zarvo Raw)\n"
                       "[Imprime Bobina] Impressora2=Sumida\n"
                       "  fila do CUPS: a fila não existe neste servidor de impressão\n"
                       "# filas do CUPS que a estação pode usar\n"
                       "Balcao: pronta, aceita trabalhos; bruta: recebe os códigos ESC/P (Zarvo Raw)\n"
                       "Caixa2: parada, aceita trabalhos: a fila foi parada (cupsenable a libera): sem papel; bruta: "
                       "recebe os códigos ESC/P (Zarvo Raw)\n"
                       "Deposito: pronta, não aceita trabalhos: a fila recusa trabalhos novos (cupsaccept a libera); "
                       "bruta: recebe os códigos ESC/P (Zarvo Raw)\n");

  saida = linhas("arquivo:" + (pasta / "r.prn").string(), "");
  EXPECT_NE(saida.find("Impressora1=arquivo:" + (pasta / "r.prn").string() + "\n  arquivo: pode ser gravado\n"),
            std::string::npos)
      << saida;
  EXPECT_NE(saida.find("Impressora2=\n  nenhuma impressora definida: zarvo-config definir \"Imprime Bobina\" "
                       "Impressora2 NOME_DA_FILA\n"),
            std::string::npos)
      << saida;

  saida = linhas("tela:", "tela:balcao");
  EXPECT_NE(saida.find("Impressora1=tela:\n  tela: mostra o comprovante numa janela, de onde se imprime numa impressora "
                       "escolhida ali (só numa sessão gráfica)\n"
                       "[Imprime Bobina] Impressora2=tela:balcao\n  tela: a tela se escreve só \"tela:\"\n"),
            std::string::npos)
      << saida;

  const std::string semServidor = (pasta / "nenhum.sock").string();
  saida = linhas("Balcao", "", {{"CUPS_SERVER", semServidor}});
  EXPECT_NE(saida.find("Impressora1=Balcao\n  fila do CUPS: o servidor de impressão " + semServidor +
                       " não responde (o arquivo ou a pasta não existe)\n"),
            std::string::npos)
      << saida;
  EXPECT_NE(saida.find("# filas do CUPS que a estação pode usar\n  o servidor de impressão " + semServidor), std::string::npos)
      << saida;
}

// A value that looks like an option is a value: it is saved (or refused), never taken
// for --help; --help is only the first argument.
TEST_F(ZarvoConfig, ValorQueParecaOpcaoEhUmValor) {
  Execucao e = Definir("Imprime Bobina", "Impressora1", "-h");
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(e.saida, "[Imprime Bobina] Impressora1=-h\n");
  EXPECT_NE(LerBytes(ini).find("Impressora1=-h"), std::string::npos);
  e = Definir("Imprime Bobina", "Impressora1", "--help");
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_NE(LerBytes(ini).find("Impressora1=--help"), std::string::npos);
  e = Rodar({"--help", "definir"});
  EXPECT_EQ(e.status, 0);
  EXPECT_NE(e.saida.find("Uso: zarvo-config"), std::string::npos);
}

TEST_F(ZarvoConfig, RecusaDizComoOValorSeriaLido) {
  const Execucao e = Definir("Imprime Bobina", "48Colunas", "sim");
  EXPECT_EQ(e.status, 4);
  EXPECT_NE(e.erros.find("(seria lido como \"SIM\")"), std::string::npos) << e.erros;
  EXPECT_FALSE(fs::exists(ini));
}

// The store settings of a store database made through the engine.
class ZarvoConfigBase : public ZarvoConfig {
 protected:
  ZarvoConfigBase() {
    CriarBaseLoja(base, {"INSERT INTO TABELA_EMPRESA (Usuario, Nome, Filial) VALUES ('LOJA', 'Loja Teste', 3)"});
  }
  Execucao RodarBase(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--base", base});
    return Rodar(args);
  }
  plataforma::Variant Valor(const std::string& sql) const {
    auto b = motor::OpenDatabase(base);
    auto rs = b->OpenRecordset(sql, motor::TipoRecordset::Snapshot);
    return rs->Eof() ? plataforma::Variant() : rs->Fields(0).Value();
  }

  std::string base = (pasta / "ZARVO.MDB").string();
};

TEST_F(ZarvoConfigBase, MostrarListaAsColunasEAsHabilitacoesDaLoja) {
  const Execucao e = RodarBase({"mostrar"});
  ASSERT_EQ(e.status, 0) << e.erros;
  // A new store gets its settings row: its defaults and the unit of the store's branch.
  EXPECT_EQ(Linha(e.saida, "[TABELA_CONFIG] UF="), "[TABELA_CONFIG] UF=RS");
  EXPECT_EQ(Linha(e.saida, "[TABELA_CONFIG] MINHA_UN="), "[TABELA_CONFIG] MINHA_UN=3");
  EXPECT_EQ(Linha(e.saida, "[TABELA_CONFIG] DescricaoAplicacao="), "[TABELA_CONFIG] DescricaoAplicacao=Aplicação");
  EXPECT_EQ(Linha(e.saida, "[Tabela_Habilita] 9002="), "[Tabela_Habilita] 9002=SIM\t(Crediario)");
  EXPECT_EQ(Linha(e.saida, "[Tabela_Habilita] 9027="), "[Tabela_Habilita] 9027=NAO\t(UsaFrete)");
  const std::regex habilitacao(R"(^\[Tabela_Habilita\] 9\d{3}=(SIM|NAO)\t\(\w+\)$)");
  int habilitacoes = 0;
  std::istringstream linhas(e.saida);
  for (std::string l; std::getline(linhas, l);) {
    if (!l.starts_with("[Tabela_Habilita]")) continue;
    ++habilitacoes;
    EXPECT_TRUE(std::regex_match(l, habilitacao)) << l;
  }
  EXPECT_EQ(habilitacoes, 124);
  EXPECT_EQ(Linha(e.saida, "[TABELA_CONFIG] Inexistente"), "<sem a linha [TABELA_CONFIG] Inexistente>");
}

TEST_F(ZarvoConfigBase, DefinirGravaPeloGravadorELeDeVolta) {
  const struct {
    std::vector<std::string> args;
    std::string linha;  // as `mostrar` shows it afterwards
    std::string sql;    // the value stored
    std::string guardado;
  } casos[] = {
      {{"TABELA_CONFIG", "UF", "SP"}, "[TABELA_CONFIG] UF=SP", "SELECT UF FROM TABELA_CONFIG", "SP"},
      {{"tabela_config", "multa", "2,5"}, "[TABELA_CONFIG] Multa=2,5", "SELECT Multa FROM TABELA_CONFIG", "2,5"},
      {{"TABELA_CONFIG", "BACKUP_Onde", "/srv/copias"}, "[TABELA_CONFIG] BACKUP_Onde=/srv/copias",
       "SELECT BACKUP_Onde FROM TABELA_CONFIG", "/srv/copias"},
      {{"TABELA_CONFIG", "BACKUP_Avisar", "SIM"}, "[TABELA_CONFIG] BACKUP_Avisar=SIM",
       "SELECT BACKUP_Avisar FROM TABELA_CONFIG", "True"},
      {{"TABELA_CONFIG", "UltimoCodPro", "4711"}, "[TABELA_CONFIG] UltimoCodPro=4711",
       "SELECT UltimoCodPro FROM TABELA_CONFIG", "4711"},
      {{"Tabela_Habilita", "UsaFrete", "SIM"}, "[Tabela_Habilita] 9027=SIM\t(UsaFrete)",
       "SELECT habilitado FROM Tabela_Habilita WHERE Codigo = 9027 AND Funcionario = 0", "True"},
      {{"Tabela_Habilita", "9002", "NAO"}, "[Tabela_Habilita] 9002=NAO\t(Crediario)",
       "SELECT habilitado FROM Tabela_Habilita WHERE Codigo = 9002 AND Funcionario = 0", "False"},
      {{"Tabela_Habilita", "9131", "SIM"}, "[Tabela_Habilita] 9131=SIM\t(Contingencia_FS_DA)",
       "SELECT habilitado FROM Tabela_Habilita WHERE Codigo = 9131 AND Funcionario = 0", "True"},
  };
  for (const auto& c : casos) {
    std::vector<std::string> args{"definir"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Execucao e = RodarBase(args);
    EXPECT_EQ(e.status, 0) << c.linha << ": " << e.erros;
    EXPECT_EQ(plataforma::CStr(Valor(c.sql)), c.guardado) << c.linha;
    EXPECT_EQ(Linha(RodarBase({"mostrar"}).saida, c.linha.substr(0, c.linha.find('=') + 1)), c.linha);
  }
  EXPECT_TRUE(fs::is_empty(rascunhos));
}

TEST_F(ZarvoConfigBase, RecusaNaoTocaNaBase) {
  ASSERT_EQ(RodarBase({"mostrar"}).status, 0);  // the settings row and switches exist
  const std::string antes = LerBytes(base);
  const struct {
    std::vector<std::string> args;
    std::string motivo;
  } casos[] = {
      {{"TABELA_CONFIG", "Tamanho_codigo", "7,5"}, "(seria lido como \"8\")"},
      {{"TABELA_CONFIG", "Multa", "2,50"}, "(seria lido como \"2,5\")"},
      {{"TABELA_CONFIG", "SerieNFE", "1234"}, "(seria lido como \"123\")"},
      // IPI is computed by value, so its rate column is saved as 0.
      {{"TABELA_CONFIG", "Aliquota_IPI_Saida", "5"}, "(seria lido como \"0\")"},
      {{"TABELA_CONFIG", "DigitosInicio", "99999"}, "(erro 6 - "},
      {{"TABELA_CONFIG", "Tamanho_codigo", "quatro"}, "(erro 13 - "},
      {{"Tabela_Habilita", "UsaFrete", "sim"}, "(erro 13 - "},
      {{"TABELA_CONFIG", "Inventada", "1"}, "não é uma configuração da loja"},
      {{"Tabela_Habilita", "UF", "SP"}, "não é uma configuração da loja"},
      {{"Tabela_Habilita", "9001", "SIM"}, "não é uma configuração da loja"},
  };
  for (const auto& c : casos) {
    std::vector<std::string> args{"definir"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Execucao e = RodarBase(args);
    EXPECT_EQ(e.status, 4) << c.args[1] << "=" << c.args[2];
    EXPECT_NE(e.erros.find(c.motivo), std::string::npos) << e.erros;
  }
  EXPECT_TRUE(LerBytes(base) == antes) << "a refused value changed the database";
  EXPECT_TRUE(fs::is_empty(rascunhos));

  const Execucao ausente = Rodar({"--base", (pasta / "NADA.MDB").string(), "definir", "TABELA_CONFIG", "UF", "SP"});
  EXPECT_EQ(ausente.status, 3);
  EXPECT_FALSE(fs::exists(pasta / "NADA.MDB"));
}

// Another station writing to the store when the switch is saved: its writer shows the
// failure and goes on, so the value read back decides, and the run fails with status 3.
TEST_F(ZarvoConfigBase, SwitchQueNaoChegouABaseFalhaComStatus3) {
  const testes::EsperaCurta espera;
  ASSERT_EQ(RodarBase({"mostrar"}).status, 0);  // the settings row and switches exist
  sqlite3* outra = nullptr;
  ASSERT_EQ(sqlite3_open(base.c_str(), &outra), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(outra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const Execucao e = RodarBase({"definir", "Tabela_Habilita", "UsaFrete", "SIM"});
  sqlite3_exec(outra, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(outra);
  EXPECT_EQ(e.status, 3) << e.saida;
  EXPECT_NE(e.erros.find("[zarvo-config]"), std::string::npos) << e.erros;
  EXPECT_NE(e.erros.find("o valor \"SIM\" não foi gravado na base de dados"), std::string::npos) << e.erros;
  EXPECT_EQ(e.saida, "");
  EXPECT_EQ(plataforma::CStr(Valor("SELECT habilitado FROM Tabela_Habilita WHERE Codigo = 9027 AND Funcionario = 0")),
            "False");
}

// A store without its identity (TABELA_EMPRESA missing or empty) ends with status 3 and
// the loader's message, and leaves no scratch copy behind; scratch folders that killed
// runs left are removed, those of live runs kept.
TEST_F(ZarvoConfigBase, LojaSemIdentidadeTerminaComStatus3SemDeixarCopias) {
  const fs::path morta = rascunhos / ("zarvo-config-" + MarcaDe(PidDeProcessoMorto()) + "-abc123");
  const fs::path viva = rascunhos / ("zarvo-config-" + MarcaDe(getpid()) + "-def456");
  fs::create_directory(morta);
  GravarBytes(morta / "ZARVO.MDB", "cópia de uma execução morta");
  fs::create_directory(viva);
  for (const char* comando : {"DELETE FROM TABELA_EMPRESA", "DROP TABLE TABELA_EMPRESA"}) {
    SCOPED_TRACE(comando);
    {
      auto b = motor::OpenDatabase(base);
      b->Execute(comando);
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"definir", "TABELA_CONFIG", "UF", "SP"}, std::vector<std::string>{"mostrar"}}) {
      const Execucao e = RodarBase(args);
      EXPECT_EQ(e.status, 3) << e.erros;
      EXPECT_NE(e.erros.find("[zarvo-config] Erro: "), std::string::npos) << e.erros;
      EXPECT_EQ(e.erros.find("terminate"), std::string::npos) << e.erros;
      std::vector<std::string> restos;
      for (const auto& entrada : fs::directory_iterator(rascunhos)) restos.push_back(entrada.path().filename());
      EXPECT_EQ(restos, std::vector<std::string>{viva.filename().string()});
    }
  }
}

// A store whose settings live on SQL Server is refused before anything is read or
// written: the check on a copy of the file would otherwise write to the server.
TEST_F(ZarvoConfigBase, BaseComConfiguracaoNoSqlServerEhRecusada) {
  {
    auto b = motor::OpenDatabase(base);
    b->Execute("DROP TABLE TABELA_CONFIG");
    motor::TableDef vinculo = b->CreateTableDef("TABELA_CONFIG", 131072, "dbo.TABELA_CONFIG",
                                                "ODBC;DRIVER={SQL Server};SERVER=loja01;DATABASE=ZARVO");
    vinculo.AppendField(motor::Field("UF", motor::TipoCampo::Text, 2));
    b->TableDefs().Append(vinculo);
  }
  const std::string antes = LerBytes(base);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"mostrar"}, std::vector<std::string>{"definir", "TABELA_CONFIG", "UF", "SP"}}) {
    const Execucao e = RodarBase(args);
    EXPECT_EQ(e.status, 3) << args[0];
    EXPECT_NE(e.erros.find("no SQL Server"), std::string::npos) << e.erros;
    EXPECT_EQ(e.saida.find("[TABELA_CONFIG]"), std::string::npos) << e.saida;
  }
  EXPECT_TRUE(LerBytes(base) == antes);
  EXPECT_TRUE(fs::is_empty(rascunhos));
}

// --- the settings file when things go wrong ---

class ZarvoConfigFalhas : public ZarvoConfig {
 protected:
  // A settings file of every key, as the Windows stations keep it.
  std::string completo = plataforma::ParaWindows1252(std::string(kZarvoIniCompleto));
};

TEST_F(ZarvoConfigFalhas, ArquivoSomenteLeituraFicaComoEstava) {
  GravarBytes(ini, completo);
  // The read-only attribute (no write bit at all) holds even for root.
  fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Execucao e = Definir("Imprime Bobina", "SaltarLinhas", "9");
  EXPECT_EQ(e.status, 3) << e.erros;
  EXPECT_TRUE(LerBytes(ini) == completo);

  // A user who may not write the file, in a folder where anyone may create files.
  if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
    GTEST_SKIP() << "running as another user needs root and setpriv";
  fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::others_read);
  fs::permissions(estacao, fs::perms::all);
  fs::permissions(rascunhos, fs::perms::all);
  e = ExecutarComando("/usr/bin/setpriv",
                      {"--reuid=12345", "--regid=12345", "--clear-groups", ZARVO_CONFIG, "definir", "Imprime Bobina",
                       "SaltarLinhas", "9"},
                      estacao, {{"TMPDIR", rascunhos.string()}});
  EXPECT_EQ(e.status, 3) << e.erros;
  EXPECT_TRUE(LerBytes(ini) == completo);
  struct stat st {};
  ASSERT_EQ(::stat(ini.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(pasta.Conteudo(), (std::vector<std::string>{"ZARVO.INI", "rascunhos"}));
}

// A small tmpfs mounted for the test and unmounted at its end.
class DiscoPequeno {
 public:
  explicit DiscoPequeno(const fs::path& ponto) : ponto_(ponto) {
    fs::create_directory(ponto_);
    if (::mount("tmpfs", ponto_.c_str(), "tmpfs", 0, "size=64k") == 0)
      montado_ = true;
    else
      erro_ = std::strerror(errno);
  }
  ~DiscoPequeno() {
    if (montado_) ::umount2(ponto_.c_str(), MNT_DETACH);
  }
  DiscoPequeno(const DiscoPequeno&) = delete;
  DiscoPequeno& operator=(const DiscoPequeno&) = delete;

  bool Montado() const { return montado_; }
  const std::string& Erro() const { return erro_; }
  // Fills the free space with a file of its own.
  void Encher() const {
    const int fd = ::open((ponto_ / "enchimento").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string bloco(4096, 'x');
    while (::write(fd, bloco.data(), bloco.size()) > 0) {
    }
    while (::write(fd, bloco.data(), 1) > 0) {
    }
    ::close(fd);
  }

 private:
  fs::path ponto_;
  bool montado_ = false;
  std::string erro_;
};

TEST_F(ZarvoConfigFalhas, DiscoCheioFicaComoEstava) {
  const DiscoPequeno disco(pasta / "disco");
  if (!disco.Montado()) GTEST_SKIP() << "a tmpfs could not be mounted: " << disco.Erro();
  estacao = pasta / "disco";
  ini = estacao / "ZARVO.INI";
  GravarBytes(ini, completo);
  disco.Encher();
  const Execucao e = Definir("Imprime Bobina", "SaltarLinhas", "9");
  EXPECT_EQ(e.status, 3) << e.erros;
  EXPECT_TRUE(LerBytes(ini) == completo);
  std::vector<std::string> nomes;
  for (const auto& entrada : fs::directory_iterator(estacao)) nomes.push_back(entrada.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(nomes, (std::vector<std::string>{"ZARVO.INI", "enchimento"}));
}

// Starts zarvo-config without waiting for it, its output thrown away.
pid_t Lancar(const std::vector<std::string>& args, const fs::path& estacao, const fs::path& rascunhos) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::setenv("ZARVO_PASTA_WINDOWS", estacao.c_str(), 1);
  ::setenv("TMPDIR", rascunhos.c_str(), 1);
  ::setenv("ZARVO_INTERFACE", "console", 1);
  const int nulo = ::open("/dev/null", O_RDWR);
  ::dup2(nulo, 0);
  ::dup2(nulo, 1);
  ::dup2(nulo, 2);
  std::vector<std::string> todos{ZARVO_CONFIG};
  todos.insert(todos.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : todos) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(ZARVO_CONFIG, argv.data());
  ::_exit(127);
}

TEST_F(ZarvoConfigFalhas, GravadorMortoNoMeioDeixaOArquivoInteiro) {
  // The file as it is with each of the two values, each saved once in full.
  GravarBytes(ini, completo);
  ASSERT_EQ(Definir("Imprime Bobina", "SaltarLinhas", "7").status, 0);
  const std::string com7 = LerBytes(ini);
  ASSERT_EQ(Definir("Imprime Bobina", "SaltarLinhas", "12").status, 0);
  const std::string com12 = LerBytes(ini);
  ASSERT_NE(com7, com12);

  std::mt19937 gerador(20261213);
  std::uniform_int_distribution<int> espera(0, 40000);  // microseconds
  int mortos = 0;
  for (int i = 0; i < 60; ++i) {
    const pid_t pid = Lancar({"definir", "Imprime Bobina", "SaltarLinhas", i % 2 ? "12" : "7"}, estacao, rascunhos);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(espera(gerador)));
    ::kill(pid, SIGKILL);
    int estado = 0;
    ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
    if (WIFSIGNALED(estado)) ++mortos;
    const std::string agora = LerBytes(ini);
    ASSERT_TRUE(agora == com7 || agora == com12) << "round " << i << ": the file is neither the old nor the new one";
  }
  EXPECT_GT(mortos, 0);

  // A save loop killed at random moments: one zarvo-config run spends most of its time
  // checking the value, so the loop is what lands kills inside the replacement itself.
  int mudancas = 0;
  std::string anterior = LerBytes(ini);
  for (int i = 0; i < 40; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::setenv("ZARVO_PASTA_WINDOWS", estacao.c_str(), 1);
      for (int n = 0;; ++n) plataforma::GravarPerfil("Imprime Bobina", "SaltarLinhas", n % 2 ? "12" : "7", "ZARVO.INI");
    }
    std::this_thread::sleep_for(std::chrono::microseconds(espera(gerador)));
    ::kill(pid, SIGKILL);
    int estado = 0;
    ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
    const std::string agora = LerBytes(ini);
    ASSERT_TRUE(agora == com7 || agora == com12) << "loop " << i << ": the file is neither the old nor the new one";
    if (agora != anterior) ++mudancas;
    anterior = agora;
  }
  EXPECT_GT(mudancas, 0);  // the loop did save between kills
  // The next save clears what the killed writers left next to the file (a save of the
  // value the file already holds writes nothing, so the other value is saved).
  const bool era7 = LerBytes(ini) == com7;
  ASSERT_EQ(Definir("Imprime Bobina", "SaltarLinhas", era7 ? "12" : "7").status, 0);
  EXPECT_TRUE(LerBytes(ini) == (era7 ? com12 : com7));
  EXPECT_EQ(pasta.Conteudo(), (std::vector<std::string>{"ZARVO.INI", "rascunhos"}));
}

TEST_F(ZarvoConfigFalhas, DoisProcessosGravandoChavesDiferentesNaoPerdemNada) {
  GravarBytes(ini, completo);
  // The yes/no keys of the roll printer, each to be turned the other way; the two
  // writers take turns along the list, so their keys share one section.
  const Execucao antes = Rodar({"mostrar"});
  ASSERT_EQ(antes.status, 0);
  const std::regex simNao(R"(^\[Imprime Bobina\] (\w+)=(SIM|NAO)\t\(arquivo\)$)");
  std::vector<std::pair<std::string, std::string>> chaves;
  std::istringstream linhas(antes.saida);
  for (std::string l; std::getline(linhas, l);) {
    std::smatch m;
    if (std::regex_match(l, m, simNao)) chaves.emplace_back(m[1], m[2] == "SIM" ? "NAO" : "SIM");
  }
  ASSERT_GE(chaves.size(), 20u);

  auto gravar = [&](size_t primeira) {
    for (size_t i = primeira; i < chaves.size(); i += 2) {
      const Execucao e = Definir("Imprime Bobina", chaves[i].first, chaves[i].second);
      EXPECT_EQ(e.status, 0) << chaves[i].first << ": " << e.erros;
    }
  };
  std::thread a(gravar, 0), b(gravar, 1);
  a.join();
  b.join();

  const Execucao depois = Rodar({"mostrar"});
  for (const auto& [chave, valor] : chaves)
    EXPECT_EQ(Linha(depois.saida, "[Imprime Bobina] " + chave + "="),
              "[Imprime Bobina] " + chave + "=" + valor + "\t(arquivo)");
  // The keys of the other sections are as they were.
  EXPECT_EQ(Linha(depois.saida, "[Nota Fiscal] HFinicial="), Linha(antes.saida, "[Nota Fiscal] HFinicial="));
  EXPECT_EQ(Linha(depois.saida, "[Nota Fiscal] HFinicial="), "[Nota Fiscal] HFinicial=08:30\t(arquivo)");
}

}  // namespace
}  // namespace testes
