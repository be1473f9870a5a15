// The calendar detail's texts, the block's always-send target and the two save actions.
#include "app/ui/timeline/core/calendar_detail.h"

#include <algorithm>
#include <memory>

#include "app/model/core/display_format.h"
#include "app/recorder/core/chrome_tabs.h"
#include "app/recorder/core/profile_catalog_sync.h"
#include "app/ui/timeline/core/row_values.h"

namespace pendrel::DayCalendar {
namespace {

Details kept(std::string title, std::vector<std::string> lines) {
  std::erase_if(lines, [](const std::string& line) { return line.empty(); });
  return {std::move(title), std::move(lines)};
}

Details imported(const FocusRow& row, const std::string& range) {
  return {row.project.value_or("Toggl Track"),
          {range, "Imported from Toggl Track", "Re-import from Settings \u2192 Integrations to change it."}};
}

Details agentRun(const AgentKind& agent, const std::string& range, const std::string& locale) {
  const AgentThread& thread = *agent.thread;
  return kept(thread.title(),
              {range, joined({providerName(thread.provider), thread.client, thread.project.value_or("Unassigned")}),
               tokensText(agent.run->tokens, locale) + " tokens in this run \u00b7 " + tokensText(thread.tokens, locale) +
                   " in the thread today",
               thread.folder.value_or(std::string())});
}

Details billed(const BillingKind& billing, const std::string& range, const std::string& currency,
               const std::string& locale) {
  const BillingSpan& span = *billing.span;
  std::string threads = "Overlaps with other projects bill each project; overlaps within this project count once";
  if (billing.agents) {
    const std::int64_t count = span.threads.value_or(1);
    threads = std::to_string(count) + (count == 1 ? " thread" : " threads") +
              " \u00b7 parallel threads each bill their running time";
  }
  return kept(span.project,
              {range, joined({span.client, std::string(billing.agents ? "Agent time" : "Your time")}),
               duration(span.billedMillis / 1000) + " billed \u00b7 " +
                   (span.amount ? costText(*span.amount, currency, locale) : std::string("no rate set")),
               threads,
               span.agentMode == "usage" ? "Billed by usage: see Overview for the API-credit amount" : std::string(),
               "Set rates on the client or project."});
}

}  // namespace

std::string rangeText(const Item& item, const DateTexts& texts) {
  return texts.shortTime(item.start) + "\u2013" + texts.shortTime(item.end) + " \u00b7 " +
         duration((item.end - item.start) / 1000);
}

std::optional<Details> readOnlyDetails(const Item& item, const std::string& range, const std::string& currency,
                                       const std::string& locale) {
  if (const auto* block = std::get_if<BlockKind>(&item.kind)) {
    if (block->row->isRecorded()) return std::nullopt;
    return imported(*block->row, range);
  }
  if (const auto* agent = std::get_if<AgentKind>(&item.kind)) return agentRun(*agent, range, locale);
  if (const auto* billing = std::get_if<BillingKind>(&item.kind)) return billed(*billing, range, currency, locale);
  return std::nullopt;
}

AlwaysSendTarget blockTarget(const FocusRow& block, const ChromeProfile::Catalog& catalog) {
  std::optional<std::string> profileID = block.chromeProfileID;
  if (!profileID && block.appID == ChromeTabs::bundleID && block.mainTitle) {
    if (const auto profile = catalog.profileForVerifiedWindowTitle(*block.mainTitle)) profileID = profile->id;
  }
  std::optional<std::string> profileName;
  if (profileID) profileName = chromeProfileName(catalog, *profileID);
  return AlwaysSendTarget::make(RowValues::appName(block), block.appID, RowValues::slackWorkspace(block), profileID,
                                profileName);
}

std::string sessionProject(const std::vector<const FocusRow*>& rows, const std::vector<std::string>& projects) {
  if (rows.empty() || !rows.front()->project) return {};
  const std::string& project = *rows.front()->project;
  return std::find(projects.begin(), projects.end(), project) != projects.end() ? project : std::string();
}

void saveBlock(const FocusRow& block, const AlwaysSendTarget& target, BlockEditor::Save save, SaveSteps steps) {
  steps.closeInspector();
  steps.classify({block}, std::move(save.options));
  if (!save.project) return;
  auto shared = std::make_shared<const SaveSteps>(std::move(steps));
  auto assign = [shared, target, project = *save.project, except = block.id] {
    shared->assignPastBlocks(target, project, except, [shared](std::variant<int, std::string> outcome) {
      if (const auto* failure = std::get_if<std::string>(&outcome)) {
        shared->ruleSaveFailed(*failure);
      } else if (std::get<int>(outcome) > 0) {
        shared->classify({}, {});
      }
    });
  };
  if (!save.ruleChange) {
    assign();
    return;
  }
  shared->applyRuleChange(std::move(*save.ruleChange), [shared, assign](std::optional<std::string> failure) {
    if (failure) {
      shared->ruleSaveFailed(*failure);
      return;
    }
    assign();
  });
}

void saveSession(const std::vector<FocusRow>& rows, std::vector<std::string> options, const SaveSteps& steps) {
  steps.closeInspector();
  std::vector<FocusRow> closed;
  for (const FocusRow& row : rows) {
    if (row.closed) closed.push_back(row);
  }
  steps.classify(std::move(closed), std::move(options));
}

}  // namespace pendrel::DayCalendar
