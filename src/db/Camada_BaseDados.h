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
#include "plataforma/Valor.h"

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

  // --- SQL pieces for the engine in use (Access: Jet functions; SQL Server: T-SQL) ---
  // Each is a pure function of its arguments and TipoBancoDados; most begin and end with
  // a blank, and any other engine code gives "".

  std::string Con_Boolean(bool vTrue) const;
  std::string Con_Not(const std::string& vCampo) const;
  std::string Con_IsNull(const std::string& vExpressao, bool vNot) const;
  std::string Con_IIf(const std::string& vExpressao, const std::string& vParteVerdadeira,
                      const std::string& vParteFalsa, bool vNaoFinalizar) const;
  // With vComFormatacao the text is read as a date and time as the user writes it (day
  // before month, optional time) and written again in the engine's order; a text that is
  // no such date (a number of days included) is error 13, Tipos incompatíveis.
  std::string Con_DataHora(const std::string& vExpressao, bool vComHora, bool vComFormatacao,
                           bool vComApostrofe) const;
  std::string Con_IsDate(const std::string& vExpressao) const;
  // The value's text with "." as decimal point and no grouping ("1.234,56" -> "1234.56"),
  // in apostrophes on SQL Server with vDivisao. A Null value is error 94.
  std::string Con_Valor(const plataforma::Variant& vValor, bool vDivisao) const;
  std::string Con_Texto(const std::string& vExpressao) const;
  std::string Con_Inteiro(const std::string& vExpressao) const;
  std::string Con_Val(const std::string& vExpressao) const;
  std::string Con_Mid(const std::string& vExpressao, const std::string& vStart, const std::string& vLength) const;
  std::string Con_InStr(const std::string& vExpressao, const std::string& vProcurarPor, int16_t vStart) const;
  std::string Con_IsNumeric(const std::string& vExpressao, bool vNumerico) const;
  std::string Con_ASC(const std::string& vExpressao) const;
  std::string Con_DateDiff(int32_t vTipoDiferenca, const std::string& vData1, const std::string& vData2) const;
  std::string Con_DateAdd(int32_t vTipoDiferenca, const std::string& vData1, const std::string& vData2) const;
  std::string Con_Now() const;
  std::string Con_Format(const std::string& vExpressao, int32_t vTipoFormatacao) const;
  std::string Con_FormatZero(const std::string& vExpressao, int16_t vQtdZeros) const;
  std::string Con_FormatCasasDecimais(const std::string& vExpressao, int16_t vQtdCasas) const;
  std::string Con_FormatTextoEmValor(const std::string& vExpressao, bool vMonetario, int16_t vDivisor) const;
  std::string Con_Trim(const std::string& vExpressao) const;
  std::string Con_Ucase(const std::string& vExpressao) const;
  std::string Con_Str(const std::string& vExpressao) const;
  std::string Con_Money(const std::string& vExpressao) const;
  std::string Con_CaracterEspecial(const std::string& vExpressao) const;

  // --- Schema changes: queued, then run together (tables, fields, indexes) ---

  void Est_Tabela_Criar(const std::string& vTabela, const std::string& vCamposSeparadosPorVirgula, bool vIgnorarErro);
  void Est_Tabela_Deletar(const std::string& vTabela, bool vIgnorarErro);
  void Est_Tabela_AlterarNome(const std::string& vTabela, const std::string& vTabelaDestino, bool vIgnorarErro);
  void Est_Campo_Criar(const std::string& vTabela, const std::string& vCampo, bool vIgnorarErro);
  void Est_Campo_Deletar(const std::string& vTabela, const std::string& vCampo, bool vIgnorarErro);
  void Est_Campo_AlterarNome(const std::string& vTabela, const std::string& vCampoOrigem,
                             const std::string& vCampoDestino, bool vIgnorarErro);
  void Est_Campo_AlterarValorPadrao(const std::string& vTabela, const std::string& vCampo,
                                    const std::string& vValorPadrao, bool vCampoTexto, bool vIgnorarErro);
  void Est_Indice_Criar(const std::string& vTabela, const std::string& vCamposSeparadosPorVirgula,
                        const std::string& vIndice, bool vUnico, bool vPrimario, bool vIgnorarErro);
  void Est_Indice_Deletar(const std::string& vTabela, const std::string& vIndice, bool vIgnorarErro);
  void Est_Indice_AlterarNome(const std::string& vTabela, const std::string& vIndiceOrigem,
                              const std::string& vIndiceDestino, bool vIgnorarErro);
  // Runs every queued request. A failure that is not passed over stops the run and keeps
  // the lists from the one that was running on, for inspection and a later run.
  void ESTRUTURA_Executar(bool vMostrarErro);
  bool Est_Campo_Criado(int32_t vTipoOperacao, const std::string& vTabela, const std::string& vCampo) const;
  bool Est_Indice_Criado(int32_t vTipoOperacao, const std::string& vTabela, const std::string& vIndice) const;
  std::string Est_TrocarTipoCampo(const std::string& vCampo) const;
  void Est_Tabela_Vincular(const std::string& vTabela);
  void Est_Tabela_AtualizarVinculos();

  // --- Record editing and key allocation ---

  void EDITAR_Limpar();
  // vTipo: 0 text, 1 literal, 2 decimal, 3 date, 4 date and time, 5 boolean, 6 other.
  void EDITAR_CampoValor(const std::string& vCampo, const plataforma::Variant& vValor, int32_t vTipo);
  void EDITAR_Executar_INSERT(const std::string& vTabela, bool vRotinaQueChamaTemTratamentoErro,
                              bool vCopiandoRegistro);
  void EDITAR_Executar_UPDATE(const std::string& vTabela, const std::string& vWhere,
                              bool vRotinaQueChamaTemTratamentoErro, bool vRodarComoAccess);
  std::string Func_Get_SQL_Insert() const;
  std::string Func_Get_SQL_Update() const;
  bool EDITAR_CopiarRegistros(motor::Recordset& RSTabelaOrigem, const std::string& vRestricoes,
                              const std::string& vNaoNulos);
  std::string Editar_Buscar_CodigoFluxo();
  std::string Editar_Buscar_CodigoMov();
  std::string Editar_Buscar_CodigoMovBancaria();
  std::string Editar_Buscar_CodigoCheque();
  std::string Editar_Buscar_CodigoCredito();
  std::string Editar_Buscar_CodigoSenha();
  void Editar_Trocar_CodigoFluxo();
  void Editar_Trocar_CodigoMov();
  void Editar_Trocar_CodigoMovBancaria();
  void Editar_Trocar_CodigoCheque();
  void Editar_Trocar_CodigoCredito();
  void Editar_Trocar_CodigoSenha();

 private:
  // Runs an operation's body under the caller's switch: True lets a failure pass;
  // False records it and applies Erro_Tratar for `rotina`.
  void ExecutarComPolitica(bool vRotinaQueChamaTemTratamentoErro, const char* rotina,
                           const std::function<void()>& corpo);
  [[noreturn]] void EncerrarNaDefinicao(const plataforma::ErroNumerado& falha);
  void FecharBase() noexcept;
  std::string VinculoTabelaConfig() const;
  std::unique_ptr<motor::Recordset> LerTabelaConfig();

  std::optional<plataforma::ErroNumerado> erroEmCurso_;
  bool ocupadaJaAvisada_ = false;  // the settings read's busy box was answered Cancel
};
