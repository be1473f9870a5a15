// Quillfen: starts the application with its one recorder and model, and opens the main window.
#include <QApplication>

#include "app/program/pendrel_app.h"
#include "app/program/pendrel_lifecycle.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setOrganizationName("velmorrow");
  QApplication::setApplicationName("Quillfen");
  pendrel::PendrelLifecycle lifecycle;
  lifecycle.quitOnSignals();
  pendrel::PendrelApp app(lifecycle);
  app.openWindow("main");
  // Recording starts with the first window shown; a second call does nothing.
  lifecycle.recorder().prepare();
  application.exec();
  return 0;
}
