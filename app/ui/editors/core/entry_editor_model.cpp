// The entry sheet's checks, subtitle and hand-back in its two modes.
#include "app/ui/editors/core/entry_editor_model.h"

#include <algorithm>

#include "app/ui/kit/core/typed_values.h"

namespace pendrel {

const std::vector<EntryEditorModel::Choice>& EntryEditorModel::presets() {
  static const std::vector<Choice> minutes = {{"15 min", "15"}, {"30 min", "30"}, {"1 h", "60"}, {"2 h", "120"}};
  return minutes;
}

const std::vector<EntryEditorModel::Choice>& EntryEditorModel::activities() {
  static const std::vector<Choice> kinds = {{"Prompting", "prompting"}, {"Reviewing", "reviewing"}, {"Other", "other"}};
  return kinds;
}

bool EntryEditorModel::canSave() const {
  const std::optional<std::string> normalized = normalizedAmount(amount);
  if (!normalized) return false;
  if (isExpense) return !trimmed(description).empty();
  // Digits with an optional point: above zero exactly when some digit is not 0.
  return std::any_of(normalized->begin(), normalized->end(), [](char c) { return c >= '1' && c <= '9'; });
}

std::string EntryEditorModel::subtitle(const DateTexts& texts, double now) const {
  std::string text = isExpense ? "Log expense" : "Log human time";
  if (project.client) text += " \u00B7 " + *project.client;
  return text + " \u00B7 " + texts.formatted(now, "EEEEdMMMM");
}

std::optional<EditorCommands::EntryResult> EntryEditorModel::result() const {
  const std::optional<std::string> normalized = normalizedAmount(amount);
  if (!normalized) return std::nullopt;
  return EditorCommands::EntryResult{*normalized, isExpense ? trimmed(description) : activity, trimmed(task),
                                     isExpense && reimbursable};
}

}  // namespace pendrel
