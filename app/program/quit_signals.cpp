// QuitSignals: the self-pipe between the signal handlers and the event loop.
#include "app/program/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <system_error>

namespace pendrel {
namespace {

constexpr std::array<int, 3> handled{SIGTERM, SIGINT, SIGHUP};
// The write end the handlers use; -1 while no object listens.
volatile sig_atomic_t writeEnd = -1;

void onSignal(int number) {
  const int saved = errno;
  const char byte = static_cast<char>(number);
  // A full pipe already holds a request, so a lost byte loses nothing.
  [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
  errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
  if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  writeEnd = pipe_[1];
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::drain);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t index = 0; index < handled.size(); ++index) sigaction(handled[index], &action, &previous_[index]);
}

QuitSignals::~QuitSignals() {
  for (std::size_t index = 0; index < handled.size(); ++index) sigaction(handled[index], &previous_[index], nullptr);
  writeEnd = -1;
  delete notifier_;
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void QuitSignals::drain() {
  char bytes[64];
  ssize_t count;
  while ((count = ::read(pipe_[0], bytes, sizeof bytes)) > 0) {
    for (ssize_t index = 0; index < count; ++index) emit received(static_cast<unsigned char>(bytes[index]));
  }
}

}  // namespace pendrel
