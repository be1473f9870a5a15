// The main window's size limits and its remembered geometry.
#include "app/ui/main/main_window.h"

#include <QCloseEvent>
#include <QSettings>
#include <QShowEvent>

#include <functional>

namespace pendrel {

namespace {

const QString geometryKey = QStringLiteral("mainWindowGeometry");

// Runs its action the first time the watched object is shown, then goes.
class FirstShow : public QObject {
 public:
  FirstShow(QObject* watched, std::function<void()> action) : QObject(watched), action_(std::move(action)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      watched->removeEventFilter(this);
      deleteLater();
      action_();
    }
    return false;
  }

 private:
  std::function<void()> action_;
};

}  // namespace

MainWindow::MainWindow(FocusRecorder& recorder, LedgerModel& model, DashboardViews views, QWidget* parent)
    : QMainWindow(parent), recorder_(recorder), model_(model), views_(std::move(views)) {
  setObjectName("main");
  setWindowTitle("Quillfen");
  makeDashboard();
  if (!restoreGeometry(QSettings().value(geometryKey).toByteArray())) resize(defaultSize);
  // The first showing starts the model; the period then stays fresh while the window lives.
  new FirstShow(this, [this, &model] {
    model.start();
    model.maintainSnapshots(this);
  });
}

void MainWindow::makeDashboard() {
  dashboard_ = new Dashboard(recorder_, model_, views_, this);
  dashboard_->setMinimumSize(minimumContentSize);
  setCentralWidget(dashboard_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  QSettings().setValue(geometryKey, saveGeometry());
  QMainWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  // Later, not now: the close may come from inside the dashboard. Until then
  // it stays the window's child, so it never outlives the window.
  if (dashboard_) dashboard_->deleteLater();
  dashboard_ = nullptr;
  emit closed();
}

void MainWindow::showEvent(QShowEvent* event) {
  if (!dashboard_) makeDashboard();
  QMainWindow::showEvent(event);
}

}  // namespace pendrel
