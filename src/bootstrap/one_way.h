#pragma once

#include <cstddef>
#include <vector>

#include "bootstrap/sample_stream.h"
#include "bootstrap/treatment_data.h"
#include "core/extended.h"

namespace ondrel::bootstrap {

// F is replaced by this when the error mean square or F itself is not positive.
inline constexpr Extended kTinyF = 1e-16L;

// The one-way analysis of variance of the data, with the quantities the
// comparisons use.
struct OneWay {
  std::vector<Extended> means;  // per group, in group order
  Extended grandMean = 0;
  Extended sst = 0, sse = 0, sstr = 0;
  Extended qme = 0, qmtr = 0, f = kTinyF;
  long dfTreatments = 0, dfError = 0, dfTotal = 0;
  Extended harmonicCount = 0;  // r_h = k / sum(1/n_i)
  Extended meanVariance = 0;   // V = QME / r_h
  Extended parametricP = 1;    // FUpperTail(k - 1, N - k, F)
};
OneWay AnalyseData(const GroupedResponse& g);

// What a bootstrap sample's own analysis yields.
struct SampleAnalysis {
  std::vector<Extended> means;
  Extended f = kTinyF;
  Extended meanVariance = 0;  // V* = QME* / r_h, with the data's r_h
};

// Reusable buffers of one worker, so that a sample allocates nothing. Workers' scratch
// kept side by side must not share a cache line.
struct alignas(64) SampleScratch {
  std::vector<Extended> sum, sumSquares;
  SampleAnalysis analysis;
};

// Draws one bootstrap sample under the hypothesis that all treatments are alike and
// analyses it: every position of treatment i takes a treatment a drawn uniformly
// among the k, then one of a's observations drawn uniformly. `shift` (the data's
// grand mean) keeps the sums of squares of the shifted values free of cancellation.
void ResampleAndAnalyse(const GroupedResponse& g, Extended harmonicCount, Extended shift,
                        SampleStream& stream, SampleScratch& scratch);

// A statistic of a sample counts as reaching the data's when it is at least the
// data's value up to rounding: a sample that happens to reproduce the data gives
// the same value computed in another order.
inline Extended Reachable(Extended dataValue) {
  constexpr Extended kSlack = 1e-12L;
  return dataValue >= 0 ? dataValue * (1 - kSlack) : dataValue * (1 + kSlack);
}

}  // namespace ondrel::bootstrap
