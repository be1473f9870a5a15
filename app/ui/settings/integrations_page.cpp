// The Integrations page's column of cards and its checks on show.
#include "app/ui/settings/integrations_page.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/ui/rules/slack_tracking_settings.h"
#include "app/ui/settings/agent_access_card.h"
#include "app/ui/settings/browser_extension_card.h"
#include "app/ui/settings/github_card.h"
#include "app/ui/settings/provider_card.h"
#include "app/ui/settings/settings_heading.h"
#include "app/ui/settings/toggl_card.h"

namespace pendrel {

IntegrationsPage::IntegrationsPage(LedgerModel& model, FocusRecorder& recorder, const SettingsRequests& requests,
                                   IntegrationsDesktop desktop, QWidget* parent)
    : QWidget(parent), model_(model) {
  setObjectName("integrations-page");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  agent_ = new AgentAccessCard(requests.showAgentSetup, this);
  toggl_ = new TogglCard(model, requests.manageToggl, requests.importToggl, desktop.open, this);
  gitHub_ = new GitHubCard(model, this);
  const ProviderCardRequests providerRequests{requests.manageOpenRouter, requests.manageProvider,
                                              requests.assignProviderKey, desktop.open};
  browser_ = new BrowserExtensionCard(model, recorder, std::move(desktop), this);
  // A project made from a Slack rule belongs in the next snapshot.
  slack_ = new SlackTrackingSettings(recorder, {}, {}, [&model] { model.reload(); }, this);
  const auto showSnapshot = [this] {
    const auto& snapshot = model_.snapshot();
    slack_->setClients(snapshot ? snapshot->clients : std::vector<std::string>());
    slack_->setProjects(snapshot ? snapshot->projects : std::vector<Project>());
  };
  showSnapshot();
  connect(&model_, &LedgerModel::snapshotChanged, slack_, showSnapshot);
  openRouter_ = new OpenRouterCard(model, providerRequests, this);
  for (QWidget* item : std::initializer_list<QWidget*>{agent_, toggl_, gitHub_, browser_, slack_,
                                                       PendrelSettingsHeading::make(QStringLiteral("AI provider usage"), this),
                                                       openRouter_}) {
    column->addWidget(item);
  }
  for (const AIProvider provider : allProviders) {
    if (provider == AIProvider::openrouter) continue;
    providers_.push_back(new ProviderCard(model, provider, providerRequests, this));
    column->addWidget(providers_.back());
  }
}

void IntegrationsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window coming back from the taskbar is no new showing of the page.
  if (event->spontaneous()) return;
  model_.checkGitHub(this);
  browser_->checkAgain();
}

}  // namespace pendrel
