// EntryEditorModel: logging human time or an expense for one project: typed values, checks and hand-back.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/navigation/editor_commands.h"
#include "app/ui/kit/core/date_texts.h"

namespace pendrel {

struct EntryEditorModel {
  using Choice = std::pair<std::string, std::string>;
  // (label, minutes) of the duration chips, in order.
  static const std::vector<Choice>& presets();
  // (label, value) of the activity kinds, in order.
  static const std::vector<Choice>& activities();

  Project project;
  bool isExpense = false;

  std::string amount;
  std::string description;
  std::string activity = "other";
  std::string task;
  bool reimbursable = false;

  // Time needs more than zero minutes; an expense needs a description and may be 0.
  bool canSave() const;
  // The chip stands for exactly this text, nothing around it.
  bool presetSelected(const std::string& minutes) const { return amount == minutes; }
  std::string primaryTitle() const { return isExpense ? "Log expense" : "Log time"; }
  // "Log human time" or "Log expense", the client when there is one, and
  // the day of `now` as the locale writes a weekday, day and month.
  std::string subtitle(const DateTexts& texts, double now) const;

  // Nothing while the amount does not read.
  std::optional<EditorCommands::EntryResult> result() const;
};

}  // namespace pendrel
