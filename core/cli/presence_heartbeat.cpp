// AgentPresence::Heartbeat: a timed thread that refreshes the row, and the closing of the row on stop.
#include "core/cli/presence_heartbeat.h"

namespace pendrel::AgentPresence {

Heartbeat::Heartbeat(std::string path, std::string id, Seconds interval)
    : path_(std::move(path)), id_(std::move(id)), interval_(interval), thread_([this] { run(); }) {}

Heartbeat::~Heartbeat() { stop(); }

Database* Heartbeat::database() {
  if (!db_) {
    try {
      db_.emplace(openLedger(path_));
    } catch (const SQLiteError&) {
      return nullptr;
    }
  }
  return &*db_;
}

void Heartbeat::run() {
  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(interval_);
  auto next = std::chrono::steady_clock::now() + period;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (wake_.wait_until(lock, next, [this] { return stopping_; })) return;
    next += period;
    if (Database* db = database()) {
      try {
        touch(*db, id_, false);
      } catch (const SQLiteError&) {
        // A busy or broken ledger: the next beat tries again.
      }
    }
  }
}

void Heartbeat::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  if (Database* db = database()) {
    try {
      close(*db, id_);
    } catch (const SQLiteError&) {
      // Another server's registration closes a row left open.
    }
  }
  db_.reset();
}

}  // namespace pendrel::AgentPresence

