// FakeDesktopProbe: a desktop whose front application, titles and idle time a test sets.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "app/platform/desktop_probe.h"

namespace pendrel::test {

// Titles may be read from any thread, as from the real probe; every read is
// remembered with the thread it ran on.
class FakeDesktopProbe final : public DesktopProbe {
 public:
  std::optional<std::string> reason;
  std::optional<FrontmostApplication> front;
  std::optional<std::int64_t> idle = 0;
  // The processes of each running application, by id.
  std::map<std::string, std::vector<pid_t>, std::less<>> running;
  // How long each title read takes, as on a display server that answers slowly.
  std::chrono::milliseconds titleDelay{0};

  // How often whether the desktop can be seen was asked.
  mutable int reasonReads = 0;

  std::optional<std::string> unavailableReason() const override {
    ++reasonReads;
    return reason;
  }
  std::optional<FrontmostApplication> frontmost() override { return reason ? std::nullopt : front; }
  std::optional<std::int64_t> idleMilliseconds() override { return reason ? std::nullopt : idle; }
  std::optional<std::vector<pid_t>> runningProcesses(std::string_view id) override {
    if (reason) return std::nullopt;
    const auto found = running.find(id);
    return found == running.end() ? std::vector<pid_t>() : found->second;
  }

  std::optional<std::string> focusedTitle(const FrontmostApplication& app) override {
    std::this_thread::sleep_for(titleDelay);
    const std::lock_guard lock(mutex_);
    titleReads_.push_back(std::this_thread::get_id());
    if (reason) return std::nullopt;
    const auto found = titles_.find(key(app.pid, app.id));
    if (found == titles_.end()) return std::nullopt;
    return found->second;
  }

  // The title of the process's window.
  void setTitle(pid_t pid, std::optional<std::string> title) { keep(key(pid, {}), std::move(title)); }
  // The title of the application's window that names no process.
  void setTitle(const std::string& id, std::optional<std::string> title) {
    keep(key(std::nullopt, id), std::move(title));
  }
  std::vector<std::thread::id> titleReads() {
    const std::lock_guard lock(mutex_);
    return titleReads_;
  }

  // Brings another application to the front, as a window manager would.
  void activate(std::optional<FrontmostApplication> app) {
    front = std::move(app);
    emit activated();
  }

 private:
  // A window is known by its process, or by its application when it names none.
  static std::string key(std::optional<pid_t> pid, const std::string& id) {
    return pid ? "pid " + std::to_string(*pid) : "id " + id;
  }
  void keep(const std::string& key, std::optional<std::string> title) {
    const std::lock_guard lock(mutex_);
    if (title) {
      titles_[key] = std::move(*title);
    } else {
      titles_.erase(key);
    }
  }

  std::mutex mutex_;
  std::map<std::string, std::string> titles_;
  std::vector<std::thread::id> titleReads_;
};

}  // namespace pendrel::test
