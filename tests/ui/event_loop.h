// Waiting as the program waits for the user between commands: in an event
// loop of its own, so that what the program leaves to its loop gets done.
#pragma once

#include <functional>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace kelmu {

// One turn of such a loop.
inline void BackInTheEventLoop() {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, &QEventLoop::quit);
  loop.exec();
}

// Until `done`, or `ms` milliseconds; whether it came to that.
inline bool Until(const std::function<bool()>& done, int ms) {
  if (done()) return true;
  const QDeadlineTimer deadline(ms);
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done() || deadline.hasExpired()) loop.quit();
  });
  poll.start(5);
  loop.exec();
  return done();
}

}  // namespace kelmu
