// DiaryTimeline widgets: the rows of days and quiet ranges, each with a date column, a rail and its content.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/diary/diary_entry_card.h"
#include "app/ui/kit/core/date_texts.h"
#include "core/diary/diary_timeline.h"

class QVBoxLayout;
class QWindow;

namespace pendrel {

// What a timeline row says besides its cards, from the timeline's clock: the
// date column's two lines for a day, its range and sentence for a quiet row.
struct DiaryRowTexts {
  std::string date;
  std::string detail;
  bool today = false;
};

// The dot and the line between a row's date and its content.
class DiaryRail : public QWidget {
  Q_OBJECT

 public:
  DiaryRail(bool content, bool last, QWidget* parent = nullptr);

  bool content() const { return content_; }
  bool last() const { return last_; }
  void setLast(bool last);
  // Where the dot is drawn.
  QRectF dotRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool content_;
  bool last_;
};

// A row's date column: its label stays at the top of the scroll area while
// the row scrolls past, and stops at the row's bottom.
class DiaryStickyColumn : public QWidget {
  Q_OBJECT

 public:
  // `gap` is the space after the row, which the column keeps free below its label.
  DiaryStickyColumn(QWidget* label, int gap, QWidget* parent = nullptr);

  QWidget* label() const { return label_; }
  // Places the label for the row's position in `area` (the scroll area's viewport).
  void follow(const QWidget* area);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* label_;
  int gap_;
  const QWidget* area_ = nullptr;
};

// Its rows, and their cards, are made in slices of a few milliseconds, top
// first, so that a long timeline never holds the window up; only while it is
// shown, and not before its window's first paint. Once it follows
// a scroll area, rows and cards are made only a few screens ahead of what it
// shows, and more as it scrolls: every widget added makes the next layout
// pass longer. New rows keep each row whose dates and projects did not
// change, with the cards of the entries that did not change: a reload mostly
// changes nothing.
class DiaryTimelineView : public QWidget {
  Q_OBJECT

 public:
  struct Inputs {
    // Shared with the model, which keeps them for the next page: a timeline only reads them.
    std::shared_ptr<const std::vector<DiaryTimeline::Row>> rows;
    std::optional<std::string> currentDay;
    DateTexts texts;
    std::int64_t now = 0;
    // The options of each card but its copied state.
    DiaryEntryCard::Options card;
    std::optional<std::string> copied;
    // The width the timeline will be given, to measure each card as it is
    // made; 0 when not known.
    int width = 0;
  };

  explicit DiaryTimelineView(Inputs inputs, QWidget* parent = nullptr);
  ~DiaryTimelineView() override;

  // Those of the rows made so far, from the top.
  const std::vector<DiaryStickyColumn*>& dateColumns() const { return columns_; }
  const std::vector<DiaryRail*>& rails() const { return rails_; }
  // Keeps every date label in view as `area` scrolls, and the rows and cards
  // made a few of its screens ahead.
  void follow(const QWidget* area);
  // Whether every row and card is made.
  bool complete() const { return building_ == rows_.size(); }
  // Whether rows or cards within reach of the followed area are still to be made: they come in slices while
  // the timeline is on the screen.
  bool making() const { return !complete() && wanted(); }
  // Makes rows and cards now, in order, until those made reach `height` down
  // the timeline at its width, or all are made; the rest come in slices.
  void fill(int height);
  // Leaves the screen and its parent, and deletes its cards a slice at a
  // time, then itself.
  void retire();
  // Whether `update` can show these inputs: their cards look as the shown ones do.
  bool keeps(const Inputs& inputs) const;
  // Shows the inputs' rows in their order: a shown row with the same texts
  // and projects stays, only the cards of its changed entries made anew; the
  // other rows are made, and rows no longer shown are deleted a slice at a
  // time. Only for inputs it `keeps`.
  void update(Inputs inputs);

 signals:
  // Cards were added; the last time the timeline is complete.
  void grown();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A row as shown, and how many of its cards are made.
  struct Shown;

  // Shows the rows, with the inputs' other values already taken.
  void place(std::shared_ptr<const std::vector<DiaryTimeline::Row>> rows);
  // The next row to make or with cards to make, from `building_` on.
  void advance();
  void buildSlice();
  // Whether the next row or card to make lies within the reach of the followed area.
  bool wanted() const;
  // The top of the row being made, in the timeline.
  int buildingTop() const;
  void scheduleSlice();
  // Whether it is shown in a window that is on the screen. A window shown for the first time paints all of
  // itself once it is exposed; a slice that fell due meanwhile would run in the same turn, so slices wait.
  bool onScreen() const;
  // Slices again once the window is exposed.
  void awaitScreen();
  // Makes rows and cards top first, within `budget` nanoseconds as far as the last ones' costs tell; at least one.
  void makeSome(qint64 budget);
  void grow(QWidget* holder);
  // The height of the rows whose cards are all made, and of the row being made, at a width.
  int builtHeight(int width) const;
  // A card for the entry in a row's group of cards.
  DiaryEntryCard* card(const DiaryEntry& entry, QWidget* group) const;
  // Puts a card for the entry in place of the row's card at `index`, which goes.
  void remake(Shown& shown, std::size_t index, const DiaryEntry& entry);
  // Takes a row off the screen and deletes it, its cards first, a slice at a time.
  void discard(QWidget* row);
  // Deletes the holder's cards a slice at a time, then what else waits.
  void deleteCards(QWidget* holder);
  void deleteSlice();
  int measuredWidth() const;
  // Makes the widgets of the row at `index` and puts it after the made rows above it.
  void makeRow(std::size_t index);
  QWidget* when(const DiaryTimeline::Row& row, const DiaryRowTexts& texts);

  Inputs inputs_;
  std::vector<std::unique_ptr<Shown>> rows_;
  std::vector<DiaryStickyColumn*> columns_;
  std::vector<DiaryRail*> rails_;
  // The first row not made, or whose cards are not all made.
  std::size_t building_ = 0;
  std::vector<QPointer<QWidget>> retiring_;
  QPointer<const QWidget> area_;
  // The window whose exposure the slices wait for.
  QPointer<QWindow> awaited_;
  // In nanoseconds, what the last card made cost, and the showing and placing of the last cards made together:
  // what a slice expects the next to cost.
  qint64 cardCost_ = 0;
  qint64 placeCost_ = 0;
  bool slicing_ = false;
  bool deleting_ = false;
  bool retired_ = false;
};

}  // namespace pendrel
