// MainWindow: the one window "main", titled "Quillfen", holding the dashboard.
#pragma once

#include <QMainWindow>

#include "app/ui/main/dashboard.h"

namespace pendrel {

// Its content is at least 870 × 620; it opens at the size and place it last had, or at
// 1100 × 750 the first time.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr QSize minimumContentSize{870, 620};
  static constexpr QSize defaultSize{1100, 750};

  MainWindow(FocusRecorder& recorder, LedgerModel& model, QWidget* parent = nullptr);

  Dashboard& dashboard() const { return *dashboard_; }

 signals:
  // The user closed the window; it is hidden, not destroyed.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Dashboard* dashboard_;
};

}  // namespace pendrel
