// imprime-orcamento: prints one quote of a store database as a raw receipt job.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/imprime_orcamento/Impressao.h"
#include "app/imprime_orcamento/LinhaComando.h"
#include "db/motor/servidor/ServidorUnixOdbc.h"
#include "plataforma/Diario.h"
#include "plataforma/Erro.h"

namespace {

constexpr const char* kAjuda =
    "Uso: imprime-orcamento 'CAMINHO;ORCAMENTO;IMPRESSORA;[REIMPRESSAO;]'\n"
    "\n"
    "Imprime o orçamento (pré-venda ou pedido) de chave ORCAMENTO da base de dados\n"
    "CAMINHO na impressora de comprovantes da estação: IMPRESSORA 1 usa a primeira\n"
    "(Impressora1 da seção [Imprime Bobina] do ZARVO.INI), qualquer outro número a segunda.\n"
    "REIMPRESSAO (opcional): -1 ou TRUE marca a impressão como reimpressão; 0 ou FALSE não.\n"
    "Cada campo termina com \";\".\n"
    "A impressora é uma fila do CUPS, arquivo:CAMINHO (arquivo ou dispositivo),\n"
    "visualizar:ARQUIVO.pdf / .png, que desenha o comprovante nesse arquivo em vez de imprimir,\n"
    "ou tela:, que o mostra numa janela para imprimir numa impressora escolhida ali (só numa\n"
    "sessão gráfica). Uma fila com driver (laser, jato de tinta) recebe o comprovante\n"
    "desenhado em PDF; [Tipo de Impressora] do ZARVO.INI força FILA=bruta ou FILA=pagina.\n"
    "\n"
    "Situação de saída:\n"
    "  0  comprovante impresso (ou entregue a uma fila do CUPS parada, que o guarda;\n"
    "     o programa avisa)\n"
    "  1  terminou sem imprimir (dados faltando, impressora não aberta, impressão cancelada,\n"
    "     janela da tela: fechada sem imprimir)\n"
    "  2  linha de comando rejeitada\n"
    "  3  falha na base de dados ou na inicialização\n"
    "\n"
    "Ambiente: ZARVO_PASTA_WINDOWS (pasta do ZARVO.INI), ZARVO_INTERFACE (gtk ou console),\n"
    "ZARVO_ESPERA_BASE (segundos de espera pela trava de outra estação; padrão 10),\n"
    "ZARVO_PASTA_CACHE (pasta do catálogo guardado na estação; vazia: não guarda).\n";

}  // namespace

int main(int argc, char** argv) {
  plataforma::TrabalhoAtual().comando = "imprime-orcamento";
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << kAjuda;
    return 0;
  }
  // Stores kept on SQL Server reach it through the ODBC driver manager.
  motor::DefinirServidorOdbc(motor::CriarServidorUnixOdbc());
  int status = recibo::saida::FalhaBase;
  try {
    status = recibo::Form_Activate(recibo::JuntarArgumentos(argc, argv));
  } catch (const plataforma::ProgramaEncerrado& fim) {
    status = fim.codigoSaida;
  } catch (const plataforma::ErroNumerado& e) {
    std::cerr << "imprime-orcamento: erro " << e.Numero() << " - " << e.Descricao() << "\n";
    plataforma::AnotarMensagem("erro " + std::to_string(e.Numero()) + " - " + e.Descricao());
  }
  // The station's journal gets the run's record before anything else can stop it.
  plataforma::RegistrarFimDoTrabalho(status);
  // The job is over: its receipt handed over, its databases at rest. The program ends at
  // once, the databases, settings and windows released with the process, as the suite's
  // program does; only the sanitizer builds tear everything down, to look for leaks.
#if defined(__SANITIZE_ADDRESS__)
  return status;
#else
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
#endif
}
