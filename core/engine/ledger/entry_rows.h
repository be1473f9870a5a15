// EntryRows: entries rows read into entries in place, keeping a row as stored only when its values need it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/ledger/entry.h"
#include "core/engine/ledger/sql_cursor.h"
#include "core/engine/ledger/sql_row.h"

namespace pendrel {

// Reads the rows of one result of "SELECT * FROM entries". The columns are
// matched by name once (a name the result lacks reads as null). A row whose
// values all read back exactly as the typed fields (text in the text
// columns, integers in the integer ones, id, kind and at present, and the
// result exactly the table's columns) is held in the typed fields alone;
// any other row also keeps its values as stored, which its JSON then shows.
class EntryRows {
 public:
  // With a shared pool, readers on several threads share their texts.
  explicit EntryRows(LockedTextPool* sharedTexts = nullptr) : texts_(sharedTexts) {}

  void read(Entry& entry, const SQLCursor& cursor);
  void read(Entry& entry, const Row& row);

 private:
  template <class Values>
  bool readFields(Entry& entry, const Values& values);
  template <class Names>
  void match(int count, const Names& name);
  void match(const SQLCursor& cursor);
  const SharedText& pooled(std::size_t field, std::string_view text);

  // The column of each field, or -1.
  std::array<int, Entry::fields.size()> positions_{};
  bool exactColumns_ = false;
  // The column names of the cursor's result, once a row needs them.
  std::shared_ptr<const std::vector<std::string>> cursorColumns_;
  // The names the positions were matched against, for rows.
  std::shared_ptr<const std::vector<std::string>> rowColumns_;
  bool matched_ = false;
  // The repeated texts of the rows read, shared between their entries, and
  // each field's text in the row read last.
  TextPool texts_;
  std::array<SharedText, Entry::fields.size()> lastTexts_;
};

}  // namespace pendrel
