// BlockEditor's texts and choices: the header of one recorded block, the always-send tick and what a save hands back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/timeline_records.h"
#include "app/recorder/core/always_send_target.h"
#include "app/recorder/core/focus_rule.h"
#include "app/ui/timeline/core/timeline_entries.h"

namespace pendrel::BlockEditor {

// Shown instead of the controls while the block is open.
inline constexpr std::string_view stillRecording = "This block is still recording. You can assign it once it closes.";

// The lines above the controls; the optional ones only when the block has what they show.
struct Header {
  // The target's label for a part of an app (a Chrome profile, a Slack workspace), else the app's name.
  std::string title;
  std::string range;
  std::optional<std::string> client;
  // "Matched rule “…”" with the keyword that assigned the block.
  std::optional<std::string> rule;
  // The repository or its pull request on GitHub.
  std::optional<FocusTimeline::Link> link;
};
Header header(const FocusRow& block, const AlwaysSendTarget& target, std::string range);

// "Always send ", the label, " here".
std::string rememberLabel(const AlwaysSendTarget& target);
// What ticking does: a new rule, or a rule that now sends elsewhere; both
// reach back over the recorder's weeks of earlier blocks.
std::string rememberHelp(const AlwaysSendTarget& target, const std::optional<FocusRule>& existing);

// The editor's edits: the picked project's name (empty for none) and the tick.
struct Choice {
  std::string project;
  bool remember = false;
};
// The tick needs a project.
bool rememberEnabled(const Choice& choice);
// Something would change: another project, or the tick on.
bool saveEnabled(const FocusRow& block, const Choice& choice);

// "Restore entry" for an ignored block, else "Ignore entry".
std::string ignoreTitle(const FocusRow& block);

// What a button hands to the calendar's save action.
struct Save {
  std::vector<std::string> options;
  // The words after "focus" of a rule change.
  std::optional<std::vector<std::string>> ruleChange;
  // The project to give the matching earlier blocks.
  std::optional<std::string> project;

  friend bool operator==(const Save&, const Save&) = default;
};
// The ignore or restore button.
Save ignore(const FocusRow& block);
// "Save": the project's option; with the tick and a project, that project for
// the earlier blocks and a rule change unless the target's saved rule
// already sends there.
Save save(const Choice& choice, const AlwaysSendTarget& target, const std::optional<FocusRule>& existing);

}  // namespace pendrel::BlockEditor
