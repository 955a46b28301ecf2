#pragma once

#include <string>
#include <vector>

#include "core/extended.h"

namespace ondrel::descriptive {

// The basic statistics of one ascending sample, with the moments and counts that the
// normality tests and the tests on the mean read.
struct BasicStatistics {
  long n = 0;
  Extended mean = 0;
  Extended m2 = 0, m3 = 0, m4 = 0;  // sums of powers of deviations from the mean
  Extended sum = 0, sumSquares = 0;
  bool positive = false;  // minimum > 0: harmonic and geometric means exist
  Extended harmonic = 0, geometric = 0;
  Extended min = 0, max = 0, range = 0;
  // From here on only for n >= 2.
  Extended b1 = 0, b2 = 0, g1 = 0, g2 = 0;
  Extended variance = 0, sd = 0, unbiasedSd = 0, stdError = 0, cv = 0;
  Extended moment3 = 0, moment4 = 0;  // M3/(n-1), M4/(n-1)
  Extended correctedSS = 0, studentizedRange = 0;
  // Counts against the hypothesised mean m0 (differences beyond 1e-10).
  long nPlus = 0, nEffective = 0;
};

BasicStatistics ComputeBasicStatistics(const std::vector<Extended>& sorted, Extended m0);

std::string BasicStatisticsReport(const BasicStatistics& s, int decimals);

// The five percentile definitions of the option dialog.
enum class PercentileStep { kFive, kTwoAndHalf, kOne };

struct PercentileRow {
  Extended percent = 0;
  Extended value = 0;
};

std::vector<PercentileRow> ComputePercentiles(const std::vector<Extended>& sorted,
                                              PercentileStep step, int method);
std::string PercentilesReport(const std::vector<PercentileRow>& rows, int method, int decimals);

}  // namespace ondrel::descriptive
