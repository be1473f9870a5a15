// DiaryPage: the Diary page's place in the main window, which opens the diary set-up sheet when the window asks.
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/ui/diary/diary_setup_sheet.h"

namespace pendrel {

// Until the page shows the diary itself it only answers the window's
// request to set a diary up: it takes the request (clearing it) when it
// arrives and when the page appears, and opens the sheet over `host` when
// there is a project to give a diary. The sheet belongs to the host window,
// so a page rebuilt for a new snapshot leaves it open.
class DiaryPage : public QWidget {
  Q_OBJECT

 public:
  DiaryPage(DiarySetupSheet::Inputs setup, QWidget* host, QWidget* parent = nullptr);

  // The sheet this page opened, while it is open.
  DiarySetupSheet* sheet() const { return sheet_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void takeRequest(bool requested);

  DiarySetupSheet::Inputs setup_;
  QPointer<QWidget> host_;
  QPointer<DiarySetupSheet> sheet_;
};

}  // namespace pendrel
