// Clock and pseudo-random numbers of the platform, behind one seam so that tests can
// fix the time of day and the random sequence.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "plataforma/Valor.h"

namespace plataforma {

// Local date and time; a moment fixed by a test, else by ZARVO_AGORA, comes first.
Data Now();
Data Date();     // today, no time
double Timer();  // seconds since midnight
// A monotonic clock in seconds that does not restart at midnight (for waits).
double SegundosMonotonicos();

// Rnd: next number in [0, 1) of the platform's 24-bit generator (same start, same
// sequence, on every run); Randomize reseeds it from Timer() or from the number given.
float Rnd();
void Randomize();
void Randomize(double semente);

// ZARVO_AGORA ("DD/MM/YYYY HH:NN:SS" or "DD/MM/YYYY") fixes the date and time that
// Now, Date and Timer give, so that a print can be repeated byte for byte; the clock
// then stands still (the monotonic clock keeps running, so waits still end). None when
// the variable is unset or empty; `valido` tells whether a value that is set reads as a
// date (one that does not is ignored).
std::optional<Data> AgoraDoAmbiente(bool* valido = nullptr);

// Tests fix the clock: the function returns the OLE date to use as "now"; an empty
// function restores the system clock. The monotonic clock follows a fixed clock (it
// jumps when a test fixes or releases the clock).
void FixarRelogio(std::function<Data()> agora);
// Tests fix the random sequence; an empty function restores the generator, back at
// its starting state, so that a test may count on the platform's first numbers.
void FixarAleatorio(std::function<float()> proximo);

}  // namespace plataforma
