// FakeHost: a tab host stand-in on a socket, answering each question as a test says.
#pragma once

#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "tests/tools/chrome-host/bridge_fixtures.h"
#include "tools/chrome-host/chrome_wire.h"

namespace pendrel::bridge_test {

namespace Wire = PendrelChromeWire;
using Wire::Reply;
using Wire::Request;

// What a fake host does with a question: the answer it sends, or nothing to
// keep the connection open without a word.
using Answer = std::function<std::optional<Reply>(const Request&)>;

inline Answer tab(const std::string& url, std::optional<std::string> profile = std::nullopt) {
  return [=](const Request& q) { return Reply(1, q.id, Reply::Status::tab, url, profile); };
}
inline Answer noTab() {
  return [](const Request& q) { return Reply(1, q.id, Reply::Status::noTab); };
}
inline Answer silent() {
  return [](const Request&) { return std::nullopt; };
}

// Accepts connections until `stop` turns readable, reads one question from
// each and answers it; gives the number of questions read.
inline int serveQuestions(int listener, int stop, const Answer& answer) {
  int questions = 0;
  for (;;) {
    pollfd watched[2] = {{stop, POLLIN, 0}, {listener, POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0 || watched[0].revents) return questions;
    Descriptor connection(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
    auto question = Wire::read<Request>(connection.get(), Wire::now() + 5);
    if (!question) continue;
    ++questions;
    if (auto reply = answer(*question)) {
      Wire::write(*reply, connection.get(), Wire::now() + 5);
    } else {
      pollfd wait{stop, POLLIN, 0};
      ::poll(&wait, 1, -1);
      return questions;
    }
  }
}

inline Descriptor listenAt(const std::string& path, mode_t mode) {
  Descriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  auto address = Wire::socketPath(path);
  Wire::withAddress(*address, [&](const sockaddr* a, socklen_t n) { return ::bind(listener.get(), a, n); });
  ::chmod(path.c_str(), mode);
  ::listen(listener.get(), 4);
  return listener;
}

// A tab host stand-in serving on its own thread.
class FakeHost {
 public:
  FakeHost(const std::string& path, Answer answer, mode_t mode = 0600)
      : listener_(listenAt(path, mode)), stop_(makePipe()) {
    thread_ = std::thread([this, answer] { questions_ = serveQuestions(listener_.get(), stop_.first.get(), answer); });
  }
  ~FakeHost() { stopped(); }

  // Stops serving and gives the number of questions the host was asked.
  int stopped() {
    if (thread_.joinable()) {
      stop_.second.reset();
      thread_.join();
    }
    return questions_;
  }

 private:
  Descriptor listener_;
  std::pair<Descriptor, Descriptor> stop_;
  std::thread thread_;
  std::atomic<int> questions_{0};
};

// A host socket name of this process.
inline std::string liveName(unsigned suffix) {
  char name[64];
  std::snprintf(name, sizeof name, "s-%d-%08X", static_cast<int>(::getpid()), suffix);
  return name;
}

}  // namespace pendrel::bridge_test
