// What the clerk is told about the receipt printer, by every command that prints: the
// station has none set, it could not be opened, or the job waits in a stopped queue.
// A desktop shows a box; the console keeps its line on standard error.
#pragma once

#include <string>

namespace recibo {

// Each message starts with one plain sentence that tells the clerk what to do; the
// technician's detail follows on the next lines.

// The station has no printer under `chave` ("Impressora1") of [Imprime Bobina]: which
// settings file and folder were read, and the command that sets one.
std::string TextoSemImpressora(const std::string& chave);

// The printer `impressora` could not be opened, the spooler saying `motivo`.
std::string TextoImpressoraNaoAberta(const std::string& impressora, const std::string& motivo);

// The printer could not be opened (or none is set): the line "programa: texto" on
// standard error, and under a desktop a box with the same text as well, since nobody
// there reads standard error.
void AvisarImpressoraNaoAberta(const std::string& programa, const std::string& texto);

// A preview printer ("visualizar:FILE") drew the job: where the file went, on the error
// output, and in a box under a desktop.
void AvisarVisualizacaoPronta(const std::string& programa, const std::string& impressora);

// The clerk closed the receipt shown on the screen without printing it: one line on the
// error output (and the run's record), no box, since the clerk chose it.
void AvisarFechadoSemImprimir(const std::string& programa);

// The job was handed over but is not printing now (`aviso`: why): the clerk learns that
// it waits in the queue and comes out when the printer prints again.
void AvisarEntregaParada(const std::string& impressora, const std::string& aviso);

}  // namespace recibo
