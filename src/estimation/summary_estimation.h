#pragma once

// Point and interval estimation from summary statistics typed by the user.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/prompter.h"
#include "core/report.h"
#include "estimation/estimation_types.h"

namespace ondrel::estimation {

// The texts of the values dialog's seven fields (Ed_par1 .. Ed_par7), as typed.
using ValueFields = std::array<std::string, 7>;

// A field the values dialog shows for a parameter: its label and initial text.
struct FieldSetup {
  std::string label;
  std::string initial;
};
std::vector<FieldSetup> EstimationFieldSetup(Parameter p);
std::string EstimationTitle(Parameter p);

struct DifferenceEstimate {
  TwoSamples samples;
  Extended alpha = 0.05L;
  VarianceRatioTest F;
  Extended pooledVariance = 0;
  long long df = 0;
  Interval pooled;  // equal variances
  Extended nu = 0;  // Satterthwaite's degrees of freedom
  Interval welch;   // unequal variances
};

// What "Calcular" computed from the fields: for a mean, variance, standard deviation
// or CV the statistic, n, the level and the interval; for a proportion the intervals
// of each method; for a difference of means its estimate.
struct SummaryEstimate {
  Parameter parameter = Parameter::Mean;
  Extended statistic = 0;  // a proportion's y
  long long n = 0;
  Extended alpha = 0.05L;
  Interval interval;                             // one sample
  std::vector<ProportionInterval> proportion;    // Parameter::Proportion, in report order
  std::optional<DifferenceEstimate> difference;  // Parameter::MeanDifference
};

// Reads the fields of parameter p; refuses bad input with the dialog's messages.
std::optional<SummaryEstimate> EstimateFromFields(Parameter p, const ValueFields& fields,
                                                  Prompter& prompter);
// The estimate's blocks, as "Calcular" appends them.
void WriteSummaryEstimate(Report& out, const SummaryEstimate& e);

// "Calcular": reads the fields of parameter p, refuses bad input with the dialog's
// messages (nothing written), else appends the estimate's blocks to out.
bool RunEstimation(Parameter p, const ValueFields& fields, Report& out, Prompter& prompter);

// The computations, on checked values (alpha in (0, 1), n >= 2).
Interval MeanInterval(Extended mean, int n, Extended alpha, Extended variance);
Interval VarianceInterval(Extended variance, int n, Extended alpha);
Interval StandardDeviationInterval(Extended sd, int n, Extended alpha);
Interval CvInterval(Extended cv, int n, Extended alpha);
// The same from the chi-square quantiles u (upper) and l (lower) of n - 1 degrees
// of freedom; a bound whose radicand is not positive is infinite.
Interval CvIntervalOfQuantiles(Extended cv, Extended n, Extended u, Extended l);
// The eight intervals of a proportion (0 <= y <= n, n >= 2), in report order.
std::vector<ProportionInterval> ProportionIntervals(int y, int n, Extended alpha);

VarianceRatioTest TestEqualVariances(const TwoSamples& s);

// True when the statistics can be used (n1, n2 >= 2, variances > 0, alpha in (0, 1)).
bool ValidTwoSamples(const TwoSamples& s, Extended alpha);
DifferenceEstimate EstimateDifference(const TwoSamples& s, Extended alpha);
// The sample statistics block, then the F test and both intervals.
void WriteDifferenceEstimate(Report& out, const DifferenceEstimate& d);

}  // namespace ondrel::estimation
