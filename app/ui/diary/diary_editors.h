// DiaryEntryEditor and DiaryRetroEditor: the sheets that reword one entry or one retrospective.
#pragma once

#include <functional>
#include <string>

#include "app/ui/diary/diary_edit_sheet.h"
#include "core/diary/diary_entry.h"
#include "core/diary/diary_retro.h"

namespace pendrel {

// Every field shows the person's wording where there is one, else the
// agent's; a field with an edit offers "Use agent version". The edits map
// saved replaces the entry's.
class DiaryEntryEditor : public DiaryEditSheet {
  Q_OBJECT

 public:
  // `didSave` runs after a successful save, before the sheet closes.
  DiaryEntryEditor(std::string database, DiaryEntry entry, std::function<void()> didSave, QWidget* parent = nullptr);
};

// Only the fields typed in change their edits; edits of sections the agent
// no longer writes are kept.
class DiaryRetroEditor : public DiaryEditSheet {
  Q_OBJECT

 public:
  DiaryRetroEditor(std::string database, DiaryRetro retro, std::function<void()> didSave, QWidget* parent = nullptr);
};

}  // namespace pendrel
