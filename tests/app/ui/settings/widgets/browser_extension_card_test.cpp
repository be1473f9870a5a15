// The browser extension card: its state block by set-up, reply and tab host, its buttons, and the Chrome profile
// clients with their pickers, saves, import button and failure line.
#include "app/ui/settings/browser_extension_card.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "app/ui/kit/busy_indicator.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/settings/integrations_chrome_profiles.h"
#include "tests/app/ui/settings/widgets/integrations_fixture.h"

namespace pendrel {
namespace {

using test::button;
using test::shows;
using BridgeSetup = ChromeBridge::Setup;

class BrowserExtensionCardTest : public test::IntegrationsFixture {
 protected:
  std::unique_ptr<BrowserExtensionCard> makeCard() {
    auto card = std::make_unique<BrowserExtensionCard>(model, recorder, desktop());
    card->resize(600, 900);
    card->show();
    return card;
  }

  void showProfiles(std::vector<ChromeProfile> profiles, bool requiresImport = false) {
    recorder.setChromeProfileCatalog({std::move(profiles), requiresImport});
  }

  void showClients(std::vector<std::string> clients) {
    Snapshot snapshot;
    snapshot.clients = std::move(clients);
    show(snapshot);
  }

  static QList<SheetMenu*> pickers(const BrowserExtensionCard& card) {
    return card.profiles()->findChildren<SheetMenu*>("chrome-profile-client");
  }

  static void pick(SheetMenu* picker, const QVariant& choice) {
    picker->setSelection(choice);
    emit picker->selectionChanged(choice);
  }
};

const std::string stepTwo =
    "In your browser, open this page and turn on Developer mode. Edge and Brave redirect it to their own page.";
const std::string noBrowser = "No Chromium browser such as Chrome, Edge or Brave is installed for this user.";
const std::string connectedBlock =
    "Choose a Google Chrome profile in a domain or URL rule. You can also set labels such as Work or Personal in the "
    "extension\u2019s toolbar popup.";

TEST_F(BrowserExtensionCardTest, SetupReplyAndHostChooseTheBlock) {
  struct Case {
    std::string label;
    std::optional<BridgeSetup> setup;
    bool reply;
    bool host;
    std::string badge;
    std::string shown;
    bool steps;
    bool spinner;
  };
  const std::vector<Case> cases = {
      {"installing", std::nullopt, false, false, "Not connected", "Quillfen installs the helper your browser talks to.",
       true, true},
      {"installed for two", BridgeSetup{BridgeSetup::Installed{{"Chrome", "Brave"}}}, false, false, "Not connected",
       "Quillfen installed its helper for Chrome and Brave.", true, false},
      {"failed", BridgeSetup{BridgeSetup::Failed{"Disk full."}}, false, false, "Not connected",
       "Quillfen installs the helper your browser talks to.", true, false},
      {"host running", BridgeSetup{BridgeSetup::Installed{{"Chrome"}}}, false, true, "Active", connectedBlock, false, false},
      {"a reply", std::nullopt, true, false, "Active", connectedBlock, false, false},
      {"not bundled, host running", BridgeSetup{BridgeSetup::NotBundled{}}, false, true, "Needs attention", connectedBlock, false,
       false},
      {"no browser, an old reply", BridgeSetup{BridgeSetup::NoBrowser{}}, true, false, "Active", noBrowser, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    recorder.setChromeSetup(c.setup);
    recorder.setChromeExtensionReply(c.reply ? std::optional(std::chrono::system_clock::now()) : std::nullopt);
    hostRunning = c.host;
    auto card = makeCard();
    card->checkAgain();
    EXPECT_EQ(card->badge()->badge().text, c.badge);
    EXPECT_TRUE(shows(card->body(), c.shown));
    EXPECT_EQ(shows(card->body(), stepTwo), c.steps);
    EXPECT_EQ(card->body()->findChild<BusyIndicator*>() != nullptr, c.spinner);
    EXPECT_EQ(shows(card->body(), "Check again"), c.steps || c.shown == connectedBlock);
  }
}

TEST_F(BrowserExtensionCardTest, AccountLineNamesTheLastTabOrTheRunningHost) {
  auto card = makeCard();
  EXPECT_EQ(card->accountLabel()->text(), "Not connected");
  hostRunning = true;
  card->checkAgain();
  EXPECT_EQ(card->accountLabel()->text(), "Extension connected. Tabs arrive while tracking and Chrome is in front");
  // A reply two days ago still shows only its time of day.
  recorder.setChromeExtensionReply(std::chrono::system_clock::now() - std::chrono::hours(48));
  EXPECT_TRUE(card->accountLabel()->text().startsWith("Last tab received "));
  EXPECT_FALSE(card->accountLabel()->text().contains(QRegularExpression("20[0-9][0-9]|[A-Z][a-z][a-z] [0-9]")))
      << card->accountLabel()->text().toStdString();
  recorder.setChromeSetup(BridgeSetup{BridgeSetup::Failed{"Disk full."}});
  EXPECT_EQ(card->badge()->toolTip(), "Quillfen couldn\u2019t install its Chrome helper: Disk full.");
}

TEST_F(BrowserExtensionCardTest, CheckAgainReadsTheHostOncePerPressAndTheFolderShowsOnlyWhenThere) {
  auto card = makeCard();
  ASSERT_EQ(hostChecks, 0) << "the page asks on show, not the card";
  button(card->body(), "Check again")->click();
  EXPECT_EQ(hostChecks, 1);
  EXPECT_EQ(card->badge()->badge().text, "Not connected");
  hostRunning = true;
  button(card->body(), "Check again")->click();
  EXPECT_EQ(hostChecks, 2);
  EXPECT_EQ(card->badge()->badge().text, "Active");
  test::IntegrationsFixture::settle();
  EXPECT_EQ(hostChecks, 2) << "no polling";

  button(card->body(), "Show extension folder")->click();
  EXPECT_TRUE(revealed.empty()) << "nothing there yet";
  folder.write("Chrome Extension/manifest.json", "{}");
  button(card->body(), "Show extension folder")->click();
  EXPECT_EQ(revealed, std::vector<std::string>{folder / "Chrome Extension"});
}

TEST_F(BrowserExtensionCardTest, ProfilesShowTheirIdOnlyBesideASharedNameAndTheirStoredClient) {
  showClients({"Acme", "R&D"});
  recorder.setReady(true);
  showProfiles({{"Default", "Work", {}}, {"Profile 1", "Work", {}}, {"Profile 2", "Personal", {}}});
  recorder.setChromeProfileClients({{"Profile 1", "R&D"}});
  auto card = makeCard();
  std::vector<std::string> ids;
  for (const QLabel* id : card->profiles()->findChildren<QLabel*>("chrome-profile-id")) ids.push_back(id->text().toStdString());
  EXPECT_EQ(ids, (std::vector<std::string>{"Default", "Profile 1"}));
  const auto shown = pickers(*card);
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[0]->shownText(), "No client");
  EXPECT_EQ(shown[1]->shownText(), "R&D");
  EXPECT_EQ(shown[0]->accessibleName(), "Client for Work");
  for (SheetMenu* picker : shown) EXPECT_TRUE(picker->isEnabled());
  std::unique_ptr<QMenu> menu(shown[0]->buildMenu(nullptr));
  QStringList offered;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) offered.append(action->iconText());
  }
  EXPECT_EQ(offered, (QStringList{"No client", "Acme", "R&D"})) << "names keep their ampersand";
  EXPECT_FALSE(shows(card->profiles(), "No Chrome profiles found."));
}

TEST_F(BrowserExtensionCardTest, AChoiceRunsOnlyWhenItChangesTheMappingAndOneAtATime) {
  showClients({"Acme", "Globex"});
  recorder.setReady(true);
  showProfiles({{"Default", "Work", {}}, {"Profile 1", "Home", {}}});
  recorder.setChromeProfileClients({{"Default", "Acme"}});
  auto card = makeCard();
  pick(pickers(*card)[0], "Acme");
  pick(pickers(*card)[1], QVariant());
  EXPECT_TRUE(recorder.changes.empty()) << "nothing changes";
  EXPECT_FALSE(card->profiles()->saving());

  recorder.hold = true;
  pick(pickers(*card)[1], "Globex");
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(recorder.changes[0], (std::vector<std::string>{"chrome-client", "--client=Globex", "--", "Profile 1"}));
  EXPECT_TRUE(card->profiles()->saving());
  for (SheetMenu* picker : pickers(*card)) EXPECT_FALSE(picker->isEnabled());
  card->profiles()->save(std::nullopt, "Default");
  EXPECT_EQ(recorder.changes.size(), 1u) << "dropped while saving";
  recorder.held->finish();
  ASSERT_TRUE(test::processEventsUntil([&] { return !card->profiles()->saving(); }));
  for (SheetMenu* picker : pickers(*card)) EXPECT_TRUE(picker->isEnabled());

  recorder.hold = false;
  recorder.failure = "The ledger is read-only.";
  pick(pickers(*card)[0], QVariant());
  EXPECT_EQ(recorder.changes.back(), (std::vector<std::string>{"chrome-client", "--clear", "--", "Default"}));
  ASSERT_TRUE(test::processEventsUntil([&] { return card->profiles()->error().has_value(); }));
  EXPECT_EQ(card->profiles()->error(), "The ledger is read-only.");
  ASSERT_NE(card->profiles()->findChild<QWidget*>("chrome-profile-error"), nullptr);
  EXPECT_TRUE(shows(card->profiles(), "The ledger is read-only."));
  EXPECT_EQ(pickers(*card)[0]->shownText(), "Acme") << "the stored mapping shows again";
}

TEST_F(BrowserExtensionCardTest, PickersWaitForClientsAndAReadyRecorder) {
  struct Case {
    std::string label;
    std::vector<std::string> clients;
    bool ready;
    bool enabled;
    bool notice;
  };
  const std::vector<Case> cases = {
      {"no clients", {}, true, false, true},
      {"not ready", {"Acme"}, false, false, false},
      {"ready with a client", {"Acme"}, true, true, false},
  };
  showProfiles({{"Default", "Work", {}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    showClients(c.clients);
    recorder.setReady(c.ready);
    auto card = makeCard();
    ASSERT_EQ(pickers(*card).size(), 1);
    EXPECT_EQ(pickers(*card)[0]->isEnabled(), c.enabled);
    EXPECT_EQ(shows(card->profiles(), "Create a client to map a profile."), c.notice);
  }
}

TEST_F(BrowserExtensionCardTest, TheImportButtonAndTheTitlesReasonFollowTheCatalogue) {
  showClients({"Acme"});
  showProfiles({}, true);
  auto card = makeCard();
  EXPECT_TRUE(shows(card->profiles(), "No Chrome profiles found."));
  EXPECT_NE(button(card->profiles(), "Import Chrome profiles\u2026"), nullptr);
  EXPECT_FALSE(shows(card->profiles(), "No display.")) << "no profile to recognise";

  showProfiles({{"Default", "Work", {}}}, true);
  EXPECT_NE(button(card->profiles(), "Refresh imported profiles\u2026"), nullptr);
  EXPECT_TRUE(shows(card->profiles(), "No display.")) << "the reason stands in for a permission";
  showProfiles({{"Default", "Work", {}}}, false);
  EXPECT_EQ(button(card->profiles(), "Refresh imported profiles\u2026"), nullptr);
}

}  // namespace
}  // namespace pendrel
