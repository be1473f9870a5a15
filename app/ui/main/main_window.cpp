// The main window's size limits and its remembered geometry.
#include "app/ui/main/main_window.h"

#include <QCloseEvent>
#include <QSettings>
#include <QShowEvent>

#include <functional>
#include <utility>

#include "app/ui/kit/font_warmup.h"

namespace pendrel {

namespace {

const QString geometryKey = QStringLiteral("mainWindowGeometry");

// Runs its action each time the watched object is shown; `first` says whether it is the first time.
class OnShow : public QObject {
 public:
  OnShow(QObject* watched, std::function<void(bool first)> action) : QObject(watched), action_(std::move(action)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) action_(std::exchange(first_, false));
    return false;
  }

 private:
  std::function<void(bool)> action_;
  bool first_ = true;
};

}  // namespace

MainWindow::MainWindow(FocusRecorder& recorder, LedgerModel& model, DashboardViews views, QWidget* parent)
    : QMainWindow(parent), recorder_(recorder), model_(model), views_(std::move(views)) {
  setObjectName("main");
  setWindowTitle("Quillfen");
  makeDashboard();
  if (!restoreGeometry(QSettings().value(geometryKey).toByteArray())) resize(defaultSize);
  // Each showing starts the recorder and the model: once started they return at once, and a start that
  // failed (a locked, read-only or missing ledger) is tried again. The period stays fresh while the window lives.
  new OnShow(this, [this, &recorder, &model](bool first) {
    recorder.prepare();
    model.start();
    if (!first) return;
    model.maintainSnapshots(this);
    // While the first snapshot loads, the event loop has time for the fonts its page will ask for.
    warmFonts(pageFonts(), this);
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
