// The rule sheet offscreen against a fake recorder: submitting, failures that keep the values, removing,
// Do Not Track, quick projects, Chrome profiles, a sheet closed while its change runs, and the unreadable titles.
#include "app/ui/rules/rule_sheet.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_field.h"
#include "app/ui/kit/sheet_header.h"
#include "app/ui/kit/sheet_label.h"
#include "app/ui/kit/sheet_menu.h"
#include "app/ui/rules/installed_apps.h"
#include "app/ui/kit/sheet_message.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/rules/widgets/fake_recorder.h"

namespace pendrel {
namespace {

using Words = std::vector<std::string>;

class RuleSheetTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  test::FakeRecorder recorder;
  std::vector<Project> projects{{.name = "Site", .client = "Acme"}, {.name = "Notes"}};

  void SetUp() override { recorder.setReady(true); }

  std::unique_ptr<RuleSheet> sheet(RuleOpening opening = {}) {
    auto made = std::make_unique<RuleSheet>(recorder, std::move(opening), projects, [this] { ++created; });
    made->show();
    return made;
  }
  static void type(QWidget* sheet, const char* name, const QString& text) {
    auto* field = sheet->findChild<SheetTextField*>(name);
    ASSERT_TRUE(field) << name;
    field->lineEdit()->setText(text);
  }
  // The header's chips (their texts are the core's, tested there).
  static qsizetype chips(RuleSheet& sheet) {
    QWidget* row = sheet.header()->chipRow();
    return row ? row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() : 0;
  }
  int created = 0;
};

TEST_F(RuleSheetTest, ANewRuleIsAddedOnceItHasATitleAndAProject) {
  auto made = sheet();
  EXPECT_EQ(made->windowTitle(), "New tracking rule");
  EXPECT_EQ(made->primaryButton()->text(), "Add rule");
  EXPECT_FALSE(made->findChild<SheetButton*>("remove-rule"));
  EXPECT_FALSE(made->primaryButton()->isEnabled());
  type(made.get(), "window-title", "  Client portal ");
  EXPECT_FALSE(made->primaryButton()->isEnabled()) << "no project yet";
  made->setProject("Site");
  EXPECT_EQ(chips(*made), 2);
  ASSERT_TRUE(made->primaryButton()->isEnabled());

  made->primaryButton()->click();
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(recorder.changes[0].words,
            (Words{"save-rule", "--field=window", "--keyword=Client portal", "--project=Site"}));
  EXPECT_TRUE(made->saving());
  EXPECT_TRUE(made->busy());
  recorder.finishLast();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !made->isVisible(); }));
  EXPECT_FALSE(made->saving());
}

TEST_F(RuleSheetTest, AFailedSaveShowsTheMessageAndKeepsEveryValue) {
  auto made = sheet({.initialProject = "Notes"});
  made->setField("website");
  type(made.get(), "website", "example.com/docs?x=1");
  type(made.get(), "tag", "Review");
  made->primaryButton()->click();
  recorder.finishLast("Unknown project: Notes");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !made->saving(); }));
  EXPECT_TRUE(made->isVisible());
  EXPECT_EQ(made->error(), "Unknown project: Notes");
  EXPECT_EQ(made->findChild<SheetMessage*>()->message(), "Unknown project: Notes");
  EXPECT_EQ(made->form().website, "example.com/docs?x=1");
  EXPECT_EQ(made->form().tag, "Review");
  EXPECT_EQ(made->form().project, "Notes");
  EXPECT_TRUE(made->primaryButton()->isEnabled());

  // The next attempt clears the message first, and its success closes the sheet.
  made->primaryButton()->click();
  EXPECT_EQ(made->error(), std::nullopt);
  EXPECT_EQ(recorder.changes.back().words,
            (Words{"save-rule", "--field=url", "--keyword=https://example.com/docs", "--project=Notes", "--tag=Review"}));
  recorder.finishLast();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !made->isVisible(); }));
}

TEST_F(RuleSheetTest, NothingRunsUntilTheRecorderIsReady) {
  recorder.setReady(false);
  FocusRule rule{.id = "r1", .field = "window", .keyword = "Portal", .project = "Site"};
  auto made = sheet({.rule = rule});
  EXPECT_FALSE(made->primaryButton()->isEnabled());
  EXPECT_FALSE(made->findChild<SheetButton*>("remove-rule")->isEnabled());
  QTest::keyClick(made.get(), Qt::Key_Return);
  EXPECT_TRUE(recorder.changes.empty());
  recorder.setReady(true);
  EXPECT_TRUE(made->primaryButton()->isEnabled());
}

TEST_F(RuleSheetTest, EditingSavesUnderTheIdAndRemovesWithoutConfirmation) {
  FocusRule rule{.id = "r1", .field = "window", .keyword = "Portal", .appID = "com.google.Chrome"};
  rule.project = "Site";
  auto made = sheet({.rule = rule});
  EXPECT_EQ(made->windowTitle(), "Edit tracking rule");
  EXPECT_EQ(made->primaryButton()->text(), "Save");
  EXPECT_EQ(made->windowAppField()->name(), "com.google.Chrome");
  EXPECT_FALSE(made->windowAppField()->manual());
  made->primaryButton()->click();
  EXPECT_EQ(recorder.changes.back().words,
            (Words{"save-rule", "--field=window", "--keyword=Portal", "--project=Site", "--id", "r1",
                   "--app-id=com.google.Chrome", "--app-scope=com.google.Chrome"}));
  EXPECT_FALSE(made->findChild<SheetButton*>("remove-rule")->isEnabled()) << "disabled while saving";
  recorder.finishLast("Rule not found");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !made->saving(); }));

  made->findChild<SheetButton*>("remove-rule")->click();
  EXPECT_EQ(recorder.changes.back().words, (Words{"delete-rule", "r1"}));
  recorder.finishLast();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !made->isVisible(); }));
}

TEST_F(RuleSheetTest, DoNotTrackHidesTheProjectAndSendsIgnore) {
  auto made = sheet({.initialProject = "Site"});
  type(made.get(), "window-title", "Portal");
  type(made.get(), "tag", "Review");
  auto* project = made->findChild<SheetMenu*>("project");
  ASSERT_TRUE(project);
  EXPECT_TRUE(project->isVisibleTo(made.get()));
  made->setTrack(false);
  EXPECT_FALSE(project->isVisibleTo(made.get()));
  EXPECT_EQ(chips(*made), 0);
  EXPECT_FALSE(made->header()->dot());
  made->primaryButton()->click();
  EXPECT_EQ(recorder.changes.back().words, (Words{"save-rule", "--field=window", "--keyword=Portal", "--ignore"}));
}

TEST_F(RuleSheetTest, AQuickProjectJoinsTheMenuAndIsChosen) {
  auto made = sheet();
  auto* button = made->findChild<SheetButton*>("new-project");
  ASSERT_TRUE(button);
  button->click();
  const auto sheets = made->findChildren<SheetFrame*>();
  ASSERT_EQ(sheets.size(), 1) << "the quick project sheet over the rule sheet";
  EXPECT_TRUE(sheets[0]->isVisible());
  sheets[0]->reject();
  made->projectCreated(Project{.name = "Garden", .client = "garden"});
  EXPECT_EQ(created, 1);
  EXPECT_EQ(made->form().project, "Garden");
  EXPECT_EQ(made->allProjects().back().name, "Garden");
  EXPECT_EQ(made->findChild<SheetMenu*>("project")->shownText(), "Garden");
  EXPECT_EQ(chips(*made), 1) << "a client named like the project is no chip of its own";
}

TEST_F(RuleSheetTest, ChromeProfilesFollowTheRecordersCatalogue) {
  recorder.setChromeProfileCatalog({{{"Default", "Work", {}}, {"Profile 1", "work", {}}}, true});
  FocusRule rule{.id = "r1", .field = "domain", .keyword = "example.com", .chromeProfileID = "Profile 7"};
  rule.project = "Site";
  auto made = sheet({.rule = rule});
  auto* menu = made->findChild<SheetMenu*>("chrome-profile");
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->shownText(), "Profile 7 (unavailable)");
  QStringList offered;
  QMenu* built = menu->buildMenu(made.get());
  for (QAction* action : built->actions()) {
    if (!action->isSeparator()) offered << action->text();
  }
  EXPECT_EQ(offered, (QStringList{"Any profile", "Work (Default)", "work (Profile 1)", "Profile 7 (unavailable)",
                                  "Extension label\u2026"}));
  auto* import = made->findChild<SheetButton*>("import-profiles");
  ASSERT_TRUE(import);
  EXPECT_EQ(import->text(), "Refresh imported profiles\u2026");

  // The extension's label needs a text before the rule can be saved.
  made->setProfileChoice(ProfileChoice::extensionLabel());
  EXPECT_FALSE(made->primaryButton()->isEnabled());
  type(made.get(), "profile-label", " Home ");
  ASSERT_TRUE(made->primaryButton()->isEnabled());
  made->primaryButton()->click();
  EXPECT_EQ(recorder.changes.back().words,
            (Words{"save-rule", "--field=domain", "--keyword=example.com", "--project=Site", "--id", "r1",
                   "--chrome-profile=Home"}));

  recorder.setChromeProfileCatalog({{}, true});
  EXPECT_EQ(made->findChild<SheetButton*>("import-profiles")->text(), "Import Chrome profiles\u2026");
}

TEST_F(RuleSheetTest, ASheetClosedWhileItsChangeRunsIsNotTouched) {
  QPointer<RuleSheet> made = new RuleSheet(recorder, {.initialProject = "Site"}, projects, nullptr);
  made->show();
  type(made, "window-title", "Portal");
  made->primaryButton()->click();
  delete made.data();
  recorder.finishLast("late failure");
  QTest::qWait(50);
  EXPECT_FALSE(made);
}

TEST(RuleSheetTitles, WithoutADisplayTheNoteGivesTheReasonAndOffersNoButton) {
  test::freshApplication();
  test::FakeRecorder recorder(std::string("Window titles need an X11 session."));
  recorder.setReady(true);
  RuleSheet sheet(recorder, {.tabHint = std::nullopt}, {}, nullptr);
  sheet.setProfileChoice(ProfileChoice::installed("Default"));
  QStringList notes;
  for (auto* label : sheet.findChildren<QLabel*>()) notes << label->text();
  EXPECT_EQ(notes.count("Window titles need an X11 session."), 2);
  EXPECT_FALSE(notes.contains("Matches while the front window\u2019s title contains this text."));
  for (auto* button : sheet.findChildren<SheetButton*>()) EXPECT_FALSE(button->text().contains("Accessibility"));
}

}  // namespace
}  // namespace pendrel
