/*
 * Computes a one-way analysis of variance, once for the observed data and once for each bootstrap
 * sample. AnalyseData comes first, because the callers pass its harmonic count and grand mean into
 * each ResampleAndAnalyse call. Resampling draws from the caller's stream and leaves F, the means
 * and the mean variance in the caller's scratch, where the next call with that scratch overwrites
 * them.
 */
#include "bootstrap/one_way.h"

#include <algorithm>
#include <cmath>

#include "numerics/f_distribution.h"

namespace ondrel::bootstrap {

OneWay AnalyseData(const GroupedResponse& g) {
  OneWay a;
  const std::size_t k = g.Groups();
  const std::size_t n = g.Total();
  a.means.assign(k, 0);
  Extended total = 0;
  Extended inverseCounts = 0;
  // Running means, as the updating formulas of the one-way analysis; deviations
  // are summed about them in a second pass for the sums of squares.
  for (std::size_t i = 0; i < k; ++i) {
    Extended mean = 0;
    for (std::size_t p = 0; p < g.count[i]; ++p) {
      // Each value moves the mean by its deviation over the count so far: 2, 4, 9 gives 2, then 3,
      // then 5.
      mean +=
          (static_cast<Extended>(g.values[g.start[i] + p]) - mean) / static_cast<Extended>(p + 1);
    }
    a.means[i] = mean;
    total += mean * static_cast<Extended>(g.count[i]);
    inverseCounts += 1.0L / static_cast<Extended>(g.count[i]);
  }
  a.grandMean = n > 0 ? total / static_cast<Extended>(n) : 0;
  for (std::size_t i = 0; i < k; ++i) {
    Extended ss = 0;
    for (std::size_t p = 0; p < g.count[i]; ++p) {
      const Extended x = static_cast<Extended>(g.values[g.start[i] + p]);
      ss += (x - a.means[i]) * (x - a.means[i]);
      a.sst += (x - a.grandMean) * (x - a.grandMean);
    }
    a.sse += ss;
  }
  a.dfTreatments = static_cast<long>(k) - 1;
  a.dfError = static_cast<long>(n) - static_cast<long>(k);
  a.dfTotal = static_cast<long>(n) - 1;
  a.sstr = a.sst - a.sse;
  // The subtraction can round to just below zero when the group means agree.
  if (a.sstr < 0) a.sstr = 0;
  a.qme = a.dfError > 0 ? a.sse / static_cast<Extended>(a.dfError) : 0;
  a.qmtr = a.dfTreatments > 0 ? a.sstr / static_cast<Extended>(a.dfTreatments) : 0;
  a.f = a.qme > 0 ? a.qmtr / a.qme : 0;
  if (a.qme <= 0 || a.f <= 0) a.f = kTinyF;
  // Counts 2 and 6 give 2 / (1/2 + 1/6) = 3.
  a.harmonicCount = inverseCounts > 0 ? static_cast<Extended>(k) / inverseCounts : 0;
  a.meanVariance = a.harmonicCount > 0 ? a.qme / a.harmonicCount : 0;
  if (a.dfTreatments > 0 && a.dfError > 0) {
    a.parametricP = FUpperTail(static_cast<int>(a.dfTreatments), static_cast<int>(a.dfError), a.f);
  }
  return a;
}

void ResampleAndAnalyse(const GroupedResponse& g, Extended harmonicCount, Extended shift,
                        SampleStream& stream, SampleScratch& scratch) {
  const std::size_t k = g.Groups();
  scratch.sum.assign(k, 0);
  scratch.sumSquares.assign(k, 0);
  auto& out = scratch.analysis;
  out.means.resize(k);
  const auto groups = static_cast<std::uint32_t>(k);
  const double* values = g.values.data();
  Extended total = 0;
  Extended sse = 0;
  // With equal counts, a treatment drawn uniformly and then one of its observations
  // is an observation drawn uniformly from all: one draw instead of two.
  const bool balanced =
      std::all_of(g.count.begin(), g.count.end(), [&](std::uint32_t n) { return n == g.count[0]; });
  const auto all = static_cast<std::uint32_t>(g.Total());
  for (std::size_t i = 0; i < k; ++i) {
    Extended s = 0, s2 = 0;
    const std::uint32_t n = g.count[i];
    for (std::uint32_t p = 0; p < n; ++p) {
      std::size_t at;
      if (balanced) {
        // Indexes the values directly, which relies on the groups filling positions 0 to all - 1
        // without gaps.
        at = stream.Below(all);
      } else {
        const std::uint32_t a = stream.Below(groups);
        // Unequal counts need both draws: with counts 2 and 6, one draw from all would pick the
        // second treatment 3 times in 4 instead of half the time.
        at = g.start[a] + stream.Below(g.count[a]);
      }
      const Extended x = static_cast<Extended>(values[at]) - shift;
      s += x;
      s2 += x * x;
    }
    const Extended mean = s / n;
    // Sum of squares about the mean from one pass: 1 and 3 give 10 - 4 * 2 = 2. Rounding can make
    // it negative, hence the clamp.
    Extended ss = s2 - s * mean;
    if (ss < 0) ss = 0;
    sse += ss;
    total += s;
    // Holds the mean of the shifted values, not their sum; the treatment sum of squares below
    // reads it on that scale.
    scratch.sum[i] = mean;
    out.means[i] = mean + shift;
  }
  const Extended nTotal = static_cast<Extended>(g.Total());
  const Extended grand = total / nTotal;
  Extended sstr = 0;
  for (std::size_t i = 0; i < k; ++i) {
    const Extended d = scratch.sum[i] - grand;
    sstr += d * d * static_cast<Extended>(g.count[i]);
  }
  const long dfError = static_cast<long>(g.Total()) - static_cast<long>(k);
  const Extended qme = sse / static_cast<Extended>(dfError);
  const Extended qmtr = sstr / static_cast<Extended>(k - 1);
  Extended f = qme > 0 ? qmtr / qme : 0;
  if (qme <= 0 || f <= 0) f = kTinyF;
  out.f = f;
  out.meanVariance = qme / harmonicCount;
}

}  // namespace ondrel::bootstrap
