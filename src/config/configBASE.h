// The store-wide settings: the in-memory image of the single row of TABELA_CONFIG and of
// the feature switches of Tabela_Habilita (employee 0). Creating an object loads them,
// adding the settings row and any missing switch with its default on the way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plataforma/Valor.h"

namespace motor {
// Only a reference and an owning pointer use it below, so declaring it is enough here.
class Recordset;
}

namespace ModuloIntegrado {

// Copying is deleted because an object owns the open recordset rsConfig_ while it loads. The
// properties are plain public fields: changing one alters only memory until one of the writers
// below stores it.
class configBASE {
 public:
  // Loads everything; a step that fails leaves its property at the initial value (empty,
  // 0, False) and the load goes on. Only a failing switch shows a message.
  configBASE();
  // Closes rsConfig_ only if it is still held, and ignores a failure of the close; a completed
  // constructor has already closed and released it.
  ~configBASE();
  configBASE(const configBASE&) = delete;
  configBASE& operator=(const configBASE&) = delete;

  // --- TABELA_CONFIG ---

  std::string SerieNFE;
  std::string UFLocal;
  std::string ImpostoGeral;
  std::string NCM;
  std::string CalculoPadraoIPISaida;
  std::string CalculoPadraoPISSaida;
  std::string CalculoPadraoPISEntrada;
  std::string CalculoPadraoCOFINSSaida;
  std::string CalculoPadraoCOFINSEntrada;
  std::string LeiRetencao;
  std::string DescricaoAplicacao;
  // A settings row added by this class gets the first four characters of VersaoPrograma(). The
  // print job leaves that empty, so there the row's Versao is written empty.
  std::string Versao;
  std::string MensagemNota1;
  std::string MensagemNota2;
  std::string MensagemNota3;
  std::string COLETOR_NomeArquivo;
  std::string BACKUP_QuandoFoiUltimo;
  std::string BACKUP_Onde;
  std::string TAMANHO_Email;

  plataforma::Moeda DescontoGeral;
  plataforma::Moeda MargemLucroPadrao;
  plataforma::Moeda AliquotaFrete;
  plataforma::Moeda BasePadraoICMsaidaNE;
  plataforma::Moeda AliquotaPadraoICMsaidaNE;
  plataforma::Moeda BasePadraoICMsaidaFE;
  plataforma::Moeda MargemPadraoValorAgregado;
  plataforma::Moeda BasePadraoIPISaida;
  plataforma::Moeda AliquotaPadraoIPISaida;
  plataforma::Moeda ValorPadraoIPISaida;
  plataforma::Moeda BasePadraoPISSaida;
  plataforma::Moeda AliquotaPadraoPISSaida;
  plataforma::Moeda ValorPadraoPISSaida;
  plataforma::Moeda BasePadraoPISEntrada;
  plataforma::Moeda AliquotaPadraoPISEntrada;
  plataforma::Moeda ValorPadraoPISEntrada;
  plataforma::Moeda BasePadraoCOFINSSaida;
  plataforma::Moeda AliquotaPadraoCOFINSSaida;
  plataforma::Moeda ValorPadraoCOFINSSaida;
  plataforma::Moeda BasePadraoCOFINSEntrada;
  plataforma::Moeda AliquotaPadraoCOFINSEntrada;
  plataforma::Moeda ValorPadraoCOFINSEntrada;
  plataforma::Moeda BasePadraoISS;
  plataforma::Moeda AliquotaPadraoISS;
  plataforma::Moeda Multa;
  plataforma::Moeda TaxaJuros;
  plataforma::Moeda LimiteCaixaPDV;
  plataforma::Moeda ValorPadrao_LimiteCreditoCli;
  plataforma::Moeda ListaPercent1;
  plataforma::Moeda ListaPercent2;
  plataforma::Moeda ListaPercent3;
  plataforma::Moeda ListaPercent4;  // never loaded
  plataforma::Moeda ArredondamentoCrediarioChequePre;
  plataforma::Moeda Aliquota_ICM_Simples;

  int32_t UltimoCodigoProduto = 0;
  int32_t TamanhoCodigo = 0;
  // DefinirPelaLoja reads this after LerColunas has run: for a store in ClientesDaUnidadeFilial,
  // any value other than 1 limits the customers to the store's unit.
  int32_t MinhaUN = 0;         // the store's business unit
  int32_t MinhaUNPadrao = 0;   // -1 when every unit is the default (UNPadraoTodas)
  int32_t DiasCobrarJuros = 0;
  int32_t DiasFolga = 0;
  int32_t Vencendo = 0;
  int32_t Vencidos = 0;
  int32_t ListaTabela1 = 0;
  int32_t ListaTabela2 = 0;
  int32_t ListaTabela3 = 0;
  int32_t ListaTabelaInternet = 0;
  int32_t TAMANHO_DataAviso = 0;

  int16_t SituacaoPadraoICMsaidaNE = 0;
  int16_t SituacaoPadraoICMsaidaFE = 0;
  int16_t SituacaoPadraoICMentrada = 0;
  int16_t ModeloDeterminacaoICM = 0;
  int16_t ModeloDeterminacaoICMst = 0;
  int16_t SituacaoPadraoIPISaida = 0;
  int16_t SituacaoPadraoPISSaida = 0;
  int16_t SituacaoPadraoPISEntrada = 0;
  int16_t SituacaoPadraoCOFINSSaida = 0;
  int16_t SituacaoPadraoCOFINSEntrada = 0;
  int16_t Produtos_CodigoNaturezaPISCOFINS = 0;
  int16_t Produtos_GrupoNaturezaPISCOFINS = 0;
  int16_t ListaPadraoISS = 0;
  int16_t PadraoPro_CSOSN_Simples_Entrada = 0;
  int16_t PadraoPro_CSOSN_Simples_NE = 0;
  int16_t PadraoPro_CSOSN_Geral_NE = 0;
  int16_t PadraoPro_CSOSN_Simples_FE = 0;
  int16_t PadraoPro_CSOSN_Geral_FE = 0;
  // The settings row this class adds holds DigitosInicio 2, DigitosCodigo 4 and DigitosPreco 7,
  // which is 13 digits in all; LerColunas decides which of these properties take those values.
  int16_t DigitoInicial = 0;
  int16_t DigitosCodigo = 0;
  int16_t DigitosPreco = 0;
  // The added row also sets Coletor_Codigo 14, Coletor_Quantidade 6 and Coletor_Arquivo Produto.
  int16_t COLETOR_CaracteresCodigo = 0;
  int16_t COLETOR_CaracteresQtd = 0;
  int16_t TAMANHO_Maximo = 0;

  bool SimplesNacional = false;  // FlagSimplesNacional without ExcessoSublimite
  bool BACKUP_Avisar = false;
  bool TrocoEmValPgtoPrz = false;
  // Taken from the database itself and from the store identity, not from a column.
  bool TemProduto_Grade = false;
  // Set as the last step of construction. It is True for any ClientesDaUnidade store. For a
  // ClientesDaUnidadeFilial store, MinhaUN 1 gives False and MinhaUN 3 gives True. It is False for
  // every other store.
  bool SoClientesDaMinhaUN = false;
  // True only when TABELA_SPED_CONTABILISTA exists; it is cleared before the check, so a failing
  // check leaves it False.
  bool UtilizaSPED = false;
  // Whatever was loaded before, the last step of construction sets this from the
  // AcrescentaItensPDO store keys alone; for example, MOTOPECAS gives True.
  bool PDV_AcrescentaItensAposLerPDO = false;

  int16_t ZarvoGPO = 0;  // never loaded

  // --- Tabela_Habilita, in the order creation obtains them (switch code beside each) ---

  bool Crediario = false;                          // 9002
  // These are obtained by ObterHabilitacoes, which runs before LerColunas while rsConfig_ is open.
  // If that pass gives up on the store after a failure, the switches after the failure hold the
  // defaults they were asked with rather than their stored values.
  bool GeraCodigoAutomatico = false;               // 9003
  bool PermiteTickets = false;                     // 9004
  bool LucroPorPrecoCompra = false;                // 9005
  bool PermiteVenderSemEstoque = false;            // 9006
  bool PermiteVendaSomentePorValorMaior = false;   // 9083
  bool SolicitaDadosCheque = false;                // 9007
  bool SolicitaAutorizado = false;                 // 9077
  bool ObrigaConsultarDevolvidos = false;          // 9071
  bool UtilizaSaldo = false;                       // 9008
  bool Balanca = false;                            // 9009
  bool DeletarGrade = false;                       // 9010
  bool PD_Restaurante = false;                     // 9011
  bool ExplodirComposicao = false;                 // 9125
  bool CaixaCego = false;                          // 9143
  bool UsaIPI = false;                             // 9100
  bool UsaIPIValor = false;                        // 9101
  bool FiltrarPorCategoriaF4 = false;              // 9084
  bool FiltrarPorGrupoF4 = false;                  // 9085
  bool FiltrarPorSubGrupoF4 = false;               // 9086
  bool FiltrarPorFornecedorPrF3F4 = false;         // 9087
  bool FiltrarPorObsF4 = false;                    // 9076
  bool FiltrarPorLocalizacaoF4 = false;            // 9080
  bool MostrarUnidadeF3F4 = false;                 // 9089
  bool MostrarLocalizacaoF3F4 = false;             // 9090
  bool MostrarCodFornF3F4 = false;                 // 9091
  bool MostrarPrecoCompraF3F4 = false;             // 9095
  bool MostrarDataUltimaCompraF3F4 = false;        // 9135
  bool MostrarAplicacaoF3F4 = false;               // 9092
  bool MostrarPrecoPromocaoF3F4 = false;           // 9093
  bool MostrarEncomendadosF3F4 = false;            // 9094
  bool MostrarObsF3F4 = false;                     // 9012
  bool MostrarCustoMargemF3F4 = false;             // 9104
  bool MostrarFornecedorF3F4 = false;              // 9127
  bool MostrarQtdOSF3F4 = false;                   // 9128
  bool TrocoEmDinPgtoDin = false;                  // 9016
  bool TrocoEmValPgtoDin = false;                  // 9017
  bool TrocoEmDinPgtoChe = false;                  // 9018
  bool TrocoEmValPgtoChe = false;                  // 9019
  bool TrocoEmDinPgtoTic = false;                  // 9020
  bool TrocoEmValPgtoTic = false;                  // 9021
  bool TrocoEmDinPgtoVal = false;                  // 9022
  bool TrocoEmValPgtoVal = false;                  // 9023
  bool MantemPrecos = false;                       // 9024
  bool UsaUN = false;                              // 9025
  bool Bloqueto = false;                           // 9026
  bool UsaFrete = false;                           // 9027
  bool PreSelecionarFormasPgto = false;            // 9028
  bool VerificarEstoqueOrcamentos = false;         // 9066
  bool VerificarEstoqueOrcamentosNotas = false;    // 9139
  bool OperadorBaixa = false;                      // 9064
  bool ExportaComprasFluxo = false;                // 9029
  bool ExportaCaderno = false;                     // 9030
  bool ImportaPromocao = false;                    // 9126
  bool ZarvoOnLine = false;                        // 9032
  bool PDV_DarDesconto = false;                    // 9033
  bool PDV_TrocaMercadorias = false;               // 9034
  bool PDV_CancelarItemVenda = false;              // 9035
  bool PDV_CancelarTodaVenda = false;              // 9036
  bool PDV_CancelarUltimoCupom = false;            // 9037
  bool PDV_CancelarNotaAnterior = false;           // 9061
  bool PDV_LiberaVendaSemEstoque = false;          // 9038
  bool PDV_VenderProdutoInativo = false;           // 9039
  bool PDV_AcessoF3F4 = false;                     // 9040
  bool PDV_ApagarOrcamentos = false;               // 9041
  bool PDV_SuprimentoCaixa = false;                // 9042
  bool PDV_SangriaCaixa = false;                   // 9043
  bool PDV_ImportarOffline = false;                // 9044
  bool PDV_ExportarOffline = false;                // 9045
  bool PDV_LimparBaseOffline = false;              // 9046
  bool PDV_AlterarPrecoOfline = false;             // 9047
  bool PDV_LiberarCretidoClienteNegativo = false;  // 9048
  bool PDV_LiberarCretidoClienteAtrasado = false;  // 9067
  bool PDV_PagamentoParcelas = false;              // 9049
  bool PDV_AlterarVencimentoParcelas = false;      // 9050
  bool PDV_LiberarLimiteDesconto = false;          // 9051
  bool PDV_TrocaOperador = false;                  // 9052
  bool PDV_AbrirGaveta = false;                    // 9053
  bool PDV_MudarStatus = false;                    // 9013
  bool PDV_UltimoPrecoVenda = false;               // 9014
  bool PDV_AlterarJurosAMaior = false;             // 9068
  bool PDV_AlterarJurosAMenor = false;             // 9055
  bool PDV_VendaPorValor = false;                  // 9069
  bool PDV_ConsultarChequesDevolvidos = false;     // 9070
  bool PDV_ManterPrecosOrcamento = false;          // 9075
  bool PDV_TrabalharPrecoCompra = false;           // 9096
  bool PDV_LiberarClienteOutroVendedor = false;    // 9097
  bool PDV_DevolucaoMercadorias = false;           // 9117
  bool PDV_DesmembrarOrcamento = false;            // 9121
  bool PDV_CriarNovoOrcamento = false;             // 9118
  bool PDV_DevolucaoVasilhames = false;            // 9120
  bool PDV_SelecionarCliente = false;              // 9129
  bool UsarCustoCadastroNoPedido = false;          // 9054
  bool ImpForm_Vendedor = false;                   // 9056
  bool ImpForm_FormaPgto = false;                  // 9057
  bool ImpForm_FormaPgtoAVista = false;            // 9058
  bool ImpForm_Orcamento = false;                  // 9059
  bool ImpForm_OS = false;                         // 9060
  bool Produtos_CopiarCustos = false;              // 9062
  bool Produtos_CopiarPromocao = false;            // 9063
  // Sub_Ajusta_CRT combines this with FlagSimplesNacional: Flag True with Excesso False gives
  // SimplesNacional True, and any other pair gives False. After changing either, call
  // Sub_Ajusta_CRT to bring SimplesNacional into step.
  bool ExcessoSublimite = false;                   // 9122
  bool FlagSimplesNacional = false;                // 9072
  bool Geral = false;                              // 9140
  bool Geral_Lucro_Real = false;                   // 9141
  bool Geral_Lucro_Presumida = false;              // 9142
  bool DevoVerificarCSOSNNulos = false;            // 9123
  bool UtilizaNFE = false;                         // 9103
  bool DiscriminarDesconto = false;                // 9105
  bool Utiliza_Calculo_IBPT = false;               // 9106
  bool Contingencia_FS_DA = false;                 // 9131
  bool TrabalhaComVariosVendedores = false;        // 9116
  bool TrabalhaComCredito = false;                 // 9115
  bool PDOTrabalhandoComoCartaoConsumo = false;    // 9098
  bool PDVPermiteDescontoPDO = false;              // 9102
  bool UNPadraoTodas = false;                      // 9073
  bool AlterarClientePDO = false;                  // 9074
  bool DeletarAoAgruparPDO = false;                // 9130
  bool NaoPermiteDescontoProdutoPromocao = false;  // 9082
  bool TabelaPrecoPrioritaria = false;             // 9132
  bool COLETOR_PossuiEnter = false;                // 9078
  bool COLETOR_ManterQtdIguais = false;            // 9119
  bool PermitePagamentoOutrasUN = false;           // 9081
  bool TAMANHO_Avisar = false;                     // 9133
  bool LimiteCaixa_TodasEspecies = false;          // 9134

  // The writers. None handles a failure: a missing table, a value a column refuses or
  // a database error ends the writer and passes to the caller, the row unsaved.
  // GravacaoGeral: the settings row (added when the table has none) with every column
  // the settings screen edits, then every switch with its property's value.
  void GravacaoGeral();
  // Stores the contingency switch (9131) store-wide and keeps it in Contingencia_FS_DA.
  void Sub_Grava_Contingencia(bool Temp_Contingencia_FS_DA);
  // These three edit the existing row; with an empty table they fail and add nothing.
  void GravacaoBackup();
  void GravacaoUltimoCodigoProduto();
  // Like GravacaoBackup, these need an existing settings row, which the constructor or
  // GravacaoGeral adds when the table is empty.
  void SalvarTamanhoDataAviso();

  // The store is taxed under the Simples Nacional only while it stays within the
  // sub-limit.
  void Sub_Ajusta_CRT();

 private:
  // Opens rsConfig_ on TABELA_CONFIG. The constructor skips a failure here, and creating and
  // filling the row skip their own failures too, so a missing table still yields an object with
  // initial values.
  void Sub_Abrir_Config();
  // Runs only when the table is empty or when the emptiness test itself failed. Each column is
  // written in its own step, so a column the table lacks drops just that value. Update and
  // MoveLast then leave the recordset on the new row for the reads that follow.
  void CriarPrimeiraLinha();
  // When Senha is null, or its test fails, an UPDATE without a WHERE clause sets SENHA on every
  // row from Func_Senha_Config, with apostrophes doubled (O'K is sent as 'O''K'). The open
  // recordset still shows the null.
  void PreencherSenha();
  // Runs after the row exists and before LerColunas, while rsConfig_ is still open.
  void ObterHabilitacoes();
  // The last step to use rsConfig_; the constructor closes and releases it right after, so no
  // later step may read the row through it.
  void LerColunas();
  void GravarHabilitacoes();
  // Takes a plain function pointer, so a caller passes a free function or a lambda without
  // captures that assigns the fields of the recordset it is given.
  void EditarPrimeiraLinha(void (*atribuir)(configBASE&, motor::Recordset&));
  // Counts the codes in TABELA_GRADE and only ever sets TemProduto_Grade to True: a count of 3
  // gives True, and 0 leaves it False. A query that yields no recordset is raised as an error and
  // skipped like any other failure.
  void VerificarGrade();
  // Must run after LerColunas because it reads MinhaUN. It overwrites
  // PDV_AcrescentaItensAposLerPDO and SoClientesDaMinhaUN, so any value loaded earlier for them is
  // lost.
  void DefinirPelaLoja();

  // Open on TABELA_CONFIG from the start of creation to the end of the column reads.
  std::unique_ptr<motor::Recordset> rsConfig_;
};

}  // namespace ModuloIntegrado
