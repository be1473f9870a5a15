// EntryRows: typed reads of entries rows from a running statement or a Row.
#include "core/engine/ledger/entry_rows.h"

#include <string_view>
#include <type_traits>

namespace pendrel {
namespace {

// A Row read as a cursor reads its statement.
struct RowCell {
  const SQLValue& value;
  SQLValue::Kind kind() const { return value.kind(); }
  std::optional<std::int64_t> intValue() const { return value.intValue(); }
  std::string_view textOfText() const { return *value.text(); }
  std::int64_t integerOfInteger() const { return *value.intValue(); }
};

struct RowValues {
  const Row& row;
  RowCell cell(int column) const { return {row.values[column]}; }
};

}  // namespace

template <class Names>
void EntryRows::match(int count, const Names& name) {
  exactColumns_ = count == static_cast<int>(Entry::fields.size());
  for (std::size_t field = 0; field < Entry::fields.size(); ++field) {
    positions_[field] = -1;
    for (int column = 0; column < count; ++column) {
      if (name(column) == Entry::fields[field]) {
        positions_[field] = column;
        break;
      }
    }
    exactColumns_ = exactColumns_ && positions_[field] == static_cast<int>(field);
  }
  matched_ = true;
}

template <class Values>
bool EntryRows::readFields(Entry& entry, const Values& values) {
  bool exact = exactColumns_;
  // Each column is read once: every read of a running statement takes the
  // connection's lock.
  const auto text = [&](std::size_t field, auto& into) {
    if (positions_[field] < 0) return into.reset();
    const auto cell = values.cell(positions_[field]);
    const SQLValue::Kind found = cell.kind();
    if (found != SQLValue::Kind::text) into.reset();
    else if constexpr (std::is_same_v<std::remove_reference_t<decltype(into)>, SharedText>) into = pooled(field, cell.textOfText());
    else into.emplace(cell.textOfText());
    exact = exact && (found == SQLValue::Kind::text || found == SQLValue::Kind::null);
  };
  const auto integer = [&](std::size_t field, auto& into) {
    if (positions_[field] < 0) return into.reset();
    const auto cell = values.cell(positions_[field]);
    const SQLValue::Kind found = cell.kind();
    if (found == SQLValue::Kind::integer) {
      into = cell.integerOfInteger();
    } else if (found == SQLValue::Kind::null) {
      into.reset();
    } else {
      into = cell.intValue();
    }
    exact = exact && (found == SQLValue::Kind::integer || found == SQLValue::Kind::null);
  };
  std::optional<std::string> required;
  text(0, required);
  exact = exact && required;
  entry.id = std::move(required).value_or("");
  text(1, required);
  exact = exact && required;
  entry.kind = std::move(required).value_or("");
  std::optional<std::int64_t> at;
  integer(2, at);
  exact = exact && at;
  entry.at = at.value_or(0);
  entry.source = Entry::Source::record;
  text(3, entry.provider);
  text(4, entry.model);
  text(5, entry.session);
  text(6, entry.folder);
  text(7, entry.branch);
  text(8, entry.task);
  text(9, entry.project);
  text(10, entry.label);
  integer(11, entry.millis);
  integer(12, entry.input);
  integer(13, entry.cached);
  integer(14, entry.cacheWrite);
  integer(15, entry.output);
  integer(16, entry.cents);
  integer(17, entry.reimbursable);
  integer(18, entry.promptTokens);
  integer(19, entry.cacheWrite1h);
  integer(20, entry.reasoning);
  text(21, entry.tier);
  text(22, entry.recordedUSD);
  integer(23, entry.webSearches);
  text(24, entry.dedupeKey);
  integer(25, entry.replica);
  return exact;
}

const SharedText& EntryRows::pooled(std::size_t field, std::string_view text) {
  // Neighbouring rows often repeat a field's text, which spares the look-up.
  SharedText& last = lastTexts_[field];
  if (!last || *last != text) last = texts_(text);
  return last;
}

void EntryRows::match(const SQLCursor& cursor) {
  if (!matched_) match(cursor.columns(), [&](int column) { return cursor.name(column); });
}

void EntryRows::read(Entry& entry, const SQLCursor& cursor) {
  match(cursor);
  if (readFields(entry, cursor)) return;
  if (!cursorColumns_) {
    auto names = std::make_shared<std::vector<std::string>>();
    for (int column = 0; column < cursor.columns(); ++column) names->emplace_back(cursor.name(column));
    cursorColumns_ = std::move(names);
  }
  auto stored = std::make_shared<Row>(Row{cursorColumns_, {}});
  for (int column = 0; column < cursor.columns(); ++column) stored->values.push_back(cursor.value(column));
  entry.storedRow = std::move(stored);
}

void EntryRows::read(Entry& entry, const Row& row) {
  if (!matched_ || row.columns != rowColumns_) {
    rowColumns_ = row.columns;
    const std::size_t count = std::min(row.columns->size(), row.values.size());
    match(static_cast<int>(count), [&](int column) { return std::string_view((*row.columns)[column]); });
  }
  if (!readFields(entry, RowValues{row})) entry.storedRow = std::make_shared<const Row>(row);
}

}  // namespace pendrel
