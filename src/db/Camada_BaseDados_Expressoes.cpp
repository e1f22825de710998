// The SQL pieces that let one statement serve both engines: Jet functions on Access
// (IIF, FORMAT, CVDATE...) and Transact-SQL on SQL Server (CASE, CONVERT, DATEPART...).
// Each piece is plain text for the caller to concatenate; the blanks around it are part
// of what callers rely on.
#include <iterator>
#include <string>

#include "db/Camada_BaseDados.h"
#include "plataforma/Erro.h"
#include "plataforma/Formato.h"
#include "plataforma/Texto.h"
#include "plataforma/Valor.h"

namespace {

// The piece for the engine code: Access, SQL Server, or "" for any other code.
std::string PorMotor(int32_t tipo, std::string access, std::string sqlServer) {
  // Every Con_ method passes its engine code here, so an engine other than these two gets an empty
  // piece and no error.
  if (tipo == Camada_BaseDados::kAccess) return access;
  if (tipo == Camada_BaseDados::kSqlServer) return sqlServer;
  return {};
}

// For example, Zeros(3) is "000". The FORMAT masks, the divisor and the SQL Server zero prefix
// below are built from it.
std::string Zeros(int16_t n) { return plataforma::Repetir(n, "0"); }

// Date units of DATEDIFF and DATEADD: 0 day, 1 month, 2 year.
const char* UnidadeAccess(int32_t unidade) {
  // A unit code outside 0 to 2 gives nullptr, and FuncaoDeData then returns an empty piece for
  // either engine.
  switch (unidade) {
    case 0: return "'D'";
    case 1: return "'M'";
    case 2: return "'YYYY'";
    default: return nullptr;
  }
}

const char* UnidadeSqlServer(int32_t unidade) {
  switch (unidade) {
    case 0: return "DAY";
    case 1: return "MONTH";
    case 2: return "YEAR";
    default: return nullptr;
  }
}

// Shared by Con_DateDiff and Con_DateAdd. Access takes the unit as a quoted interval such as 'M',
// while SQL Server takes a bare keyword such as MONTH. Both forms get the same two arguments and
// closing parenthesis.
std::string FuncaoDeData(int32_t tipo, const char* funcao, int32_t unidade, const std::string& vData1,
                         const std::string& vData2) {
  const char* access = UnidadeAccess(unidade);
  // Checking the Access table first also covers SQL Server, because both tables accept the same
  // codes 0 to 2.
  if (!access) return {};
  const std::string args = vData1 + "," + vData2 + ") ";
  return PorMotor(tipo, std::string(" ") + funcao + "(" + access + "," + args,
                  std::string(" ") + funcao + "(" + UnidadeSqlServer(unidade) + "," + args);
}

// FORMAT patterns of Con_Format's codes on Access; nullptr for the codes that are built
// otherwise (11, 13) or unknown.
const char* PadraoAccess(int32_t codigo) {
  // The index is the format code of Con_Format, 0 to 23. The two gaps, 11 and 13, have no single
  // FORMAT mask and are built in FormatAccess.
  static const char* const kPadroes[] = {
      "DD",         "W",          "WW",       "MM/DD",       "MMDD",
      "MM",         "MM/YYYY",    "MMMM/YYYY", "YYYY",       "YYYY/MM",
      "YYYYMM",     nullptr,      "YYYY/Q",   nullptr,       "Q",
      "Q/YYYY",     "DD/MM/YYYY", "YYYY/MM/DD", "DD/MM/YYYY HH:MM:SS", "YYYY/MM/DD HH:MM:SS",
      "HH",         "HH:MM:SS",   "STANDARD", "CURRENCY",
  };
  // Guards the array index, so a negative or too large code gives nullptr rather than a read
  // outside the table.
  if (codigo < 0 || codigo >= static_cast<int32_t>(std::size(kPadroes))) return nullptr;
  return kPadroes[codigo];
}

std::string FormatAccess(const std::string& e, int32_t codigo) {
  // Code 11 is the year and the two-month period: CHOOSE maps months 1 to 12 to 1,1,2,2,...,6,6,
  // so month 5 gives "YYYY/3". Code 13 below is the half year, with quarters 1 and 2 giving 1 and
  // the rest 2.
  if (codigo == 11)
    return " FORMAT(" + e + ",'YYYY/') & CHOOSE(FORMAT(" + e + ",'M'),1,1,2,2,3,3,4,4,5,5,6,6) ";
  if (codigo == 13) return " FORMAT(" + e + ",'YYYY/') & IIF(FORMAT(" + e + ",'Q') <= 2, 1, 2) ";
  const char* padrao = PadraoAccess(codigo);
  return padrao ? " FORMAT(" + e + ",'" + padrao + "') " : std::string();
}

std::string FormatSqlServer(const std::string& e, int32_t codigo) {
  // Each DATEPART result is converted to VARCHAR, so the pieces joined with '/' are joined as text
  // rather than added as numbers.
  auto parte = [&](const char* unidade) {
    return "CONVERT(VARCHAR,DATEPART(" + std::string(unidade) + "," + e + "))";
  };
  auto convert = [&](const char* estilo) { return "CONVERT(VARCHAR," + e + ", " + estilo + ")"; };
  switch (codigo) {
    case 0: return " " + parte("DAY") + " ";
    case 1: return " " + parte("WEEKDAY") + " ";
    case 2: return " " + parte("WEEK") + " ";
    // Codes 3, 4 and 6 cut the end off a full CONVERT. For code 3, style 111 gives YYYY/MM/DD and
    // RIGHT 5 keeps MM/DD. For code 4, style 112 gives YYYYMM plus DD and RIGHT 4 keeps MMDD.
    case 3: return " RIGHT(" + convert("111") + ",5) ";
    case 4: return " RIGHT(" + convert("112") + ",4) ";
    case 5: return " " + parte("MONTH") + " ";
    case 6: return " RIGHT(" + convert("103") + ",7) ";
    case 7: return " CONVERT(VARCHAR,DATENAME(MONTH," + e + ") + '/' + DATENAME(YEAR," + e + ")) ";
    case 8: return " " + parte("YEAR") + " ";
    case 9: return " CONVERT(VARCHAR(7)," + e + ", 111) ";
    case 10: return " CONVERT(VARCHAR(6)," + e + ", 112) ";
    case 11:
      // This is the same two-month mapping as code 11 on Access, written as a CASE over the month
      // number.
      return " " + parte("YEAR") + " + '/' + CONVERT(VARCHAR,(CASE " + parte("MONTH") +
             " WHEN 1 THEN 1 WHEN 2 THEN 1 WHEN 3 THEN 2 WHEN 4 THEN 2 WHEN 5 THEN 3 WHEN 6 THEN 3"
             " WHEN 7 THEN 4 WHEN 8 THEN 4 WHEN 9 THEN 5 WHEN 10 THEN 5 WHEN 11 THEN 6 WHEN 12 THEN 6 END)) ";
    case 12: return " " + parte("YEAR") + " + '/' + " + parte("QUARTER") + " ";
    case 13:
      return " " + parte("YEAR") + " + '/' + CONVERT(VARCHAR,(CASE WHEN " + parte("QUARTER") +
             " <= 2 THEN '1' ELSE '2' END)) ";
    case 14: return " " + parte("QUARTER") + " ";
    case 15: return " " + parte("QUARTER") + " + '/' + " + parte("YEAR") + " ";
    case 16: return " " + convert("103") + " ";
    case 17: return " " + convert("111") + " ";
    case 18: return " " + convert("103") + " + ' ' + " + convert("08") + " ";
    case 19: return " " + convert("111") + " + ' ' + " + convert("08") + " ";
    case 20: return " " + parte("HOUR") + " ";
    case 21: return " " + convert("08") + " ";
    case 22: return " CONVERT(VARCHAR," + e + ") ";
    case 23: return " 'R$' + CONVERT(VARCHAR," + e + ") ";
    default: return {};
  }
}

}  // namespace

// Access takes TRUE and FALSE while SQL Server takes 1 and 0, so a comparison such as "Campo = "
// plus this piece works on either engine.
std::string Camada_BaseDados::Con_Boolean(bool vTrue) const {
  return PorMotor(TipoBancoDados, vTrue ? " TRUE " : " FALSE ", vTrue ? " 1 " : " 0 ");
}

std::string Camada_BaseDados::Con_Not(const std::string& vCampo) const {
  return PorMotor(TipoBancoDados, " NOT " + vCampo + " ", " ~ " + vCampo + " ");
}

std::string Camada_BaseDados::Con_IsNull(const std::string& vExpressao, bool vNot) const {
  // With vNot set, Access negates the ISNULL function and SQL Server uses IS NOT NULL; the doubled
  // blanks are part of the returned text.
  if (vNot) return PorMotor(TipoBancoDados, " NOT  ISNULL(" + vExpressao + ") ", " " + vExpressao + " IS  NOT  NULL ");
  return PorMotor(TipoBancoDados, " ISNULL(" + vExpressao + ") ", " " + vExpressao + " IS  NULL ");
}

std::string Camada_BaseDados::Con_IIf(const std::string& vExpressao, const std::string& vParteVerdadeira,
                                      const std::string& vParteFalsa, bool vNaoFinalizar) const {
  // With vNaoFinalizar set, the piece is left open so the caller can append more to the false
  // part. The caller must then close it with ")" on Access or " END)" on SQL Server.
  return PorMotor(TipoBancoDados,
                  " IIF(" + vExpressao + "," + vParteVerdadeira + "," + vParteFalsa + (vNaoFinalizar ? "" : ") "),
                  " (CASE WHEN " + vExpressao + " THEN " + vParteVerdadeira + " ELSE " + vParteFalsa +
                      (vNaoFinalizar ? "" : " END) "));
}

std::string Camada_BaseDados::Con_DataHora(const std::string& vExpressao, bool vComHora, bool vComFormatacao,
                                           bool vComApostrofe) const {
  // The engine is checked before any parsing, so an unknown engine returns an empty piece and
  // never throws.
  if (TipoBancoDados != kAccess && TipoBancoDados != kSqlServer) return {};
  std::string d = vExpressao;
  if (vComFormatacao) {
    plataforma::Data data;
    // Formatting needs a date in the regional format; text that does not parse throws
    // TiposIncompativeis. Access is then given DD/MM/YYYY and SQL Server YYYY/MM/DD, plus "
    // HH:MM:SS" when vComHora is set.
    if (!plataforma::LerDataRegional(vExpressao, data)) plataforma::Lancar(plataforma::erro::TiposIncompativeis);
    std::string padrao = TipoBancoDados == kAccess ? "DD/MM/YYYY" : "YYYY/MM/DD";
    if (vComHora) padrao += " HH:MM:SS";
    d = plataforma::Format(plataforma::Variant(data), padrao);
  }
  const std::string a = vComApostrofe ? "'" : "";
  // On Access the date is turned into a number with CDBL(CVDATE(...)); on SQL Server it is the
  // bare date text, in apostrophes only when vComApostrofe is set.
  return PorMotor(TipoBancoDados, " CDBL(CVDATE(" + a + d + a + ")) ", " " + a + d + a + " ");
}

std::string Camada_BaseDados::Con_IsDate(const std::string& vExpressao) const {
  return " ISDATE(" + vExpressao + ") ";
}

std::string Camada_BaseDados::Con_Valor(const plataforma::Variant& vValor, bool vDivisao) const {
  // Turns the value's text into an SQL number with a decimal point. "1.234,56" has both marks, so
  // its dots are dropped and its comma replaced, giving "1234.56". "3,5" becomes "3.5", and "1.5"
  // stays as it is.
  std::string v = plataforma::CStr(vValor);
  if (v.find(',') != std::string::npos && v.find('.') != std::string::npos) v = plataforma::Replace(v, ".", "");
  v = plataforma::Replace(v, ",", ".");
  // Only on SQL Server with vDivisao set is the number returned in apostrophes; Access never gets
  // them.
  if (TipoBancoDados == kSqlServer && vDivisao) return "'" + v + "'";
  return v;
}

std::string Camada_BaseDados::Con_Texto(const std::string& vExpressao) const {
  // Doubling each apostrophe keeps the text inside one literal, so "d'Ávila" becomes 'd''Ávila'.
  return " '" + plataforma::Replace(vExpressao, "'", "''") + "' ";
}

std::string Camada_BaseDados::Con_Inteiro(const std::string& vExpressao) const {
  return PorMotor(TipoBancoDados, " Int(" + vExpressao + ") ", " CONVERT(INT,(" + vExpressao + "), 1) ");
}

std::string Camada_BaseDados::Con_Val(const std::string& vExpressao) const {
  return PorMotor(TipoBancoDados, " VAL(" + vExpressao + ") ",
                  " CONVERT(INT, LEFT(" + vExpressao + ",PATINDEX('%[^0-9]%'," + vExpressao + "+' ')-1)) ");
}

std::string Camada_BaseDados::Con_Mid(const std::string& vExpressao, const std::string& vStart,
                                      const std::string& vLength) const {
  const std::string args = vExpressao + "," + vStart + "," + vLength + ") ";
  return PorMotor(TipoBancoDados, " MID(" + args, " SUBSTRING(" + args);
}

std::string Camada_BaseDados::Con_InStr(const std::string& vExpressao, const std::string& vProcurarPor,
                                        int16_t vStart) const {
  // Apostrophes are removed, not doubled, from the search text, because it is placed directly
  // between quotes. Access puts the optional start first, as INSTR(start, text, 'p'), and SQL
  // Server puts it last, as CHARINDEX('p', text, start).
  const std::string p = plataforma::Replace(vProcurarPor, "'", "");
  const std::string n = std::to_string(vStart);
  return PorMotor(TipoBancoDados, " INSTR(" + (vStart > 0 ? n + "," : "") + vExpressao + ",'" + p + "') ",
                  " CHARINDEX('" + p + "'," + vExpressao + (vStart > 0 ? "," + n : "") + ") ");
}

std::string Camada_BaseDados::Con_IsNumeric(const std::string& vExpressao, bool vNumerico) const {
  const std::string inicio = " ISNUMERIC(" + vExpressao + ") = ";
  return PorMotor(TipoBancoDados, inicio + (vNumerico ? "TRUE" : "FALSE"), inicio + (vNumerico ? "1" : "0"));
}

std::string Camada_BaseDados::Con_ASC(const std::string& vExpressao) const {
  return PorMotor(TipoBancoDados, " ASC(" + vExpressao + ") ", " ASCII(" + vExpressao + ") ");
}

std::string Camada_BaseDados::Con_DateDiff(int32_t vTipoDiferenca, const std::string& vData1,
                                           const std::string& vData2) const {
  return FuncaoDeData(TipoBancoDados, "DATEDIFF", vTipoDiferenca, vData1, vData2);
}

std::string Camada_BaseDados::Con_DateAdd(int32_t vTipoDiferenca, const std::string& vData1,
                                          const std::string& vData2) const {
  return FuncaoDeData(TipoBancoDados, "DATEADD", vTipoDiferenca, vData1, vData2);
}

std::string Camada_BaseDados::Con_Now() const { return PorMotor(TipoBancoDados, " NOW() ", " GETDATE() "); }

std::string Camada_BaseDados::Con_Format(const std::string& vExpressao, int32_t vTipoFormatacao) const {
  if (TipoBancoDados == kAccess) return FormatAccess(vExpressao, vTipoFormatacao);
  if (TipoBancoDados == kSqlServer) return FormatSqlServer(vExpressao, vTipoFormatacao);
  return {};
}

std::string Camada_BaseDados::Con_FormatZero(const std::string& vExpressao, int16_t vQtdZeros) const {
  if (TipoBancoDados != kAccess && TipoBancoDados != kSqlServer) return {};
  const std::string z = Zeros(vQtdZeros);
  // The SQL Server form puts a 1 and the zeros in front of the value, then skips the 1 and keeps
  // vQtdZeros characters. For 3 zeros this is SUBSTRING(CONVERT(VARCHAR,'1000' + x),2,3).
  return PorMotor(TipoBancoDados, " FORMAT(" + vExpressao + ",'" + z + "') ",
                  " SUBSTRING(CONVERT(VARCHAR,'1" + z + "' + " + vExpressao + "),2," + std::to_string(vQtdZeros) +
                      ") ");
}

std::string Camada_BaseDados::Con_FormatCasasDecimais(const std::string& vExpressao, int16_t vQtdCasas) const {
  if (TipoBancoDados != kAccess && TipoBancoDados != kSqlServer) return {};
  return PorMotor(TipoBancoDados, " FORMAT(" + vExpressao + ",'0." + Zeros(vQtdCasas) + "') ",
                  " CAST (" + vExpressao + " AS NUMERIC(12," + std::to_string(vQtdCasas) + ") ) ");
}

std::string Camada_BaseDados::Con_FormatTextoEmValor(const std::string& vExpressao, bool vMonetario,
                                                     int16_t vDivisor) const {
  if (TipoBancoDados != kAccess && TipoBancoDados != kSqlServer) return {};
  // A divisor of n becomes "/1" followed by n zeros, so 2 divides by 100; zero or a negative
  // divisor adds nothing.
  const std::string v = vDivisor > 0 ? "/1" + Zeros(vDivisor) : "";
  // Access uses FORMAT with CURRENCY or STANDARD. SQL Server drops the dots, casts to MONEY,
  // divides, rounds to NUMERIC(10, 2), turns the decimal point into a comma and, when vMonetario
  // is set, puts 'R$' in front.
  return PorMotor(TipoBancoDados,
                  " FORMAT(" + vExpressao + v + (vMonetario ? ",'CURRENCY') " : ",'STANDARD') "),
                  (vMonetario ? " 'R$' + " : "") + std::string(" REPLACE(CAST( CAST(REPLACE(") + vExpressao +
                      ", '.', '') AS MONEY)" + v + " AS NUMERIC(10, 2)), '.', ',') ");
}

std::string Camada_BaseDados::Con_Trim(const std::string& vExpressao) const {
  return PorMotor(TipoBancoDados, " Trim(" + vExpressao + ") ", " LTrim(RTrim(" + vExpressao + ")) ");
}

std::string Camada_BaseDados::Con_Ucase(const std::string& vExpressao) const {
  return PorMotor(TipoBancoDados, " UCASE(" + vExpressao + ") ", " UPPER(" + vExpressao + ") ");
}

std::string Camada_BaseDados::Con_Str(const std::string& vExpressao) const {
  // Access gets the expression unchanged, only padded with blanks.
  return PorMotor(TipoBancoDados, " " + vExpressao + " ", " Str(" + vExpressao + ") ");
}

std::string Camada_BaseDados::Con_Money(const std::string& vExpressao) const {
  return PorMotor(TipoBancoDados, vExpressao, " CONVERT(MONEY," + vExpressao + ") ");
}

std::string Camada_BaseDados::Con_CaracterEspecial(const std::string& vExpressao) const {
  // On SQL Server the Jet wildcards of LIKE become the server's: "*" turns into "%" and "?" into
  // "_". Access keeps the pattern as given.
  return PorMotor(TipoBancoDados, vExpressao,
                  plataforma::Replace(plataforma::Replace(vExpressao, "*", "%"), "?", "_"));
}
