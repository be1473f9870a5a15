// The Diary page at the period scales over a real ledger: period rows, retrospective cards, requests and their notice.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>

#include <filesystem>
#include <sstream>

#include "app/runner/ledger_runner.h"
#include "app/ui/diary/diary_page.h"
#include "app/ui/diary/diary_edit_sheet.h"
#include "app/ui/diary/diary_parts.h"
#include "app/ui/diary/diary_retro_card.h"
#include "app/ui/diary/diary_retro_rows.h"
#include "app/ui/diary/diary_timeline.h"
#include "app/ui/diary/diary_text_block.h"
#include "app/ui/kit/chip.h"
#include "core/diary/diary_retro_store.h"
#include "core/diary/diary_schedule.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/day.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "core/platform/files.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// 2026-03-16 12:00 UTC: workday 2026-03-16 under the default clock.
const std::int64_t now = Day::parse("2026-03-16").midnight(TimeZone::utc()) + 12 * 3600000LL;
const UUID routineId = *UUID::parse("3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3");

const char* atlasFebruary = R"({"headline": "Parser month", "summary": "Rewrote the **parser**.",
  "highlights": "Two releases", "still_open": "",
  "sections": [{"title": "Waiting on", "text": "Review from Dana"}, {"title": "Empty", "text": ""}],
  "sources": [{"title": "PR 12", "url": "https://example.com/pr/12"}, {"title": "PR 13", "url": "https://example.com/pr/13"}]})";

class DiaryRetroPageTest : public ::testing::Test {
 protected:
  DiaryRetroPageTest()
      : config_("XDG_CONFIG_HOME", folder / "config"),
        path_("PATH", (folder / "bin") + ":" + std::string(std::getenv("PATH"))) {
    folder.write("bin/systemctl", "#!/bin/sh\nexit 0\n", 0755);
    Database db = Schema::open(ledger);
    db.execute("INSERT INTO clients(name) VALUES ('Acme'), ('Globex')");
    db.execute("INSERT INTO projects(name, kind, client) VALUES ('Atlas', 'billable', 'Acme'), ('Zeta', 'billable', 'Globex')");
    for (const auto& [project, day] : {std::pair{"Atlas", "2026-03-02"}, {"Atlas", "2026-02-10"}, {"Atlas", "2026-02-11"},
                                       {"Zeta", "2026-01-05"}, {"Zeta", "2025-11-20"}}) {
      db.execute("INSERT INTO diary_entries VALUES (?, ?, '{\"start\": 0, \"end\": 1, \"timezone\": \"UTC\"}', 2, 1, "
                 "'{\"headline\": \"h\", \"summary\": \"s\"}', '{}')",
                 {project, day});
    }
    retro(db, "Atlas", "2026-02", atlasFebruary, R"({"headline": "Edited month"})");
    retro(db, std::nullopt, "2026-01", R"({"headline": "All of January", "summary": ""})", "{}");
  }
  ~DiaryRetroPageTest() override { Ledger::waitForAll(); }

  static void retro(Database& db, const std::optional<std::string>& project, const std::string& period,
                    const std::string& content, const std::string& edits) {
    db.execute("INSERT INTO diary_retros (project, period, revision, content, edits, written_at) VALUES (?, ?, 1, ?, ?, 1)",
               {project, period, content, edits});
  }

  // A page over the ledger, shown at the scale with the filters, once loaded.
  std::unique_ptr<DiaryPage> page(DiaryScale scale, std::optional<std::string> client = std::nullopt,
                                  std::optional<std::string> project = std::nullopt) {
    DiarySetupSheet::Inputs setup;
    setup.database = ledger;
    setup.projects = projects;
    setup.locate = [](DiaryAgent) { return std::nullopt; };
    model = std::make_unique<DiaryPageModel>(
        DiaryPageModel::Inputs{ledger, "UTC", projects, {"Acme", "Globex"}, [] { return now; }, cli});
    model->setScale(scale);
    model->setClient(client);
    model->setProject(project);
    auto made = std::make_unique<DiaryPage>(setup, *model, nullptr);
    made->resize(1100, 900);
    made->show();
    settle(*made);
    return made;
  }
  static void settle(DiaryPage& page) {
    EXPECT_TRUE(test::processEventsUntil(
        [&] { return !page.model().loading() && !page.model().asking() && (page.retroList() || page.timeline()); }));
  }
  // Each row as its key, "*" when current, then its cards' headlines, its not-written text and button, or "-".
  static std::string describe(DiaryPage& page) {
    std::string text;
    for (auto* row : page.retroList()->findChildren<QWidget*>(QRegularExpression("^diary-retro-row/"))) {
      text += (text.empty() ? "" : " | ") + row->objectName().mid(16).toStdString();
      if (row->findChild<Chip*>("diary-in-progress")) text += "*";
      for (auto* card : row->findChildren<DiaryRetroCard*>()) {
        text += " [" + card->findChild<DiaryTextBlock*>("diary-retro-headline")->text().toStdString() + "]";
      }
      if (auto* missing = row->findChild<QLabel*>("diary-retro-missing")) text += " " + missing->text().toStdString();
      if (auto* write = row->findChild<QAbstractButton*>("diary-retro-write")) text += " <" + write->text().toStdString() + ">";
      bool empty = false;
      for (auto* label : row->findChildren<QLabel*>()) empty = empty || label->text() == "No entries";
      if (empty) text += " -";
    }
    return text;
  }
  static QAbstractButton* button(QWidget& root, const QString& row, const char* name) {
    return root.findChild<QWidget*>("diary-retro-row/" + row)->findChild<QAbstractButton*>(name);
  }
  std::optional<std::string> notice(DiaryPage& page) {
    auto* label = page.findChild<QLabel*>("diary-retro-notice");
    return label ? std::optional(label->text().toStdString()) : std::nullopt;
  }

  QApplication& application = test::application();
  test::TempFolder folder;
  test::ScopedVariable config_;
  test::ScopedVariable path_;
  std::string ledger = folder / "ledger.sqlite";
  // Records its arguments, one a line, and where its standard streams go.
  std::string cli = folder.write("app/PendrelCLI",
                                 "#!/bin/sh\nstreams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                                 "printf '%s\\n' \"$@\" \"$streams\" > \"" + (folder / "argv.tmp") + "\"\nmv \"" +
                                     (folder / "argv.tmp") + "\" \"" + (folder / "argv") + "\"\n",
                                 0755);
  std::vector<Project> projects = {Project{"Atlas", "Acme"}, Project{"Zeta", "Globex"}};
  std::unique_ptr<DiaryPageModel> model;
};

TEST_F(DiaryRetroPageTest, EachScaleListsItsPeriodsNewestFirstUnderTheFilters) {
  struct Case {
    DiaryScale scale;
    std::optional<std::string> client, project;
    std::string rows;
  };
  const Case cases[] = {
      {DiaryScale::months, std::nullopt, std::nullopt,
       "2026-03* Not written yet. You can write it so far. <Write so far> | 2026-02 Not written yet. <Write now> | "
       "2026-01 [All of January] | 2025-12 - | 2025-11 Not written yet. <Write now>"},
      {DiaryScale::months, "Acme", std::nullopt,
       "2026-03* Not written yet. You can write it so far. | 2026-02 [Edited month] | 2026-01 - | 2025-12 - | 2025-11 -"},
      {DiaryScale::months, std::nullopt, "Atlas",
       "2026-03* Not written yet. You can write it so far. <Write so far> | 2026-02 [Edited month] | 2026-01 - | "
       "2025-12 - | 2025-11 -"},
      {DiaryScale::quarters, std::nullopt, "Zeta", "2026-Q1* Not written yet. You can write it so far. <Write so far> | 2025-Q4 Not written yet. <Write now>"},
      {DiaryScale::years, "Globex", std::nullopt, "2026* Not written yet. You can write it so far. | 2025 Not written yet."},
  };
  for (const Case& c : cases) {
    auto shown = page(c.scale, c.client, c.project);
    ASSERT_NE(shown->retroList(), nullptr) << shown->model().error().value_or("");
    EXPECT_EQ(shown->timeline(), nullptr);
    EXPECT_EQ(describe(*shown), c.rows);
    const auto& rails = shown->retroList()->rails();
    for (std::size_t i = 0; i < rails.size(); ++i) EXPECT_EQ(rails[i]->last(), i + 1 == rails.size());
    // The current period's chip can be its row's tallest part: the row's gap still follows it.
    QCoreApplication::processEvents();
    for (auto* row : shown->retroList()->findChildren<QWidget*>(QRegularExpression("^diary-retro-row/"))) {
      if (auto* chip = row->findChild<Chip*>("diary-in-progress")) {
        EXPECT_LE(chip->mapTo(row, QPoint(0, chip->height())).y() + 20, row->height()) << row->objectName().toStdString();
      }
    }
  }
}

TEST_F(DiaryRetroPageTest, ACardShowsItsProjectOnlyWithoutAProjectFilterAndItsWholeRetrospective) {
  auto acme = page(DiaryScale::months, "Acme");
  auto* card = acme->retroList()->findChild<DiaryRetroCard*>();
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->findChild<Chip*>("diary-retro-project"), nullptr);
  EXPECT_EQ(card->findChild<QLabel*>("diary-retro-stats")->text(),
            QString::fromUtf8("2 active days \u00B7 0 h yours \u00B7 0 h agents"));
  EXPECT_EQ(card->rewriteButton()->text(), "Rewrite");
  EXPECT_EQ(card->rewriteButton()->toolTip(), "Ask your agent to write this retrospective again");
  EXPECT_EQ(card->editButton()->text(), QString::fromUtf8("Edit\u2026"));
  QStringList texts;
  for (auto* label : card->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("Highlights"));
  EXPECT_TRUE(texts.contains("Waiting on"));
  // A section with neither text nor sources, and an empty field, are left out.
  EXPECT_FALSE(texts.contains("Empty"));
  EXPECT_FALSE(texts.contains("Still open"));
  EXPECT_EQ(card->findChildren<DiarySourceChip*>().size(), 2);

  card->editButton()->click();
  ASSERT_NE(acme->editor(), nullptr);
  EXPECT_EQ(acme->editor()->titleLabel()->text(), QString::fromUtf8("Edit Atlas \u00b7 Feb 2026"));
  acme->editor()->reject();

  auto atlas = page(DiaryScale::months, std::nullopt, "Atlas");
  EXPECT_EQ(atlas->retroList()->findChild<Chip*>("diary-retro-project"), nullptr);
  // The combined retrospective has no chip, and without statistics no statistics line.
  Schema::open(ledger).execute("DROP TABLE focus_details");
  auto all = page(DiaryScale::months);
  ASSERT_NE(all->retroList()->findChild<DiaryRetroCard*>(), nullptr);
  EXPECT_EQ(all->retroList()->findChild<Chip*>("diary-retro-project"), nullptr);
  EXPECT_EQ(all->retroList()->findChild<QLabel*>("diary-retro-stats")->text(),
            QString::fromUtf8("1 active day \u00B7 0 h yours \u00B7 0 h agents"));
}

TEST_F(DiaryRetroPageTest, WriteNowStartsTheScheduledProjectsRunAndTheNoticeStaysAcrossScales) {
  const std::string tool = folder.write("tools/claude", "#!/bin/sh\n", 0755);
  std::filesystem::create_directories(folder / "work");
  {
    Database db = Schema::open(ledger);
    DiaryStore::saveRoutine(db, "Atlas", {routineId, DiaryAgent::claude, "Brief.", std::nullopt, "2026-01-05", {}});
  }
  DiarySchedule::install(routineId, ledger, cli, {DiaryAgent::claude, tool, folder / "work"});

  auto shown = page(DiaryScale::months, std::nullopt, "Atlas");
  button(*shown, "2026-03", "diary-retro-write")->click();
  settle(*shown);
  EXPECT_EQ(notice(*shown), "Claude Code is writing the Mar 2026 retrospective now.");
  ASSERT_TRUE(test::processEventsUntil([&] { return std::filesystem::exists(folder / "argv"); }));
  std::vector<std::string> argv;
  std::istringstream lines(*readRegularFile(folder / "argv"));
  for (std::string line; std::getline(lines, line);) argv.push_back(line);
  EXPECT_EQ(argv, (std::vector<std::string>{"diary-run", ledger, "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3", "claude", tool,
                                            folder / "work", "--force", "/dev/null", "/dev/null", "/dev/null"}));
  {
    Database db = Schema::open(ledger);
    EXPECT_EQ(DiaryRetroStore::requests(db, "Atlas"), (std::vector<DiaryPeriod>{DiaryPeriod::parse("2026-03")}));
  }

  // Rewrite asks again for the card's own scope and period.
  std::filesystem::remove(folder / "argv");
  button(*shown, "2026-02", "diary-retro-rewrite")->click();
  settle(*shown);
  EXPECT_EQ(notice(*shown), "Claude Code is writing the Feb 2026 retrospective now.");
  ASSERT_TRUE(test::processEventsUntil([&] { return std::filesystem::exists(folder / "argv"); }));

  shown->model().setScale(DiaryScale::quarters);
  settle(*shown);
  EXPECT_EQ(notice(*shown), "Claude Code is writing the Feb 2026 retrospective now.");
  // The days scale shows no notice.
  shown->model().setScale(DiaryScale::days);
  settle(*shown);
  EXPECT_EQ(notice(*shown), std::nullopt);
}

TEST_F(DiaryRetroPageTest, APeriodScaleLeavesNothingOfTheTimelineBehind) {
  auto shown = page(DiaryScale::days);
  ASSERT_NE(shown->timeline(), nullptr);
  ASSERT_EQ(shown->findChildren<QAbstractButton*>("diary-earlier").size(), 1);
  shown->model().setScale(DiaryScale::years);
  settle(*shown);
  ASSERT_NE(shown->retroList(), nullptr);
  EXPECT_TRUE(shown->findChildren<QAbstractButton*>("diary-earlier").isEmpty());
}

TEST_F(DiaryRetroPageTest, TheCombinedRetrospectiveWaitsForTheAgentsNextRun) {
  auto shown = page(DiaryScale::months);
  EXPECT_EQ(notice(*shown), std::nullopt);
  button(*shown, "2026-02", "diary-retro-write")->click();
  settle(*shown);
  EXPECT_EQ(notice(*shown), "Asked for Feb 2026. Connect an agent with Set up diary\u2026 to write it.");
  // The rows stay as they were: only the agent's submission changes them.
  EXPECT_NE(button(*shown, "2026-02", "diary-retro-write"), nullptr);
  {
    Database db = Schema::open(ledger);
    EXPECT_EQ(DiaryRetroStore::requests(db, std::nullopt), (std::vector<DiaryPeriod>{DiaryPeriod::parse("2026-02")}));
  }
  // Rewrite on the combined card asks for the combined one again.
  button(*shown, "2026-01", "diary-retro-rewrite")->click();
  settle(*shown);
  EXPECT_EQ(notice(*shown), "Asked for Jan 2026. Connect an agent with Set up diary\u2026 to write it.");
  EXPECT_FALSE(std::filesystem::exists(folder / "argv"));

  // Of two quick requests, held up by another writer so they end in either order, the later one's notice stays.
  for (int round = 0; round < 3; ++round) {
    {
      Database lock = Schema::open(ledger);
      lock.execute("BEGIN EXCLUSIVE");
      shown->model().requestRetro(DiaryPeriod::parse("2025-11"), std::nullopt);
      shown->model().requestRetro(DiaryPeriod::parse("2025-12"), std::nullopt);
      lock.execute("ROLLBACK");
    }
    settle(*shown);
    EXPECT_EQ(notice(*shown), "Asked for Dec 2025. Connect an agent with Set up diary\u2026 to write it.");
  }
  Database db = Schema::open(ledger);
  EXPECT_EQ(DiaryRetroStore::requests(db, std::nullopt).size(), 4u);
}

TEST_F(DiaryRetroPageTest, ALongListMakesItsOlderRowsAsThePageScrollsToThem) {
  Schema::open(ledger).execute(
      "INSERT INTO diary_entries VALUES ('Zeta', '2019-01-07', '{\"start\": 0, \"end\": 1, \"timezone\": \"UTC\"}', 2, 1, "
      "'{\"headline\": \"h\", \"summary\": \"s\"}', '{}')");
  auto shown = page(DiaryScale::months);
  DiaryRetroRowsView* list = shown->retroList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(test::processEventsUntil([&] { return list->rails().size() > DiaryRetroRowsView::batch; }));
  QApplication::processEvents();
  const std::size_t first = list->rails().size();
  EXPECT_FALSE(list->complete()) << first;
  QScrollBar* bar = shown->scrollArea()->verticalScrollBar();
  ASSERT_TRUE(test::processEventsUntil([&] {
    bar->setValue(bar->maximum());
    return list->complete();
  }));
  ASSERT_EQ(list->rails().size(), DiaryRetroList::maximumRows);
  for (std::size_t i = 0; i < list->rails().size(); ++i) EXPECT_EQ(list->rails()[i]->last(), i + 1 == list->rails().size());
  // The newest 60 months: March 2026 back to April 2021.
  EXPECT_NE(list->findChild<QWidget*>("diary-retro-row/2021-04"), nullptr);
  EXPECT_EQ(list->findChild<QWidget*>("diary-retro-row/2021-03"), nullptr);

  // A reload makes the list again, down to where the view was.
  const int place = bar->value() - 100;
  bar->setValue(place);
  shown->model().reload();
  ASSERT_TRUE(test::processEventsUntil([&] { return shown->retroList() != list && !shown->model().loading(); }));
  ASSERT_TRUE(test::processEventsUntil([&] { return bar->value() == place; })) << bar->value() << " " << place;
}

TEST(DiaryRetroRowsTest, RowsAreMadeABatchOfCardsAtATimeAndOnlyTheLastEndsTheRail) {
  test::application();
  DiaryRetroRowsView::Inputs inputs;
  for (const auto& period : DiaryRetroList::periods(DiaryPeriod::Kind::month, "2026-03-16", {{"Atlas", {"2023-10-02"}}})) {
    DiaryRetroList::Row row{period, {}, false, true};
    for (int i = 0; (period.key() == "2025-12" || period.key() == "2025-09") && i < 7; ++i) {
      DiaryRetro retro;
      retro.project = "Project " + std::to_string(i);
      retro.period = period;
      retro.content.headline = retro.id();
      row.retros.push_back(retro);
    }
    inputs.rows.push_back(row);
  }
  ASSERT_EQ(inputs.rows.size(), 30u);
  DiaryRetroRowsView view(inputs);
  // Three months without cards, seven cards, and two more months make the first batch.
  EXPECT_EQ(view.rails().size(), 6u);
  EXPECT_EQ(view.findChildren<DiaryRetroCard*>().size(), 7);
  while (!view.complete()) view.buildMore();
  ASSERT_EQ(view.rails().size(), 30u);
  EXPECT_EQ(view.findChildren<DiaryRetroCard*>().size(), 14);
  for (std::size_t i = 0; i < 30; ++i) {
    EXPECT_EQ(view.rails()[i]->last(), i == 29) << i;
    EXPECT_EQ(view.rails()[i]->content(), i == 3 || i == 6) << i;
  }
}

}  // namespace
}  // namespace pendrel
