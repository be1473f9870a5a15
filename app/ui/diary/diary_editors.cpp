// The entry and retrospective editors: their titles, sizes and what their saves store.
#include "app/ui/diary/diary_editors.h"

#include "app/ui/diary/core/diary_edit_store.h"

namespace pendrel {

DiaryEntryEditor::DiaryEntryEditor(std::string database, DiaryEntry entry, std::function<void()> didSave,
                                   QWidget* parent)
    : DiaryEditSheet(
          {QString::fromStdString("Edit " + entry.project + " diary"),
           QStringLiteral("Edited fields keep your wording when the agent refreshes the draft."), 540, 8, true,
           [database = std::move(database), entry](const DiaryEditState& state) {
             DiaryEditStore::saveEntry(database, entry, state.overrides);
           }},
          DiaryEditRules::entryState(entry), std::move(didSave), parent) {}

DiaryRetroEditor::DiaryRetroEditor(std::string database, DiaryRetro retro, std::function<void()> didSave,
                                   QWidget* parent)
    : DiaryEditSheet(
          {QString::fromStdString("Edit " + retro.project.value_or("All projects") + " \u00b7 " + retro.period.label()),
           QStringLiteral("Edited fields keep your wording when the agent writes the retrospective again."), 560, 10,
           false,
           [database = std::move(database), retro](const DiaryEditState& state) {
             DiaryEditStore::saveRetro(database, retro, DiaryEditRules::retroEdits(state));
           }},
          DiaryEditRules::retroState(retro), std::move(didSave), parent) {}

}  // namespace pendrel
