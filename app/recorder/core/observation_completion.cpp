// ObservationCompletion: title, detail, Slack context, GitHub page, Codex thread, rules, client and status of a sample.
#include "app/recorder/core/observation_completion.h"

#include <algorithm>

#include "app/recorder/core/configuration_apply.h"
#include "app/recorder/core/focus_session.h"
#include "app/recorder/core/observed_text.h"

namespace pendrel::ObservationCompletion {
namespace {

// A web-client context names its workspace only by id; the desktop name the
// user mapped to that id, if any, lets the ledger show it by name.
SlackWorkspace workspaceOf(const SlackTrackingContext& context, const std::vector<SlackWorkspaceClient>& mappings) {
  if (context.desktopName || !context.workspaceID) return context.workspace();
  const auto mapped = std::ranges::find_if(
      mappings, [&](const SlackWorkspaceClient& mapping) { return mapping.workspaceID == context.workspaceID; });
  return {context.workspaceID, mapped == mappings.end() ? std::nullopt : mapped->desktopName};
}

std::optional<std::string> profileClient(const std::optional<std::string>& profileID,
                                         const std::map<std::string, std::string>& clients) {
  if (!profileID) return std::nullopt;
  const auto found = clients.find(*profileID);
  if (found == clients.end()) return std::nullopt;
  return found->second;
}

}  // namespace

bool needsTitle(const ForegroundApp& app, const Settings& settings) {
  if (settings.keepDetails || app.id == SlackTrackingContext::desktopAppID) return true;
  if (app.id == CodexThreads::appID && !settings.codexThreadProjects.empty()) return true;
  if (!settings.autoRules.empty()) return true;
  return std::ranges::any_of(settings.rules, [&](const FocusRule& rule) {
    return rule.needsWindowTitle() && rule.appliesToApp(app.name, app.id);
  });
}

Completed complete(FocusObservation observation, const BrowserView& browser, const Settings& settings,
                   const TitleReader& readTitle, const Resolver& resolve) {
  if (!observation.app || observation.idle >= FocusSession::idleLimit) return {std::move(observation), {}, {}};
  const ForegroundApp& app = *observation.app;
  const bool slackDesktop = app.id == SlackTrackingContext::desktopAppID;
  const bool codex = app.id == CodexThreads::appID;
  const auto& tab = browser.tab;
  const std::string address = tab ? tab->originAndPath() : std::string();

  std::optional<std::string> title;
  if (needsTitle(app, settings) && settings.titlesReadable) title = browser.browserTitle ? browser.browserTitle : readTitle();

  if (settings.keepDetails && (title || tab)) observation.detail = Observed::detail(title.value_or(""), address);

  std::optional<SlackTrackingContext> context;
  if (slackDesktop) {
    if (title) context = SlackTrackingContext::desktop(*title);
  } else if (tab) {
    context = SlackTrackingContext::browser(address);
  }
  const auto slackClient = ConfigurationApply::slackClient(context, settings.slackWorkspaceClients);

  observation.github = tab ? GitHubPage::fromTab(*tab, settings.githubRoutes) : std::nullopt;
  std::optional<FocusRule> extraMatch = observation.github ? observation.github->match(settings.githubRoutes) : std::nullopt;
  if (!extraMatch && codex && title) extraMatch = CodexThreads::rule(*title, settings.codexThreadProjects);

  std::optional<std::string> ruleTitle = title;
  if (slackDesktop && title) ruleTitle = SlackTrackingContext::ruleTitle(*title);

  const FocusRule::Sample sample{.app = app.name,
                                 .appID = app.id,
                                 .title = ruleTitle,
                                 .tab = tab,
                                 .chromeWindow = browser.chromeWindow,
                                 .chromeProfile = browser.chromeProfile,
                                 .chromeProfileID = browser.chromeProfileID};
  // A workspace mapped to a client decides the client: a project name that
  // happens to appear in a channel must not outrank it.
  const FocusRule::Resolution resolution = resolve(sample, extraMatch, !slackClient);

  observation.match = resolution.rule();
  if (extraMatch && observation.match && observation.match->field == "app" && !observation.match->isIgnored()) {
    observation.match = extraMatch;
  }

  Completed done{std::move(observation), {}, {}};
  FocusObservation& completed = done.observation;
  if (completed.match && completed.match->isIgnored()) {
    completed.github.reset();
  } else {
    completed.client = slackClient ? slackClient : profileClient(browser.chromeProfileID, settings.chromeProfileClients);
    if (context) completed.slack = workspaceOf(*context, settings.slackWorkspaceClients);
    completed.chromeProfileID = browser.chromeProfileID;
    done.slackContext = context;
  }
  if (tab) {
    done.tab = ChromeObservation{.address = *tab,
                                 .windowName = browser.chromeWindow,
                                 .profile = browser.chromeProfile,
                                 .profileID = browser.chromeProfileID,
                                 .app = *completed.app,
                                 .title = title,
                                 .resolution = resolution};
  }
  return done;
}

bool checkpointDue(std::chrono::nanoseconds uptime, std::chrono::nanoseconds lastCheckpoint) {
  return uptime - lastCheckpoint >= checkpointInterval;
}

SampleStatus status(const FocusObservation& observation) {
  if (observation.idle >= FocusSession::idleLimit) return {SampleStatus::Kind::idle};
  if (!observation.app) return {SampleStatus::Kind::waiting};
  std::string name = observation.app->displayName();
  if (observation.match && observation.match->isIgnored()) name += " (ignored)";
  return {SampleStatus::Kind::recording, std::move(name)};
}

}  // namespace pendrel::ObservationCompletion
