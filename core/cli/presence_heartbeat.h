// AgentPresence::Heartbeat: keeps one connection's registry row alive while its server runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/cli/presence.h"
#include "core/engine/ledger/database.h"

namespace pendrel::AgentPresence {

// Marks the row seen every interval on a thread of its own, with its own
// ledger connection, and marks it closed when stopped. Every failure (no
// ledger, a busy ledger, no row) is dropped; the next beat tries again. It
// never creates a ledger file: a missing ledger only makes the beats fail.
class Heartbeat {
 public:
  using Seconds = std::chrono::duration<double>;

  // The first beat comes one interval from now.
  Heartbeat(std::string path, std::string id, Seconds interval = Seconds(AgentPresence::interval));
  // Stops, when stop() has not already.
  ~Heartbeat();
  Heartbeat(const Heartbeat&) = delete;
  Heartbeat& operator=(const Heartbeat&) = delete;

  // Ends the beats, waits for a running one, then marks the row closed and
  // releases the ledger connection. Later calls do nothing.
  void stop();

 private:
  void run();
  // The connection, opened on first use; nothing while the ledger cannot be opened.
  Database* database();

  std::string path_;
  std::string id_;
  Seconds interval_;
  std::optional<Database> db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool stopped_ = false;
  std::thread thread_;
};

}  // namespace pendrel::AgentPresence
