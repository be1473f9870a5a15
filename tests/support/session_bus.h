// SessionBus: a private D-Bus session bus for one test, and the notification signals a listener on it received.
#pragma once

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/notify.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"

namespace pendrel::test {

// Starts its own dbus-daemon, points DBUS_SESSION_BUS_ADDRESS at it (so this
// process and the programs it starts use it, never the user's bus) and
// listens for the signals of the notification interface. Everything goes
// with the object.
class SessionBus {
 public:
  SessionBus() {
    char pattern[] = "/tmp/pendrel-bus-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    daemon_ = std::make_unique<BackgroundProgram>(std::vector<std::string>{
        "dbus-daemon", "--session", "--nofork", "--print-address=1", "--address=unix:path=" + folder_ + "/bus"});
    const auto address = daemon_->readLine(std::chrono::seconds(20));
    if (!address) throw std::runtime_error("dbus-daemon did not start");
    variable_ = std::make_unique<ScopedVariable>("DBUS_SESSION_BUS_ADDRESS", *address);
    if (sd_bus_open_user(&listener_) < 0) throw std::runtime_error("cannot connect to the private bus");
    const std::string rule = "type='signal',interface='" + std::string(Notify::interface) + "'";
    if (sd_bus_add_match(listener_, nullptr, rule.c_str(), onSignal, &received_) < 0) {
      throw std::runtime_error("cannot listen on the private bus");
    }
  }
  ~SessionBus() {
    sd_bus_flush_close_unref(listener_);
    variable_.reset();
    daemon_.reset();
    unlink((folder_ + "/bus").c_str());
    rmdir(folder_.c_str());
  }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  // The members of the signals received so far, after waiting until there
  // are `count` of them or `patience` has passed; the list is then emptied.
  std::vector<std::string> take(std::size_t count, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
      while (sd_bus_process(listener_, nullptr) > 0) {
      }
      if (received_.size() >= count || std::chrono::steady_clock::now() >= deadline) break;
      sd_bus_wait(listener_, 50000);
    }
    return std::exchange(received_, {});
  }

 private:
  static int onSignal(sd_bus_message* message, void* received, sd_bus_error*) {
    if (sd_bus_message_get_path(message) == std::string(Notify::objectPath) &&
        !sd_bus_message_get_signature(message, 1)[0]) {
      static_cast<std::vector<std::string>*>(received)->emplace_back(sd_bus_message_get_member(message));
    }
    return 0;
  }

  std::string folder_;
  std::unique_ptr<BackgroundProgram> daemon_;
  std::unique_ptr<ScopedVariable> variable_;
  sd_bus* listener_ = nullptr;
  std::vector<std::string> received_;
};

}  // namespace pendrel::test
