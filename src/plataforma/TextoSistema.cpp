/*
 * Turns an operating-system error number (errno) into a fixed Portuguese phrase, so the text does
 * not depend on the station's locale. Numbers without a phrase of their own fall back to the C
 * library's text. The result is plain UTF-8 text, ready to be placed beside a file name in a
 * message.
 */
#include "plataforma/TextoSistema.h"

#include <cerrno>
#include <cstring>

namespace plataforma {

std::string TextoDoErroSistema(int numero) {
  // Each listed errno value has its own case; ENFILE (too many open files in the whole system) and
  // EMFILE (too many for this process) share one phrase, since a clerk can act on neither
  // differently.
  switch (numero) {
    case EPERM: return "operação não permitida";
    case ENOENT: return "o arquivo ou a pasta não existe";
    case EIO: return "erro de leitura ou gravação no dispositivo";
    case ENXIO: return "o dispositivo não existe ou está desconectado";
    case ENODEV: return "o dispositivo não existe";
    case EBADF: return "arquivo inválido";
    case EAGAIN: return "o recurso está temporariamente indisponível";
    case ENOMEM: return "memória insuficiente";
    case EACCES: return "permissão negada";
    case EBUSY: return "o dispositivo ou recurso está ocupado";
    case EEXIST: return "o arquivo já existe";
    case EXDEV: return "o destino fica em outro sistema de arquivos";
    case ENOTDIR: return "não é uma pasta";
    case EISDIR: return "é uma pasta";
    case EINVAL: return "argumento inválido";
    case ENFILE:
    case EMFILE: return "arquivos abertos demais";
    case ETXTBSY: return "o arquivo está em uso";
    case EFBIG: return "o arquivo ficou grande demais";
    case ENOSPC: return "não há mais espaço no disco";
    case EROFS: return "o sistema de arquivos é somente leitura";
    case EPIPE: return "a outra ponta fechou a conexão";
    case ENAMETOOLONG: return "o nome do arquivo é longo demais";
    case ELOOP: return "ligações simbólicas demais no caminho";
    case ENOTEMPTY: return "a pasta não está vazia";
    case EDQUOT: return "a cota de disco do usuário acabou";
    case ESTALE: return "o arquivo da pasta de rede não vale mais (abra de novo a pasta compartilhada)";
    case ENETDOWN: return "a rede está fora do ar";
    case ENETUNREACH: return "a rede não pode ser alcançada";
    case ECONNABORTED: return "a conexão foi interrompida";
    case ECONNRESET: return "a conexão foi interrompida pelo outro computador";
    case ETIMEDOUT: return "o tempo de espera da conexão se esgotou";
    case ECONNREFUSED: return "a conexão foi recusada";
    case EHOSTDOWN: return "o computador está desligado ou fora da rede";
    case EHOSTUNREACH: return "o computador não pode ser alcançado pela rede";
    case ENOLCK: return "não há travas de arquivo disponíveis (pasta de rede sem suporte a travas?)";
    case ENOTSUP: return "operação não suportada";
    default: break;
  }
  // Fallback for every other number, e.g. 9999 gives "erro 9999 do sistema (" followed by
  // strerror's text and ")"; that text follows the C library's locale, so it is the only part that
  // may not be Portuguese. It is copied into the result at once.
  return "erro " + std::to_string(numero) + " do sistema (" + std::strerror(numero) + ")";
}

}  // namespace plataforma
