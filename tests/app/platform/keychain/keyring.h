// Keyring: an unlocked login keyring served by gnome-keyring-daemon on a private bus, for a whole test program.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <systemd/sd-bus.h>

// GLib's headers name a member "signals", which Qt's headers, when included first, define as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/session_bus.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

// The process that owns the Secret Service's name on the bus; -1 when none does.
inline pid_t secretServiceProcess() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return -1;
  sd_bus_message* reply = nullptr;
  std::uint32_t pid = 0;
  const bool asked = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "GetConnectionUnixProcessID", nullptr, &reply, "s",
                                        "org.freedesktop.secrets") >= 0 &&
                     sd_bus_message_read(reply, "u", &pid) >= 0;
  sd_bus_message_unref(reply);
  sd_bus_flush_close_unref(bus);
  return asked ? static_cast<pid_t>(pid) : -1;
}

inline bool secretServiceRunning() { return secretServiceProcess() > 0; }

// Holds the process stopped, as a keyring daemon that hangs, until resumed or destroyed.
class Stopped {
 public:
  explicit Stopped(pid_t pid) : pid_(pid) { ::kill(pid_, SIGSTOP); }
  ~Stopped() { resume(); }
  void resume() {
    if (pid_ > 0) ::kill(std::exchange(pid_, -1), SIGCONT);
  }

 private:
  pid_t pid_;
};

// An unlocked login keyring in a temporary home, served on a private bus.
// libsecret and GDBus keep one connection per process, so the keyring lives
// as long as the test program.
class Keyring : public ::testing::Environment {
 public:
  void SetUp() override {
    home_ = std::make_unique<test::TempFolder>();
    variables_.push_back(std::make_unique<test::ScopedVariable>("HOME", home_->path()));
    variables_.push_back(std::make_unique<test::ScopedVariable>("XDG_DATA_HOME", *home_ / "data"));
    variables_.push_back(std::make_unique<test::ScopedVariable>("XDG_RUNTIME_DIR", home_->path()));
    bus_ = std::make_unique<test::SessionBus>();
    daemon_ = std::make_unique<test::BackgroundProgram>(std::vector<std::string>{
        "sh", "-c", "exec gnome-keyring-daemon --foreground --unlock --components=secrets <<END\nkeyring\nEND"});
    for (int tries = 0; tries < 200 && !secretServiceRunning(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(secretServiceRunning()) << "gnome-keyring-daemon did not start";
    // The daemons go before this process ends; that must not end it first.
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    g_object_unref(connection);
  }
  void TearDown() override {
    secret_service_disconnect();
    daemon_.reset();
    bus_.reset();
    variables_.clear();
    home_.reset();
  }

 private:
  std::unique_ptr<test::TempFolder> home_;
  std::vector<std::unique_ptr<test::ScopedVariable>> variables_;
  std::unique_ptr<test::SessionBus> bus_;
  std::unique_ptr<test::BackgroundProgram> daemon_;
};

}  // namespace pendrel::test
