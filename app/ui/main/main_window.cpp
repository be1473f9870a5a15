// The main window's size limits and its remembered geometry.
#include "app/ui/main/main_window.h"

#include <QCloseEvent>
#include <QSettings>

namespace pendrel {

namespace {

const QString geometryKey = QStringLiteral("mainWindowGeometry");

}  // namespace

MainWindow::MainWindow(FocusRecorder& recorder, LedgerModel& model, QWidget* parent)
    : QMainWindow(parent), dashboard_(new Dashboard(recorder, model, this)) {
  setObjectName("main");
  setWindowTitle("Quillfen");
  setCentralWidget(dashboard_);
  dashboard_->setMinimumSize(minimumContentSize);
  if (!restoreGeometry(QSettings().value(geometryKey).toByteArray())) resize(defaultSize);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  QSettings().setValue(geometryKey, saveGeometry());
  QMainWindow::closeEvent(event);
  if (event->isAccepted()) emit closed();
}

}  // namespace pendrel
