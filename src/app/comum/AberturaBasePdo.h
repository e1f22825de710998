// The store's auxiliary database (PDO.MDB beside the main one), opened once at start-up
// to learn whether the job may use it.
#pragma once

namespace recibo {

// Sets CaminhoBasePDO and BasePDOAtiva; ends the program when the auxiliary database
// exists but cannot be opened.
void Func_Abrir_Base_PDO();

}  // namespace recibo
