// ImportRow: one entries row as a reader gives it, packed into a single buffer while it waits for the writer.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/sql_value.h"
#include "core/engine/ledger/store.h"

namespace pendrel {

// The columns a reader set, each with its value's exact kind. An import holds
// many rows between reading and writing; a map of column names costs several
// times the row's own bytes and one allocation per column, this one buffer.
class ImportRow {
 public:
  class Builder;
  class Binder;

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

 private:
  // One packed column as stored in the row: a number, or bytes inside it.
  struct Cell {
    SQLValue::Kind kind = SQLValue::Kind::null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;

    SQLValue value() const;
    // The same kind and value, a real's bits and a text's bytes alike.
    bool same(const Cell& other) const;
  };

  // Hands each packed column to visit(position, cell) in packing order; a
  // visit that returns true ends the walk.
  template <class Visit>
  void walk(Visit visit) const;

  // Per column set: its position in Schema::entryFields, its kind, then an
  // 8-byte number or a 4-byte length and the bytes.
  std::string bytes_;
};

// Binds rows, one after another, to parameters 1 .. N of an insert of every
// entries column in the ledger's order that runs with runKeepingBindings():
// each run sees the values of values(), but a parameter is bound again only
// when its value differs from the one bound for the row before. Most columns
// of a file's rows repeat (its session, folder, model, zero counts), and a
// bind is a call into SQLite under its connection's lock. Texts and blobs
// point into the rows, so every row bound since the last clear() must stay
// until the next.
class ImportRow::Binder {
 public:
  // The statement's parameters must be unbound, as a new statement's are.
  explicit Binder(PreparedStatement& insert);

  void bind(const ImportRow& row);
  // Binds a text in place of the column's value for the coming run only:
  // the next row binds that column again.
  void bindText(std::size_t column, std::string_view text);
  // Unbinds every parameter, so the rows bound so far may go; also after a
  // failed bind or run, which leaves the parameters unknown.
  void clear();

 private:
  void put(std::size_t column, const Cell& value);

  PreparedStatement& insert_;
  // Each column's value as the statement holds it (unbound: NULL); nothing
  // after a bindText() or a failure, and then bound whatever the next row holds.
  std::array<std::optional<Cell>, Schema::entryFields.size()> bound_;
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
