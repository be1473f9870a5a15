// DiaryEditRules: the editors' rows and the override rules of their fields.
#include "app/ui/diary/core/diary_edit_rules.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace pendrel::DiaryEditRules {

namespace {

DiaryEditRow rowOf(std::string key, std::string title, const DiaryEdits& edits, std::string generated) {
  std::string text = DiaryEditing::text(edits, key, generated);
  return {std::move(key), std::move(title), std::move(text), std::move(generated)};
}

// Headline, summary, then the record's optional fields.
template <class Content, std::size_t count>
std::vector<DiaryEditRow> fixedRows(const Content& content, const std::array<DiaryField<Content>, count>& fields,
                                    const DiaryEdits& edits) {
  std::vector<DiaryEditRow> rows{rowOf("headline", "Headline", edits, content.headline),
                                 rowOf("summary", "Summary", edits, content.summary)};
  if constexpr (std::is_same_v<Content, DiaryContent>) {
    rows.push_back(rowOf("standup", "Standup", edits, content.standup.value_or("")));
  }
  for (const auto& field : fields) {
    rows.push_back(rowOf(std::string(field.key), std::string(field.title), edits, (content.*field.field).value_or("")));
  }
  return rows;
}

std::string sectionKey(const std::string& title) { return std::string(DiaryEditing::sectionPrefix) + title; }

DiaryEditState stateOf(std::vector<DiaryEditRow> rows, const DiaryEdits& saved) {
  return {std::move(rows), saved, {}, saved};
}

}  // namespace

std::vector<DiaryEditRow> entryRows(const DiaryEntry& entry) {
  std::vector<DiaryEditRow> rows = fixedRows(entry.content, DiaryContent::fields, entry.edits);
  const auto& content = entry.content.sections;
  for (const auto& section : entry.customSections()) {
    std::string generated;
    if (content) {
      const auto own = std::find_if(content->begin(), content->end(),
                                    [&](const DiarySection& s) { return s.title == section.title; });
      if (own != content->end()) generated = own->text;
    }
    rows.push_back({sectionKey(section.title), section.title, section.text, std::move(generated)});
  }
  return rows;
}

std::vector<DiaryEditRow> retroRows(const DiaryRetro& retro) {
  std::vector<DiaryEditRow> rows = fixedRows(retro.content, DiaryRetroContent::fields, retro.edits);
  for (const auto& section : retro.content.sections.value_or(std::vector<DiarySection>{})) {
    rows.push_back(rowOf(sectionKey(section.title), section.title, retro.edits, section.text));
  }
  return rows;
}

DiaryEditState entryState(const DiaryEntry& entry) { return stateOf(entryRows(entry), entry.edits); }

DiaryEditState retroState(const DiaryRetro& retro) { return stateOf(retroRows(retro), retro.edits); }

const DiaryEditRow* row(const DiaryEditState& state, const std::string& key) {
  const auto found =
      std::find_if(state.rows.begin(), state.rows.end(), [&](const DiaryEditRow& r) { return r.key == key; });
  return found != state.rows.end() ? &*found : nullptr;
}

std::string shown(const DiaryEditState& state, const DiaryEditRow& row) {
  const auto typed = state.values.find(row.key);
  return typed != state.values.end() ? typed->second : row.text;
}

void typeEntry(DiaryEditState& state, const std::string& key, const std::string& text) {
  const DiaryEditRow* field = row(state, key);
  if (!field || text == shown(state, *field)) return;
  state.values[key] = text;
  if (text == field->text) {
    const auto saved = state.saved.find(key);
    if (saved != state.saved.end()) {
      state.overrides[key] = saved->second;
    } else {
      state.overrides.erase(key);
    }
  } else if (text == field->generated) {
    state.overrides.erase(key);
  } else {
    state.overrides[key] = text;
  }
}

void useAgentVersion(DiaryEditState& state, const std::string& key) {
  const DiaryEditRow* field = row(state, key);
  if (!field) return;
  state.values[key] = field->generated;
  state.overrides.erase(key);
}

bool overridden(const DiaryEditState& state, const std::string& key) { return state.overrides.contains(key); }

void typeRetro(DiaryEditState& state, const std::string& key, const std::string& text) {
  if (row(state, key)) state.values[key] = text;
}

DiaryEdits retroEdits(const DiaryEditState& state) {
  DiaryEdits edits = state.saved;
  for (const auto& field : state.rows) {
    const auto typed = state.values.find(field.key);
    if (typed == state.values.end()) continue;
    if (typed->second == field.generated) {
      edits.erase(field.key);
    } else {
      edits[field.key] = typed->second;
    }
  }
  return edits;
}

}  // namespace pendrel::DiaryEditRules
