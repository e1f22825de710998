// Globals of the shared module: the job parameters set by start-up, the main database
// and the store identity that the settings and the printed documents read, the
// settings file's name, the suite's program folder, the bloqueto message lines and the
// advertisement lines. They belong to the program's owner of global instances, so that
// plataforma::Globais::Reiniciar() gives every test a fresh module.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/linhasBLOQUETOS.h"

namespace motor {
class Database;
}

namespace ModuloIntegrado {

// The issuing store's identity: the first row of TABELA_EMPRESA, loaded by start-up.
struct tpDadosEmpresa {
  std::string Usuario;  // short upper-case key of the store; selects the site variants
  std::string Nome;
  std::string Endereco;
  std::string Bairro;
  std::string Cidade;
  std::string UF;
  std::string Telefone;
  std::string CNPJ;
  std::string IE;
  int32_t Filial = 0;
  std::string NumeroSerie;  // installation number, NNN-NNNNN
};
tpDadosEmpresa& DadosEmpresa();

// Job parameters, set once by start-up from the command line.
std::string& CaminhoBase();
int32_t& LinkOrcamento();
int16_t& NumeroImpressora();
bool& Reimpressao();
// The auxiliary database beside the main one, and whether the quote tables are read
// from it.
std::string& CaminhoBasePDO();
bool& BasePDOAtiva();
// The job's own connection to the main database, open for the whole run (null before
// start-up opens it).
std::unique_ptr<motor::Database>& BasePrincipal();

// The suite's program version; the print job never sets it, so there it is empty.
std::string& VersaoPrograma();

// Name of the station settings file ("ZARVO.INI" once start-up has run; empty before).
std::string& NomeArquivoINI();

// The suite's program folder: prefix of "Propag.ini" and default of the server key.
// The print job never sets it, so there it is empty.
std::string& CaminhoPrograma();

// The bloqueto message lines, in the order they were added. Created empty on first
// use; every configINI appends its six lines and, when it ends, releases the
// collection, so the next use finds a new empty one.
std::vector<linhasBLOQUETOS>& LinhasBloqueto();
void LiberarLinhasBloqueto();

// The advertisement lines: elements 0 to n-1 hold the n lines and one empty spare
// element follows (so the last index equals n). Empty until first loaded.
std::vector<std::string>& Propagandas();

}  // namespace ModuloIntegrado
