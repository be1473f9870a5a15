// The tray's quick view over a scripted runner: keyed and cancelled loads, its sections, the assign menu and the footer.
#include "app/ui/menubar/quick_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "app/model/core/snapshot.h"
#include "app/navigation/settings_tab.h"
#include "app/runner/ledger_runner.h"
#include "app/ui/kit/bounded_menu.h"
#include "app/ui/menubar/menu_bar_icon.h"
#include "tests/app/platform/fake_desktop_probe.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/app/scripted_runner.h"
#include "tests/app/recorder/test_recorder.h"

namespace pendrel {
namespace {

using Arguments = std::vector<std::string>;

struct Recorder : test::TestRecorder {
  explicit Recorder(std::unique_ptr<DesktopProbe> desktop) : test::TestRecorder(std::move(desktop)) {}
  using FocusRecorder::setRevision;
  std::vector<Arguments> ruleChanges;
  std::optional<std::string> ruleFailure;
  QFuture<void> applyRuleChange(std::vector<std::string> words) override {
    ruleChanges.push_back(words);
    if (ruleFailure) return QtFuture::makeExceptionalFuture(std::make_exception_ptr(Ledger::CommandError(*ruleFailure)));
    return QtFuture::makeReadyFuture();
  }
};

struct Model : LedgerModel {
  using LedgerModel::display;
  using LedgerModel::setRevision;
};

using test::ScriptedRunner;

const Arguments timeline{"focus", "timeline"};
const Arguments usage{"blocks", "--active", "--hours", "5"};
constexpr double now = 1'700'000'000'000.0;

std::string block(const std::string& id, double start, double end, const std::string& project) {
  return R"({"id":")" + id + R"(","app_name":"Terminal","app_id":"org.gnome.Terminal","closed":true,"ignored":false,)" +
         (project.empty() ? std::string() : R"("project":")" + project + R"(",)") +
         R"("started_at":)" + std::to_string(start) + R"(,"ended_at":)" + std::to_string(end) +
         R"(,"time_source":"automatic"})";
}

// Alpha for an hour, then twenty unassigned minutes that are the last activity.
std::string day() {
  return R"({"day":"2023-11-14","day_start":0,"day_end":1,"blocks":[)" +
         block("b1", now - 7'200'000, now - 3'600'000, "Alpha") + "," + block("b2", now - 3'600'000, now - 2'400'000, "") +
         R"(],"agents":[{"provider":"codex","tokens":1500,"runtime_millis":600000},{"provider":"claude","tokens":0}]})";
}

const std::string usageDocument =
    R"({"blocks":[{"provider":"codex","start":1,"end":1700001000000,"total_tokens":2500,"api_value_usd":"4.12",)"
    R"("tokens_without_api_price":0}],"plan_limits":[{"provider":"claude","plan_type":"max",)"
    R"("windows":[{"name":"five_hour","window_minutes":300,"used_percent":37.2}]}]})";

class QuickViewTest : public ::testing::Test {
 protected:
  QuickViewTest() {
    // The recorder never starts: the desktop is out of reach.
    auto desktop = std::make_unique<test::FakeDesktopProbe>();
    desktop->reason = "No display.";
    recorder = std::make_unique<Recorder>(std::move(desktop));
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->projects = {{.name = "beta"}, {.name = "Alpha"}, {.name = "Item 10"}, {.name = "item 2"}};
    model.display(snapshot);
    view = std::make_unique<MenuBarQuickView>(
        *recorder, model, MenuBarQuickView::Actions{[this] { log.push_back("open main"); },
                                                   [this] { log.push_back("open settings"); },
                                                   [this] { log.push_back("quit"); }},
        runner.runner(), [] { return now; });
  }
  ~QuickViewTest() override {
    view.reset();
    Ledger::waitForAll();
  }

  QStringList texts() const {
    QStringList all;
    for (const QLabel* label : view->findChildren<QLabel*>()) {
      if (label->isVisibleTo(view.get()) && !label->text().isEmpty()) all << label->text();
    }
    return all;
  }
  // Opens the assign menu's content and answers its entries' texts, sections included.
  QStringList menuTexts() {
    QMenu* menu = view->assignButton()->menu();
    emit menu->aboutToShow();
    QStringList titles;
    for (QAction* action : menu->actions()) titles << action->text();
    return titles;
  }
  QAction* menuAction(const QString& text, int occurrence = 0) {
    for (QAction* action : view->assignButton()->menu()->actions()) {
      if (action->text() == text && occurrence-- == 0) return action;
    }
    return nullptr;
  }
  void loadDay() {
    view->show();
    ASSERT_EQ(runner.calls.size(), 1u);
    runner.answer(0, day());
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(runner.calls[1].arguments, usage);
    runner.answer(1, usageDocument);
  }

  QApplication& app = test::application();
  std::unique_ptr<Recorder> recorder;
  Model model;
  ScriptedRunner runner;
  std::vector<std::string> log;
  std::unique_ptr<MenuBarQuickView> view;
};

TEST_F(QuickViewTest, BeforeTheFirstLoadOnlyTheHeaderAndASpinnerShow) {
  view->show();
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].arguments, timeline);
  EXPECT_EQ(view->width(), 340);
  EXPECT_GE(view->scrollHeight(), 60);
  EXPECT_FALSE(view->day());
  EXPECT_TRUE(texts().contains("Snoozed"));
  EXPECT_FALSE(texts().contains("By project"));
  EXPECT_EQ(view->findChild<QWidget*>("glanceBar"), nullptr);
  // Not sampling and not snoozed: the recorder's error (no display here), else tracking about to run.
  EXPECT_EQ(view->accessibleName(), QString::fromStdString("Quillfen, " + recorder->error().value_or("Tracking")));
}

TEST_F(QuickViewTest, ALoadShowsTodayAgentsAndUsage) {
  loadDay();
  ASSERT_TRUE(view->day());
  ASSERT_EQ(view->windows().size(), 1u);
  ASSERT_EQ(view->planLimits().size(), 1u);
  const QStringList shown = texts();
  for (const char* expected : {"Today", "1 h 20 min", "Agents", "10 min", "Last activity", "Terminal", "By project",
                               "Alpha", "1 h", "Unassigned", "20 min", "Agents today", "Codex", "Claude Code",
                               "1.5K tokens", "\u2014", "Usage window", "Claude Code Max", "37% of 5h", "2.5K tokens"}) {
    EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << expected << "\n" << shown.join("|").toStdString();
  }
  const auto* bar = view->findChild<QWidget*>("glanceBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->toolTip(), QString::fromUtf8("Alpha 1 h \u00B7 Unassigned 20 min"));
  EXPECT_EQ(view->assignButton()->text(), "Assign to project");
  // The current block's menu has the keyboard, so a person can assign at once.
  EXPECT_EQ(view->focusWidget(), view->assignButton());
  // Each text once: the previous load's sections are gone.
  EXPECT_EQ(shown.count("By project"), 1);
}

TEST_F(QuickViewTest, TheScrollingAreaTakesItsContentsHeightUpTo460) {
  // A busy day: twelve projects and thirty agents make far more than 460 points of sections.
  std::string busy = R"({"day":"2023-11-14","day_start":0,"day_end":1,"blocks":[)";
  for (int i = 0; i < 12; ++i) {
    busy += (i ? "," : "") + block("b" + std::to_string(i), now - (i + 2) * 600'000.0, now - (i + 1) * 600'000.0,
                                   "P" + std::to_string(i));
  }
  busy += R"(],"agents":[)";
  for (int i = 0; i < 30; ++i) {
    busy += std::string(i ? "," : "") + R"({"provider":"agent)" + std::to_string(i) + R"(","tokens":100})";
  }
  busy += "]}";
  view->show();
  runner.answer(0, busy);
  runner.answer(1, usageDocument);
  ASSERT_TRUE(view->day());
  EXPECT_EQ(view->scrollHeight(), 460);

  // A quiet day's sections fit: the area is their height, not the cap.
  view->hide();
  view->show();
  runner.answer(2, day());
  runner.answer(3, R"({"blocks":[]})");
  EXPECT_GT(view->scrollHeight(), 60);
  EXPECT_LT(view->scrollHeight(), 460);
}

TEST_F(QuickViewTest, ALoadOvertakenByARevisionStoresNothingAndOneMoreFollows) {
  view->show();
  recorder->setRevision(4);
  model.setRevision(9);
  // No second load while one runs.
  ASSERT_EQ(runner.calls.size(), 1u);
  runner.answer(0, day());
  EXPECT_FALSE(view->day());
  ASSERT_EQ(runner.calls.size(), 2u);
  EXPECT_EQ(runner.calls[1].arguments, timeline);
  runner.answer(1, day());
  EXPECT_TRUE(view->day());
  ASSERT_EQ(runner.calls.size(), 3u);
  // Overtaken during the usage command: its windows are dropped.
  recorder->setRevision(5);
  runner.answer(2, usageDocument);
  EXPECT_TRUE(view->windows().empty());
  EXPECT_EQ(runner.calls.size(), 4u);
}

TEST_F(QuickViewTest, HidingCancelsTheRunningLoad) {
  view->show();
  view->hide();
  runner.fail(0, "The ledger is locked.");
  EXPECT_FALSE(view->error());
  EXPECT_FALSE(view->day());
  EXPECT_EQ(runner.calls.size(), 1u);
  // Each showing loads again.
  view->show();
  EXPECT_EQ(runner.calls.size(), 2u);
}

TEST_F(QuickViewTest, TimelineFailuresShowAndUsageFailuresKeepThePreviousWindows) {
  loadDay();
  view->hide();
  view->show();
  runner.fail(2, "The ledger is locked.");
  EXPECT_EQ(view->error(), "The ledger is locked.");
  EXPECT_TRUE(view->day());
  EXPECT_TRUE(texts().contains("The ledger is locked."));
  view->hide();
  view->show();
  runner.answer(3, day());
  EXPECT_FALSE(view->error());
  runner.answer(4, R"({"blocks":[{"provider":"codex"}]})");
  EXPECT_EQ(view->windows().size(), 1u);
  view->hide();
  view->show();
  runner.answer(5, day());
  runner.fail(6, "No usage.");
  EXPECT_EQ(view->windows().size(), 1u);
  EXPECT_FALSE(view->error());
}

TEST_F(QuickViewTest, TheAssignMenuOfAClosedUnassignedBlock) {
  loadDay();
  EXPECT_EQ(menuTexts(), (QStringList{"This block", "Alpha", "beta", "item 2", "Item 10", "Ignore",
                                      "Always send Terminal to", "Alpha", "beta", "item 2", "Item 10"}));
}

// The app's shown top-level windows: a stray one (an empty popup) would take the next click or key.
std::vector<QWidget*> shownWindows() {
  std::vector<QWidget*> shown;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) shown.push_back(window);
  }
  return shown;
}

TEST_F(QuickViewTest, NoReloadShowsAWindowButThePanel) {
  loadDay();
  ASSERT_TRUE(view->assignButton());
  EXPECT_EQ(shownWindows(), std::vector<QWidget*>{view.get()});
  // A reload while the panel is open rebuilds its sections.
  model.setRevision(3);
  runner.answer(2, day());
  runner.answer(3, usageDocument);
  ASSERT_TRUE(view->assignButton());
  EXPECT_EQ(shownWindows(), std::vector<QWidget*>{view.get()});
  // A new snapshot rebuilds the closed panel too.
  view->hide();
  model.display(std::make_shared<Snapshot>());
  ASSERT_TRUE(view->assignButton());
  EXPECT_EQ(shownWindows(), std::vector<QWidget*>{});
}

TEST_F(QuickViewTest, AnOpenAssignMenuStaysAtItsButtonThroughAReloadAndShortensALongName) {
  auto snapshot = std::make_shared<Snapshot>();
  const std::string longName(300, 'w');
  snapshot->projects = {{.name = "Alpha"}, {.name = longName}};
  model.display(snapshot);
  view->move(120, 40);
  loadDay();
  QToolButton* button = view->assignButton();
  ASSERT_TRUE(button);
  QMenu* menu = button->menu();
  bool openThroughReload = false;
  QRect shown;
  QString longText;
  QTimer::singleShot(0, menu, [&] {
    shown = menu->geometry();
    for (QAction* action : menu->actions()) {
      if (action->text().startsWith("www")) longText = action->text();
    }
    // The recorder delivers a block: the panel reloads while the menu is open.
    recorder->setRevision(recorder->revision() + 1);
    runner.answer(2, day());
    runner.answer(3, usageDocument);
    openThroughReload = menu->isVisible() && view->assignButton() == button && menu->geometry() == shown;
    menu->close();
  });
  button->showMenu();
  EXPECT_TRUE(openThroughReload);
  // At its button, not pushed to the screen's edge by a name wider than the menu may be.
  EXPECT_EQ(shown.left(), button->mapToGlobal(QPoint(0, 0)).x());
  EXPECT_LE(shown.width(), popupWidthLimit(button));
  EXPECT_TRUE(longText.endsWith(QChar(0x2026)) && longText.size() < 300) << longText.left(40).toStdString();
  // Closed, the menu gives way to the reload it held back.
  EXPECT_TRUE(test::processEventsUntil([&] { return view->assignButton() != button; }, 5000));
}

TEST_F(QuickViewTest, AFailedChangeShowsItsMessageAndReloadsNothing) {
  loadDay();
  menuTexts();
  menuAction("Alpha")->trigger();
  EXPECT_TRUE(view->saving());
  EXPECT_FALSE(view->assignButton()->isEnabled());
  ASSERT_EQ(runner.calls.size(), 3u);
  EXPECT_EQ(runner.calls[2].arguments, (Arguments{"focus", "classify", "b2", "--project=Alpha"}));
  runner.fail(2, "No such block.");
  EXPECT_FALSE(view->saving());
  EXPECT_EQ(view->error(), "No such block.");
  EXPECT_TRUE(view->assignButton()->isEnabled());
  EXPECT_EQ(runner.calls.size(), 3u);

  // A succeeding change reloads the day and the usage windows.
  menuTexts();
  menuAction("Ignore")->trigger();
  EXPECT_EQ(runner.calls[3].arguments, (Arguments{"focus", "classify", "b2", "--ignore"}));
  runner.answer(3, "");
  ASSERT_EQ(runner.calls.size(), 5u);
  EXPECT_EQ(runner.calls[4].arguments, timeline);
  EXPECT_TRUE(view->saving());
  runner.answer(4, day());
  runner.answer(5, usageDocument);
  EXPECT_FALSE(view->saving());
  EXPECT_FALSE(view->error());
}

TEST_F(QuickViewTest, AlwaysSendingSavesTheRuleThenClassifiesTheBlockThenReloads) {
  loadDay();
  menuTexts();
  menuAction("beta", 1)->trigger();
  ASSERT_EQ(recorder->ruleChanges.size(), 1u);
  EXPECT_EQ(recorder->ruleChanges[0].front(), "save-rule");
  EXPECT_TRUE(std::count(recorder->ruleChanges[0].begin(), recorder->ruleChanges[0].end(), "--project=beta"));
  test::processEventsUntil([&] { return runner.calls.size() == 3; });
  ASSERT_EQ(runner.calls.size(), 3u);
  EXPECT_EQ(runner.calls[2].arguments, (Arguments{"focus", "classify", "b2", "--project=beta"}));
  runner.answer(2, "");
  test::processEventsUntil([&] { return runner.calls.size() == 4; });
  ASSERT_EQ(runner.calls.size(), 4u);
  EXPECT_EQ(runner.calls[3].arguments, timeline);
}

TEST_F(QuickViewTest, ARuleThatAlreadySendsThereIsNotSavedAgain) {
  loadDay();
  menuTexts();
  const AlwaysSendTarget target = AlwaysSendTarget::make("Terminal", "org.gnome.Terminal", std::nullopt, std::nullopt,
                                                         std::nullopt);
  recorder->setRules({FocusRule{.id = "r1", .field = target.field, .keyword = target.keyword,
                                .appScope = target.appScope, .project = "beta", .appID = target.appID}});
  menuAction("beta", 1)->trigger();
  EXPECT_TRUE(recorder->ruleChanges.empty());
  ASSERT_EQ(runner.calls.size(), 3u);
  EXPECT_EQ(runner.calls[2].arguments, (Arguments{"focus", "classify", "b2", "--project=beta"}));
}

TEST_F(QuickViewTest, AFailingRuleCommandLeavesTheBlockAlone) {
  loadDay();
  menuTexts();
  recorder->ruleFailure = "The rule is invalid.";
  menuAction("Alpha", 1)->trigger();
  test::processEventsUntil([&] { return !view->saving(); });
  EXPECT_EQ(view->error(), "The rule is invalid.");
  EXPECT_EQ(runner.calls.size(), 2u);
}

TEST_F(QuickViewTest, TheFooterOpensSettingsOnTheGeneralPage) {
  SettingsTab::shared().set("Rules");
  view->show();
  QToolButton* settings = nullptr;
  for (QToolButton* button : view->findChildren<QToolButton*>()) {
    if (button->toolTip() == "Settings") settings = button;
  }
  ASSERT_NE(settings, nullptr);
  settings->click();
  EXPECT_EQ(SettingsTab::shared().value(), "General");
  EXPECT_EQ(log, (std::vector<std::string>{"open settings"}));
  EXPECT_FALSE(view->isVisible());
}

}  // namespace
}  // namespace pendrel
