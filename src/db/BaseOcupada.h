// The engine's lock and write-conflict failures: another station holds what a statement
// needs, and the same statement may succeed when tried again.
#pragma once

namespace camada_bd {

bool BaseOcupada(long numero);

}  // namespace camada_bd
