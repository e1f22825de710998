// One queued request of the database layer: a schema change (table, field or index)
// or a pending (field, rendered value) pair of record editing. A plain record kept in
// the layer's four ordered lists and processed first-added first.
#pragma once

#include <cstdint>
#include <string>

class Camada_BaseDados_Estrutura {
 public:
  int32_t TipoOperacao = 0;
  std::string Tabela;
  // A field creation holds the whole definition ("NOME TEXT(50)"); otherwise the name.
  std::string Campo;
  std::string Indice;
  std::string TabelaDestino;
  std::string CampoDestino;
  std::string IndiceDestino;
  std::string ValorPadrao;
  bool CampoTexto = false;
  bool Criado = false;
  bool Unico = false;
  bool Primario = false;
  std::string CamposSeparadosPorVirgula;
  bool IgnorarErro = false;
  std::string comCampo;
  std::string comValor;

  // Each fills the fields of the same names and marks the request as not carried out.
  void AddTabela(int32_t newTipoOperacao, std::string newTabela, std::string newCamposSeparadosPorVirgula,
                 std::string newTabelaDestino, bool newIgnorarErro);
  void AddCampo(int32_t newTipoOperacao, std::string newTabela, std::string newCampo, std::string newCampoDestino,
                std::string newValorPadrao, bool newCampoTexto, bool newIgnorarErro);
  void AddIndice(int32_t newTipoOperacao, std::string newTabela, std::string newIndice,
                 std::string newCamposSeparadosPorVirgula, bool newUnico, bool newPrimario,
                 std::string newIndiceDestino, bool newIgnorarErro);
  void AddCampoValor(std::string newCampo, std::string newValor);
};
