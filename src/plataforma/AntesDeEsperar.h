// What the program lets go of before it waits for a person or a device (a message box, a
// printer being opened or closed): the layers above register it here, so that, say, no
// other station waits on a read lock of the database while a clerk reads a message.
#pragma once

namespace plataforma {

// Registers `soltar` (once, however often it is registered) to run before each wait.
void SoltarAntesDeEsperar(void (*soltar)());
// Runs what was registered; called by the message boxes and the spooler.
void AntesDeEsperar();

}  // namespace plataforma
