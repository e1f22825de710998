// Record editing of the database layer: (field, value) pairs rendered at once into the
// literal that suits the engine, then an INSERT or UPDATE of a table; copying a row into
// the pairs; and the keys of the six movement tables, inserted under a provisional
// negative key and replaced right after by the row's counter joined to the store's unit.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <thread>

#include "db/BaseOcupada.h"
#include "db/Camada_BaseDados.h"
#include "plataforma/Interface.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"

namespace {

constexpr const char* kQuebra = "\r\n";
constexpr int kTentativasTroca = 10;
constexpr double kEsperaTroca = 0.5;

// One key table: where its row keeps the key, the counter the database fills, the date
// that the replacement sets, and the layer's holder of the key last drawn.
struct TabelaChave {
  const char* tabela;
  const char* chave;
  const char* contador;
  const char* data;
  std::string Camada_BaseDados::*titular;
};

const TabelaChave kFluxo{"TABELA_FLUXO", "CODIGO_FLUXO", "CODIGO", "DATA_INCLUSAO", &Camada_BaseDados::CodigoFluxoTemp};
const TabelaChave kMov{"TABELA_MOV", "CODIGO_CONTADOR", "CONTADOR", "DATA_INCLUSAO", &Camada_BaseDados::CodigoMovTemp};
const TabelaChave kMovBancaria{"TABELA_MOV_BANCARIA", "CODIGO_MOV_BANCARIA", "CODIGO", "DATA_INCLUSAO",
                               &Camada_BaseDados::CodigoMovBancariaTemp};
const TabelaChave kCheque{"TABELA_CHEQUE", "CODIGO", "CONTADOR", "DATA_INCLUSAO", &Camada_BaseDados::CodigoChequeTemp};
const TabelaChave kCredito{"TABELA_CREDITOS", "CODIGO_CONTADOR", "CODIGO", "DATA_ATUALIZADO",
                           &Camada_BaseDados::CodigoCreditoTemp};
const TabelaChave kSenha{"TABELA_USO_SENHA", "CODIGO_CONTADOR", "CONTADOR", "DATA_INCLUSAO",
                         &Camada_BaseDados::CodigoSenhaTemp};

const TabelaChave* const kTabelasChave[] = {&kFluxo, &kMov, &kMovBancaria, &kCheque, &kCredito, &kSenha};

void TrocarChave(Camada_BaseDados& camada, const TabelaChave& t, int32_t proprio = 0);
int32_t ContadorInserido(Camada_BaseDados& camada);

// Items joined by ", ", a separator only after text that is not blank.
class Juncao {
 public:
  void Adicionar(const std::string& item) {
    if (!plataforma::EmBranco(texto_)) texto_ += ", ";
    texto_ += item;
  }
  const std::string& Texto() const { return texto_; }

 private:
  std::string texto_;
};

std::string PreencherAte(const std::string& texto, long largura) {
  const long falta = largura - plataforma::Len(texto);
  return falta > 0 ? texto + plataforma::Space(falta) : texto;
}

// The provisional key: the time of day and a number from 1 to 987, negated. Stations
// that draw in the same second must not draw the same number, so each process has its
// own seed rather than the platform's fixed sequence.
std::string SortearChaveProvisoria() {
  // Seeded again in a process forked from the one that seeded it: two stations drawing
  // the same sequence in the same second would draw the same provisional keys.
  static std::mt19937 gerador;
  static pid_t semeadoPor = 0;
  if (semeadoPor != ::getpid()) {
    semeadoPor = ::getpid();
    gerador.seed(std::random_device{}() ^ static_cast<unsigned>(semeadoPor));
  }
  std::uniform_int_distribution<int> sorteio(1, 987);
  const plataforma::Data agora = plataforma::Now();
  const long hora = plataforma::Hour(agora) * 10000L + plataforma::Minute(agora) * 100L + plataforma::Second(agora);
  return std::to_string(-(hora * 1000L + sorteio(gerador)));
}

void AguardarSegundos(double segundos) {
  motor::LiberarLeituras();  // nobody waits on this station while it waits
  const double inicio = plataforma::SegundosMonotonicos();
  while (plataforma::SegundosMonotonicos() - inicio < segundos) {
    plataforma::DoEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

void Camada_BaseDados::EDITAR_Limpar() { EditarCampoValor = {}; }

void Camada_BaseDados::EDITAR_CampoValor(const std::string& vCampo, const plataforma::Variant& vValor,
                                         int32_t vTipo) {
  std::string valor;
  if (vValor.IsNull()) {
    valor = "NULL";
  } else {
    const std::string texto = plataforma::Trim(plataforma::CStr(vValor));
    switch (vTipo) {
      case 0: valor = Con_Texto(texto); break;
      case 1:
      case 6: valor = texto; break;
      case 2: valor = Con_Valor(plataforma::Variant(texto), false); break;
      case 3: valor = Con_DataHora(texto, false, true, true); break;
      case 4: valor = Con_DataHora(texto, true, true, true); break;
      case 5: valor = Con_Boolean(plataforma::CBool(vValor)); break;
      default: break;
    }
  }
  EditarCampoValor.emplace_back().AddCampoValor(vCampo, valor);
}

void Camada_BaseDados::EDITAR_Executar_INSERT(const std::string& vTabela, bool vRotinaQueChamaTemTratamentoErro,
                                              bool vCopiandoRegistro) {
  Juncao campos, valores;
  for (const Camada_BaseDados_Estrutura& par : EditarCampoValor) {
    campos.Adicionar(par.comCampo);
    valores.Adicionar(par.comValor);
  }
  COMANDO_Executar("INSERT INTO " + vTabela + " (" + campos.Texto() + ") VALUES (" + valores.Texto() + ")",
                   vRotinaQueChamaTemTratamentoErro, false, true);
  const bool inserido = ErroNumero == 0;
  EDITAR_Limpar();
  if (vCopiandoRegistro) return;
  const std::string tabela = plataforma::UCase(vTabela);
  for (const TabelaChave* t : kTabelasChave) {
    if (tabela != t->tabela) continue;
    try {
      TrocarChave(*this, *t, inserido ? ContadorInserido(*this) : 0);
    } catch (const plataforma::ErroNumerado& falha) {
      if (vRotinaQueChamaTemTratamentoErro) throw;
      Erro_Carregar(falha);
      Erro_Tratar(true, "Camada_BaseDados.EDITAR_Executar_INSERT", "", false, false);
    }
    return;
  }
}

void Camada_BaseDados::EDITAR_Executar_UPDATE(const std::string& vTabela, const std::string& vWhere,
                                              bool vRotinaQueChamaTemTratamentoErro, bool vRodarComoAccess) {
  const std::string tabela = plataforma::UCase(vTabela);
  if (plataforma::EmBranco(vWhere) && tabela != "TABELA_NF" && tabela != "TABELA_CONFIG") {
    plataforma::MsgBox(std::string("Erro catastrófico: UPDATE SEM TABELA!") + kQuebra + "O comando não foi executado!",
                       plataforma::Icone::Critico, plataforma::Botoes::OK, "ATENÇÃO!");
    return;
  }
  Juncao pares;
  for (const Camada_BaseDados_Estrutura& par : EditarCampoValor) pares.Adicionar(par.comCampo + " = " + par.comValor);
  std::string sql = "UPDATE " + vTabela + " SET " + pares.Texto();
  if (!plataforma::EmBranco(vWhere)) sql += " WHERE " + vWhere;
  COMANDO_Executar(sql, vRotinaQueChamaTemTratamentoErro, vRodarComoAccess, true);
  EDITAR_Limpar();
}

std::string Camada_BaseDados::Func_Get_SQL_Insert() const {
  try {
    Juncao campos, valores;
    for (const Camada_BaseDados_Estrutura& par : EditarCampoValor) {
      const long largura = std::max(plataforma::Len(par.comCampo), plataforma::Len(par.comValor));
      campos.Adicionar(PreencherAte(par.comCampo, largura));
      valores.Adicionar(PreencherAte(par.comValor, largura));
    }
    return "INSERT INTO Tabela_???  (" + campos.Texto() + kQuebra + plataforma::Space(15) + ") VALUES (" +
           valores.Texto() + ")";
  } catch (const std::exception&) {
    return {};
  }
}

std::string Camada_BaseDados::Func_Get_SQL_Update() const {
  Juncao pares;
  for (const Camada_BaseDados_Estrutura& par : EditarCampoValor) pares.Adicionar(par.comCampo + " = " + par.comValor);
  return "UPDATE Tabela_??? SET " + pares.Texto() + " WHERE " + " codigo = -1 ";
}

bool Camada_BaseDados::EDITAR_CopiarRegistros(motor::Recordset& RSTabelaOrigem, const std::string& vRestricoes,
                                              const std::string& vNaoNulos) {
  using motor::TipoCampo;
  try {
    for (int i = 0; i < RSTabelaOrigem.FieldsCount(); ++i) {
      const motor::CampoRecordset campo = RSTabelaOrigem.Fields(i);
      const std::string marca = "," + plataforma::UCase(campo.Name()) + ",";
      if (plataforma::InStr(vRestricoes, marca) > 0) {
        if (plataforma::InStr(vNaoNulos, marca) > 0) EDITAR_CampoValor(campo.Name(), plataforma::Variant(0), 1);
        continue;
      }
      const plataforma::Variant valor = campo.Value();
      int32_t tipo = 6;
      switch (campo.Type()) {
        case TipoCampo::Boolean: tipo = 5; break;
        case TipoCampo::Byte:
        case TipoCampo::Integer:
        case TipoCampo::Long: tipo = 1; break;
        case TipoCampo::Currency:
        case TipoCampo::Single:
        case TipoCampo::Double: tipo = 2; break;
        case TipoCampo::Date:
          tipo = !valor.IsNull() && plataforma::Len(plataforma::Trim(plataforma::CStr(valor))) >= 12 ? 4 : 3;
          break;
        case TipoCampo::Text:
        case TipoCampo::Memo: tipo = 0; break;
        default: break;
      }
      EDITAR_CampoValor(campo.Name(), valor, tipo);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// --- Keys of the movement tables ---

namespace {

std::string SortearChave(Camada_BaseDados& camada, const TabelaChave& t) {
  camada.*t.titular = SortearChaveProvisoria();
  return camada.*t.titular;
}

std::string ComZeros(std::string texto, size_t largura) {
  if (texto.size() < largura) texto.insert(0, largura - texto.size(), '0');
  return texto;
}

// The counter of the row that this station's INSERT has just made: @@IDENTITY, which
// Jet and SQL Server both answer for the connection that made the row. 0 when the engine
// cannot tell; the row is then found by its provisional key alone.
int32_t ContadorInserido(Camada_BaseDados& camada) {
  try {
    int32_t contador = 0;
    if (std::unique_ptr<motor::Recordset> rs = camada.CONSULTA_Carregar("SELECT @@IDENTITY", false, true)) {
      if (!rs->Eof() && !rs->Fields(0).Value().IsNull()) contador = plataforma::CLng(rs->Fields(0).Value());
      rs->Close();
    }
    return contador > 0 ? contador : 0;
  } catch (const plataforma::ProgramaEncerrado&) {
    throw;
  } catch (...) {
    camada.Erro_Limpar();
    return 0;
  }
}

// Finds the row inserted under the provisional key again and gives it its final key.
// Two stations may draw the same provisional key in the same second: the row is then
// the one whose counter this station's insert received (`proprio`, when known), and the
// update names that counter too, so that each row takes the key made of its own counter
// and each station's holder ends with its own row's key. An update that changed no row
// (or several) has not replaced this station's key: it is tried again.
// Another station's lock is waited out within the attempts; any other failed read or
// update, and a final key past the 32-bit range, is thrown.
void TrocarChave(Camada_BaseDados& camada, const TabelaChave& t, int32_t proprio) {
  std::string& titular = camada.*t.titular;
  const std::string soEsta = proprio > 0 ? std::string(" AND ") + t.contador + " = " + std::to_string(proprio) : "";
  std::optional<plataforma::ErroNumerado> bloqueio;
  for (int tentativa = 0; tentativa < kTentativasTroca; ++tentativa) {
    bloqueio.reset();
    try {
      std::unique_ptr<motor::Recordset> rs = camada.CONSULTA_Carregar(
          std::string("SELECT ") + t.contador + " FROM " + t.tabela + " WHERE " + t.chave + " = " + titular + soEsta,
          false, true);
      int32_t contador = 0;
      if (rs) {
        if (!rs->Eof()) contador = plataforma::CLng(rs->Fields(0).Value());
        rs->Close();
      }
      if (contador > 0) {
        const std::string texto = ComZeros(std::to_string(contador), 8) + ComZeros(std::to_string(camada.MinhaUN), 2);
        const long long final = std::stoll(texto);
        if (final > std::numeric_limits<int32_t>::max())
          throw plataforma::ErroNumerado(plataforma::erro::Estouro,
                                         "A chave final " + texto + " da tabela " + t.tabela +
                                             " passa do maior número que a coluna " + t.chave + " guarda.");
        const std::string chave = std::to_string(final);
        camada.EDITAR_CampoValor(t.chave, plataforma::Variant(chave), 1);
        camada.EDITAR_CampoValor(t.data, plataforma::Variant(plataforma::Date()), 3);
        camada.EDITAR_Executar_UPDATE(
            t.tabela, std::string(t.chave) + " = " + titular + " AND " + t.contador + " = " + std::to_string(contador),
            true, false);
        // A server that does not count the rows of a pass-through statement answers -1.
        const bool semContagem = camada.TipoBancoDados == Camada_BaseDados::kSqlServer && camada.RegistrosAfetados < 0;
        if (camada.RegistrosAfetados == 1 || semContagem) {
          titular = chave;
          return;
        }
      }
    } catch (const plataforma::ErroNumerado& falha) {
      camada.EDITAR_Limpar();
      if (!camada_bd::BaseOcupada(falha.Numero())) throw;
      bloqueio = falha;
    }
    AguardarSegundos(kEsperaTroca);
  }
  // Rows not found are given up quietly; a row still locked away is not.
  if (bloqueio) throw *bloqueio;
}

}  // namespace

std::string Camada_BaseDados::Editar_Buscar_CodigoFluxo() { return SortearChave(*this, kFluxo); }
std::string Camada_BaseDados::Editar_Buscar_CodigoMov() { return SortearChave(*this, kMov); }
std::string Camada_BaseDados::Editar_Buscar_CodigoMovBancaria() { return SortearChave(*this, kMovBancaria); }
std::string Camada_BaseDados::Editar_Buscar_CodigoCheque() { return SortearChave(*this, kCheque); }
std::string Camada_BaseDados::Editar_Buscar_CodigoCredito() { return SortearChave(*this, kCredito); }
std::string Camada_BaseDados::Editar_Buscar_CodigoSenha() { return SortearChave(*this, kSenha); }

void Camada_BaseDados::Editar_Trocar_CodigoFluxo() { TrocarChave(*this, kFluxo); }
void Camada_BaseDados::Editar_Trocar_CodigoMov() { TrocarChave(*this, kMov); }
void Camada_BaseDados::Editar_Trocar_CodigoMovBancaria() { TrocarChave(*this, kMovBancaria); }
void Camada_BaseDados::Editar_Trocar_CodigoCheque() { TrocarChave(*this, kCheque); }
void Camada_BaseDados::Editar_Trocar_CodigoCredito() { TrocarChave(*this, kCredito); }
void Camada_BaseDados::Editar_Trocar_CodigoSenha() { TrocarChave(*this, kSenha); }
