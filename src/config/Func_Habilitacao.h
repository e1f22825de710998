// The feature switches of Tabela_Habilita: one row per switch code and employee, the
// store-wide value being employee 0. Reading a switch that has no row yet creates it.
#pragma once

#include <cstdint>

namespace ModuloIntegrado {

// The value of switch vCodigo for employee vFuncionario, through the index
// "id_habilita" of BasePrincipal. A missing row is added with vHabilitado, which is then
// the result; with vAtualizar True an existing row is overwritten with vHabilitado.
// Employee -1 stands for nobody in particular: True, without reading anything.
// A failure shows its number in a message and gives the value as far as it was read:
// vHabilitado (the default the caller passes) when the row could not be read at all.
// Within a pass that reads the switches, the first failure is the only one shown and the
// pass takes every later switch at its default without going to the store; a store that
// stayed busy past the wait for other stations is told once in any pass.
bool Func_Habilitacao(int32_t& vCodigo, int32_t& vFuncionario, bool& vAtualizar, bool& vHabilitado);
// The same for values that the caller does not keep (literals, temporaries); a call
// with variables of the caller's own takes the form above.
bool Func_Habilitacao(const int32_t& vCodigo, const int32_t& vFuncionario, const bool& vAtualizar,
                      const bool& vHabilitado);

// One pass over the switches (creating the database settings, or writing every switch).
// Once the store has stayed busy past the wait for one switch, the station has been told
// and the pass stops going to the store for the others. A pass that reads (`Leitura`)
// does the same after any failure: a store it cannot read or write (a read-only file or
// folder, a full disk, a damaged table) gives one message, not one for every switch.
class PassagemHabilitacoes {
 public:
  enum Tipo { Leitura, Gravacao };
  explicit PassagemHabilitacoes(Tipo tipo);
  ~PassagemHabilitacoes();
  PassagemHabilitacoes(const PassagemHabilitacoes&) = delete;
  PassagemHabilitacoes& operator=(const PassagemHabilitacoes&) = delete;
};
// True within a pass once a switch could not be read or written and the pass gave up on
// the store (see above).
bool HabilitacoesSemBase();
// Tells the station, with the message of Func_Habilitacao for failure `numero`, that the
// switches could not be had from the store: once within a pass, after which the pass
// takes the others at their defaults.
void AvisarFalhaNasHabilitacoes(long numero);
// Whether failure `numero` ends the current pass's use of the store: a store that stayed
// busy, or any failure within a reading pass.
bool FalhaEncerraPassagem(long numero);

}  // namespace ModuloIntegrado
