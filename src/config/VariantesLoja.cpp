/*
 * Decides whether a store belongs to a site variant by scanning one fixed table in which each
 * variant lists store keys and installation numbers. The three-argument form tests the values it
 * is given. The one-argument form takes them from DadosEmpresa, so it answers correctly only after
 * start-up has loaded the store identity. A store may sit in several variants, as FABRICA does in
 * IPI and IPIValor.
 */
#include "config/VariantesLoja.h"

#include <algorithm>
#include <vector>

namespace ModuloIntegrado {
namespace {

struct ListaVariante {
  Variante variante;
  std::vector<std::string_view> usuarios;
  std::vector<std::string_view> numerosSerie;
};

// Keep README.md's table of store keys in step with this one.
const ListaVariante kListas[] = {
    {Variante::NomeCentralizadoUN, {"UNIFORT", "CASAUN"}, {}},
    {Variante::ClienteRodapeContato, {"MATCON", "FERRAGEM"}, {}},
    {Variante::ClienteRodapeDocumentos, {"AGROSUL", "VETPET"}, {}},
    {Variante::SemDescontoComVolumes, {"DISTRIB", "ATACADO"}, {}},
    {Variante::ComposicaoSemExplosao, {"KITMAX", "MONTAGEM"}, {}},
    {Variante::CaixaCego, {"CAIXAFORTE"}, {"101-00001", "101-00002", "101-00003", "101-00004"}},
    {Variante::IPI, {"INDUSTRIA", "FABRICA"}, {}},
    {Variante::IPIValor, {"FABRICA"}, {}},
    {Variante::ImportaPromocao, {"REDE1", "REDE2", "REDE3", "REDE4"}, {}},
    {Variante::NFe, {"ELETRO", "MOVEIS", "CALCADOS", "TECIDOS"}, {}},
    {Variante::DescontoPDO, {"BAZAR", "PAPELARIA", "BRINQUEDOS"}, {}},
    {Variante::TrocoValePrazo,
     {"MERCADINHO", "EMPORIO", "ARMAZEM", "QUITANDA", "PADARIA", "ACOUGUE", "HORTIFRUTI"},
     {}},
    {Variante::AcrescentaItensPDO, {"AUTOPECAS", "MOTOPECAS", "TRATORPECAS", "BIKEPECAS"}, {}},
    {Variante::ClientesDaUnidade, {}, {"202-00001", "202-00002", "202-00003", "202-00004", "202-00005"}},
    {Variante::ClientesDaUnidadeFilial, {}, {"203-00001"}},
};

bool Contem(const std::vector<std::string_view>& lista, std::string_view valor) {
  return std::find(lista.begin(), lista.end(), valor) != lista.end();
}

}  // namespace

bool LojaNaVariante(Variante variante, std::string_view usuario, std::string_view numeroSerie) {
  // The first entry for the variant decides, and a match on either list is enough: number
  // 101-00003 selects CaixaCego whatever the key. A variant with no entry gives false.
  for (const ListaVariante& l : kListas) {
    if (l.variante == variante) return Contem(l.usuarios, usuario) || Contem(l.numerosSerie, numeroSerie);
  }
  return false;
}

bool LojaNaVariante(Variante variante) {
  const tpDadosEmpresa& e = DadosEmpresa();
  return LojaNaVariante(variante, e.Usuario, e.NumeroSerie);
}

}  // namespace ModuloIntegrado
