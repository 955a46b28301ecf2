// The all-pairs procedures (Tukey and SNK forms) and the comparisons with a control.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "bootstrap/bootstrap_engine.h"

namespace ondrel::bootstrap {
namespace {

// |difference| / sqrt(V), where a sample whose error variance is nil makes every
// non-zero difference infinitely large rather than a division fault.
Extended Standardized(Extended difference, Extended root) {
  if (root > 0) return difference / root;
  return difference > 0 ? std::numeric_limits<Extended>::infinity() : 0;
}

// Thresholds sorted ascending with the pair each came from, so that one sample's
// statistics are counted against all of them by binary search.
// The comparisons run in double: the thresholds already carry a slack of 1e-12,
// far above the rounding of Extended to double, and double halves the time of the
// searches that dominate the pair statistics.
struct Thresholds {
  std::vector<double> value;      // Reachable(d), ascending
  std::vector<std::size_t> rank;  // rank of each pair's threshold in value
};

Thresholds SortThresholds(const std::vector<Extended>& d) {
  Thresholds t;
  std::vector<std::size_t> idx(d.size());
  std::iota(idx.begin(), idx.end(), 0);
  std::stable_sort(idx.begin(), idx.end(),
                   [&d](std::size_t a, std::size_t b) { return d[a] < d[b]; });
  t.value.resize(d.size());
  t.rank.resize(d.size());
  for (std::size_t r = 0; r < idx.size(); ++r) {
    t.value[r] = static_cast<double>(Reachable(d[idx[r]]));
    t.rank[idx[r]] = r;
  }
  return t;
}

// Adds to histogram[c], for each statistic x, c = the number of thresholds x
// reaches. The binary searches of all statistics advance in lockstep: a single
// search is a chain of dependent loads, while many side by side keep the processor
// busy (this is most of the time of the pair statistics).
void CountReached(const std::vector<double>& thresholds, const std::vector<double>& xs,
                  std::vector<std::uint32_t>& base, std::vector<std::uint64_t>& histogram) {
  const std::size_t count = xs.size();
  std::size_t n = thresholds.size();
  if (n == 0) {
    histogram[0] += count;
    return;
  }
  base.assign(count, 0);
  const double* t = thresholds.data();
  while (n > 1) {
    const std::size_t half = n / 2;
    for (std::size_t i = 0; i < count; ++i) {
      base[i] = t[base[i] + half] <= xs[i] ? base[i] + static_cast<std::uint32_t>(half) : base[i];
    }
    n -= half;
  }
  for (std::size_t i = 0; i < count; ++i) ++histogram[base[i] + (t[base[i]] <= xs[i] ? 1 : 0)];
}

// The corrected probabilities from the histogram of "thresholds reached": the pair
// of threshold rank r is reached by every statistic that reached more than r.
std::vector<Extended> FromHistogram(const std::vector<std::uint64_t>& histogram,
                                    const Thresholds& t, Extended denominator) {
  const std::size_t m = t.value.size();
  std::vector<std::uint64_t> atLeast(m + 2, 0);
  for (std::size_t c = m + 1; c-- > 0;) atLeast[c] = atLeast[c + 1] + histogram[c];
  std::vector<Extended> p(m);
  for (std::size_t i = 0; i < m; ++i) {
    p[i] = static_cast<Extended>(atLeast[t.rank[i] + 1]) / denominator;
  }
  return p;
}

// The share of the sorted maxima that reach each pair's threshold.
std::vector<Extended> AdjustedFromMaxima(const std::vector<Extended>& sortedMaxima,
                                         const std::vector<Extended>& d) {
  std::vector<Extended> p(d.size());
  const auto b = static_cast<Extended>(sortedMaxima.size());
  for (std::size_t i = 0; i < d.size(); ++i) {
    const auto below = std::lower_bound(sortedMaxima.begin(), sortedMaxima.end(), Reachable(d[i])) -
                       sortedMaxima.begin();
    p[i] = static_cast<Extended>(static_cast<long>(sortedMaxima.size()) - below) / b;
  }
  return p;
}

// Each worker's state on cache lines of its own: the fields a sample writes (the
// statistics' end, the counts) would otherwise share a line with the next worker's,
// and the two cores would pass that line back and forth at every write.
struct alignas(64) Worker {
  SampleScratch scratch;
  std::vector<Extended> sorted;
  std::vector<std::uint64_t> histogram;
  std::vector<double> statistics;
  std::vector<std::uint32_t> searchBase;
  std::uint64_t fReached = 0;
};

}  // namespace

std::vector<std::size_t> OrderByMean(const std::vector<Extended>& means) {
  std::vector<std::size_t> order(means.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&means](std::size_t a, std::size_t b) { return means[a] < means[b]; });
  return order;
}

namespace {

// The all-pairs forms past the pair limit: per sample only F and the largest
// standardized difference (linear in the treatments), from which the Tukey form
// has its quantile, critical difference and groups.
AllPairsResult RunLargestDifferenceOnly(const GroupedResponse& g, const OneWay& data, bool snk,
                                        long samples, Extended alpha, std::uint64_t seed,
                                        const RunControl& control, const ProgressSpan& span,
                                        Extended* fProbability, bool* cancelled) {
  AllPairsResult r;
  r.pairsLeftOut = true;
  const std::size_t k = g.Groups();
  r.order = OrderByMean(data.means);
  r.sortedMeans.resize(k);
  for (std::size_t i = 0; i < k; ++i) r.sortedMeans[i] = data.means[r.order[i]];
  const Extended root = std::sqrt(data.meanVariance);
  const Extended fThreshold = Reachable(data.f);
  std::vector<Extended> maxima(static_cast<std::size_t>(samples));
  const unsigned workers = WorkerCount(control, samples);
  std::vector<Worker> state(workers);
  const bool finished = ForEachSample(samples, workers, control, span, [&](unsigned wi, long t) {
    Worker& w = state[wi];
    SampleStream stream(seed, static_cast<std::uint64_t>(t));
    ResampleAndAnalyse(g, data.harmonicCount, data.grandMean, stream, w.scratch);
    const SampleAnalysis& s = w.scratch.analysis;
    if (s.f >= fThreshold) ++w.fReached;
    const auto [low, high] = std::minmax_element(s.means.begin(), s.means.end());
    maxima[static_cast<std::size_t>(t)] = Standardized(*high - *low, std::sqrt(s.meanVariance));
  });
  *cancelled = !finished;
  if (!finished) return r;
  std::uint64_t fReached = 0;
  for (const auto& w : state) fReached += w.fReached;
  *fProbability = static_cast<Extended>(fReached) / static_cast<Extended>(samples);
  std::sort(maxima.begin(), maxima.end());
  r.q = BootstrapQuantile(maxima, alpha);
  if (!snk) {
    r.dms = r.q * root;
    r.groups = TukeyGroups(r.sortedMeans, r.dms);
  }
  return r;
}

}  // namespace

AllPairsResult RunAllPairs(const GroupedResponse& g, const OneWay& data, bool snk, long samples,
                           Extended alpha, std::uint64_t seed, const RunControl& control,
                           const ProgressSpan& span, Extended* fProbability, bool* cancelled,
                           std::size_t pairLevelLimit) {
  const std::size_t k = g.Groups();
  if (pairLevelLimit > 0 && k > pairLevelLimit) {
    return RunLargestDifferenceOnly(g, data, snk, samples, alpha, seed, control, span, fProbability,
                                    cancelled);
  }
  AllPairsResult r;
  const std::size_t m = k * (k - 1) / 2;
  r.order = OrderByMean(data.means);
  r.sortedMeans.resize(k);
  for (std::size_t i = 0; i < k; ++i) r.sortedMeans[i] = data.means[r.order[i]];
  const Extended root = std::sqrt(data.meanVariance);
  std::vector<Extended> d(m);
  for (std::size_t j = 1; j < k; ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      d[PairIndex(i, j)] = Standardized(r.sortedMeans[j] - r.sortedMeans[i], root);
    }
  }
  const Thresholds thresholds = SortThresholds(d);
  const Extended fThreshold = Reachable(data.f);
  const auto b = static_cast<std::size_t>(samples);
  std::vector<Extended> maxima(b);
  std::vector<std::vector<Extended>> spanMaxima(snk ? k - 1 : 0, std::vector<Extended>(b));

  const unsigned workers = WorkerCount(control, samples);
  std::vector<Worker> state(workers);
  for (auto& w : state) w.histogram.assign(m + 1, 0);
  const bool finished = ForEachSample(samples, workers, control, span, [&](unsigned wi, long t) {
    Worker& w = state[wi];
    SampleStream stream(seed, static_cast<std::uint64_t>(t));
    ResampleAndAnalyse(g, data.harmonicCount, data.grandMean, stream, w.scratch);
    const SampleAnalysis& s = w.scratch.analysis;
    if (s.f >= fThreshold) ++w.fReached;
    w.sorted.assign(s.means.begin(), s.means.end());
    std::sort(w.sorted.begin(), w.sorted.end());
    const Extended sampleRoot = std::sqrt(s.meanVariance);
    w.statistics.clear();
    if (sampleRoot > 0) {
      // One division per sample; the differences are taken in Extended, where the
      // means are exact, and only then rounded.
      const double inverse = static_cast<double>(1 / sampleRoot);
      for (std::size_t j = 1; j < k; ++j) {
        const Extended top = w.sorted[j];
        for (std::size_t i = 0; i < j; ++i) {
          w.statistics.push_back(static_cast<double>(top - w.sorted[i]) * inverse);
        }
      }
    } else {
      for (std::size_t j = 1; j < k; ++j) {
        for (std::size_t i = 0; i < j; ++i) {
          w.statistics.push_back(static_cast<double>(Standardized(w.sorted[j] - w.sorted[i], 0)));
        }
      }
    }
    CountReached(thresholds.value, w.statistics, w.searchBase, w.histogram);
    const auto ti = static_cast<std::size_t>(t);
    maxima[ti] = Standardized(w.sorted[k - 1] - w.sorted[0], sampleRoot);
    for (std::size_t sp = 1; snk && sp < k; ++sp) {
      Extended largest = 0;
      for (std::size_t i = 0; i + sp < k; ++i) {
        largest = std::max(largest, w.sorted[i + sp] - w.sorted[i]);
      }
      spanMaxima[sp - 1][ti] = Standardized(largest, sampleRoot);
    }
  });
  *cancelled = !finished;
  if (!finished) return r;

  std::vector<std::uint64_t> histogram(m + 1, 0);
  std::uint64_t fReached = 0;
  for (const auto& w : state) {
    for (std::size_t c = 0; c <= m; ++c) histogram[c] += w.histogram[c];
    fReached += w.fReached;
  }
  *fProbability = static_cast<Extended>(fReached) / static_cast<Extended>(samples);
  r.corrected = FromHistogram(histogram, thresholds,
                              static_cast<Extended>(m) * static_cast<Extended>(samples));
  std::sort(maxima.begin(), maxima.end());
  r.adjusted = AdjustedFromMaxima(maxima, d);
  r.q = BootstrapQuantile(maxima, alpha);
  if (snk) {
    for (std::size_t sp = 1; sp < k; ++sp) {
      auto& values = spanMaxima[sp - 1];
      std::sort(values.begin(), values.end());
      r.snkDms.push_back(BootstrapQuantile(values, alpha) * root);
    }
    r.groups = SnkGroups(r.sortedMeans, r.snkDms);
  } else {
    r.dms = r.q * root;
    r.groups = TukeyGroups(r.sortedMeans, r.dms);
  }
  return r;
}

ControlResult RunControlComparisons(const GroupedResponse& g, const OneWay& data,
                                    std::size_t control, long samples, Extended alpha,
                                    std::uint64_t seed, const RunControl& run,
                                    const ProgressSpan& span, Extended* fProbability,
                                    bool* cancelled) {
  ControlResult r;
  r.control = control;
  const std::size_t k = g.Groups();
  const Extended root = std::sqrt(data.meanVariance);
  // Statistics of the k - 1 treatments other than the control, in list order.
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < k; ++i) {
    if (i != control) others.push_back(i);
  }
  std::vector<Extended> d(others.size());
  for (std::size_t o = 0; o < others.size(); ++o) {
    d[o] = Standardized(std::fabs(data.means[control] - data.means[others[o]]), root);
  }
  const Thresholds thresholds = SortThresholds(d);
  const Extended fThreshold = Reachable(data.f);
  std::vector<Extended> maxima(static_cast<std::size_t>(samples));

  const unsigned workers = WorkerCount(run, samples);
  std::vector<Worker> state(workers);
  for (auto& w : state) w.histogram.assign(others.size() + 1, 0);
  const bool finished = ForEachSample(samples, workers, run, span, [&](unsigned wi, long t) {
    Worker& w = state[wi];
    SampleStream stream(seed, static_cast<std::uint64_t>(t));
    ResampleAndAnalyse(g, data.harmonicCount, data.grandMean, stream, w.scratch);
    const SampleAnalysis& s = w.scratch.analysis;
    if (s.f >= fThreshold) ++w.fReached;
    const Extended sampleRoot = std::sqrt(s.meanVariance);
    Extended largest = 0;
    w.statistics.clear();
    for (const std::size_t i : others) {
      const Extended gi = Standardized(std::fabs(s.means[control] - s.means[i]), sampleRoot);
      w.statistics.push_back(static_cast<double>(gi));
      largest = std::max(largest, gi);
    }
    CountReached(thresholds.value, w.statistics, w.searchBase, w.histogram);
    maxima[static_cast<std::size_t>(t)] = largest;
  });
  *cancelled = !finished;
  if (!finished) return r;

  std::vector<std::uint64_t> histogram(others.size() + 1, 0);
  std::uint64_t fReached = 0;
  for (const auto& w : state) {
    for (std::size_t c = 0; c < histogram.size(); ++c) histogram[c] += w.histogram[c];
    fReached += w.fReached;
  }
  *fProbability = static_cast<Extended>(fReached) / static_cast<Extended>(samples);
  const auto corrected = FromHistogram(
      histogram, thresholds, static_cast<Extended>(others.size()) * static_cast<Extended>(samples));
  std::sort(maxima.begin(), maxima.end());
  const auto adjusted = AdjustedFromMaxima(maxima, d);
  r.corrected.assign(k, 0);
  r.adjusted.assign(k, 0);
  for (std::size_t o = 0; o < others.size(); ++o) {
    r.corrected[others[o]] = corrected[o];
    r.adjusted[others[o]] = adjusted[o];
  }
  r.q = BootstrapQuantile(maxima, alpha);
  r.dms = r.q * root;
  return r;
}

std::vector<MeanGroup> TukeyGroups(const std::vector<Extended>& sortedMeans, Extended dms) {
  const std::size_t k = sortedMeans.size();
  std::vector<MeanGroup> groups;
  for (std::size_t i = 0; i < k; ++i) {
    std::size_t last = i;
    while (last + 1 < k && sortedMeans[last + 1] <= sortedMeans[i] + dms) ++last;
    const bool covered = std::any_of(groups.begin(), groups.end(), [&](const MeanGroup& gr) {
      return gr.first <= i && i <= gr.last && gr.last >= last;
    });
    if (!covered) groups.push_back({i, last});
    if (!groups.empty() && groups.back().last == k - 1) break;
  }
  std::vector<bool> inGroup(k, false);
  for (const auto& gr : groups) {
    for (std::size_t p = gr.first; p <= gr.last; ++p) inGroup[p] = true;
  }
  for (std::size_t p = 0; p < k; ++p) {
    if (!inGroup[p]) groups.push_back({p, p});
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const MeanGroup& a, const MeanGroup& b) { return a.first < b.first; });
  return groups;
}

std::vector<MeanGroup> SnkGroups(const std::vector<Extended>& sortedMeans,
                                 const std::vector<Extended>& dmsOfSize) {
  const std::size_t k = sortedMeans.size();
  std::vector<MeanGroup> groups;
  for (std::size_t p = k; p >= 2; --p) {
    for (std::size_t i = 0; i + p <= k; ++i) {
      const std::size_t last = i + p - 1;
      if (sortedMeans[i] + dmsOfSize[p - 2] < sortedMeans[last]) continue;
      const bool inside = std::any_of(groups.begin(), groups.end(), [&](const MeanGroup& gr) {
        return gr.first <= i && last <= gr.last;
      });
      if (!inside) groups.push_back({i, last});
    }
  }
  std::vector<bool> inGroup(k, false);
  for (const auto& gr : groups) {
    for (std::size_t q = gr.first; q <= gr.last; ++q) inGroup[q] = true;
  }
  for (std::size_t q = 0; q < k; ++q) {
    if (!inGroup[q]) groups.push_back({q, q});
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const MeanGroup& a, const MeanGroup& b) { return a.first < b.first; });
  return groups;
}

}  // namespace ondrel::bootstrap
