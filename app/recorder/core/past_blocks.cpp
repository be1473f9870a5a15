// PastBlocks: the row test, the weeks read and the classify batches.
#include "app/recorder/core/past_blocks.h"

#include <algorithm>
#include <unordered_set>

#include "app/model/core/command_arguments.h"
#include "app/recorder/core/chrome_tabs.h"
#include "core/tracking/slack.h"

namespace pendrel::PastBlocks {
namespace {

std::optional<std::string> matchingTitle(const FocusRow& row) {
  if (row.appID == SlackTrackingContext::desktopAppID) {
    if (row.mainTitle) return SlackTrackingContext::ruleTitle(*row.mainTitle);
    if (row.slackWorkspaceName) return "Slack - " + *row.slackWorkspaceName + " - Slack";
    return std::nullopt;
  }
  return row.mainTitle;
}

std::optional<TabAddress> matchingTab(const FocusRow& row) {
  if (row.slackWorkspaceID) {
    if (auto address = TabAddress::parse(AlwaysSendTarget::slackWebClientPrefix() + *row.slackWorkspaceID + "/")) {
      return address;
    }
  }
  return row.mainAddress ? TabAddress::parse(*row.mainAddress) : std::nullopt;
}

std::optional<std::string> matchingProfileID(const FocusRow& row, const ChromeProfile::Catalog& catalog) {
  if (row.chromeProfileID) return row.chromeProfileID;
  if (row.appID == ChromeTabs::bundleID && row.mainTitle) {
    if (const auto profile = catalog.profileForVerifiedWindowTitle(*row.mainTitle)) return profile->id;
  }
  return std::nullopt;
}

}  // namespace

std::optional<FocusRule> savedRule(const AlwaysSendTarget& target, std::string_view project,
                                   const std::vector<FocusRule>& rules) {
  auto rule = target.existing(rules);
  if (!rule || rule->project != project) return std::nullopt;
  return rule;
}

Day weekDay(int week, const Day& today, const std::optional<Day>& firstDayOfWeekZero) {
  if (week == 0) return today;
  return firstDayOfWeekZero.value_or(today).adding(-7 * static_cast<std::int64_t>(week));
}

bool matches(const FocusRow& row, const FocusRule& saved, const std::optional<std::string>& except,
             const std::vector<FocusRule>& rules, const ChromeProfile::Catalog& catalog) {
  if (!row.isRecorded() || !row.closed || row.project || row.ignored) return false;
  if (except && *except == row.id) return false;
  const FocusRule::Sample sample{.app = row.recordedAppName,
                                 .appID = row.appID,
                                 .title = matchingTitle(row),
                                 .tab = matchingTab(row),
                                 .chromeProfileID = matchingProfileID(row, catalog)};
  const auto winner = FocusRule::match(rules, sample, std::nullopt);
  return winner && winner->id == saved.id;
}

void collect(const WeekTimeline& week, const FocusRule& saved, const std::optional<std::string>& except,
             const std::vector<FocusRule>& rules, const ChromeProfile::Catalog& catalog,
             std::vector<std::string>& ids) {
  // Eight busy weeks give thousands of ids: a search of the list for each would hold up the GUI thread.
  std::unordered_set<std::string> known(ids.begin(), ids.end());
  for (const DayActivity& day : week.days) {
    for (const FocusRow& row : day.blocks) {
      if (matches(row, saved, except, rules, catalog) && known.insert(row.id).second) ids.push_back(row.id);
    }
  }
}

std::vector<std::vector<std::string>> classifyCommands(const std::vector<std::string>& ids, std::string_view project) {
  std::vector<std::vector<std::string>> commands;
  for (std::size_t first = 0; first < ids.size(); first += batchSize) {
    const std::size_t end = std::min(ids.size(), first + batchSize);
    CommandArguments command({"focus", "classify"});
    command.option("--project", project);
    for (std::size_t i = first + 1; i < end; ++i) command.option("--also", ids[i]);
    command.positional(ids[first]);
    commands.push_back(command.vector());
  }
  return commands;
}

}  // namespace pendrel::PastBlocks
