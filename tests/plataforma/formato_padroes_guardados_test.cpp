// Format keeps the patterns it has read. What it keeps must never show: a section shared
// by two patterns, a pattern read again after many others pushed it out, and threads
// formatting with their own patterns all give what a first reading gives.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "plataforma/Formato.h"

namespace plataforma {
namespace {

TEST(FormatoPadroesGuardados, SecaoIgualEmPadroesDiferentes) {
  struct Caso {
    Variant valor;
    std::string padrao, esperado;
  };
  // "0.00" is the first section of each: the other sections still decide.
  const std::vector<Caso> casos = {
      {Variant(-2.5), "0.00", "-2,50"},       {Variant(-2.5), "0.00;(0.00)", "(2,50)"},
      {Variant(0.0), "0.00;(0.00);zero", "zero"}, {Variant::Null(), "0.00;;;nulo", "nulo"},
      {Variant(-2.5), "0.00", "-2,50"},       {Variant(2.5), "0.00;(0.00)", "2,50"},
      {Variant("abc"), "@@@@", " abc"},       {Variant(2.5), "@@@@", " 2,5"},
  };
  for (int volta = 0; volta < 2; ++volta) {
    for (const Caso& c : casos) {
      SCOPED_TRACE("padrão \"" + c.padrao + "\"");
      EXPECT_EQ(Format(c.valor, c.padrao), c.esperado);
    }
  }
}

TEST(FormatoPadroesGuardados, MuitosPadroesDaoSempreOMesmo) {
  // More patterns than are kept, each with its own literal tail, read twice in other orders.
  std::vector<std::string> padroes, primeira;
  for (int i = 0; i < 300; ++i) padroes.push_back("#,##0." + std::string(1 + i % 5, '0') + " \"n" + std::to_string(i) + "\"");
  for (const auto& p : padroes) primeira.push_back(Format(Variant(12345.6789), p));
  EXPECT_EQ(primeira[0], "12.345,7 n0");
  EXPECT_EQ(primeira[2], "12.345,679 n2");
  for (size_t k = padroes.size(); k-- > 0;) EXPECT_EQ(Format(Variant(12345.6789), padroes[k]), primeira[k]) << k;
  for (size_t k = 0; k < padroes.size(); k += 7) EXPECT_EQ(Format(Variant(12345.6789), padroes[k]), primeira[k]) << k;
}

TEST(FormatoPadroesGuardados, ThreadsFormatamAoMesmoTempo) {
  const std::vector<std::string> padroes = {"#,##0.00", "0.000", "00000", "0.0%", "#,##0.00;(#,##0.00)"};
  std::vector<std::string> esperado;
  for (const auto& p : padroes) esperado.push_back(Format(Variant(-1234.5678), p));
  std::vector<int> erros(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        const size_t k = static_cast<size_t>(i + t) % padroes.size();
        if (Format(Variant(-1234.5678), padroes[k]) != esperado[k]) ++erros[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(erros, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace plataforma
