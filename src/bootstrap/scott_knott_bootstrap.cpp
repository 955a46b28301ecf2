// Scott and Knott's grouping of sorted means (Biometrics 30, 1974), with each split
// decided by a bootstrap probability of the group's range instead of the
// chi-square reference.
#include <algorithm>
#include <cmath>

#include "bootstrap/bootstrap_engine.h"

namespace ondrel::bootstrap {
namespace {

void Node(const std::vector<Extended>& means, std::size_t a, std::size_t b,
          std::vector<Partition>& out) {
  const std::size_t m = b - a + 1;
  Extended total = 0;
  for (std::size_t p = a; p <= b; ++p) total += means[p];
  Extended best = -1;
  std::size_t split = 1;
  Extended first = 0;
  for (std::size_t i = 1; i < m; ++i) {
    first += means[a + i - 1];
    const Extended second = total - first;
    const Extended b0 = first * first / static_cast<Extended>(i) +
                        second * second / static_cast<Extended>(m - i) -
                        total * total / static_cast<Extended>(m);
    // ">=": of equal splits the later one is kept.
    if (b0 >= best) {
      best = b0;
      split = i;
    }
  }
  Partition part;
  part.first = a;
  part.firstEnd = a + split - 1;
  part.secondStart = a + split;
  part.last = b;
  part.l0 = std::fabs(means[a] - means[b]);
  out.push_back(part);
  if (split >= 2) Node(means, a, a + split - 1, out);
  if (m - split >= 2) Node(means, a + split, b, out);
}

void Cut(const std::vector<Partition>& partitions, std::size_t a, std::size_t b, Extended alpha,
         int& label, std::vector<int>& labels) {
  const auto it = std::find_if(partitions.begin(), partitions.end(),
                               [&](const Partition& p) { return p.first == a && p.last == b; });
  if (it == partitions.end() || it->p > alpha) return;
  for (std::size_t q = it->first; q <= it->firstEnd; ++q) labels[q] = label;
  for (std::size_t q = it->secondStart; q <= it->last; ++q) labels[q] = label + 1;
  label += 2;
  if (it->firstEnd > it->first) Cut(partitions, it->first, it->firstEnd, alpha, label, labels);
  if (it->last > it->secondStart) Cut(partitions, it->secondStart, it->last, alpha, label, labels);
}

// On cache lines of its own, as the pair procedures' workers.
struct alignas(64) SkWorker {
  SampleScratch scratch;
  std::vector<std::uint64_t> reached;  // per partition
  std::uint64_t fReached = 0;
};

}  // namespace

std::vector<Partition> SplitTree(const std::vector<Extended>& sortedMeans) {
  std::vector<Partition> out;
  if (sortedMeans.size() >= 2) Node(sortedMeans, 0, sortedMeans.size() - 1, out);
  return out;
}

std::vector<int> CutTree(const std::vector<Partition>& partitions, std::size_t k, Extended alpha) {
  std::vector<int> labels(k, 1);
  int label = 1;
  if (k >= 2) Cut(partitions, 0, k - 1, alpha, label, labels);
  std::vector<int> group(k, 0);
  int number = 0;
  for (std::size_t q = 0; q < k; ++q) {
    if (q == 0 || labels[q] != labels[q - 1]) ++number;
    group[q] = number;
  }
  return group;
}

ScottKnottResult RunScottKnott(const GroupedResponse& g, const OneWay& data, long samples,
                               Extended alpha, std::uint64_t seed, const RunControl& control,
                               const ProgressSpan& span, Extended* fProbability, bool* cancelled,
                               std::uint64_t maxResampledValues) {
  ScottKnottResult r;
  const std::size_t k = g.Groups();
  r.order = OrderByMean(data.means);
  r.sortedMeans.resize(k);
  for (std::size_t i = 0; i < k; ++i) r.sortedMeans[i] = data.means[r.order[i]];
  r.partitions = SplitTree(r.sortedMeans);
  std::vector<Extended> thresholds;
  for (const auto& p : r.partitions) thresholds.push_back(Reachable(p.l0));
  const Extended fThreshold = Reachable(data.f);

  // The observations laid out in sorted-position order, so that every node's group
  // is one contiguous range. Shifted by the grand mean, the sums keep the means exact
  // to the last bits.
  std::vector<Extended> values;
  values.reserve(g.Total());
  std::vector<std::size_t> start(k), count(k);
  for (std::size_t q = 0; q < k; ++q) {
    const std::size_t i = r.order[q];
    start[q] = values.size();
    count[q] = g.count[i];
    for (std::size_t p = 0; p < g.count[i]; ++p) {
      values.push_back(static_cast<Extended>(g.values[g.start[i] + p]) - data.grandMean);
    }
  }
  // A group whose treatments have equal counts draws each observation with one
  // number: a treatment drawn uniformly and then one of its observations is then an
  // observation drawn uniformly from the group.
  std::vector<bool> balanced(r.partitions.size(), true);
  for (std::size_t n = 0; n < r.partitions.size(); ++n) {
    for (std::size_t q = r.partitions[n].first; q <= r.partitions[n].last; ++q) {
      if (count[q] != count[r.partitions[n].first]) balanced[n] = false;
    }
  }

  // Every sample draws each partition's whole group again: the observations times
  // the depth of the tree, times B. Many treatments in a deep tree put that past
  // what runs in seconds; the partitions are then left out, F's probability is kept.
  std::uint64_t perSample = 0;
  for (const auto& part : r.partitions) {
    perSample += start[part.last] + count[part.last] - start[part.first];
  }
  r.resampledValues = perSample * static_cast<std::uint64_t>(samples);
  r.partitionsLeftOut = maxResampledValues > 0 && r.resampledValues > maxResampledValues;
  const std::size_t tested = r.partitionsLeftOut ? 0 : r.partitions.size();
  const unsigned workers = WorkerCount(control, samples);
  std::vector<SkWorker> state(workers);
  for (auto& w : state) w.reached.assign(r.partitions.size(), 0);
  const bool finished = ForEachSample(samples, workers, control, span, [&](unsigned wi, long t) {
    SkWorker& w = state[wi];
    SampleStream stream(seed, static_cast<std::uint64_t>(t));
    ResampleAndAnalyse(g, data.harmonicCount, data.grandMean, stream, w.scratch);
    if (w.scratch.analysis.f >= fThreshold) ++w.fReached;
    for (std::size_t n = 0; n < tested; ++n) {
      const Partition& part = r.partitions[n];
      const auto size = static_cast<std::uint32_t>(part.last - part.first + 1);
      const std::size_t groupStart = start[part.first];
      const auto groupTotal =
          static_cast<std::uint32_t>(start[part.last] + count[part.last] - groupStart);
      Extended low = 0, high = 0;
      for (std::uint32_t q = 0; q < size; ++q) {
        const auto n_i = static_cast<std::uint32_t>(count[part.first + q]);
        Extended sum = 0;
        if (balanced[n]) {
          for (std::uint32_t p = 0; p < n_i; ++p)
            sum += values[groupStart + stream.Below(groupTotal)];
        } else {
          for (std::uint32_t p = 0; p < n_i; ++p) {
            const std::size_t v = part.first + stream.Below(size);
            sum += values[start[v] + stream.Below(static_cast<std::uint32_t>(count[v]))];
          }
        }
        const Extended mean = sum / n_i;
        if (q == 0 || mean < low) low = mean;
        if (q == 0 || mean > high) high = mean;
      }
      if (high - low >= thresholds[n]) ++w.reached[n];
    }
  });
  *cancelled = !finished;
  if (!finished) return r;

  std::uint64_t fReached = 0;
  for (std::size_t n = 0; n < r.partitions.size(); ++n) {
    std::uint64_t reached = 0;
    for (const auto& w : state) reached += w.reached[n];
    r.partitions[n].p = static_cast<Extended>(reached) / static_cast<Extended>(samples);
  }
  for (const auto& w : state) fReached += w.fReached;
  *fProbability = static_cast<Extended>(fReached) / static_cast<Extended>(samples);
  if (r.partitionsLeftOut) {
    r.partitions.clear();
    r.group.assign(k, 0);
    return r;
  }
  r.group = CutTree(r.partitions, k, alpha);
  return r;
}

}  // namespace ondrel::bootstrap
