// TaskGroup: independent tasks spread over a few threads while the caller does other work.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pendrel {

// Runs task(index, thread) for every index 0 .. count-1 on up to `threads`
// threads (never more than there are tasks), each thread taking the next
// index not yet taken; `thread` tells the threads apart (0 .. threads-1), so
// a task may use state of its own thread. After a failure no further task
// starts. wait() joins every thread and rethrows the first failure; the
// destructor joins too, so no thread outlives the group.
class TaskGroup {
 public:
  using Task = std::function<void(std::size_t index, unsigned thread)>;

  TaskGroup(std::size_t count, unsigned threads, Task task);
  ~TaskGroup();
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;

  // The threads the group started.
  unsigned threads() const { return static_cast<unsigned>(threads_.size()); }
  void wait();

 private:
  void work(unsigned thread);
  void join();

  const std::size_t count_;
  const Task task_;
  std::atomic<std::size_t> next_ = 0;
  std::atomic<bool> failed_ = false;
  std::mutex lock_;
  std::exception_ptr error_;
  std::vector<std::thread> threads_;
};

// The threads worth starting for `items` items: at most `threads`, at least
// one, and one more only for each further `least` items, so that a small
// job does not pay for threads.
unsigned threadsFor(std::size_t items, unsigned threads, std::size_t least);

}  // namespace pendrel
