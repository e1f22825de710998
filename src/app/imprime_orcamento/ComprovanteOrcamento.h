// The quote print procedure: reads the quote named by the job parameters from the
// store database, opens the station's receipt printer and prints the receipt.
#pragma once

#include <string>

namespace recibo {

enum class ResultadoImpressao {
  Impresso,     // the receipt was handed to the printer
  NaoImpresso,  // missing data, printer not opened, job cancelled or not delivered
};

ResultadoImpressao pImpressaoComprovanteOrcamento();

// The prefix that names the auxiliary database before a quote table in a query; ""
// when the quote tables are read from the main database.
std::string PrefixoBasePDO();

}  // namespace recibo
