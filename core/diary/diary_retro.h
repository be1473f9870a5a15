// DiaryRetroContent and DiaryRetro: a retrospective's text as the agent writes it, and as saved with the person's edits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/diary/diary_content.h"
#include "core/diary/diary_entry.h"
#include "core/diary/diary_period.h"
#include "core/engine/base/json.h"

namespace pendrel {

// Absent optional fields and present empty ones stay apart.
struct DiaryRetroContent {
  std::string headline;
  std::string summary;
  std::optional<std::string> highlights;
  std::optional<std::string> shipped;
  std::optional<std::string> stillOpen;
  std::optional<std::string> lookingAhead;
  std::optional<std::vector<DiarySection>> sections;
  std::optional<std::vector<DiarySource>> sources;

  // "highlights" (Highlights), "shipped" (Shipped), "still_open" (Still
  // open), "looking_ahead" (Looking ahead).
  static const std::array<DiaryField<DiaryRetroContent>, 4> fields;

  // The checks of entry content with room for longer texts (20000
  // characters) and more sources (200); the same one message.
  void validate() const;
  // The sections' sources in section order, then the content's own, each
  // source once.
  std::vector<DiarySource> allSources() const;

  // "headline" and "summary" always; "highlights", "shipped", "sections",
  // "sources", "still_open", "looking_ahead" only when present.
  JSON json() const;
  // Keys by name, null counting as absent; throws EngineError::invalid.
  static DiaryRetroContent fromJSON(const JSON& value);

  friend bool operator==(const DiaryRetroContent&, const DiaryRetroContent&) = default;
};

// One saved retrospective of a project, or of all projects combined (no project).
struct DiaryRetro {
  std::optional<std::string> project;
  DiaryPeriod period;
  // 1 after the first save, one more at every later one.
  std::int64_t revision = 0;
  DiaryRetroContent content;
  DiaryEdits edits;
  // Unix milliseconds of the last agent save.
  std::int64_t writtenAt = 0;
  // The period had ended at the last agent save.
  bool complete = false;

  // The project ("" when combined), "/" and the period key: "Acme/2026-Q1", "/2026".
  std::string id() const { return project.value_or("") + "/" + period.key(); }
  std::string headline() const;
  std::string summary() const;
  // The field sections that have a text, then the content's sections (with
  // their edits) that have a text or sources.
  std::vector<DiarySection> details() const;

  friend bool operator==(const DiaryRetro&, const DiaryRetro&) = default;
};

}  // namespace pendrel
