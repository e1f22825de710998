// The suite's database access layer: the open store database and the engine behind it
// (local Access tables or links to SQL Server), reads, key lookups and commands that take
// the right path for that engine, and the common error policy with its messages.
// One shared instance: plataforma::Globais::Obter<Camada_BaseDados>().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/Camada_BaseDados_Estrutura.h"
#include "db/motor/Motor.h"
#include "plataforma/Erro.h"

class Camada_BaseDados {
 public:
  // Public state, read and written by the program's other classes.
  std::unique_ptr<motor::Database> BancoDados;
  std::string BancoDados_Local;
  std::string BancoDados_Senha;
  int32_t RegistrosAfetados = 0;
  int32_t ErroNumero = 0;
  std::string ErroDescricao;
  int32_t TipoBancoDados = 0;  // 0 Access, 1 SQL Server
  std::string cConsultaExecutar;
  std::string cConsultaPadrao;
  std::vector<Camada_BaseDados_Estrutura> EstruturaTabela;
  std::vector<Camada_BaseDados_Estrutura> EstruturaCampo;
  std::vector<Camada_BaseDados_Estrutura> EstruturaIndice;
  std::vector<Camada_BaseDados_Estrutura> EditarCampoValor;
  std::string CodigoFluxoTemp;
  std::string CodigoMovTemp;
  std::string CodigoMovBancariaTemp;
  std::string CodigoChequeTemp;
  std::string CodigoCreditoTemp;
  std::string CodigoSenhaTemp;
  int16_t MinhaUN = 0;
  std::string VersaoBase;

  // Engine codes of TipoBancoDados.
  static constexpr int32_t kAccess = 0;
  static constexpr int32_t kSqlServer = 1;

  Camada_BaseDados() = default;
  ~Camada_BaseDados();
  Camada_BaseDados(const Camada_BaseDados&) = delete;
  Camada_BaseDados& operator=(const Camada_BaseDados&) = delete;

  // --- Connection, catalogue and version ---

  // Opens the file (closing the database open before) and finds the engine behind it.
  // With the switch False a failure shows its message and ends the program (status 3).
  void BASE_Definir(std::string vLocal, std::string vSenha, bool vRotinaQueChamaTemTratamentoErro);
  void BASE_Refresh();
  void Outros_Buscar_Dados_CFG();

  // Catalogue probes: never fail, never touch the error record.
  bool Existe_Tabela(const std::string& vTabela) const;
  bool Existe_Campo(const std::string& vTabela, const std::string& vCampo) const;
  bool Existe_Indice(const std::string& vTabela, const std::string& vIndice) const;
  int16_t Tamanho_Campo(const std::string& vTabela, const std::string& vCampo) const;

  // --- Error record ---

  void Erro_Limpar();
  // Copies the failure in progress into ErroNumero/ErroDescricao and drops the pending
  // edit values. The form with an argument first makes `falha` the failure in progress
  // (callers handling a failure they caught themselves).
  void Erro_Carregar();
  void Erro_Carregar(const plataforma::ErroNumerado& falha);
  // The common policy: composes the message into ErroDescricao and answers 4 (retry) or
  // 2 (cancel), 0 for an unknown engine. A lost server connection ends the program.
  int16_t Erro_Tratar(bool vMostrarErro, const std::string& vRotinaErro, const std::string& vDetalhe,
                      bool vAtualizacao, bool vLinkDuplicado);
  std::string Func_Get_Erros() const;

  // --- Queries and commands ---

  // A table name or a SELECT; none when no database is open or after a handled failure.
  std::unique_ptr<motor::Recordset> CONSULTA_Carregar(const std::string& vSQL, bool vEdit,
                                                      bool vRotinaQueChamaTemTratamentoErro);
  void CONSULTA_CriarConsultaPassagem(bool vExecutar);
  // Makes the row count exact (when asked for this engine) on a result that has
  // counted only its first row.
  void CONSULTA_Refresh(motor::Recordset& vRecordset, bool vNoAccess, bool vNoSQLServer) const;
  // Lists are "|"-separated; vFormato 1 marks a text value. True when no row matches.
  bool CONSULTA_Seek(std::unique_ptr<motor::Recordset>& vRecordset, const std::string& vTabela,
                     const std::string& vIndex, const std::string& vCampos, const std::string& vValores,
                     const std::string& vFormato, bool vRotinaQueChamaTemTratamentoErro);
  void COMANDO_Executar(const std::string& vSQL, bool vRotinaQueChamaTemTratamentoErro,
                        bool vRodarComoAccess, bool vDefinirIdioma);
  std::string Con_Idioma() const;

 private:
  // Runs an operation's body under the caller's switch: True lets a failure pass;
  // False records it and applies Erro_Tratar for `rotina`.
  void ExecutarComPolitica(bool vRotinaQueChamaTemTratamentoErro, const char* rotina,
                           const std::function<void()>& corpo);
  [[noreturn]] void EncerrarNaDefinicao(const plataforma::ErroNumerado& falha);
  void FecharBase() noexcept;
  std::string VinculoTabelaConfig() const;

  std::optional<plataforma::ErroNumerado> erroEmCurso_;
};
