// The catalogue objects of a database: table definitions (local tables and links to
// server tables), their fields and indexes. They are handles: copies refer to the same
// object of the file, and property changes on an appended object act on the file at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/motor/Tipos.h"

namespace motor {

class Field {
 public:
  Field() = default;
  Field(std::string nome, TipoCampo tipo, long tamanho = 0);

  const std::string& Name() const { return nome_; }
  TipoCampo Type() const { return tipo_; }
  // Text fields: the maximum number of characters; others: the size in bytes.
  long Size() const { return tamanho_; }
  // The default value as the Jet expression text ("" when none).
  const std::string& DefaultValue() const { return padrao_; }
  long Attributes() const { return atributos_; }
  bool Required() const { return obrigatorio_; }

  // On a field of a table in the file these rename the column / change its default;
  // on a new field they only set the property.
  void Name(std::string novo);
  void DefaultValue(std::string novo);
  void Attributes(long novos) { atributos_ = novos; }
  void Required(bool sim) { obrigatorio_ = sim; }

 private:
  friend struct interno::AcessoCatalogo;
  std::shared_ptr<interno::Conexao> conexao_;  // set when the field belongs to a table in the file
  std::string tabela_;
  std::string nome_;
  TipoCampo tipo_ = TipoCampo::Text;
  long tamanho_ = 0;
  std::string padrao_;
  long atributos_ = 0;
  bool obrigatorio_ = false;
};

class Index {
 public:
  Index() = default;

  const std::string& Name() const { return nome_; }
  // Field names in key order.
  const std::vector<std::string>& Fields() const { return campos_; }
  bool Unique() const { return unico_; }
  bool Primary() const { return primario_; }

  // Renames the index within its table (index names are per table).
  void Name(std::string novo);

 private:
  friend struct interno::AcessoCatalogo;
  std::shared_ptr<interno::Conexao> conexao_;
  std::string tabela_;
  std::string nome_;
  std::vector<std::string> campos_;
  std::string nomeSqlite_;
  bool unico_ = false;
  bool primario_ = false;
};

class TableDef {
 public:
  TableDef() = default;
  explicit TableDef(std::string nome);

  const std::string& Name() const { return nome_; }
  // Empty for a local table; the connect string ("ODBC;...") for a link.
  const std::string& Connect() const { return connect_; }
  const std::string& SourceTableName() const { return tabelaOrigem_; }
  long Attributes() const { return atributos_; }

  // On an appended table: renames it (Name) or changes its link (Connect,
  // SourceTableName, Attributes). On a new one: sets the property before Append.
  void Name(std::string novo);
  void Connect(std::string novo);
  void SourceTableName(std::string novo);
  void Attributes(long novos);

  const std::vector<Field>& Fields() const { return campos_; }
  Field Fields(std::string_view nome) const;  // 3265 when missing
  const std::vector<Index>& Indexes() const { return indices_; }
  Index Indexes(std::string_view nome) const;  // 3265 when missing

  // Before Append: adds a field to the new definition (for a link, the fields the link
  // is known to have). After Append the table is changed with ALTER TABLE instead.
  void AppendField(Field campo);

  // Reconnects a link to its server table and records its fields. Without a server
  // connection this fails with the ODBC failure (3146); on a local table with 3251.
  void RefreshLink();

 private:
  friend struct interno::AcessoCatalogo;
  std::shared_ptr<interno::Conexao> conexao_;  // null until appended
  std::string nome_;
  std::string connect_;
  std::string tabelaOrigem_;
  long atributos_ = 0;
  std::vector<Field> campos_;
  std::vector<Index> indices_;
};

}  // namespace motor
