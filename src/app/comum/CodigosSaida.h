// The exit statuses the commands that print share: the suite and the technician's
// scripts tell by them how a job ended.
#pragma once

namespace recibo {

namespace saida {
constexpr int Impresso = 0;        // the receipt was printed
constexpr int NaoImpresso = 1;     // missing data, printer not opened, job cancelled
constexpr int LinhaRejeitada = 2;  // command line rejected
constexpr int FalhaBase = 3;       // database or start-up failure
}  // namespace saida

}  // namespace recibo
