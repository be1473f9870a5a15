// MainWindow: the one window "main", titled "Quillfen", holding the dashboard.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include "app/ui/main/dashboard.h"

namespace pendrel {

// Its content is at least 870 × 620; it opens at the size and place it last had, or at
// 1100 × 750 the first time. Closing it ends its dashboard; showing it again
// makes a new one, which starts afresh on the Overview.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr QSize minimumContentSize{870, 620};
  static constexpr QSize defaultSize{1100, 750};

  MainWindow(FocusRecorder& recorder, LedgerModel& model, DashboardViews views = {}, QWidget* parent = nullptr);

  // The dashboard shown now; only while the window is not closed.
  Dashboard& dashboard() const { return *dashboard_; }
  bool hasDashboard() const { return dashboard_ != nullptr; }

 signals:
  // The user closed the window; it is hidden, not destroyed.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void makeDashboard();

  FocusRecorder& recorder_;
  LedgerModel& model_;
  DashboardViews views_;
  QPointer<Dashboard> dashboard_;
};

}  // namespace pendrel
