// Clock and pseudo-random numbers of the platform, behind one seam so that tests can
// fix the time of day and the random sequence.
#pragma once

#include <cstdint>
#include <functional>

#include "plataforma/Valor.h"

namespace plataforma {

Data Now();      // local date and time
Data Date();     // today, no time
double Timer();  // seconds since midnight
// A monotonic clock in seconds that does not restart at midnight (for waits).
double SegundosMonotonicos();

// Rnd: next number in [0, 1); Randomize reseeds from the clock.
float Rnd();
void Randomize();
void Randomize(double semente);

// Tests fix the clock: the function returns the OLE date to use as "now"; an empty
// function restores the system clock. The monotonic clock follows a fixed clock.
void FixarRelogio(std::function<Data()> agora);
// Tests fix the random sequence.
void FixarAleatorio(std::function<float()> proximo);

}  // namespace plataforma
