// The tracking rules sheet and a project's rules panel offscreen: rows, heights, readiness, lazy rows, the
// list following the recorder, and the automatic matching switch that only the recorder moves.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "app/ui/kit/sheet_button.h"
#include "app/ui/kit/sheet_controls.h"
#include "app/ui/kit/sheet_message.h"
#include "app/ui/rules/project_rules.h"
#include "app/ui/rules/rule_list_row.h"
#include "app/ui/rules/tracking_rules_sheet.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/rules/widgets/fake_recorder.h"

namespace pendrel {
namespace {

FocusRule rule(std::string id, std::string field, std::string keyword, std::optional<std::string> project) {
  FocusRule made{.id = std::move(id), .field = std::move(field), .keyword = std::move(keyword)};
  made.project = std::move(project);
  return made;
}

std::vector<FocusRule> manyRules(int count) {
  std::vector<FocusRule> rules;
  for (int i = 0; i < count; ++i) rules.push_back(rule("r" + std::to_string(i), "window", "Title " + std::to_string(i), "Site"));
  return rules;
}

class RuleListsTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  test::FakeRecorder recorder;
};

TEST_F(RuleListsTest, TheSheetListsEveryRuleAndFollowsTheRecorder) {
  recorder.setReady(true);
  TrackingRulesSheet sheet(recorder, {}, nullptr);
  sheet.show();
  EXPECT_EQ(sheet.windowTitle(), "Tracking rules");
  EXPECT_EQ(sheet.primaryButton()->text(), "New rule\u2026");
  EXPECT_EQ(sheet.cancelButton()->text(), "Done");
  EXPECT_EQ(sheet.width(), 540);
  EXPECT_TRUE(sheet.emptyText()->isVisible());
  EXPECT_EQ(sheet.emptyText()->text(), "Add a rule to assign or ignore future app, window, or website activity.");
  EXPECT_FALSE(sheet.list()->isVisible());

  FocusRule ignored = rule("r2", "domain", "ads.example", std::nullopt);
  ignored.tag = "noise";
  recorder.setRules({rule("r1", "window", "Portal", "Site"), ignored});
  ASSERT_TRUE(sheet.list()->isVisible());
  EXPECT_FALSE(sheet.emptyText()->isVisible());
  EXPECT_EQ(sheet.list()->height(), 106);
  ASSERT_EQ(sheet.list()->rows().size(), 2u);
  EXPECT_TRUE(sheet.list()->rows().at(1)->findChild<QLabel*>("rule-ignored"));
  EXPECT_EQ(sheet.list()->rows().at(1)->detailText(), "Domain \u00B7 tag noise");

  recorder.setRules({rule("r1", "window", "Portal", "Site")});
  EXPECT_EQ(sheet.list()->height(), 53);
  recorder.setRules(manyRules(7));
  EXPECT_EQ(sheet.list()->height(), 320);
}

TEST_F(RuleListsTest, AThousandRulesMakeOnlyTheRowsInView) {
  recorder.setReady(true);
  recorder.setRules(manyRules(1000));
  TrackingRulesSheet sheet(recorder, {}, nullptr);
  sheet.show();
  EXPECT_LT(sheet.list()->rows().size(), 20u);
  sheet.list()->verticalScrollBar()->setValue(53 * 500);
  EXPECT_TRUE(sheet.list()->rows().contains(500));
  EXPECT_LT(sheet.list()->rows().size(), 40u);
}

TEST_F(RuleListsTest, NotReadyDisablesNewRuleAndEveryEdit) {
  recorder.setRules({rule("r1", "window", "Portal", "Site")});
  TrackingRulesSheet sheet(recorder, {}, nullptr);
  sheet.show();
  EXPECT_FALSE(sheet.primaryButton()->isEnabled());
  EXPECT_FALSE(sheet.list()->rows().at(0)->editButton()->isEnabled());
  recorder.setReady(true);
  EXPECT_TRUE(sheet.primaryButton()->isEnabled());
  EXPECT_TRUE(sheet.list()->rows().at(0)->editButton()->isEnabled());

  // "Edit…" opens the rule sheet over this one, with the rule.
  sheet.list()->rows().at(0)->editButton()->click();
  ASSERT_TRUE(sheet.editor());
  EXPECT_EQ(sheet.editor()->form().windowTitle, "Portal");
  EXPECT_EQ(sheet.editor()->windowTitle(), "Edit tracking rule");
  sheet.editor()->reject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.editor(); }));
  sheet.primaryButton()->click();
  ASSERT_TRUE(sheet.editor());
  EXPECT_EQ(sheet.editor()->windowTitle(), "New tracking rule");
}

TEST_F(RuleListsTest, TheProjectPanelShowsOnlyItsSavedRules) {
  recorder.setReady(true);
  std::vector<std::optional<FocusRule>> edited;
  ProjectRules panel(recorder, Project{.name = "Site"}, [&](std::optional<FocusRule> rule) { edited.push_back(rule); });
  EXPECT_TRUE(panel.rows().isEmpty());
  EXPECT_EQ(panel.automaticDetail(), "This name is too short or shared with another project, so it isn\u2019t matched.");

  recorder.setRules({rule("r1", "window", "Portal", "Site"), rule("r2", "app", "Kate", "Other"),
                     rule("r3", "domain", "ads.example", std::nullopt), rule("r4", "url", "https://site.example", "Site")});
  ASSERT_EQ(panel.rows().size(), 2);
  EXPECT_FALSE(panel.rows()[0]->findChild<QLabel*>("rule-ignored"));
  static_cast<RuleListRow*>(panel.rows()[1])->editButton()->click();
  panel.addButton()->click();
  ASSERT_EQ(edited.size(), 2u);
  EXPECT_EQ(edited[0]->id, "r4");
  EXPECT_EQ(edited[1], std::nullopt);

  recorder.setReady(false);
  EXPECT_FALSE(panel.addButton()->isEnabled());
  EXPECT_FALSE(panel.automaticSwitch()->isEnabled());
  EXPECT_FALSE(static_cast<RuleListRow*>(panel.rows()[0])->editButton()->isEnabled());
}

TEST_F(RuleListsTest, TheSwitchMovesOnlyWithThePublishedConfiguration) {
  recorder.setReady(true);
  recorder.setAutoRules({rule("a1", "window", "Site", "Site"), rule("a2", "window", "site-app", "Site")});
  ProjectRules panel(recorder, Project{.name = "Site"}, [](std::optional<FocusRule>) {});
  EXPECT_EQ(panel.automaticDetail(), "Windows whose title contains \u201CSite\u201D or \u201Csite-app\u201D.");
  ASSERT_TRUE(panel.automaticSwitch()->isChecked());

  panel.automaticSwitch()->click();
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(recorder.changes[0].words, (std::vector<std::string>{"auto-rules", "--state=off", "--", "Site"}));
  EXPECT_TRUE(panel.automaticSwitch()->isChecked()) << "a click does not move it";
  EXPECT_FALSE(panel.automaticSwitch()->isEnabled()) << "disabled while the change runs";

  recorder.finishLast("Unknown project: Site");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.saving(); }));
  EXPECT_EQ(panel.error(), "Unknown project: Site");
  EXPECT_EQ(panel.findChild<SheetMessage*>()->message(), "Unknown project: Site");
  EXPECT_TRUE(panel.automaticSwitch()->isChecked());
  EXPECT_TRUE(panel.automaticSwitch()->isEnabled());

  panel.automaticSwitch()->click();
  EXPECT_EQ(panel.error(), std::nullopt);
  recorder.setAutoRulesOff({"Site"});
  recorder.finishLast();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.saving(); }));
  EXPECT_FALSE(panel.automaticSwitch()->isChecked());
  EXPECT_EQ(panel.automaticDetail(), "Off: only the rules below route time here.");
}

TEST_F(RuleListsTest, APanelGoneWhileItsChangeRunsIsLeftAlone) {
  recorder.setReady(true);
  auto* panel = new ProjectRules(recorder, Project{.name = "Site"}, [](std::optional<FocusRule>) {});
  panel->setAutomatic(false);
  delete panel;
  recorder.finishLast("late");
  QTest::qWait(50);
}

}  // namespace
}  // namespace pendrel
