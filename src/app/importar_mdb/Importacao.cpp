/*
 * Drives a whole import. The isolated reader is opened on the source, a temporary destination is
 * checked and named, and the engine creates an empty database there. Then, for each table in the
 * order the reader lists them, the structure is read, the table is created with Jet DDL, its rows
 * are copied in one transaction, its indexes are built, and its row count is compared with the
 * file's count and with the rows read. Passo wraps each step, so engine errors and import failures
 * alike leave as FalhaImportacao naming the table and the step. Any throw before the final rename
 * lets DestinoTemporario's destructor remove the temporary file.
 */
#include "app/importar_mdb/Importacao.h"

#include <memory>

#include "app/importar_mdb/DdlJet.h"
#include "app/importar_mdb/DestinoTemporario.h"
#include "app/importar_mdb/FalhaImportacao.h"
#include "app/importar_mdb/LeitorIsolado.h"
#include "db/motor/Database.h"
#include "plataforma/Erro.h"

namespace importar_mdb {

namespace {

// With 12000 rows, progress is reported after rows 5000 and 10000, besides the calls at the
// table's start and end.
constexpr unsigned long kLinhasEntreAvisos = 5000;

// The engine's numbered error in the form "erro N - description", which every message of this file
// uses.
std::string TextoDoErro(const plataforma::ErroNumerado& e) {
  return "erro " + std::to_string(e.Numero()) + " - " + e.Descricao();
}

// Runs one step of a table's import, naming the table and the step in its failure.
template <typename F>
void Passo(const std::string& tabela, const std::string& oQue, F&& corpo) {
  try {
    corpo();
  } catch (const plataforma::ErroNumerado& e) {
    // The inner message is kept whole and prefixed, e.g. "tabela 'X': cópia das linhas: linha 7,
    // campo 'Y': erro ...".
    throw FalhaImportacao("tabela '" + tabela + "': " + oQue + ": " + TextoDoErro(e));
  } catch (const FalhaImportacao& e) {
    throw FalhaImportacao("tabela '" + tabela + "': " + oQue + ": " + e.what());
  }
}

unsigned long ContarLinhas(motor::Database& base, const std::string& tabela) {
  // The count comes through the engine's own SQL, not from the inserts, so the check below sees
  // what the new database holds.
  auto rs = base.OpenRecordset("SELECT COUNT(*) AS N FROM " + NomeJet(tabela), motor::TipoRecordset::Snapshot);
  return static_cast<unsigned long>(plataforma::CLng(rs->Fields("N").Value()));
}

void CopiarLinhas(LeitorIsolado& origem, motor::Database& base, const TabelaMdb& tabela, Progresso& estado,
                  const std::function<void(const Progresso&)>& progresso) {
  auto rs = base.OpenRecordset(NomeJet(tabela.nome), motor::TipoRecordset::Tabela);
  // Fields are addressed by position below, so the created table must have as many fields as the
  // source has columns.
  if (rs->FieldsCount() != static_cast<int>(tabela.colunas.size()))
    throw FalhaImportacao("a tabela criada não tem os campos da origem");
  // One transaction per table: a failure at any row rolls back every row added before it.
  base.BeginTrans();
  try {
    // The count returned by LerLinhas replaces the running count kept by the callback; Importar
    // then compares it with the file's count.
    estado.linhas = origem.LerLinhas(tabela.nome, [&](const std::vector<plataforma::Variant>& valores) {
      rs->AddNew();
      for (size_t i = 0; i < valores.size(); ++i) {
        // A Null value is not assigned; the field stays as AddNew left it.
        if (valores[i].IsNull()) continue;
        try {
          rs->Fields(static_cast<int>(i)).Value(valores[i]);
        } catch (const plataforma::ErroNumerado& e) {
          throw FalhaImportacao("linha " + std::to_string(estado.linhas + 1) + ", campo '" + tabela.colunas[i].nome +
                                "': " + TextoDoErro(e));
        }
      }
      rs->Update();
      if (++estado.linhas % kLinhasEntreAvisos == 0 && progresso) progresso(estado);
    });
    rs->Close();
    base.CommitTrans();
  } catch (...) {
    // A rollback that fails must not hide the original exception, which is rethrown.
    try {
      base.Rollback();
    } catch (const plataforma::ErroNumerado&) {
      // The temporary file is dropped whole anyway.
    }
    throw;
  }
}

}  // namespace

ResultadoImportacao Importar(const PedidoImportacao& pedido, const std::function<void(const Progresso&)>& progresso) {
  // The source is opened first: a bad source leaves nothing behind, not even a name.
  LeitorIsolado origem(pedido.origem, pedido.limites);
  DestinoTemporario destino(pedido.destino, pedido.substituir);
  ResultadoImportacao resultado;
  resultado.versao = origem.Versao();
  {
    // The database lives in this block, so its handle is released before the rename below.
    std::unique_ptr<motor::Database> base;
    try {
      base = motor::CreateDatabase(destino.Caminho().string());
    } catch (const plataforma::ErroNumerado& e) {
      throw FalhaImportacao("não foi possível criar a base em '" + destino.Caminho().string() + "': " + TextoDoErro(e));
    }
    const auto& nomes = origem.Tabelas();
    for (size_t i = 0; i < nomes.size(); ++i) {
      Progresso estado;
      estado.tabela = nomes[i];
      estado.posicao = i + 1;
      estado.total = nomes.size();
      TabelaMdb tabela;
      // Tables must be described and copied in this order: the reader sends each table's
      // description and rows once, in sequence.
      Passo(nomes[i], "leitura da estrutura", [&] { tabela = origem.Descrever(nomes[i]); });
      estado.linhasTabela = tabela.linhas;
      if (progresso) progresso(estado);
      Passo(tabela.nome, "criação", [&] { base->Execute(CriarTabelaJet(tabela)); });
      Passo(tabela.nome, "cópia das linhas", [&] { CopiarLinhas(origem, *base, tabela, estado, progresso); });
      // Built after the rows: one pass over the data, and a duplicate key names the index.
      for (const IndiceMdb& indice : tabela.indices)
        Passo(tabela.nome, "índice '" + indice.nome + "'", [&] { base->Execute(CriarIndiceJet(tabela.nome, indice)); });
      unsigned long noDestino = 0;
      Passo(tabela.nome, "contagem", [&] { noDestino = ContarLinhas(*base, tabela.nome); });
      // Both counts must match the file's: a file declaring 100 rows of which 99 were read fails
      // even when the database holds 99.
      if (estado.linhas != tabela.linhas || noDestino != tabela.linhas)
        throw FalhaImportacao("tabela '" + tabela.nome + "': o arquivo de origem declara " +
                              std::to_string(tabela.linhas) + " linhas, foram lidas " + std::to_string(estado.linhas) +
                              " e a base nova tem " + std::to_string(noDestino));
      estado.concluida = true;
      if (progresso) progresso(estado);
      resultado.tabelas.push_back({tabela.nome, noDestino, tabela.indices.size()});
    }
    // Consumes the reader's end and waits for it; a reader that ended badly fails the import
    // before the rename, so the temporary file is removed.
    origem.Concluir();
    try {
      base->Close();
    } catch (const plataforma::ErroNumerado& e) {
      throw FalhaImportacao("não foi possível fechar a base nova: " + TextoDoErro(e));
    }
  }
  destino.Concluir();
  // Warnings are taken after Concluir, which drained the last of them.
  resultado.avisos = origem.Avisos();
  resultado.primeiroAviso = origem.PrimeiroAviso();
  return resultado;
}

}  // namespace importar_mdb
