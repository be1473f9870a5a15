// AlwaysSendTarget: the four kinds of target, the saved rule that expresses one, and its save command.
#include "app/recorder/core/always_send_target.h"

#include "app/recorder/core/rule_text.h"
#include "core/platform/app_identity.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

constexpr std::string_view slackScope = "Slack";

}  // namespace

std::string AlwaysSendTarget::slackWebClientPrefix() {
  return "https://" + std::string(SlackTrackingContext::webClientHost) + "/client/";
}

AlwaysSendTarget AlwaysSendTarget::make(std::string_view appName, const std::optional<std::string>& appID,
                                        const std::optional<SlackWorkspace>& slack,
                                        const std::optional<std::string>& chromeProfileID,
                                        const std::optional<std::string>& chromeProfileName) {
  if (slack && slack->id) {
    return {.label = slack->name ? *slack->name + " in Slack" : "this Slack workspace",
            .field = "url",
            .keyword = slackWebClientPrefix() + *slack->id,
            .isPartOfApp = true};
  }
  if (slack && slack->name) {
    std::string keyword = "- " + *slack->name + " - Slack";
    if (unicode::graphemeCount(keyword) <= maxSlackWindowKeyword) {
      return {.label = *slack->name + " in Slack",
              .field = "window",
              .keyword = std::move(keyword),
              .appID = std::string(SlackTrackingContext::desktopAppID),
              .appScope = std::string(slackScope),
              .isPartOfApp = true};
    }
  }
  if (chromeProfileID && appID) {
    return {.label = std::string(appName) + " profile “" + chromeProfileName.value_or(*chromeProfileID) + "”",
            .field = "app",
            .keyword = std::string(appName),
            .appID = appID,
            .chromeProfileID = chromeProfileID,
            .isPartOfApp = true};
  }
  const bool wholeOfPartedApp = appID && (*appID == SlackTrackingContext::desktopAppID || *appID == AppIdentity::chrome);
  return {.label = wholeOfPartedApp ? "all of " + std::string(appName) : std::string(appName),
          .field = "app",
          .keyword = std::string(appName),
          .appID = appID};
}

std::optional<FocusRule> AlwaysSendTarget::existing(const std::vector<FocusRule>& rules) const {
  for (const FocusRule& rule : rules) {
    if (rule.isIgnored() || rule.automatic || !RuleText::same(rule.field, field) ||
        !RuleText::sameOptional(rule.appID, appID) || !RuleText::sameOptional(rule.chromeProfileID, chromeProfileID) ||
        rule.chromeProfile) {
      continue;
    }
    if (!appID && !RuleText::sameOptional(rule.appScope, appScope)) continue;
    // The same case-only comparison that tells profile names apart.
    if (RuleText::sameProfileName(rule.keyword, keyword)) return rule;
  }
  return std::nullopt;
}

std::vector<std::string> AlwaysSendTarget::saveArguments(std::string_view project,
                                                         const std::optional<FocusRule>& existing) const {
  std::vector<std::string> arguments = {"save-rule", "--field=" + field, "--keyword=" + keyword,
                                        "--project=" + std::string(project)};
  if (appID) arguments.push_back("--app-id=" + *appID);
  if (appScope && field == "window") arguments.push_back("--app-scope=" + *appScope);
  if (chromeProfileID) arguments.push_back("--chrome-profile-id=" + *chromeProfileID);
  if (existing) {
    arguments.push_back("--id");
    arguments.push_back(existing->id);
    if (existing->tag) arguments.push_back("--tag=" + *existing->tag);
  }
  return arguments;
}

}  // namespace pendrel
