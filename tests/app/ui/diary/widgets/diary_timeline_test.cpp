// DiaryTimelineView over many cards: made in slices top first, all in their order in the end, and deleted in slices.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/ui/diary/diary_text_block.h"
#include "app/ui/diary/diary_timeline.h"
#include "core/engine/base/day.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

// The cards a widget holds when it first paints.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget* watched) : watched_(watched) { watched->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && cards < 0) cards = watched_->findChildren<DiaryEntryCard*>().size();
    return false;
  }
  qsizetype cards = -1;

 private:
  QWidget* watched_;
};

class DiaryTimelineTest : public ::testing::Test {
 protected:
  DiaryTimelineTest() {
    test::application();
    for (int day = 10; day >= 8; --day) {
      for (int project = 0; project < 8; ++project) {
        DiaryEntry entry;
        entry.project = "Project " + std::to_string(project);
        entry.day = "2026-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
        entry.window = {0, 1, "UTC"};
        entry.through = 2;
        entry.content.headline = entry.day + " " + entry.project;
        entry.content.summary = "Fixed **two** bugs.\n- one\n- two";
        entry.content.standup = "Yesterday I fixed the parser. Today I test it.";
        entries.push_back(entry);
      }
    }
  }
  DiaryTimelineView::Inputs inputs(int width = 900, bool showProject = true) const {
    DiaryEntryCard::Options card;
    card.maximumWidth = 600;
    card.showProject = showProject;
    return {std::make_shared<const std::vector<DiaryTimeline::Row>>(
                DiaryTimeline::rows(entries, Day::parse("2026-03-08"), Day::parse("2026-03-10"))),
            "2026-03-10",
            DateTexts("en_US", TimeZone::utc()), Day::parse("2026-03-10").midnight(TimeZone::utc()), card, std::nullopt,
            width};
  }
  std::unique_ptr<DiaryTimelineView> timeline(int width = 900) {
    return std::make_unique<DiaryTimelineView>(inputs(width));
  }
  // The card showing the headline, if any.
  static DiaryEntryCard* card(DiaryTimelineView& view, const std::string& headline) {
    for (auto* text : view.findChildren<DiaryTextBlock*>("diary-headline")) {
      if (text->text().toStdString() == headline) return static_cast<DiaryEntryCard*>(text->parentWidget());
    }
    return nullptr;
  }
  // The headlines of the cards from top to bottom, as laid out.
  static std::vector<std::string> headlines(DiaryTimelineView& view) {
    std::vector<std::pair<int, std::string>> placed;
    for (auto* headline : view.findChildren<DiaryTextBlock*>("diary-headline")) {
      placed.emplace_back(headline->mapTo(&view, QPoint(0, 0)).y(), headline->text().toStdString());
    }
    std::sort(placed.begin(), placed.end());
    std::vector<std::string> texts;
    for (const auto& [y, text] : placed) texts.push_back(text);
    return texts;
  }

  std::vector<DiaryEntry> entries;
};

TEST_F(DiaryTimelineTest, CardsComeInSlicesAndAllEndInTheirOrder) {
  auto view = timeline();
  // Twenty-four cards take longer than one slice.
  EXPECT_FALSE(view->complete());
  EXPECT_LT(view->findChildren<DiaryEntryCard*>().size(), 24);
  int grown = 0;
  QObject::connect(view.get(), &DiaryTimelineView::grown, [&] { ++grown; });
  view->resize(900, 600);
  view->show();
  ASSERT_TRUE(test::processEventsUntil([&] { return view->complete(); }, 60000));
  EXPECT_GT(grown, 1);
  view->resize(900, view->heightForWidth(900));
  ASSERT_TRUE(test::processEventsUntil([&] { return view->findChildren<DiaryEntryCard*>().last()->height() > 0; }));

  std::vector<std::string> expected;
  for (const auto& entry : entries) expected.push_back(entry.day + " " + entry.project);
  EXPECT_EQ(headlines(*view), expected);
}

TEST_F(DiaryTimelineTest, SlicesWaitForTheWindowsFirstPaint) {
  auto view = timeline();
  // Not shown, it makes nothing, though cards are still to come.
  EXPECT_FALSE(test::processEventsUntil([&] { return !view->findChildren<DiaryEntryCard*>().isEmpty(); }, 300));
  EXPECT_TRUE(view->making());
  // Shown, the window paints all of itself first, then the cards come.
  FirstPaint first(view.get());
  view->resize(900, 600);
  view->show();
  ASSERT_TRUE(test::processEventsUntil([&] { return view->complete(); }, 60000));
  EXPECT_EQ(first.cards, 0);
  EXPECT_FALSE(view->making());
}

TEST_F(DiaryTimelineTest, ARailPaintedInPartsLooksAsPaintedWhole) {
  DiaryRail rail(true, false);
  rail.resize(28, 1000);
  const QImage whole = rail.grab().toImage();
  QImage parts(whole.size(), whole.format());
  parts.fill(Qt::transparent);
  // Parts of uneven heights, as the places that scroll into view.
  for (int top = 0; top < rail.height(); top += 77) rail.render(&parts, QPoint(0, top), QRegion(0, top, 28, 77));
  EXPECT_EQ(parts, whole);
}

TEST_F(DiaryTimelineTest, FillingMakesTheCardsForAHeightAtOnce) {
  auto view = timeline();
  view->fill(1500);
  EXPECT_GE(view->heightForWidth(900), 1500);
  EXPECT_FALSE(view->complete());
  // Only as many as the height needs, in order: the first day's first cards.
  const auto made = view->findChildren<DiaryEntryCard*>();
  EXPECT_GT(made.size(), 1);
  EXPECT_LT(made.size(), 8);
  view->fill(1000000);
  EXPECT_TRUE(view->complete());
}

TEST_F(DiaryTimelineTest, AFollowedTimelineMakesCardsOnlyAFewScreensAheadOfWhatItShows) {
  QScrollArea area;
  area.setWidgetResizable(true);
  area.resize(900, 150);
  auto view = timeline();
  DiaryTimelineView* shown = view.release();
  area.setWidget(shown);
  area.show();
  shown->follow(area.viewport());
  // Until the cards stop coming.
  qsizetype made = -1;
  for (int wait = 0; wait < 40 && made != shown->findChildren<DiaryEntryCard*>().size(); ++wait) {
    made = shown->findChildren<DiaryEntryCard*>().size();
    QTest::qWait(300);
  }
  // Three screens of 150 hold a few cards, not all twenty-four.
  EXPECT_FALSE(shown->complete());
  EXPECT_LT(made, 24);

  // Scrolling on makes the rest, in their order.
  ASSERT_TRUE(test::processEventsUntil(
      [&] {
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        shown->follow(area.viewport());
        return shown->complete();
      },
      60000));
  EXPECT_GT(shown->findChildren<DiaryEntryCard*>().size(), made);
}

TEST_F(DiaryTimelineTest, MadeInSlicesItLooksAsMadeAtOnce) {
  // Laid out at its full height and drawn: the rows' places and the picture.
  const auto settled = [](DiaryTimelineView& view) {
    view.resize(900, view.heightForWidth(900));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    std::vector<QRect> rows;
    for (DiaryRail* rail : view.rails()) rows.push_back(rail->parentWidget()->geometry());
    return std::pair(rows, view.grab().toImage());
  };
  auto atOnce = timeline();
  atOnce->fill(1000000);
  atOnce->show();
  const auto [rowsAtOnce, pictureAtOnce] = settled(*atOnce);

  auto sliced = timeline();
  sliced->resize(900, 300);
  sliced->show();
  ASSERT_TRUE(test::processEventsUntil([&] { return sliced->complete() && !sliced->making(); }, 60000));
  const auto [rowsSliced, pictureSliced] = settled(*sliced);

  ASSERT_EQ(rowsAtOnce.size(), 3u);
  EXPECT_EQ(rowsSliced, rowsAtOnce);
  // Stacked from the top, each row where the one above ends.
  EXPECT_EQ(rowsAtOnce[0].top(), 0);
  for (std::size_t i = 1; i < rowsAtOnce.size(); ++i) EXPECT_EQ(rowsAtOnce[i].top(), rowsAtOnce[i - 1].bottom() + 1);
  EXPECT_EQ(pictureSliced, pictureAtOnce);
}

TEST_F(DiaryTimelineTest, AnUpdateKeepsTheUnchangedCardsAndShowsTheChangedOnes) {
  auto view = timeline();
  DiaryTimelineView* shown = view.get();
  shown->fill(1000000);
  const QPointer<DiaryEntryCard> unchanged(card(*shown, "2026-03-09 Project 0"));
  const QPointer<DiaryEntryCard> neighbour(card(*shown, "2026-03-10 Project 4"));
  const QPointer<DiaryEntryCard> reworded(card(*shown, "2026-03-10 Project 3"));
  const QPointer<DiaryEntryCard> dropped(card(*shown, "2026-03-08 Project 5"));
  ASSERT_TRUE(unchanged && neighbour && reworded && dropped);

  // A headline reworded on the newest day, and the oldest day's entries gone: it turns quiet.
  entries[3].content.headline = std::string("Rewritten");
  entries.erase(entries.begin() + 16, entries.end());
  ASSERT_TRUE(shown->keeps(inputs()));
  shown->update(inputs());
  shown->fill(1000000);

  EXPECT_EQ(card(*shown, "2026-03-09 Project 0"), unchanged.data());
  EXPECT_EQ(card(*shown, "2026-03-10 Project 4"), neighbour.data());
  EXPECT_EQ(card(*shown, "2026-03-10 Project 3"), nullptr);
  EXPECT_NE(card(*shown, "Rewritten"), nullptr);
  EXPECT_EQ(card(*shown, "2026-03-08 Project 5"), nullptr);
  ASSERT_EQ(shown->rails().size(), 3u);
  EXPECT_FALSE(shown->rails()[2]->content());
  EXPECT_TRUE(shown->rails()[2]->last());
  EXPECT_FALSE(shown->rails()[1]->last());
  ASSERT_TRUE(test::processEventsUntil([&] { return reworded.isNull() && dropped.isNull(); }));
  EXPECT_FALSE(unchanged.isNull() || neighbour.isNull());

  // Laid out, the cards stand in the entries' order.
  std::vector<std::string> expected;
  for (const auto& entry : entries) expected.push_back(entry.headline());
  shown->resize(900, shown->heightForWidth(900));
  shown->show();
  test::processEventsUntil([&] { return headlines(*shown) == expected; });
  EXPECT_EQ(headlines(*shown), expected);
}

TEST_F(DiaryTimelineTest, CardsOfAnotherLookNeedANewTimeline) {
  auto view = timeline();
  EXPECT_TRUE(view->keeps(inputs(700)));
  EXPECT_FALSE(view->keeps(inputs(900, false)));
}

TEST_F(DiaryTimelineTest, ARetiredTimelineDeletesItsCardsAndThenItself) {
  QWidget parent;
  auto view = timeline();
  view->fill(1000000);
  DiaryTimelineView* retired = view.release();
  retired->setParent(&parent);
  QPointer<DiaryTimelineView> watched(retired);
  QPointer<DiaryEntryCard> card(retired->findChild<DiaryEntryCard*>());
  retired->retire();
  EXPECT_EQ(retired->parent(), nullptr);
  EXPECT_TRUE(parent.findChildren<DiaryEntryCard*>().isEmpty());
  // Not at once: a card's own button may have led to the retirement.
  EXPECT_FALSE(card.isNull());
  ASSERT_TRUE(test::processEventsUntil([&] { return watched.isNull(); }));
  EXPECT_TRUE(card.isNull());
}

}  // namespace
}  // namespace pendrel
