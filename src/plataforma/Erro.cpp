/*
 * Builds numbered errors, throws them, and runs the error-handling styles on top of them.
 * ErroAtual must run inside a catch handler, because it rethrows the exception in flight to sort
 * it into a numbered form. PoliticaTolerante::Executar uses ErroAtual to decide between tolerating
 * and cancelling. ProgramaEncerrado, and in Executar also ProcedimentoCancelado, are rethrown
 * untouched, so ending the program passes out through any nesting of steps.
 */
#include "plataforma/Erro.h"

#include <new>
#include <utility>

namespace plataforma {

// Unknown numbers get TextoDoErro's default text, so the description is never empty.
ErroNumerado::ErroNumerado(long numero) : numero_(numero), descricao_(TextoDoErro(numero)) {}

ErroNumerado::ErroNumerado(long numero, std::string descricao)
    : numero_(numero), descricao_(std::move(descricao)) {}

std::string TextoDoErro(long numero) {
  switch (numero) {
    case 3: return "Return sem GoSub";
    case 5: return "Chamada de procedimento ou argumento inválido";
    case 6: return "Estouro";
    case 7: return "Memória insuficiente";
    case 9: return "Subscrito fora do intervalo";
    case 11: return "Divisão por zero";
    case 13: return "Tipos incompatíveis";
    case 28: return "Espaço de pilha insuficiente";
    case 52: return "Nome ou número de arquivo incorreto";
    case 53: return "Arquivo não encontrado";
    case 54: return "Modo de arquivo incorreto";
    case 55: return "Arquivo já aberto";
    case 57: return "Erro de E/S no dispositivo";
    case 58: return "Arquivo já existe";
    case 61: return "Disco cheio";
    case 62: return "Entrada após o final do arquivo";
    case 67: return "Número excessivo de arquivos";
    case 70: return "Permissão negada";
    case 75: return "Erro de acesso ao caminho/arquivo";
    case 76: return "Caminho não encontrado";
    case 91: return "Variável de objeto ou variável do bloco With não definida";
    case 94: return "Uso inválido de Null";
    case 380: return "Valor de propriedade inválido";
    case 424: return "Objeto obrigatório";
    case 482: return "Erro de impressora";
    default: return "Erro definido pelo aplicativo ou pelo objeto";
  }
}

void EncerrarPrograma(int codigoSaida) { throw ProgramaEncerrado{codigoSaida}; }

void Lancar(long numero) { throw ErroNumerado(numero); }
void Lancar(long numero, std::string descricao) { throw ErroNumerado(numero, std::move(descricao)); }

ErroNumerado ErroAtual() {
  try {
    // A bare rethrow with no exception being handled calls std::terminate, so this is only valid
    // from inside a catch block.
    throw;
  } catch (const ErroNumerado& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return ErroNumerado(7);
  } catch (const std::exception& e) {
    return ErroNumerado(erro::ChamadaInvalida, e.what());
  } catch (...) {
    return ErroNumerado(erro::ChamadaInvalida);
  }
}

bool PularSeFalhar(const std::function<void()>& passo) {
  try {
    passo();
    return true;
  } catch (const ProgramaEncerrado&) {
    throw;
  } catch (...) {
    return false;
  }
}

PoliticaTolerante::PoliticaTolerante(Tratador avisar, Tratador cancelar)
    : avisar_(std::move(avisar)), cancelar_(std::move(cancelar)) {}

bool PoliticaTolerante::Executar(const std::function<void()>& passo) {
  try {
    passo();
    return true;
  } catch (const ProcedimentoCancelado&) {
    throw;
  } catch (const ProgramaEncerrado&) {
    throw;
  } catch (...) {
    ErroNumerado e = ErroAtual();
    if (Tolerado(e.Numero())) {
      // avisou_ is never reset, so one policy object warns at most once in its whole life, however
      // many tolerated failures follow.
      if (!avisou_) {
        avisou_ = true;
        if (avisar_) avisar_(e);
      }
      return false;
    }
    if (cancelar_) cancelar_(e);
    throw ProcedimentoCancelado{e};
  }
}

}  // namespace plataforma
