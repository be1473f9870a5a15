// ImportRow: one entries row as a reader gives it, packed into a single buffer while it waits for the writer.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/sql_value_view.h"
#include "core/engine/ledger/sql_value.h"
#include "core/engine/ledger/store.h"

namespace pendrel {

// The columns a reader set, each with its value's exact kind. An import holds
// many rows between reading and writing; a map of column names costs several
// times the row's own bytes and one allocation per column, this one buffer.
class ImportRow {
 public:
  class Builder;
  // Every entries column in the ledger's order.
  using Cells = std::array<SQLValueView, Schema::entryFields.size()>;

  ImportRow() = default;
  // The entries columns among the fields; other keys are dropped, as the ledger ignores them.
  explicit ImportRow(const Store::EntryFields& fields);

  // The columns set, by name.
  Store::EntryFields fields() const;
  // A column's value; nothing when the reader left it out.
  std::optional<SQLValue> find(std::string_view column) const;
  // The same; a left-out column throws std::out_of_range.
  SQLValue at(std::string_view column) const;
  // Every entries column in the ledger's order, a left-out one as
  // Store::addEntry defaults it. Reuses the values' storage.
  void values(SQLParameters& into) const;
  // The same as cells whose bytes point into this row.
  void cells(Cells& into) const;
  // Asks the processor to load the row's bytes into its cache ahead of use.
  void prefetch() const;
  // The packed bytes, for a row kept outside memory a while; fromBytes() gives
  // the row back from them.
  std::string_view bytes() const { return bytes_; }
  static ImportRow fromBytes(std::string_view bytes);

 private:
  // One packed column as stored in the row: a number, or bytes inside it.
  using Cell = SQLValueView;

  // Hands each packed column to visit(position, cell) in packing order; a
  // visit that returns true ends the walk.
  template <class Visit>
  void walk(Visit visit) const;

  // Per column set: its position in Schema::entryFields, its kind, then an
  // 8-byte number or a 4-byte length and the bytes.
  std::string bytes_;
};

// The position of an entries column, fixed when compiling: a name that is no
// column does not compile.
consteval std::size_t entryColumn(std::string_view name) {
  const std::size_t at = Schema::entryField(name);
  if (at == Schema::entryFields.size()) throw "no such entries column";
  return at;
}

// A row put together column by column, for readers that build many rows of
// the same shape: no map of column names, and a builder kept from row to row
// reuses its values' storage. Setting a column again replaces its value.
class ImportRow::Builder {
 public:
  // By position in Schema::entryFields.
  void set(std::size_t column, const SQLValue& value) { values_[column] = value; }
  // Every entries column among the fields; other keys are dropped.
  void set(const Store::EntryFields& fields);
  // Leaves every column out again.
  void clear();
  ImportRow row() const;

 private:
  std::array<std::optional<SQLValue>, Schema::entryFields.size()> values_;
};

}  // namespace pendrel
