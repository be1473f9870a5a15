// TaskGroup: the threads take indexes from one counter; the first failure is kept for wait().
#include "core/agents/task_group.h"

#include <algorithm>

namespace pendrel {

TaskGroup::TaskGroup(std::size_t count, unsigned threads, Task task) : count_(count), task_(std::move(task)) {
  const std::size_t started = std::min<std::size_t>(threads, count);
  threads_.reserve(started);
  try {
    for (std::size_t i = 0; i < started; ++i) threads_.emplace_back([this, i] { work(static_cast<unsigned>(i)); });
  } catch (...) {
    failed_ = true;
    join();
    throw;
  }
}

TaskGroup::~TaskGroup() {
  failed_ = true;
  join();
}

void TaskGroup::wait() {
  join();
  if (error_) std::rethrow_exception(error_);
}

void TaskGroup::work(unsigned thread) {
  for (std::size_t index; !failed_ && (index = next_++) < count_;) {
    try {
      task_(index, thread);
    } catch (...) {
      const std::lock_guard guard(lock_);
      if (!error_) error_ = std::current_exception();
      failed_ = true;
    }
  }
}

void TaskGroup::join() {
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

unsigned threadsFor(std::size_t items, unsigned threads, std::size_t least) {
  return static_cast<unsigned>(std::clamp<std::size_t>(items / std::max<std::size_t>(least, 1), 1, std::max(threads, 1u)));
}

}  // namespace pendrel
