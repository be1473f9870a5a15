// The offscreen application of a GUI benchmark, and waiting in its event loop.
#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <functional>

namespace pendrel::bench {

// Made on first use, under the name given then.
inline QApplication& application(const char* name) {
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(name), nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* made = new QApplication(argc, argv);
  return *made;
}

// Spins the event loop until the condition holds.
inline void waitFor(const std::function<bool()>& condition) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (condition()) loop.quit();
  });
  poll.start(1);
  if (!condition()) loop.exec();
}

}  // namespace pendrel::bench
