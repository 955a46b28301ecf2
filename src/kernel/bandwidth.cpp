/*
 * Reduces an ascending sample to its size, quartiles and standard deviation, then computes a
 * bandwidth h from those figures alone, so trying another rule needs no second pass over the data.
 * The quartiles are read by position, so the caller must sort first; the order is not checked
 * here.
 */
#include "kernel/bandwidth.h"

#include <cmath>
#include <numbers>

namespace ondrel::kernel {

Extended Quartile(std::span<const double> sorted, Extended p) {
  const std::size_t n = sorted.size();
  if (n == 0) return 0;
  const Extended np = static_cast<Extended>(n) * p;
  const Extended whole = std::floor(np);
  const auto m = static_cast<std::size_t>(whole);
  // For n = 10 and p = 0.25, np = 2.5 and m = 2, so the third smallest value is returned. For n =
  // 8, np = 2 exactly and positions 1 and 2 are averaged.
  if (np - whole > 0) return sorted[m];
  // Guards sorted[m - 1] below, since m is unsigned and would wrap.
  if (m == 0) return sorted[0];
  return (static_cast<Extended>(sorted[m - 1]) + static_cast<Extended>(sorted[m])) / 2;
}

SampleSpread SpreadOf(std::span<const double> sorted) {
  SampleSpread s;
  s.n = sorted.size();
  if (s.n == 0) return s;
  s.q3 = Quartile(sorted, 0.75L);
  s.q1 = Quartile(sorted, 0.25L);
  // The variance about the mean rather than from raw sums of x and x^2: the same
  // number, without the cancellation that loses every digit on values like 1e9 + small.
  Extended sum = 0;
  for (const double x : sorted) sum += x;
  const Extended mean = sum / static_cast<Extended>(s.n);
  Extended ss = 0;
  for (const double x : sorted) {
    const Extended d = x - mean;
    ss += d * d;
  }
  s.s = std::sqrt(ss / static_cast<Extended>(s.n));
  return s;
}

Extended Bandwidth(BandwidthRule rule, const SampleSpread& spread, Extended userH) {
  const Extended n = static_cast<Extended>(spread.n);
  const Extended fifth = std::pow(n, -0.2L);
  switch (rule) {
    case BandwidthRule::H1:
      return spread.s * std::cbrt(24 * std::sqrt(std::numbers::pi_v<Extended>) / n);
    case BandwidthRule::H2:
      return 1.06L * spread.s * fifth;
    case BandwidthRule::H3:
      // 2.7772 is the caption's 2.62 * 1.06 multiplied out.
      return 2.7772L * spread.s * fifth;
    case BandwidthRule::H4:
      return 0.79L * (spread.q3 - spread.q1) * fifth;
    case BandwidthRule::User:
      return userH;
  }
  // Reached only by a value outside the enumerators.
  return 0.5L;
}

std::string_view BandwidthCaption(BandwidthRule rule) {
  switch (rule) {
    case BandwidthRule::H1:
      return "h1=S*(24*sqrt(Pi)/n)^(1/3)";
    case BandwidthRule::H2:
      return "h2=1,06*S*n^(-1/5)";
    case BandwidthRule::H3:
      return "h3=2,62*1,06*S*n^(-1/5)";
    case BandwidthRule::H4:
      return "h4=0.79*R*n^(-1/5)";
    case BandwidthRule::User:
      break;
  }
  return "h";
}

std::optional<BandwidthRule> BandwidthRuleOfName(std::string_view name) {
  if (name == "h1") return BandwidthRule::H1;
  if (name == "h2") return BandwidthRule::H2;
  if (name == "h3") return BandwidthRule::H3;
  if (name == "h4") return BandwidthRule::H4;
  // The match is case-sensitive, and User has no name here.
  return std::nullopt;
}

}  // namespace ondrel::kernel
