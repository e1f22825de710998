/*
 * Builds the one-line address of the printed documents. Montar joins street, number and
 * complement, reading them from a row reader when all three are blank. The first public overload
 * turns any failure into a message box and "". The record-set overload wraps the record set's
 * current row in a CampoDoRegistro and delegates to the first.
 */
#include "output/Endereco.h"

#include <utility>

#include "db/motor/recordset/Recordset.h"
#include "plataforma/Erro.h"
#include "plataforma/Interface.h"
#include "plataforma/Texto.h"

namespace ModuloIntegrado {
namespace {

std::string TextoDoCampo(const CampoDoRegistro& registro, const std::string& nome) {
  const plataforma::Variant v = registro(nome);
  // Null reads as "", so a Null field counts as blank.
  return v.IsNull() ? std::string() : plataforma::CStr(v);
}

std::string Montar(std::string logradouro, std::string numero, std::string complemento,
                   const CampoDoRegistro& registro) {
  using namespace plataforma;
  // The row is read only when all three passed fields are blank and a reader exists; any one
  // filled field keeps the passed values.
  if (EmBranco(logradouro + numero + complemento) && registro) {
    logradouro = TextoDoCampo(registro, "Endereco_Logradouro");
    numero = TextoDoCampo(registro, "Endereco_Numero");
    complemento = TextoDoCampo(registro, "Endereco_Complemento");
  }
  logradouro = Trim(logradouro);
  // The comma goes in only when there is a number and neither side already has one: "RUA A" and
  // "10" give "RUA A, 10". The number itself is not trimmed.
  if (!EmBranco(numero) && Right(logradouro, 1) != "," && Left(numero, 1) != ",")
    logradouro += ",";
  std::string endereco = logradouro + " " + numero;
  if (!EmBranco(complemento)) {
    std::string antes;
    if (Right(numero, 1) != "/" && Left(complemento, 1) != "/")
      antes = InStr(2, numero, "/") > 0 ? "/ " : "/";
    endereco += antes + Trim(complemento);
  }
  return endereco;
}

}  // namespace

std::string Func_Get_Endereco_Formatado(std::string logradouro, std::string numero,
                                        std::string complemento,
                                        const CampoDoRegistro& registro) {
  try {
    return Montar(std::move(logradouro), std::move(numero), std::move(complemento), registro);
  } catch (const plataforma::ProgramaEncerrado&) {
    throw;
  } catch (...) {
    const plataforma::ErroNumerado e = plataforma::ErroAtual();
    plataforma::MsgBox("Ocorreu o erro " + std::to_string(e.Numero()) + " - " + e.Descricao() +
                           "!\nFunc_Get_Endereco_Formatado",
                       plataforma::Icone::Critico);
    return "";
  }
}

std::string Func_Get_Endereco_Formatado(std::string logradouro, std::string numero,
                                        std::string complemento, motor::Recordset* registros) {
  CampoDoRegistro registro;
  // Without a record set the reader stays empty, so Montar skips the row fallback. The lambda is
  // used only during this call.
  if (registros)
    registro = [registros](const std::string& nome) { return registros->Fields(nome).Value(); };
  return Func_Get_Endereco_Formatado(std::move(logradouro), std::move(numero),
                                     std::move(complemento), registro);
}

}  // namespace ModuloIntegrado
