// The ODBC module (libzarvo-odbc.so): the unixODBC driver manager's calls that the server
// transport makes, linked here so that only a store kept on SQL Server loads libodbc.
#include "db/motor/servidor/OdbcModulo.h"
#include "plataforma/Modulos.h"

ZARVO_VERSAO_MODULO(motor::FuncoesOdbc);
ZARVO_ENTRADA_MODULO const motor::FuncoesOdbc zarvo_modulo_odbc{
    &SQLAllocHandle, &SQLBindParameter, &SQLDescribeCol,   &SQLDisconnect,    &SQLDriverConnect,
    &SQLExecDirect,  &SQLExecute,       &SQLFetch,         &SQLFreeHandle,    &SQLGetData,
    &SQLGetDiagRec,  &SQLNumResultCols, &SQLPrepare,       &SQLPrimaryKeys,   &SQLRowCount,
    &SQLSetConnectAttr, &SQLSetEnvAttr, &SQLSetStmtAttr,   &SQLStatistics};
