// ObservationCompletion: turning one raw sample into the observation the activity session takes.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/recorder/core/chrome_observation.h"
#include "app/recorder/core/codex_threads.h"
#include "app/recorder/core/focus_observation.h"
#include "app/recorder/core/focus_rule.h"
#include "app/recorder/core/github_page.h"
#include "app/recorder/core/tab_address.h"
#include "core/tracking/slack.h"

namespace pendrel::ObservationCompletion {

// What the browser tab read found out about a browser sample; all empty for other samples.
struct BrowserView {
  std::optional<TabAddress> tab = std::nullopt;
  // The name the user gave the Chrome window showing the tab.
  std::optional<std::string> chromeWindow = std::nullopt;
  // The profile name the browser extension reported.
  std::optional<std::string> chromeProfile = std::nullopt;
  // The Chrome profile recognised from a window title read twice alike.
  std::optional<std::string> chromeProfileID = std::nullopt;
  // That title, so that it is not read a third time.
  std::optional<std::string> browserTitle = std::nullopt;

  friend bool operator==(const BrowserView&, const BrowserView&) = default;
};

// The recorder's configuration as one sample sees it.
struct Settings {
  bool keepDetails = false;
  const std::vector<FocusRule>& rules;
  const std::vector<FocusRule>& autoRules;
  const CodexThreads::ThreadMap& codexThreadProjects;
  const GitHubRoutes& githubRoutes;
  // Chrome profile id to client.
  const std::map<std::string, std::string>& chromeProfileClients;
  const std::vector<SlackWorkspaceClient>& slackWorkspaceClients;
  // Whether window titles can be read on this desktop.
  bool titlesReadable = false;
};

// The title of the window in front, read only when a sample needs it.
using TitleReader = std::function<std::optional<std::string>()>;
// The rules' resolution of a sample, with or without the automatic rules.
using Resolver = std::function<FocusRule::Resolution(const FocusRule::Sample& sample,
                                                     const std::optional<FocusRule>& githubMatch, bool automatic)>;

struct Completed {
  FocusObservation observation;
  // The Slack workspace and channel recognised; nothing for an ignored sample.
  std::optional<SlackTrackingContext> slackContext;
  // The browser tab with its resolution, ignored samples included.
  std::optional<ChromeObservation> tab;
};

// Whether a sample of the application needs the window title: to keep it as a
// detail, to read Slack's workspace or a Codex thread from it, or because an
// automatic rule or a saved window rule for the application tests it.
bool needsTitle(const ForegroundApp& app, const Settings& settings);

// Fills in the sample's detail, GitHub page, rule match, client, Slack
// workspace and Chrome profile. Only an application in front of an active
// user is worked on; any other sample is handed back as it came. A GitHub
// route's or Codex thread's rule beats a matched rule that only names the
// application; an ignored match carries no GitHub page, client, workspace or
// profile.
Completed complete(FocusObservation observation, const BrowserView& browser, const Settings& settings,
                   const TitleReader& readTitle, const Resolver& resolve);

// The open block is sent again this often, so that the ledger holds the
// activity so far should the application end without closing it.
inline constexpr std::chrono::seconds checkpointInterval{15};
// Whether a checkpoint is due at the uptime, given the last one's.
bool checkpointDue(std::chrono::nanoseconds uptime, std::chrono::nanoseconds lastCheckpoint);

// What the recorder shows after a sample.
struct SampleStatus {
  enum class Kind { idle, recording, waiting };
  Kind kind = Kind::waiting;
  // For `recording`: the application's display name, marked when an ignore rule matched.
  std::string application = {};

  friend bool operator==(const SampleStatus&, const SampleStatus&) = default;
};
SampleStatus status(const FocusObservation& observation);

}  // namespace pendrel::ObservationCompletion
