/*
 * Takes a table column to a density in two stages: ReadSample filters and sorts the usable values,
 * then Estimate checks the point count and the bandwidth before it runs the estimator. The first
 * check that fails decides the message, and nothing after it runs. The two parsers turn typed text
 * into numbers and leave the limits on points and bandwidth to Estimate.
 */
#include "kernel/kernel_request.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/number_text.h"
#include "kernel/kernel_messages.h"

namespace ondrel::kernel {

std::optional<KernelSample> ReadSample(const Table& table, std::size_t c, std::string& message) {
  if (c >= table.ColumnCount()) {
    message = kNoTableMessage;
    return std::nullopt;
  }
  if (!table.IsNumeric(c)) {
    message = kTextColumnMessage;
    return std::nullopt;
  }
  KernelSample sample;
  sample.column = table.Name(c);
  const auto& numbers = table.Numbers(c);
  const auto& nulls = table.Nulls(c);
  sample.sorted.reserve(table.RecordCount());
  for (std::size_t r = 0; r < table.RecordCount(); ++r) {
    // Infinities and NaN are dropped along with blanks; a NaN would also break the ordering
    // std::sort relies on.
    if (nulls[r] == 0 && std::isfinite(numbers[r])) sample.sorted.push_back(numbers[r]);
  }
  if (sample.sorted.empty()) {
    message = kNoValuesMessage;
    return std::nullopt;
  }
  std::sort(sample.sorted.begin(), sample.sorted.end());
  return sample;
}

KernelRun Estimate(const KernelSample& sample, const KernelRequest& request) {
  KernelRun run;
  if (sample.sorted.empty()) {
    run.message = kNoValuesMessage;
    return run;
  }
  if (request.points < kMinPoints) {
    run.message = kFewPointsMessage;
    return run;
  }
  if (request.points > kMaxPoints) {
    run.message = kManyPointsMessage;
    return run;
  }
  const SampleSpread spread = SpreadOf(sample.sorted);
  const Extended h = Bandwidth(request.rule, spread, request.userH);
  // Written as !(h > 0) so that a NaN is refused together with zero and negative values.
  if (!(h > 0) || !std::isfinite(h)) {
    run.message =
        request.rule == BandwidthRule::User ? kBadBandwidthMessage : kZeroBandwidthMessage;
    return run;
  }
  // A bandwidth so small against the values that neighbouring grid points are the
  // same double would print one x for many rows and a density of nothing.
  const double lo = static_cast<double>(sample.sorted.front() - 2 * h);
  const double hi = static_cast<double>(sample.sorted.back() + 2 * h);
  const double widest = std::max(std::fabs(lo), std::fabs(hi));
  const double ulp = std::nextafter(widest, std::numeric_limits<double>::infinity()) - widest;
  // The grid step must exceed the gap between doubles at the grid's largest magnitude. With every
  // value 1e16 and h = 10, the grid is 40 wide; 200 points give a step of 0.2 where doubles lie 2
  // apart, so the request is refused.
  if (!std::isfinite(lo) || !std::isfinite(hi) || !((hi - lo) / request.points > ulp)) {
    run.message = kTinyBandwidthMessage;
    return run;
  }
  run.estimate = EstimateDensity(sample.sorted, h, request.kernel, request.points);
  // A positive h can still be so small that 1 / (n h) overflows the doubles the
  // estimate is written in (h = 5e-324): an infinite density is no estimate.
  const auto finite = [](Extended v) { return std::isfinite(static_cast<double>(v)); };
  if (!std::all_of(run.estimate.f.begin(), run.estimate.f.end(), finite)) {
    // Drops the unusable numbers, so a refused run carries an empty estimate.
    run.estimate = {};
    run.message = kNotFiniteEstimateMessage;
    return run;
  }
  run.ok = true;
  return run;
}

std::optional<Extended> ParseBandwidth(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), ',', '.');
  const auto v = ParseInvariantNumber(s);
  if (!v) return std::nullopt;
  return static_cast<Extended>(*v);
}

std::optional<long long> ParsePoints(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  if (b == e) return std::nullopt;
  bool negative = false;
  if (text[b] == '-' || text[b] == '+') {
    negative = text[b] == '-';
    ++b;
    if (b == e) return std::nullopt;
  }
  long long v = 0;
  for (std::size_t i = b; i < e; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // Tested before the multiplication: v is at most 214748363 here, so the next value is at most
    // 2147483639 and fits an int with either sign.
    if (v > (std::numeric_limits<int>::max() - 9) / 10) return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return negative ? -v : v;
}

}  // namespace ondrel::kernel
