#pragma once

#include <string>
#include <vector>

#include "core/extended.h"

namespace ondrel::estimation {

// The parameter chosen in the entry dialogs of estimation and of the tests (the
// tests offer all but the standard deviation and the coefficient of variation).
enum class Parameter {
  Mean,
  Proportion,
  Variance,
  StandardDeviation,
  CoefficientOfVariation,
  MeanDifference
};

struct Interval {
  Extended lower = 0;
  Extended upper = 0;
};

// Summary statistics of two samples.
struct TwoSamples {
  Extended mean1 = 0;
  int n1 = 0;
  Extended mean2 = 0;
  int n2 = 0;
  Extended var1 = 0;
  Extended var2 = 0;
};

// The F test of equal variances: the larger variance over the smaller (equal
// variances give Fc = 1 with V1 = n2 - 1), P its upper tail.
struct VarianceRatioTest {
  Extended Fc = 0;
  int V1 = 0;
  int V2 = 0;
  Extended P = 0;
};

// One interval of a proportion with the title of its block.
struct ProportionInterval {
  std::string title;
  Interval ci;
};

}  // namespace ondrel::estimation
