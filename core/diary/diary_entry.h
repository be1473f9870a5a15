// DiaryEntry: a saved entry with the person's edits applied over the agent's content, and the page's filter.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/diary/diary_content.h"
#include "core/diary/diary_window.h"
#include "core/engine/base/json.h"

namespace pendrel {

// The person's overrides by edit key: a content field name, or "section/"
// followed by a section title. An empty text is a real edit. Agent writes
// never touch them.
using DiaryEdits = std::map<std::string, std::string>;

namespace DiaryEditsJSON {

// An object of texts, keys in ascending order.
JSON json(const DiaryEdits& edits);
// An object whose every value is a text; else EngineError::invalid.
DiaryEdits fromJSON(const JSON& value);

}  // namespace DiaryEditsJSON

struct DiaryEntry {
  std::string project;
  // The project's client when the entry was read.
  std::optional<std::string> client;
  // The workday, "YYYY-MM-DD".
  std::string day;
  // As stored at the first write.
  DiaryWindow window;
  // Unix milliseconds up to which the latest agent write's evidence reaches.
  std::int64_t through = 0;
  // Agent writes that stored something.
  std::int64_t revision = 0;
  DiaryContent content;
  DiaryEdits edits;

  // Entries are told apart within one workday by project.
  const std::string& id() const { return project; }
  // Written before its workday ended.
  bool early() const { return through < window.end; }
  std::string headline() const;
  std::string summary() const;
  // The edit, else the content's standup, else "".
  std::string standup() const;
  // The field sections that have a text ("What changed", "Decisions",
  // "Waiting on", "Suggested next"), then the custom sections with a text or
  // sources.
  std::vector<DiarySection> details() const;
  // The content's sections with their edited texts, then the person's own
  // sections (edits of titles no content section has), in key order.
  std::vector<DiarySection> customSections() const;

  friend bool operator==(const DiaryEntry&, const DiaryEntry&) = default;
};

// The entries the Diary page shows for a client and project filter.
struct DiaryPageData {
  std::vector<DiaryEntry> entries;

  // Keeps the order; with a client given, entries without a client go.
  DiaryPageData(std::vector<DiaryEntry> all, const std::optional<std::string>& client,
                const std::optional<std::string>& project);
};

}  // namespace pendrel
