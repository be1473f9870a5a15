// AlwaysSendTarget: what "always send this kind of activity to a project" means, as a tracking rule.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/recorder/core/focus_rule.h"
#include "core/tracking/slack.h"

namespace pendrel {

// A whole application, one Chrome profile of a browser, or one Slack
// workspace (by its web-client address or by its name in the desktop
// application's window titles), with the rule condition that expresses it.
struct AlwaysSendTarget {
  // How the views name the target, such as "Acme in Slack".
  std::string label;
  // "app", "window" or "url" as made here.
  std::string field;
  std::string keyword;
  std::optional<std::string> appID = std::nullopt;
  // Qualifies a window rule by application name.
  std::optional<std::string> appScope = std::nullopt;
  std::optional<std::string> chromeProfileID = std::nullopt;
  // A part of an application (a Slack workspace, a Chrome profile) rather than all of it.
  bool isPartOfApp = false;

  friend bool operator==(const AlwaysSendTarget&, const AlwaysSendTarget&) = default;

  // "https://app.slack.com/client/": a workspace's web-client addresses begin with it and its id.
  static std::string slackWebClientPrefix();

  // The longest keyword of a Slack window target, in user-perceived characters.
  static constexpr std::size_t maxSlackWindowKeyword = 150;

  // The target for one recorded block: its Slack workspace when it has an id
  // (or only a name that fits a window keyword), else its Chrome profile when
  // the application has an identifier, else the whole application.
  static AlwaysSendTarget make(std::string_view appName, const std::optional<std::string>& appID,
                               const std::optional<SlackWorkspace>& slack,
                               const std::optional<std::string>& chromeProfileID,
                               const std::optional<std::string>& chromeProfileName);

  // The first saved rule that already expresses the target, so that saving
  // updates it instead of adding a second one. Ignore rules, automatic rules
  // and rules with a Chrome profile label never qualify; the project and the
  // tag are not compared.
  std::optional<FocusRule> existing(const std::vector<FocusRule>& rules) const;

  // The words after "focus" of the command that saves the target as a rule
  // sending to `project`, updating `existing` when given. Values are passed as
  // they are: each option is one "--name=value" word, and the rule id, which
  // is a UUID, follows "--id" as its own word.
  std::vector<std::string> saveArguments(std::string_view project, const std::optional<FocusRule>& existing) const;
};

}  // namespace pendrel
