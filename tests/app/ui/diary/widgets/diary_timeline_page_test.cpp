// The Diary page over a real ledger: its header, timeline, cards, standup copy, source links and empty state.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/runner/ledger_runner.h"
#include "app/ui/diary/diary_entry_card.h"
#include "app/ui/diary/diary_markdown_view.h"
#include "app/ui/diary/diary_page.h"
#include "app/ui/diary/diary_parts.h"
#include "app/ui/diary/diary_text_block.h"
#include "app/ui/diary/diary_timeline.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/page_header.h"
#include "app/ui/kit/symbol_pill.h"
#include "core/engine/base/day.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// 2026-03-16 12:00 UTC: workday 2026-03-16 under the default clock.
const std::int64_t now = Day::parse("2026-03-16").midnight(TimeZone::utc()) + 12 * 3600000LL;

const char* content = R"({"headline": "Shipped the <b>parser</b>", "summary": "Fixed **two** bugs.\n- one\n- two",
  "standup": "Yesterday I fixed the parser. Today I test it.",
  "blockers": "Review from Dana",
  "sources": [{"title": "PR 12", "url": "https://example.com/pr/12"},
              {"title": "Local note", "url": "http://intranet.example/note"}]})";

class DiaryTimelinePageTest : public ::testing::Test {
 protected:
  DiaryTimelinePageTest() { Schema::open(ledger).execute("INSERT INTO projects(name, kind) VALUES ('Atlas', 'internal')"); }
  ~DiaryTimelinePageTest() override { Ledger::waitForAll(); }

  void add(const std::string& day, const std::string& json) {
    // Written after the workday's end, so the entry is not early.
    Schema::open(ledger).execute(
        "INSERT INTO diary_entries VALUES ('Atlas', '" + day +
        "', '{\"start\": 0, \"end\": 1, \"timezone\": \"UTC\"}', 2, 1, '" + json + "', '{}')");
  }
  DiarySetupSheet::Inputs setup(bool withProject) const {
    DiarySetupSheet::Inputs made;
    made.database = ledger;
    if (withProject) made.projects = {Project{"Atlas"}};
    made.locate = [](DiaryAgent) { return std::nullopt; };
    return made;
  }
  // The page's state as the window keeps it, with the fixed now.
  DiaryPageModel& model(const DiarySetupSheet::Inputs& inputs) {
    models.push_back(std::make_unique<DiaryPageModel>(
        DiaryPageModel::Inputs{inputs.database, "UTC", inputs.projects, {}, [] { return now; }}));
    return *models.back();
  }
  bool loaded(DiaryPage& page) {
    return test::processEventsUntil([&] { return !page.model().loading() && page.model().currentDay(); });
  }
  template <class T>
  static T* named(QWidget& root, const char* name) {
    return root.findChild<T*>(name);
  }

  QApplication& application = test::application();
  test::TempFolder folder;
  std::string ledger = folder / "ledger.sqlite";
  std::vector<std::unique_ptr<DiaryPageModel>> models;
};

TEST_F(DiaryTimelinePageTest, TheTimelineShowsDaysWithCardsAndQuietRanges) {
  add("2026-03-12", content);
  add("2026-01-10", R"({"headline": "Old", "summary": "s"})");
  DiaryPage page(setup(true), model(setup(true)), nullptr);
  page.resize(1100, 800);
  page.show();
  ASSERT_TRUE(loaded(page));
  ASSERT_NE(page.timeline(), nullptr) << page.model().error().value_or("no error");

  EXPECT_EQ(page.header()->subtitle()->text(),
            QString::fromUtf8("All projects \u00B7 latest entry Thursday, March 12 \u00B7 workday ends at 05:00"));
  EXPECT_EQ(page.pill()->text(), "No agent connected");
  EXPECT_EQ(page.pill()->tint(), Theme::Tint::amber);
  EXPECT_TRUE(page.pill()->isEnabled());
  EXPECT_EQ(page.filter()->text(), "All projects");

  const auto& rails = page.timeline()->rails();
  ASSERT_EQ(rails.size(), 4u);  // Mar 16 quiet, Mar 13–15 quiet, Mar 12, Mar 3–11 quiet
  EXPECT_FALSE(rails[0]->content());
  EXPECT_TRUE(rails[2]->content());
  EXPECT_TRUE(rails.back()->last());
  EXPECT_FALSE(rails[2]->last());
  EXPECT_NE(named<Chip>(*page.timeline(), "diary-today"), nullptr);
  EXPECT_NE(named<QAbstractButton>(page, "diary-earlier"), nullptr);

  auto* headline = named<DiaryTextBlock>(page, "diary-headline");
  ASSERT_NE(headline, nullptr);
  EXPECT_EQ(headline->textFormat(), Qt::PlainText);
  EXPECT_EQ(headline->text(), "Shipped the <b>parser</b>");
  EXPECT_EQ(named<DiaryTextBlock>(page, "diary-standup")->text(), "Yesterday I fixed the parser. Today I test it.");
  bool waiting = false;
  for (QLabel* label : page.findChildren<QLabel*>()) waiting = waiting || label->text() == "Waiting on";
  EXPECT_TRUE(waiting);

  const auto chips = page.findChildren<DiarySourceChip*>();
  ASSERT_EQ(chips.size(), 2);
  EXPECT_TRUE(chips[0]->linked());
  EXPECT_FALSE(chips[1]->linked());
  EXPECT_FALSE(chips[1]->isEnabled());
  EXPECT_EQ(chips[0]->toolTip(), "PR 12\nhttps://example.com/pr/12");

  auto* copy = named<QToolButton>(page, "diary-copy-standup");
  EXPECT_EQ(copy->text(), "Copy");
  copy->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Yesterday I fixed the parser. Today I test it.");
  EXPECT_EQ(page.model().copied(), "2026-03-12/Atlas");
  EXPECT_EQ(named<QToolButton>(page, "diary-copy-standup")->text(), "Copied");
}

TEST_F(DiaryTimelinePageTest, AReloadKeepsTheUnchangedCardsAndShowsTheChangedEntry) {
  add("2026-03-12", content);
  add("2026-03-10", R"({"headline": "Planned the importer", "summary": "s"})");
  DiaryPage page(setup(true), model(setup(true)), nullptr);
  page.resize(1100, 800);
  page.show();
  ASSERT_TRUE(loaded(page));
  const auto headline = [&](const QString& text) -> DiaryTextBlock* {
    for (auto* block : page.findChildren<DiaryTextBlock*>("diary-headline")) {
      if (block->text() == text) return block;
    }
    return nullptr;
  };
  const QPointer<DiaryTextBlock> kept(headline("Planned the importer"));
  const QPointer<DiaryTextBlock> changed(headline("Shipped the <b>parser</b>"));
  ASSERT_TRUE(kept && changed);

  Schema::open(ledger).execute(
      R"(UPDATE diary_entries SET content = '{"headline": "Shipped the parser twice", "summary": "s"}' )"
      "WHERE work_date = '2026-03-12'");
  page.model().reload();
  ASSERT_TRUE(loaded(page));
  EXPECT_EQ(headline("Planned the importer"), kept.data());
  EXPECT_EQ(headline("Shipped the <b>parser</b>"), nullptr);
  EXPECT_NE(headline("Shipped the parser twice"), nullptr);
  // The changed entry lost its standup, so its card has no copy button.
  EXPECT_EQ(named<QToolButton>(page, "diary-copy-standup"), nullptr);
  ASSERT_TRUE(test::processEventsUntil([&] { return changed.isNull(); }));
}

TEST_F(DiaryTimelinePageTest, ADayStaysInViewWhileItsRowScrollsPast) {
  add("2026-03-12", content);
  DiaryPage page(setup(true), model(setup(true)), nullptr);
  page.resize(1000, 420);
  page.show();
  ASSERT_TRUE(loaded(page));
  ASSERT_TRUE(test::processEventsUntil([&] { return page.scrollArea()->verticalScrollBar()->maximum() > 0; }));
  DiaryStickyColumn* day = page.timeline()->dateColumns()[2];
  QWidget* viewport = page.scrollArea()->viewport();
  EXPECT_EQ(day->label()->y(), 0);
  // Scrolled until the row's top lies 40 above the area's top.
  const int top = day->mapTo(viewport, QPoint(0, 0)).y();
  page.scrollArea()->verticalScrollBar()->setValue(page.scrollArea()->verticalScrollBar()->value() + top + 40);
  ASSERT_EQ(day->mapTo(viewport, QPoint(0, 0)).y(), -40);
  EXPECT_EQ(day->label()->y(), 40);
  EXPECT_EQ(day->label()->mapTo(viewport, QPoint(0, 0)).y(), 0);
}

TEST_F(DiaryTimelinePageTest, ScrollingDownMakesTheRestOfTheDaysAndReachesShowEarlierDays) {
  // A card on each of the thirteen days before the workday, and one far earlier.
  for (int day = 3; day <= 15; ++day) {
    add(Day::parse("2026-03-01").adding(day - 1).iso(), R"({"headline": "Worked", "summary": "s"})");
  }
  add("2026-02-01", R"({"headline": "Early work", "summary": "s"})");
  DiaryPage page(setup(true), model(setup(true)), nullptr);
  page.resize(1000, 420);
  page.show();
  ASSERT_TRUE(loaded(page));
  DiaryTimelineView* timeline = page.timeline();
  ASSERT_NE(timeline, nullptr);
  ASSERT_TRUE(test::processEventsUntil([&] { return !timeline->making(); }));
  // Only a few screens ahead of the view are made.
  EXPECT_FALSE(timeline->complete());

  QWidget* viewport = page.scrollArea()->viewport();
  QScrollBar* bar = page.scrollArea()->verticalScrollBar();
  const auto inView = [&](QWidget* widget) {
    const int top = widget->mapTo(viewport, QPoint(0, 0)).y();
    return widget->isVisible() && top >= 0 && top + widget->height() <= viewport->height();
  };
  QAbstractButton* earlier = nullptr;
  ASSERT_TRUE(test::processEventsUntil(
      [&] {
        bar->setValue(bar->maximum());
        earlier = named<QAbstractButton>(page, "diary-earlier");
        return timeline->complete() && !timeline->making() && earlier && inView(earlier);
      },
      60000));
  // Today's quiet row and the thirteen days, stacked in order, each row where the one above ends.
  const auto& rails = timeline->rails();
  ASSERT_EQ(rails.size(), 14u);
  ASSERT_EQ(timeline->dateColumns().size(), 14u);
  for (std::size_t i = 0; i < rails.size(); ++i) {
    const QWidget* row = rails[i]->parentWidget();
    EXPECT_EQ(timeline->dateColumns()[i]->parentWidget(), row) << i;
    EXPECT_EQ(row->y(), i == 0 ? 0 : rails[i - 1]->parentWidget()->geometry().bottom() + 1) << i;
    EXPECT_EQ(rails[i]->last(), i + 1 == rails.size()) << i;
    EXPECT_EQ(rails[i]->content(), i > 0) << i;
  }
  EXPECT_EQ(rails.back()->parentWidget()->geometry().bottom() + 1, timeline->height());

  earlier->click();
  ASSERT_TRUE(loaded(page));
  ASSERT_TRUE(test::processEventsUntil(
      [&] {
        bar->setValue(bar->maximum());
        return page.timeline()->complete() && !page.timeline()->making();
      },
      60000));
  // Four weeks: the days with cards, and the quiet days before them down to February 17.
  ASSERT_EQ(page.timeline()->rails().size(), 15u);
  EXPECT_FALSE(page.timeline()->rails().back()->content());
}

TEST_F(DiaryTimelinePageTest, APageMadeAgainHasTheCardsInViewForItsFirstPaintAndTheRestInOrderAfter) {
  for (int day = 3; day <= 15; ++day) {
    add(Day::parse("2026-03-01").adding(day - 1).iso(), R"({"headline": "Worked on day )" + std::to_string(day) + R"(", "summary": "s"})");
  }
  DiaryPageModel& state = model(setup(true));
  {
    DiaryPage before(setup(true), state, nullptr);
    before.show();
    ASSERT_TRUE(loaded(before));
  }
  // As the window makes it for a new snapshot, over the loaded state.
  DiaryPage page(setup(true), state, nullptr);
  page.resize(1000, 420);
  page.show();
  ASSERT_NE(page.timeline(), nullptr);
  const auto cards = page.timeline()->findChildren<DiaryEntryCard*>();
  ASSERT_FALSE(cards.isEmpty());
  EXPECT_EQ(cards.front()->findChild<DiaryTextBlock*>("diary-headline")->text(), "Worked on day 15");

  // The reload the page asked for as it showed lands among the slices; every day ends in its place.
  ASSERT_TRUE(loaded(page));
  QScrollBar* bar = page.scrollArea()->verticalScrollBar();
  ASSERT_TRUE(test::processEventsUntil(
      [&] {
        bar->setValue(bar->maximum());
        return page.timeline()->complete() && !page.timeline()->making();
      },
      60000));
  std::vector<std::pair<int, QString>> placed;
  for (auto* headline : page.timeline()->findChildren<DiaryTextBlock*>("diary-headline")) {
    placed.emplace_back(headline->mapTo(page.timeline(), QPoint(0, 0)).y(), headline->text());
  }
  std::sort(placed.begin(), placed.end());
  ASSERT_EQ(placed.size(), 13u);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(placed[i].second, QString("Worked on day %1").arg(15 - i)) << i;
  }
}

TEST_F(DiaryTimelinePageTest, WithAProjectFilterCardsNameNoProject) {
  add("2026-03-12", content);
  DiaryPage page(setup(true), model(setup(true)), nullptr);
  page.show();
  ASSERT_TRUE(loaded(page));
  EXPECT_EQ(page.timeline()->findChildren<Chip*>().size() - 1, 1);  // Today, and the project
  page.model().setProject("Atlas");
  ASSERT_TRUE(loaded(page));
  EXPECT_EQ(page.filter()->text(), "Atlas");
  for (Chip* chip : page.timeline()->findChildren<Chip*>()) EXPECT_NE(chip->shownText(), "Atlas");
}

TEST_F(DiaryTimelinePageTest, ALedgerWithoutEntriesShowsTheEmptyState) {
  DiaryPage page(setup(false), model(setup(false)), nullptr);
  page.show();
  ASSERT_TRUE(loaded(page));
  EXPECT_EQ(page.timeline(), nullptr);
  auto* button = named<QAbstractButton>(page, "diary-empty-setup");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Set up a project diary");
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(page.pill()->isEnabled());
  EXPECT_FALSE(page.setupButton()->isEnabled());
}

TEST_F(DiaryTimelinePageTest, AFailedLoadShowsItsMessageWithRetry) {
  DiarySetupSheet::Inputs inputs = setup(true);
  // A folder where the ledger should be cannot be opened as one.
  inputs.database = folder.path();
  DiaryPage page(inputs, model(inputs), nullptr);
  page.show();
  ASSERT_TRUE(test::processEventsUntil([&] { return page.model().error().has_value(); }));
  EXPECT_EQ(page.model().error()->rfind("Couldn\u2019t load the diary. ", 0), 0u);
  auto* error = named<QWidget>(page, "diary-error");
  ASSERT_NE(error, nullptr);
  bool retry = false;
  for (auto* button : error->findChildren<QAbstractButton*>()) retry = retry || button->text() == "Retry";
  EXPECT_TRUE(retry);
}

TEST(DiaryMarkdownViewTest, AgentMarkupIsShownAsTextAndOnlyHttpsLinksAreAnchors) {
  test::application();
  DiaryMarkdownView view("<img src=x> [ok](https://example.com) [no](javascript:alert(1))\n1. first");
  const auto texts = view.findChildren<DiaryTextBlock*>();
  ASSERT_EQ(texts.size(), 2);  // the paragraph and the item's text
  const auto markers = view.findChildren<QLabel*>();
  ASSERT_EQ(markers.size(), 1);
  EXPECT_EQ(markers[0]->text(), "1.");
  const QString paragraph = texts[0]->text();
  EXPECT_EQ(texts[0]->textFormat(), Qt::RichText);
  EXPECT_TRUE(paragraph.contains("&lt;img src=x&gt;"));
  EXPECT_TRUE(paragraph.contains("<a href=\"https://example.com\">ok</a>"));
  EXPECT_FALSE(paragraph.contains("javascript"));
}

}  // namespace
}  // namespace pendrel
