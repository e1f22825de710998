// A roll printer for one test of the roll documents: a scratch station whose ZARVO.INI
// holds the test's [Imprime Bobina] keys, a store database with the test's rows opened
// as start-up opens it, the store identity, the roll state of a calling program, and
// the shared MPrinter writing to a file whose lines the test reads back.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/GlobaisModulo.h"
#include "config/loja_aberta.h"
#include "output/Buscas.h"
#include "output/EstadoBobina.h"
#include "output/MPrinter.h"
#include "plataforma/Texto.h"

namespace testes {

// Customer 1 with every field the customer block reads, customer 2 the walk-in one.
inline const std::vector<std::string> kClientesBobina = {
    "INSERT INTO TABELA_CLI (CODIGO, Nome, Endereco_Logradouro, Endereco_Numero, Endereco_Complemento, Bairro, "
    "Cidade, UF, Telefone, CIC, Endereco_Logradouro_ENT, Endereco_Numero_Ent, Bairro_ENT, Cidade_ENT, UF_ENT) "
    "VALUES (1, 'José da Conceição', 'Rua das Flores', '10', 'Fundos', 'Centro', 'Campinas', 'SP', "
    "'(19) 3232-0000', '12345678909', 'Av. Brasil', '500', 'Jardim', 'Sumaré', 'SP')",
    "INSERT INTO TABELA_CLI (CODIGO, Nome) VALUES (2, 'consumidor final')",
    "INSERT INTO TABELA_FUN (CODIGO, Nome) VALUES (1, 'João Vendedor')",
};

class BobinaTeste : public ::testing::Test {
 protected:
  explicit BobinaTeste(std::initializer_list<std::string> comandos = {}) : loja(comandos) {
    loja.Executar(kClientesBobina);
  }

  // Writes the station's keys, opens the store and the printer, and sets the roll as a
  // calling program does: W columns, wide factor 2, SO / DC4 for the wide font, ESC w
  // and ESC m for the cuts.
  void Abrir(int16_t largura, const std::string& chavesIni = "") {
    loja.Estacao().Gravar("ZARVO.INI", "[Imprime Bobina]\r\n" + chavesIni);
    loja.Abrir();
    auto& e = ModuloIntegrado::DadosEmpresa();
    e.Nome = "Loja Exemplo";
    e.Endereco = "Rua A, 1";
    e.Bairro = "Centro";
    e.Cidade = "Campinas";
    e.UF = "SP";
    e.Telefone = "(19) 3232-0000";
    e.CNPJ = "27481536000124";
    e.IE = "isento";
    auto& b = ModuloIntegrado::Bobina();
    b.LarguraBobina = largura;
    b.FatorFonteDestacada = 2;
    b.StringFonteDestacar = "\x0e";
    b.StringFonteNormal = "\x14";
    b.StringGuilhotina = "\x1bw";
    b.StringGuilhotinaParcial = "\x1bm";
    ASSERT_EQ(ModuloIntegrado::ImpressoraBobina().OpenPrinter("arquivo:" + (loja.Estacao().Pasta() / "bobina.prn").string()), 1);
  }

  void Cliente(int32_t codigo) { ASSERT_TRUE(ModuloIntegrado::Func_Buscar_Cliente(codigo)); }

  // Closes the job; its bytes without the job's leading CR, as UTF-8.
  std::string Fechar() {
    ModuloIntegrado::ImpressoraBobina().ClosePrinter();
    std::string bytes = plataforma::DeWindows1252(LerBytes(loja.Estacao().Pasta() / "bobina.prn"));
    if (!bytes.empty() && bytes[0] == '\r') bytes.erase(0, 1);
    return bytes;
  }
  // The job's lines split at CR LF (a job ending in CR LF has no empty last line).
  std::vector<std::string> Linhas() { return LinhasCrLf(Fechar()); }

  LojaAberta loja;
};

inline std::string Regua(char c, int largura) { return std::string(static_cast<size_t>(largura), c); }
inline std::string Brancos(long n) { return plataforma::Space(n); }

}  // namespace testes
