// The feature switches of Tabela_Habilita: one row per switch code and employee, the
// store-wide value being employee 0. Reading a switch that has no row yet creates it.
#pragma once

#include <cstdint>

namespace ModuloIntegrado {

// The value of switch vCodigo for employee vFuncionario, through the index
// "id_habilita" of BasePrincipal. A missing row is added with vHabilitado, which is then
// the result; with vAtualizar True an existing row is overwritten with vHabilitado.
// Employee -1 stands for nobody in particular: True, without reading anything.
// A failure shows its number in a message and gives the value as far as it was read
// (True before the row was read). A store that stayed busy past the wait for other
// stations is no answer about the switch: the result is then vHabilitado (the default
// the caller passes), and the station is told once, not once for every switch.
bool Func_Habilitacao(int32_t& vCodigo, int32_t& vFuncionario, bool& vAtualizar, bool& vHabilitado);
// The same for values that the caller does not keep (literals, temporaries); a call
// with variables of the caller's own takes the form above.
bool Func_Habilitacao(const int32_t& vCodigo, const int32_t& vFuncionario, const bool& vAtualizar,
                      const bool& vHabilitado);

// One pass over the switches (creating the database settings, or writing every switch):
// once the store has stayed busy past the wait for one switch, the station has been told
// and the pass stops going to the store for the others.
class PassagemHabilitacoes {
 public:
  PassagemHabilitacoes();
  ~PassagemHabilitacoes();
  PassagemHabilitacoes(const PassagemHabilitacoes&) = delete;
  PassagemHabilitacoes& operator=(const PassagemHabilitacoes&) = delete;
};
// True within a pass once a switch could not be read or written because the store
// stayed busy.
bool HabilitacoesSemBase();
// Tells the station that the store stayed busy for a switch, with the message of
// Func_Habilitacao for that failure: once within a pass.
void AvisarBaseOcupadaNasHabilitacoes(long numero);
// A failure that means another station held the store past the wait.
bool FalhaDeBaseOcupada(long numero);

}  // namespace ModuloIntegrado
