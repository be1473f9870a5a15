// DiaryEntry's edit-aware accessors, the edits' JSON form and the page filter.
#include "core/diary/diary_entry.h"

#include <algorithm>

#include "core/diary/diary_json.h"
#include "core/engine/base/error.h"

namespace pendrel {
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

namespace DiaryEditing {

std::string text(const DiaryEdits& edits, std::string_view key, const std::string& text) {
  const auto edit = edits.find(std::string(key));
  return edit != edits.end() ? edit->second : text;
}

std::vector<DiarySection> sections(const std::optional<std::vector<DiarySection>>& sections, const DiaryEdits& edits) {
  std::vector<DiarySection> list;
  if (!sections) return list;
  for (const auto& section : *sections) {
    list.push_back({section.title, text(edits, std::string(sectionPrefix) + section.title, section.text), section.sources});
  }
  return list;
}

}  // namespace DiaryEditing

std::string DiaryEntry::headline() const { return DiaryEditing::text(edits, "headline", content.headline); }

std::string DiaryEntry::summary() const { return DiaryEditing::text(edits, "summary", content.summary); }

std::string DiaryEntry::standup() const {
  return DiaryEditing::text(edits, "standup", content.standup.value_or(""));
}

std::vector<DiarySection> DiaryEntry::customSections() const {
  std::vector<DiarySection> list = DiaryEditing::sections(content.sections, edits);
  // The map keeps its keys in ascending order already.
  const std::string_view prefix = DiaryEditing::sectionPrefix;
  for (auto edit = edits.lower_bound(std::string(prefix)); edit != edits.end() && edit->first.starts_with(prefix);
       ++edit) {
    const std::string title = edit->first.substr(prefix.size());
    const bool ofContent = std::any_of(list.begin(), list.end(), [&](const DiarySection& s) { return s.title == title; });
    if (!ofContent) list.push_back({title, edit->second, std::nullopt});
  }
  return list;
}

std::vector<DiarySection> DiaryEntry::details() const {
  return DiaryEditing::details(content, DiaryContent::fields, edits, customSections());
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
