// DiaryTimeline widgets: the rows of days and quiet ranges, each with a date column, a rail and its content.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/diary/diary_entry_card.h"
#include "app/ui/kit/core/date_texts.h"
#include "core/diary/diary_timeline.h"

namespace pendrel {

// The dot and the line between a row's date and its content.
class DiaryRail : public QWidget {
  Q_OBJECT

 public:
  DiaryRail(bool content, bool last, QWidget* parent = nullptr);

  bool content() const { return content_; }
  bool last() const { return last_; }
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

class DiaryTimelineView : public QWidget {
  Q_OBJECT

 public:
  struct Inputs {
    std::vector<DiaryTimeline::Row> rows;
    std::optional<std::string> currentDay;
    DateTexts texts;
    std::int64_t now = 0;
    // The options of each card but its copied state.
    DiaryEntryCard::Options card;
    std::optional<std::string> copied;
  };

  explicit DiaryTimelineView(Inputs inputs, QWidget* parent = nullptr);

  const std::vector<DiaryStickyColumn*>& dateColumns() const { return columns_; }
  const std::vector<DiaryRail*>& rails() const { return rails_; }
  // Keeps every date label in view as `area` scrolls.
  void follow(const QWidget* area);

 private:
  QWidget* row(const DiaryTimeline::Row& row, bool last);
  QWidget* when(const DiaryTimeline::Row& row);

  Inputs inputs_;
  std::vector<DiaryStickyColumn*> columns_;
  std::vector<DiaryRail*> rails_;
};

}  // namespace pendrel
