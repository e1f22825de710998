// The customer block of the roll documents: the customer's name and, as the station
// asks, code and documents or address, contact and delivery lines, read from the row
// the customer lookup left in RsCliente.
#pragma once

namespace ModuloIntegrado {

// Nothing for the walk-in customer ("CONSUMIDOR FINAL" in any letter case). With code:
// the name line and one code line only. A rule of "=" comes before (regraAntes) or
// after the block. RsCliente must be on a row: without one the record set's failure
// reaches the caller.
void Func_Imprimir_Cliente_Bobina(bool comCodigo, bool regraAntes);

}  // namespace ModuloIntegrado
