// A counting stand-in for the snapshot command, and a launcher that runs each build on a thread of its own.
#pragma once

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/model/core/ledger_snapshots.h"
#include "core/engine/base/json.h"
#include "tests/app/model/core/snapshot_document.h"

namespace pendrel::test {

// Answers each snapshot vector with the test document for its days, naming
// the ledger's zone and path as the command does, and the number of the call
// as "unassigned_focus_millis", so tests can tell builds apart. Calls can be
// held inside the command until the test releases them.
class FakeSnapshotCommand {
 public:
  explicit FakeSnapshotCommand(std::string zone = "UTC") : zone_(std::move(zone)) {}

  using Answer = std::function<std::optional<std::string>(int, const std::vector<std::string>&)>;
  // Replaces the answer of every later call (nothing: the document); given the call number and the vector.
  void answer(Answer answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }

  LedgerSnapshots::Runner runner() {
    return [this](const std::vector<std::string>& arguments) {
      std::unique_lock lock(mutex_);
      const int call = ++calls_;
      arguments_.push_back(arguments);
      changed_.notify_all();
      changed_.wait(lock, [&] { return !holding_ || released_.count(call); });
      Answer respond = answer_;
      lock.unlock();
      return respond ? respond(call, arguments) : std::optional<std::string>(document(arguments, call));
    };
  }

  std::string document(const std::vector<std::string>& arguments, int call) const {
    JSON document = JSON::parse(fullSnapshotText());
    at(document, "database") = arguments.at(1);
    at(document, "start") = arguments.at(5);
    at(document, "end_exclusive") = arguments.at(7);
    at(document, "timezone") = zone_;
    at(document, "unassigned_focus_millis") = call;
    return document.pythonText();
  }

  // From now on every call waits until it is released.
  void hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void release(int call) {
    std::lock_guard lock(mutex_);
    released_.insert(call);
    changed_.notify_all();
  }
  // Waits until the command was called `count` times.
  void waitForCalls(int count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return calls_ >= count; });
  }
  int calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::vector<std::string> lastArguments() {
    std::lock_guard lock(mutex_);
    return arguments_.back();
  }

 private:
  std::string zone_;
  Answer answer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int calls_ = 0;
  bool holding_ = false;
  std::set<int> released_;
  std::vector<std::vector<std::string>> arguments_;
};

// Runs each build on a new thread; every thread is joined when this goes.
class BuildThreads {
 public:
  ~BuildThreads() {
    std::lock_guard lock(mutex_);
    for (std::thread& thread : threads_) thread.join();
  }
  LedgerSnapshots::Launch launch() {
    return [this](LedgerSnapshots::Priority, std::function<void()> work) {
      std::lock_guard lock(mutex_);
      threads_.emplace_back(std::move(work));
    };
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

// The outcome a rebuild delivers, to wait for.
inline std::future<LedgerSnapshots::Outcome> rebuilt(LedgerSnapshots& snapshots,
                                                     const LedgerSnapshots::Request& request, bool afterEdit = false,
                                                     std::int64_t earliestBuild = std::numeric_limits<std::int64_t>::min()) {
  auto promise = std::make_shared<std::promise<LedgerSnapshots::Outcome>>();
  auto future = promise->get_future();
  snapshots.rebuild(
      request, [promise](const LedgerSnapshots::Outcome& outcome) { promise->set_value(outcome); },
      LedgerSnapshots::Priority::userInitiated, afterEdit, earliestBuild);
  return future;
}

}  // namespace pendrel::test
