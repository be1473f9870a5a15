// The block editor's header, tick texts and save values.
#include "app/ui/timeline/core/block_editor_texts.h"

#include "app/recorder/core/past_blocks.h"
#include "app/ui/timeline/core/editor_choices.h"
#include "app/ui/timeline/core/row_values.h"

namespace pendrel::BlockEditor {

Header header(const FocusRow& block, const AlwaysSendTarget& target, std::string range) {
  Header out{target.isPartOfApp ? target.label : RowValues::appName(block), std::move(range), block.client,
             std::nullopt, FocusTimeline::gitHubLink(block)};
  if (block.keyword) out.rule = "Matched rule \u201c" + *block.keyword + "\u201d";
  return out;
}

std::string rememberLabel(const AlwaysSendTarget& target) { return "Always send " + target.label + " here"; }

std::string rememberHelp(const AlwaysSendTarget& target, const std::optional<FocusRule>& existing) {
  const std::string weeks = std::to_string(PastBlocks::pastWeeks);
  if (!existing || !existing->project) {
    return "Creates a rule, so time in " + target.label + " goes to this project automatically, from now on " +
           "and for the last " + weeks + " weeks where it has no project yet.";
  }
  return "Now goes to " + *existing->project + ". Ticking this moves future time here instead, " +
         "plus earlier time from the last " + weeks + " weeks that has no project.";
}

bool rememberEnabled(const Choice& choice) { return !choice.project.empty(); }

bool saveEnabled(const FocusRow& block, const Choice& choice) {
  return choice.project != EditorChoices::pickerValue(block.project) || choice.remember;
}

std::string ignoreTitle(const FocusRow& block) { return block.ignored ? "Restore entry" : "Ignore entry"; }

Save ignore(const FocusRow& block) { return {EditorChoices::ignoreOptions(block.ignored), std::nullopt, std::nullopt}; }

Save save(const Choice& choice, const AlwaysSendTarget& target, const std::optional<FocusRule>& existing) {
  Save out{EditorChoices::projectOptions(choice.project), std::nullopt, std::nullopt};
  if (!choice.remember || choice.project.empty()) return out;
  if (!existing || existing->project != choice.project) out.ruleChange = target.saveArguments(choice.project, existing);
  out.project = choice.project;
  return out;
}

}  // namespace pendrel::BlockEditor
