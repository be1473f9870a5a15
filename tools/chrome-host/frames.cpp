// Length-prefixed JSON frames read and written against deadlines on the monotonic clock.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

#include "core/engine/base/error.h"
#include "tools/chrome-host/chrome_wire.h"

namespace pendrel::PendrelChromeWire {
namespace {

constexpr std::size_t lengthSize = sizeof(std::int32_t);

bool retryable(int error) { return error == EINTR || error == EAGAIN || error == EWOULDBLOCK; }

// Moves `size` bytes, one `step(done)` at a time, each once the descriptor is
// ready for `events`. Short transfers are normal; end of file fails.
template <class Step>
bool transfer(int fd, short events, double deadline, std::size_t size, Step step) {
  std::size_t done = 0;
  while (done < size) {
    if (!ready(fd, events, deadline)) return false;
    ssize_t n = step(done);
    if (n < 0) {
      if (retryable(errno)) continue;
      return false;
    }
    if (n == 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool readExactly(int fd, char* buffer, std::size_t size, double deadline) {
  return transfer(fd, POLLIN, deadline, size, [&](std::size_t done) { return ::read(fd, buffer + done, size - done); });
}

// send() with MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; the
// browser's pipes are no sockets and take a plain write().
ssize_t put(int fd, const char* bytes, std::size_t size) {
  ssize_t n = ::send(fd, bytes, size, MSG_NOSIGNAL);
  if (n < 0 && errno == ENOTSOCK) n = ::write(fd, bytes, size);
  return n;
}

}  // namespace

double now() {
  timespec clock;
  ::clock_gettime(CLOCK_MONOTONIC, &clock);
  return static_cast<double>(clock.tv_sec) + static_cast<double>(clock.tv_nsec) / 1e9;
}

bool ready(int fd, short events, double deadline) {
  for (;;) {
    double remaining = deadline - now();
    if (remaining <= 0) return false;
    int wait = static_cast<int>(std::clamp(std::ceil(remaining * 1000), 0.0, 1000.0));
    pollfd entry{fd, events, 0};
    int n = ::poll(&entry, 1, wait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    return (entry.revents & events) != 0;
  }
}

template <class Message>
std::optional<Message> read(int fd, double deadline) {
  char header[lengthSize];
  if (!readExactly(fd, header, lengthSize, deadline)) return std::nullopt;
  std::int32_t length;
  std::memcpy(&length, header, lengthSize);
  if (length < 1 || length > maxFrame) return std::nullopt;
  std::string payload(static_cast<std::size_t>(length), '\0');
  if (!readExactly(fd, payload.data(), payload.size(), deadline)) return std::nullopt;
  try {
    return Message::fromJSON(JSON::parse(payload));
  } catch (const EngineError&) {
    return std::nullopt;
  }
}

template <class Message>
bool write(const Message& message, int fd, double deadline) {
  std::string payload = message.toJSON().pythonText(std::nullopt);
  if (payload.size() > static_cast<std::size_t>(maxFrame)) return false;
  auto length = static_cast<std::int32_t>(payload.size());
  std::string frame(lengthSize, '\0');
  std::memcpy(frame.data(), &length, lengthSize);
  frame += payload;
  return transfer(fd, POLLOUT, deadline, frame.size(),
                  [&](std::size_t done) { return put(fd, frame.data() + done, frame.size() - done); });
}

template std::optional<Request> read<Request>(int fd, double deadline);
template std::optional<Reply> read<Reply>(int fd, double deadline);
template bool write<Request>(const Request& message, int fd, double deadline);
template bool write<Reply>(const Reply& message, int fd, double deadline);

}  // namespace pendrel::PendrelChromeWire
