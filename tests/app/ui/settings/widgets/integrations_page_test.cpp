// The Integrations page: its cards in order, the checks each showing runs, which cards the busy model disables,
// and the GitHub, Toggl Track and AI provider cards by state.
#include "app/ui/settings/integrations_page.h"

#include <QSignalSpy>
#include <QVBoxLayout>

#include "app/model/core/display_format.h"
#include "app/model/core/provider_texts.h"
#include "app/ui/main/page_parts.h"
#include "app/ui/settings/command_button.h"
#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/rules/slack_tracking_settings.h"
#include "app/ui/settings/agent_access_card.h"
#include "app/ui/settings/browser_extension_card.h"
#include "app/ui/settings/github_card.h"
#include "app/ui/settings/provider_card.h"
#include "app/ui/settings/toggl_card.h"
#include "tests/app/ui/settings/widgets/integrations_fixture.h"

namespace pendrel {
namespace {

using IntegrationsPageTest = test::IntegrationsFixture;
using test::button;
using test::shows;

const std::string connectedStatus = R"({"status": "connected", "login": "octo"})";

Project project(std::string name, std::optional<std::string> repo = std::nullopt) {
  Project made;
  made.name = std::move(name);
  made.githubRepo = std::move(repo);
  return made;
}

TEST_F(IntegrationsPageTest, ListsEveryCardInOrderEachInItsNotConnectedState) {
  show({});
  auto page = makePage();
  auto* column = static_cast<QVBoxLayout*>(page->layout());
  std::vector<QWidget*> items;
  for (int index = 0; index < column->count(); ++index) items.push_back(column->itemAt(index)->widget());
  ASSERT_EQ(items.size(), 11u);
  EXPECT_EQ(items[0], page->agentCard());
  EXPECT_EQ(items[1], page->togglCard());
  EXPECT_EQ(items[2], page->gitHubCard());
  EXPECT_EQ(items[3], page->browserCard());
  EXPECT_EQ(items[4], page->slack());
  EXPECT_EQ(static_cast<QLabel*>(items[5])->text(), "AI provider usage");
  const std::vector<std::pair<int, std::string>> icons = {{1, "timer"},
                                                           {2, "chevron.left.forwardslash.chevron.right"},
                                                           {3, "globe"},
                                                           {6, "point.3.connected.trianglepath.dotted"},
                                                           {7, "chart.bar"},
                                                           {10, "chart.bar"}};
  for (const auto& [index, icon] : icons) {
    EXPECT_EQ(static_cast<IntegrationCard*>(items[static_cast<std::size_t>(index)])->icon()->name(), icon);
    EXPECT_TRUE(Symbols::exists(icon)) << icon;
  }
  EXPECT_EQ(items[6], page->openRouterCard());
  std::vector<std::string> titles;
  for (std::size_t index = 7; index < items.size(); ++index) {
    auto* card = static_cast<ProviderCard*>(items[index]);
    titles.push_back(card->titleLabel()->text().toStdString());
    EXPECT_EQ(card->accountLabel()->text(), "Not connected");
    EXPECT_TRUE(shows(card, std::string(connectionInstructions(card->provider()))));
    ASSERT_NE(button(card, "Connect\u2026"), nullptr);
    button(card, "Connect\u2026")->click();
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"fal", "Higgsfield", "Replicate", "Ollama Cloud"}));
  EXPECT_EQ(requests, (std::vector<std::string>{"credential-fal", "credential-higgsfield", "credential-replicate",
                                                "credential-ollama"}));

  OpenRouterCard* openRouter = page->openRouterCard();
  EXPECT_EQ(openRouter->badge()->badge().text, "Not connected");
  EXPECT_TRUE(shows(openRouter, "Create a management key with activity and API-key listing access."));
  button(openRouter, "Open OpenRouter")->click();
  button(openRouter, "Connect\u2026")->click();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://openrouter.ai/settings/management-keys"}));
  EXPECT_EQ(requests.back(), "openrouter");

  EXPECT_EQ(page->agentCard()->connectButton()->text(), "Connect an agent\u2026");
  page->agentCard()->connectButton()->click();
  EXPECT_EQ(requests.back(), "agent-setup");
}

TEST_F(IntegrationsPageTest, EachShowingChecksGitHubAndTheTabHostAndALateAnswerChangesNothing) {
  show({});
  runner.answer({"github", "status"}, connectedStatus);
  hostRunning = true;
  {
    auto page = makePage();
    EXPECT_EQ(gitHubChecks(), 1u);
    EXPECT_EQ(hostChecks, 1);
    EXPECT_TRUE(page->browserCard()->helperRunning());
    EXPECT_TRUE(shows(page->gitHubCard(), "Checking GitHub CLI\u2026"));
    ASSERT_TRUE(test::processEventsUntil([&] { return model.gitHubStatus() == GitHubStatus::connected; }));
    EXPECT_EQ(page->gitHubCard()->accountLabel()->text(), "Signed in as @octo");
  }
  runner.hold({"github", "status"});
  model.setGitHubStatus(std::nullopt);
  {
    auto page = makePage();
    EXPECT_EQ(gitHubChecks(), 2u) << "a second showing asks again";
    EXPECT_EQ(hostChecks, 2);
  }
  runner.release();
  settle();
  EXPECT_EQ(model.gitHubStatus(), std::nullopt) << "the page that asked is gone";
}

TEST_F(IntegrationsPageTest, BusyDisablesTheTogglAndProviderCardsWholeButNotTheOthers) {
  show({});
  auto page = makePage();
  std::vector<QWidget*> disabled = {page->togglCard(), page->openRouterCard()};
  for (ProviderCard* card : page->providerCards()) disabled.push_back(card);
  const std::vector<QWidget*> enabled = {page->agentCard(), page->agentCard()->connectButton(), page->gitHubCard(),
                                         page->browserCard(), page->slack()};
  for (const bool busy : {true, false}) {
    SCOPED_TRACE(busy);
    model.setBusy(busy ? std::optional<std::string>("Loading usage\u2026") : std::nullopt);
    for (QWidget* card : disabled) EXPECT_EQ(card->isEnabled(), !busy) << card->objectName().toStdString();
    for (QWidget* card : enabled) EXPECT_TRUE(card->isEnabled()) << card->objectName().toStdString();
  }
  // A card made while busy starts disabled.
  model.setBusy("Loading usage\u2026");
  auto later = makePage();
  EXPECT_FALSE(later->togglCard()->isEnabled());
  EXPECT_FALSE(later->providerCards().back()->isEnabled());
}

TEST_F(IntegrationsPageTest, GitHubCardFollowsTheStatusAndTheLinkedProjects) {
  struct Case {
    std::optional<GitHubStatus> status;
    int linked;
    std::string account;
    std::string badge;
    std::string shown;
    bool note;
  };
  const std::string steps = "Sign in from Terminal and follow the prompts in your browser.";
  const std::vector<Case> cases = {
      {std::nullopt, 3, "Not connected", "Not connected", "Checking GitHub CLI\u2026", false},
      {GitHubStatus::connected, 0, "Signed in as @octo", "Active",
       "No project has a repository yet. Link one from a project's page: Add menu \u2192 Link GitHub repository\u2026",
       false},
      {GitHubStatus::connected, 1, "Signed in as @octo", "Active",
       "1 project has a linked repository. Manage links from each project's page.", false},
      {GitHubStatus::connected, 3, "Signed in as @octo", "Active",
       "3 projects have a linked repository. Manage links from each project's page.", false},
      {GitHubStatus::connected, 1234, "Signed in as @octo", "Active",
       "1234 projects have a linked repository. Manage links from each project's page.", false},
      {GitHubStatus::missing, 3, "Not connected", "Not connected", "Install GitHub CLI in Terminal.", false},
      {GitHubStatus::unverified, 1, "Not connected", "Not connected", steps, false},
      {GitHubStatus::unavailable, 0, "Not connected", "Not connected", steps, true},
  };
  show({});
  auto page = makePage();
  GitHubCard* card = page->gitHubCard();
  model.setGitHubLogin("octo");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Snapshot snapshot;
    for (int index = 0; index < c.linked; ++index) snapshot.projects.push_back(project("P", "acme/p"));
    snapshot.projects.push_back(project("Unlinked"));
    show(snapshot);
    model.setGitHubStatus(c.status);
    EXPECT_EQ(card->accountLabel()->text().toStdString(), c.account);
    EXPECT_EQ(card->badge()->badge().text, c.badge);
    EXPECT_TRUE(shows(card, c.shown));
    EXPECT_EQ(shows(card, "GitHub CLI did not respond. Check your connection and try again."), c.note);
    const auto commands = card->findChildren<CommandButton*>();
    if (c.status == GitHubStatus::missing) {
      ASSERT_EQ(commands.size(), 2);
      EXPECT_EQ(commands[0]->copyButton()->command(), "sudo apt install gh");
    }
  }
}

TEST_F(IntegrationsPageTest, GitHubCheckAgainKeepsTheShownStatusUntilTheAnswer) {
  Snapshot snapshot;
  snapshot.projects = {project("P", "acme/p")};
  show(snapshot);
  runner.answer({"github", "status"}, connectedStatus);
  auto page = makePage();
  ASSERT_TRUE(test::processEventsUntil([&] { return model.gitHubStatus() == GitHubStatus::connected; }));
  runner.answer({"github", "status"}, R"({"status": "unverified"})");
  runner.hold({"github", "status"});
  button(page->gitHubCard(), "Check again")->click();
  EXPECT_EQ(gitHubChecks(), 2u);
  settle();
  EXPECT_TRUE(shows(page->gitHubCard(), "1 project has a linked repository. Manage links from each project's page."));
  runner.release();
  ASSERT_TRUE(test::processEventsUntil([&] { return model.gitHubStatus() == GitHubStatus::unverified; }));
  EXPECT_TRUE(shows(page->gitHubCard(), "GitHub CLI is installed."));
  button(page->gitHubCard(), "Check again")->click();
  EXPECT_EQ(gitHubChecks(), 3u) << "the step's button asks once more";
}

TogglAccount togglAccount(std::optional<std::int64_t> chosen, std::vector<TogglAccount::Workspace> workspaces) {
  return {"Ann", "", chosen, std::move(workspaces)};
}

TEST_F(IntegrationsPageTest, TogglCardShowsTheAccountAndTheWorkspaceRowOrTheSteps) {
  const std::vector<TogglAccount::Workspace> two = {{7, "Home"}, {9, "Agency"}};
  Snapshot snapshot;
  snapshot.togglAccount = togglAccount(std::nullopt, two);
  show(snapshot);
  auto page = makePage();
  TogglCard* card = page->togglCard();
  EXPECT_EQ(card->accountLabel()->text(), "Not connected");
  EXPECT_TRUE(shows(card, "Copy your API token from your Toggl Track profile."));
  button(card, "Open profile")->click();
  button(card, "Connect\u2026")->click();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://track.toggl.com/profile"}));
  EXPECT_EQ(requests, (std::vector<std::string>{"toggl-key"}));

  model.setTogglConnected(true);
  EXPECT_EQ(card->accountLabel()->text(), "Ann");
  EXPECT_EQ(card->badge()->badge().text, "Active");
  auto* picker = card->findChild<SheetMenu*>("toggl-workspace");
  ASSERT_NE(picker, nullptr);
  EXPECT_LE(picker->maximumWidth(), 320);
  EXPECT_EQ(picker->shownText(), "Home") << "no workspace chosen: the first";
  runner.answer({"toggl", "workspace"}, "");
  picker->setSelection(QVariant::fromValue<qlonglong>(9));
  emit picker->selectionChanged(picker->selection());
  EXPECT_EQ(runner.vectors().back(), (std::vector<std::string>{"toggl", "workspace", "--", "9"}));
  EXPECT_EQ(picker->shownText(), "Home") << "until the snapshot names the new workspace";
  settle();
  snapshot.togglAccount = togglAccount(9, two);
  show(snapshot);
  EXPECT_EQ(card->findChild<SheetMenu*>("toggl-workspace")->shownText(), "Agency");

  snapshot.togglAccount = togglAccount(7, {two[0]});
  show(snapshot);
  EXPECT_EQ(card->findChild<SheetMenu*>("toggl-workspace"), nullptr);
  ASSERT_NE(card->findChild<QLabel*>("toggl-workspace-name"), nullptr);
  EXPECT_EQ(card->findChild<QLabel*>("toggl-workspace-name")->text(), "Home");

  snapshot.togglAccount.reset();
  show(snapshot);
  EXPECT_EQ(card->accountLabel()->text(), "Connected");
  EXPECT_FALSE(shows(card, "Workspace"));
  model.setTogglKeychainMessage("The keyring is locked.");
  EXPECT_EQ(card->badge()->badge().text, "Needs attention");
  EXPECT_TRUE(shows(card, "The keyring is locked."));
  button(card, "Disconnect\u2026")->click();
  EXPECT_EQ(requests.back(), "toggl-key");
}

TEST_F(IntegrationsPageTest, ImportTimeLoadsOnlyWhatIsMissingAndOpensOnlyWithBothLists) {
  const std::vector<TogglProject> some = {{1, "Website", false, 7}};
  struct Case {
    std::string label;
    std::optional<std::vector<TogglProject>> loaded;
    bool ledgerProject;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"loaded and empty", std::vector<TogglProject>{}, true, false},
      {"loaded, no ledger project", some, false, false},
      {"loaded with a ledger project", some, true, true},
  };
  model.setTogglConnected(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    requests.clear();
    Snapshot snapshot;
    if (c.ledgerProject) snapshot.projects.push_back(project("Site"));
    show(snapshot);
    model.setTogglProjects(c.loaded);
    auto page = makePage();
    QSignalSpy busy(&model, &LedgerModel::busyChanged);
    button(page->togglCard(), "Import time\u2026")->click();
    EXPECT_EQ(busy.count(), 0) << "nothing loaded again";
    EXPECT_EQ(requests, c.opens ? std::vector<std::string>{"toggl-import"} : std::vector<std::string>{});
  }

  // Not loaded yet: it loads first, and a load that brings nothing opens nothing.
  requests.clear();
  model.setTogglProjects(std::nullopt);
  auto page = makePage();
  std::vector<std::string> busyTexts;
  QObject::connect(&model, &LedgerModel::busyChanged, [&] {
    if (model.busy()) busyTexts.push_back(*model.busy());
  });
  button(page->togglCard(), "Import time\u2026")->click();
  EXPECT_EQ(busyTexts, std::vector<std::string>{"Loading Toggl Track projects\u2026"});
  ASSERT_TRUE(test::processEventsUntil([&] { return !model.busy(); }, 20000));
  EXPECT_TRUE(requests.empty());
}

ProviderUsage::Account usageAccount(AIProvider provider) {
  ProviderUsage::Account account;
  account.provider = provider;
  account.fetchedAt = 1765876320;
  account.keys = {{"k1", "Build key", std::nullopt, std::nullopt, {}}};
  return account;
}

TEST_F(IntegrationsPageTest, ConnectedProviderCardsListKeyRoutesOnlyWhereKeysGoToProjects) {
  std::vector<ProviderUsage::Account> accounts;
  for (const AIProvider provider : allProviders) accounts.push_back(usageAccount(provider));
  Snapshot snapshot;
  snapshot.providerUsage = std::move(accounts);
  show(snapshot);
  model.setProviderUsageMessages({{AIProvider::higgsfield, "Rate limited."}});
  auto page = makePage();
  for (ProviderCard* card : page->providerCards()) {
    SCOPED_TRACE(rawValue(card->provider()));
    EXPECT_EQ(card->badge()->badge().text, card->provider() == AIProvider::higgsfield ? "Needs attention" : "Active");
    EXPECT_TRUE(card->accountLabel()->text().startsWith("Last synced "));
    EXPECT_EQ(shows(card, "Assign API keys to projects (1)"), supportsProjects(card->provider()));
    EXPECT_EQ(shows(card, "Rate limited."), card->provider() == AIProvider::higgsfield);
    ASSERT_NE(button(card, "Refresh"), nullptr);
    button(card, "Manage\u2026")->click();
    EXPECT_EQ(requests.back(), "credential-" + std::string(rawValue(card->provider())));
  }
}

TEST_F(IntegrationsPageTest, OpenRouterCardConnectsByAKeyAloneAndShowsItsMessages) {
  show({});
  model.setOpenRouterConnected(true);
  auto page = makePage();
  OpenRouterCard* card = page->openRouterCard();
  EXPECT_EQ(card->accountLabel()->text(), "Connected");
  EXPECT_EQ(card->badge()->badge().text, "Active");
  EXPECT_FALSE(shows(card, "Assign API keys to projects (1)"));
  EXPECT_TRUE(shows(card, "Project assignment uses keys from the management key\u2019s workspace. For an organization "
                          "key, this is the default workspace."));
  button(card, "Manage\u2026")->click();
  EXPECT_EQ(requests, std::vector<std::string>{"openrouter"});

  Snapshot snapshot;
  snapshot.openrouterAccount = OpenRouterAccount{};
  snapshot.openrouterAccount->fetchedAt = 1765876320;
  snapshot.openrouterAccount->start = "2025-11-16";
  snapshot.openrouterAccount->totals.spendUsd = "3.5";
  snapshot.providerUsage = std::vector<ProviderUsage::Account>{usageAccount(AIProvider::openrouter)};
  show(snapshot);
  model.setOpenRouterMessage("Sync failed.");
  model.setProviderUsageMessages({{AIProvider::openrouter, "Key list unavailable."}});
  // In the user's locale, as every amount.
  EXPECT_TRUE(card->accountLabel()->text().endsWith(
      QString::fromStdString(" \u00b7 " + costText("3.5", "USD", displayLocale()) + " spent this period")));
  EXPECT_EQ(card->badge()->badge().text, "Needs attention");
  EXPECT_TRUE(shows(card, "Sync failed."));
  EXPECT_TRUE(shows(card, "Key list unavailable."));
  EXPECT_TRUE(shows(card, "Assign API keys to projects (1)"));
}

}  // namespace
}  // namespace pendrel
