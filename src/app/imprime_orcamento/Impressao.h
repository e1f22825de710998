// Start-up and job control: the status window, the command line split into the job
// parameters, the main and auxiliary databases, the store identity, and the quote
// print procedure; the program's exit status tells the caller how the job ended.
#pragma once

#include <string>

#include "app/comum/CodigosSaida.h"

namespace recibo {

// Runs the whole job for the command line; returns the exit status (a start-up
// failure ends the program with ProgramaEncerrado instead).
int Form_Activate(const std::string& linhaComando);

// The user closed the status window: closes what is open, failures ignored, and ends
// the program once control is back in the program's code.
void Form_Unload();

}  // namespace recibo
