// The integration cards' values: frames, account lines, the texts chosen by state, and what a press leads to.
#include <gtest/gtest.h>

#include "app/ui/settings/core/integration_browser.h"
#include "app/ui/settings/core/integration_github.h"
#include "app/ui/settings/core/integration_providers.h"
#include "app/ui/settings/core/integration_toggl.h"

namespace pendrel {
namespace {

const DateTexts dates("en_US", TimeZone::utc());
// 2025-12-16 09:12 UTC.
constexpr double morning = 1765876320;

TogglAccount account(std::string name, std::string email, std::optional<std::int64_t> chosen,
                     std::vector<TogglAccount::Workspace> workspaces) {
  return {std::move(name), std::move(email), chosen, std::move(workspaces)};
}

TEST(TogglCardValues, AccountLineAppearsOnlyWhileConnected) {
  struct Case {
    std::string label;
    bool connected;
    std::optional<TogglAccount> account;
    std::optional<std::string> line;
  };
  const std::vector<Case> cases = {
      {"name and email", true, account("Ann", "ann@example.com", {}, {}), "Ann \u00b7 ann@example.com"},
      {"name alone", true, account("Ann", "", {}, {}), "Ann"},
      {"email alone", true, account("", "ann@example.com", {}, {}), "ann@example.com"},
      {"both empty", true, account("", "", {}, {}), "Connected"},
      {"no account in the snapshot", true, std::nullopt, "Connected"},
      {"not connected", false, account("Ann", "ann@example.com", {}, {}), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const IntegrationCardState card = TogglCardValues::card(c.connected, std::nullopt, c.account);
    EXPECT_EQ(card.account, c.line);
    EXPECT_EQ(card.connected, c.connected);
    EXPECT_EQ(card.title, "Toggl Track");
    EXPECT_EQ(card.icon, "timer");
  }
  EXPECT_EQ(TogglCardValues::card(true, "The keyring is locked.", std::nullopt).problem, "The keyring is locked.");
}

TEST(TogglCardValues, WorkspaceRowPicksThePickerTheNameOrNothing) {
  using Row = TogglCardValues::WorkspaceRow;
  const TogglAccount::Workspace home{7, "Home"};
  const TogglAccount::Workspace agency{9, "Agency"};
  struct Case {
    std::string label;
    std::optional<TogglAccount> account;
    Row row;
  };
  const std::vector<Case> cases = {
      {"no account", std::nullopt, {}},
      {"two, none chosen: the first shows", account("", "", {}, {home, agency}), {Row::Kind::picker, "", 7}},
      {"two, the second chosen", account("", "", 9, {home, agency}), {Row::Kind::picker, "", 9}},
      {"one, chosen", account("", "", 7, {home}), {Row::Kind::value, "Home", 0}},
      {"one, not chosen", account("", "", {}, {home}), {}},
      {"one, chosen id of no workspace", account("", "", 3, {home}), {}},
      {"none", account("", "", {}, {}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TogglCardValues::workspaceRow(c.account), c.row);
  }
}

TEST(TogglCardValues, ImportLoadsOnlyWhatIsMissingAndOpensOnlyWithBothLists) {
  const std::vector<TogglProject> some = {{1, "Website", false, 7}};
  struct Case {
    std::string label;
    std::optional<std::vector<TogglProject>> loaded;
    std::size_t ledgerProjects;
    bool loads;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"not loaded yet", std::nullopt, 2, true, false},
      {"loaded and empty", std::vector<TogglProject>{}, 2, false, false},
      {"loaded, no ledger project", some, 0, false, false},
      {"loaded with a ledger project", some, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TogglCardValues::needsProjects(c.loaded), c.loads);
    EXPECT_EQ(TogglCardValues::opensImport(c.loaded, c.ledgerProjects), c.opens);
  }
}

TEST(GitHubCardValues, StatusAndProjectCountChooseTheCard) {
  using Kind = GitHubCardValues::Content::Kind;
  const std::string once = "1 project has a linked repository. Manage links from each project's page.";
  struct Case {
    std::optional<GitHubStatus> status;
    std::optional<std::string> login;
    std::int64_t projects;
    bool connected;
    std::optional<std::string> account;
    Kind kind;
    std::string repositories;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "octo", 3, false, std::nullopt, Kind::checking, ""},
      {GitHubStatus::connected, "octo", 0, true, "Signed in as @octo", Kind::connected,
       "No project has a repository yet. Link one from a project's page: Add menu \u2192 Link GitHub repository\u2026"},
      {GitHubStatus::connected, std::nullopt, 1, true, "Signed in with GitHub CLI", Kind::connected, once},
      {GitHubStatus::connected, "octo", 3, true, "Signed in as @octo", Kind::connected,
       "3 projects have a linked repository. Manage links from each project's page."},
      {GitHubStatus::connected, "octo", 1234, true, "Signed in as @octo", Kind::connected,
       "1234 projects have a linked repository. Manage links from each project's page."},
      {GitHubStatus::missing, "octo", 1, false, std::nullopt, Kind::steps, ""},
      {GitHubStatus::unverified, "octo", 3, false, std::nullopt, Kind::steps, ""},
      {GitHubStatus::unavailable, "octo", 1234, false, std::nullopt, Kind::steps, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status ? std::string(rawValue(*c.status)) : "none");
    SCOPED_TRACE(c.projects);
    const IntegrationCardState card = GitHubCardValues::card(c.status, c.login);
    EXPECT_EQ(card.connected, c.connected);
    EXPECT_EQ(card.account, c.account);
    EXPECT_EQ(card.problem, std::nullopt);
    const GitHubCardValues::Content content = GitHubCardValues::content(c.status, c.projects);
    EXPECT_EQ(content.kind, c.kind);
    EXPECT_EQ(content.repositories, c.repositories);
  }
}

TEST(GitHubCardValues, StepsMarkTheInstallDoneUnlessMissingAndNoteOnlyNoAnswer) {
  using Step = GitHubCardValues::Step;
  const Step signIn{"Sign in from Terminal and follow the prompts in your browser.", false, "gh auth login --web"};
  const Step check{"Come back and check the sign-in.", false, std::nullopt};
  const Step installed{"GitHub CLI is installed.", true, std::nullopt};
  struct Case {
    GitHubStatus status;
    Step first;
    std::optional<std::string> note;
  };
  const std::vector<Case> cases = {
      {GitHubStatus::missing, {"Install GitHub CLI in Terminal.", false, "sudo apt install gh"}, std::nullopt},
      {GitHubStatus::unverified, installed, std::nullopt},
      {GitHubStatus::unavailable, installed, "GitHub CLI did not respond. Check your connection and try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rawValue(c.status));
    const GitHubCardValues::Content content = GitHubCardValues::content(c.status, 2);
    EXPECT_EQ(content.steps, (std::vector<Step>{c.first, signIn, check}));
    EXPECT_EQ(content.note, c.note);
  }
}

ChromeBridge::Setup setupOf(decltype(ChromeBridge::Setup::outcome) outcome) { return {std::move(outcome)}; }

// The installations a bridge of the card's cases starts from.
std::optional<ChromeBridge::Setup> noSetup() { return std::nullopt; }
std::optional<ChromeBridge::Setup> installedForChrome() { return setupOf(ChromeBridge::Setup::Installed{{"Chrome"}}); }
std::optional<ChromeBridge::Setup> failedDiskFull() { return setupOf(ChromeBridge::Setup::Failed{"Disk full."}); }
std::optional<ChromeBridge::Setup> notBundled() { return setupOf(ChromeBridge::Setup::NotBundled{}); }
std::optional<ChromeBridge::Setup> noBrowser() { return setupOf(ChromeBridge::Setup::NoBrowser{}); }

TEST(BrowserCardValues, SetupReplyAndHostChooseFrameAndBlock) {
  using Block = BrowserCardValues::Block;
  const std::string running = "Extension connected. Tabs arrive while tracking and Chrome is in front";
  // The day before: the time alone all the same.
  const double yesterday = (morning - 86400) * 1000;
  struct Case {
    std::string label;
    std::optional<ChromeBridge::Setup> (*setup)();
    std::optional<double> reply;
    bool helperRunning;
    bool connected;
    std::optional<std::string> problem;
    std::optional<std::string> account;
    Block block;
  };
  const std::vector<Case> cases = {
      {"installing, nothing seen", noSetup, {}, false, false, std::nullopt, std::nullopt, Block::steps},
      {"installed, host running", installedForChrome, {}, true, true, std::nullopt, running, Block::connected},
      {"a reply today", installedForChrome, morning * 1000, false, true, std::nullopt,
       "Last tab received 9:12\u202FAM", Block::connected},
      {"a reply yesterday with a host", noSetup, yesterday, true, true, std::nullopt,
       "Last tab received 9:12\u202FAM", Block::connected},
      {"failed", failedDiskFull, {}, false, false, "Quillfen couldn\u2019t install its Chrome helper: Disk full.",
       std::nullopt, Block::steps},
      {"not bundled", notBundled, {}, true, true, "This build has no Chrome helper. Rebuild with scripts/run.sh.",
       running, Block::connected},
      {"no browser, an old reply", noBrowser, morning * 1000, false, true, std::nullopt,
       "Last tab received 9:12\u202FAM", Block::noBrowser},
      {"no browser", noBrowser, {}, false, false, std::nullopt, std::nullopt, Block::noBrowser},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const BrowserCardValues::Bridge bridge{c.setup(), c.reply, c.helperRunning};
    const IntegrationCardState card = BrowserCardValues::card(bridge, dates);
    EXPECT_EQ(card.connected, c.connected);
    EXPECT_EQ(card.problem, c.problem);
    EXPECT_EQ(card.account, c.account);
    EXPECT_EQ(BrowserCardValues::block(bridge), c.block);
  }
}

TEST(BrowserCardValues, FirstStepNamesTheBrowsersInTheLocalesList) {
  using Setup = ChromeBridge::Setup;
  struct Case {
    std::optional<Setup> setup;
    std::string locale;
    std::string text;
    bool done;
  };
  const std::string installs = "Quillfen installs the helper your browser talks to.";
  const std::vector<Case> cases = {
      {std::nullopt, "en_US", installs, false},
      {setupOf(Setup::Failed{"x"}), "en_US", installs, false},
      {setupOf(Setup::NoBrowser{}), "en_US", installs, false},
      {setupOf(Setup::Installed{{"Chrome"}}), "en_US", "Quillfen installed its helper for Chrome.", true},
      {setupOf(Setup::Installed{{"Chrome", "Brave"}}), "en_US", "Quillfen installed its helper for Chrome and Brave.",
       true},
      {setupOf(Setup::Installed{{"Chrome", "Edge", "Brave"}}), "en_US",
       "Quillfen installed its helper for Chrome, Edge, and Brave.", true},
      {setupOf(Setup::Installed{{"Chrome", "Brave"}}), "de_DE", "Quillfen installed its helper for Chrome und Brave.",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BrowserCardValues::installedText(c.setup, c.locale), c.text);
    EXPECT_EQ(BrowserCardValues::installed(c.setup), c.done);
  }
}

TEST(BrowserCardValues, ProfileIdsShowOnlyBesideAnotherProfileOfTheSameName) {
  const std::vector<ChromeProfile> profiles = {
      {"Default", "Work", {}}, {"Profile 1", "Personal", {}}, {"Profile 2", "Work", {}}, {"Profile 3", "work", {}}};
  EXPECT_EQ(BrowserCardValues::profileRows(profiles),
            (std::vector<BrowserCardValues::ProfileRow>{{"Default", "Work", true},
                                                        {"Profile 1", "Personal", false},
                                                        {"Profile 2", "Work", true},
                                                        {"Profile 3", "work", false}}));
}

TEST(BrowserCardValues, NoticesAndTheImportButtonFollowTheCatalogue) {
  EXPECT_EQ(BrowserCardValues::profileNotice(0, 2), "No Chrome profiles found.");
  EXPECT_EQ(BrowserCardValues::profileNotice(0, 0), "No Chrome profiles found.");
  EXPECT_EQ(BrowserCardValues::profileNotice(2, 0), "Create a client to map a profile.");
  EXPECT_EQ(BrowserCardValues::profileNotice(2, 1), std::nullopt);
  const ChromeProfile work{"Default", "Work", {}};
  EXPECT_EQ(BrowserCardValues::importTitle({{}, true}), "Import Chrome profiles\u2026");
  EXPECT_EQ(BrowserCardValues::importTitle({{work}, true}), "Refresh imported profiles\u2026");
  EXPECT_EQ(BrowserCardValues::importTitle({{work}, false}), std::nullopt);
}

TEST(BrowserCardValues, AChoiceIsSavedOnlyWhenItChangesSomethingAndNoSaveRuns) {
  const std::map<std::string, std::string> clients = {{"Default", "Acme"}};
  struct Case {
    std::string label;
    std::string profile;
    std::optional<std::string> choice;
    bool saving;
    bool saves;
  };
  const std::vector<Case> cases = {
      {"the client it has", "Default", "Acme", false, false},
      {"no client for an unmapped profile", "Profile 1", std::nullopt, false, false},
      {"another client", "Default", "Globex", false, true},
      {"no client for a mapped profile", "Default", std::nullopt, false, true},
      {"a client for an unmapped profile", "Profile 1", "Acme", false, true},
      {"while saving", "Profile 1", "Acme", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(BrowserCardValues::savesChoice(clients, c.profile, c.choice, c.saving), c.saves);
  }
}

Snapshot withUsage(std::optional<OpenRouterAccount> openRouter, std::vector<ProviderUsage::Account> usage) {
  Snapshot snapshot;
  snapshot.openrouterAccount = std::move(openRouter);
  if (!usage.empty()) snapshot.providerUsage = std::move(usage);
  return snapshot;
}

OpenRouterAccount openRouter(std::optional<std::string> start, std::string spend) {
  OpenRouterAccount account;
  account.start = std::move(start);
  account.fetchedAt = morning;
  account.totals.spendUsd = std::move(spend);
  return account;
}

TEST(ProviderCardValues, OpenRouterIsConnectedByItsAccountOrAStoredKey) {
  struct Case {
    std::string label;
    std::optional<OpenRouterAccount> account;
    bool keyStored;
    bool connected;
    std::optional<std::string> line;
  };
  const std::string synced = "Last synced Dec 16, 2025, 9:12\u202FAM";
  const std::vector<Case> cases = {
      {"nothing", std::nullopt, false, false, std::nullopt},
      {"a key, no sync yet", std::nullopt, true, true, "Connected"},
      {"an account with a period", openRouter("2025-11-16", "12.5"), false, true,
       synced + " \u00b7 $12.50 spent this period"},
      {"an account without a period", openRouter(std::nullopt, "12.5"), true, true, synced},
      {"a spend that is not a number", openRouter("2025-11-16", "12,5"), true, true,
       synced + " \u00b7 \u2014 spent this period"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const IntegrationCardState card =
        ProviderCardValues::openRouterCard(withUsage(c.account, {}), c.keyStored, std::nullopt, dates);
    EXPECT_EQ(card.connected, c.connected);
    EXPECT_EQ(card.account, c.line);
  }
  EXPECT_EQ(ProviderCardValues::openRouterCard({}, true, "Sync failed.", dates).problem, "Sync failed.");
}

TEST(ProviderCardValues, ProvidersAreConnectedByTheirOwnAccountAndListKeysWhenRoutable) {
  ProviderUsage::Account fal;
  fal.provider = AIProvider::fal;
  fal.fetchedAt = morning;
  ProviderUsage::Account replicate = fal;
  replicate.provider = AIProvider::replicate;
  const Snapshot snapshot = withUsage(std::nullopt, {fal, replicate});
  struct Case {
    AIProvider provider;
    bool connected;
    bool listsKeys;
  };
  const std::vector<Case> cases = {
      {AIProvider::openrouter, false, true}, {AIProvider::fal, true, true},     {AIProvider::higgsfield, false, true},
      {AIProvider::replicate, true, false},  {AIProvider::ollama, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rawValue(c.provider));
    const IntegrationCardState card = ProviderCardValues::providerCard(snapshot, c.provider, std::nullopt, dates);
    EXPECT_EQ(card.title, name(c.provider));
    EXPECT_EQ(card.connected, c.connected);
    EXPECT_EQ(card.account,
              c.connected ? std::optional<std::string>("Last synced Dec 16, 2025, 9:12\u202FAM") : std::nullopt);
    EXPECT_EQ(ProviderCardValues::listsKeyRoutes(c.provider), c.listsKeys);
  }
  EXPECT_EQ(ProviderCardValues::providerCard(snapshot, AIProvider::ollama, "No key.", dates).problem, "No key.");
}

}  // namespace
}  // namespace pendrel
