// ReadBudget: the process-wide turn of large reads and the memory check before a large value is parsed.
#include "core/agents/read_budget.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "core/agents/log_files.h"
#include "core/engine/base/json_cost.h"

namespace pendrel::ReadBudget {
namespace {

// The innermost scope on this thread.
thread_local Scope* current = nullptr;

// The turn of large reads.
std::mutex turnLock;
std::condition_variable turnFree;
bool taken = false;

}  // namespace

Scope::Scope() : outer_(current) { current = this; }

Scope::~Scope() {
  current = outer_;
  if (!holds_) return;
  {
    const std::lock_guard guard(turnLock);
    taken = false;
  }
  turnFree.notify_one();
}

void enterLarge() {
  Scope* scope = current;
  if (scope == nullptr) return;
  // A scope inside one that holds the turn is part of the same read.
  for (const Scope* outer = scope; outer != nullptr; outer = outer->outer_) {
    if (outer->holds_) return;
  }
  std::unique_lock guard(turnLock);
  turnFree.wait(guard, [] { return !taken; });
  taken = true;
  scope->holds_ = true;
}

void checkParse(std::string_view text) {
  if (current == nullptr || text.size() < largeValue) return;
  enterLarge();
  const std::uint64_t needed = text.size() + parsedSizeBound(text);
  if (needed <= budget) return;
  throw Log::FileError::described(Log::FileError::Kind::otherReadFailure,
                                  "a JSON value of " + std::to_string(text.size() >> 20) + " MiB may need " +
                                      std::to_string(needed >> 20) + " MiB to read, more than the " +
                                      std::to_string(budget >> 20) + " MiB an import holds at once",
                                  ENOMEM);
}

}  // namespace pendrel::ReadBudget
