// DiaryStore::decode and encode: the diary's records to and from their stored JSON text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/diary/diary_entry.h"
#include "core/engine/base/error.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/sql_row.h"

namespace pendrel::DiaryStore {

// A record read from JSON text (an absent text reads as "", which fails).
// Throws EngineError::invalid with the reader's message.
template <class Record>
Record decode(const std::optional<std::string>& text) {
  const JSON value = JSON::parse(text.value_or(""));
  if constexpr (std::is_same_v<Record, DiaryEdits>) {
    return DiaryEditsJSON::fromJSON(value);
  } else {
    return Record::fromJSON(value);
  }
}

// A record as compact JSON text.
template <class Record>
std::string encode(const Record& record) {
  if constexpr (std::is_same_v<Record, DiaryEdits>) {
    return DiaryEditsJSON::json(record).compactText();
  } else {
    return record.json().compactText();
  }
}

// Turns a reader's failure into EngineError::invalid "Stored <column> is
// unreadable: " + its message.
[[noreturn]] void unreadable(std::string_view column, const EngineError& fault);

// The record stored in a text column of the row; `column` names it with its
// table ("diary_entries.content") in the message of a failure.
template <class Record>
Record stored(const Row& row, std::string_view column) {
  try {
    return decode<Record>(row[column.substr(column.find('.') + 1)].stringValue());
  } catch (const EngineError& fault) {
    unreadable(column, fault);
  }
}

}  // namespace pendrel::DiaryStore
