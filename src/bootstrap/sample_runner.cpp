/*
 * Spreads numbered samples over worker threads while the calling thread waits and reports
 * progress. Workers claim ranges from a shared atomic counter until it passes the sample count or
 * the stop flag is set. A mutex guards the number of running workers and the first exception, and
 * the last worker to leave wakes the caller.
 */
#include "bootstrap/sample_runner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace ondrel::bootstrap {

unsigned WorkerCount(const RunControl& control, long samples) {
  unsigned n = control.threads;
  if (n == 0) n = std::max(1u, std::thread::hardware_concurrency());
  n = std::min<unsigned>(n, 64);
  // 5 samples on 8 cores give 5 workers; zero samples still give 1.
  return static_cast<unsigned>(std::clamp<long>(samples, 1, n));
}

bool ForEachSample(long samples, unsigned workers, const RunControl& control,
                   const ProgressSpan& span, const std::function<void(unsigned, long)>& work) {
  // Samples are claimed in small batches: one at a time would make the counter a
  // point of contention when a sample is cheap.
  constexpr long kBatch = 16;
  std::atomic<long> next{0};
  std::atomic<long> done{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable finished;
  unsigned running = workers;
  std::exception_ptr failure;

  auto body = [&](unsigned w) {
    try {
      while (!stop.load(std::memory_order_relaxed)) {
        // The atomic add alone keeps the ranges disjoint: 40 samples are claimed from 0, 16 and
        // 32, the last cut to 8.
        const long first = next.fetch_add(kBatch, std::memory_order_relaxed);
        if (first >= samples) break;
        const long last = std::min(samples, first + kBatch);
        for (long t = first; t < last; ++t) {
          if (control.Cancelled()) {
            stop = true;
            break;
          }
          work(w, t);
        }
        done.fetch_add(last - first, std::memory_order_relaxed);
      }
    } catch (...) {
      std::lock_guard lock(mutex);
      // An exception escaping a thread would end the program, so the first is kept for the caller.
      if (!failure) failure = std::current_exception();
      stop = true;
    }
    std::lock_guard lock(mutex);
    if (--running == 0) finished.notify_all();
  };

  std::vector<std::jthread> threads;
  threads.reserve(workers);
  for (unsigned w = 0; w < workers; ++w) threads.emplace_back(body, w);
  {
    std::unique_lock lock(mutex);
    while (running > 0) {
      finished.wait_for(lock, std::chrono::milliseconds(100));
      if (running > 0 && control.progress) {
        // Unlocked so that finishing workers need not wait for the callback.
        lock.unlock();
        control.progress(span.before + std::min(done.load(), samples), span.total);
        lock.lock();
      }
    }
  }
  // Joins the threads before their exception is rethrown.
  threads.clear();
  if (failure) std::rethrow_exception(failure);
  if (control.Cancelled()) return false;
  if (control.progress) control.progress(span.before + samples, span.total);
  return true;
}

}  // namespace ondrel::bootstrap
