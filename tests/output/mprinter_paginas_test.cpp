// Line and page counting of the text printer: automatic breaks with the "Pagina N"
// footer on 66-line pages, the last page's footer, and the life of the job.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "output/MPrinterEmArquivo.h"
#include "plataforma/Globais.h"

namespace {

// The receipt's rule for 66-line pages: the first page breaks after its 64th line, every
// later page (which starts counted at 1) after its 63rd; each break is the footer and a
// form feed.
std::string JobEsperado(int linhas) {
  std::string r = "\r";
  int pagina = 1;
  int nestaPagina = 0;
  for (int i = 1; i <= linhas; ++i) {
    r += "LINHA " + std::to_string(i) + "\r\n";
    if (++nestaPagina == (pagina == 1 ? 64 : 63)) {
      r += "Pagina " + std::to_string(pagina) + "\r\n\f";
      ++pagina;
      nestaPagina = 0;
    }
  }
  return r;
}

struct CasoPaginas {
  int linhas;
  int32_t contadorLinhas;
  int32_t contadorPaginas;
  std::string ultimaLinha;  // what UltimaLinha adds at the end
};

class MPrinterPaginas : public testes::MPrinterEmArquivo {};

TEST_F(MPrinterPaginas, QuebrasDePaginaCom66Linhas) {
  const std::vector<CasoPaginas> casos = {
      {1, 1, 1, ""},                                 // one page: never a footer
      {63, 63, 1, ""},
      {64, 1, 2, ""},                                // break; nothing counted after it
      {65, 2, 2, "Pagina 2\r\n"},
      {126, 63, 2, "Pagina 2\r\nPagina 2\r\n\f"},    // the footer line completes the page
      {127, 1, 3, ""},
      {128, 2, 3, "Pagina 3\r\n"},
      {190, 1, 4, ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE("lines: " + std::to_string(caso.linhas));
    const std::string arquivo = "job" + std::to_string(caso.linhas) + ".prn";
    ASSERT_EQ(p.OpenPrinter(Impressora(arquivo)), 1);
    p.vMaximoLinhas = 66;
    // Lower case on purpose: lines are folded, the footer is written as it is.
    for (int i = 1; i <= caso.linhas; ++i) p.PrintLine("linha " + std::to_string(i), true, false);
    EXPECT_EQ(p.vContadorLinhas, caso.contadorLinhas);
    EXPECT_EQ(p.vContadorPaginas, caso.contadorPaginas);
    p.UltimaLinha();
    EXPECT_EQ(Fechar(arquivo), JobEsperado(caso.linhas) + caso.ultimaLinha);
    EXPECT_EQ(p.vContadorLinhas, 0);
    EXPECT_EQ(p.vContadorPaginas, 0);
    EXPECT_EQ(p.vMaximoLinhas, 66);
  }
}

TEST_F(MPrinterPaginas, PrimeiraQuebraLiteral) {
  Abrir();
  p.vMaximoLinhas = 66;
  for (int i = 1; i <= 65; ++i) p.PrintLine("linha " + std::to_string(i), true, false);
  const std::string job = Fechar();
  EXPECT_NE(job.find("LINHA 63\r\nLINHA 64\r\nPagina 1\r\n\fLINHA 65\r\n"), std::string::npos);
  EXPECT_EQ(job.find("PAGINA"), std::string::npos);
}

TEST_F(MPrinterPaginas, SemLimiteNaoHaRodapeNemSaltoDePagina) {
  Abrir();
  for (int i = 0; i < 200; ++i) p.PrintLine("x", true, true);
  p.UltimaLinha();
  EXPECT_EQ(p.vContadorLinhas, 200);
  EXPECT_EQ(p.vContadorPaginas, 1);
  std::string esperado = "\r";
  for (int i = 0; i < 200; ++i) esperado += "x\r\n";
  EXPECT_EQ(Fechar(), esperado);
}

TEST_F(MPrinterPaginas, NewPageContaALinhaDaNovaPagina) {
  Abrir();
  p.vMaximoLinhas = 66;
  p.PrintLine("a", true, true);
  p.NewPage();
  EXPECT_EQ(p.vContadorLinhas, 1);
  EXPECT_EQ(p.vContadorPaginas, 2);
  for (int i = 0; i < 62; ++i) p.PrintLine("b", true, true);
  EXPECT_EQ(p.vContadorPaginas, 2);
  p.PrintLine("c", true, true);  // the 63rd after the form feed breaks the page
  EXPECT_EQ(p.vContadorPaginas, 3);
  const std::string job = Fechar();
  EXPECT_EQ(job.substr(0, 5), "\ra\r\n\f");
  EXPECT_EQ(job.substr(job.size() - 14), "c\r\nPagina 2\r\n\f");
}

TEST_F(MPrinterPaginas, OObjetoEReusadoDeUmTrabalhoParaOutro) {
  ASSERT_EQ(p.OpenPrinter(Impressora("um.prn")), 1);
  p.vMaximoLinhas = 66;
  for (int i = 0; i < 70; ++i) p.PrintLine("x", true, true);
  p.ClosePrinter();
  EXPECT_EQ(p.vContadorLinhas, 0);
  EXPECT_EQ(p.vContadorPaginas, 0);

  ASSERT_EQ(p.OpenPrinter(Impressora("dois.prn")), 1);
  EXPECT_EQ(p.vContadorLinhas, 0);
  EXPECT_EQ(p.vContadorPaginas, 1);
  EXPECT_EQ(p.vMaximoLinhas, 66);
  p.PrintLine("segundo", true, true);
  EXPECT_EQ(Fechar("dois.prn"), "\rsegundo\r\n");
}

TEST_F(MPrinterPaginas, AberturaQueFalhaDeixaOObjetoComoEstava) {
  Abrir();
  p.PrintLine("um", true, true);
  p.vContadorPaginas = 3;
  EXPECT_EQ(p.OpenPrinter(testes::ImpressoraArquivo(pasta / "nao-existe" / "x.prn")), 0);
  EXPECT_FALSE(p.MotivoFalha().empty());
  EXPECT_EQ(p.vContadorLinhas, 1);
  EXPECT_EQ(p.vContadorPaginas, 3);
  p.PrintLine("dois", true, true);
  EXPECT_EQ(Fechar(), "\rum\r\ndois\r\n");
}

TEST_F(MPrinterPaginas, NovaAberturaAbandonaOTrabalhoNaoFechado) {
  ASSERT_EQ(p.OpenPrinter(Impressora("esquecido.prn")), 1);
  p.PrintLine("nunca impresso", true, true);
  ASSERT_EQ(p.OpenPrinter(Impressora("novo.prn")), 1);
  p.PrintLine("impresso", true, true);
  EXPECT_EQ(Fechar("novo.prn"), "\rimpresso\r\n");
  EXPECT_FALSE(std::filesystem::exists(pasta / "esquecido.prn"));
}

TEST_F(MPrinterPaginas, SemImpressoraAbertaContaSemEscrever) {
  EXPECT_EQ(p.OpenPrinter(""), 0);
  p.vMaximoLinhas = 66;
  for (int i = 0; i < 64; ++i) p.PrintLine("x", true, false);
  p.PageLength(66);
  EXPECT_EQ(p.vContadorLinhas, 1);
  EXPECT_EQ(p.vContadorPaginas, 1);  // 0 + one break: as if the lines had been written
  p.UltimaLinha();
  p.ClosePrinter();
  EXPECT_EQ(p.vContadorLinhas, 0);
  EXPECT_EQ(p.vContadorPaginas, 0);
  EXPECT_TRUE(std::filesystem::is_empty(pasta.Caminho()));
}

TEST_F(MPrinterPaginas, ProgramaQueTerminaSemFecharNaoImprimeNada) {
  auto& global = plataforma::Globais::Obter<MPrinter>();
  EXPECT_EQ(&global, &plataforma::Globais::Obter<MPrinter>());
  ASSERT_EQ(global.OpenPrinter(Impressora()), 1);
  global.PrintLine("dados incompletos", true, true);
  plataforma::Globais::Reiniciar();
  EXPECT_TRUE(std::filesystem::is_empty(pasta.Caminho()));
}

}  // namespace
