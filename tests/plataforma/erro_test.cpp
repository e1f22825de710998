/*
 * Checks the numbered-error layer: each platform number has its text, and a custom number carries
 * its own. PularSeFalhar turns any failure into false and stops at the throw. PoliticaTolerante
 * warns on the first error, cancels on others and throws on 3021. RepassarOuTratar either rethrows
 * or hands the error to a handler. EncerrarPrograma's ProgramaEncerrado passes through every one
 * of them.
 */
#include "plataforma/Erro.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace plataforma;

TEST(Erro, TextosDaPlataforma) {
  EXPECT_EQ(ErroNumerado(13).Descricao(), "Tipos incompatíveis");
  EXPECT_EQ(ErroNumerado(6).Descricao(), "Estouro");
  EXPECT_EQ(ErroNumerado(94).Descricao(), "Uso inválido de Null");
  EXPECT_EQ(ErroNumerado(3024, "x").Descricao(), "x");
}

TEST(Erro, PularSeFalharMantemOEstado) {
  int valor = 7;
  EXPECT_FALSE(PularSeFalhar([&] {
    Lancar(13);
    valor = 1;
  }));
  EXPECT_EQ(valor, 7);
  EXPECT_FALSE(PularSeFalhar([] { throw std::runtime_error("x"); }));
  EXPECT_TRUE(PularSeFalhar([&] { valor = 2; }));
  EXPECT_EQ(valor, 2);
}

// 94, 6 and 13 each return false, but only 94 reaches the warning callback. 3021 calls the cancel
// callback and then throws ProcedimentoCancelado out of Executar.
TEST(Erro, PoliticaTolerantAvisaUmaVezECancelaNoResto) {
  std::vector<long> avisos, cancelamentos;
  PoliticaTolerante p([&](const ErroNumerado& e) { avisos.push_back(e.Numero()); },
                      [&](const ErroNumerado& e) { cancelamentos.push_back(e.Numero()); });
  EXPECT_FALSE(p.Executar([] { Lancar(94); }));
  EXPECT_FALSE(p.Executar([] { Lancar(6); }));
  EXPECT_FALSE(p.Executar([] { Lancar(13); }));
  EXPECT_TRUE(p.Executar([] {}));
  EXPECT_EQ(avisos, std::vector<long>{94});
  EXPECT_THROW(p.Executar([] { Lancar(3021); }), PoliticaTolerante::ProcedimentoCancelado);
  EXPECT_EQ(cancelamentos, std::vector<long>{3021});
}

TEST(Erro, RepassarOuTratar) {
  auto op = std::function<int()>([]() -> int { Lancar(3078); });
  auto tratar = std::function<int(const ErroNumerado&)>([](const ErroNumerado& e) { return static_cast<int>(e.Numero()); });
  // With false the handler receives the error and returns its number, 3078. With true the same
  // error is thrown to the caller.
  EXPECT_EQ(RepassarOuTratar<int>(false, op, tratar), 3078);
  EXPECT_THROW(RepassarOuTratar<int>(true, op, tratar), ErroNumerado);
}

// No policy swallows ProgramaEncerrado, and it keeps the exit code given, 3.
TEST(Erro, EncerrarProgramaAtravessaAsPoliticas) {
  EXPECT_THROW(PularSeFalhar([] { EncerrarPrograma(3); }), ProgramaEncerrado);
  PoliticaTolerante p(nullptr, nullptr);
  EXPECT_THROW(p.Executar([] { EncerrarPrograma(1); }), ProgramaEncerrado);
  auto op = std::function<int()>([]() -> int { EncerrarPrograma(3); });
  auto tratar = std::function<int(const ErroNumerado&)>([](const ErroNumerado&) { return 0; });
  try {
    RepassarOuTratar<int>(false, op, tratar);
    ADD_FAILURE();
  } catch (const ProgramaEncerrado& e) {
    EXPECT_EQ(e.codigoSaida, 3);
  }
}
