#pragma once

// The report blocks of estimation and of the tests. Numbers are fixed-width with
// "."; every line ends with CR LF.
#include <string>

#include "core/extended.h"
#include "core/report.h"
#include "estimation/estimation_types.h"

namespace ondrel::estimation {

// A line of 80 "-" and one of 80 "_".
std::string DashLine();
std::string UnderscoreLine();

// An estimate with its confidence interval: label + estimate as 16.6, n, the
// confidence coefficient, the interval.
void WriteEstimateBlock(Report& out, const std::string& label, Extended estimate, long long n,
                        Extended alpha, const Interval& ci);

void WriteProportionBlock(Report& out, const ProportionInterval& kind, int y, int n,
                          Extended alpha);

void WriteSampleStatisticsBlock(Report& out, const TwoSamples& s);

// The F test's lines: heading, Fc, P and the verdict at 5 %.
void WriteVarianceRatioTest(Report& out, const VarianceRatioTest& f);

// The decision of a test at level alpha: rejection when rejects is true.
std::string DecisionLine(bool rejects, Extended alpha);

}  // namespace ondrel::estimation
