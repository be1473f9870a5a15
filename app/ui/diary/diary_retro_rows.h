// DiaryRetroRowsView: the Diary's months, quarters or years, newest first, each with its retrospectives or a request.
#pragma once

#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/ui/diary/core/diary_retro_list.h"
#include "app/ui/diary/diary_retro_card.h"

class QAbstractButton;

namespace pendrel {

class DiaryRail;

// The rows are made a batch at a time, newest first, as the page scrolls
// toward the end of those made: a long list shows its newest periods at once
// and lays out only what was scrolled to.
class DiaryRetroRowsView : public QWidget {
  Q_OBJECT

 public:
  struct Inputs {
    std::vector<DiaryRetroList::Row> rows;
    // Statistics by retrospective id.
    std::map<std::string, JSON> stats;
    // Whether the filters name one scope to ask for.
    bool canRequest = true;
    // The options of every card but its statistics.
    DiaryRetroCard::Options card;
    // Asks for the period's retrospective of the filtered scope.
    std::function<void(const DiaryPeriod&)> write;
  };

  explicit DiaryRetroRowsView(Inputs inputs, QWidget* parent = nullptr);

  const std::vector<DiaryRail*>& rails() const { return rails_; }
  // Whether every row is made.
  bool complete() const { return built_ == inputs_.rows.size(); }
  // Makes the next rows, about `batch` cards of them (a row without cards counting one).
  void buildMore();
  static constexpr std::size_t batch = 12;

 signals:
  // The list's height changed, after rows were made or the width changed.
  void resized();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* row(const DiaryRetroList::Row& row, bool last);
  QWidget* when(const DiaryRetroList::Row& row, bool cards);
  QWidget* notWritten(const DiaryRetroList::Row& row, QWidget* parent);

  Inputs inputs_;
  std::vector<DiaryRail*> rails_;
  std::size_t built_ = 0;
};

}  // namespace pendrel
