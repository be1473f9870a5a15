// The Timeline page offscreen over a scripted runner: loads and their ends, the sections, menus, classify and sheets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QTest>

#include "app/model/ledger_model.h"
#include "app/model/provider_usage_store.h"
#include "app/model/core/ledger_snapshots.h"
#include "app/recorder/focus_recorder.h"
#include "app/ui/kit/buttons.h"
#include "app/ui/kit/inspector.h"
#include "app/ui/kit/selectable_text.h"
#include "app/ui/timeline/activity_week.h"
#include "app/ui/timeline/block_editor_view.h"
#include "app/ui/timeline/calendar_track.h"
#include "app/ui/timeline/editor_controls.h"
#include "app/ui/timeline/session_editor_view.h"
#include "app/ui/timeline/day_calendar_view.h"
#include "app/ui/timeline/day_sections.h"
#include "app/ui/timeline/core/timeline_texts.h"
#include "app/ui/kit/themed_label.h"
#include "app/ui/timeline/entries_list.h"
#include "app/ui/timeline/focus_timeline.h"
#include "app/ui/timeline/timeline_page.h"
#include "core/engine/base/day.h"
#include "tests/app/model/fake_ledger_runner.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/rules/widgets/fake_recorder.h"

namespace pendrel {
namespace {

using Words = std::vector<std::string>;
using FocusTimeline::ActivitySpan;

constexpr std::int64_t hour = 3'600'000;

// Rule changes wait for the test to answer them.
struct TestRecorder : test::FakeRecorder {
  using FocusRecorder::setEnabled;
  using FocusRecorder::setError;
  using FocusRecorder::setReady;
  using FocusRecorder::setRevision;
};

TimeZone berlin() { return *TimeZone::named("Europe/Berlin"); }

std::string block(const std::string& id, std::int64_t start, std::int64_t end, bool closed = true) {
  return R"({"id":")" + id + R"(","app_id":"org.editor","app_name":"Editor","started_at":)" + std::to_string(start) +
         R"(,"ended_at":)" + std::to_string(end) + R"(,"closed":)" + (closed ? "true" : "false") +
         R"(,"ignored":false,"project":null,"client":null,"time_source":"automatic"})";
}

// A day in Berlin; blocks from 09:00, an hour each.
std::string dayDocument(const std::string& day, int blocks = 0, int open = 0) {
  const std::int64_t start = Day::parse(day).midnight(berlin());
  std::string rows;
  for (int i = 0; i < blocks; ++i) {
    const std::int64_t from = start + (9 + i) * hour;
    rows += (i ? "," : "") + block(std::string(1, char('a' + i)), from, from + hour, i < blocks - open);
  }
  return R"({"day":")" + day + R"(","day_start":)" + std::to_string(start) + R"(,"day_end":)" +
         std::to_string(Day::parse(day).adding(1).midnight(berlin())) + R"(,"blocks":[)" + rows +
         R"(],"agents":[],"agent_threads":[],"billing":{"you":[],"ai":[]},"logged_human_millis":3600000})";
}

Words timeline(const std::string& day) { return {"focus", "timeline", "--day", day}; }

class TimelinePageTest : public ::testing::Test {
 protected:
  QApplication& app = test::freshApplication();
  test::FakeLedgerRunner runner;
  TestRecorder recorder;
  Inspector inspector;
  LedgerModel model{std::make_shared<LedgerSnapshots>(
                        "/nonexistent/ledger.sqlite3", std::nullopt,
                        [](const std::vector<std::string>&) -> std::optional<std::string> { return std::nullopt; },
                        [](LedgerSnapshots::Priority, std::function<void()> work) { work(); }),
                    runner.runner(), ProviderUsageStore::ofLedger()};
  // Friday 14 March 2025, 15:00 in Berlin.
  double now = double(Day::parse("2025-03-14").midnight(berlin()) + 15 * hour);
  int classified = 0;
  std::vector<QString> presented;
  std::function<void(const Project&)> created;
  std::function<void()> didCreateProject;
  std::optional<FocusRow> ruleHint;
  std::unique_ptr<TimelinePage> page;
  std::unique_ptr<FocusTimelineView> view;

  void open(std::vector<Project> projects = {}) {
    TimelineSheets sheets;
    sheets.quickProject = [this](std::function<void(const Project&)> made) {
      created = std::move(made);
      return new QLabel("quick project");
    };
    sheets.rulesList = [this](const std::vector<Project>&, std::function<void()> made) {
      didCreateProject = std::move(made);
      return new QLabel("rules");
    };
    sheets.rule = [this](const std::vector<Project>&, std::optional<FocusRow> app, std::optional<ChromeObservation>,
                         std::function<void()> made) {
      ruleHint = std::move(app);
      didCreateProject = std::move(made);
      return new QLabel("rule");
    };
    sheets.present = [this](const QString& id, QWidget* sheet) {
      presented.push_back(id);
      delete sheet;
    };
    page = std::make_unique<TimelinePage>(recorder, model, std::move(sheets), [this] { ++classified; },
                                          [this] { return now; });
    page->setInputs({std::move(projects), "Europe/Berlin", "EUR"});
    view = std::make_unique<FocusTimelineView>(*page, &inspector);
    view->resize(900, 1400);
    view->show();
  }

  template <typename T>
  T* find(const char* name) const {
    return view->findChild<T*>(name);
  }
  bool settled() {
    return test::processEventsUntil([&] { return !find<QWidget>("timeline-loading"); }, 5000);
  }
  // Clicks the calendar's block of your own time and gives the inspector's content.
  template <typename T>
  T* openDetail(std::size_t index = 0) {
    CalendarTrack* you = view->calendar()->tracks().front();
    QTest::mouseClick(you, Qt::LeftButton, {}, you->frameOf(index).center().toPoint());
    return qobject_cast<T*>(inspector.content());
  }
};

TEST_F(TimelinePageTest, ADayLoadsWithHumanTimeAndShowsItsSections) {
  runner.answer(timeline("2025-03-14"), dayDocument("2025-03-14", 2));
  open();
  ASSERT_FALSE(runner.calls.empty());
  EXPECT_EQ(runner.calls.front().arguments,
            (Words{"focus", "timeline", "--day", "2025-03-14", "--with-human-time"}));
  EXPECT_TRUE(find<QWidget>("timeline-loading"));
  ASSERT_TRUE(settled());
  EXPECT_TRUE(view->calendar());
  EXPECT_TRUE(find<EntriesList>("timeline-entries-list"));
  EXPECT_TRUE(find<QWidget>("timeline-sentence"));
  EXPECT_FALSE(find<PillButton>("timeline-now")->isEnabled());
  EXPECT_FALSE(find<CircleButton>("timeline-next")->isEnabled());
  EXPECT_EQ(runner.calls.size(), 1u);
}

// The calendar is built again only for a new day, saving state, locale or zone, and the header and sentence only
// for a new state of the page: a filter change or an opened group rebuilds the entries alone.
TEST_F(TimelinePageTest, AFilterChangeOrAnOpenedGroupKeepsTheDaysCalendarAndHeader) {
  runner.answer(timeline("2025-03-14"), dayDocument("2025-03-14", 2));
  open();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(view->calendar());
  ASSERT_FALSE(view->calendar()->tracks().empty());
  const QPointer<CalendarTrack> track = view->calendar()->tracks().front();
  std::vector<QPointer<QWidget>> kept;
  for (const char* name : {"timeline-heading", "timeline-strip", "timeline-sentence"}) {
    kept.emplace_back(find<QWidget>(name));
  }
  const auto allKept = [&] {
    return std::all_of(kept.begin(), kept.end(), [&](const QPointer<QWidget>& widget) {
      return widget && widget->isVisibleTo(view.get());
    });
  };
  ASSERT_TRUE(allKept());
  page->setFilter(FocusTimeline::FocusFilter::assigned);
  QCoreApplication::processEvents();
  EXPECT_TRUE(track) << "the calendar was built again";
  EXPECT_TRUE(find<QWidget>("timeline-entries-empty")) << "both rows have no project";
  EXPECT_FALSE(find<EntriesList>("timeline-entries-list"));
  EXPECT_TRUE(allKept());

  page->setFilter(FocusTimeline::FocusFilter::tracked);
  QCoreApplication::processEvents();
  EXPECT_FALSE(find<QWidget>("timeline-entries-empty"));
  auto* list = find<EntriesList>("timeline-entries-list");
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->isVisibleTo(view.get()));
  ASSERT_EQ(list->entries().rowCount(), 1);
  page->toggle(list->entries().groups().front().id);
  QCoreApplication::processEvents();
  list = find<EntriesList>("timeline-entries-list");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->entries().rowCount(), 3) << "the group and its two entries";
  EXPECT_EQ(view->findChildren<EntriesList*>().size(), 1u);
  EXPECT_TRUE(track);
  EXPECT_TRUE(allKept());
}

// The agent totals stay from day to day: their lines take the new day's texts, the ones left over are hidden.
TEST_F(TimelinePageTest, ADaySwitchShowsTheNewDaysAgentLinesInTheKeptTotals) {
  const auto withAgents = [](std::string document, const std::string& agents) {
    const std::string none = R"("agents":[])";
    return document.replace(document.find(none), none.size(), R"("agents":[)" + agents + "]");
  };
  runner.answer(timeline("2025-03-14"),
                withAgents(dayDocument("2025-03-14", 1),
                           R"({"provider":"codex","project":"Site","client":"Acme","tokens":1500,)"
                           R"("runtime_millis":60000,"runtime_method":"turn elapsed"},)"
                           R"({"provider":"claude","folder":"/work/tools","tokens":12})"));
  runner.answer(timeline("2025-03-13"),
                withAgents(dayDocument("2025-03-13", 1), R"({"provider":"claude","project":"Docs","tokens":2000000})"));
  open();
  ASSERT_TRUE(settled());
  // The shown lines' texts, each line's labels in order.
  const auto shownLines = [&] {
    std::vector<std::string> texts;
    auto* totals = find<AgentTotals>("timeline-agents");
    if (!totals || !totals->isVisibleTo(view.get())) return texts;
    for (auto* label : totals->findChildren<ThemedLabel*>()) {
      if (label->parentWidget() != totals && label->isVisibleTo(view.get())) texts.push_back(label->text().toStdString());
    }
    return texts;
  };
  const auto expected = [](std::vector<DayAgent> agents) {
    std::vector<std::string> texts;
    for (const DayAgent& agent : agents) {
      const FocusTimeline::AgentLine line = FocusTimeline::agentLine(agent, QLocale().name().toStdString());
      for (const std::string& text : {line.provider, line.destination, line.tokens}) texts.push_back(text);
      if (line.runtime) texts.push_back(*line.runtime);
    }
    return texts;
  };
  EXPECT_EQ(shownLines(), expected({{.provider = "codex", .project = "Site", .client = "Acme", .tokens = 1500,
                                     .runtimeMillis = 60000, .runtimeMethod = "turn elapsed"},
                                    {.provider = "claude", .folder = "/work/tools", .tokens = 12}}));
  const QPointer<AgentTotals> totals = find<AgentTotals>("timeline-agents");
  find<CircleButton>("timeline-previous")->click();
  ASSERT_TRUE(settled());
  EXPECT_EQ(page->state().loadedRange(), "Day-2025-03-13");
  EXPECT_EQ(find<AgentTotals>("timeline-agents"), totals.data());
  EXPECT_EQ(shownLines(), expected({{.provider = "claude", .project = "Docs", .tokens = 2000000}}));
}

TEST_F(TimelinePageTest, OnlyTheNewestLoadShowsItsResultOrError) {
  runner.hold({"focus", "timeline"});
  runner.fail(timeline("2025-03-14"), "old failure");
  runner.answer(timeline("2025-03-13"), dayDocument("2025-03-13"));
  open();
  find<CircleButton>("timeline-previous")->click();
  EXPECT_TRUE(find<QWidget>("timeline-loading"));
  runner.release();
  ASSERT_TRUE(settled());
  EXPECT_FALSE(find<QWidget>("timeline-error"));
  EXPECT_EQ(page->state().loadedRange(), "Day-2025-03-13");
  EXPECT_TRUE(find<QWidget>("timeline-empty-day"));
  EXPECT_EQ(find<QLabel>("timeline-empty-message")->text(),
            "Choose another day to view auto-tracked or imported time.");
}

TEST_F(TimelinePageTest, AFailedFirstLoadShowsTheErrorRowAndRetryLoadsAgain) {
  runner.fail(timeline("2025-03-14"), "The ledger is locked");
  open();
  ASSERT_TRUE(test::processEventsUntil([&] { return find<QWidget>("timeline-error") != nullptr; }));
  EXPECT_EQ(find<SelectableText>("timeline-error-text")->text(), "The ledger is locked");
  EXPECT_FALSE(find<QWidget>("timeline-loading"));
  runner.answer(timeline("2025-03-14"), dayDocument("2025-03-14", 1));
  find<PillButton>("timeline-retry")->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return view->calendar() != nullptr; }));
  EXPECT_EQ(runner.callsOf(timeline("2025-03-14")).size(), 2u);
  EXPECT_FALSE(page->state().error());
  // Retry also set the recorder going again; what it says of itself may stand in the row.
  if (auto* text = find<SelectableText>("timeline-error-text")) {
    EXPECT_EQ(text->text().toStdString(), recorder.error());
  }
}

TEST_F(TimelinePageTest, TheGroupMenuSendsTheCompletedRowsAndTheCalendarFollowsSaving) {
  runner.answer(timeline("2025-03-14"), dayDocument("2025-03-14", 3, 1));
  runner.hold({"focus", "classify"});
  open({{.name = "Site"}});
  ASSERT_TRUE(settled());
  auto* list = find<EntriesList>("timeline-entries-list");
  ASSERT_TRUE(list);
  QMenu* menu = list->buildMenu(0, view.get());
  std::vector<QString> items;
  for (QAction* action : menu->actions()) items.push_back(action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(items, (std::vector<QString>{"Site", QString::fromUtf8("New project and assign\u2026"), "-",
                                         "Ignore 2 entries", "-",
                                         QString::fromUtf8("Create app rule for future time\u2026")}));
  menu->actions()[3]->trigger();
  EXPECT_EQ(runner.callsOf({"focus", "classify"}).front().arguments,
            (Words{"focus", "classify", "a", "--ignore", "--also=b"}));
  ASSERT_TRUE(view->calendar());
  EXPECT_TRUE(view->calendar()->calendar()->editing()->saving);
  EXPECT_FALSE(list->menuOf(0)->enabled);
  runner.release();
  ASSERT_TRUE(test::processEventsUntil([&] { return !page->state().saving(); }));
  EXPECT_EQ(classified, 1);
  EXPECT_FALSE(view->calendar()->calendar()->editing()->saving);
  EXPECT_EQ(runner.callsOf(timeline("2025-03-14")).size(), 2u);
}

TEST_F(TimelinePageTest, ANewProjectFromTheMenuIsAssignedTheCompletedRows) {
  runner.answer(timeline("2025-03-14"), dayDocument("2025-03-14", 2));
  open();
  ASSERT_TRUE(settled());
  auto* list = find<EntriesList>("timeline-entries-list");
  QMenu* menu = list->buildMenu(0, view.get());
  menu->actions()[0]->trigger();
  EXPECT_EQ(presented, std::vector<QString>{"timeline-quick-project"});
  ASSERT_TRUE(created);
  created(Project{.name = "Harbour"});
  EXPECT_EQ(runner.callsOf({"focus", "classify"}).front().arguments,
            (Words{"focus", "classify", "a", "--project=Harbour", "--also=b"}));
}

TEST_F(TimelinePageTest, SheetsFromThePromptAndRulesHandBackTheirProjects) {
  runner.answer(timeline("2025-03-14"), dayDocument("2025-03-14", 1));
  recorder.setReady(true);
  open();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(find<QWidget>("timeline-new-project"));
  static_cast<QAbstractButton*>(find<QWidget>("timeline-new-project"))->click();
  created(Project{.name = "Harbour"});
  EXPECT_EQ(classified, 1);
  EXPECT_FALSE(runner.ran({"focus", "classify"}));
  find<PillButton>("timeline-rules")->click();
  ASSERT_TRUE(didCreateProject);
  didCreateProject();
  EXPECT_EQ(classified, 2);
  find<EntriesList>("timeline-entries-list")->buildMenu(0, view.get())->actions().back()->trigger();
  EXPECT_EQ(ruleHint->id, "a");
  EXPECT_EQ(presented, (std::vector<QString>{"timeline-quick-project", "timeline-rules", "timeline-rule"}));
}

TEST_F(TimelinePageTest, AWeekLoadsFromItsMondayAndAColumnOpensItsDay) {
  QSettings().setValue("activitySpan", "Week");
  std::string document = R"({"days":[)";
  for (int i = 0; i < 7; ++i) document += (i ? "," : "") + dayDocument(Day{2025, 3, 10 + i}.iso(), i == 2 ? 1 : 0);
  runner.answer({"focus", "timeline", "--day", "2025-03-10", "--week"}, document + "]}");
  runner.answer(timeline("2025-03-12"), dayDocument("2025-03-12", 1));
  open();
  EXPECT_EQ(runner.calls.front().arguments, (Words{"focus", "timeline", "--day", "2025-03-10", "--week"}));
  ASSERT_TRUE(settled());
  auto* week = find<ActivityWeekView>("timeline-week");
  ASSERT_TRUE(week);
  ASSERT_EQ(week->columns().size(), 7u);
  EXPECT_FALSE(week->columns()[5]->isEnabled());
  EXPECT_TRUE(week->columns()[4]->isToday());
  week->columns()[2]->click();
  EXPECT_EQ(page->state().span(), ActivitySpan::day);
  EXPECT_EQ(page->state().period().rangeKey(), "Day-2025-03-12");
  ASSERT_TRUE(settled());
  EXPECT_TRUE(find<EntriesList>("timeline-entries-list"));
  QSettings().remove("activitySpan");
}

TEST_F(TimelinePageTest, ABlockSavedWithItsRuleClassifiesFirstAndTheRuleFailureShowsInTheAlert) {
  runner.answer(timeline("2025-03-14"), dayDocument("2025-03-14", 1));
  runner.hold({"focus", "classify"});
  open({{.name = "Site"}});
  ASSERT_TRUE(settled());
  auto* editor = openDetail<BlockEditorView>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(inspector.id(), "a");
  EXPECT_EQ(editor->title()->text(), "Editor");
  editor->picker()->box()->setCurrentIndex(1);
  editor->remember()->click();
  editor->buttons()->saveButton()->click();

  EXPECT_EQ(inspector.id(), std::nullopt);
  EXPECT_EQ(runner.callsOf({"focus", "classify"}).front().arguments, (Words{"focus", "classify", "a", "--project=Site"}));
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(recorder.changes[0].words, (Words{"save-rule", "--field=app", "--keyword=Editor", "--project=Site",
                                              "--app-id=org.editor"}));

  // An editor opened while the classification runs follows it: disabled now, enabled once it ends.
  auto* again = openDetail<BlockEditorView>();
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->buttons()->saveButton()->isEnabled());
  EXPECT_FALSE(again->buttons()->isEnabled());
  runner.release();
  ASSERT_TRUE(test::processEventsUntil([&] { return !page->state().saving(); }));
  ASSERT_EQ(inspector.content(), again);
  EXPECT_TRUE(again->buttons()->isEnabled());

  recorder.finishLast("The rule keyword is already taken.");
  ASSERT_TRUE(test::processEventsUntil([&] { return view->calendar()->ruleSaveError().has_value(); }));
  EXPECT_EQ(*view->calendar()->ruleSaveError(), "The rule keyword is already taken.");
  ASSERT_TRUE(view->calendar()->alert());
  EXPECT_EQ(view->calendar()->alert()->text(), "Couldn\u2019t save tracking rule");
  EXPECT_EQ(runner.callsOf({"focus", "classify"}).size(), 1u) << "a failed rule change assigns no earlier blocks";
}

TEST_F(TimelinePageTest, ASessionSavesOnlyItsClosedRows) {
  // Three blocks in a row, the last still recording: one session.
  runner.answer(timeline("2025-03-14"), dayDocument("2025-03-14", 3, 1));
  open({{.name = "Site"}, {.name = "Docs"}});
  ASSERT_TRUE(settled());
  auto* editor = openDetail<SessionEditorView>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->title()->text(), "Editor");
  editor->picker()->box()->setCurrentIndex(2);
  editor->buttons()->saveButton()->click();
  EXPECT_EQ(inspector.id(), std::nullopt);
  EXPECT_EQ(runner.callsOf({"focus", "classify"}).front().arguments,
            (Words{"focus", "classify", "a", "--project=Docs", "--also=b"}));
  EXPECT_TRUE(recorder.changes.empty());
}

}  // namespace
}  // namespace pendrel
