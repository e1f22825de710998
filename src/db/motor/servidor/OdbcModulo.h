// What the ODBC module (libzarvo-odbc.so, linked to the unixODBC driver manager) offers
// the server transport: the driver manager's calls it makes, taken from the module the
// first time a store kept on SQL Server is reached, so that no other job loads libodbc.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string_view>

namespace motor {

inline constexpr std::string_view kModuloOdbc = "zarvo-odbc";
inline constexpr const char* kEntradaOdbc = "zarvo_modulo_odbc";

struct FuncoesOdbc {
  decltype(&::SQLAllocHandle) SQLAllocHandle;
  decltype(&::SQLBindParameter) SQLBindParameter;
  decltype(&::SQLDescribeCol) SQLDescribeCol;
  decltype(&::SQLDisconnect) SQLDisconnect;
  decltype(&::SQLDriverConnect) SQLDriverConnect;
  decltype(&::SQLExecDirect) SQLExecDirect;
  decltype(&::SQLExecute) SQLExecute;
  decltype(&::SQLFetch) SQLFetch;
  decltype(&::SQLFreeHandle) SQLFreeHandle;
  decltype(&::SQLGetData) SQLGetData;
  decltype(&::SQLGetDiagRec) SQLGetDiagRec;
  decltype(&::SQLNumResultCols) SQLNumResultCols;
  decltype(&::SQLPrepare) SQLPrepare;
  decltype(&::SQLPrimaryKeys) SQLPrimaryKeys;
  decltype(&::SQLRowCount) SQLRowCount;
  decltype(&::SQLSetConnectAttr) SQLSetConnectAttr;
  decltype(&::SQLSetEnvAttr) SQLSetEnvAttr;
  decltype(&::SQLSetStmtAttr) SQLSetStmtAttr;
  decltype(&::SQLStatistics) SQLStatistics;
};

}  // namespace motor
