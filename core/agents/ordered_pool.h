// OrderedPool: jobs run on worker threads, their results taken back one by one in job order.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace pendrel {

// Runs jobs 0 .. count-1 on `workers` threads. A job starts only while it is
// fewer than `window` jobs ahead of the next result to be taken, so at most
// `window` results wait at any time. Destroying the pool raises the stop flag
// that each job is given (jobs that watch it end early) and joins every worker; nothing outlives it.
template <class Result>
class OrderedPool {
 public:
  using Job = std::function<Result(std::size_t index, const std::atomic<bool>& stop)>;
  using Clock = std::chrono::steady_clock;

  OrderedPool(std::size_t count, unsigned workers, std::size_t window, Job job)
      : count_(count), window_(std::max<std::size_t>(window, 1)), job_(std::move(job)), slots_(window_) {
    for (unsigned i = 0; i < std::max(workers, 1u); ++i) threads_.emplace_back([this] { work(); });
  }
  ~OrderedPool() {
    {
      const std::lock_guard guard(lock_);
      stop_ = true;
    }
    space_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  OrderedPool(const OrderedPool&) = delete;
  OrderedPool& operator=(const OrderedPool&) = delete;

  // Whether every result has been taken.
  bool done() const { return taken_ == count_; }
  // The next result in job order, waiting for it at most until `until`
  // (nothing when that passes first). A job's exception is rethrown here.
  std::optional<Result> next(std::optional<Clock::time_point> until = std::nullopt) {
    std::unique_lock guard(lock_);
    Slot& slot = slots_[taken_ % window_];
    const auto ready = [&] { return slot.result.has_value() || slot.error != nullptr; };
    if (until) {
      if (!ready_.wait_until(guard, *until, ready)) return std::nullopt;
    } else {
      ready_.wait(guard, ready);
    }
    ++taken_;
    std::optional<Result> result = std::move(slot.result);
    const std::exception_ptr error = std::exchange(slot.error, nullptr);
    slot.result.reset();
    guard.unlock();
    space_.notify_one();
    if (error) std::rethrow_exception(error);
    return result;
  }

 private:
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr error;
  };

  void work() {
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock guard(lock_);
        space_.wait(guard, [&] { return stop_ || started_ == count_ || started_ < taken_ + window_; });
        if (stop_ || started_ == count_) return;
        index = started_++;
      }
      Slot done;
      try {
        done.result.emplace(job_(index, stop_));
      } catch (...) {
        done.error = std::current_exception();
      }
      {
        const std::lock_guard guard(lock_);
        slots_[index % window_] = std::move(done);
      }
      ready_.notify_one();
    }
  }

  const std::size_t count_;
  const std::size_t window_;
  Job job_;
  std::mutex lock_;
  std::condition_variable space_;
  std::condition_variable ready_;
  std::vector<Slot> slots_;
  std::size_t started_ = 0;
  std::size_t taken_ = 0;
  std::atomic<bool> stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace pendrel
