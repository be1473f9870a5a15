// RuleForm: what the rule sheet holds while a tracking rule is written, and the command words it saves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/recorder/core/chrome_observation.h"
#include "app/recorder/core/focus_rule.h"
#include "core/tracking/chrome_profiles.h"
#include "core/tracking/slack.h"
#include "core/tracking/website.h"

namespace pendrel {

// The Chrome profile a website rule is limited to: any, one profile of the
// catalogue by its id, or the label the browser extension reports.
struct ProfileChoice {
  enum class Kind { any, installed, extensionLabel };
  Kind kind = Kind::any;
  // The profile id of `installed`.
  std::string id = {};

  static ProfileChoice installed(std::string id) { return {Kind::installed, std::move(id)}; }
  static ProfileChoice extensionLabel() { return {Kind::extensionLabel, {}}; }
  friend bool operator==(const ProfileChoice&, const ProfileChoice&) = default;
};

struct ProfileOption {
  ProfileChoice choice;
  std::string label;
  friend bool operator==(const ProfileOption&, const ProfileOption&) = default;
};

// A timeline row a new app rule starts from.
struct AppHint {
  std::optional<std::string> appID;
  std::string appName;
};

// What the sheet is opened with.
struct RuleOpening {
  std::optional<FocusRule> rule = std::nullopt;
  std::optional<std::string> initialProject = std::nullopt;
  std::optional<AppHint> appHint = std::nullopt;
  std::optional<ChromeObservation> tabHint = std::nullopt;
  std::optional<SlackTrackingContext::ChannelRule> slackHint = std::nullopt;
};

// The sheet's values. Switching the kind keeps what was typed for the
// others; only the selected kind is saved.
struct RuleForm {
  std::string field = "window";
  std::string windowTitle = {};
  std::string website = {};
  std::string appName = {};
  std::optional<std::string> appID = std::nullopt;
  bool manualAppName = false;
  std::string windowAppName = {};
  std::optional<std::string> windowAppID = std::nullopt;
  bool manualWindowAppName = false;
  std::string chromeWindow = {};
  ProfileChoice profileChoice = {};
  std::string profileLabel = {};
  std::string tag = {};
  std::string project = {};
  bool track = true;

  // The values the sheet shows first: the rule's when one is edited, else
  // those the hints give (a Slack hint alone decides; else an app hint,
  // then a tab hint).
  static RuleForm prefilled(const RuleOpening& opening);

  // The condition as it will be saved: the app's name, the website as a
  // domain or URL, or the window title; each trimmed.
  Focus::WebsiteCondition condition() const;
  // A keyword, a project unless ignored, and a label when the extension's is chosen.
  bool canSubmit() const;
  // The words after "focus" that save the rule; with `rule` they replace it.
  std::vector<std::string> saveWords(const std::optional<FocusRule>& rule) const;

  friend bool operator==(const RuleForm&, const RuleForm&) = default;
};

// The words after "focus" that delete a saved rule.
std::vector<std::string> removeRuleWords(const FocusRule& rule);

// The projects offered: the given ones, then those made from the sheet
// whose names are not among them, in the order they were made.
std::vector<Project> allRuleProjects(const std::vector<Project>& projects, const std::vector<Project>& made);

// The project's line in menus: "client / name", or the name alone when it
// has no client or the client is the name but for letter case.
std::string ruleProjectLabel(const Project& project);
// The header's chips for a Track rule to `project`: [client, name] as in the
// label above, [name], or none when no project has that name.
std::vector<std::string> ruleHeaderChips(bool track, const std::string& project, const std::vector<Project>& all);

// The Chrome profile menu's groups: [Any profile], the profiles (their ids
// added to names that several share without regard to case, and a chosen id
// missing from the catalogue marked unavailable), [Extension label…]; the
// middle group is left out when empty.
std::vector<std::vector<ProfileOption>> profileOptions(const std::vector<ChromeProfile>& profiles,
                                                       const ProfileChoice& choice);

}  // namespace pendrel
