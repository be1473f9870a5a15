// processEventsUntil: spins the application's event loop until a condition holds.
#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace pendrel::test {

// Runs the event loop until the condition holds or `limit` milliseconds pass, asking every `poll` milliseconds;
// the condition's last answer.
inline bool processEventsUntil(const std::function<bool()>& condition, int limit = 20000, int poll = 5) {
  QEventLoop loop;
  QTimer asking;
  QObject::connect(&asking, &QTimer::timeout, &loop, [&] {
    if (condition()) loop.quit();
  });
  QTimer::singleShot(limit, &loop, &QEventLoop::quit);
  asking.start(poll);
  if (!condition()) loop.exec();
  return condition();
}

}  // namespace pendrel::test
