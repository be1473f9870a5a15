// ReadBudget: the shared part's claims, the process-wide turn of large reads and the memory check before a large value is parsed.
#include "core/agents/read_budget.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "core/agents/log_files.h"
#include "core/engine/base/json_cost.h"

namespace pendrel::ReadBudget {
namespace {

// The innermost scope on this thread.
thread_local Scope* current = nullptr;

// The turn of large reads and the shared part's claims, under one lock.
std::mutex turnLock;
std::condition_variable turnFree;
bool taken = false;
std::uint64_t sharedClaimed = 0;

[[noreturn]] void refuse(std::string_view what, std::uint64_t size, std::uint64_t needed) {
  throw Log::FileError::described(Log::FileError::Kind::otherReadFailure,
                                  std::string(what) + " of " + std::to_string(size >> 20) + " MiB may need " +
                                      std::to_string(needed >> 20) + " MiB to read, more than the " +
                                      std::to_string(budget >> 20) + " MiB an import holds at once",
                                  ENOMEM);
}

}  // namespace

Scope::Scope(std::size_t lineReadSize) : outer_(current), lineReadSize_(lineReadSize) { current = this; }

Scope::~Scope() {
  current = outer_;
  if (!holds_ && claimed_ == 0) return;
  {
    const std::lock_guard guard(turnLock);
    sharedClaimed -= claimed_;
    if (holds_) taken = false;
  }
  if (holds_) turnFree.notify_one();
}

bool Scope::inTurn() const {
  for (const Scope* scope = this; scope != nullptr; scope = scope->outer_) {
    if (scope->holds_) return true;
  }
  return false;
}

bool Scope::claim(std::uint64_t buffers, std::uint64_t parse) {
  if (lineReadSize_ == 0) return false;
  const std::uint64_t wanted = buffers + parse;
  if (wanted > claimed_) {
    const std::lock_guard guard(turnLock);
    if (sharedClaimed - claimed_ + wanted > shared) return false;
    sharedClaimed += wanted - claimed_;
    claimed_ = wanted;
  }
  buffers_ = buffers;
  parse_ = parse;
  return true;
}

void Scope::takeTurn() {
  std::unique_lock guard(turnLock);
  turnFree.wait(guard, [] { return !taken; });
  taken = true;
  holds_ = true;
}

void enterLarge() {
  Scope* scope = current;
  if (scope == nullptr || scope->inTurn()) return;
  // The buffers at most double.
  if (!scope->claim(std::max(scope->buffers_, scope->lineReadSize_) * 2, scope->parse_)) scope->takeTurn();
}

void checkParse(std::string_view text) {
  Scope* scope = current;
  if (scope == nullptr || text.size() < largeValue) return;
  const std::uint64_t needed = text.size() + parsedSizeBound(text);
  if (needed > budget) refuse("a JSON value", text.size(), needed);
  if (scope->inTurn()) return;
  // One value is parsed at a time: the claim covers the largest.
  if (!scope->claim(scope->buffers_, std::max(scope->parse_, needed))) scope->takeTurn();
}

void checkValue(std::string_view what, std::uint64_t size, std::uint64_t needed) {
  if (needed > budget) refuse(what, size, needed);
  if (size >= largeValue) enterLarge();
}

}  // namespace pendrel::ReadBudget
