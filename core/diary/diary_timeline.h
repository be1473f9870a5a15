// DiaryTimeline: the Diary timeline's rows, days with entries and quiet ranges between them.
#pragma once

#include <string>
#include <vector>

#include "core/diary/diary_entry.h"
#include "core/engine/base/day.h"

namespace pendrel::DiaryTimeline {

struct Row {
  enum class Kind { day, quiet };
  Kind kind = Kind::day;
  // A day row: the workday and its entries in input order.
  std::string day;
  std::vector<DiaryEntry> entries;
  // A quiet row: days without entries, from not after to.
  std::string from;
  std::string to;

  // The workday for a day row, "quiet/" + from for a quiet one.
  std::string id() const { return kind == Kind::day ? day : "quiet/" + from; }

  friend bool operator==(const Row&, const Row&) = default;
};

// Newest day first, from `through` down to `from`: a day with entries is a
// day row, consecutive days without are one quiet row, except that an empty
// `through` stands alone. Entries outside the range appear in no row.
std::vector<Row> rows(const std::vector<DiaryEntry>& entries, const Day& from, const Day& through);

}  // namespace pendrel::DiaryTimeline
