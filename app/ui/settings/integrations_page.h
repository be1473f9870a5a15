// IntegrationsPage: the Integrations settings page: every outside connection's card, in order, and the checks it
// runs each time it is shown.
#pragma once

#include <QWidget>

#include "app/ui/settings/integrations_parts.h"
#include "app/ui/settings/pendrel_settings.h"

namespace pendrel {

class AgentAccessCard;
class BrowserExtensionCard;
class FocusRecorder;
class GitHubCard;
class LedgerModel;
class OpenRouterCard;
class ProviderCard;
class SlackTrackingSettings;
class TogglCard;

// The agent card, Toggl Track, GitHub, the browser extension, Slack, then
// under "AI provider usage" OpenRouter and each other provider. Each time it
// is shown it asks the GitHub CLI again (an answer after the page went away
// changes nothing) and looks for a running tab host.
class IntegrationsPage : public QWidget {
  Q_OBJECT

 public:
  IntegrationsPage(LedgerModel& model, FocusRecorder& recorder, const SettingsRequests& requests,
                   IntegrationsDesktop desktop, QWidget* parent = nullptr);

  AgentAccessCard* agentCard() const { return agent_; }
  TogglCard* togglCard() const { return toggl_; }
  GitHubCard* gitHubCard() const { return gitHub_; }
  BrowserExtensionCard* browserCard() const { return browser_; }
  SlackTrackingSettings* slack() const { return slack_; }
  OpenRouterCard* openRouterCard() const { return openRouter_; }
  const std::vector<ProviderCard*>& providerCards() const { return providers_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  LedgerModel& model_;
  AgentAccessCard* agent_;
  TogglCard* toggl_;
  GitHubCard* gitHub_;
  BrowserExtensionCard* browser_;
  SlackTrackingSettings* slack_;
  OpenRouterCard* openRouter_;
  std::vector<ProviderCard*> providers_;
};

}  // namespace pendrel
