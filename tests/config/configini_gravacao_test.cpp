// The writers of the station settings: which keys each one saves, the text forms of the
// values, the collections (bloqueto lines, advertisement lines) and "CertNFe.ini".

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "config/GlobaisModulo.h"
#include "config/configINI.h"
#include "fixtures/EstacaoTemporaria.h"
#include "fixtures/Substituicoes.h"
#include "plataforma/Ini.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace {

using ModuloIntegrado::configINI;
using ModuloIntegrado::LinhasBloqueto;
using ModuloIntegrado::Propagandas;

// Each test owns its own EstacaoTemporaria, whose folder every helper below reads and writes, so
// files written by one test are not seen by another.
class GravacaoINITeste : public ::testing::Test {
 protected:
  testes::EstacaoTemporaria estacao;

  void GravarINI(std::string_view texto) { estacao.Gravar("ZARVO.INI", texto); }
  // "<ausente>" is the default that LerPerfil hands back for a missing key, which lets a test tell
  // an absent key from one that is present but empty.
  std::string Valor(std::string_view secao, std::string_view chave, std::string_view arquivo = "ZARVO.INI") {
    std::string v;
    plataforma::LerPerfil(secao, chave, "<ausente>", v, 300, arquivo);
    return v;
  }
  // "secao|chave" of every key line of the file, in its order.
  std::vector<std::string> Chaves(std::string_view arquivo = "ZARVO.INI") {
    // The bytes are decoded from Windows-1252 first, so accented section names such as "Operação"
    // compare equal to the UTF-8 literals in the tests.
    const std::string texto = plataforma::DeWindows1252(estacao.LerBytes(std::string(arquivo)));
    std::vector<std::string> r;
    std::string secao;
    size_t i = 0;
    while (i < texto.size()) {
      // Lines may end in CR, LF or both: find_first_of stops at either one, and the
      // find_first_not_of below skips the whole run of breaks, which also drops blank lines.
      size_t fim = texto.find_first_of("\r\n", i);
      if (fim == std::string::npos) fim = texto.size();
      const std::string linha = texto.substr(i, fim - i);
      // A header sets the current section up to its ']'. Any other line with '=' counts as a key,
      // cut at the first '=', so "[Caixa]" followed by "Data=x" yields "Caixa|Data". Lines with
      // neither are ignored.
      if (linha.starts_with("["))
        secao = linha.substr(1, linha.find(']') - 1);
      else if (const size_t igual = linha.find('='); igual != std::string::npos)
        r.push_back(secao + "|" + linha.substr(0, igual));
      i = texto.find_first_not_of("\r\n", fim);
      // npos means only line breaks were left after this line, so there is nothing more to scan.
      if (i == std::string::npos) break;
    }
    return r;
  }
};

// Each specialised writer, alone on a station without a settings file, writes exactly
// its keys, in its order.
TEST_F(GravacaoINITeste, CadaGravadorEspecializadoGravaSoAsSuasChaves) {
  using V = std::vector<std::string>;
  // Builds 18 expected keys, the nine fields for slot 0 and then for slot 1, from
  // "TEF|UltNota_0_IndexOperadora" to "TEF|UltNota_1_TipoTransacao".
  std::vector<std::string> tef;
  for (const char* n : {"0", "1"})
    for (const char* k : {"IndexOperadora", "ContadorIdentificacao", "NomeDaRede", "NSUTransacao", "ValorTotal",
                          "Finalizacao", "TipoArquivoTEF", "QuantidadeLinhas", "TipoTransacao"})
      tef.push_back(std::string("TEF|UltNota_") + n + "_" + k);
  const struct {
    const char* nome;
    // A pointer to an argument-less member of configINI, called below on the shared object through
    // .* so that one loop can drive every writer.
    void (configINI::*gravador)();
    V chaves;
  } casos[] = {
      {"TEF", &configINI::SalvarTEF_UltimaNota, tef},
      {"F4", &configINI::SalvarF4,
       {"Operação|F4Largura", "Operação|F4Altura", "Operação|F4LegendaAltura", "Operação|F4QualCodigo"}},
      {"F8", &configINI::SalvarSelecionarF8, {"Operação|F8Selecionar"}},
      {"Clientes", &configINI::SalvarConsultaClientesSimples, {"Operação|ClientesConsultaRapida"}},
      {"Caixa", &configINI::SalvarCaixa, {"Caixa|Situacao", "Caixa|Operador", "Caixa|Data"}},
      {"DLL", &configINI::SalvarECF_NomeVersaoDLL, {"Nota Fiscal|NomeVersaoDLL"}},
      {"Aguarde", &configINI::SalvarAguarde, {"Operação|Aguarde"}},
      {"Bloqueto", &configINI::SalvarBloqueto, {"Operação|ModeloBloqueto"}},
      {"Cores", &configINI::SalvarTodasCores, {"Operação|TodasCores"}},
      {"Pendencia", &configINI::SalvarPendencia,
       {"Operação|PgtoPendencia_Ult_Valor", "Operação|PgtoPendencia_Ult_Duplicata"}},
  };
  // One object serves every case. Only the file is reset between writers, so in-memory values
  // carry over while each key list reflects a single writer.
  configINI c;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Deleting ZARVO.INI before each writer keeps the keys written by the previous case out of
    // this one's list.
    std::filesystem::remove(estacao.Pasta() / "ZARVO.INI");
    (c.*caso.gravador)();
    EXPECT_EQ(Chaves(), caso.chaves);
  }
}

// A new station: SalvarCFG writes its 158 keys with one replacement of ZARVO.INI, and
// each other writer with one of each file it writes.
TEST_F(GravacaoINITeste, CadaGravadorSubstituiCadaArquivoUmaVezSo) {
  testes::Substituicoes substituicoes(estacao.Pasta());
  ASSERT_TRUE(substituicoes.Valido());
  configINI c;
  substituicoes.Contar();  // the regional settings of the creation
  c.SalvarCFG();
  // After SalvarCFG, every file it touched must have been replaced exactly once, so all 158 keys
  // reach the disk in one write and not one write per key.
  for (const auto& [arquivo, vezes] : substituicoes.Contar()) EXPECT_EQ(vezes, 1) << arquivo;
  c.BOBINAS_Impressora1 = "Balcao";
  c.SalvarCaixa();
  c.SalvarMensagemBloqueto();
  // The two writers ran since the last Contar, so a count of at most 2 means neither of them
  // replaced any file more than once.
  for (const auto& [arquivo, vezes] : substituicoes.Contar()) EXPECT_LE(vezes, 2) << arquivo;
}

// Starting from no file, the output of SalvarCFG alone is checked: how many keys, that none
// repeats, which key comes first and which last, and that none of the keys owned by the
// specialised writers appears.
TEST_F(GravacaoINITeste, SalvarCFGGravaAs158ChavesSemAsDosGravadoresEspecializados) {
  configINI c;
  std::filesystem::remove(estacao.Pasta() / "ZARVO.INI");
  c.SalvarCFG();
  const std::vector<std::string> chaves = Chaves();
  EXPECT_EQ(chaves.size(), 158u);
  // The set keeps one copy of each name, so a size still equal to 158 shows that no key line was
  // written twice.
  EXPECT_EQ(std::set<std::string>(chaves.begin(), chaves.end()).size(), 158u);
  EXPECT_EQ(chaves.front(), "Nota Fiscal|Nome");
  EXPECT_EQ(chaves.back(), "Contas Bancárias|CompensarChequeVista");
  for (const char* nunca : {"Imprime Bobina|Titulo_PDO", "Nota Fiscal|ImprimeTicketPagamento2Vias",
                            "Operação|F4Largura", "Operação|TodasCores", "Caixa|Situacao",
                            "Imprime Bloqueto|Linha0", "Operação|Aguarde", "TEF|UltNota_0_ValorTotal"})
    EXPECT_EQ(std::count(chaves.begin(), chaves.end(), nunca), 0) << nunca;
  // Names ending in a blank are found by the reader with their blank.
  EXPECT_EQ(Valor("Operação", "PermitePDO_Atacado ", "ZARVO.INI"), "SIM");
}

TEST_F(GravacaoINITeste, ValoresNasFormasQueOLeitorEntende) {
  // The file holds the older numeric forms. Loading reads "0" as true and "1" as false, and
  // SalvarCFG must rewrite them in the SIM/NAO forms checked below.
  GravarINI("[Nota Fiscal]\r\nGaveta=0\r\n[Operação]\r\nUsaVendedor=1\r\nEmail_OutlookExpress=ZARVO\r\n");
  configINI c;
  // Decimals are written with a comma, so 7.5 becomes "7,5" and 35.75 becomes "35,75".
  c.BOBINAS_CanhotoDescAVista_PDO = 7.5;
  c.PRECO_MargemLucro = 35.75;
  // Only hours and minutes are kept, zero-padded, so 8:05:00 becomes "08:05". HFfinal is never set
  // and is written as "23:59".
  c.ECF_HoraFechamentoInicial = plataforma::TimeSerial(8, 5, 0);
  c.OPER_Resolucao = -1;
  // 123400 ten-thousandths is 12.34, which is written as "12,34".
  c.OPER_PgtoPendencia_Ult_Valor = plataforma::Moeda::DeDezmilesimos(123400);
  c.TEF_UltNota_0_ValorTotal = 0.1;
  c.SalvarCFG();
  c.SalvarPendencia();
  c.SalvarTEF_UltimaNota();
  const struct {
    const char *secao, *chave, *valor;
  } casos[] = {
      {"Nota Fiscal", "Gaveta", "SIM"},            // the older "0" as loaded: True
      {"Operação", "UsaVendedor", "NAO"},          // the older "1": False
      {"Operação", "Email_OutlookExpress", "ZARVO"},  // 1, neither SIM nor NAO
      {"Imprime Bobina", "CanhotoDescAVista_PDO", "7,5"},
      {"Preço", "MargemLucro", "35,75"},
      {"Nota Fiscal", "HFinicial", "08:05"},
      {"Nota Fiscal", "HFfinal", "23:59"},
      {"Operação", "Resolucao", "-1"},
      {"Operação", "F4Largura", "<ausente>"},  // SalvarF4's, not SalvarCFG's
      {"Operação", "PgtoPendencia_Ult_Valor", "12,34"},
      {"TEF", "UltNota_0_ValorTotal", "0,1"},
      {"Imprime Bobina", "SaltarLinhas", "10"},
      {"Imprime Bobina", "StringAbertura", "27; 51; 18"},
      {"Operação", "Modo", "SIM"},
  };
  for (const auto& caso : casos) EXPECT_EQ(Valor(caso.secao, caso.chave), caso.valor) << caso.chave;
  // A second object reloads what was just written. "ZARVO" must come back as 1, and the margin
  // must come back as exactly 35.75.
  configINI releitura;
  EXPECT_EQ(releitura.OPER_Email_OutlookExpress, 1);
  EXPECT_DOUBLE_EQ(releitura.PRECO_MargemLucro, 35.75);
}

// An empty text is written as "StringAbertura=" and stays empty when read back, instead of falling
// back to "27; 51; 18" as an absent key would.
TEST_F(GravacaoINITeste, TextoVazioFicaPresenteEVazioNaoVoltaAoPadrao) {
  configINI a;
  a.BOBINAS_StringAbertura = "";
  a.SalvarCFG();
  EXPECT_EQ(Valor("Imprime Bobina", "StringAbertura"), "");
  configINI b;
  EXPECT_EQ(b.BOBINAS_StringAbertura, "");
}

TEST_F(GravacaoINITeste, ModoOnLineNuncaSeGravaComModoMisto) {
  configINI c;
  // OnLine wins over Misto. With both set, SalvarCFG writes Modo=SIM and Misto=NAO and also clears
  // the field in memory. With OnLine false, the Misto set again on each pass is kept.
  for (const bool online : {true, false}) {
    c.OPER_OnLine = online;
    c.OPER_Misto = true;
    c.SalvarCFG();
    EXPECT_EQ(Valor("Operação", "Modo"), online ? "SIM" : "NAO");
    EXPECT_EQ(Valor("Operação", "Misto"), online ? "NAO" : "SIM");
    EXPECT_EQ(c.OPER_Misto, !online);
  }
}

TEST_F(GravacaoINITeste, EmailOutlookExpressVaiSempreParaZarvoIni) {
  // The settings file name is changed through the reference that NomeArquivoINI returns. The other
  // keys follow it to OUTRO.INI, while this one key must still land in ZARVO.INI.
  ModuloIntegrado::NomeArquivoINI() = "OUTRO.INI";
  configINI c;
  c.OPER_Email_OutlookExpress = 0;
  c.SalvarCFG();
  EXPECT_EQ(Valor("Operação", "Email_OutlookExpress", "ZARVO.INI"), "NAO");
  EXPECT_EQ(Valor("Operação", "Email_OutlookExpress", "OUTRO.INI"), "<ausente>");
  // "" and not "<ausente>" shows that OUTRO.INI did receive Nome, with its empty value.
  EXPECT_EQ(Valor("Nota Fiscal", "Nome", "OUTRO.INI"), "");
}

TEST_F(GravacaoINITeste, LinhasDoBloquetoUmaChavePorObjetoAUltimaVence) {
  GravarINI("[Imprime Bloqueto]\r\nLinha0=antiga\r\n");
  configINI c;
  // With an empty collection, SalvarMensagemBloqueto must leave the existing Linha0 untouched
  // rather than clearing the section.
  LinhasBloqueto().clear();
  c.SalvarMensagemBloqueto();  // nothing to write
  EXPECT_EQ(Valor("Imprime Bloqueto", "Linha0"), "antiga");

  // The same linha collects each Add and is pushed after each one. Entries are written in order,
  // so index 0 ends with the text added last, and index 7 keeps its own text.
  ModuloIntegrado::linhasBLOQUETOS linha;
  for (const auto& [indice, texto] : std::vector<std::pair<int, std::string>>{
           {0, "primeira"}, {7, "sétima"}, {0, "Não receber após o vencimento"}}) {
    linha.Add(indice, texto);
    LinhasBloqueto().push_back(linha);
  }
  c.SalvarMensagemBloqueto();
  EXPECT_EQ(Valor("Imprime Bloqueto", "Linha0"), "Não receber após o vencimento");
  EXPECT_EQ(Valor("Imprime Bloqueto", "Linha7"), "sétima");
}

TEST_F(GravacaoINITeste, CertificadoNFeFicaPresenteEVazioEmCertNFeIni) {
  configINI c;
  // On a new station the writer creates CertNFe.ini with Certificado present and empty. On an
  // existing file it empties only that key and keeps Senha and the line order.
  c.SalvarCertificadoNFe();
  EXPECT_EQ(estacao.LerBytes("CertNFe.ini"), "[NFe]\r\nCertificado=\r\n");
  estacao.GravarBytes("CertNFe.ini", "[NFe]\r\nCertificado=A1 da loja\r\nSenha=x\r\n");
  c.SalvarCertificadoNFe();
  EXPECT_EQ(estacao.LerBytes("CertNFe.ini"), "[NFe]\r\nCertificado=\r\nSenha=x\r\n");
}

TEST_F(GravacaoINITeste, PropagandasGravadasSemOElementoDeSobra) {
  // With LF endings, loading stops at the blank line, so "TRES" is lost and the list ends in an
  // empty element. On writing, that trailing element is left out, lines are joined with CRLF, and
  // the bytes are Windows-1252.
  estacao.GravarBytes("Propag.ini", "UM\nDOIS\n\nTRES\n");
  configINI c;
  ASSERT_EQ(Propagandas(), (std::vector<std::string>{"UM", "DOIS", ""}));
  Propagandas()[1] = "Promoção";
  c.GravarPropagandas();
  EXPECT_EQ(estacao.LerBytes("Propag.ini"), "UM\r\nPromo\xe7\xe3o\r\n");

  // A list holding only the trailing empty element produces an empty file.
  Propagandas().assign(1, "");
  c.GravarPropagandas();
  EXPECT_EQ(estacao.LerBytes("Propag.ini"), "");
}

TEST_F(GravacaoINITeste, PropagandasDeArquivoUtf8FicamEmUtf8) {
  // The leading BOM marks the file as UTF-8. It is written back together with UTF-8 text and CRLF
  // endings, and a new object reads the edited lines back unchanged.
  estacao.GravarBytes("Propag.ini", "\xEF\xBB\xBFPromoção\nVerão\n");
  configINI c;
  ASSERT_EQ(Propagandas(), (std::vector<std::string>{"Promoção", "Verão", ""}));
  Propagandas()[1] = "Inverno é aqui";
  c.GravarPropagandas();
  EXPECT_EQ(estacao.LerBytes("Propag.ini"), "\xEF\xBB\xBFPromoção\r\nInverno é aqui\r\n");
  configINI d;
  EXPECT_EQ(Propagandas(), (std::vector<std::string>{"Promoção", "Inverno é aqui", ""}));
}

// A line whose Windows-1252 bytes happen to form UTF-8 ("Ã©" is "é" twice over): the
// file turns UTF-8 whole, and every line reads back as written.
TEST_F(GravacaoINITeste, PropagandasQueSeLeriamComoUtf8TornamOArquivoUtf8) {
  estacao.GravarBytes("Propag.ini", "OFERTA\r\n");
  configINI c;
  // The file was plain ASCII, but "CAFÃ©" read as Windows-1252 would be valid UTF-8. The whole
  // file is therefore written as UTF-8 without a BOM, and reloading returns exactly what was set.
  Propagandas() = {"OFERTA", "CAFÃ©", ""};
  c.GravarPropagandas();
  EXPECT_EQ(estacao.LerBytes("Propag.ini"), "OFERTA\r\nCAFÃ©\r\n");
  configINI d;
  EXPECT_EQ(Propagandas(), (std::vector<std::string>{"OFERTA", "CAFÃ©", ""}));
}

TEST_F(GravacaoINITeste, PropagandasQueNaoSePodemGravarFicamComoEstavam) {
  // As root the read-only permission would not block the write, so the check below would prove
  // nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root escreve mesmo em arquivos sem permissão de escrita";
  estacao.GravarBytes("Propag.ini", "ANTIGA\r\n");
  // The file is left readable by its owner only. GravarPropagandas must then fail without
  // truncating it, leaving "ANTIGA" whole.
  std::filesystem::permissions(estacao.Pasta() / "Propag.ini", std::filesystem::perms::owner_read);
  configINI c;
  Propagandas() = {"NOVA", ""};
  c.GravarPropagandas();
  EXPECT_EQ(estacao.LerBytes("Propag.ini"), "ANTIGA\r\n");
}

}  // namespace
