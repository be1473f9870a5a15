// OrderedPool: jobs run on worker threads, their results taken back one by one in job order.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace pendrel {

// Runs jobs 0 .. count-1 on `workers` threads. Each job has a cost (1 when
// none is given). A job may start once it lies within the window: the jobs
// from the next result to be taken up to it cost at most `budget` together
// (the next result's own job always may), so what waits or is being worked
// on stays within the budget. A job also may start, ahead of the window, once
// the jobs before it still to be taken cost at most `lead` times its own
// cost: the taker is about that many times faster per unit of cost than one
// worker, so a long job must start that far ahead for its result to be ready
// when it is wanted. What runs ahead of the window is bounded by the longest
// job, not by the number of jobs.
//
// A free worker takes the next result's job first, should it wait, since the
// taker waits for nothing else; then the jobs due by the lead, the least
// time to spare first; then the window's jobs in order.
//
// A job that must wait for the taker lends its worker's place meanwhile
// (Running::lendWhile): another thread takes it, so the job the taker wants
// next never lacks a worker while others wait for the taker.
//
// Destroying the pool raises the stop flag that each job is given (jobs that
// watch it end early) and joins every worker; nothing outlives it.
template <class Result>
class OrderedPool {
 public:
  // What a running job is given: the stop flag (a job may take it as such)
  // and a way to wait for the taker.
  class Running {
   public:
    explicit Running(OrderedPool& pool) : pool_(pool) {}
    operator const std::atomic<bool>&() const { return pool_.stop_; }
    const std::atomic<bool>& stop() const { return pool_.stop_; }
    // Runs wait() with this worker's place given to another thread until it returns.
    template <class Wait>
    void lendWhile(Wait wait) const {
      pool_.lend();
      try {
        wait();
      } catch (...) {
        pool_.reclaim();
        throw;
      }
      pool_.reclaim();
    }

   private:
    OrderedPool& pool_;
  };
  using Job = std::function<Result(std::size_t index, const Running& running)>;
  using Clock = std::chrono::steady_clock;

  OrderedPool(std::size_t count, unsigned workers, std::uint64_t budget, Job job,
              std::vector<std::uint64_t> costs = {}, std::uint64_t lead = 0)
      : count_(count),
        workers_(std::max(workers, 1u)),
        budget_(budget),
        job_(std::move(job)),
        costs_(costs.empty() ? std::vector<std::uint64_t>(count, 1) : std::move(costs)),
        slots_(count),
        jobs_(count) {
    // A job is due once the cost taken reaches the cost of the jobs before it less its lead.
    dueAt_.resize(count);
    std::uint64_t before = 0;
    for (std::size_t index = 0; index < count; ++index) {
      const std::uint64_t ahead = lead * costs_[index];
      dueAt_[index] = before > ahead ? before - ahead : 0;
      before += costs_[index];
    }
    byDue_.resize(count);
    std::iota(byDue_.begin(), byDue_.end(), std::size_t{0});
    std::stable_sort(byDue_.begin(), byDue_.end(),
                     [&](std::size_t one, std::size_t other) { return dueAt_[one] < dueAt_[other]; });
    widen();
    // No more threads than jobs: a sync with nothing to read starts none.
    const std::size_t threads = std::min<std::size_t>(workers_, count);
    // Under the lock: a lending job may start a thread meanwhile.
    const std::lock_guard guard(lock_);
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
    if (!jobs_[taken_].ahead) windowCost_ -= costs_[taken_];
    costTaken_ += costs_[taken_];
    ++taken_;
    std::optional<Result> result = std::move(slot.result);
    const std::exception_ptr error = std::exchange(slot.error, nullptr);
    slot.result.reset();
    widen();
    // One worker wakes for a job that may now start and wakes the next if
    // another may: waking every worker at each result would have them all
    // contend for the lock the taker needs, most to find nothing to start.
    const bool wake = offer();
    guard.unlock();
    if (wake) space_.notify_one();
    if (error) std::rethrow_exception(error);
    return result;
  }

 private:
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr error;
  };

  struct JobState {
    // Due before the window reached it: it takes no room in the window.
    bool ahead = false;
    bool started = false;
  };

  // Lets the jobs that now fit the window, and those now due, wait for a worker.
  void widen() {
    for (;;) {
      while (end_ < count_ && (end_ == taken_ || jobs_[end_].ahead || windowCost_ + costs_[end_] <= budget_)) {
        if (!jobs_[end_].ahead) {
          windowCost_ += costs_[end_];
          inOrder_.push_back(end_);
        }
        ++end_;
      }
      if (nextDue_ == count_ || dueAt_[byDue_[nextDue_]] > costTaken_) return;
      const std::size_t index = byDue_[nextDue_++];
      jobs_[index].ahead = index >= end_;
      due_.push_back(index);
    }
  }

  // Whether a job may start now on a free place: true when a worker out of a
  // job should be woken for it. With none (every worker lent) a thread is
  // started for it at once. Called under the lock.
  bool offer() {
    if (running_ >= workers_ || !choose()) return false;
    if (threads_.size() > busy_) return true;
    if (!stop_) threads_.emplace_back([this] { work(); });
    return false;
  }

  void lend() {
    bool wake = false;
    {
      const std::lock_guard guard(lock_);
      --running_;
      wake = offer();
    }
    if (wake) space_.notify_one();
  }

  // The place comes back at once; the thread that took it leaves it when its job ends.
  void reclaim() {
    const std::lock_guard guard(lock_);
    ++running_;
  }

  // The next job to start, or nothing when none may start now.
  std::optional<std::size_t> choose() {
    if (taken_ < count_ && !jobs_[taken_].started) return taken_;
    for (std::deque<std::size_t>* queue : {&due_, &inOrder_}) {
      while (!queue->empty() && jobs_[queue->front()].started) queue->pop_front();
      if (!queue->empty()) return queue->front();
    }
    return std::nullopt;
  }

  void work() {
    for (;;) {
      std::size_t index = 0;
      bool more = false;
      {
        std::unique_lock guard(lock_);
        std::optional<std::size_t> chosen;
        space_.wait(guard, [&] {
          return stop_ || started_ == count_ || (running_ < workers_ && (chosen = choose()).has_value());
        });
        if (stop_ || started_ == count_) return;
        index = *chosen;
        jobs_[index].started = true;
        ++started_;
        ++running_;
        ++busy_;
        more = offer();
      }
      if (more) space_.notify_one();
      Slot done;
      try {
        done.result.emplace(job_(index, Running(*this)));
      } catch (...) {
        done.error = std::current_exception();
      }
      {
        const std::lock_guard guard(lock_);
        slots_[index] = std::move(done);
        --running_;
        --busy_;
      }
      ready_.notify_one();
    }
  }

  const std::size_t count_;
  const unsigned workers_;
  const std::uint64_t budget_;
  Job job_;
  const std::vector<std::uint64_t> costs_;
  std::mutex lock_;
  std::condition_variable space_;
  std::condition_variable ready_;
  std::vector<Slot> slots_;
  std::vector<JobState> jobs_;
  // The cost taken at which each job is due, and the jobs in that order.
  std::vector<std::uint64_t> dueAt_;
  std::vector<std::size_t> byDue_;
  std::size_t nextDue_ = 0;
  // Jobs allowed to start and perhaps started already: those due, in the order they fell due, and the window's.
  std::deque<std::size_t> due_;
  std::deque<std::size_t> inOrder_;
  // Jobs before end_ have been passed by the window; windowCost_ is the cost of those it holds not yet taken.
  std::size_t end_ = 0;
  std::uint64_t windowCost_ = 0;
  std::uint64_t costTaken_ = 0;
  std::size_t started_ = 0;
  std::size_t taken_ = 0;
  // Workers in a job and not lending their place, and all workers in a job.
  unsigned running_ = 0;
  std::size_t busy_ = 0;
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
