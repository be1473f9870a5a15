// DiaryEntry's edit-aware accessors, the edits' JSON form and the page filter.
#include "core/diary/diary_entry.h"

#include <algorithm>

#include "core/diary/diary_json.h"
#include "core/engine/base/error.h"

namespace pendrel {
namespace {

constexpr std::string_view sectionPrefix = "section/";

std::string sectionKey(const std::string& title) { return std::string(sectionPrefix) + title; }

}  // namespace

namespace DiaryEditsJSON {

JSON json(const DiaryEdits& edits) {
  JSON value = JSON::object();
  for (const auto& [key, text] : edits) value.mutablePairs()->emplace_back(key, text);
  return value;
}

DiaryEdits fromJSON(const JSON& value) {
  DiaryEdits edits;
  for (const auto& [key, text] : *DiaryJSON::object(value, "edits map").pairs()) {
    if (!text.string()) throw EngineError::invalid("The edit \"" + key + "\" must be a string");
    edits.insert_or_assign(key, *text.string());
  }
  return edits;
}

}  // namespace DiaryEditsJSON

std::string DiaryEntry::headline() const {
  const auto edit = edits.find("headline");
  return edit != edits.end() ? edit->second : content.headline;
}

std::string DiaryEntry::summary() const {
  const auto edit = edits.find("summary");
  return edit != edits.end() ? edit->second : content.summary;
}

std::string DiaryEntry::standup() const {
  const auto edit = edits.find("standup");
  return edit != edits.end() ? edit->second : content.standup.value_or("");
}

std::vector<DiarySection> DiaryEntry::customSections() const {
  std::vector<DiarySection> list;
  std::vector<std::string> contentKeys;
  if (content.sections) {
    for (const auto& section : *content.sections) {
      const std::string key = sectionKey(section.title);
      const auto edit = edits.find(key);
      list.push_back({section.title, edit != edits.end() ? edit->second : section.text, section.sources});
      contentKeys.push_back(key);
    }
  }
  // The map keeps its keys in ascending order already.
  for (auto edit = edits.lower_bound(std::string(sectionPrefix)); edit != edits.end(); ++edit) {
    if (!edit->first.starts_with(sectionPrefix)) break;
    if (std::find(contentKeys.begin(), contentKeys.end(), edit->first) != contentKeys.end()) continue;
    list.push_back({edit->first.substr(sectionPrefix.size()), edit->second, std::nullopt});
  }
  return list;
}

std::vector<DiarySection> DiaryEntry::details() const {
  std::vector<DiarySection> list;
  for (const auto& field : DiaryContent::fields) {
    const auto edit = edits.find(std::string(field.key));
    const std::optional<std::string> value = edit != edits.end() ? edit->second : content.*field.field;
    if (value && !value->empty()) list.push_back({std::string(field.title), *value, std::nullopt});
  }
  for (auto& section : customSections()) {
    if (!section.text.empty() || (section.sources && !section.sources->empty())) list.push_back(std::move(section));
  }
  return list;
}

DiaryPageData::DiaryPageData(std::vector<DiaryEntry> all, const std::optional<std::string>& client,
                             const std::optional<std::string>& project) {
  for (auto& entry : all) {
    if (client && entry.client != client) continue;
    if (project && entry.project != *project) continue;
    entries.push_back(std::move(entry));
  }
}

}  // namespace pendrel
