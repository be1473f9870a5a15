// The day calendar's detail: the read-only texts of imported, agent and billed items, the block's target, and the saves.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/recorder/core/always_send_target.h"
#include "app/ui/kit/core/date_texts.h"
#include "app/ui/timeline/core/block_editor_texts.h"
#include "app/ui/timeline/core/day_calendar.h"
#include "core/tracking/chrome_profiles.h"

namespace pendrel::DayCalendar {

// The start's and end's times, "–", then " · " and the duration.
std::string rangeText(const Item& item, const DateTexts& texts);

// A title and its lines, empty lines already dropped.
struct Details {
  std::string title;
  std::vector<std::string> lines;

  friend bool operator==(const Details&, const Details&) = default;
};
// The read-only detail of an imported entry, an agent run or a billed span;
// nothing for a recorded block or a session, which have editors.
std::optional<Details> readOnlyDetails(const Item& item, const std::string& range, const std::string& currency,
                                       const std::string& locale);

// The always-send target of a recorded block: its Slack workspace, its
// Chrome profile (stored, else found from its title in the catalogue), else its app.
AlwaysSendTarget blockTarget(const FocusRow& block, const ChromeProfile::Catalog& catalog);

// The session editor's first project: the first row's when it is offered, else none.
std::string sessionProject(const std::vector<const FocusRow*>& rows, const std::vector<std::string>& projects);

// What the saves need from the window. Each asynchronous step answers
// through its callback, on the thread that asked.
struct SaveSteps {
  std::function<void()> closeInspector;
  // The calendar's classify action.
  std::function<void(std::vector<FocusRow>, std::vector<std::string>)> classify;
  // Saves the rule change (the words after "focus"); answers with its failure's description or nothing.
  std::function<void(std::vector<std::string>, std::function<void(std::optional<std::string>)>)> applyRuleChange;
  // Assigns the earlier matching blocks, all but the excepted id; answers with how many or the failure's description.
  std::function<void(AlwaysSendTarget, std::string, std::string, std::function<void(std::variant<int, std::string>)>)>
      assignPastBlocks;
  // Shows a failed rule change or assignment in the calendar's alert.
  std::function<void(std::string)> ruleSaveFailed;
};

// Closes the inspector and classifies the block; with a project, then saves
// the rule change (when there is one) and assigns the earlier blocks, each
// failure ending there and leaving the block's classification in place, and
// reloads once more when any earlier block was assigned.
void saveBlock(const FocusRow& block, const AlwaysSendTarget& target, BlockEditor::Save save, SaveSteps steps);
// Closes the inspector and classifies the session's closed rows; rows still recorded are left out.
void saveSession(const std::vector<FocusRow>& rows, std::vector<std::string> options, const SaveSteps& steps);

}  // namespace pendrel::DayCalendar
