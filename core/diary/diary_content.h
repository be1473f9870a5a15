// DiaryContent: a daily entry's text as the agent submits it, its JSON form, validation and cited sources.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/json.h"

namespace pendrel {

// A cited link. The address is kept as given; reading it requires an RFC
// 3986 URI reference, and isValid() asks more of it.
struct DiarySource {
  std::string title;
  std::string url;

  // A title that is not blank and has at most 250 characters; an absolute
  // http or https address (scheme in any case) of at most 4096 characters,
  // with a host that is not empty and no user name or password.
  bool isValid() const;

  JSON json() const;
  static DiarySource fromJSON(const JSON& value);

  friend bool operator==(const DiarySource&, const DiarySource&) = default;
};

struct DiarySection {
  std::string title;
  std::string text;
  // An absent list differs from an empty one.
  std::optional<std::vector<DiarySource>> sources;

  JSON json() const;
  static DiarySection fromJSON(const JSON& value);

  friend bool operator==(const DiarySection&, const DiarySection&) = default;
};

// One of a record's optional text fields: its JSON and edit key, the title
// it is shown under, and the field.
template <class Record>
struct DiaryField {
  std::string_view key;
  std::string_view title;
  std::optional<std::string> Record::*field;
};

// Absent optional fields and present empty ones stay apart through writing,
// reading and comparing.
struct DiaryContent {
  std::string headline;
  std::string summary;
  std::optional<std::string> standup;
  std::optional<std::string> outcomes;
  std::optional<std::string> decisions;
  std::optional<std::string> blockers;
  std::optional<std::string> nextSteps;
  std::optional<std::vector<DiarySection>> sections;
  std::optional<std::vector<DiarySource>> sources;

  // The four optional text fields with their edit keys and display titles.
  static const std::array<DiaryField<DiaryContent>, 4> fields;

  // The one message of every validation failure.
  static constexpr std::string_view invalidMessage =
      "Provide a headline, a summary, distinct section titles, and valid HTTP or HTTPS source links.";

  // Throws EngineError::invalid with invalidMessage unless the content keeps
  // the limits (counted in user-perceived characters of the text as given),
  // its section titles are distinct and every source passes its check.
  void validate() const;
  // The content's own sources, then each section's, every one once: a repeat
  // of the same title and address is skipped.
  std::vector<DiarySource> allSources() const;

  // Keys "headline", "summary", "standup", "outcomes", "decisions",
  // "blockers", "sections", "sources", "next_steps", optional ones only when
  // present.
  JSON json() const;
  // Keys by name, null counting as absent; unknown keys ignored; wrong types,
  // missing required keys and unreadable addresses throw EngineError::invalid.
  static DiaryContent fromJSON(const JSON& value);

  friend bool operator==(const DiaryContent&, const DiaryContent&) = default;
};

namespace DiaryText {

// The limits of a record's texts and sources, in user-perceived characters.
struct Limits {
  std::size_t text;
  std::size_t sources;
};

// The checks every agent-written record passes, in order: a headline that
// is not blank, of at most 250 characters; a summary that is not blank; the
// summary and the present optional texts within the text limit; at most 20
// sections with distinct titles, each title not blank and of at most 100
// characters, each text within the text limit; at most `limits.sources`
// sources counted with duplicates; every source of `all` valid. Throws
// EngineError::invalid DiaryContent::invalidMessage.
void validate(const std::string& headline, const std::string& summary,
              std::initializer_list<const std::optional<std::string>*> texts,
              const std::optional<std::vector<DiarySection>>& sections,
              const std::optional<std::vector<DiarySource>>& sources, const std::vector<DiarySource>& all,
              Limits limits);

// True when the text has at most `limit` user-perceived characters.
bool fits(std::string_view text, std::size_t limit);
// Appends each source that the list does not hold yet, in order.
void addUnique(std::vector<DiarySource>& list, const std::vector<DiarySource>& sources);
// The list members "sources" and "sections" of a record, absent when the key
// is missing or null.
std::optional<std::vector<DiarySource>> sources(const JSON& object);
std::optional<std::vector<DiarySection>> sections(const JSON& object);
// A list of records in JSON form.
template <class Record>
JSON array(const std::vector<Record>& records) {
  JSON::Array items;
  for (const auto& record : records) items.push_back(record.json());
  return JSON(std::move(items));
}

}  // namespace DiaryText

}  // namespace pendrel
