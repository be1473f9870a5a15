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

 private:
  QWidget* row(const DiaryRetroList::Row& row, bool last);
  QWidget* when(const DiaryRetroList::Row& row, bool cards);
  QWidget* notWritten(const DiaryRetroList::Row& row, QWidget* parent);

  Inputs inputs_;
  std::vector<DiaryRail*> rails_;
};

}  // namespace pendrel
