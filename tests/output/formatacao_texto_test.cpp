// The shared module's text helpers: normalised text, columns, wrapping, CPF/CNPJ,
// money to cents, quantities, addresses, printer control strings and the pause.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/configINI.h"
#include "fixtures/EstacaoTemporaria.h"
#include "output/ControleImpressora.h"
#include "output/Endereco.h"
#include "output/FormatacaoNumeros.h"
#include "output/FormatacaoTexto.h"
#include "output/QuebraLinhas.h"
#include "plataforma/Erro.h"
#include "plataforma/Globais.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"

namespace {

using namespace ModuloIntegrado;
using plataforma::Variant;
using Linhas = std::vector<std::string>;

long NumeroDoErro(const std::function<void()>& f) {
  try {
    f();
  } catch (const plataforma::ErroNumerado& e) {
    return e.Numero();
  }
  return 0;
}

class FormatacaoTeste : public ::testing::Test {
 protected:
  testes::EstacaoTemporaria estacao;
  std::vector<plataforma::InterfaceRegistro::Mensagem>& Mensagens() {
    return estacao.Registro().mensagens;
  }
};

TEST(NormalizarTexto, MaiusculasSemAcentosComOMesmoComprimento) {
  const std::pair<std::string, std::string> casos[] = {
      {"São João nº 3 § 2", "SAO JOAO No 3 P 2"},
      {"ü", "Ü"},
      {"áãâà éêè íìî óôõò úùû ç", "AAAA EEE III OOOO UUU C"},
      {"ÁÃÂÀ ÉÊÈ ÍÌÎ ÓÔÕÒ ÚÙÛ Ç", "AAAA EEE III OOOO UUU C"},
      {"1ª via", "1a VIA"},
      {"ñ ä ë ï ÿ ´ € œ", "Ñ Ä Ë Ï Ÿ ´ € Œ"},
      {"rua 7-a/b; nº 1.5", "RUA 7-A/B; No 1.5"},
      {"a\xff" "b", "A\xff" "B"},  // a byte that is not UTF-8 is kept
      {"", ""},
  };
  for (const auto& [texto, esperado] : casos) {
    EXPECT_EQ(Func_Normalizar_Texto(std::string_view(texto)), esperado) << texto;
    EXPECT_EQ(plataforma::Len(esperado), plataforma::Len(texto)) << texto;
  }
}

TEST(NormalizarTexto, AtualizaAVariavelDoChamador) {
  std::string texto = "ação";
  EXPECT_EQ(Func_Normalizar_Texto(texto), "ACAO");
  EXPECT_EQ(texto, "ACAO");
  const std::string fixo = "ação";
  EXPECT_EQ(Func_Normalizar_Texto(fixo), "ACAO");
  EXPECT_EQ(fixo, "ação");
}

TEST(Colunas, CortarAlinharECentralizarContamCaracteres) {
  struct Caso {
    const char* texto;
    int16_t largura;
    const char* cortado;
    const char* esquerda;
    const char* direita;
    const char* centro;
  };
  const Caso casos[] = {
      {"abc", 5, "ABC", "ABC  ", "  ABC", " ABC"},
      {"abcdef", 3, "ABC", "ABC", "ABC", "ABC"},
      {"abcd", 5, "ABCD", "ABCD ", " ABCD", "ABCD"},
      {"ab", 5, "AB", "AB   ", "   AB", " AB"},
      {"ab", 6, "AB", "AB    ", "    AB", "  AB"},
      {"ação", 4, "ACAO", "ACAO", "ACAO", "ACAO"},
      {"ção", 5, "CAO", "CAO  ", "  CAO", " CAO"},
      {"Ü", 3, "Ü", "Ü  ", "  Ü", " Ü"},
      {"", 2, "", "  ", "  ", " "},
      {"abc", 0, "", "", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.texto) + "/" + std::to_string(c.largura));
    EXPECT_EQ(Func_Cortar_Texto(c.texto, c.largura), c.cortado);
    EXPECT_EQ(Func_Alinhar_Esquerda(c.texto, c.largura), c.esquerda);
    EXPECT_EQ(Func_Alinhar_Direita(c.texto, c.largura), c.direita);
    EXPECT_EQ(Func_Centralizar_Texto(c.texto, c.largura), c.centro);
  }
}

TEST(Colunas, LarguraNegativaEErroDoChamador) {
  EXPECT_EQ(NumeroDoErro([] { Func_Cortar_Texto("abc", -1); }), 5);
  EXPECT_EQ(NumeroDoErro([] { Func_Alinhar_Esquerda("abc", -1); }), 5);
  EXPECT_EQ(NumeroDoErro([] { Func_Alinhar_Direita("abc", -1); }), 5);
  EXPECT_EQ(NumeroDoErro([] { Func_Centralizar_Texto("abc", -1); }), 5);
}

TEST(QuebrarLinhas, QuebraEmBrancosEPontuacao) {
  struct Caso {
    const char* texto;
    int16_t largura;
    Linhas esperado;
  };
  const Caso casos[] = {
      {"AAAA BBBB", 6, {"AAAA", "BBBB"}},
      {"ABCDEFGH", 3, {"ABC", "DEF", "GH"}},
      {"AB-CD", 4, {"AB-", "CD"}},
      {"rua são joão, 123", 10, {"RUA SAO", "JOAO, 123"}},
      {"1/2/3", 2, {"1/", "2/", "3"}},
      {"A.B;C,D\\E", 2, {"A.", "B;", "C,", "D\\", "E"}},
      {"AB -CD", 3, {"AB ", "-CD"}},  // cut just before a break character
      {"  AAAA    BBBB  ", 4, {"AAAA", "BBBB"}},
      {"ÜÜÜ ÜÜ", 4, {"ÜÜÜ", "ÜÜ"}},
      {"AAAA", 4, {"AAAA"}},
      {"   ", 5, {}},
      {"", 5, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.texto) + "/" + std::to_string(c.largura));
    EXPECT_EQ(Func_Quebrar_Linhas(c.texto, c.largura), c.esperado);
  }
}

TEST(QuebrarLinhas, SeparadorUnicoSemTracosSobrando) {
  struct Caso {
    const char* texto;
    int16_t largura;
    const char* separador;
    Linhas esperado;
  };
  const Caso casos[] = {
      {"RUA X - CENTRO - CIDADE", 12, "-", {"RUA X", "CENTRO", "CIDADE"}},
      {"RUA X - CENTRO - CIDADE", 40, "-", {"RUA X - CENTRO - CIDADE"}},
      {"ABCDEFGH", 3, "-", {"ABC", "DEF", "GH"}},
      {"A B C", 2, "-", {"A", "B", "C"}},  // blanks are not break characters here
      {"AAAA - BBBB", 5, "-", {"AAAA", "", "BBBB"}},  // a lone separator leaves an empty line
      {"centro / são paulo", 9, "/", {"CENTRO", "SAO PAULO"}},
      {"  ", 5, "-", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.texto) + "/" + std::to_string(c.largura));
    EXPECT_EQ(Func_Quebrar_Linhas_Separador(c.texto, c.largura, c.separador), c.esperado);
  }
}

TEST(QuebrarLinhas, LarguraMenorQueUmEErroDoChamador) {
  EXPECT_EQ(NumeroDoErro([] { Func_Quebrar_Linhas("ABC", 0); }), 5);
  EXPECT_EQ(NumeroDoErro([] { Func_Quebrar_Linhas_Separador("ABC", -1, "-"); }), 5);
}

TEST(FormatarCicCnpj, MascarasDeCpfECnpj) {
  const std::pair<Variant, const char*> casos[] = {
      {Variant("1234567890"), "012.345.678-90"},
      {Variant("12345678901"), "123.456.789-01"},
      {Variant("123"), "000.000.001-23"},
      {Variant("12345678000195"), "12.345.678/0001-95"},
      {Variant("123456789012345"), "12.345.678/9012-34"},
      {Variant("  12345678901"), "00.012.345/6789-01"},  // blanks count in the length test
      {Variant(1234567890), "012.345.678-90"},
      {Variant(12345678000195.0), "12.345.678/0001-95"},
      {Variant::Null(), ""},
      {Variant(), ""},
      {Variant("     "), ""},
      {Variant(""), ""},
      // Already masked, or not a number at all.
      {Variant("123.456.789-01"), "123.456.789-01"},
      {Variant("12.345.678/0001-95"), "12.345.678/0001-95"},
      {Variant(" ISENTO "), "ISENTO"},
  };
  for (const auto& [valor, esperado] : casos) {
    EXPECT_EQ(Func_Formatar_CIC_CNPJ(valor), esperado) << esperado;
  }
}

TEST_F(FormatacaoTeste, ArredondarValorSegueAConfiguracaoDaEstacao) {
  struct Caso {
    double valor;
    bool arredonda;
    int64_t dezmilesimos;
  };
  const Caso casos[] = {
      {2.125, true, 21300},   {2.125, false, 21200},  {-1.239, false, -12300},
      {-1.235, true, -12400}, {2.675, true, 26800},   {0.005, true, 100},
      {0.009, false, 0},      {1.999999999, false, 20000},  // eighth decimal rounds first
      {1234567.891, true, 12345678900}, {0, false, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.valor) + (c.arredonda ? " arredonda" : " trunca"));
    plataforma::Globais::Obter<configINI>().ECF_Arredonda = c.arredonda;
    EXPECT_EQ(Func_Arredondar_Valor(c.valor), plataforma::Moeda::DeDezmilesimos(c.dezmilesimos));
  }
}

TEST_F(FormatacaoTeste, ArredondarValorLeOArquivoDaEstacao) {
  EXPECT_EQ(Func_Arredondar_Valor(2.125), plataforma::Moeda::DeDezmilesimos(21300));
  plataforma::Globais::Reiniciar();
  NomeArquivoINI() = "ZARVO.INI";
  estacao.Gravar("ZARVO.INI", "[Nota Fiscal]\r\nArredonda=NAO\r\n");
  EXPECT_EQ(Func_Arredondar_Valor(2.125), plataforma::Moeda::DeDezmilesimos(21200));
}

TEST(FormatarQuantidade, InteirosSemCasasOutrosComTres) {
  const std::pair<double, const char*> casos[] = {
      {3, "3"},           {2.5, "2,500"},        {12.9996, "13,000"},
      {0, "0"},           {1000, "1000"},        {1234.5, "1234,500"},
      {-2, "-2"},         {-2.5, "-2,500"},      {0.0004, "0"},
      {2.9999, "3,000"},  {0.125, "0,125"},
  };
  for (const auto& [valor, esperado] : casos) {
    EXPECT_EQ(Func_Formatar_Quantidade(valor), esperado) << valor;
  }
}

TEST(DividirPorDimensoes, ValorPeloProdutoDasTresMedidas) {
  struct Caso {
    double valor;
    const char* medidas;
    double esperado;
  };
  const Caso casos[] = {
      {6000, "a10xl20xp30", 1.0},
      {1, "A3XB3XC3", 0.0},
      {0.04951, "A1XB1XC1", 0.1},  // 0,050 first, then 0,1
      {3, "A1,5XB2XC1", 1.0},
      {100, "A2XB2XC2XD9", 12.5},
      {-7, "A2XB1XC1", -3.5},
  };
  for (const Caso& c : casos) {
    EXPECT_DOUBLE_EQ(Func_Dividir_Por_Dimensoes(c.valor, std::string_view(c.medidas)), c.esperado)
        << c.medidas;
  }
  std::string medidas = "a1xb2xc3";
  Func_Dividir_Por_Dimensoes(6, medidas);
  EXPECT_EQ(medidas, "A1XB2XC3");
}

TEST(DividirPorDimensoes, MedidasInvalidasSaoErroDoChamador) {
  const std::pair<const char*, long> casos[] = {
      {"A10XB20", 9},  {"", 9},  {"A10XB20XC", 13}, {"A10XBXYZXC1", 13}, {"A0XB1XC1", 11},
  };
  for (const auto& [medidas, erro] : casos) {
    EXPECT_EQ(NumeroDoErro([m = medidas] { Func_Dividir_Por_Dimensoes(5, std::string_view(m)); }), erro)
        << medidas;
  }
  EXPECT_EQ(NumeroDoErro([] { Func_Dividir_Por_Dimensoes(0, std::string_view("A0XB1XC1")); }), 6);
}

TEST(TrocarCaractere, CadaOcorrenciaDoUnicoCaractere) {
  struct Caso {
    const char* texto;
    const char* caractere;
    const char* troca;
    const char* esperado;
  };
  const Caso casos[] = {
      {"a-b-c", "-", "", "abc"},        {"a-b", "-", "--", "a--b"},
      {"", "-", "x", ""},               {"a-b", "-b", "x", "a-b"},
      {"ação", "ç", "c", "acão"},       {"abc", "", "x", "abc"},
      {"AaA", "a", "*", "A*A"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Func_Trocar_Caractere(c.texto, c.caractere, c.troca), c.esperado) << c.texto;
  }
}

TEST(SomenteNumeros, OsDigitosEmOrdem) {
  const std::pair<const char*, const char*> casos[] = {
      {"123.456.789-01", "12345678901"}, {"  ", ""}, {"abc", ""},
      {"R$ 1,50", "150"},                {"¹²³ 4", "4"}, {"", ""},
  };
  for (const auto& [texto, esperado] : casos) EXPECT_EQ(Func_Somente_Numeros(texto), esperado) << texto;
}

TEST_F(FormatacaoTeste, EnderecoMontadoDosCamposPassados) {
  struct Caso {
    const char* logradouro;
    const char* numero;
    const char* complemento;
    const char* esperado;
  };
  const Caso casos[] = {
      {"RUA A", "10", "FUNDOS", "RUA A, 10/FUNDOS"},
      {"RUA A", "10/2", "APTO 3", "RUA A, 10/2/ APTO 3"},
      {"RUA A,", "10", "", "RUA A, 10"},
      {"RUA A", ",10", "", "RUA A ,10"},
      {"  RUA A  ", "", "", "RUA A "},
      {"RUA A", "10/", "FUNDOS", "RUA A, 10/FUNDOS"},
      {"RUA A", "10", "/FUNDOS", "RUA A, 10/FUNDOS"},
      {"RUA A", "/10", "BL 2", "RUA A, /10/BL 2"},
      {"RUA A", "S/N", "  CASA  ", "RUA A, S/N/ CASA"},
      {"RUA A", "", "LOJA 2", "RUA A /LOJA 2"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Func_Get_Endereco_Formatado(c.logradouro, c.numero, c.complemento), c.esperado)
        << c.esperado;
  }
  EXPECT_TRUE(Mensagens().empty());
}

TEST_F(FormatacaoTeste, EnderecoDoRegistroQuandoOsCamposVemEmBranco) {
  int leituras = 0;
  const CampoDoRegistro cliente = [&](const std::string& nome) -> Variant {
    ++leituras;
    if (nome == "Endereco_Logradouro") return Variant(" AV. BRASIL ");
    if (nome == "Endereco_Numero") return Variant(1500);
    if (nome == "Endereco_Complemento") return Variant::Null();
    throw plataforma::ErroNumerado(3265, "Item não encontrado nesta coleção.");
  };
  EXPECT_EQ(Func_Get_Endereco_Formatado("", "", "", cliente), "AV. BRASIL, 1500");
  EXPECT_EQ(leituras, 3);
  // Given fields win; the record set is not read.
  EXPECT_EQ(Func_Get_Endereco_Formatado("", " ", "FUNDOS", cliente), "  /FUNDOS");
  EXPECT_EQ(leituras, 3);
  EXPECT_TRUE(Mensagens().empty());
}

TEST_F(FormatacaoTeste, FalhaNoEnderecoMostraAMensagemEDevolveVazio) {
  const CampoDoRegistro semCampos = [](const std::string&) -> Variant {
    throw plataforma::ErroNumerado(3265, "Item não encontrado nesta coleção.");
  };
  EXPECT_EQ(Func_Get_Endereco_Formatado("", "", "", semCampos), "");
  ASSERT_EQ(Mensagens().size(), 1u);
  EXPECT_EQ(Mensagens()[0].texto,
            "Ocorreu o erro 3265 - Item não encontrado nesta coleção.!\nFunc_Get_Endereco_Formatado");
  EXPECT_EQ(Mensagens()[0].icone, plataforma::Icone::Critico);
}

TEST_F(FormatacaoTeste, StringDeImpressoraViraOsBytesDosCodigos) {
  const std::pair<const char*, std::string> casos[] = {
      {"27; 51; 18", "\x1b\x33\x12"},
      {"27; 119", "\x1b" "w"},
      {"27,", "\x1b"},
      {" 27 ;  51 ", "\x1b\x33"},
      {"27,64;", "\x1b@"},
      {"0", std::string(1, '\0')},
      {"128;255", "\x80\xff"},
      {"", ""},
  };
  for (const auto& [texto, bytes] : casos) {
    EXPECT_EQ(plataforma::ParaWindows1252(Func_Converter_String_Impressora(texto)), bytes) << texto;
  }
  EXPECT_TRUE(Mensagens().empty());
}

TEST_F(FormatacaoTeste, StringDeImpressoraInvalidaAvisaEDevolveVazio) {
  for (const char* texto : {"27;;18", ";", "27;300", "27;abc", "-1", "27; ;18", "1;2;256"}) {
    SCOPED_TRACE(texto);
    Mensagens().clear();
    EXPECT_EQ(Func_Converter_String_Impressora(texto), "");
    ASSERT_EQ(Mensagens().size(), 1u);
    EXPECT_EQ(Mensagens()[0].texto, "String de abertura inválida!");
    EXPECT_EQ(Mensagens()[0].icone, plataforma::Icone::Critico);
    EXPECT_EQ(Mensagens()[0].botoes, plataforma::Botoes::OK);
    EXPECT_EQ(Mensagens()[0].titulo, plataforma::kTituloAplicacao);
  }
}

TEST_F(FormatacaoTeste, AguardarSegundosDeixaOsEventosCorrerEnquantoEspera) {
  // A clock that moves a tenth of a second each time it is read.
  double agora = 45000.5;
  plataforma::FixarRelogio([&] {
    agora += 0.1 / 86400;
    return plataforma::Data{agora};
  });
  const double inicio = agora;
  Func_Aguardar_Segundos(2);
  EXPECT_GE((agora - inicio) * 86400, 2 - 1e-6);
  EXPECT_LT((agora - inicio) * 86400, 2.5);
  EXPECT_GT(estacao.Registro().eventos, 0);

  const int eventos = estacao.Registro().eventos;
  Func_Aguardar_Segundos(0);
  Func_Aguardar_Segundos(-3);
  EXPECT_EQ(estacao.Registro().eventos, eventos);
  plataforma::FixarRelogio({});
}

}  // namespace
