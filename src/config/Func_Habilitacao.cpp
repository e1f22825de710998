/*
 * Reads, creates or updates one employee's switch in Tabela_Habilita, keyed by code and employee,
 * on the main database. A PassagemHabilitacoes object marks a pass over several switches; passes
 * nest through one static counter, and only the outermost one decides whether the pass is a
 * reading pass. Within a pass, a failure from a busy store or in a reading pass is announced once
 * through AvisarFalhaNasHabilitacoes, which sets semBase for the rest of the pass; other failures
 * show their message each time.
 */
#include "config/Func_Habilitacao.h"

#include <memory>
#include <string>

#include "config/GlobaisModulo.h"
#include "db/BaseOcupada.h"
#include "db/motor/Database.h"
#include "plataforma/Erro.h"
#include "plataforma/Interface.h"
#include "plataforma/Valor.h"

namespace ModuloIntegrado {
namespace {

struct Passagem {
  int abertas = 0;
  bool leitura = false;  // the outermost pass reads the switches
  bool semBase = false;
};

Passagem& PassagemAtual() {
  static Passagem p;
  return p;
}

std::string MensagemDaFalha(long numero) {
  return "Ocorreu o erro" + std::to_string(numero) + " a leitura da habilitação não será realizada.";
}

// A failure that means another station held the store past the wait.
bool FalhaDeBaseOcupada(long numero) {
  return camada_bd::BaseOcupada(numero) || numero == motor::jet::ArquivoEmUso;
}

}  // namespace

PassagemHabilitacoes::PassagemHabilitacoes(Tipo tipo) {
  Passagem& p = PassagemAtual();
  // Only the outermost pass resets the state; nested ones share it.
  if (p.abertas++ == 0) {
    p.semBase = false;
    p.leitura = tipo == Leitura;
  }
}

PassagemHabilitacoes::~PassagemHabilitacoes() {
  Passagem& p = PassagemAtual();
  if (--p.abertas == 0) {
    p.semBase = false;
    p.leitura = false;
  }
}

// Outside any pass only a busy-store failure counts.
bool FalhaEncerraPassagem(long numero) {
  const Passagem& p = PassagemAtual();
  return FalhaDeBaseOcupada(numero) || (p.abertas > 0 && p.leitura);
}

bool HabilitacoesSemBase() { return PassagemAtual().semBase; }

void AvisarFalhaNasHabilitacoes(long numero) {
  Passagem& p = PassagemAtual();
  if (p.semBase) return;
  if (p.abertas > 0) p.semBase = true;
  plataforma::MsgBox(MensagemDaFalha(numero));
}

bool Func_Habilitacao(int32_t& vCodigo, int32_t& vFuncionario, bool& vAtualizar, bool& vHabilitado) {
  bool resultado = true;
  // Employee -1 returns True without touching the table.
  if (vFuncionario == -1) return resultado;

  std::unique_ptr<motor::Recordset> rs;
  bool lido = false;
  try {
    std::unique_ptr<motor::Database>& base = BasePrincipal();
    if (!base) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
    rs = base->OpenRecordset("Tabela_Habilita", motor::TipoRecordset::Tabela);
    rs->Index("id_habilita");
    rs->Seek("=", {plataforma::Variant(vCodigo), plataforma::Variant(vFuncionario)});
    // No row yet: one is added with the given value, and that value is the result.
    if (rs->NoMatch()) {
      rs->AddNew();
      rs->Fields("Codigo").Value(plataforma::Variant(vCodigo));
      rs->Fields("Funcionario").Value(plataforma::Variant(vFuncionario));
      rs->Fields("habilitado").Value(plataforma::Variant(vHabilitado));
      rs->Update();
      resultado = vHabilitado;
      lido = true;
    } else {
      if (vAtualizar) {
        rs->Edit();
        rs->Fields("habilitado").Value(plataforma::Variant(vHabilitado));
        rs->Update();
      }
      // The result is the stored value, read after the optional update.
      resultado = plataforma::CBool(rs->Fields("habilitado").Value());
      lido = true;
    }
    rs->Close();
  } catch (const plataforma::ProgramaEncerrado&) {
    throw;
  } catch (...) {
    // The error is captured first, before the cleanup Close runs.
    const plataforma::ErroNumerado falha = plataforma::ErroAtual();
    if (rs) plataforma::PularSeFalhar([&] { rs->Close(); });
    // Nothing was learnt of the switch: it keeps the value it would have been given (a
    // True in its place would turn on whatever the switch guards).
    if (!lido) resultado = vHabilitado;
    if (FalhaEncerraPassagem(falha.Numero())) {
      AvisarFalhaNasHabilitacoes(falha.Numero());
    } else {
      plataforma::MsgBox(MensagemDaFalha(falha.Numero()));
    }
  }
  return resultado;
}

bool Func_Habilitacao(const int32_t& vCodigo, const int32_t& vFuncionario, const bool& vAtualizar,
                      const bool& vHabilitado) {
  // Copies into locals so the reference overload can be called with constants.
  int32_t codigo = vCodigo;
  int32_t funcionario = vFuncionario;
  bool atualizar = vAtualizar;
  bool habilitado = vHabilitado;
  return Func_Habilitacao(codigo, funcionario, atualizar, habilitado);
}

}  // namespace ModuloIntegrado
