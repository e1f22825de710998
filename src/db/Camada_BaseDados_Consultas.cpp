// Reads, key lookups and commands of the database layer, each on the path that suits
// the engine: Jet for local tables; on SQL Server the stored pass-through queries (with
// the language prefix), or Jet over the links when the caller asks for it.
#include "db/Camada_BaseDados.h"
#include "db/Camada_BaseDados_Seek.h"
#include "plataforma/Texto.h"

namespace {

constexpr const char* kQuebra = "\r\n";
constexpr long kTempoOdbc = 270;
constexpr const char* kSqlProvisorio = "SELECT VERSAO FROM TABELA_CONFIG";

}  // namespace

std::string Camada_BaseDados::Con_Idioma() const {
  return TipoBancoDados == kSqlServer ? " SET LANGUAGE 'English' " : "";
}

std::unique_ptr<motor::Recordset> Camada_BaseDados::CONSULTA_Carregar(
    const std::string& vSQL, bool vEdit, bool vRotinaQueChamaTemTratamentoErro) {
  if (!BancoDados) return nullptr;
  Erro_Limpar();
  std::unique_ptr<motor::Recordset> rs;
  ExecutarComPolitica(vRotinaQueChamaTemTratamentoErro, "Camada_BaseDados.CONSULTA_Carregar", [&] {
    if (TipoBancoDados == kAccess) {
      rs = vEdit ? BancoDados->OpenRecordset(vSQL)
                 : BancoDados->OpenRecordset(vSQL, motor::TipoRecordset::Snapshot);
    } else if (TipoBancoDados == kSqlServer) {
      // A bare table name is accepted on both engines.
      std::string texto = plataforma::UCase(plataforma::Left(vSQL, 7)) == "TABELA_" ? "SELECT * FROM " + vSQL : vSQL;
      if (vEdit) {
        rs = BancoDados->OpenRecordset(texto, motor::TipoRecordset::Dynaset, motor::opcao::VerAlteracoes);
        return;
      }
      CONSULTA_CriarConsultaPassagem(false);
      motor::QueryDef consulta = BancoDados->QueryDefs(cConsultaPadrao);
      consulta.ODBCTimeout(kTempoOdbc);
      consulta.SQL(Con_Idioma() + kQuebra + texto);
      rs = consulta.OpenRecordset(motor::TipoRecordset::Snapshot);
    }
  });
  return rs;
}

void Camada_BaseDados::CONSULTA_CriarConsultaPassagem(bool vExecutar) {
  if (plataforma::Trim(cConsultaExecutar).empty()) cConsultaExecutar = "ConsultaExecutar";
  if (plataforma::Trim(cConsultaPadrao).empty()) cConsultaPadrao = "ConsultaPadrao";
  const std::string& nome = vExecutar ? cConsultaExecutar : cConsultaPadrao;
  ExecutarComPolitica(false, "Camada_BaseDados.CONSULTA_CriarConsultaPassagem", [&] {
    // The link is read first, so that a failure here leaves no query without its
    // connection behind, to be reused as it is by every later run.
    const std::string vinculo = VinculoTabelaConfig();
    motor::QueryDef consulta;
    try {
      consulta = BancoDados->CreateQueryDef(nome, kSqlProvisorio);
    } catch (const plataforma::ErroNumerado& falha) {
      if (falha.Numero() == motor::jet::ObjetoJaExiste) return;  // made by an earlier use: reused
      throw;
    }
    consulta.Connect(vinculo);
    if (vExecutar) consulta.ReturnsRecords(false);
  });
}

void Camada_BaseDados::CONSULTA_Refresh(motor::Recordset& vRecordset, bool vNoAccess,
                                        bool vNoSQLServer) const {
  const bool pedido = (TipoBancoDados == kAccess && vNoAccess) || (TipoBancoDados == kSqlServer && vNoSQLServer);
  if (!pedido || vRecordset.Eof() || vRecordset.Bof() || vRecordset.RecordCount() != 1) return;
  vRecordset.MoveLast();
  vRecordset.MoveFirst();
}

bool Camada_BaseDados::CONSULTA_Seek(std::unique_ptr<motor::Recordset>& vRecordset,
                                     const std::string& vTabela, const std::string& vIndex,
                                     const std::string& vCampos, const std::string& vValores,
                                     const std::string& vFormato, bool vRotinaQueChamaTemTratamentoErro) {
  if (!BancoDados) return false;
  Erro_Limpar();
  bool semResultado = false;
  ExecutarComPolitica(vRotinaQueChamaTemTratamentoErro, "Camada_BaseDados.CONSULTA_Seek", [&] {
    if (TipoBancoDados == kAccess) {
      const std::vector<plataforma::Variant> chave = camada_bd::ChaveSeekAccess(vValores);
      if (!vRecordset) plataforma::Lancar(plataforma::erro::ObjetoNaoDefinido);
      vRecordset->Index(vIndex);
      vRecordset->Seek("=", chave);
      semResultado = vRecordset->NoMatch();
    } else if (TipoBancoDados == kSqlServer) {
      const std::string selecao = camada_bd::SelecaoSeekSqlServer(vTabela, vCampos, vValores, vFormato);
      vRecordset = CONSULTA_Carregar(selecao, true, true);
      semResultado = vRecordset->Eof();
    }
  });
  return semResultado;
}

void Camada_BaseDados::COMANDO_Executar(const std::string& vSQL, bool vRotinaQueChamaTemTratamentoErro,
                                        bool vRodarComoAccess, bool vDefinirIdioma) {
  if (!BancoDados) return;
  Erro_Limpar();
  RegistrosAfetados = 0;
  ExecutarComPolitica(vRotinaQueChamaTemTratamentoErro, "Camada_BaseDados.COMANDO_Executar", [&] {
    if (TipoBancoDados == kAccess || (TipoBancoDados == kSqlServer && vRodarComoAccess)) {
      BancoDados->Execute(vSQL);
      RegistrosAfetados = static_cast<int32_t>(BancoDados->RecordsAffected());
    } else if (TipoBancoDados == kSqlServer) {
      CONSULTA_CriarConsultaPassagem(true);
      motor::QueryDef comando = BancoDados->QueryDefs(cConsultaExecutar);
      comando.SQL(vDefinirIdioma ? Con_Idioma() + kQuebra + vSQL : vSQL);
      comando.ODBCTimeout(kTempoOdbc);
      comando.Execute();
      // The count of the statement just sent: the database's own count belongs to its
      // last Jet statement.
      RegistrosAfetados = static_cast<int32_t>(comando.RecordsAffected());
    }
  });
}
