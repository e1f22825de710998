/*
 * Turns Jet error numbers into the engine's Portuguese messages and keeps, per thread, the list of
 * failures of the last failed operation. Modelo gives the text for a number, with "|" marking the
 * places for names, and TextoJet fills those places in order; ErroJet wraps the text in a numbered
 * error. RegistrarFalha replaces the list with the specific entries followed by the general
 * failure, and raises a per-thread counter. A guard reads the counter with GeracaoDasFalhas before
 * an operation and again when the operation fails: if the counter has not moved, the failure is
 * not yet in the list.
 */
#include "db/motor/ErrosJet.h"

#include <utility>

namespace motor {
namespace {

// Returns a string literal with static lifetime, or nullptr for a number that has no text. Each
// "|" takes one name from TextoJet, in the order the names are given.
const char* Modelo(long numero) {
  switch (numero) {
    case 3001: return "Argumento inválido.";
    case 3008: return "A tabela '|' já está aberta exclusivamente por outro usuário ou já está aberta através da interface do usuário e não pode ser manipulada através de programação.";
    case 3010: return "A tabela '|' já existe.";
    case 3011: return "O mecanismo de banco de dados não pôde encontrar o objeto '|'. Certifique-se de que o objeto existe e de que você escreveu seu nome e o nome do caminho corretamente.";
    case 3012: return "O objeto '|' já existe.";
    case 3015: return "'|' não é um índice nesta tabela.";
    case 3019: return "Operação inválida sem um índice atual.";
    case 3020: return "Update ou CancelUpdate sem AddNew ou Edit.";
    case 3021: return "Nenhum registro atual.";
    case 3022: return "As alterações solicitadas na tabela não foram bem-sucedidas porque criariam valores duplicados no índice, chave primária ou relacionamento. Altere os dados no campo ou nos campos que contêm os dados duplicados, remova o índice ou redefina o índice para permitir entradas duplicadas e tente novamente.";
    case 3024: return "Não foi possível encontrar o arquivo '|'.";
    case 3026: return "Espaço insuficiente no disco.";
    case 3027: return "Não é possível atualizar. O banco de dados ou o objeto é somente leitura.";
    case 3034: return "Você tentou confirmar ou reverter uma transação sem antes iniciá-la.";
    case 3035: return "Recursos do sistema excedidos.";
    case 3043: return "Erro de disco ou de rede.";
    case 3044: return "'|' não é um caminho válido. Certifique-se de que o nome do caminho esteja escrito corretamente e que você esteja conectado ao servidor no qual o arquivo reside.";
    case 3045: return "Não foi possível usar '|'; o arquivo já está em uso.";
    case 3049: return "Não é possível abrir o banco de dados '|'. Talvez ele não seja um banco de dados reconhecido pelo seu aplicativo ou o arquivo esteja danificado.";
    case 3051: return "O mecanismo de banco de dados não pode abrir o arquivo '|'. Ele já está aberto exclusivamente por outro usuário ou você precisa de permissão para gravar os dados.";
    case 3061: return "Parâmetros insuficientes. Eram esperados |.";
    case 3065: return "Não é possível executar uma consulta seleção.";
    case 3073: return "A operação deve usar uma consulta atualizável.";
    case 3075: return "Erro de sintaxe (operador faltando) na expressão de consulta '|'.";
    case 3078: return "O mecanismo de banco de dados não pôde encontrar a tabela ou consulta de entrada '|'. Certifique-se de que ela existe e de que seu nome está escrito corretamente.";
    case 3079: return "O campo especificado '|' pode referir-se a mais de uma tabela listada na cláusula FROM da sua instrução SQL.";
    case 3085: return "Função '|' não definida na expressão.";
    case 3122: return "Você tentou executar uma consulta que não inclui a expressão especificada '|' como parte de uma função agregada.";
    case 3125: return "'|' não é um nome válido. Certifique-se de que ele não inclui caracteres inválidos ou pontuação e de que não é longo demais.";
    case 3127: return "A instrução INSERT INTO contém o seguinte nome de campo desconhecido: '|'. Certifique-se de que digitou o nome corretamente e tente a operação novamente.";
    case 3129: return "Instrução SQL inválida; esperava-se 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT' ou 'UPDATE'.";
    case 3130: return "Erro de sintaxe na instrução DELETE.";
    case 3131: return "Erro de sintaxe na cláusula FROM.";
    case 3134: return "Erro de sintaxe na instrução INSERT INTO.";
    case 3135: return "Erro de sintaxe na operação JOIN.";
    case 3141: return "A instrução SELECT inclui uma palavra reservada ou um nome de argumento que foi digitado incorretamente ou que está faltando, ou a pontuação está incorreta.";
    case 3144: return "Erro de sintaxe na instrução UPDATE.";
    case 3146: return "Falha na chamada ODBC.";
    case 3151: return "Falha na conexão ODBC com '|'.";
    case 3163: return "O campo é pequeno demais para aceitar a quantidade de dados que você tentou adicionar. Tente inserir ou colar menos dados.";
    case 3164: return "Não é possível atualizar o campo.";
    case 3167: return "O registro foi excluído.";
    case 3191: return "Não é possível definir o campo '|' mais de uma vez.";
    case 3204: return "O banco de dados já existe.";
    case 3211: return "O mecanismo de banco de dados não pôde bloquear a tabela '|' porque ela já está em uso por outra pessoa ou processo.";
    case 3218: return "Não foi possível atualizar; bloqueado no momento.";
    case 3219: return "Operação inválida.";
    case 3251: return "A operação não é suportada para este tipo de objeto.";
    case 3260: return "Não foi possível atualizar; bloqueado no momento pelo usuário '|' na máquina '|'.";
    case 3264: return "Nenhum campo definido - não é possível acrescentar TableDef ou Index.";
    case 3265: return "Item não encontrado nesta coleção.";
    case 3280: return "Não é possível excluir um campo que faz parte de um índice ou que é necessário ao sistema.";
    case 3283: return "A chave primária já existe.";
    case 3284: return "O índice já existe.";
    case 3289: return "Erro de sintaxe na cláusula CONSTRAINT.";
    case 3290: return "Erro de sintaxe na instrução CREATE TABLE.";
    case 3291: return "Erro de sintaxe na instrução CREATE INDEX.";
    case 3292: return "Erro de sintaxe na definição do campo.";
    case 3293: return "Erro de sintaxe na instrução ALTER TABLE.";
    case 3295: return "Erro de sintaxe na instrução DROP TABLE ou DROP INDEX.";
    case 3314: return "O campo '|' não pode conter um valor Null porque a propriedade Required deste campo está definida como True. Insira um valor neste campo.";
    case 3343: return "Formato de banco de dados '|' não reconhecido.";
    case 3346: return "O número de valores da consulta e o número de campos de destino são diferentes.";
    case 3360: return "Consulta muito complexa.";
    case 3371: return "Não foi possível encontrar a tabela ou a restrição.";
    case 3372: return "Não existe o índice '|' na tabela '|'.";
    case 3375: return "A tabela '|' já tem um índice denominado '|'.";
    case 3376: return "A tabela '|' não existe.";
    case 3380: return "O campo '|' já existe na tabela '|'.";
    case 3381: return "Não existe o campo '|' na tabela '|'.";
    case 3420: return "O objeto é inválido ou não está mais definido.";
    case 3464: return "Tipo de dados incompatível na expressão de critério.";
    default: return nullptr;
  }
}

}  // namespace

std::string TextoJet(long numero, std::initializer_list<std::string_view> nomes) {
  const char* modelo = Modelo(numero);
  // An unknown number ignores any names. For example, 3000 gives "Erro reservado (3000); não há
  // mensagem para este erro.".
  if (!modelo) return "Erro reservado (" + std::to_string(numero) + "); não há mensagem para este erro.";
  std::string saida;
  auto nome = nomes.begin();
  // Copies the text byte by byte, so accented UTF-8 characters pass through unchanged. Each "|"
  // takes the next name. A "|" left over after the names run out becomes nothing, and surplus
  // names are dropped. Example: 3372 with {"Idx", "Clientes"} gives "Não existe o índice 'Idx' na
  // tabela 'Clientes'.".
  for (const char* p = modelo; *p; ++p) {
    if (*p == '|') {
      if (nome != nomes.end()) saida += *nome++;
    } else {
      saida += *p;
    }
  }
  return saida;
}

plataforma::ErroNumerado ErroJet(long numero, std::initializer_list<std::string_view> nomes) {
  return plataforma::ErroNumerado(numero, TextoJet(numero, nomes));
}

// The index is unsigned, so only indexes at or past Count() fail. They throw 3265, built with
// ErroJet and not passed through RegistrarFalha, so the list itself is left as it was.
const ErroMotor& ColecaoErros::operator[](std::size_t i) const {
  if (i >= itens_.size()) throw ErroJet(jet::ItemNaoEncontrado);
  return itens_[i];
}

ColecaoErros& Errors() {
  // Each thread gets its own list, built on that thread's first call.
  thread_local ColecaoErros erros;
  return erros;
}

namespace {
// Only RegistrarFalha changes this counter. It counts up per thread and is only compared for
// equality, so its value has no meaning of its own.
thread_local unsigned long geracao = 0;
}

unsigned long GeracaoDasFalhas() { return geracao; }

plataforma::ErroNumerado RegistrarFalha(plataforma::ErroNumerado falha,
                                        std::vector<ErroMotor> especificos) {
  // The counter moves before the list is replaced, so a guard that compares it afterwards sees
  // this failure as already recorded.
  ++geracao;
  // The general failure always goes last, after the more specific entries. The whole list is then
  // replaced, so entries from an earlier failure are dropped, not added to.
  especificos.push_back({falha.Numero(), falha.Descricao()});
  Errors().Definir(std::move(especificos));
  return falha;
}

// Because the failure goes through RegistrarFalha, the counter moves, and a Proteger around the
// call rethrows it without recording it a second time.
void LancarJet(long numero, std::initializer_list<std::string_view> nomes) {
  throw RegistrarFalha(ErroJet(numero, nomes));
}

}  // namespace motor
