// OrderedPool: jobs run on worker threads, their results taken back one by one in job order.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <queue>
#include <thread>
#include <utility>
#include <vector>

namespace pendrel {

// Runs jobs 0 .. count-1 on `workers` threads. Each job has a cost (1 when
// none is given). A job may start only while it lies within the window: the
// jobs from the next result to be taken up to it cost at most `budget`
// together (the next result's own job always may), so what waits or is being
// worked on stays within the budget. Within the window the costliest job
// starts first, so one long job is under way early instead of holding up the
// results behind it at the end. Destroying the pool raises the stop flag that
// each job is given (jobs that watch it end early) and joins every worker;
// nothing outlives it.
template <class Result>
class OrderedPool {
 public:
  using Job = std::function<Result(std::size_t index, const std::atomic<bool>& stop)>;
  using Clock = std::chrono::steady_clock;

  OrderedPool(std::size_t count, unsigned workers, std::uint64_t budget, Job job,
              std::vector<std::uint64_t> costs = {})
      : count_(count),
        budget_(budget),
        job_(std::move(job)),
        costs_(costs.empty() ? std::vector<std::uint64_t>(count, 1) : std::move(costs)),
        slots_(count) {
    widen();
    // No more threads than jobs: a sync with nothing to read starts none.
    const std::size_t threads = std::min<std::size_t>(std::max(workers, 1u), count);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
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
    Slot& slot = slots_[taken_];
    const auto ready = [&] { return slot.result.has_value() || slot.error != nullptr; };
    if (until) {
      if (!ready_.wait_until(guard, *until, ready)) return std::nullopt;
    } else {
      ready_.wait(guard, ready);
    }
    windowCost_ -= costs_[taken_];
    ++taken_;
    std::optional<Result> result = std::move(slot.result);
    const std::exception_ptr error = std::exchange(slot.error, nullptr);
    slot.result.reset();
    widen();
    guard.unlock();
    space_.notify_all();
    if (error) std::rethrow_exception(error);
    return result;
  }

 private:
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr error;
  };

  // Costliest first; of equal costs, the earlier job.
  struct Waiting {
    std::uint64_t cost;
    std::size_t index;
    bool operator<(const Waiting& other) const {
      return cost != other.cost ? cost < other.cost : index > other.index;
    }
  };

  // Lets the jobs that now fit the window wait for a worker.
  void widen() {
    while (end_ < count_ && (end_ == taken_ || windowCost_ + costs_[end_] <= budget_)) {
      windowCost_ += costs_[end_];
      waiting_.push({costs_[end_], end_});
      ++end_;
    }
  }

  void work() {
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock guard(lock_);
        space_.wait(guard, [&] { return stop_ || started_ == count_ || !waiting_.empty(); });
        if (stop_ || started_ == count_) return;
        index = waiting_.top().index;
        waiting_.pop();
        ++started_;
      }
      Slot done;
      try {
        done.result.emplace(job_(index, stop_));
      } catch (...) {
        done.error = std::current_exception();
      }
      {
        const std::lock_guard guard(lock_);
        slots_[index] = std::move(done);
      }
      ready_.notify_one();
    }
  }

  const std::size_t count_;
  const std::uint64_t budget_;
  Job job_;
  const std::vector<std::uint64_t> costs_;
  std::mutex lock_;
  std::condition_variable space_;
  std::condition_variable ready_;
  std::vector<Slot> slots_;
  std::priority_queue<Waiting> waiting_;
  // Jobs before end_ have entered the window; windowCost_ is the cost of those not yet taken.
  std::size_t end_ = 0;
  std::uint64_t windowCost_ = 0;
  std::size_t started_ = 0;
  std::size_t taken_ = 0;
  std::atomic<bool> stop_ = false;
  std::vector<std::thread> threads_;
};

// Cuts [0, count) into slices of `size` items and hands what make(from, to)
// gives for each slice to take(result), in order. Two slices or more are
// made on up to `workers` threads, at most two a worker ahead of the slice
// taken, so that results waiting stay few; a lone slice is made on the
// caller's thread.
template <class Make, class Take>
void inSlices(std::size_t count, std::size_t size, unsigned workers, Make make, Take take) {
  const std::size_t slices = (count + size - 1) / size;
  const auto slice = [&](std::size_t index) { return make(index * size, std::min(index * size + size, count)); };
  if (slices <= 1 || workers <= 1) {
    for (std::size_t index = 0; index < slices; ++index) take(slice(index));
    return;
  }
  OrderedPool<decltype(make(0, 0))> pool(slices, workers, std::uint64_t{2} * workers,
                                         [&](std::size_t index, const std::atomic<bool>&) { return slice(index); });
  while (!pool.done()) take(std::move(*pool.next()));
}

}  // namespace pendrel
