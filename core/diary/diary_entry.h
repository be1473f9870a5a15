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

// Reading agent-written records through the person's edits.
namespace DiaryEditing {

inline constexpr std::string_view sectionPrefix = "section/";

// The edit under the key when there is one, else the text.
std::string text(const DiaryEdits& edits, std::string_view key, const std::string& text);
// The sections with each text replaced by its "section/" + title edit;
// titles and sources stay.
std::vector<DiarySection> sections(const std::optional<std::vector<DiarySection>>& sections, const DiaryEdits& edits);
// What a reader sees: each field whose text (its edit, else the field) is
// present and not empty, as a section under the field's title; then each of
// `shown` that has a text or sources. An empty edit therefore hides.
template <class Record, std::size_t count>
std::vector<DiarySection> details(const Record& record, const std::array<DiaryField<Record>, count>& fields,
                                  const DiaryEdits& edits, const std::vector<DiarySection>& shown) {
  std::vector<DiarySection> list;
  for (const auto& field : fields) {
    const auto edit = edits.find(std::string(field.key));
    const std::optional<std::string> value = edit != edits.end() ? edit->second : record.*field.field;
    if (value && !value->empty()) list.push_back({std::string(field.title), *value, std::nullopt});
  }
  for (const auto& section : shown) {
    if (!section.text.empty() || (section.sources && !section.sources->empty())) list.push_back(section);
  }
  return list;
}

}  // namespace DiaryEditing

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
