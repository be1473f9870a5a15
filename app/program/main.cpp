// Quillfen: starts the application with its one recorder and model, and opens the main window.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/program/pendrel_app.h"
#include "app/program/pendrel_lifecycle.h"
#include "app/update/release_info.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so no display is needed.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    return std::puts(pendrel::Release::runningVersion().c_str()) < 0;
  }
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
