#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bootstrap/bootstrap_request.h"
#include "bootstrap/one_way.h"
#include "bootstrap/sample_runner.h"
#include "table/table.h"

namespace ondrel::bootstrap {

// A group of consecutive sorted positions, first..last (counted from 0).
struct MeanGroup {
  std::size_t first = 0;
  std::size_t last = 0;
  bool operator==(const MeanGroup&) const = default;
};

// Pair (i, j), i < j, of positions 0..k-1 stored at PairIndex(i, j).
inline std::size_t PairIndex(std::size_t i, std::size_t j) {
  return j * (j - 1) / 2 + i;
}

// The all-pairs procedures (Tukey and SNK forms), on means sorted ascending.
struct AllPairsResult {
  std::vector<std::size_t> order;  // position -> group of GroupedResponse
  std::vector<Extended> sortedMeans;
  std::vector<Extended> corrected;  // by PairIndex
  std::vector<Extended> adjusted;   // by PairIndex
  Extended q = 0;                   // quantile of the largest standardized difference
  Extended dms = 0;                 // Tukey form: q * sqrt(V)
  std::vector<Extended> snkDms;     // SNK form: [p - 2] = q_(p-1) * sqrt(V), p = 2..k
  std::vector<MeanGroup> groups;
  // The pairs were left out (more treatments than the request's pairLevelLimit):
  // corrected, adjusted and snkDms are empty; the Tukey form still has q, dms and
  // its groups (from the largest difference of each sample alone), SNK has none.
  bool pairsLeftOut = false;
};

// The comparisons with a control, in treatment-list order.
struct ControlResult {
  std::size_t control = 0;          // group of GroupedResponse
  std::vector<Extended> corrected;  // per group; unused at the control
  std::vector<Extended> adjusted;
  Extended q = 0;
  Extended dms = 0;
};

// One internal node of the Scott-Knott split tree, on sorted positions.
struct Partition {
  std::size_t first = 0, firstEnd = 0, secondStart = 0, last = 0;
  Extended l0 = 0;
  Extended p = 0;
};

struct ScottKnottResult {
  std::vector<std::size_t> order;
  std::vector<Extended> sortedMeans;
  std::vector<Partition> partitions;  // in creation order
  std::vector<int> group;             // group number (from 1) of each position
  // Observations the partitions' bootstrap draws in all (sum of the partitions'
  // groups times B); past the request's maxResampledValues the partitions are left
  // out: partitions empty, group all 0.
  std::uint64_t resampledValues = 0;
  bool partitionsLeftOut = false;
};

struct ResponseResult {
  std::string name;
  std::string refusal;  // non-empty: this response was not analysed, and why
  std::size_t omittedRows = 0;
  std::size_t notFiniteRows = 0;   // of omittedRows: a response that is NaN or infinite
  std::vector<std::string> names;  // treatment name of each group
  OneWay anova;
  Extended bootstrapP = 0;  // of F
  std::optional<AllPairsResult> pairs;
  std::optional<ControlResult> control;
  std::optional<ScottKnottResult> scottKnott;
};

struct BootstrapResult {
  bool cancelled = false;
  std::string className;
  std::vector<ResponseResult> responses;
};

// Checks what needs the table before any sample is drawn: the columns exist and
// differ, the classification has treatments, and a control names one of them.
// Returns the refusal message, empty when the request can run.
std::string CheckRequest(const Table& table, const BootstrapRequest& request);

// Runs the request. A response that cannot be analysed carries its refusal and the
// run goes on with the next. A cancelled run returns with cancelled set and
// whatever responses were finished; it must not be reported.
BootstrapResult RunBootstrap(const Table& table, const BootstrapRequest& request,
                             const RunControl& control = {});

// The procedures on one response, exposed for the tests. Each draws samples
// 0..B-1 from streams of `seed` and returns the bootstrap probability of F through
// *fProbability.
// With more groups than pairLevelLimit (0: no limit) the pairs are left out (see
// AllPairsResult::pairsLeftOut).
AllPairsResult RunAllPairs(const GroupedResponse& g, const OneWay& data, bool snk, long samples,
                           Extended alpha, std::uint64_t seed, const RunControl& control,
                           const ProgressSpan& span, Extended* fProbability, bool* cancelled,
                           std::size_t pairLevelLimit = 0);
ControlResult RunControlComparisons(const GroupedResponse& g, const OneWay& data,
                                    std::size_t control, long samples, Extended alpha,
                                    std::uint64_t seed, const RunControl& run,
                                    const ProgressSpan& span, Extended* fProbability,
                                    bool* cancelled);
ScottKnottResult RunScottKnott(const GroupedResponse& g, const OneWay& data, long samples,
                               Extended alpha, std::uint64_t seed, const RunControl& control,
                               const ProgressSpan& span, Extended* fProbability, bool* cancelled,
                               std::uint64_t maxResampledValues = 0);

// Positions 0..k-1 ordered by ascending mean (ties keep the treatment order).
std::vector<std::size_t> OrderByMean(const std::vector<Extended>& means);

// Groups of the Tukey form: for each position, the longest run upward whose means
// lie within dms of its first, unless an earlier group already covers it.
std::vector<MeanGroup> TukeyGroups(const std::vector<Extended>& sortedMeans, Extended dms);
// Groups of the SNK form; dmsOfSize[p - 2] is the critical difference of p means.
std::vector<MeanGroup> SnkGroups(const std::vector<Extended>& sortedMeans,
                                 const std::vector<Extended>& dmsOfSize);

// The split tree of sorted means, and the groups it gives once each node's
// probability is known.
std::vector<Partition> SplitTree(const std::vector<Extended>& sortedMeans);
std::vector<int> CutTree(const std::vector<Partition>& partitions, std::size_t k, Extended alpha);

}  // namespace ondrel::bootstrap

namespace ondrel::bootstrap {

// The classification and response columns of `table` copied into a table of their
// own, with the request's column numbers rewritten to match: a run off the window's
// thread then reads nothing that the user can change meanwhile.
Table CopyRunColumns(const Table& table, BootstrapRequest& request);

}  // namespace ondrel::bootstrap
