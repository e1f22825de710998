/*
 * Loads the store identity from the first row of TABELA_EMPRESA into the shared DadosEmpresa
 * record. A table that cannot be opened, or that has no row, ends the program through Falta. A
 * single column that is missing or Null only leaves its field empty, so a table lacking some
 * columns still loads.
 */
#include "app/comum/DadosEmpresa.h"

#include "app/comum/CamposRecibo.h"
#include "app/comum/CodigosSaida.h"
#include "config/GlobaisModulo.h"
#include "db/motor/Database.h"
#include "plataforma/Erro.h"
#include "plataforma/Interface.h"

namespace recibo {
namespace {

// A column the row does not have, or holds no value in, reads as empty.
plataforma::Variant Coluna(motor::Recordset& rs, const char* nome) {
  try {
    return Campo(rs, nome);
  } catch (const plataforma::ErroNumerado&) {
    // Any numbered error while reading the column, such as a column the table does not have, reads
    // as Null.
    return plataforma::Variant::Null();
  }
}

[[noreturn]] void Falta(const std::string& mensagem) {
  plataforma::MsgBox(mensagem, plataforma::Icone::Critico);
  // Ends with saida::FalhaBase (3), the start-up failure status, after the box is shown.
  plataforma::EncerrarPrograma(saida::FalhaBase);
}

}  // namespace

void CarregarDadosEmpresa() {
  std::unique_ptr<motor::Recordset> rs;
  try {
    rs = ModuloIntegrado::BasePrincipal()->OpenRecordset("SELECT * FROM TABELA_EMPRESA",
                                                         motor::TipoRecordset::Snapshot);
  } catch (const plataforma::ErroNumerado& e) {
    Falta("Os dados da empresa não puderam ser lidos da tabela TABELA_EMPRESA (erro " + std::to_string(e.Numero()) +
          " - " + e.Descricao() + ")!");
  }
  if (rs->Eof()) Falta("A tabela TABELA_EMPRESA não tem os dados da empresa!");
  ModuloIntegrado::tpDadosEmpresa& d = ModuloIntegrado::DadosEmpresa();
  // The record is reset first, so no field from an earlier load survives a missing column.
  d = {};
  d.Usuario = TextoOuVazio(Coluna(*rs, "Usuario"));
  d.Nome = TextoOuVazio(Coluna(*rs, "Nome"));
  d.Endereco = TextoOuVazio(Coluna(*rs, "Endereco"));
  d.Bairro = TextoOuVazio(Coluna(*rs, "Bairro"));
  d.Cidade = TextoOuVazio(Coluna(*rs, "Cidade"));
  d.UF = TextoOuVazio(Coluna(*rs, "UF"));
  d.Telefone = TextoOuVazio(Coluna(*rs, "Telefone"));
  d.CNPJ = TextoOuVazio(Coluna(*rs, "CNPJ"));
  d.IE = TextoOuVazio(Coluna(*rs, "IE"));
  const plataforma::Variant filial = Coluna(*rs, "Filial");
  // Filial is set only from a present numeric value; otherwise it keeps whatever the reset gave
  // it. A numeric value that CLng rejects gives 0.
  if (plataforma::IsNumeric(filial) && Presente(filial)) {
    try {
      d.Filial = plataforma::CLng(filial);
    } catch (const plataforma::ErroNumerado&) {
      d.Filial = 0;
    }
  }
  d.NumeroSerie = TextoOuVazio(Coluna(*rs, "NumeroSerie"));
  rs->Close();
}

}  // namespace recibo
