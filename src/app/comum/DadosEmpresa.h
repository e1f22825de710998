// The store identity of the run (DadosEmpresa): the first row of TABELA_EMPRESA in the
// main database.
#pragma once

namespace recibo {

// Fills ModuloIntegrado::DadosEmpresa(). A missing table or row shows its message and
// ends the program with the start-up failure status.
void CarregarDadosEmpresa();

}  // namespace recibo
