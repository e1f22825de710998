// Every way a connect string can spell its password, as an ODBC driver or the Jet engine
// reads it, must come out hidden, and the text around it unchanged.
#include "db/OcultarSenha.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

struct CasoSenha {
  const char* texto;
  const char* esperado;
  const char* segredo;  // the password as the driver reads it
};

// No piece of the password (three characters in a row, or all of a shorter one) shows.
void EsperarSemPedaco(const std::string& saida, std::string_view segredo) {
  const size_t janela = std::min<size_t>(3, segredo.size());
  for (size_t i = 0; i + janela <= segredo.size(); ++i)
    EXPECT_EQ(saida.find(segredo.substr(i, janela)), std::string::npos)
        << "\"" << segredo.substr(i, janela) << "\" shows in " << saida;
}

TEST(OcultarSenhas, TodaGrafiaQueODriverAceita) {
  const CasoSenha casos[] = {
      // Blanks around the key and the "=".
      {"DSN=LOJA;PWD = segr3do;UID=sa", "DSN=LOJA;PWD = ***;UID=sa", "segr3do"},
      {"DSN=LOJA; Pwd =segr3do", "DSN=LOJA; Pwd =***", "segr3do"},
      {"UID=sa;PassWord\t=\tsegr3do;DATABASE=Z", "UID=sa;PassWord\t=\t***;DATABASE=Z", "segr3do"},
      {"pWd=segr3do", "pWd=***", "segr3do"},
      // Braced values: "}}" is a brace of the password, a single "}" closes it.
      {"pwd={se;gr}}edo}", "pwd=***", "se;gr}edo"},
      {"Driver={SQL Server};Server=S;PWD={se;gr}}edo};Database=LOJA",
       "Driver={SQL Server};Server=S;PWD=***;Database=LOJA", "se;gr}edo"},
      {"PASSWORD={qx}}}", "PASSWORD=***", "qx}"},
      {"pwd = {segr;3do} ;UID=sa", "pwd = *** ;UID=sa", "segr;3do"},
      {"PWD={segr;3do", "PWD=***", "segr;3do"},  // never closed: runs to the end
      // A plain ODBC value runs to ";", whatever brackets it holds.
      {"ODBC;UID=sa;PWD=ab]segr3do;DATABASE=Z", "ODBC;UID=sa;PWD=***;DATABASE=Z", "ab]segr3do"},
      {"[Microsoft][ODBC SQL Server Driver]Falha 'UID=sa;PWD=a]b[segr3do'",
       "[Microsoft][ODBC SQL Server Driver]Falha 'UID=sa;PWD=***", "a]b[segr3do'"},
      // The Jet form inside brackets ends at the closing bracket.
      {"[MS Access;DATABASE=C:\\A B;pwd = segr3do].T", "[MS Access;DATABASE=C:\\A B;pwd = ***].T", "segr3do"},
      {";pwd=segr3do", ";pwd=***", "segr3do"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const std::string saida = camada_bd::OcultarSenhas(c.texto);
    EXPECT_EQ(saida, c.esperado);
    EsperarSemPedaco(saida, c.segredo);
  }
}

TEST(OcultarSenhas, TextoSemClausulaDeSenhaFicaComoEsta) {
  for (const char* texto : {"UID=pwd;DATABASE=password", "pwd is required", "password : none",
                            "DSN=LOJA;UID = sa", "[MS Access;DATABASE=C:\\pwd].T"}) {
    EXPECT_EQ(camada_bd::OcultarSenhas(texto), texto);
  }
}

}  // namespace
