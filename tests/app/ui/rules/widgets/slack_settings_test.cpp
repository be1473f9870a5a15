// The Slack settings block and its mapping editor offscreen against a fake recorder and discoveries that answer as
// told: rows, the last-seen line, which sheet opens how, the editor's menu, status lines, vectors and failures.
#include "app/ui/rules/slack_tracking_settings.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPromise>
#include <QTest>

#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/kit/sheet_message.h"
#include "app/ui/kit/symbols.h"
#include "app/ui/rules/rule_sheet.h"
#include "app/ui/rules/slack_workspace_client_editor.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/rules/widgets/fake_recorder.h"

namespace pendrel {
namespace {

using Words = std::vector<std::string>;
using Kind = SlackWorkspaceDiscovery::Kind;

const std::vector<SlackWorkspaceClient> mappings{
    {"m1", std::nullopt, "Acme HQ", "Acme"},
    {"m2", "T0BETA", std::nullopt, "Beta"},
    {"m3", std::nullopt, std::nullopt, "Gamma"},
};

class SlackSettingsTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  test::FakeRecorder recorder;
  std::vector<Project> projects{{.name = "Site", .client = "Acme"}};
  int created = 0;

  std::unique_ptr<SlackTrackingSettings> block(std::vector<std::string> clients = {"Acme", "Beta"}) {
    auto made = std::make_unique<SlackTrackingSettings>(recorder, std::move(clients), projects, [this] { ++created; });
    made->show();
    return made;
  }
  static bool shown(QWidget& parent, const char* name) {
    auto* child = parent.findChild<QWidget*>(name);
    return child && child->isVisibleTo(&parent);
  }
  // The rows shown: a layout shows what joins a shown widget at a later turn of the event loop,
  // behind whatever the window system sent first (a loaded machine sends it late).
  static std::vector<std::pair<QString, QString>> rows(SlackTrackingSettings& block) {
    for (int turn = 0; turn < 3; ++turn) settle();
    std::vector<std::pair<QString, QString>> listed;
    for (QWidget* row : block.findChildren<QWidget*>()) {
      if (!row->objectName().startsWith("mapping-") || !row->isVisibleTo(&block)) continue;
      listed.emplace_back(row->findChild<QLabel*>("name")->text(), row->findChild<QLabel*>("client")->text());
    }
    return listed;
  }
  // Runs what waits, closed sheets' deletion included.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(SlackSettingsTest, WithoutMappingsOrClientsTheBlockExplains) {
  EXPECT_TRUE(Symbols::exists("bubble.left.and.bubble.right"));
  recorder.setReady(true);
  auto made = block({});
  EXPECT_TRUE(rows(*made).empty());
  EXPECT_FALSE(made->findChild<SheetButton*>("map-workspace")->isEnabled());
  bool hint = false, description = false;
  for (QLabel* label : made->findChildren<QLabel*>()) {
    hint = hint || (label->isVisibleTo(made.get()) && label->text() == "Create a client to map a Slack workspace.");
    description =
        description ||
        label->text() == "Assign Slack time to a client by workspace. Channel rules can assign it to a project.";
  }
  EXPECT_TRUE(hint);
  EXPECT_TRUE(description);
  EXPECT_FALSE(shown(*made, "last-seen"));
  EXPECT_FALSE(shown(*made, "titles-unavailable"));
}

TEST_F(SlackSettingsTest, RowsFollowTheRecorderAndWaitForIt) {
  auto made = block();
  recorder.setSlackWorkspaceClients(mappings);
  recorder.setLastSlackContext(
      SlackTrackingContext{std::nullopt, "Acme HQ", SlackTrackingContext::ChannelRule::windowTitle("general")});
  EXPECT_EQ(rows(*made), (std::vector<std::pair<QString, QString>>{
                             {"Acme HQ", "Acme"}, {"T0BETA", "Beta"}, {"Slack workspace", "Gamma"}}));
  // Not ready: nothing that changes a mapping or a rule can be pressed.
  EXPECT_FALSE(made->findChild<SheetButton*>("map-workspace")->isEnabled());
  EXPECT_FALSE(made->findChild<SheetButton*>("channel-rule")->isEnabled());
  for (SheetButton* edit : made->findChildren<SheetButton*>("edit")) EXPECT_FALSE(edit->isEnabled());
  recorder.setReady(true);
  EXPECT_TRUE(made->findChild<SheetButton*>("map-workspace")->isEnabled());
  EXPECT_TRUE(made->findChild<SheetButton*>("channel-rule")->isEnabled());
  const auto edits = made->findChildren<SheetButton*>("edit");
  ASSERT_EQ(edits.size(), 3);
  for (SheetButton* edit : edits) EXPECT_TRUE(edit->isEnabled());
  EXPECT_EQ(made->findChild<QWidget*>("mapping-m2")->findChild<SheetButton*>("edit")->accessibleDescription(),
            "Edit the Slack workspace assigned to Beta");

  recorder.setSlackWorkspaceClients({mappings[2]});
  EXPECT_EQ(rows(*made), (std::vector<std::pair<QString, QString>>{{"Slack workspace", "Gamma"}}));
}

TEST_F(SlackSettingsTest, TheLastSeenLineAndWhatItOffers) {
  recorder.setReady(true);
  recorder.setSlackWorkspaceClients(mappings);
  auto made = block();
  const auto lastSeen = [&] { return made->findChild<QLabel*>("last-seen"); };
  struct Case {
    SlackTrackingContext context;
    QString text;
    bool rule;
  };
  const Case cases[] = {
      {{std::nullopt, "acme hq", std::nullopt}, "Last seen \u00B7 Acme HQ", false},
      {{std::nullopt, "New Co", SlackTrackingContext::ChannelRule::website("https://app.slack.com/client/T1/C2")},
       "Last seen \u00B7 New Co",
       true},
      {{"T0NEW", std::nullopt, std::nullopt}, "Last seen \u00B7 T0NEW", false},
  };
  for (const Case& c : cases) {
    recorder.setLastSlackContext(c.context);
    EXPECT_TRUE(shown(*made, "last-seen"));
    EXPECT_EQ(lastSeen()->text(), c.text);
    EXPECT_EQ(shown(*made, "channel-rule"), c.rule);
  }
  EXPECT_EQ(lastSeen()->toolTip(), "T0NEW");
}

TEST_F(SlackSettingsTest, MapWorkspaceIsFilledOnlyForAWorkspaceNotMappedYet) {
  recorder.setReady(true);
  recorder.setSlackWorkspaceClients(mappings);
  auto made = block();

  recorder.setLastSlackContext(SlackTrackingContext{"T0NEW", "New Co", std::nullopt});
  QTest::mouseClick(made->findChild<SheetButton*>("map-workspace"), Qt::LeftButton);
  auto* editor = qobject_cast<SlackWorkspaceClientEditor*>(made->editor());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->windowTitle(), "Map Slack workspace");
  EXPECT_EQ(editor->form(), (SlackClientForm{"T0NEW", WorkspaceSelection::discovered("New Co"), "New Co", ""}));
  // One sheet at a time; once closed, the next one opens.
  made->mapWorkspace();
  EXPECT_EQ(made->editor(), editor);
  EXPECT_EQ(made->window()->findChildren<SlackWorkspaceClientEditor*>().size(), 1);
  editor->reject();
  settle();
  EXPECT_FALSE(made->editor());

  recorder.setLastSlackContext(SlackTrackingContext{std::nullopt, "ACME HQ", std::nullopt});
  made->mapWorkspace();
  editor = qobject_cast<SlackWorkspaceClientEditor*>(made->editor());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->form(), SlackClientForm{}) << "a mapped workspace starts an empty sheet";
  editor->reject();
  settle();

  QTest::mouseClick(made->findChild<QWidget*>("mapping-m1")->findChild<SheetButton*>("edit"), Qt::LeftButton);
  editor = qobject_cast<SlackWorkspaceClientEditor*>(made->editor());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->windowTitle(), "Edit Slack workspace");
  EXPECT_EQ(editor->form(), (SlackClientForm{"", WorkspaceSelection::discovered("Acme HQ"), "Acme HQ", "Acme"}));
  editor->reject();
  settle();
}

TEST_F(SlackSettingsTest, CreateChannelRuleOpensTheRuleSheetWithTheSlackHint) {
  recorder.setReady(true);
  auto made = block();
  recorder.setLastSlackContext(SlackTrackingContext{
      std::nullopt, "Acme HQ", SlackTrackingContext::ChannelRule::windowTitle("general - Acme HQ")});
  QTest::mouseClick(made->findChild<SheetButton*>("channel-rule"), Qt::LeftButton);
  auto* sheet = qobject_cast<RuleSheet*>(made->editor());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->form().field, "window");
  EXPECT_EQ(sheet->form().windowTitle, "general - Acme HQ");
  EXPECT_EQ(sheet->form().windowAppID, std::string(SlackTrackingContext::desktopAppID));
  EXPECT_EQ(sheet->allProjects().size(), 1u);
  sheet->reject();
  settle();
  EXPECT_FALSE(made->editor());
}

TEST_F(SlackSettingsTest, WithoutReadableTitlesTheReasonStandsInForTheButton) {
  test::FakeRecorder blind("Activity recording needs an X11 display, and none is reachable.");
  SlackTrackingSettings made(blind, {"Acme"}, {}, {});
  made.show();
  EXPECT_TRUE(shown(made, "titles-unavailable"));
  EXPECT_EQ(made.findChild<QLabel*>("titles-unavailable")->text(),
            "Activity recording needs an X11 display, and none is reachable.");
}

// The editor with a discovery that waits for the test.
class SlackEditorTest : public SlackSettingsTest {
 protected:
  std::vector<std::shared_ptr<QPromise<SlackWorkspaceDiscovery>>> discoveries;

  std::unique_ptr<SlackWorkspaceClientEditor> editor(std::optional<SlackWorkspaceClient> mapping = std::nullopt,
                                                     std::optional<SlackTrackingContext> context = std::nullopt,
                                                     test::FakeRecorder* with = nullptr) {
    auto made = std::make_unique<SlackWorkspaceClientEditor>(
        with ? *with : recorder, std::move(mapping), std::move(context), std::vector<std::string>{"Acme", "Beta"},
        [this] {
          auto promise = std::make_shared<QPromise<SlackWorkspaceDiscovery>>();
          promise->start();
          discoveries.push_back(promise);
          return promise->future();
        });
    made->show();
    return made;
  }
  void discovered(SlackWorkspaceDiscovery outcome) {
    discoveries.back()->addResult(outcome);
    discoveries.back()->finish();
    settle();
  }
  static SheetMenu* workspaceMenu(SlackWorkspaceClientEditor& sheet) {
    return sheet.findChild<SheetMenu*>("desktop-workspace");
  }
  static QStringList menuTitles(SlackWorkspaceClientEditor& sheet) {
    QStringList titles;
    std::unique_ptr<QMenu> menu(workspaceMenu(sheet)->buildMenu(nullptr));
    for (QAction* action : menu->actions()) titles << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return titles;
  }
  static QString status(SlackWorkspaceClientEditor& sheet) {
    auto* line = sheet.findChild<QLabel*>("discovery-status");
    return line->isVisibleTo(&sheet) ? line->text() : QString();
  }
  static void pick(SlackWorkspaceClientEditor& sheet, const char* menuName, const QString& title) {
    std::unique_ptr<QMenu> menu(sheet.findChild<SheetMenu*>(menuName)->buildMenu(nullptr));
    for (QAction* action : menu->actions()) {
      if (action->text() == title) return action->trigger();
    }
    FAIL() << "no item " << title.toStdString();
  }
};

TEST_F(SlackEditorTest, OneDiscoveryWhenShownAndOneForEachRefresh) {
  auto sheet = editor(std::nullopt, SlackTrackingContext{std::nullopt, "Saved Name", std::nullopt});
  ASSERT_EQ(discoveries.size(), 1u);
  EXPECT_EQ(status(*sheet), "Finding Slack workspaces\u2026");
  auto* refresh = sheet->findChild<SheetButton*>("refresh");
  EXPECT_EQ(refresh->accessibleName(), "Refresh Slack workspaces");
  EXPECT_FALSE(refresh->isEnabled());
  sheet->refreshWorkspaces();
  EXPECT_EQ(discoveries.size(), 1u) << "never two at once";
  // The name opened with is offered and chosen before any discovery ends.
  EXPECT_EQ(menuTitles(*sheet), (QStringList{"Saved Name", "—", "Enter name manually\u2026", "Clear selection"}));
  EXPECT_EQ(workspaceMenu(*sheet)->shownText(), "Saved Name");

  discovered(SlackWorkspaceDiscovery::found({"Acme HQ", "Side"}));
  EXPECT_EQ(status(*sheet), "");
  EXPECT_TRUE(refresh->isEnabled());
  EXPECT_EQ(menuTitles(*sheet),
            (QStringList{"Acme HQ", "Side", "Saved Name", "—", "Enter name manually\u2026", "Clear selection"}));
  sheet->hide();
  sheet->show();
  EXPECT_EQ(discoveries.size(), 1u) << "only the first appearance looks";

  QTest::mouseClick(refresh, Qt::LeftButton);
  ASSERT_EQ(discoveries.size(), 2u);
  EXPECT_EQ(menuTitles(*sheet).size(), 6) << "the last names stay while a refresh runs";
  EXPECT_EQ(workspaceMenu(*sheet)->shownText(), "Saved Name") << "a refresh never changes the choice";

  const std::pair<SlackWorkspaceDiscovery, QString> lines[] = {
      {SlackWorkspaceDiscovery::of(Kind::slackClosed), "Open Slack desktop, then refresh."},
      {SlackWorkspaceDiscovery::of(Kind::unavailable), "Couldn\u2019t find signed-in workspaces in Slack desktop."},
      {SlackWorkspaceDiscovery::found({"Acme HQ"}), ""},
  };
  for (const auto& [outcome, line] : lines) {
    discovered(outcome);
    EXPECT_EQ(status(*sheet), line);
    sheet->refreshWorkspaces();
  }
}

TEST_F(SlackEditorTest, WithoutADisplayTheReasonIsTheStatusLine) {
  test::FakeRecorder blind("Activity recording needs an X11 display, and none is reachable.");
  auto sheet = editor(std::nullopt, std::nullopt, &blind);
  discovered(SlackWorkspaceDiscovery::of(Kind::needsAccessibility));
  EXPECT_EQ(status(*sheet), "Activity recording needs an X11 display, and none is reachable.");
  EXPECT_FALSE(sheet->findChild<SheetButton*>("allow-accessibility"));
}

TEST_F(SlackEditorTest, ChoosingTypingAndClearingTheDesktopName) {
  auto sheet = editor(std::nullopt, SlackTrackingContext{std::nullopt, "Saved Name", std::nullopt});
  discovered(SlackWorkspaceDiscovery::of(Kind::slackClosed));
  auto* manual = sheet->findChild<SheetTextField*>("manual-name");
  EXPECT_FALSE(manual->isVisibleTo(sheet.get()));
  EXPECT_FALSE(sheet->primaryButton()->isEnabled()) << "no client yet";

  pick(*sheet, "desktop-workspace", "Enter name manually\u2026");
  EXPECT_TRUE(manual->isVisibleTo(sheet.get()));
  EXPECT_EQ(manual->text(), "Saved Name") << "the name opened with waits in the field";
  EXPECT_EQ(workspaceMenu(*sheet)->accessibleDescription(), "Enter name manually");
  manual->lineEdit()->setText("  ");
  pick(*sheet, "client", "Beta");
  EXPECT_FALSE(sheet->primaryButton()->isEnabled()) << "a blank typed name is no name";
  manual->lineEdit()->setText(" Typed HQ ");
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());
  EXPECT_EQ(sheet->form().desktopName(), "Typed HQ");

  pick(*sheet, "desktop-workspace", "Clear selection");
  EXPECT_EQ(sheet->form().selection, std::nullopt);
  EXPECT_FALSE(manual->isVisibleTo(sheet.get()));
  EXPECT_EQ(workspaceMenu(*sheet)->shownText(), "Choose a workspace\u2026");
  EXPECT_EQ(menuTitles(*sheet), (QStringList{"Enter name manually\u2026"}));
  EXPECT_FALSE(sheet->primaryButton()->isEnabled());
  sheet->findChild<SheetTextField*>("browser-workspace")->lineEdit()->setText(" https://app.slack.com/client/T0ACME ");
  EXPECT_TRUE(sheet->primaryButton()->isEnabled());
}

TEST_F(SlackEditorTest, SavingANewMappingAndAFailureThatKeepsTheFields) {
  recorder.setReady(true);
  auto sheet = editor();
  EXPECT_EQ(sheet->windowTitle(), "Map Slack workspace");
  EXPECT_FALSE(sheet->findChild<SheetButton*>("remove-mapping"));
  discovered(SlackWorkspaceDiscovery::found({"Acme HQ"}));
  pick(*sheet, "desktop-workspace", "Acme HQ");
  sheet->findChild<SheetTextField*>("browser-workspace")->lineEdit()->setText(" T0ACME ");
  pick(*sheet, "client", "Acme");
  QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(recorder.changes[0].words,
            (Words{"slack-client", "--client=Acme", "--workspace=T0ACME", "--desktop-name=Acme HQ"}));
  EXPECT_TRUE(sheet->saving());
  EXPECT_TRUE(sheet->busy());
  EXPECT_FALSE(sheet->findChild<SheetButton*>("refresh")->isEnabled());

  recorder.finishLast("This Slack workspace is already mapped. Edit its existing mapping.");
  settle();
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_FALSE(sheet->saving());
  EXPECT_EQ(sheet->findChild<SheetMessage*>()->message(),
            "This Slack workspace is already mapped. Edit its existing mapping.");
  EXPECT_EQ(sheet->form(), (SlackClientForm{" T0ACME ", WorkspaceSelection::discovered("Acme HQ"), "", "Acme"}));

  QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
  EXPECT_FALSE(sheet->findChild<SheetMessage*>()->isVisibleTo(sheet.get())) << "a new try clears the message";
  recorder.finishLast();
  settle();
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(SlackEditorTest, AnExistingMappingIsSavedAndRemovedByItsID) {
  recorder.setReady(true);
  const SlackWorkspaceClient mapping{"m1", "T0ACME", "Acme HQ", "Acme"};
  auto sheet = editor(mapping);
  EXPECT_EQ(sheet->windowTitle(), "Edit Slack workspace");
  pick(*sheet, "client", "Beta");
  QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
  EXPECT_FALSE(sheet->findChild<SheetButton*>("remove-mapping")->isEnabled()) << "one change at a time";
  recorder.finishLast("Unknown client: Beta");
  settle();
  QTest::mouseClick(sheet->findChild<SheetButton*>("remove-mapping"), Qt::LeftButton);
  ASSERT_EQ(recorder.changes.size(), 2u);
  EXPECT_EQ(recorder.changes[0].words,
            (Words{"slack-client", "--client=Beta", "--id=m1", "--workspace=T0ACME", "--desktop-name=Acme HQ"}));
  EXPECT_EQ(recorder.changes[1].words,
            (Words{"slack-client", "--clear", "--id=m1", "--workspace=T0ACME", "--desktop-name=Acme HQ"}));

  // Gone while its change runs: the change ends all the same, and nothing touches the sheet.
  sheet.reset();
  recorder.finishLast();
  settle();
  EXPECT_TRUE(recorder.changes[1].promise->future().isFinished());
}

}  // namespace
}  // namespace pendrel
