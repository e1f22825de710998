// Start-up and job control: the status window, the command line split into the job
// parameters, the main and auxiliary databases, the store identity, and the quote
// print procedure; the program's exit status tells the caller how the job ended.
#pragma once

#include <string>

namespace recibo {

// Exit statuses of the program.
namespace saida {
constexpr int Impresso = 0;        // the receipt was printed
constexpr int NaoImpresso = 1;     // missing data, printer not opened, job cancelled
constexpr int LinhaRejeitada = 2;  // command line rejected
constexpr int FalhaBase = 3;       // database or start-up failure
}  // namespace saida

// Runs the whole job for the command line; returns the exit status (a start-up
// failure ends the program with ProgramaEncerrado instead).
int Form_Activate(const std::string& linhaComando);

// The user closed the status window: closes what is open, failures ignored, and ends
// the program once control is back in the program's code.
void Form_Unload();

// Sets CaminhoBasePDO and BasePDOAtiva; ends the program when the auxiliary database
// exists but cannot be opened.
void Func_Abrir_Base_PDO();

}  // namespace recibo
