// Jet SQL from outside: the statement is translated, then really run on a fresh copy of
// a small store (a SELECT is opened and read to its end, anything else executed). It
// either works or fails with a Jet number (3000-3999) that the engine's Errors list
// ends with; anything else (another exception, a crash, a sanitizer report) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "Comum.h"
#include "db/ScriptJet.h"
#include "db/motor/Motor.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

namespace {

// A few rows in the tables the receipt reads, enough for joins, groups and sub-queries
// to return something.
constexpr const char* kLinhas = R"(
INSERT INTO TABELA_EMPRESA (Usuario, Nome, Cidade, UF, Filial, NumeroSerie) VALUES ('LOJA', 'Loja Fuzz', 'Recife', 'PE', 1, '101-00001');
INSERT INTO TABELA_FUN (CODIGO, Nome) VALUES (1, 'Ana');
INSERT INTO TABELA_FUN (CODIGO, Nome) VALUES (2, 'Bruno');
INSERT INTO TABELA_PGTO (CODIGO, Descricao, Juros) VALUES (1, 'Dinheiro', 0);
INSERT INTO TABELA_PGTO (CODIGO, Descricao, Juros) VALUES (2, 'Cartão', 2.5);
INSERT INTO TABELA_CLI (CODIGO, Nome, Cidade, UF, CATEGORIA) VALUES (10, 'João', 'Olinda', 'PE', 1);
INSERT INTO TABELA_PRO (CODIGO, Descricao, UNIDADE, Composicao, PEDE_SERIE) VALUES ('P1', 'Parafuso', 'UN', FALSE, FALSE);
INSERT INTO TABELA_PRO (CODIGO, Descricao, UNIDADE, Composicao, PEDE_SERIE) VALUES ('K1', 'Kit', 'CX', TRUE, FALSE);
INSERT INTO TABELA_COMPOSICAO (ORIGEM, Codigo, Quantidade) VALUES ('K1', 'P1', 4);
INSERT INTO TABELA_NOTA1 (LINK, Numero, Dia, StatusPDO, CLIENTE, Funcionario, Formapgto, FRETE) VALUES (77, 1520, #12/25/2020 14:30:00#, 0, 10, 1, 2, 12.5);
INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, QUANTIDADE, VALOR, DESCONTO, COR, SITUACAO) VALUES (77, 1, 'P1', 3, 1.25, 0, 'AZ', FALSE);
INSERT INTO TABELA_NOTA2 (LINK, ITEM, CODIGO, QUANTIDADE, VALOR, DESCONTO, SITUACAO) VALUES (77, 2, 'K1', 1, 40, 5, FALSE);
INSERT INTO Tabela_Habilita (Codigo, Funcionario, habilitado) VALUES (9027, 0, TRUE);
)";

// The store is built once through the engine, as the tests build theirs; each input
// runs on a copy of it, so that one input's changes never reach the next.
class Loja {
 public:
  Loja() : modelo_(pasta_.Caminho("MODELO.MDB")), copia_(pasta_.Caminho("ZARVO.MDB")) {
    auto base = motor::CreateDatabase(modelo_);
    db::ExecutarScriptJet(*base, fuzz::LerArquivo(ZARVO_PASTA_EXEMPLOS "/esquema.sql"), "esquema.sql");
    db::ExecutarScriptJet(*base, kLinhas, "linhas");
    base->Close();
  }

  std::unique_ptr<motor::Database> AbrirCopia() const {
    std::filesystem::copy_file(modelo_, copia_, std::filesystem::copy_options::overwrite_existing);
    return motor::OpenDatabase(copia_);
  }

 private:
  fuzz::PastaDeRascunho pasta_;
  std::string modelo_, copia_;
};

bool EhSelect(const std::string& sql) {
  return plataforma::UCase(plataforma::Left(plataforma::Trim(sql), 6)) == "SELECT";
}

void Rodar(motor::Database& base, const std::string& sql) {
  const std::string traduzido = base.TraduzirSql(sql);
  (void)traduzido;
  if (!EhSelect(sql)) {
    base.Execute(sql);
    return;
  }
  auto rs = base.OpenRecordset(sql, motor::TipoRecordset::Snapshot);
  while (!rs->Eof()) {
    for (int c = 0; c < rs->FieldsCount(); ++c) rs->Fields(c).Value();
    rs->MoveNext();
  }
  rs->Close();
}

// With ZARVO_FUZZ_DETALHE set, each input's outcome goes to standard error, to look at
// what one input (a crash file, a seed) does.
const bool kDetalhe = std::getenv("ZARVO_FUZZ_DETALHE") != nullptr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  static const Loja loja;
  const std::string sql = fuzz::Texto(dados, tamanho);
  motor::Errors().Limpar();
  try {
    auto base = loja.AbrirCopia();
    Rodar(*base, sql);
    base->Close();
    if (kDetalhe) std::fprintf(stderr, "fuzz: ok: %s\n", fuzz::Visivel(sql).c_str());
  } catch (const plataforma::ErroNumerado& e) {
    if (kDetalhe) std::fprintf(stderr, "fuzz: falha %ld (%s): %s\n", e.Numero(), e.Descricao().c_str(), fuzz::Visivel(sql).c_str());
    if (e.Numero() < 3000 || e.Numero() > 3999)
      fuzz::Falhar("falha %ld fora dos números do Jet (%s) em \"%s\"", e.Numero(), e.Descricao().c_str(),
                   fuzz::Visivel(sql).c_str());
    const motor::ColecaoErros& erros = motor::Errors();
    if (erros.Count() == 0)
      fuzz::Falhar("falha %ld sem nada em Errors em \"%s\"", e.Numero(), fuzz::Visivel(sql).c_str());
    if (erros[erros.Count() - 1].Number != e.Numero())
      fuzz::Falhar("Errors termina com %ld, mas a falha foi %ld em \"%s\"", erros[erros.Count() - 1].Number,
                   e.Numero(), fuzz::Visivel(sql).c_str());
  } catch (const std::exception& e) {
    fuzz::Falhar("exceção sem número (%s) em \"%s\"", e.what(), fuzz::Visivel(sql).c_str());
  }
  return 0;
}
