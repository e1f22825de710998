// An MPrinter whose printer is a file of a scratch folder, so that a test can read back
// every byte of the job it printed.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "output/MPrinter.h"
#include "fixtures/PastaTemporaria.h"

namespace testes {

class MPrinterEmArquivo : public ::testing::Test {
 protected:
  std::string Impressora(const std::string& nome = "recibo.prn") const {
    return ImpressoraArquivo(pasta / nome);
  }
  void Abrir() { ASSERT_EQ(p.OpenPrinter(Impressora()), 1) << p.MotivoFalha(); }
  // Closes the job and returns what reached the file.
  std::string Fechar(const std::string& nome = "recibo.prn") {
    p.ClosePrinter();
    return LerBytes(pasta / nome);
  }

  PastaTemporaria pasta;
  MPrinter p;
};

}  // namespace testes
