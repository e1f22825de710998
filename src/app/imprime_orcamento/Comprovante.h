// The quote receipt being printed: what the sections of the print procedure share (the
// quote's records, the print line, the running sum, the store's layout variants and the
// step runner that applies the error policy), and the sections themselves.
#pragma once

#include <memory>
#include <string>

#include "app/comum/ExecutorPassos.h"
#include "app/imprime_orcamento/LinhaImpressao.h"
#include "db/motor/recordset/Recordset.h"
#include "output/MPrinter.h"
#include "plataforma/Valor.h"

namespace recibo {

struct Comprovante {
  explicit Comprovante(MPrinter& impressora) : impressora(impressora) {}

  MPrinter& impressora;
  ExecutorPassos passos;
  std::unique_ptr<motor::Recordset> cabecalho;  // the quote's TABELA_NOTA1 row
  std::unique_ptr<motor::Recordset> itens;      // its items joined with their products
  LinhaImpressao linha;
  plataforma::Moeda somaItens;           // the printed item totals
  plataforma::Moeda descontoCategoria;   // the customer's category discount, in percent
  bool comFormaPgto = false;             // the quote names a payment form (key above 0)

  // The store's layout variants.
  bool nomeCentralizadoUN = false;
  bool clienteRodapeContato = false;
  bool clienteRodapeDocumentos = false;
  bool semDescontoComVolumes = false;
  bool ClienteNoRodape() const { return clienteRodapeContato || clienteRodapeDocumentos; }

  // One printed line as a step of the procedure.
  void Imprimir(const std::string& texto, bool novaLinha = true, bool textoOriginal = true);
  // The print line as it stands, as a step; the second form normalises it first.
  void ImprimirLinha();
  void ImprimirLinhaNormalizada();
};

// The sections of the receipt, in printing order.
void ImprimirCabecalho(Comprovante& c);
void ImprimirItens(Comprovante& c);
void ImprimirTotais(Comprovante& c);

// A line of 130 "-".
std::string Tracos();

}  // namespace recibo
