// The libmdb reader on real Access files: tables, columns with their Access types and
// sizes, indexes, and values read from the bytes of the file.
#include <gtest/gtest.h>

#include "AcessoTeste.h"
#include "app/importar_mdb/FalhaImportacao.h"
#include "app/importar_mdb/LeitorMdb.h"

namespace {

using importar_mdb::LeitorMdb;

TEST(LeitorMdb, Sonda) {
  for (const char* f : {"jet3-tipos.mdb", "jet4-tipos.mdb", "jet4-numericos.mdb", "jet4-com-senha.mdb", "ace-amostra.accdb"}) {
    LeitorMdb l(testes::ArquivoMdb(f));
    std::cout << "## " << f << " " << l.Versao() << "\n";
    for (const auto& t : l.Tabelas()) {
      auto d = l.Descrever(t);
      std::cout << t << " linhas=" << d.linhas << "\n";
      for (const auto& c : d.colunas)
        if (c.nome.rfind("column", 0) != 0 || c.nome == "column1")
          std::cout << "  " << c.nome << " tipo=" << int(c.tipo) << " tam=" << c.tamanho << " cont=" << c.contador
                    << " obr=" << c.obrigatorio << "\n";
      for (const auto& x : d.indices) {
        std::cout << "  idx " << x.nome << " u=" << x.unico << " p=" << x.primario << " :";
        for (const auto& c : x.colunas) std::cout << " " << c;
        std::cout << "\n";
      }
    }
  }
}

}  // namespace
