// DiaryEditRules: the fields of the entry and retrospective editors and how typing in them becomes the edits map.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/diary/diary_entry.h"
#include "core/diary/diary_retro.h"

namespace pendrel {

// One field of an editor.
struct DiaryEditRow {
  // The edits key: a content field, or "section/" and the section title.
  std::string key;
  std::string title;
  // What the field shows before anything is typed: the saved edit, else the agent's text.
  std::string text;
  // The agent's text; empty where the agent wrote nothing.
  std::string generated;

  friend bool operator==(const DiaryEditRow&, const DiaryEditRow&) = default;
};

// What one presentation of an editor holds.
struct DiaryEditState {
  std::vector<DiaryEditRow> rows;
  // The edits as loaded.
  DiaryEdits saved;
  // What the person typed, by key.
  std::map<std::string, std::string> values;
  // The entry editor's edits to save; it starts as the saved map.
  DiaryEdits overrides;
};

namespace DiaryEditRules {

// Headline, summary and standup, the four content fields, then a row per
// section as the entry lists them, the person's own sections included.
std::vector<DiaryEditRow> entryRows(const DiaryEntry& entry);
// Headline, summary, the four retrospective fields, then a row per section
// of the agent's content; edits of other sections have no row.
std::vector<DiaryEditRow> retroRows(const DiaryRetro& retro);

DiaryEditState entryState(const DiaryEntry& entry);
DiaryEditState retroState(const DiaryRetro& retro);

// The row of a key; null for none.
const DiaryEditRow* row(const DiaryEditState& state, const std::string& key);
// What typed, else the row's text.
std::string shown(const DiaryEditState& state, const DiaryEditRow& row);

// The entry editor takes a field's new text: the same text changes nothing;
// the last saved text brings the saved edit back (or none); the agent's text
// drops the edit; any other text, an empty one too, is the edit.
void typeEntry(DiaryEditState& state, const std::string& key, const std::string& text);
// The field shows the agent's text again and keeps no edit.
void useAgentVersion(DiaryEditState& state, const std::string& key);
// Whether the field keeps a wording of the person's, which "Use agent version" drops.
bool overridden(const DiaryEditState& state, const std::string& key);

// The retrospective editor only remembers what is typed.
void typeRetro(DiaryEditState& state, const std::string& key, const std::string& text);
// The saved edits with each typed field applied: the agent's text drops the
// edit, any other is the edit. Untouched fields and keys without a row keep
// their edits.
DiaryEdits retroEdits(const DiaryEditState& state);

}  // namespace DiaryEditRules

}  // namespace pendrel
