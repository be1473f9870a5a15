// processEventsUntil: spins the application's event loop until a condition holds.
#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace pendrel::test {

// Runs the event loop until the condition holds or `limit` milliseconds pass; the condition's last answer.
inline bool processEventsUntil(const std::function<bool()>& condition, int limit = 20000) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (condition()) loop.quit();
  });
  QTimer::singleShot(limit, &loop, &QEventLoop::quit);
  poll.start(5);
  if (!condition()) loop.exec();
  return condition();
}

}  // namespace pendrel::test
