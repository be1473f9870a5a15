// DiaryContent: JSON form, validation rules and the source check.
#include "core/diary/diary_content.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "core/diary/diary_json.h"
#include "core/engine/base/error.h"
#include "core/engine/base/text.h"
#include "core/platform/unicode.h"
#include "core/platform/url_components.h"

namespace pendrel {
namespace {

constexpr std::size_t titleLimit = 250;
constexpr std::size_t sectionLimit = 20;
constexpr std::size_t sectionTitleLimit = 100;
constexpr std::size_t addressLimit = 4096;

template <class Record>
std::optional<std::vector<Record>> records(const JSON& object, std::string_view key) {
  const JSON::Array* items = DiaryJSON::optionalArray(object, key);
  if (!items) return std::nullopt;
  std::vector<Record> list;
  list.reserve(items->size());
  for (const JSON& item : *items) list.push_back(Record::fromJSON(item));
  return list;
}

bool isHTTP(std::string scheme) {
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme == "http" || scheme == "https";
}

void setOptional(JSON& value, std::string_view key, const std::optional<std::string>& text) {
  if (text) value.set(key, *text);
}

}  // namespace

namespace DiaryText {

bool fits(std::string_view text, std::size_t limit) {
  // Clusters hold at least one byte, so a short text needs no counting.
  return text.size() <= limit || unicode::graphemeCount(text) <= limit;
}

void addUnique(std::vector<DiarySource>& list, const std::vector<DiarySource>& sources) {
  for (const auto& source : sources) {
    if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
  }
}

void validate(const std::string& headline, const std::string& summary,
              std::initializer_list<const std::optional<std::string>*> texts,
              const std::optional<std::vector<DiarySection>>& sections,
              const std::optional<std::vector<DiarySource>>& sources, const std::vector<DiarySource>& all,
              Limits limits) {
  auto fail = [] { throw EngineError::invalid(std::string(DiaryContent::invalidMessage)); };
  if (pythonBlank(headline) || !fits(headline, titleLimit) || pythonBlank(summary) || !fits(summary, limits.text)) {
    fail();
  }
  for (const auto* text : texts) {
    if (*text && !fits(**text, limits.text)) fail();
  }
  const auto& sectionList = sections ? *sections : std::vector<DiarySection>{};
  if (sectionList.size() > sectionLimit) fail();
  std::set<std::string> titles;
  for (const auto& section : sectionList) {
    if (!titles.insert(section.title).second) fail();
  }
  std::size_t sourceCount = sources ? sources->size() : 0;
  for (const auto& section : sectionList) {
    if (pythonBlank(section.title) || !fits(section.title, sectionTitleLimit) || !fits(section.text, limits.text)) {
      fail();
    }
    sourceCount += section.sources ? section.sources->size() : 0;
  }
  if (sourceCount > limits.sources) fail();
  for (const auto& source : all) {
    if (!source.isValid()) fail();
  }
}

std::optional<std::vector<DiarySource>> sources(const JSON& object) { return records<DiarySource>(object, "sources"); }

std::optional<std::vector<DiarySection>> sections(const JSON& object) {
  return records<DiarySection>(object, "sections");
}

}  // namespace DiaryText

bool DiarySource::isValid() const {
  if (pythonBlank(title) || !DiaryText::fits(title, titleLimit) || !DiaryText::fits(url, addressLimit)) {
    return false;
  }
  const auto parts = URLComponents::parse(url);
  return parts && parts->scheme && isHTTP(*parts->scheme) && parts->host && !parts->host->empty() && !parts->user &&
         !parts->password;
}

JSON DiarySource::json() const { return JSON::object({{"title", title}, {"url", url}}); }

DiarySource DiarySource::fromJSON(const JSON& value) {
  DiaryJSON::object(value, "source");
  DiarySource source{DiaryJSON::string(value, "title"), DiaryJSON::string(value, "url")};
  if (!URLComponents::parse(source.url)) throw EngineError::invalid("\"url\" must be a URL: " + pythonRepr(source.url));
  return source;
}

JSON DiarySection::json() const {
  JSON value = JSON::object({{"title", title}, {"text", text}});
  if (sources) value.set("sources", DiaryText::array(*sources));
  return value;
}

DiarySection DiarySection::fromJSON(const JSON& value) {
  DiaryJSON::object(value, "section");
  return {DiaryJSON::string(value, "title"), DiaryJSON::string(value, "text"), DiaryText::sources(value)};
}

const std::array<DiaryField<DiaryContent>, 4> DiaryContent::fields = {{
    {"outcomes", "What changed", &DiaryContent::outcomes},
    {"decisions", "Decisions", &DiaryContent::decisions},
    {"blockers", "Waiting on", &DiaryContent::blockers},
    {"next_steps", "Suggested next", &DiaryContent::nextSteps},
}};

void DiaryContent::validate() const {
  DiaryText::validate(headline, summary, {&standup, &outcomes, &decisions, &blockers, &nextSteps}, sections, sources,
                      allSources(), {12000, 100});
}

std::vector<DiarySource> DiaryContent::allSources() const {
  std::vector<DiarySource> list;
  if (sources) DiaryText::addUnique(list, *sources);
  if (sections) {
    for (const auto& section : *sections) {
      if (section.sources) DiaryText::addUnique(list, *section.sources);
    }
  }
  return list;
}

JSON DiaryContent::json() const {
  JSON value = JSON::object({{"headline", headline}, {"summary", summary}});
  setOptional(value, "standup", standup);
  setOptional(value, "outcomes", outcomes);
  setOptional(value, "decisions", decisions);
  setOptional(value, "blockers", blockers);
  if (sections) value.set("sections", DiaryText::array(*sections));
  if (sources) value.set("sources", DiaryText::array(*sources));
  setOptional(value, "next_steps", nextSteps);
  return value;
}

DiaryContent DiaryContent::fromJSON(const JSON& value) {
  DiaryJSON::object(value, "entry");
  return {DiaryJSON::string(value, "headline"),
          DiaryJSON::string(value, "summary"),
          DiaryJSON::optionalString(value, "standup"),
          DiaryJSON::optionalString(value, "outcomes"),
          DiaryJSON::optionalString(value, "decisions"),
          DiaryJSON::optionalString(value, "blockers"),
          DiaryJSON::optionalString(value, "next_steps"),
          DiaryText::sections(value),
          DiaryText::sources(value)};
}

}  // namespace pendrel
