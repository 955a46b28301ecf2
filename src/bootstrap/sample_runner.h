#pragma once

#include <atomic>
#include <functional>

namespace ondrel::bootstrap {

// How a run reports progress and learns that the user cancelled.
struct RunControl {
  unsigned threads = 0;  // 0: every core the machine has
  // Called on the thread that runs the analysis, a few times a second and at the
  // end of each response, with the samples done and the samples of the whole run.
  std::function<void(long done, long total)> progress;
  const std::atomic<bool>* cancel = nullptr;

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

// Where a procedure stands within the whole run (several responses), for progress.
struct ProgressSpan {
  long before = 0;  // samples of the earlier responses
  long total = 0;   // samples of the whole run
};

unsigned WorkerCount(const RunControl& control, long samples);

// Runs work(worker, t) for t = 0..samples-1 on WorkerCount() threads; worker is
// 0..workers-1, and each t runs exactly once. Samples are handed out one at a time,
// so what a sample produces must depend on t alone (its own random stream) and be
// combined in a way that the order does not change (integer counts, slots by t).
// Returns false when the run was cancelled; the samples' results are then partial.
bool ForEachSample(long samples, unsigned workers, const RunControl& control,
                   const ProgressSpan& span, const std::function<void(unsigned, long)>& work);

}  // namespace ondrel::bootstrap
